#include "plugins/microwire/ClockedLineSampler.h"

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
    const auto tap = [](int channel, uint8_t* byte, uint8_t* mask) {
        const bool in = channel >= 0 && channel < 128;
        *byte = in ? uint8_t(channel >> 3) : 0;
        *mask = in ? uint8_t(1u << (channel & 7)) : 0;
    };
    tap(l.clockChannel, &t.clockByte, &t.clockMask);
    tap(l.csUsed ? int(l.chipSelectChannel) : -1, &t.csByte, &t.csMask);
    t.oneDataChannel = l.dataCount == 1;
    tap(l.dataCount == 1 ? l.dataChannels[0] : -1, &t.dataByte, &t.dataMask);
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

bool ClockedLineSampler::process(SampledLine& l, LineClockStats& s, const LineTaps& t,
                                 const uint8_t state[16]) {
    const uint8_t clock = (state[t.clockByte] & t.clockMask) != 0;
    const uint8_t cs = (state[t.csByte] & t.csMask) != 0; // 0 without chip select
    // Only a data line moved: the data levels matter only at a sampling edge,
    // where they are read from that change.
    if (clock == l.prevClock && cs == l.prevCs)
        return false;
    bool changed = false;
    if (cs != l.prevCs) {
        changed = true;
        l.cs = cs;
        if (l.csActiveHigh ? cs != 0 : cs == 0) {
            l.frameOpen = 1;
            l.activationEvent = 1;
            l.activationPosition = m_position;
            s = LineClockStats();
            l.synchronised = 0;
        } else {
            l.frameOpen = 0;
            l.releaseEvent = 1;
            l.releasePosition = m_position;
        }
    }
    const bool edge = clock != l.prevClock;
    l.clock = l.prevClock = clock;
    l.prevCs = cs;
    if (!edge || !l.frameOpen)
        return changed;
    const bool rising = clock != 0;
    if (rising ? l.sampleRising : l.sampleFalling) {
        if (!l.synchronised && rising == (l.startEdge != 0))
            l.synchronised = 1;
        if (l.synchronised) {
            changed = true;
            l.bitPositions.push_back(m_position);
            if (t.oneDataChannel) {
                const uint64_t level = (state[t.dataByte] & t.dataMask) != 0;
                l.data[0] = l.prevData[0] = uint8_t(level);
                if (l.msbFirst)
                    l.word = l.word * 2 + level;
                else if (l.bitCount < 64)
                    l.word += level << l.bitCount;
                ++l.bitCount;
            } else {
                for (int i = 0; i < l.dataCount; ++i) {
                    const uint64_t level = l.data[i] = l.prevData[i] = levelOf(state, l.dataChannels[i]);
                    if (l.msbFirst)
                        l.word = l.word * 2 + level;
                    else if (l.bitCount < 64)
                        l.word += level << l.bitCount;
                    ++l.bitCount;
                }
            }
            if (l.bitCount >= l.wordWidth) {
                l.wordComplete = 1;
                l.word &= l.wordMask;
            }
        }
    }
    if (l.synchronised) {
        // The edges of one clock line alternate: every second edge from the
        // third on closes a cycle, its period the high time plus the low time.
        if (rising) {
            if (s.edges == 2) {
                s.highTime = s.lastFall - s.lastRise;
                s.lowTime = m_position - s.lastFall;
                s.period = s.highTime + s.lowTime;
                s.edges = 0;
            }
            s.lastRise = m_position;
        } else {
            if (s.edges == 2) {
                s.lowTime = s.lastRise - s.lastFall;
                s.highTime = m_position - s.lastRise;
                s.period = s.highTime + s.lowTime;
                s.edges = 0;
            }
            s.lastFall = m_position;
        }
        s.riseSeen = rising;
        s.fallSeen = !rising;
        s.level = rising;
        ++s.edges;
    }
    return changed;
}

bool ClockedLineSampler::step() {
    if (m_next >= m_count && !refill())
        return false;
    const int k = m_next++;
    m_position = m_positions[k];
    const uint8_t* state = m_states[k];
    bool changed = false;
    for (size_t i = 0; i < m_lines.size(); ++i)
        changed |= process(m_lines[i], m_stats[i], m_taps[i], state);
    m_changed = changed;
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
