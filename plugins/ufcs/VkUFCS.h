#pragma once
// The UFCS decoder core: two capture channels, one per direction of the
// half-duplex link, read as 8N1 serial bytes. The bit time and idle level are
// detected from the lines and re-measured after every pause; the bytes of
// each direction are grouped into messages (sync byte, two header bytes,
// payload, CRC) and each byte becomes one result code. The report lists the
// messages of both directions in time order.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace ufcs {

// Result codes, from the most significant byte down.
enum : uint32_t {
    kIdle = 0x00000000u,
    kSync = 0x800000AAu,
    kHeader = 0x40000000u,
    kControl = 0x20000000u,
    kData = 0x10000000u,
    kUser = 0x08000000u,
    kOther = 0x04000000u,
    kCrc = 0x02000000u
};

// Settings words.
enum { kWordRange = 0, kWordSpare = 1, kWordColour = 2 };
constexpr uint32_t kRxShown = 1u << 27; // slot 0 holds Rx
constexpr int32_t kDefaultColours = 0x32;
constexpr int kMaxMessageBytes = 512;
constexpr int kReportColumns = 7;
extern const char* const kReportColumnNames[kReportColumns + 1];

// The texts and colours of an item (the DataConv export).
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
void fillColumnWidths();
// "Tx" or "Rx" for a slot under the settings.
const char* slotName(const DecodeDataSetting* context, int slot);

// The report's detail-row cells: false when the row has nothing (the
// command row of kind none writes an empty cell and answers true).
enum class Kind { None, Control, Data, User };
bool headerRowText(int i, uint32_t header, char* text, int size);
bool commandRowText(Kind kind, int i, const uint8_t* payload, int count, char* text, int size);

} // namespace ufcs

// The line format detection finds: only the bit rate and the idle level
// serve the byte decoder.
struct LineParameters {
    double bitRate;
    double idleLevel; // 1 idle high, 0 idle low
    double dataBits;
    double parity; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    double stopBits;
    double acceptance; // error ratio while detecting; then 0 accepted, 1 rejected
};

class VkUFCS : public paBuildReport {
public:
    VkUFCS();
    ~VkUFCS() override;

    // The Analysis export: decode, publish slot 0's codes, and write the
    // report of both slots whenever the host names one.
    int32_t run(DecodeDataSetting* context);

    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    LineParameters detectForRole(DecodeDataSetting* context, int slot);
    LineParameters detectLineParameters(DecodeDataSetting* context);
    // False when aborted, the range is empty or the bit time unusable.
    bool decodeBytes(DecodeDataSetting* context, double bitRate, double idleLevel);

    // Slot 1's message codes and positions (slot 0's are `codes`/`positions`).
    paCodeArray otherCodes;
    paPositionArray otherPositions;
    paCodeArray& slotCodes(int slot) { return slot ? otherCodes : codes; }
    paPositionArray& slotPositions(int slot) { return slot ? otherPositions : positions; }

    // The bit time in samples of a rate at a sample rate; 0 when unusable.
    static double bitTimeOf(int64_t sampleRate, double bitRate);
    int64_t rangeStart = 0, rangeEnd = 0;
    // The last decode had no sample rate (a settings error, nothing decoded).
    bool rateMissing = false;

private:
    enum ByteKind : uint8_t { kByteItem, kStartMarker, kEndMarker };
    struct Intermediate {
        int64_t position;
        uint32_t value; // a byte item's byte
        ByteKind kind;
    };
    // Field by field: a whole-record copy of one built on the stack waits
    // for its parts' stores.
    static void pushItem(std::vector<Intermediate>& items, int64_t position, uint32_t value, ByteKind kind) {
        Intermediate& it = items.emplace_back();
        it.position = position;
        it.value = value;
        it.kind = kind;
    }
    struct Entry {
        int64_t position;
        uint32_t code;
    };
    struct Assembly {
        std::vector<Intermediate> items;
        size_t next = 0;
        Entry buffer[ufcs::kMaxMessageBytes];
        int count = 0;
        int written = 0; // entries of a message longer than the buffer already appended
        bool inMessage = false;
        int control = 0, data = 0, user = 0;
    };

    struct ByteSlot; // a line's byte under way
    struct RunLimits {
        int64_t end, calm;
        double v;
        int idle;
    };
    // A run of line s's changes from h on, none a pause, a quiet spell's
    // end or the range's, its items pushed; returns where it stopped.
    static size_t byteRun(ByteSlot& slot, std::vector<Intermediate>& items, const int64_t* positions,
                          const uint8_t* levels, size_t h, size_t size, const RunLimits& run, int s,
                          unsigned* levelsOut);
    bool assembleMessages(DecodeDataSetting* context, bool lastPass);
    void assembleSlot(int slot, bool lastPass);
    void appendCode(int slot, int64_t position, uint32_t code);
    bool fetchRange(DecodeDataSetting* context);
    void trial(DecodeDataSetting* context, int channel, double v, int dataBits, int parity, int idle,
               int trialNo, int64_t* frames, int64_t* errors);

    Assembly m_slots[2];
    int64_t m_gapSamples = 0;
};
