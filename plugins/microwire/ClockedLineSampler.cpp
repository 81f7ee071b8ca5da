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
    l.data.assign(l.dataChannels.size(), 0);
    l.prevData.assign(l.dataChannels.size(), 0);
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
    for (int i = 0; i < l.dataCount; ++i)
        l.data[i] = l.prevData[i] = levelOf(state, l.dataChannels[i]);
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
                l.data[0] = l.prevData[0] = uint8_t(level);
                w = msb ? w * 2 + level : bits < 64 ? w + (level << bits) : w;
                ++bits;
            } else {
                for (int i = 0; i < l.dataCount; ++i) {
                    const int ch = l.dataChannels[i];
                    const uint64_t level = ch >= 0 && ch < 128 ? ((ch >= 64 ? hi : lo) >> (ch & 63)) & 1 : 0;
                    l.data[i] = l.prevData[i] = uint8_t(level);
                    w = msb ? w * 2 + level : bits < 64 ? w + (level << bits) : w;
                    ++bits;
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
    if (synchronised) {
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
        m_stats[0].edges != 0 && m_stats[1].edges != 0 && !m_lines[line].wordComplete)
        return fastRun(line, sink, user);
    return step();
}

// Two lines on one clock and chip select, both in a synchronised open frame:
// the clock edges between chip-select edges run here on locals, as process()
// would run them, and are written back when the loop ends.
bool ClockedLineSampler::fastRun(int watched, WordSink sink, void* user) {
    SampledLine& a = m_lines[0];
    SampledLine& b = m_lines[1];
    LineClockStats& sa = m_stats[0];
    LineClockStats& sb = m_stats[1];
    const LineTaps ta = m_taps[0], tb = m_taps[1];
    const uint8_t prevCs = a.prevCs;
    uint8_t prevClock = a.prevClock;
    uint64_t wa = a.word, wb = b.word;
    int32_t na = a.bitCount, nb = b.bitCount;
    uint8_t ca = a.wordComplete, cb = b.wordComplete;
    const bool aRise = a.sampleRising, aFall = a.sampleFalling, bRise = b.sampleRising, bFall = b.sampleFalling;
    const bool msbA = a.msbFirst, msbB = b.msbFirst;
    const int32_t widthA = a.wordWidth, widthB = b.wordWidth;
    const uint64_t maskA = a.wordMask, maskB = b.wordMask;
    // The statistics follow every edge alike: the last edges are kept and
    // played to them when the loop ends.
    int64_t ring[4];
    int64_t edges = 0;
    bool lastRising = false;
    uint8_t levelA = a.data[0], levelB = b.data[0];
    bool changed = false;
    int64_t at = m_position;

    const auto shift = [](uint64_t w, int32_t n, bool msb, uint64_t level) {
        return msb ? w * 2 + level : n < 64 ? w + (level << n) : w;
    };
    const auto clockEdge = [](LineClockStats& x, bool rising, int64_t at) {
        int64_t& same = rising ? x.lastRise : x.lastFall;
        int64_t& other = rising ? x.lastFall : x.lastRise;
        if (x.edges == 2) {
            (rising ? x.highTime : x.lowTime) = other - same;
            (rising ? x.lowTime : x.highTime) = at - other;
            x.period = x.highTime + x.lowTime;
            x.edges = 0;
        }
        same = at;
        ++x.edges;
        x.riseSeen = rising;
        x.fallSeen = !rising;
        x.level = rising;
    };

    // At most one bit a line per change of the batch: gathered here, appended once.
    int64_t bitsA[kBatch], bitsB[kBatch];
    int gotA = 0, gotB = 0;
    bool csEdge = false;
    // The batch index in a register: the sink's call in the loop would keep a
    // member in memory, a load and a store each change.
    int next = m_next;
    const int count = m_count;
    // Each line read from its own half of the state: one load and no select a change.
    const int csHalf = ta.csWord ? 8 : 0, clockHalf = ta.clockWord ? 8 : 0;
    const int dataHalfA = ta.dataWord ? 8 : 0, dataHalfB = tb.dataWord ? 8 : 0;
    auto half = [&](int k, int at) __attribute__((always_inline)) {
        uint64_t v;
        memcpy(&v, m_states[k] + at, 8);
        return v;
    };
    while (next < count) {
        const int k = next;
        const uint8_t cs = (half(k, csHalf) & ta.csMask) != 0;
        if (cs != prevCs) {
            csEdge = true; // step() takes it
            break;
        }
        ++next;
        const uint8_t clock = (half(k, clockHalf) & ta.clockMask) != 0;
        if (clock == prevClock)
            continue;
        prevClock = clock;
        at = m_positions[k];
        const bool rising = clock != 0;
        changed = false;
        if (rising ? aRise : aFall) {
            bitsA[gotA++] = at;
            levelA = (half(k, dataHalfA) & ta.dataMask) != 0;
            wa = shift(wa, na, msbA, levelA);
            if (++na >= widthA) {
                ca = 1;
                wa &= maskA;
            }
            changed = true;
        }
        if (rising ? bRise : bFall) {
            bitsB[gotB++] = at;
            levelB = (half(k, dataHalfB) & tb.dataMask) != 0;
            wb = shift(wb, nb, msbB, levelB);
            if (++nb >= widthB) {
                cb = 1;
                wb &= maskB;
            }
            changed = true;
        }
        ring[edges & 3] = at;
        ++edges;
        lastRising = rising;
        if (watched == 0 ? ca : cb) {
            if (!sink)
                break;
            // The word's first bit is the oldest one the line holds.
            SampledLine& l = watched == 0 ? a : b;
            const int64_t first = !l.bitPositions.empty() ? l.bitPositions.front() : watched == 0 ? bitsA[0] : bitsB[0];
            m_next = next;
            sink(user, watched == 0 ? wa : wb, first, at);
            wa = wb = 0;
            na = nb = 0;
            ca = cb = 0;
            gotA = gotB = 0;
            a.bitPositions.clear();
            b.bitPositions.clear();
            changed = false;
        }
    }
    m_next = next;
    m_position = at;
    a.bitPositions.insert(a.bitPositions.end(), bitsA, bitsA + gotA);
    b.bitPositions.insert(b.bitPositions.end(), bitsB, bitsB + gotB);
    for (SampledLine* l : {&a, &b})
        l->clock = l->prevClock = prevClock;
    a.word = wa;
    b.word = wb;
    a.bitCount = na;
    b.bitCount = nb;
    a.wordComplete = ca;
    b.wordComplete = cb;
    a.data[0] = a.prevData[0] = levelA;
    b.data[0] = b.prevData[0] = levelB;
    // Each edge turns the counter between 1 and 2, and the period, the high
    // and low times and the last rise and fall come from the last two edges:
    // two played on the state before them give what all would.
    const auto settle = [&](LineClockStats& x) {
        const auto rising = [&](int64_t i) { return lastRising != (((edges - 1 - i) & 1) != 0); };
        int64_t first = 0;
        if (edges >= 4) {
            x.edges = int32_t((x.edges - 1 + (edges - 2)) % 2 + 1);
            (lastRising ? x.lastRise : x.lastFall) = ring[(edges - 3) & 3];
            (lastRising ? x.lastFall : x.lastRise) = ring[(edges - 4) & 3];
            first = edges - 2;
        }
        for (int64_t i = first; i < edges; ++i)
            clockEdge(x, rising(i), ring[i & 3]);
    };
    settle(sa);
    settle(sb);
    m_changed = changed;
    if (csEdge)
        return step();
    if (m_next >= m_count && !(watched == 0 ? ca : cb)) {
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
