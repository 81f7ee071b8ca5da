// The UNI/O decoder: header search, half-bit register, field and acknowledge
// tables, the acknowledge tolerances and the look-back buffers.
#include "plugins/unio/CCVkUnio.h"
#include "plugins/unio/UnioSettings.h"

#include <algorithm>
#include <cmath>

using namespace unio;

namespace {

// What a decode of one frame has seen so far.
struct UnioFrame {
    bool open = false;
    bool familySeen = false;
    bool deviceSeen = false;
    bool commandTaken = false;
    bool msbSeen = false;
    bool lsbSeen = false;
    bool endRequested = false;
    void clear() { *this = UnioFrame(); }
};

constexpr int kBatch = 256;

// w after a run of n half periods at level `level` (n times w = (w | level) << 1, at once).
inline uint64_t withRun(uint64_t w, int n, int level) {
    return (w << n) | ((uint64_t(0) - uint64_t(level)) & (((uint64_t(1) << n) - 1) << 1));
}

// The walk's state a plain run changes.
struct PlainRuns {
    int64_t runStart, prevRunStart, p;
    uint64_t w; // half-bit levels, the newest at bit 1
    int h;      // half-bits in w
    int prev;
    int at; // the next change of the batch
};

// c ? a : b by a mask, where the compiler would branch on data.
inline int64_t pick(bool c, int64_t a, int64_t b) {
    return b ^ ((a ^ b) & -int64_t(c));
}

// The position after a batch's last change: far from every run start, so
// that a run to it is never short.
constexpr int64_t kBatchEnd = INT64_MIN;

// Takes the batch's changes that only add a run of one to three half periods
// and complete no byte or acknowledge (fewer than `limit` half-bits in w),
// up to the first that does something else. On locals and inlined into the
// decoder's loop: a call with the walk's state copied in and out came twice a
// byte. `halves[d]` is a run of d samples in half periods, for every d up to
// `shortRuns` (the first run of four), with kNoPlainRun for a run of none or
// of shortRuns; without the table the run is divided. With the table the
// batch ends in kBatchEnd.
constexpr uint8_t kNoPlainRun = 64; // above every limit, so that one test ends the walk
inline __attribute__((always_inline)) void takePlainRuns(PlainRuns& s, const int64_t* batchPos,
                                                         const uint8_t (*batchStates)[16], int count,
                                                         int channel, int limit, const uint8_t* halves,
                                                         int64_t shortRuns, const paDivider& twiceHalf) {
    const int byteIndex = channel >> 3;
    const uint8_t bitMask = uint8_t(1u << (channel & 7));
    int64_t runStart = s.runStart, prevRunStart = s.prevRunStart;
    uint64_t w = s.w;
    int h = s.h, prev = s.prev, at = s.at;
    const int first = at;
    if (halves) {
        // On pointers and the half-bits left below the limit, so that the
        // walk fits the registers; the run start before the last taken change
        // is read back at the end. A run of 0 or fewer samples wraps above
        // every short one, so a run of shortRuns or more (the batch's end
        // too) leaves by one unsigned test before the table is read; the
        // line's bit is compared with the run's fill as it stands in the
        // state byte.
        const uint64_t shortLimit = uint64_t(shortRuns);
        const int64_t* q = batchPos + at;
        const uint8_t* state = &batchStates[at][byteIndex];
        int room = limit - h;
        uint64_t fill = uint64_t(0) - uint64_t(prev); // all ones while the line is high
        // w is carried as x = w ^ (fill & ~1): as the runs alternate, withRun
        // becomes (x << r) ^ ~1, two operations with no use of the level.
        constexpr uint64_t kAbove0 = ~uint64_t(1);
        uint64_t x = w ^ (fill & kAbove0);
        for (;; ++q, state += 16) {
            const uint64_t d = uint64_t(*q) - uint64_t(runStart);
            if (d >= shortLimit)
                break;
            const int r = halves[d];
            if ((((*state ^ uint8_t(fill)) & bitMask) == 0) | (r >= room))
                break;
            room -= r;
            x = (x << r) ^ kAbove0;
            fill = ~fill;
            runStart = *q;
        }
        w = x ^ (fill & kAbove0);
        prev = int(fill & 1);
        h = limit - room;
        at = int(q - batchPos);
        const int taken = at - first;
        prevRunStart = taken >= 2 ? batchPos[at - 2] : taken == 1 ? s.runStart : prevRunStart;
    } else {
        const paDivider divider = twiceHalf;
        const int64_t hp = divider.divisor() / 2;
        for (; at < count; ++at) {
            const int64_t q = batchPos[at];
            const int ql = (batchStates[at][byteIndex] & bitMask) != 0;
            const int64_t d = q - runStart;
            if (ql == prev || d <= 0)
                break;
            const int64_t whole = divider.quotient(2 * d + hp);
            if (whole > 3 || whole == 0 || h + int(whole) >= limit)
                break;
            w = withRun(w, int(whole), prev);
            h += int(whole);
            prevRunStart = runStart;
            runStart = q;
            prev = ql;
        }
    }
    s = PlainRuns{runStart, prevRunStart, at > first ? batchPos[at - 1] : s.p, w, h, prev, at};
}

// How a / b, divided in doubles, compares with c: -1 below, 1 above, 0 equal
// or unordered. For b and c above 0 a multiply decides unless the quotient
// lies within a few ulps of c: the division came at every acknowledge.
inline int quotientVersus(int64_t a, int64_t b, double c) {
    const double da = double(a), db = double(b);
    if (b > 0 && c > 0) {
        const double m = c * db;
        if (da < m * (1 - 0x1p-50))
            return -1;
        if (da > m * (1 + 0x1p-50))
            return 1;
    }
    const double x = da / db;
    return x < c ? -1 : x > c ? 1 : 0;
}

// Whether a run of d samples, in half periods of hp > 0 as a double divides
// them, lies outside [1.5, 2.5): in integers while d is a double exactly and
// hp small enough that no quotient rounds onto a bound it does not reach.
inline bool outsideOneBit(int64_t d, int64_t hp) {
    if (hp > 0 && hp < (int64_t(1) << 50) && d > -(int64_t(1) << 52) && d < (int64_t(1) << 52))
        return (2 * d >= 5 * hp) | (2 * d < 3 * hp);
    const double r = double(d) / double(hp);
    return r >= 2.5 || r < 1.5;
}

// Whether the master's mid-bit rising edge in a MAK bit that begins at b and
// lasts `bit` samples is out of place or missing, the rising edges after b
// read by nextRise (-1 for none).
template <class NextRise>
inline bool makOutOfPlace(NextRise&& nextRise, int64_t b, int64_t bit, double tolIn) {
    int64_t e = nextRise();
    bool violation = bit <= 0 || e < 0;
    for (int round = 0; round < 5 && !violation; ++round) {
        const int low = quotientVersus(e - b, bit, 0.2);
        if (low > 0 && quotientVersus(e - b, bit, 0.5 - tolIn) < 0)
            violation = true;
        else if (low < 0) {
            e = nextRise(); // a rising edge in the first fifth is a glitch
            if (e < 0)
                violation = true;
        } else
            break;
    }
    return violation;
}

// The check for the general step: the rising edges after b come from the
// batch's first `taken` changes while they reach back to b, else the cursor
// reads them again from b and *reread is set (the walk then stands elsewhere).
__attribute__((noinline)) bool makViolation(paSampleCursor& cursor, int channel, int64_t b, int64_t bit,
                                            double tolIn, const int64_t* batchPos,
                                            const uint8_t (*batchStates)[16], int taken, bool* reread) {
    const int byteIndex = channel >> 3, bitIndex = channel & 7;
    int at = taken;
    while (at > 0 && batchPos[at - 1] > b)
        --at;
    bool fromBatch = at > 0;
    bool batchShort = false;
    int l = 0;
    uint8_t st[16] = {};
    auto nextRise = [&] {
        if (fromBatch) {
            for (; at < taken; ++at)
                if ((batchStates[at][byteIndex] >> bitIndex & 1) == 1)
                    return batchPos[at++];
            batchShort = true;
            return int64_t(-1);
        }
        int64_t q = 0;
        while (cursor.nextChange(&q, st)) {
            const int nl = st[byteIndex] >> bitIndex & 1;
            const bool rise = l == 0 && nl == 1;
            l = nl;
            if (rise)
                return q;
        }
        return int64_t(-1);
    };
    bool violation = false;
    if (fromBatch) {
        violation = makOutOfPlace(nextRise, b, bit, tolIn);
        fromBatch = !batchShort;
    }
    *reread = !fromBatch;
    if (!fromBatch) {
        cursor.seek(b, st);
        l = st[byteIndex] >> bitIndex & 1;
        violation = makOutOfPlace(nextRise, b, bit, tolIn);
    }
    return violation;
}

// The code of a byte at its place in the frame, the frame's record moved on;
// false for a byte after a command that takes none (the frame ends there).
inline bool fieldCode(UnioFrame& frame, int& commandClass, bool twelveBit, uint32_t pattern, uint32_t* c) {
    *c = kUnknown;
    if (!frame.deviceSeen && twelveBit && !frame.familySeen) {
        *c = kFamily | pattern;
        frame.familySeen = true;
    } else if (!frame.deviceSeen) {
        *c = kDevice | pattern;
        frame.deviceSeen = true;
    } else if (!frame.commandTaken) {
        const uint32_t b = halfBitsToByte(pattern);
        const Command* cmd = findCommand(b);
        *c = cmd ? b : kUnknown;
        if (cmd)
            commandClass = cmd->cls;
        frame.commandTaken = true;
    } else if (commandClass == 1 && !frame.msbSeen) {
        *c = kAddressMsb | pattern;
        frame.msbSeen = true;
    } else if (commandClass == 1 && !frame.lsbSeen) {
        *c = kAddressLsb | pattern;
        frame.lsbSeen = true;
    } else if (commandClass == 3) {
        frame.endRequested = true;
        return false;
    } else {
        *c = kData | pattern;
    }
    return true;
}

// The check where the batch holds every rising edge it reads: true for a MAK
// in place; false otherwise, and the general step checks again.
// `from` is the batch's first change after b where known, else -1.
inline bool makClearInBatch(const int64_t* batchPos, const uint8_t (*batchStates)[16], int taken, int from,
                            int byteIndex, uint8_t bitMask, int64_t b, int64_t bit, double tolIn) {
    if (bit <= 0)
        return false;
    int at = from;
    if (at < 0)
        for (at = taken; at > 0 && batchPos[at - 1] > b;)
            --at;
    if (at == 0)
        return false;
    auto nextRise = [&]() -> int64_t {
        for (; at < taken; ++at)
            if (batchStates[at][byteIndex] & bitMask)
                return batchPos[at++];
        return -1;
    };
    return !makOutOfPlace(nextRise, b, bit, tolIn);
}

} // namespace

void CCVkUnio::decode(DecodeDataSetting* context) {
    m_context = context;
    m_result = 0;
    m_lbCodes.clear();
    m_lbPositions.clear();
    m_codesDrained = 0;
    m_peak = 0;
    m_aborted = false;
    // Kept from an earlier decode, it would give a capture other items the
    // second time it is decoded.
    m_firstStandbySeen = false;
    unio::updateColumnWidths(settingWord(context, kRangeWord) >> 8 & 0xF);
    // Without a sample rate no run can be timed: a settings error, no items.
    if (context->sampleRate <= 0)
        return;
    int64_t start = 0, end = 0;
    selectorRange(context, settingWord(context, kRangeWord) & 0xFF, &start, &end);
    m_cursor.reset(new paSampleCursor);
    m_cursor->setRange(context, start, end, 0, 0);
    m_channel = std::min(std::max(context->roleChannels[0], 0), 127);
    m_cursor->clearChannels();
    m_cursor->addChannel(m_channel);
    m_rangeStart = m_cursor->rangeStart();
    m_rangeEnd = m_cursor->rangeEnd();
    m_progress.reset(new paProgress(context, m_rangeStart, m_rangeEnd, 0));
    m_result = run();
    m_progress.reset();
    m_cursor.reset();
}

void CCVkUnio::updateColumnWidths(DecodeDataSetting*) {
    // decode() already set the table for the column mode.
}

int64_t CCVkUnio::micros(int64_t samples) const {
    // The 128-bit division only where the product leaves 64 bits: it came at
    // every edge of a header search.
    constexpr int64_t fits = INT64_MAX / 1000000;
    if (samples >= -fits && samples <= fits)
        return samples * 1000000 / m_context->sampleRate;
    return int64_t((__int128)samples * 1000000 / m_context->sampleRate);
}

int CCVkUnio::level(int64_t at) {
    uint8_t st[16] = {};
    m_cursor->readState(at, st);
    return levelOf(st);
}

void CCVkUnio::notePeak() {
    m_peak = std::max(m_peak, std::max(m_lbCodes.size(), m_lbPositions.size()));
}

void CCVkUnio::drainOldest() {
    // The oldest entries leave in one append each, down to a few: only the
    // newest are ever relabelled (a header search, which looks further back,
    // drains nothing), so the decode is the same, and the drain comes once in
    // many codes rather than at every one.
    if (m_lbCodes.size() >= lookBackLimit) {
        const size_t n = m_lbCodes.size() - lookBackKept;
        codes.append(m_lbCodes.begin(), int64_t(n));
        m_lbCodes.popFront(n);
        m_codesDrained += n;
    }
    if (m_lbPositions.size() >= lookBackLimit) {
        const size_t n = m_lbPositions.size() - lookBackKept;
        positions.append(m_lbPositions.begin(), int64_t(n));
        m_lbPositions.popFront(n);
    }
}

void CCVkUnio::flush() {
    notePeak();
    for (uint32_t c : m_lbCodes)
        codes.append(c);
    for (int64_t p : m_lbPositions)
        positions.append(p);
    m_codesDrained += m_lbCodes.size();
    m_lbCodes.clear();
    m_lbPositions.clear();
}

bool CCVkUnio::isStartHeader(const int64_t* intervals, const int64_t*) {
    int64_t m = intervals[1];
    for (int i = 2; i < 12; ++i)
        m = std::min(m, intervals[i]);
    if (m <= 0)
        return false;
    m_halfPeriod = int32_t(std::min<int64_t>(m, INT32_MAX));
    uint64_t s = 0;
    for (int i = 1; i < 12; ++i) {
        const int64_t c = intervals[i] / m;
        if (c > 8)
            return false; // no run of the header is that long
        const uint64_t v = uint64_t(m_headerLevels[i] ^ 1);
        for (int64_t k = 0; k < c; ++k)
            s = (s | v) << 1;
    }
    s >>= 1;
    if (s == 0x13332F) {
        m_halfPeriod = int32_t(std::min<int64_t>(intervals[1], INT32_MAX));
        m_headerEndsInFour = true;
        return true;
    }
    if (s == 0x99997) {
        m_headerEndsInFour = false;
        return true;
    }
    return false;
}

int64_t CCVkUnio::findStartHeader(int64_t from, bool* markFirstEdge, const int64_t* batchPos,
                                  const uint8_t (*batchStates)[16], int* batchAt, int batchCount) {
    uint8_t st[16] = {};
    // From the batch while it lasts where `from` is its last change taken and
    // the level before it is known there, then from the cursor, which stands
    // at the batch's end: the same changes as a seek to `from` gives.
    int at = *batchAt;
    bool fromBatch = at >= 2 && batchPos[at - 1] == from;
    int prevLevel;
    if (fromBatch) {
        --at;
        prevLevel = levelOf(batchStates[at - 1]);
    } else {
        m_cursor->seek(from - 1, st);
        prevLevel = levelOf(st);
    }
    *batchAt = 0;
    int collected = 0;
    int64_t intervals[12] = {}, ends[12] = {};
    int64_t previousEdge = 0;
    int64_t standbyIndex = -1; // absolute index of this search's Standby Pulse code
    int64_t j = 0;
    for (;;) {
        const uint8_t* state = st;
        if (fromBatch && at < batchCount) {
            j = batchPos[at];
            state = batchStates[at];
            ++at;
        } else {
            fromBatch = false;
            if (!m_cursor->nextChange(&j, st))
                break;
        }
        if (!m_progress->update(j)) {
            m_aborted = true;
            return 0;
        }
        const int lv = state[m_channel >> 3] >> (m_channel & 7) & 1;
        if (lv == prevLevel)
            continue;
        prevLevel = lv;
        if (*markFirstEdge) {
            position(j);
            *markFirstEdge = false;
        }
        if (previousEdge != 0 && previousEdge != j) {
            const int64_t g = j - previousEdge;
            const int64_t k = micros(g);
            if (k >= 600) {
                if (collected > 0) {
                    if (!m_firstStandbySeen) {
                        if (standbyIndex >= int64_t(m_codesDrained))
                            m_lbCodes[size_t(standbyIndex - int64_t(m_codesDrained))] = kUnknown;
                        code(kUnknown);
                        position(ends[0]);
                        m_firstStandbySeen = true;
                    } else {
                        code(kUnknown);
                        position(previousEdge);
                    }
                }
                standbyIndex = int64_t(m_codesDrained + m_lbCodes.size());
                code(kStandby);
                position(j);
                collected = 0;
            } else if (k >= 156) {
                code(kUnknown);
                position(j);
                collected = 0;
            } else {
                intervals[collected] = g;
                ends[collected] = j;
                m_headerLevels[collected] = lv;
                if (++collected == 12) {
                    if (isStartHeader(intervals, ends)) {
                        const int64_t hp = m_halfPeriod;
                        code(kStartHeader);
                        position(ends[9]);
                        code(kMak);
                        // A header whose last run reached into the first data bit (a 0)
                        // keeps the bit grid: the NoSAK ends one half period before j.
                        position(m_headerEndsInFour ? j - 3 * hp : ends[11] - 2 * hp);
                        code(kNoSak);
                        position(m_headerEndsInFour ? j - hp : j);
                        if (fromBatch)
                            *batchAt = at;
                        return j;
                    }
                    code(kUnknown);
                    position(j);
                    collected = 0;
                }
            }
        }
        previousEdge = j;
    }
    return 0;
}

uint8_t CCVkUnio::run() {
    const double tolIn = inputTolerance(m_context);
    const double tolOut = outputTolerance(m_context);
    const bool twelveBit = twelveBitAddress(m_context);
    uint8_t st[16] = {};
    const int64_t start = m_rangeStart;
    m_cursor->seek(start, st);
    position(start);
    code(kUnknown);

    // What a plain run changes, kept where the plain-run loop takes it.
    PlainRuns walk{start, start, 0, 0, 0, levelOf(st), 0};
    int64_t &runStart = walk.runStart, &prevRunStart = walk.prevRunStart, &p = walk.p;
    uint64_t& w = walk.w; // half-bit levels, the newest at bit 1
    int& h = walk.h;      // half-bits in w
    int& prev = walk.prev;
    int& batchAt = walk.at;
    bool ackPhase = false;
    bool hold = false;
    bool lastFieldByte = false;
    bool markFirstEdge = false;
    bool firstEdge = true;
    int commandClass = 0;
    int64_t resync = -1;
    UnioFrame frame;
    paDivider twiceHalf;

    // Changes are read in batches; a seek of the cursor empties the batch.
    // One more entry than the cursor fills: a position no run reaches from
    // any start, so that the plain runs stop at the batch's end by their
    // one test.
    int64_t batchPos[kBatch + 1];
    uint8_t batchStates[kBatch + 1][16] = {};
    int batchCount = 0;
    int lv = 0;
    bool again = false;          // the run up to p is measured again from a new run start
    std::vector<uint8_t> halves; // plain runs in half periods, for halvesFor
    int64_t shortRuns = 0;
    int32_t halvesFor = 0;
    for (;;) {
        // Most changes only add a run of one to three half periods that
        // completes no byte or acknowledge: those are taken here in a tight
        // loop, the rest below.
        if (frame.open && resync < 0 && m_halfPeriod != 0) {
            const int limit = ackPhase ? 4 : 16;
            const int64_t hp = m_halfPeriod;
            if (twiceHalf.divisor() != 2 * hp)
                twiceHalf.set(2 * hp);
            if (again && lv != prev && p > runStart) {
                // The change measured again from a new run start: most often a
                // plain run too.
                const int64_t r = twiceHalf.quotient(2 * (p - runStart) + hp);
                if (r > 0 && r <= 3 && h + r < limit) {
                    w = withRun(w, int(r), prev);
                    h += int(r);
                    prevRunStart = runStart;
                    runStart = p;
                    prev = lv;
                    again = false;
                    drain();
                }
            }
        }
        if (!again && frame.open && resync < 0 && m_halfPeriod != 0 && batchAt < batchCount) {
            if (halvesFor != m_halfPeriod) {
                // Each run short of four half periods, by the rounding the
                // general step uses; a long half period is divided.
                halvesFor = m_halfPeriod;
                const int64_t hp = m_halfPeriod;
                shortRuns = hp > 0 && hp <= 1024 ? (7 * hp + 1) / 2 : 0;
                halves.assign(size_t(shortRuns) + 1, kNoPlainRun);
                for (int64_t d = 0; d < shortRuns; ++d) {
                    const int64_t r = twiceHalf.quotient(2 * d + hp);
                    halves[size_t(d)] = r > 0 ? uint8_t(r) : kNoPlainRun;
                }
            }
            // The plain runs from the batch's next change.
            const auto plainRuns = [&](const uint8_t* table, int64_t tableSize) {
                takePlainRuns(walk, batchPos, batchStates, batchCount, m_channel, ackPhase ? 4 : 16, table,
                              tableSize, twiceHalf);
            };
            if (!shortRuns) {
                plainRuns(nullptr, 0);
            }
            // A byte or a MAK and SAK that a short run completes ends here, in
            // the batch, and the plain runs go on after it: the general step
            // would take the same change, end the field and measure the run's
            // rest again from its end. A hold, a frame's end, NoMAK, NoSAK, a
            // fault or a MAK edge the batch does not hold are left to it.
            const int64_t hp = m_halfPeriod;
            // For the MAK check: the batch's first change after the last
            // byte's end where that byte ended in this loop, else -1 (the
            // check looks for it).
            int ackFrom = -1;
            while (shortRuns) {
                plainRuns(halves.data(), shortRuns);
                if (batchAt == batchCount)
                    break;
                const int64_t q = batchPos[batchAt];
                const int ql = levelOf(batchStates[batchAt]);
                const uint64_t d = uint64_t(q - runStart);
                const int r = d < uint64_t(shortRuns) ? halves[d] : kNoPlainRun;
                if (ql == prev || r > 3 || frame.endRequested)
                    break;
                const uint64_t wa = withRun(w, r, prev);
                const int ha = h + r;
                if (!ackPhase) {
                    if (ha < 16 || hold || (frame.deviceSeen && frame.commandTaken && commandClass == 3))
                        break;
                    uint32_t c = 0;
                    fieldCode(frame, commandClass, twelveBit, uint32_t(wa >> (ha - 15)) & 0xFFFF, &c);
                    const int over = ha - 16;
                    const int64_t byteEnd = q - int64_t(over) * hp;
                    code(c);
                    position(byteEnd);
                    lastFieldByte = true;
                    ackPhase = true;
                    // Selects: whether the run goes on past the byte is the data's.
                    ackFrom = batchAt + int(over == 0);
                    w = withRun(0, over, prev);
                    h = over;
                    prevRunStart = pick(over > 0, byteEnd, runStart);
                } else {
                    if (ha < 4 || (uint32_t(wa >> (ha - 3)) & 0xF) != 0x5)
                        break;
                    const int64_t ackStart = m_lbPositions.empty() ? runStart : m_lbPositions.back();
                    const int64_t ackEnd = q - int64_t(ha - 4) * hp;
                    if (quotientVersus(runStart - prevRunStart, ackEnd - prevRunStart, 0.5 - tolOut) < 0 ||
                        !makClearInBatch(batchPos, batchStates, batchAt + 1, ackFrom, m_channel >> 3,
                                         uint8_t(1u << (m_channel & 7)), ackStart, prevRunStart - ackStart,
                                         tolIn))
                        break;
                    code(kMak);
                    position(prevRunStart);
                    code(kSak);
                    position(ackEnd);
                    ackFrom = -1;
                    w = 0;
                    h = 0;
                    ackPhase = false;
                    lastFieldByte = false;
                    // The run's rest after the SAK (k half periods, by the
                    // data as often none as some) opens the next byte, unless
                    // the SAK's last run was short of the bit: then the SAK
                    // ends at q. Selects but for that.
                    const int k = ha - 4;
                    if ((k > 0) & !outsideOneBit(q - prevRunStart, hp)) {
                        m_lbPositions.pop_back();
                        position(q);
                    } else {
                        w = withRun(0, k, prev);
                        h = k;
                        prevRunStart = pick(k > 0, q - int64_t(k) * hp, runStart);
                    }
                }
                runStart = p = q;
                prev = lv = ql;
                ++batchAt;
                drain();
            }
        }
        if (!again) {
            if (batchAt == batchCount) {
                batchCount = m_cursor->nextChanges(batchPos, batchStates, kBatch);
                batchPos[std::max(batchCount, 0)] = kBatchEnd;
                batchAt = 0;
                if (batchCount <= 0)
                    break;
                // The host's abort and the progress word are looked at once a batch.
                if (!m_progress->update(batchPos[0]))
                    return 0;
            }
            p = batchPos[batchAt];
            lv = levelOf(batchStates[batchAt]);
            ++batchAt;
            if (resync >= 0 && resync < p && batchAt >= 3 && batchPos[batchAt - 2] == resync) {
                // The frame ended at the change before: it is measured again
                // from the batch, as a seek to it would give it.
                prev = levelOf(batchStates[batchAt - 3]);
                resync = -1;
                --batchAt;
                p = batchPos[batchAt - 1];
                lv = levelOf(batchStates[batchAt - 1]);
            } else if (resync >= 0 && resync < p) {
                m_cursor->seek(resync - 1, st);
                prev = levelOf(st);
                resync = -1;
                batchAt = batchCount = 0;
                // Through a copy: a local whose address a call takes stays in memory.
                int64_t q = p;
                const bool more = m_cursor->nextChange(&q, st);
                p = q;
                if (!more)
                    break;
                lv = levelOf(st);
            }
        }
        again = false;
        if (lv == prev) {
            drain();
            continue;
        }
        if (firstEdge) {
            position(p);
            firstEdge = false;
        }
        if (!frame.open) {
            bool mark = markFirstEdge;
            int at = batchAt;
            const int64_t headerEnd = findStartHeader(p, &mark, batchPos, batchStates, &at, batchCount);
            markFirstEdge = mark;
            if (m_aborted)
                return 0;
            if (headerEnd == 0)
                break;
            frame.open = true;
            ackPhase = false;
            w = 0;
            h = 0;
            runStart = headerEnd;
            if (at > 0) {
                // The header ended inside the batch, which goes on after it.
                batchAt = at;
                prev = levelOf(batchStates[at - 1]);
            } else {
                batchAt = batchCount = 0;
                prev = level(headerEnd);
            }
            if (m_headerEndsInFour) {
                w = 2; // the first data bit's high half, already passed
                h = 1;
            }
            drain();
            continue;
        }
        const int64_t edge = p;
        if (runStart >= edge) {
            prev = lv;
            drain();
            continue;
        }
        const int64_t hp = m_halfPeriod;
        const int64_t len = edge - runStart;
        // len / hp rounded half up, in integers: (2 len + hp) / (2 hp).
        if (twiceHalf.divisor() != 2 * hp)
            twiceHalf.set(2 * hp);
        const int64_t rounded = hp != 0 ? twiceHalf.quotient(2 * len + hp) : 0;
        int n = int(std::min<int64_t>(rounded, 1 << 20));
        bool longRunInAck = false;
        const int hBefore = h;
        if (n > 3) {
            if (ackPhase) {
                if (h == 0)
                    hold = true;
                n = 4 - h;
                longRunInAck = true;
            } else {
                n = 16 - h;
                hold = true;
            }
        }
        w = withRun(w, n, prev);
        h += n;

        bool rewind = false;
        bool ended = false;
        auto frameEnd = [&] {
            frame.clear();
            hold = false;
            code(micros(p - runStart) >= 600 ? kStandby : kUnknown);
            resync = p;
            markFirstEdge = true;
            ended = true;
        };
        if (ackPhase) {
            if (h >= 4) {
                const uint32_t a = uint32_t(w >> (h - 3)) & 0xF;
                const int64_t ackStart = m_lbPositions.empty() ? runStart : m_lbPositions.back();
                // A long last run (the bus idles, or the next bit begins with the
                // same level): a SAK ends one half period after its mid-bit edge,
                // a NoSAK four half periods after the acknowledge's start, and
                // what follows is measured again from there.
                int64_t ackEnd = p - int64_t(h - 4) * hp;
                int64_t masterEnd = p - int64_t(h - 2) * hp;
                if (longRunInAck) {
                    ackEnd = (a & 3) == 1 ? runStart + hp : ackStart + 4 * hp;
                    masterEnd = ackStart + 2 * hp;
                }
                switch (a) {
                case 0x5: {
                    // The master's mid-bit rising edge within the MAK bit.
                    const int64_t b = ackStart;
                    const int64_t bit = prevRunStart - b;
                    bool reread = false;
                    const bool violation = makViolation(*m_cursor, m_channel, b, bit, tolIn, batchPos,
                                                        batchStates, batchAt, &reread);
                    if (reread && batchAt > 0 && batchPos[batchAt - 1] == p) {
                        // Back to the batch's end, which still holds what follows p.
                        m_cursor->seek(batchPos[batchCount - 1], st);
                    } else if (reread) {
                        m_cursor->seek(p, st);
                        batchAt = batchCount = 0;
                    }
                    if (violation) {
                        position(prevRunStart);
                        code(kUnknown);
                        position(m_cursor->endPosition());
                        code(kUnknown);
                        flush();
                        return 1;
                    }
                    code(kMak);
                    position(prevRunStart);
                    const int64_t sakEnd = ackEnd;
                    if (quotientVersus(runStart - prevRunStart, sakEnd - prevRunStart, 0.5 - tolOut) < 0) {
                        position(sakEnd);
                        code(kUnknown);
                        position(m_cursor->endPosition());
                        code(kUnknown);
                        flush();
                        return 1;
                    }
                    code(kSak);
                    break;
                }
                case 0x7:
                case 0xB:
                    code(a == 0x7 ? kMak : kNoMak);
                    position(masterEnd);
                    code(kNoSak);
                    break;
                case 0x9:
                    code(kNoMak);
                    position(runStart - hp);
                    code(kSak);
                    frame.endRequested = true;
                    break;
                default:
                    code(kUnknown);
                    position(p);
                    code(kUnknown);
                    flush();
                    return 1;
                }
                position(ackEnd);
                if (h > 4) {
                    if (outsideOneBit(p - prevRunStart, hp)) {
                        runStart = p - int64_t(h - 4) * hp;
                    } else {
                        m_lbPositions.pop_back();
                        position(p);
                        runStart = p;
                    }
                    rewind = true;
                } else if (longRunInAck && ackEnd < p) {
                    runStart = ackEnd;
                    rewind = true;
                }
                w = 0;
                h = 0;
                ackPhase = false;
                lastFieldByte = false;
                if (frame.endRequested)
                    frameEnd();
            }
        } else if (h >= 16) {
            const uint32_t pattern = uint32_t(w >> (h - 15)) & 0xFFFF;
            const int64_t byteEnd = p - int64_t(h - 16) * hp;
            uint32_t c = kUnknown;
            const bool shown = fieldCode(frame, commandClass, twelveBit, pattern, &c);
            const bool holdHere = hold && h == 16;
            if (shown) {
                code(c);
                // A pause inside the byte: the byte ends where its last half-bit
                // does, the Hold item runs to one half period before p, and the
                // acknowledge is measured from there.
                const int64_t holdStart = runStart + int64_t(16 - hBefore) * hp;
                const int64_t holdEnd = p - hp;
                if (holdHere && holdStart < holdEnd) {
                    position(holdStart);
                    code(kHold);
                    position(holdEnd);
                    runStart = holdEnd;
                    rewind = true;
                } else {
                    position(byteEnd);
                }
                lastFieldByte = true;
            }
            if (holdHere)
                hold = false;
            ackPhase = true;
            if (h > 16 && !hold) {
                runStart = byteEnd;
                rewind = true;
            }
            w = 0;
            h = 0;
            if (frame.endRequested)
                frameEnd();
        }
        if (rewind && !ended) {
            // No edge lies between the new run start and p: the line there has
            // the level before p, and p is the next change again.
            if (runStart < p)
                again = true;
            else
                prev = lv;
        } else {
            prevRunStart = runStart;
            runStart = edge;
            prev = lv;
        }
        drain();
    }

    if (h != 0) {
        const int64_t hp = m_halfPeriod;
        if (h == 3 && lastFieldByte && ackPhase) {
            code(kNoMak);
            position(runStart - hp);
            code(kSak);
            position(runStart + hp);
            code(kStandby);
        } else {
            code(kUnknown);
            position(m_cursor->endPosition());
        }
    }
    flush();
    return 1;
}
