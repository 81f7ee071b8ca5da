#pragma once
// The MHL CBUS decoder core: one captured channel read as the CBUS control
// line. The half-bit time is estimated from the line, every pulse is
// classified (biphase characters, arbitration lows, wake and discovery
// trains), and acknowledged characters pass through a transaction interpreter
// that names their role in a DDC or MSC exchange.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <vector>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace cbus {

// Line states.
enum : uint32_t {
    kWaitStart = 0x40000000u,
    kSyncLow = 0x20000000u,
    kHeader = 0x10000000u,
    kControl = 0x08000000u,
    kData = 0x04000000u,
    kParity = 0x02000000u,
    kAck = 0x01000000u,
    kWakeTrain = 0x00400000u,
    kDiscoveryTrain = 0x00200000u
};

// Pulse verdicts.
enum : uint32_t {
    kContinue = 0x04000000u,
    kCharacterDone = 0x40000000u,
    kError = 0x02000000u,
    kWake = 0x10000000u,
    kDiscovery = 0x08000000u,
    kArbitrationSink = 0x20000001u,
    kArbitrationSource = 0x20000002u
};

// Line-level item codes.
enum : uint32_t {
    kIdle = 0x00010000u,
    kDiscoveryPulse = 0x00020000u,
    kWakePulse = 0x00040000u,
    kArbSink = 0x00080000u,
    kArbSource = 0x00100000u,
    kNack = 0x00200000u,
    kParityError = 0x00400000u,
    kAckCode = 0x01000000u,
    kParityGood = 0x02000000u,
    kPacketType = 0x04000000u,
    kHeaderCode = 0x08000000u,
    kSyncCode = 0x10000000u,
    kUnknown = 0x40000000u,
    kRawControl = 0x20000000u,
    kRawData = 0x29000000u
};

// Interpreted value kinds.
enum : uint32_t {
    kReadSof = 0x2D000000u,
    kSegmentSof = 0x2F000000u,
    kShortSof = 0x2E000000u,
    kWriteSof = 0x2C000000u,
    kDdcAddress = 0x2B000000u,
    kOffset = 0x2A000000u,
    kOffsetOutOfRange = 0x26000000u,
    kDataValue = 0x29000000u,
    kSegmentValue = 0x28000000u,
    kMscAck = 0x1F000000u,
    kMscNack = 0x1E000000u,
    kMscAbort = 0x1D000000u,
    kMscEof = 0x10E00000u,
    kWriteState = 0x1C000000u,
    kSetInt = 0x1B000000u,
    kReadDevcap = 0x1A000000u,
    kGetState = 0x19000000u,
    kGetVendorId = 0x18000000u,
    kSetHpd = 0x17000000u,
    kClrHpd = 0x16000000u,
    kMscMsg = 0x15000000u,
    kGetDdcErrorCode = 0x13000000u,
    kGetMscErrorCode = 0x12000000u,
    kWriteBurst = 0x11000000u,
    kReservedMsc = 0x10D00000u,
    kErrorCode = 0x27000000u,
    kMsge = 0x25000000u,
    kRcp = 0x24000000u,
    kRcpk = 0x23000000u,
    kRcpe = 0x22000000u,
    kRap = 0x21000000u,
    kRapk = 0x20F00000u,
    kUcp = 0x20E00000u,
    kUcpk = 0x20D00000u,
    kUcpe = 0x20C00000u,
    kMsgeStatus = 0x20B00000u,
    kKeyCode = 0x25F00000u,
    kRcpeStatus = 0x20A00000u,
    kRapAction = 0x20900000u,
    kRapkStatus = 0x20800000u,
    kUcpeStatus = 0x20700000u
};

// Settings words: the range selectors, the colour nibbles (SYNC, header,
// cPacket, dPacket, values, parity, ACK, arbitration), the mode.
enum { kWordRange = 0, kWordColour = 1, kWordMode = 2 };
constexpr uint32_t kDefaultColours = 0x06543210u;

// The text of an item code (without its byte; *prefix goes before it), its
// colour index (-1 for Idle) and whether the byte follows; null for a code
// with no text.
const char* codeText(uint32_t code, const char** prefix, int* colour, bool* withByte, uint32_t colours);
// The whole text of an item as DataConv gives it; its colour index, -1 for
// Idle, -2 (text untouched) for a code of no kind.
int itemText(const DecodeDataSetting* context, uint32_t code, char* text, size_t size);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
void setColumnWidths();

constexpr int kRows = 5;
constexpr int kRowSize = 256;
constexpr int kRawRow = 4;
constexpr int kLookBehind = 20;

// A first-in first-out queue that also gives back its newest entry.
template <class T> class LookBehind {
public:
    size_t size() const { return m_end - m_head; }
    bool empty() const { return size() == 0; }
    void push_back(T x) { *extend(1) = x; }
    // Room for n more entries at the end, to be written at once.
    T* extend(size_t n) {
        if (m_end + n > m_v.size())
            grow(n);
        T* at = m_v.data() + m_end;
        m_end += n;
        return at;
    }
    void pop_back() { --m_end; }
    T operator[](size_t i) const { return m_v[m_head + i]; }
    T pop_front() {
        const T x = m_v[m_head++];
        settle();
        return x;
    }
    // Hands all but the newest `keep` entries to out(first, count), oldest
    // first, and drops them.
    template <class Out> void passOlder(size_t keep, Out out) {
        const size_t n = size();
        if (n <= keep)
            return;
        out(begin(), n - keep);
        m_head += n - keep;
        settle();
    }
    const T* begin() const { return m_v.data() + m_head; }
    const T* end() const { return m_v.data() + m_end; }
    void clear() {
        m_end = 0;
        m_head = 0;
    }

private:
    void settle() {
        if (m_head >= 4096 && 2 * m_head >= m_end) {
            std::copy(m_v.begin() + std::ptrdiff_t(m_head), m_v.begin() + std::ptrdiff_t(m_end), m_v.begin());
            m_end -= m_head;
            m_head = 0;
        }
    }
    void grow(size_t n) __attribute__((noinline)) { m_v.resize(std::max(2 * m_v.size(), m_end + n + 64)); }

    std::vector<T> m_v; // entries m_head .. m_end; the rest is room
    size_t m_head = 0, m_end = 0;
};

} // namespace cbus

// Pulse-by-pulse classifier of the line.
class CbusLineDecoder {
public:
    // Everything, the widths remembered across pulses included: a decode
    // never depends on the one before it.
    void reset();
    // The verdict on the pulse from sample a to sample b; pulseLevel holds its level.
    uint32_t feedPulse(int64_t a, int64_t b);
    // Takes halfBit and sampleRate as feedPulse will.
    void prepare();
    // After prepare(): the shortest width feedPulse counts as n half bits or more.
    int64_t minWidth(int n) const { return ((10 * n - 5) * m_divider.divisor() + 9) / 10; }
    int64_t nsPerSample() const { return m_nsPerSample; }

    int64_t halfBit = 1;
    int64_t sampleRate = 0;
    uint32_t lineState = cbus::kWaitStart;
    int32_t pulseLevel = 0;
    uint32_t word = 0;
    int32_t halfBitCount = 0;
    int64_t markers[8] = {};

    int64_t previousNs = 0;
    bool longLow = false;
    int32_t trainCount = 0;
    int64_t firstWakeNs = 0;
    int64_t wakeGapNs = 0;

private:
    uint32_t error(int64_t b);
    paDivider m_divider;
    int64_t m_rateFor = -1;
    int64_t m_nsPerSample = 0;
    uint32_t classify(int64_t a, int64_t b, int64_t n, int64_t ns);
};

class VkCBUS : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The half-bit time in samples from the clustered pulse widths of the
    // cursor's channel from `start`; at least 1.
    static int64_t estimateHalfBit(paSampleCursor& cursor, int64_t start);
    // The transaction interpreter: the state after the completed word.
    int32_t onCharacter(int32_t state, uint32_t word);

    // Interpreter and line decoder alone, for a caller that feeds words: the
    // decode's start state with empty queues and rows.
    void beginItems();
    // Moves the queues and the raw row into the arrays.
    void endItems();

    CbusLineDecoder line;
    int32_t transactionState = 0;
    uint32_t currentWord = 0;
    uint32_t currentWord16 = 0;
    int32_t chosenRow = cbus::kRawRow;
    int32_t rowCount = 0;
    uint32_t rows[cbus::kRows][cbus::kRowSize] = {};
    int64_t rangeStart = 0, rangeEnd = 0;
    int64_t halfBit = 1;
    int channel = 0;
    // The last decode had no sample rate (a settings error, nothing decoded).
    bool rateMissing = false;

    void emitCharacter(uint32_t code);
    void pushCharacterPositions();
    void emitPlainCharacter();
    void emitArbitration(uint32_t verdict);
    void emitWake();
    void emitDiscovery();
    void emitUnknown();

private:
    // One pulse through the line decoder and its verdict's items.
    void pulse(int64_t a, int64_t b, int32_t level) __attribute__((noinline));
    int32_t handle(int32_t state, uint32_t w);
    int32_t ackStep(int32_t next, uint32_t w);
    int32_t dataStep(int32_t next, uint32_t kind, uint32_t w);
    int32_t offsetStep(int32_t next, int32_t direction, uint32_t w);
    int32_t directionStep(int32_t onAck, int32_t onNack, uint32_t w);
    void endRaw();
    void queueCode(uint32_t code);
    void queuePosition(int64_t p) { m_positionQueue.push_back(p); }
    void show(uint32_t kind);
    // Adds one entry to every row: row r gets kinds[r] on the word (0: raw).
    void hold(const uint32_t kinds[cbus::kRows]);
    void commit(int row);
    void lineItem(uint32_t code, uint32_t idleCode);
    void makeRoom(int entries);
    void drain(bool all);

    cbus::LookBehind<uint32_t> m_codeQueue;
    cbus::LookBehind<int64_t> m_positionQueue;
};
