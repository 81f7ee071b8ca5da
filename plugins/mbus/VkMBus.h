#pragma once
// The M-Bus decoder: one line, or a master and a slave line, sampled into
// UART characters (8 data bits, optional parity, one stop bit), each named
// by the telegram state machine and stored as one 32-bit code with its
// sample position, an idle item after it. Qt-free; tested on the
// framework's test host.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mbus/MBusTelegram.h"

#include <cstdint>

struct DecodeDataSetting;

namespace mbus {

// Result codes: the line in bits 28-31 (or the idle item), error bits 27
// and 26, the field in bits 20-23, a user-data character's data-field code
// in bits 12-19, the character in bits 0-7.
enum : uint32_t {
    kIdle = 0x40000000u,
    kMasterLine = 0x20000000u,
    kSlaveLine = 0x10000000u,
    kLineMask = 0xF0000000u,
    kParityError = 0x08000000u,
    kErrorMask = 0x0F000000u
};

// Settings words (from +1688) and the bits of the mode word.
enum { kWordMode = 0, kWordColours = 1, kWordRate = 2 };
enum : uint32_t { kModeMsbFirst = 1u << 12, kModeAdvanced = 1u << 13, kModeAutoRate = 1u << 14 };
enum Polarity { kPolarityAuto = 0, kPolarityIdleHigh = 1, kPolarityIdleLow = 2 };
inline int parityMode(uint32_t mode) {
    return int((mode >> 15) & 7u);
}
inline int polarityOf(uint32_t mode, int role) {
    return int((mode >> (18 + 2 * role)) & 3u);
}

// The fastest line the automatic bit rate looks for (the dialog's fastest rate).
constexpr int64_t kHighestRate = 921600;

} // namespace mbus

class VkMBus : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One row per telegram with its fields; in advanced mode (bit 13 of the
    // mode word) rows that interpret headers and data records in words.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    // The samples per bit of the last decode, 0 when none could be set.
    int64_t bitPeriod() const { return m_period; }
    // Why the last decode sampled no characters, when its settings were at
    // fault (a fixed bit rate of 0 or above the sample rate); else null.
    const char* settingsError() const { return m_settingsError; }

    // Idle level of role 0 found by the automatic polarity: 1 high, 0 low.
    static int autoIdleLevel(DecodeDataSetting* context, int channel, int64_t start, int64_t end);

private:
    // kWindow - 1 items stay pending for the relabelling; kBlock go to the
    // arrays at once.
    enum { kMaxBits = 25, kWindow = 20, kBlock = 64, kPending = kBlock + kWindow, kBatch = 256 };

    // The bit buffer: bit 0 the start bit; its runs are in the run arrays.
    struct BitBuffer {
        uint32_t bits;
        int count, runs;
    };
    // A run's length in whole bit times, rounded. Past kMaxBits + 1 bits a
    // run fills the buffer whatever its length: lengths are capped there, so
    // that below a period of 2^32 / 27 each is divided by a multiply without
    // paDivider's check of its size.
    struct RunBits {
        int64_t period, half, cap;
        uint64_t reciprocal; // ceil(2^64 / period), 0 for a period of 1 or one too long
        int64_t of(int64_t length) const {
            const int64_t x = length < cap ? length + half : cap;
            if (length <= 0)
                return 0;
            return reciprocal ? int64_t((unsigned __int128)uint64_t(x) * reciprocal >> 64) : x / period;
        }
    };
    // The bit buffer and the one line's level between batches.
    struct LineScan {
        BitBuffer buffer;
        int64_t last;
        int level;
    };
    // Takes a batch of changes of one line (`state` its byte of the first
    // change's state, 16 bytes a change); a character with its stop bit is
    // named on the spot.
    template <bool kMultiply>
    void scanLine(LineScan& s, const int64_t* at, const uint8_t* state, int got, uint8_t mask, int idle);
    // scanLine<true> for a batch in which the line flips at every change:
    // the runs go in pairs, one of 0s and one of 1s, each with its value
    // known, and the characters they complete are named after the batch.
    void scanFlips(LineScan& s, const int64_t* at, int got, int idle);
    // Names the characters a scan completed, in order.
    void nameDone(const uint64_t* bits, const int64_t* start, const int64_t* stopEnd, int n);
    // A character's bits are complete: name it, or on a framing error move
    // the start to the next 1-to-0 step; the bits left stay in `b`.
    void settle(BitBuffer& b, int64_t now, int line);
    // The one line's buffer is full (`bits` its bits past kMaxBits too):
    // cut to the buffer, then named or settled; out of the scan's loop.
    void full(BitBuffer& b, uint64_t bits, int64_t now, int64_t stopEnd);
    // Appends the bits of the level run [from, to) at `value`, as far as the
    // buffer has room: none for idle before a start bit or under half a bit.
    void addRun(BitBuffer& b, const RunBits& bits, int64_t from, int64_t to, int value);
    int64_t bitPosition(int bit, int runs) const;
    void character(const BitBuffer& b, int64_t now, int line);
    // A character with its stop bit: its bits (bit 0 the start bit), where it
    // starts and where its stop bit ends.
    void name(uint32_t bits, int64_t start, int64_t stopEnd, int line);
    // The pending window in front of the result arrays.
    void push(int64_t position, uint32_t code);
    // push() for a character's code (no idle item).
    void pushCharacter(int64_t position, uint32_t code);
    // A character's code and the idle item at its stop's end.
    void pushNamed(int64_t position, uint32_t code, int64_t stopEnd);
    void relabelLongStart();
    // The oldest `count` pending items go to the arrays.
    void release(int count);

    mbus::MBusTelegram m_telegram;
    int64_t m_period = 0;
    RunBits m_runBits{};
    const char* m_settingsError = nullptr;
    int m_charBits = 10; // C: start, 8 data, [parity,] stop
    int m_parity = 0;
    bool m_msbFirst = false;
    // The runs of the bit buffer (bit 0 the start bit): where each begins
    // and the number of its first bit; its bits follow a bit time apart.
    int64_t m_runFrom[kMaxBits];
    int m_runBit[kMaxBits];
    // Pending codes and positions, the oldest first; one slot past kPending
    // for the idle item of a pair pushed at once.
    uint32_t m_pendCode[kPending + 1];
    int64_t m_pendPos[kPending + 1];
    int m_pendCount = 0;
};
