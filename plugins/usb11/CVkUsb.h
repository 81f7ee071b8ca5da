#pragma once
// The USB 1.1 decoder: the change walk over the D+ and D- lines (idle, bus
// reset, packet candidates, crossover glitches, EOP), NRZI cells with bit
// stuffing removed, and the packet decode (SYNC, PID, fields, CRC5, CRC16,
// standard requests), one 32-bit code and one start position per item.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace usb11 {

// Result codes; the kind of a field code is its bits 19..16.
enum : uint32_t {
    kReset = 0xFFFFFFFDu,
    kIdle = 0xFFFFFFFEu,
    kUnknown = 0xFFFFFFFFu,
    kPid = 0x00010000u, // + line pattern
    kSync = 0x00010054u,
    kLpmPid = 0x00010029u,
    kFrame = 0x00020000u,
    kAddress = 0x00030000u,
    kEndpoint = 0x00040000u,
    kCrc5 = 0x00050000u,
    kCrc5Correct = 0x10000000u,
    kCrc16 = 0x00060000u,
    kCrc16Correct = 0x20000000u,
    kData = 0x00070000u,
    kLpmAttributes = 0x00080000u,
    kEop = 0x000F0000u,
    kDirection = 0x00100000u,
    kType = 0x00200000u,
    kRecipient = 0x00400000u,
    kRequest = 0x00800000u,
    kValue = 0x01000000u,
    kIndex = 0x02000000u,
    kLength = 0x04000000u
};

// PID line patterns: the levels of the PID's eight cells, first in bit 7.
enum : uint8_t {
    kPatternSof = 0x6C,
    kPatternSetup = 0x72,
    kPatternIn = 0x4E,
    kPatternOut = 0x50,
    kPatternData0 = 0x28,
    kPatternData1 = 0x36,
    kPatternAck = 0xD8,
    kPatternNak = 0xC6,
    kPatternStall = 0xFA,
    kPatternPre = 0x82,
    kPatternExt = 0xA0
};

// Setting words and mode-word fields.
enum { kWordRange = 0, kWordColour = 1, kWordOption = 2 };
enum { kSpeedLow = 0, kSpeedFull = 1, kSpeedAuto = 2 };
constexpr uint32_t kDefaultColourWord = 0x5396BACDu;
constexpr uint32_t kDefaultOptionWord = 0x872190u;

// Cells to bits: bit i of `raw` is the level of cell k-1-i; a bit is 1 where a
// cell repeats the level before it (p before the first); first cell = bit 0.
uint32_t nrziDecode(uint32_t raw, int previousLevel, int k);
uint32_t reverseBits(uint32_t v, int k);
// The complemented CRC5 remainders as a receiver reads them (first bit sent = bit 0).
uint32_t crc5Frame(uint32_t value11);
uint32_t crc5Token(uint32_t address, uint32_t endpoint);
// The code of a bRequest whose bmRequestType matches; 0 for an unknown or
// mismatched one.
uint32_t requestCode(uint32_t bmRequestType, uint32_t bRequest, bool* known);
// The bRequest of a request's code, -1 for any other code.
int requestNumber(uint32_t code);
uint32_t valueCode(uint32_t request, uint32_t bmRequestType, uint32_t v);
uint32_t indexCode(uint32_t request, uint32_t bmRequestType, uint32_t v);

// Display flags read by the item texts.
enum : uint32_t { kFlagGray = 1u << 0, kFlagNoLabel = 1u << 10 };
// Mode-word bits beside the speed.
enum : uint16_t { kModeScale = 0x00F0, kModeStored = 0x0100, kModeColourFixed = 0x1000 };
// Range-and-filter word: the PID filter (bits 9..0) and its switch.
constexpr uint32_t kFilterOn = 1u << 24;

// The text of one item code in `radix` (a label, then its value); the
// length written. `width` is the value width the host asks for.
int usbFormatValue(uint32_t flags, uint32_t code, uint32_t radix, int width, char* text, int maxText,
                   bool noLabel);
// The palette index of an item, or -1 for an item shown without colours.
int itemPalette(const DecodeDataSetting* context, uint32_t code);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores;
// the index of the filter's switch among them (after the ten PID boxes).
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingFilterOn;
void writeDefaults(DecodeDataSetting* context);
// An old colour word, whose CRC and EOP picks clash with the error marks,
// takes the current CRC and EOP indexes once.
void correctColourWord(DecodeDataSetting* context);
// The live column widths, and the source for 8 or 16 data bytes per row.
uint32_t* columnWidthTable();
void selectColumnWidths(bool sixteenBytes);
// The PID filter's and the marked PID's index of a PID code, -1 for others;
// it is the row of the protocol's PID names.
int pidIndex(uint32_t code);

// A packet's items before they are committed: a vector's few calls the
// decode makes, whose append stays inline and whose room a batch writes
// straight into (extend, then setSize).
template <typename T> class ItemStage {
public:
    ItemStage() = default;
    ~ItemStage() { std::free(m_data); }
    ItemStage(const ItemStage&) = delete;
    ItemStage& operator=(const ItemStage&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }
    void pop_back() { --m_size; }
    void push_back(T v) {
        if (__builtin_expect(m_size == m_capacity, 0))
            reserve(m_size + 1);
        m_data[m_size++] = v;
    }
    // Shrinks, or grows with zeros.
    void resize(size_t n) {
        if (n > m_size) {
            reserve(n);
            std::memset(static_cast<void*>(m_data + m_size), 0, (n - m_size) * sizeof(T));
        }
        m_size = n;
    }
    // Room for n more elements behind the last; setSize then takes those written.
    T* extend(size_t n) {
        if (m_capacity - m_size < n)
            reserve(m_size + n);
        return m_data + m_size;
    }
    void setSize(size_t n) { m_size = n; }

private:
    void reserve(size_t n) __attribute__((noinline)) {
        if (n <= m_capacity)
            return;
        size_t c = m_capacity ? m_capacity * 2 : 256;
        while (c < n)
            c *= 2;
        T* grown = static_cast<T*>(std::realloc(m_data, c * sizeof(T)));
        if (!grown)
            throw std::bad_alloc();
        m_data = grown;
        m_capacity = c;
    }
    T* m_data = nullptr;
    size_t m_size = 0, m_capacity = 0;
};

} // namespace usb11

class CVkUsb : public paBuildReport {
public:
    CVkUsb();
    ~CVkUsb() override;

    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The report of the finished decode, gathered in a file and copied into
    // the named section; it replaces the one before.
    void writeReport(DecodeDataSetting* context);
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // One row per packet (data packets split at the bytes per row).
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // A closing Idle at the range end gives the last item its end.
    int64_t closingItems() const override { return m_closed ? 1 : 0; }

    // The entry of Analysis and DecodeProc: role channels, mode word and range
    // from the record; true when both arrays hold the same number of items.
    bool run(DecodeDataSetting* context);
    void decodeRange(DecodeDataSetting* context, uint16_t mode, int64_t from, int64_t to);
    bool decode(paSampleCursor* cursor);

private:
    struct Feed; // the changes of the walk, kept from the open candidate on
    // The cell state of a packet's bits that the data-byte loop carries on.
    struct DataRun {
        uint64_t bits;
        int count;
        int64_t runExtra, runStart;
        int runLevel, previousLevel;
        bool stuffPending;
        int64_t run;
    };

    bool decodePacket(int64_t start, int64_t end, int64_t limit, bool firstDone);
    int64_t dataBytes(DataRun& r, int64_t k, int64_t feedEnd, int64_t fastLimit) __attribute__((noinline));
    int64_t checkSync(int64_t start, bool firstDone, bool again);
    // cellEnds: the ends of the byte's first and third cells, and the byte's end.
    void decodeRequestByte(int index, uint32_t byte, const int64_t* cellEnds);
    void updateCrc16(uint32_t byte);
    uint32_t crc16Remainder() const;
    void presetCrc16();
    void commitItems();
    void rebuildFirstPacket();
    void emitEop(int64_t next);
    void setTiming(double bitsPerSecond);
    int64_t cellsOf(int64_t samples) const;

    DecodeDataSetting* m_context = nullptr;
    Feed* m_feed = nullptr;
    int m_lineChannel = 0;
    int m_otherChannel = 1;
    int32_t m_w = 0;
    double m_spb = 0;
    uint16_t m_mode = 0;
    int m_speed = usb11::kSpeedFull;
    int64_t m_rate = 0;
    int64_t m_from = 0;
    int64_t m_to = 0;
    uint32_t m_lastToken = 0;
    bool m_runLimit = false;
    bool m_lowAfterPre = false;
    bool m_longRuns = false;
    bool m_extSeen = false;
    bool m_pendingPosition = false;
    bool m_finalCall = false;
    bool m_closed = false;
    int64_t m_candidateIndex = 0;     // feed index of the candidate start
    int64_t m_resumeIndex = -1;       // where the walk goes on after a PRE packet
    int64_t m_limit = 0;              // the last position the packet decode reads
    int64_t m_syncIndex = 0;          // feed index of the change that ended the SYNC
    int64_t m_syncExcess = 0;         // cells of that run past the SYNC
    int64_t m_eopIndex = -1;          // feed index of the last EOP's first change
    int64_t m_lastCommitted = -1;     // position of the last committed item
    uint32_t m_crc16 = 0xFFFF;        // the CRC16 register, bit-reversed
    std::vector<uint8_t> m_cellTable; // cells of a run by its length in samples
    usb11::ItemStage<uint32_t> m_itemCodes;
    usb11::ItemStage<int64_t> m_itemPositions;
    std::vector<uint32_t> m_resetCodes;
    std::vector<int64_t> m_resetPositions;
    // SETUP request context.
    uint32_t m_bmRequestType = 0;
    uint32_t m_request = 0;
    uint32_t m_previousByte = 0;
};
