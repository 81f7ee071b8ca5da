#pragma once
// The CAN decoder: one CAN line (CAN_H, CAN_L or a transceiver's Tx line) of
// classic CAN 2.0A/2.0B or CAN FD frames turned into a stream of field codes
// and value words (see CanCodes), with stuffing, CRC-15/17/21, error flags and
// overload frames.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
} // namespace vqplugin

namespace can {

// Result codes: the number of the decoder state in which the field begins.
enum Code : uint32_t {
    kUnknown = 0,
    kIdle = 1,
    kStuffBit = 2,
    kSof = 3,
    kBaseId = 4,
    kExtendedId = 5,
    kSrr = 6,
    kIde = 7,
    kRtr = 8,
    kR0 = 9,
    kR1 = 10,
    kDlc = 11,
    kData = 12,
    kDataNext = 13,
    kCrc15 = 14,
    kEdlR0 = 15,
    kBrs = 16,
    kEsi = 17,
    kStuffCount = 18,
    kCrc17 = 19,
    kCrc21 = 20,
    kCrcDel = 21,
    kAck = 22,
    kAckDel = 23,
    kEof = 24,
    kEofFinish = 25,
    kBitStuffing = 26,
    kErrActive = 27,
    kErrPassive = 28,
    kErrDel = 29,
    kOverload = 30,
    kOverloadDel = 31,
    // Not a decoder state: the settings give a bit time of 0 (a sample rate
    // below the bit rate or the data rate), written alone at the range start.
    kSettingsError = 32
};

// Bits of the settings flags word (+404) and of the range and rate word.
enum SettingsFlag : uint32_t {
    kFlagValid = 1u << 0,
    kFlagLineBits = 3u << 1, // 1 CAN_H, 2 CAN_L, 3 Tx, 0 the oscilloscope pair
    kFlagCanH = 1u << 1,
    kFlagCanL = 2u << 1,
    kFlagAutoRate = 1u << 3,
    kFlagShowScale = 1u << 4,
    kFlagCurrentLayout = 1u << 5,
    kFlagFd = 1u << 7,
    kFlagNonIso = 1u << 8,
    kFlagDataIndexBits = 0x3Fu << 9
};
constexpr uint32_t kRangeData250 = 1u << 12; // data-phase rate in 250 kbit/s steps

// Texts of the report's information column, by index.
enum InfoText {
    kInfoCrcError = 0,
    kInfoAckError = 1,
    kInfoFormError = 2,
    kInfoStuffError = 3,
    kInfoActiveError = 6,
    kInfoPassiveError = 7,
    kInfoOverload = 8,
    kInfoBreakByUnknown = 9,
    kInfoErrorDelimiter = 10
};

// Whether the decoder writes a value word after `code` (stuff-error words 27/28
// have none; the error-flag and overload checks write a value 0).
bool codeHasValue(uint32_t code);
// Short name a DataConv text starts with ("" for Unknown and Idle).
const char* shortName(uint32_t code);
// Long name of a code (the binary report's field names).
const char* longName(uint32_t code);
// Bytes of the value a record-report field carries (0 = none).
uint32_t dataSize(uint32_t code);
// Palette index of a code's colour nibble, -1 for none.
int codeColour(const DecodeDataSetting* context, int64_t code);
void setColourNibble(DecodeDataSetting* context, int nibble, uint32_t value);
// Palette index of colour slot `nibble` (0 .. 15); 0 outside.
int colourNibble(const DecodeDataSetting* context, int nibble);
// Appends text `index` to the information, after a "/" when it is not empty.
void appendInfoText(char* info, int index);
const char* settingsErrorText();
// The frame duration text of the report: vqplugin::durationText's text ("%.2f"
// and a unit), written by hand where the rounding is plain, else by it.
void frameDurationText(uint64_t samples, int64_t sampleRate, char* text, int size);
// The nominal rate in kbit/s that the edges of `channel` in [start, end] show
// (estimateBitPeriod up to 5 Mbit/s); 0 when none was found.
int64_t estimatedKbit(DecodeDataSetting* context, int64_t start, int64_t end, int channel);

// The CRC register of a CAN frame over `bits` (one bit per byte, bus order).
// length 15, 17 or 21; `init` the start value of the register.
uint32_t crcOfBits(const uint8_t* bits, size_t count, int length, uint32_t init);

// Settings decoded from the context (kept apart so the rounding rules can be
// checked without a capture).
struct Timing {
    int64_t bitRate = 0;   // bit/s
    int64_t dataRateK = 0; // kbit/s
    int samplePoint = 80;  // percent
};
int64_t bitRateFromSetting(int64_t kbit); // clamped to 5 kbit/s .. 5 Mbit/s, in bit/s
int64_t dataRateFromSettings(uint32_t optionWord, uint32_t rangeWord);
int samplePointFromSetting(uint32_t word);

// Settings blocks of the older layout (option bit 5 clear) become the current
// one: automatic bit rate, CAN_H or CAN_L line, the default colours.
void migrateSettings(DecodeDataSetting* context);
// The same on a copy of the host's block, which stays as it is.
void migratedCopy(const DecodeDataSetting* context, DecodeDataSetting* copy);
// Report column names, in order.
extern const char* const kReportColumns[8];
// "<channel> <role>", the role named after the line kind.
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);

// Every setting once: what DefaultSettings writes and the dialog shows and
// stores (the rates' texts and the sample point through the dialog's hooks).
extern const vqplugin::SettingsDeclaration kSettings;
// The settings the dialog's own controls stand for, by their place in kSettings.
enum SettingRow : int { kRowLine, kRowRate = 4, kRowDataPhase = 8, kRowSamplePoint };

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);

} // namespace can

// The line reader: turns the transitions of the selected line into segments
// with a logical level (dominant = 0 on every line kind) and a length. It
// reads the level and position of the newest transition from two values of
// the decoder's state, bound once.
class cCANSignal {
public:
    // Line kinds: 0 the oscilloscope pair, 1 CAN_H, 2 CAN_L, 3 Tx.
    explicit cCANSignal(int kind);
    virtual ~cCANSignal() = default;
    void bind(const int32_t* level, const int64_t* position);
    // The open segment begins at `position` on line level `level`.
    void start(int level, int64_t position);
    // Closes the segment that ends at the newest transition: its logical bit.
    virtual int next();
    // Samples of the segment just closed: the source's position minus its start.
    int64_t segmentLength() const { return *m_position - m_segmentStart; }
    int64_t position() const { return *m_position; }
    int64_t segmentStart() const { return m_segmentStart; }
    // The open segment: its line level and where it began.
    int openLevel() const { return m_currentLevel; }
    int64_t openStart() const { return m_current; }
    int previousLevel() const { return m_previousLevel; }
    // A mark the decoder may set on the segment; every step clears it.
    uint8_t flag() const { return m_flag; }
    void setFlag(uint8_t flag) { m_flag = flag; }
    // CAN_H and the differential pair are high when dominant.
    bool inverted() const { return m_kind == 0 || m_kind == 1; }

private:
    int m_kind;
    const int32_t* m_level = nullptr;
    const int64_t* m_position = nullptr;
    int64_t m_segmentStart = 0;
    int64_t m_current = 0;
    int m_previousLevel = 0;
    int m_currentLevel = 0;
    uint8_t m_flag = 0;
};

class canBinaryReport;

class VkCan : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One decode run; false when nothing could be decoded at all (no source,
    // no bit-rate estimate).
    bool decodeRun(DecodeDataSetting* context);
    // Display flag 0x200: the binary report, else the CSV report (through a
    // temporary file into the section of the report name).
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeCsvReport(paReportWriter* writer, DecodeDataSetting* context);
    // The binary report under the capture path of the report interface, else
    // under a name of its own in the working directory; false when the file
    // could not be written (the one before it stays).
    bool writeBinaryReport(canBinaryReport* writer, DecodeDataSetting* context);

private:
    struct Pending {
        int64_t pos; // resolved at push time; a value word has the position of its code
        uint32_t word;
        bool value;
    };
    enum class BitResult { Next, Stop };
    // A run of equal bits a frame collector kept: its bits less one (0 .. 4)
    // and its first bit after destuffing (it opens with a stuff bit when the
    // run before it has five bits); where it began is kept beside it.
    struct FrameRun {
        int16_t q;
        int16_t d;
    };
    // The frame collector's kept runs and, for each destuffed bit, the run it
    // came from: run k has bit k & 1 (the SOF run is dominant), so the
    // owners' low bits are the frame's destuffed bits.
    struct FrameKeeper {
        enum { kMaxRuns = 200, kBits = 5 * kMaxRuns };
        // Run -1 is a sentinel: no stuff bit follows it, it owns no bit.
        FrameRun runStore[kMaxRuns + 1] = {{0, -1}};
        // Where each run began.
        int64_t startStore[kMaxRuns + 1] = {};
        // Eight zero bits before bit 0, room for the fixed stores past the
        // last run and for reads of whole bytes past the last field.
        uint8_t owners[8 + kBits + 32] = {};
        int kept = 0, destuffed = 0, lastQ = 0, level = 0, firstLevel = 0;
        int64_t from = 0;
        // A run of len samples has (len - upFrom) / T + 1 bits, the division
        // as a multiply by its reciprocal (scaled by 2^61); runs of
        // len - upFrom from keptBelow on are not kept.
        int64_t upFrom = 0;
        uint64_t reciprocal = 0, keptBelow = 0;
        int byte = 0, shift = 0, flip = 0;

        FrameRun* runs() { return runStore + 1; }
        const FrameRun* runs() const { return runStore + 1; }
        int64_t* starts() { return startStore + 1; }
        const int64_t* starts() const { return startStore + 1; }
        uint8_t* runOf() { return owners + 8; }
        const uint8_t* runOf() const { return owners + 8; }
        // Destuffed bits at .. at + 7 as a byte, the first the highest
        // (at - 8 .. -1 read as zeros).
        uint32_t byteAt(int at) const {
            uint64_t x;
            std::memcpy(&x, runOf() + at, sizeof x);
            return uint32_t(((x & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
        }
        // Bits at .. at + width - 1 (width 1..32) as a number, the first the highest.
        uint32_t field(int at, int width) const {
            uint32_t x = 0;
            const int bytes = (width + 7) >> 3;
            for (int i = 0; i < bytes; ++i)
                x = (x << 8) | byteAt(at + 8 * i);
            return x >> (8 * bytes - width);
        }
        bool bit(int at) const { return runOf()[at] & 1u; }

        // A frame whose SOF run began at `start` on line level `lineLevel`.
        void begin(int lineLevel, int64_t start);
        // The bit counts of bit time T whose rest rounds up from `upFrom`.
        void setBitTime(int64_t T, int64_t upFrom);
        // Keeps the runs of 1 to 5 bits that changes i.. close, destuffed as
        // if the whole frame were stuffed; returns the first change not kept.
        int keep(const int64_t* positions, const uint8_t (*states)[16], int i, int got);
    };
    // The kept runs from SOF (dominant first, alternating, each of 1 to 5
    // bits, destuffed as if the whole frame were stuffed) through ACK, and
    // the recessive run of at least 9 bits from the keeper's `from`: a
    // well-formed classic frame's items in one pass, leaving the decoder
    // idle. False, with nothing written or changed, for any other frame.
    bool classicFrame(const FrameKeeper& frame);

    void runEdgeLoop(class paSampleCursor* cursor, int64_t start, int64_t end);
    void processRun(int m, int64_t n, int64_t P, int64_t runEnd, bool tail);
    // Frame fields bit by bit; false when the frame left the bit-level states.
    void frameBits(int m, int64_t& left, int64_t& pos, int64_t runEnd, bool tail);
    void feedFieldBit(int b, int64_t pos, int64_t& left, int64_t& nextPos, int64_t runEnd);
    // A bit of the running field into the CRC sequences and the field's value.
    inline void takeFieldBit(int b);
    // A run of n < 6 bits inside the running field; false when it needs the bit loop.
    inline bool takeRunInField(int m, int n);
    void stuffError(int64_t P);
    void handleState0(int m, int64_t k, int64_t P);
    void handleIdle(int m, int64_t k, int64_t P, int64_t runEnd);
    bool checkErrorFlag(int m, int64_t k, int64_t P, int64_t runEnd);
    bool checkOverload(int m, int64_t k, int64_t P);
    void resetFrame();
    int64_t flushPending();
    void pushCode(int64_t pos, uint32_t code);
    void pushValue(uint32_t value);
    void beginField(uint32_t code, int width);
    void finishField();
    bool checkCrc() const;
    bool fixedStuffField() const;
    bool dynamicStuffField() const;
    uint32_t afterData() const;
    void lastCodeTo(uint32_t code);

    // The nominal bit rate in bit/s: the decode's, else worked out again from
    // the settings and the capture (a report on a fresh decoder).
    int64_t reportBitRate(DecodeDataSetting* context);
    // Whether a value word follows code word i, and its value. Codes 0, 27, 28,
    // 30 and 31 have one only where the error-flag or overload check wrote it:
    // a 0 at the code's own position (a value word sits at its code's position).
    bool walkValue(const DecodeDataSetting* context, int64_t i, uint32_t code, uint32_t* value) const;
    bool walkValue(const ReportItems& items, int64_t count, int64_t i, uint32_t code, uint32_t* value) const;
    void walkProgress(DecodeDataSetting* context, int64_t i, int64_t count) const;

    // Data text of one report row: up to 32 bytes in binary.
    static constexpr int kDataTextSize = 32 * 9 + 1;

    DecodeDataSetting* m_context = nullptr;
    int64_t m_bitRate = 0;
    int m_mode = 1;
    int m_lineChannel = 0; // the line's channel in the cursor's states
    bool m_tx = false;
    bool m_fdEnabled = false;
    bool m_iso = true;
    int m_samplePoint = 80;
    int64_t m_nominalT = 0;
    int64_t m_dataT = 0;
    int64_t m_T = 0;
    uint32_t m_state = 1;
    bool m_inFrame = false;
    bool m_afterError = false;
    int m_kind = 5;
    int m_consumed = 0;

    // Field in progress.
    uint32_t m_fieldCode = 0; // code of the field being filled
    int m_fieldWidth = 0;
    int m_fieldBits = 0;
    uint32_t m_fieldValue = 0;
    bool m_codePending = false; // its code goes out with its first bit
    int64_t m_expectedPos = 0;  // where the pending code's first bit is due

    // Frame state.
    int m_srrIndex = -1;
    int m_crcValueIndex = -1;
    int m_eofIndex = -1;
    bool m_fdFrame = false;
    bool m_brs = false;
    bool m_res = false;
    bool m_crcDelim = true, m_ackDelim = true;
    uint32_t m_eofBits = 0;
    int m_length = 0;
    int m_byteIndex = 0;
    uint32_t m_crcReceived = 0;
    uint32_t m_crcKindLength = 15;
    // A frame's bits for its CRC, one a byte, in bus order.
    struct BitSequence {
        enum { kMax = 4096 };
        int count = 0;
        uint8_t bits[kMax];
        void push(int b) {
            if (count < kMax)
                bits[count++] = uint8_t(b);
        }
    };
    BitSequence m_bits;        // destuffed bits since SOF (classic CRC)
    BitSequence m_stuffedBits; // plus dynamic stuff bits (FD CRC)

    // Stuffing.
    int m_prev = -1;
    int m_same = 0;
    int m_fixedCount = -1; // field bits since the last fixed stuff bit; -1 before the first
    bool m_afterFrameBit = false;

    std::vector<Pending> m_pending;
};
