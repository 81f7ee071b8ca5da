#pragma once
// The IST Manchester decoder: one channel carrying Manchester frames (high
// then low is a 1) between idle gaps; each frame two SYNC bits, a read/write
// bit, a 7-bit address, two dummy bits on a read, a data byte and a 3-bit
// CRC. The line is cut into level segments first, the half-bit time
// estimated from their lengths, and every frame decoded whole; the line's
// estimate is folded while the frames are sought on a guess of it, and they
// are sought again where it differs. Qt-free; the exports are VqIST64.cpp,
// the settings dialog ISTDlg.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <limits>
#include <memory>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace ist {

// Item types (bits 28-31 of a code).
enum Type : uint32_t {
    kIdle = 4,
    kFramingError = 8,
    kCrcError = 9,
    kCrcOk = 10,
    kData = 11,
    kDummy = 12,
    kAddress = 13,
    kReadWrite = 14,
    kSync = 15
};
constexpr uint32_t kIdleCode = 0x40000000u;
constexpr uint32_t kFramingErrorCode = 0x80000000u;

inline uint32_t itemType(uint32_t code) {
    return code >> 28;
}
inline bool isRead(uint32_t code) {
    return (code >> 18) & 1;
}
inline uint32_t addressOf(uint32_t code) {
    return (code >> 11) & 0x7F;
}
inline uint32_t dataOf(uint32_t code) {
    return (code >> 3) & 0xFF;
}
inline uint32_t crcOf(uint32_t code) {
    return code & 7;
}
// The low 28 bits every item of a frame carries.
inline uint32_t frameFields(bool read, uint32_t address, uint32_t data, uint32_t crc) {
    return uint32_t(read) << 18 | (address & 0x7F) << 11 | (data & 0xFF) << 3 | (crc & 7);
}

// CRC-3, polynomial x^3 + x + 1, start 0, no final inversion, bits in wire
// order (one a byte, 0 or 1).
uint32_t crc3(const uint8_t* bits, int count);
// The CRC a frame of these fields should carry: over R/W, address, data.
uint32_t expectedCrc(bool read, uint32_t address, uint32_t data);

// Settings word 0 (+1688): the channel in bits 0-7, the range selectors in
// bits 8-11 and 12-15; word 1 (+1692) the colour nibbles, bits 28-31 = 1 once stored.
enum { kRangeWord = 0, kColourWord = 1, kSpareWord = 2 };
enum ColourSlot { kSlotSync, kSlotReadWrite, kSlotAddress, kSlotDummy, kSlotData, kSlotCrcOk, kSlotCrcErr };
constexpr uint32_t kDefaultColours = 0x18AD6538u;
constexpr uint32_t kColoursStored = 0x10000000u;
int colourOf(const DecodeDataSetting* context, ColourSlot slot);

// The decode range of the selectors: a selector past the position table reads
// as 0; the two are put in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// The half-bit time of the positive durations `d[0..n)` (their order is
// free; the array may be reordered): the mean of the first cluster, smallest
// first, of durations within 1.5 times its smallest that holds at least
// max(2, n / 6) of them; 0 when none is positive.
double estimateHalfBit(int64_t* d, int64_t n);

// Exports' work.
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);

} // namespace ist

class VkIST : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing idle at the range end is no counted item.
    int64_t closingItems() const override { return 1; }

    // The decode's level segments: starts[k] opens segment k, whose level is
    // firstLevel ^ (k & 1) (a change that keeps the level starts none), and
    // starts[count] is the range end, which closes the last one.
    struct Segments {
        std::unique_ptr<int64_t[]> starts;
        int64_t capacity = 0; // entries starts holds
        int64_t n = 0;
        int firstLevel = 0;
        int64_t count() const { return n; }
        int level(int64_t k) const { return firstLevel ^ int(k & 1); }
        // Room for `more` entries past the first n, the kept ones copied.
        void reserve(int64_t more);
    };
    // estimateHalfBit over segments a .. b, `shortest` the shortest of them.
    double halfBitOf(const Segments& s, int64_t a, int64_t b, int64_t shortest);
    // The frame of segments s .. e - 1, e its ending segment (or the count);
    // `shortest` the shortest segment its half-bit estimate covers.
    void decodeFrame(const Segments& segs, int64_t s, int64_t e, int idleLevel, int64_t shortest);

    // A frame's segments read once: its end, the mins, the count and sum of
    // those long by the shortest of its first ones (the last's share apart:
    // the quick estimate takes the rest but it), and the half-bits split at
    // that guess of the long-half threshold (halfAt the segments' starts).
    static constexpr int kRunHalves = 46;
    struct FrameRun {
        int64_t upTo, before, longs, longMin, lastLongs;
        uint64_t longSum, lastLongSum, levels;
        int halves;
        int64_t halfAt[kRunHalves + 3];
    };
    int64_t frameRun(const Segments& segs, int64_t s, int64_t limit, int64_t smallest, FrameRun* r);
    // The frame from its run; false, with nothing added, where a guess fails.
    bool plainFrame(const Segments& segs, int64_t s, int64_t e, int idleLevel, FrameRun& r);
    // The frame's bits and items from its first h half-bits (levels, and
    // halfAt their starts, a half-bit t later where `seconds` has its bit),
    // with its end and the idle after it added.
    void frameItems(const Segments& segs, int64_t s, int64_t e, int idleLevel, double t, uint64_t levels,
                    int h, int64_t* halfAt, uint64_t seconds);

    // The line's lengths folded in segment order: the longest (the first of
    // equals), the shortest, and the count and sum of those up to `limit`.
    struct LineFold {
        int64_t first = 0, limit = 0;
        int64_t longest = 0, most = std::numeric_limits<int64_t>::min();
        int64_t shortest = std::numeric_limits<int64_t>::max(), near = 0;
        uint64_t nearSum = 0;
        void add(const int64_t* st, int64_t a, int64_t b); // segments a .. b - 1
    };
    // The frame search's gap and idle level, and the lengths it compared
    // nearest the gap, below it and at or above it.
    struct FrameScan {
        int64_t gap = 0;
        int idleLevel = 0;
        int64_t below = std::numeric_limits<int64_t>::min();
        int64_t from = std::numeric_limits<int64_t>::max();
    };
    // The line's frames, its lengths folded into `line` where given. False,
    // the items dropped, where aborted.
    bool frames(const Segments& segs, FrameScan& f, LineFold* line);

    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }

private:
    DecodeDataSetting* m_context = nullptr;
    int64_t m_start = 0, m_end = 0;
    Segments m_segments;
    uint32_t m_idleUsed = 0; // bit l: a frame's bits hung on idle level l
};
