#include "plugins/microwire/ClockedLineSampler.h"

#include <cstring>

namespace {

inline uint8_t levelOf(const uint8_t state[16], int channel) {
    // A channel outside the 128-bit state reads low; the decoder rejects such settings first.
    if (channel < 0 || channel >= 128)
        return 0;
    return uint8_t((state[channel >> 3] >> (channel & 7)) & 1);
}

inline uint64_t maskOf(int bits) {
    if (bits <= 0)
        return 0;
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// The word after its bit n (from 0) at `level`.
inline uint64_t shiftIn(uint64_t v, int32_t n, bool msb, uint64_t level) {
    return msb ? v * 2 + level : n < 64 ? v + (level << n) : v;
}

// A synchronised line's clock statistics after an edge at `at`.
inline void clockEdge(LineClockStats& s, bool rising, int64_t at) {
    // The edges of one clock line alternate: every second edge from the
    // third on closes a cycle, its period the high time plus the low time.
    int32_t edges = s.edges;
    int64_t& same = rising ? s.lastRise : s.lastFall;  // the last edge of this kind
    int64_t& other = rising ? s.lastFall : s.lastRise; // the edge between
    if (edges == 2) {
        // A rising edge closes a high then a low phase; a falling one the reverse.
        (rising ? s.highTime : s.lowTime) = other - same;
        (rising ? s.lowTime : s.highTime) = at - other;
        s.period = s.highTime + s.lowTime;
        edges = 0;
    }
    same = at;
    s.edges = edges + 1;
    s.riseSeen = rising;
    s.fallSeen = !rising;
    s.level = rising;
}

} // namespace

ClockedLineSampler::ClockedLineSampler(DecodeDataSetting* context) : m_context(context) {}

void ClockedLineSampler::setLineCount(int n) {
    m_lines.assign(size_t(n > 0 ? n : 0), SampledLine());
    m_stats.assign(m_lines.size(), LineClockStats());
    m_taps.assign(m_lines.size(), LineTaps());
    for (size_t i = 0; i < m_lines.size(); ++i)
        setTaps(i);
}

void ClockedLineSampler::setTaps(size_t line) {
    const SampledLine& l = m_lines[line];
    LineTaps& t = m_taps[line];
    // A channel outside the state reads low: a mask of 0.
    const auto tap = [](int channel, uint8_t* word, uint64_t* mask) {
        const bool in = channel >= 0 && channel < 128;
        *word = in && channel >= 64;
        *mask = in ? uint64_t(1) << (channel & 63) : 0;
    };
    tap(l.clockChannel, &t.clockWord, &t.clockMask);
    tap(l.csUsed ? int(l.chipSelectChannel) : -1, &t.csWord, &t.csMask);
    t.oneDataChannel = l.dataCount == 1;
    tap(l.dataCount == 1 ? l.dataChannels[0] : -1, &t.dataWord, &t.dataMask);
}

bool ClockedLineSampler::setWordWidth(int line, int bits) {
    if (!valid(line))
        return false;
    m_lines[line].wordWidth = bits;
    m_lines[line].wordMask = maskOf(bits);
    return true;
}

bool ClockedLineSampler::setClock(int line, int channel, bool sampleRising, bool sampleFalling,
                                  bool startRising) {
    if (!valid(line))
        return false;
    SampledLine& l = m_lines[line];
    l.clockChannel = channel;
    l.sampleRising = sampleRising;
    l.sampleFalling = sampleFalling;
    l.startEdge = startRising;
    l.clock = l.prevClock = 0;
    setTaps(size_t(line));
    return true;
}

bool ClockedLineSampler::setChipSelect(int line, int channel, bool activeHigh, bool used) {
    if (!valid(line))
        return false;
    SampledLine& l = m_lines[line];
    l.chipSelectChannel = uint32_t(channel);
    l.csUsed = used;
    l.csActiveHigh = activeHigh;
    l.csActiveLow = !activeHigh;
    l.cs = l.prevCs = 0;
    l.activationEvent = l.releaseEvent = 0;
    l.activationPosition = l.releasePosition = 0;
    setTaps(size_t(line));
    return true;
}

bool ClockedLineSampler::setDataChannels(int line, const int32_t* channels, int count) {
    if (!valid(line))
        return false;
    SampledLine& l = m_lines[line];
    l.dataChannels.assign(channels, channels + (channels && count > 0 ? count : 0));
    l.dataCount = int32_t(l.dataChannels.size());
    l.word = 0;
    l.bitCount = 0;
    l.wordComplete = 0;
    l.msbFirst = 0;
    setTaps(size_t(line));
    return true;
}

bool ClockedLineSampler::setMsbFirst(int line, bool on) {
    if (!valid(line))
        return false;
    m_lines[line].msbFirst = on;
    return true;
}

void ClockedLineSampler::takeState(SampledLine& l, const uint8_t state[16]) {
    l.clock = l.prevClock = levelOf(state, l.clockChannel);
    if (l.csUsed)
        l.cs = l.prevCs = levelOf(state, int(l.chipSelectChannel));
}

bool ClockedLineSampler::start(paSampleCursor* cursor, int64_t from, int64_t to) {
    m_cursor = cursor;
    m_from = from;
    m_to = to;
    m_position = from;
    m_next = m_count = 0;
    m_done = cursor == nullptr;
    if (!cursor)
        return false;
    cursor->setRange(m_context, from, to, 0, 0);
    uint8_t state[16] = {};
    cursor->seek(cursor->rangeStart(), state);
    m_position = cursor->rangeStart();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        SampledLine& l = m_lines[i];
        takeState(l, state);
        l.bitCount = 0;
        // Without chip select the frame is always open.
        if (!l.csUsed)
            l.frameOpen = 1;
        m_stats[i] = LineClockStats();
    }
    m_sharedTaps = !m_lines.empty();
    for (size_t i = 1; i < m_taps.size(); ++i)
        m_sharedTaps = m_sharedTaps && m_taps[i].clockWord == m_taps[0].clockWord &&
                       m_taps[i].clockMask == m_taps[0].clockMask && m_taps[i].csWord == m_taps[0].csWord &&
                       m_taps[i].csMask == m_taps[0].csMask;
    return true;
}

bool ClockedLineSampler::refill() {
    if (m_done)
        return false;
    m_count = m_cursor->nextChanges(m_positions, m_states, kBatch);
    m_next = 0;
    if (m_count <= 0) {
        m_done = true;
        return false;
    }
    return true;
}

bool ClockedLineSampler::process(SampledLine& l, LineClockStats& s, const LineTaps& t, uint64_t lo,
                                 uint64_t hi) {
    // Byte-sized fields alias everything: the levels are taken first, and
    // written back once.
    const uint8_t clock = ((t.clockWord ? hi : lo) & t.clockMask) != 0;
    const uint8_t cs = ((t.csWord ? hi : lo) & t.csMask) != 0; // 0 without chip select
    const uint8_t prevClock = l.prevClock;
    // Only a data line moved: the data levels matter only at a sampling edge,
    // where they are read from that change.
    if (clock == prevClock && cs == l.prevCs)
        return false;
    const int64_t at = m_position;
    bool changed = false;
    if (cs != l.prevCs) {
        changed = true;
        l.cs = cs;
        l.prevCs = cs;
        if (l.csActiveHigh ? cs != 0 : cs == 0) {
            l.frameOpen = 1;
            l.activationEvent = 1;
            l.activationPosition = at;
            s = LineClockStats();
            l.synchronised = 0;
        } else {
            l.frameOpen = 0;
            l.releaseEvent = 1;
            l.releasePosition = at;
        }
    }
    if (clock == prevClock)
        return changed;
    l.clock = l.prevClock = clock;
    if (!l.frameOpen)
        return changed;
    const bool rising = clock != 0;
    bool synchronised = l.synchronised != 0;
    if (rising ? l.sampleRising : l.sampleFalling) {
        if (!synchronised && rising == (l.startEdge != 0)) {
            synchronised = true;
            l.synchronised = 1;
        }
        if (synchronised) {
            changed = true;
            l.bitPositions.push_back(at);
            uint64_t w = l.word;
            int bits = l.bitCount;
            const bool msb = l.msbFirst != 0;
            if (t.oneDataChannel) {
                const uint64_t level = ((t.dataWord ? hi : lo) & t.dataMask) != 0;
                w = shiftIn(w, bits++, msb, level);
            } else {
                for (int i = 0; i < l.dataCount; ++i) {
                    const int ch = l.dataChannels[i];
                    const uint64_t level = ch >= 0 && ch < 128 ? ((ch >= 64 ? hi : lo) >> (ch & 63)) & 1 : 0;
                    w = shiftIn(w, bits++, msb, level);
                }
            }
            if (bits >= l.wordWidth) {
                l.wordComplete = 1;
                w &= l.wordMask;
            }
            l.word = w;
            l.bitCount = bits;
        }
    }
    if (synchronised)
        clockEdge(s, rising, at);
    return changed;
}

bool ClockedLineSampler::step() {
    if (m_next >= m_count && !refill())
        return false;
    const int k = m_next++;
    m_position = m_positions[k];
    // Two words read apart: a 16-byte copy read back by halves stalls.
    uint64_t lo, hi;
    memcpy(&lo, m_states[k], 8);
    memcpy(&hi, m_states[k] + 8, 8);
    if (m_sharedTaps) {
        // Lines on one clock and chip select: a change of neither is no step for any line.
        const LineTaps& t = m_taps[0];
        const uint8_t clock = ((t.clockWord ? hi : lo) & t.clockMask) != 0;
        const uint8_t cs = ((t.csWord ? hi : lo) & t.csMask) != 0;
        if (clock == m_lines[0].prevClock && cs == m_lines[0].prevCs) {
            m_changed = false;
            return true;
        }
    }
    SampledLine* lines = m_lines.data();
    LineClockStats* stats = m_stats.data();
    const LineTaps* taps = m_taps.data();
    const size_t n = m_lines.size();
    bool changed = false;
    for (size_t i = 0; i < n; ++i)
        changed |= process(lines[i], stats[i], taps[i], lo, hi);
    m_changed = changed;
    return true;
}

bool ClockedLineSampler::runToWord(int line) {
    return runWords(line, nullptr, nullptr);
}

bool ClockedLineSampler::runWords(int line, WordSink sink, void* user) {
    if (!valid(line))
        return step();
    if (m_lines.size() == 2 && m_sharedTaps && m_taps[0].oneDataChannel && m_taps[1].oneDataChannel &&
        m_lines[0].frameOpen && m_lines[1].frameOpen && m_lines[0].synchronised && m_lines[1].synchronised &&
        m_stats[0].edges != 0 && m_stats[1].edges != 0 && !m_lines[line].wordComplete &&
        (m_lines[line].sampleRising || m_lines[line].sampleFalling))
        return fastRun(line, sink, user);
    return step();
}

namespace {

// The watched line's run over a batch, on locals and with no call, so that
// all of it stays in registers. The clock statistics and the other line are
// settled from the batch afterwards.
struct WatchedRun {
    const uint8_t* control; // the half of the first state that holds the chip select
    const uint8_t* clock;   // and the clock, and the watched line's data
    const uint8_t* data;
    uint64_t csMask, clockMask, dataMask, wordMask;
    uint64_t csLevel, clockLevel; // as they stand, masked
    uint64_t word;
    int32_t bits, width;
    int next, count;
    const int64_t* positions;
    int64_t* taken; // the watched line's bit positions
    int got;
};

enum RunEnd { kBatchEnd, kChipSelect, kWord };

inline uint64_t stateHalf(const uint8_t* base, int k) {
    uint64_t v;
    memcpy(&v, base + 16 * k, 8);
    return v;
}

// kOneHalf: chip select, clock and data in one half of the state, read with
// one load. kEdges: 1 the line samples on rising edges, 2 on falling ones, 3
// on both. The changes are walked by pointer and the word's bits counted
// down: fewer registers, no spill in the loop.
template <bool kOneHalf, int kEdges, bool kMsb> RunEnd runWatched(WatchedRun& r) {
    const uint8_t* const first = r.control;
    const uint8_t* p = first + 16 * r.next;
    const uint8_t* const stop = first + 16 * r.count;
    const ptrdiff_t clockAt = r.clock - first, dataAt = r.data - first;
    const int64_t* pos = r.positions + r.next;
    const uint64_t csMask = r.csMask, clockMask = r.clockMask, dataMask = r.dataMask;
    const uint64_t csLevel = r.csLevel;
    const uint64_t both = csMask | clockMask;
    uint64_t level = kOneHalf ? csLevel | r.clockLevel : r.clockLevel; // what a change is held against
    uint64_t word = r.word;
    int32_t left = r.width - r.bits;
    int64_t* const taken = r.taken;
    int64_t* got = taken + r.got;
    RunEnd end = kBatchEnd;
    for (; p != stop; p += 16, ++pos) {
        uint64_t v, now;
        if (kOneHalf) {
            v = stateHalf(p, 0);
            const uint64_t moved = (v & both) ^ level;
            if (!moved)
                continue;
            if (moved & csMask) {
                end = kChipSelect;
                break;
            }
            level ^= clockMask;
            now = level & clockMask;
        } else {
            if ((stateHalf(p, 0) & csMask) != csLevel) {
                end = kChipSelect;
                break;
            }
            now = stateHalf(p + clockAt, 0) & clockMask;
            if (now == level)
                continue;
            level = now;
        }
        if (kEdges == 1 && !now)
            continue;
        if (kEdges == 2 && now)
            continue;
        *got++ = *pos;
        if (!kOneHalf)
            v = stateHalf(p + dataAt, 0);
        const uint64_t bit = (v & dataMask) != 0;
        if (kMsb)
            word = word * 2 + bit;
        else {
            const int32_t n = r.width - left;
            word = n < 64 ? word + (bit << n) : word;
        }
        if (--left <= 0) {
            word &= r.wordMask;
            end = kWord;
            p += 16;
            break;
        }
    }
    r.clockLevel = level & clockMask;
    r.word = word;
    r.bits = r.width - left;
    r.got = int(got - taken);
    r.next = int((p - first) / 16);
    return end;
}

using WatchedRunner = RunEnd (*)(WatchedRun&);
// By the lines in one half of the state, the line's edges and its bit order.
const WatchedRunner kRunners[2][3][2] = {
    {{runWatched<false, 1, false>, runWatched<false, 1, true>},
     {runWatched<false, 2, false>, runWatched<false, 2, true>},
     {runWatched<false, 3, false>, runWatched<false, 3, true>}},
    {{runWatched<true, 1, false>, runWatched<true, 1, true>},
     {runWatched<true, 2, false>, runWatched<true, 2, true>},
     {runWatched<true, 3, false>, runWatched<true, 3, true>}},
};

} // namespace

// Two lines on one clock and chip select, both in a synchronised open frame:
// the clock edges between chip-select edges run here, as process() would run
// them. Only the watched line is followed edge by edge; the other one gets
// the bits since it was last emptied, and the clock statistics their last
// edges, played from the batch at the end.
bool ClockedLineSampler::fastRun(int watched, WordSink sink, void* user) {
    SampledLine& w = m_lines[size_t(watched)];
    SampledLine& u = m_lines[size_t(1 - watched)];
    const LineTaps tw = m_taps[size_t(watched)], tu = m_taps[size_t(1 - watched)];
    const uint8_t entryClock = w.prevClock;
    const int entry = m_next;
    int64_t taken[kBatch];
    WatchedRun r;
    r.control = m_states[0] + (tw.csWord ? 8 : 0);
    r.clock = m_states[0] + (tw.clockWord ? 8 : 0);
    r.data = m_states[0] + (tw.dataWord ? 8 : 0);
    r.csMask = tw.csMask;
    r.clockMask = tw.clockMask;
    r.dataMask = tw.dataMask;
    r.wordMask = w.wordMask;
    r.csLevel = w.prevCs ? tw.csMask : 0;
    r.clockLevel = entryClock ? tw.clockMask : 0;
    r.word = w.word;
    r.bits = w.bitCount;
    r.width = w.wordWidth;
    r.next = entry;
    r.count = m_count;
    r.positions = m_positions;
    r.taken = taken;
    r.got = 0;
    const bool oneHalf = tw.csWord == tw.clockWord && tw.csWord == tw.dataWord;
    const int edgesOf = (w.sampleRising ? 1 : 0) | (w.sampleFalling ? 2 : 0);
    const WatchedRunner run = kRunners[oneHalf][edgesOf - 1][w.msbFirst != 0];
    // Where the other line was last emptied (after the last word), and the clock level then.
    int otherFrom = entry;
    uint8_t otherClock = entryClock;
    uint8_t complete = 0;
    RunEnd end;
    for (;;) {
        end = run(r);
        if (end != kWord)
            break;
        complete = 1;
        if (!sink)
            break;
        // The word's first bit is the oldest one the line holds.
        const int64_t first = !w.bitPositions.empty() ? w.bitPositions.front() : taken[0];
        m_next = r.next;
        sink(user, r.word, first, taken[r.got - 1]);
        r.word = 0;
        r.bits = 0;
        r.got = 0;
        complete = 0;
        w.bitPositions.clear();
        u.bitPositions.clear();
        u.word = 0;
        u.bitCount = 0;
        u.wordComplete = 0;
        otherFrom = r.next;
        otherClock = r.clockLevel != 0;
    }
    const int next = r.next;
    m_next = next;
    const bool rising = r.clockLevel != 0; // the clock now: the last edge's kind, when there was one
    w.bitPositions.insert(w.bitPositions.end(), taken, taken + r.got);
    w.clock = w.prevClock = u.clock = u.prevClock = uint8_t(rising);
    w.word = r.word;
    w.bitCount = r.bits;
    w.wordComplete = complete;
    const uint64_t clockMask = tw.clockMask;
    const auto clockOf = [&](int k) { return uint8_t((stateHalf(r.clock, k) & clockMask) != 0); };
    // The other line's edges since it was last emptied.
    {
        const bool uRise = u.sampleRising, uFall = u.sampleFalling, uMsb = u.msbFirst;
        const uint64_t dataMask = tu.dataMask;
        const uint8_t* data = m_states[0] + (tu.dataWord ? 8 : 0);
        uint64_t v = u.word;
        int32_t n = u.bitCount;
        uint8_t c = otherClock;
        for (int k = otherFrom; k < next; ++k) {
            const uint8_t clock = clockOf(k);
            if (clock == c)
                continue;
            c = clock;
            if (!(clock ? uRise : uFall))
                continue;
            u.bitPositions.push_back(m_positions[k]);
            v = shiftIn(v, n, uMsb, (stateHalf(data, k) & dataMask) != 0);
            if (++n >= u.wordWidth) {
                u.wordComplete = 1;
                v &= u.wordMask;
            }
        }
        u.word = v;
        u.bitCount = n;
    }
    // The last four edges of the run, newest first; each change where the
    // clock moved is one (no chip-select edge lies in the run).
    int64_t last[4];
    int found = 0, lastEdge = -1;
    for (int k = next - 1; k >= entry && found < 4; --k)
        if (clockOf(k) != (k > entry ? clockOf(k - 1) : entryClock)) {
            if (found == 0)
                lastEdge = k;
            last[found++] = m_positions[k];
        }
    if (found > 0)
        m_position = last[0];
    // Each edge turns the counter between 1 and 2, and the period, the high
    // and low times and the last rise and fall come from the last two edges:
    // two played on the state before them give what all would. An odd count
    // of edges left the clock where it did not start.
    const bool odd = rising != (entryClock != 0);
    const auto settle = [&](LineClockStats& x) {
        int play = found;
        if (found == 4) {
            // edges - 2 edges before the last two: as many as their parity.
            x.edges = int32_t((x.edges - 1 + (odd ? 1 : 0)) % 2 + 1);
            (rising ? x.lastRise : x.lastFall) = last[2];
            (rising ? x.lastFall : x.lastRise) = last[3];
            play = 2;
        }
        for (int i = play - 1; i >= 0; --i)
            clockEdge(x, rising != ((i & 1) != 0), last[i]);
    };
    settle(m_stats[0]);
    settle(m_stats[1]);
    // The last edge sampled a bit on either line, unless a word was taken there.
    m_changed = lastEdge >= otherFrom &&
                (rising ? w.sampleRising || u.sampleRising : w.sampleFalling || u.sampleFalling);
    if (end == kChipSelect)
        return step();
    if (m_next >= m_count && !complete) {
        // The batch ran out: the caller looks at its abort word, then asks again.
        m_changed = false;
        if (!refill())
            return false;
    }
    return true;
}

uint64_t ClockedLineSampler::readLine(int line, std::vector<int64_t>* positions, bool completeOnly,
                                      bool reset) {
    if (!valid(line))
        return 0;
    SampledLine& l = m_lines[line];
    if (completeOnly && !l.wordComplete)
        return 0;
    const uint64_t word = l.word;
    if (positions) {
        if (l.bitPositions.empty())
            positions->clear();
        else
            positions->assign(l.bitPositions.begin(), l.bitPositions.end());
    }
    if (reset) {
        l.word = 0;
        l.bitCount = 0;
        l.wordComplete = 0;
        l.bitPositions.clear();
    }
    return word;
}

bool ClockedLineSampler::isWordComplete(int line) const {
    return valid(line) && m_lines[line].wordComplete;
}

bool ClockedLineSampler::isFrameOpen(int line) const {
    return valid(line) && m_lines[line].frameOpen;
}

int64_t ClockedLineSampler::takeRelease(int line, bool clear) {
    if (!valid(line))
        return 0;
    SampledLine& l = m_lines[line];
    const int64_t at = l.releasePosition;
    if (clear) {
        l.releaseEvent = 0;
        l.releasePosition = 0;
    }
    return at;
}

bool ClockedLineSampler::hasRelease(int line) const {
    return valid(line) && m_lines[line].releaseEvent;
}

int64_t ClockedLineSampler::clockPeriod(int line) const {
    return valid(line) ? m_stats[line].period : 0;
}
