#pragma once
// Walks the capture through the host's SampleStateCallback, reporting only
// changes of the watched channels; plus the decode range and progress helpers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "PluginInterface.h"

typedef int64_t (*SampleChangeCallback)(int64_t, const uint8_t*, uint8_t*, int64_t*);

class paSampleCursor {
public:
    paSampleCursor();
    ~paSampleCursor();
    paSampleCursor(const paSampleCursor&) = delete;
    paSampleCursor& operator=(const paSampleCursor&) = delete;

    // Binds the context and the range, clamped to the capture; all channels watched.
    int setRange(DecodeDataSetting* context, int64_t from, int64_t to, uint8_t byteParam = 0,
                 uint32_t wordParam = 0);
    void clearChannels();
    void addChannel(int channel);
    // Skips one-sample pulses of `channel` (see nextChange), or stops
    // skipping them; each channel keeps its own choice, so that both lines of
    // a bus can be filtered.
    void setGlitchSkipping(bool on, int channel);
    // setGlitchSkipping only at a sample rate of 200 MHz or more (the rate of
    // the bound context); below it the filter stays off.
    void setGlitchFilter(bool on, int channel);
    // Reads its samples from an own buffer (one byte per sample, the first at
    // `firstPosition`) instead of the host.
    void setSampleBuffer(const uint8_t* bytes, int64_t length, int64_t firstPosition);

    // State at `position` (raised to the range start); false when the position
    // lies past the end or no change follows it.
    bool seek(int64_t position, uint8_t state[16]);
    // The next change of a watched channel: its position and the (masked) state.
    bool nextChange(int64_t* position, uint8_t state[16]);
    // Up to `max` next changes at once, exactly as that many nextChange calls
    // would give them; returns how many. A decoder loop over the batch makes no
    // call per change but the host's.
    int nextChanges(int64_t* positions, uint8_t (*states)[16], int max);

    // The state at `position` (raised to the range start); false past the
    // range end or for a null buffer. From the host: masked, and neither the
    // position nor the reference state moves. From an own buffer: the sample
    // in byte 0, and the walk goes on from there.
    bool readState(int64_t position, uint8_t state[16]);
    // The current position as a capture position.
    int64_t currentPosition() const { return settled().m_current; }
    void rewind();
    // Masking is on unless the mask covers all 128 channels; returns it.
    bool setChannelMask(const uint8_t mask[16]);

    // Pulse-width bits (single-wire buses): a bit begins with an edge to
    // pwmStartLevel and lasts to the next such edge; its first phase shorter
    // than pwmDuty percent of the period reads 0. Symbols: 0 no more data, 2
    // bit 0, 3 bit 1 (each XOR pwmInvert), plus 8 for a bit whose period lies
    // out of 0.6 to 1.4 pwmBitTime (the last before an idle line), 4 when the
    // reader passed a first phase of a whole bit time or more and found the
    // grid again (no bit; the next call reads the bit found). The cursor
    // should watch pwmChannel alone.
    int pwmDuty = 50;
    int pwmStartLevel = 1;
    int pwmInvert = 0;
    int pwmChannel = 0;
    int64_t pwmBitTime = 0; // the nominal period, samples
    // Sets the parameters (inversion = polarity XOR 1, a duty outside 1..99
    // is 50) and measures pwmBitTime from the range start: the mode of up to
    // 501 same-direction periods, refined by the mean of those near it. 0
    // when the channel has no change.
    uint32_t setupPwm(int channel, int dutyPercent, uint8_t startLevel, uint8_t polarity);
    // The first bit at or after `from` whose period lies in the window.
    int readFirstPwmBit(int64_t from, int64_t* bitStart);
    // The bit that begins where the last one read ended. The common bit, its
    // two edges the next two changes of the batch read ahead and its period
    // in the window, inline; the rest out of line.
    int readNextPwmBit(int64_t* bitStart) {
        if (m_aheadActive && m_pwmNext >= 0 && pwmBitTime > 0) {
            PwmAhead& a = *m_ahead;
            const int k = a.taken, c = pwmChannel & 127, byte = c >> 3, shift = c & 7;
            const int start = pwmStartLevel ? 1 : 0;
            const int64_t s = m_pwmNext;
            if (k + 2 <= a.count && ((a.states[k][byte] >> shift) & 1) != start &&
                ((a.states[k + 1][byte] >> shift) & 1) == start) {
                const int64_t e1 = a.positions[k], e2 = a.positions[k + 1];
                if (pwmInWindow(e2 - s)) {
                    a.taken = k + 2;
                    if (bitStart)
                        *bitStart = s;
                    m_pwmNext = e2;
                    return pwmSymbol(e1 - s, e2 - s);
                }
            }
        }
        return readNextPwmBitStep(bitStart);
    }

    // Debounced bit tracker on `bitChannel`: states 4 (nothing yet), 1 (first
    // active bit), 3 (an active bit), 2 (back to idle), 0 (idle held).
    int bitChannel = 0;
    int minPulseWidth = 1; // samples a level must last to count
    // The bit channel's level in `state`, kept as the tracked bit.
    int currentBit(const uint8_t state[16]);
    // Idle level := level, tracked bit := (level is 0); returns level is 0.
    bool setIdleLevel(uint8_t level);
    int stepBit(const uint8_t state[16], int64_t position);
    int trackerState() const { return m_trackerState; }
    int64_t lastBitChange() const { return m_lastBitChange; }

    // Two-wire differential line: the line rate in Hz (snapped to 480 M,
    // 12 M and 1.5 M near them), and the event tables of the pair: the range
    // start, each valid change, and the range end with state 0. 0 when a
    // line has no typical pulse width, or their widths sum below 4.
    int64_t scanDifferentialLine(int channelA, int channelB);
    int eventCount() const { return int(m_eventPositions.size()); }
    int64_t eventPosition(int i) const { return m_eventPositions[size_t(i)]; }
    uint8_t eventState(int i) const { return m_eventStates[size_t(i)]; } // level b x 2 + level a
    // The most frequent distance between changes of a where a and b differ
    // and a has moved since the last such change; 0 when there is none. The
    // cursor is left at its range start.
    uint32_t typicalPulseWidth(int channelA, int channelB);

    // Saves and restores the last position read, the current position and
    // the reference state (pop: false when nothing is saved).
    bool pushPosition();
    bool popPosition();

    // Fills the own sample buffer with (threshold < volts(a) - volts(b)),
    // resampled to the capture's rate, from the oscilloscope record the host
    // lends (scopeTable). False (the cursor still reads the host) without
    // an oscilloscope, for a channel not usable, an empty record, a range
    // that maps onto one oscilloscope sample, or a buffer too large.
    bool loadOscilloscopeChannels(int channelA, int channelB, double threshold);
    // Own buffer: offset (capture position of sample 0) and valid samples.
    int64_t bufferOffset() const { return m_bufferFirst; }
    int64_t bufferValid() const { return m_bufferLength; }
    const uint8_t* bufferData() const { return m_buffer; }

    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }
    // The range end as a capture position (an own sample buffer keeps capture
    // positions here, so it is the range end either way).
    int64_t endPosition() const { return m_end; }
    int64_t current() const { return settled().m_current; }
    int64_t mark() const { return settled().m_mark; }
    DecodeDataSetting* context() const { return m_context; }
    // The label's colour index the host put into the bound context (0 unbound).
    int32_t labelColour() const;

private:
    int64_t fetch(int64_t position, uint8_t state[16]);
    void applyMask(uint8_t state[16]) const;
    bool equalsStored(const uint8_t state[16]) const;
    bool bufferSeek(int64_t position, uint8_t state[16]);
    bool bufferNext(int64_t* position, uint8_t state[16]);
    // The host's change callback, where it has one and the walk may use it.
    SampleChangeCallback changeSource() const;
    int walkWatched(SampleChangeCallback source, int64_t* positions, uint8_t (*states)[16], int max);

    DecodeDataSetting* m_context = nullptr;
    int64_t m_start = 0;
    int64_t m_end = 0;
    int64_t m_current = -1;
    int64_t m_mark = 0;
    const uint8_t* m_buffer = nullptr;
    int64_t m_bufferLength = 0;
    int64_t m_bufferEnd = 0;
    int64_t m_bufferFirst = 0;
    int64_t m_bufferIndex = 0;
    bool m_bufferDone = false;
    uint8_t m_byteParam = 0;
    uint32_t m_wordParam = 0;
    bool m_masking = false;
    bool m_skipGlitches = false;
    bool m_mixedWalk = false;          // nextChanges' last walk kept and passed over changes alike
    uint64_t m_glitchMask[2] = {0, 0}; // the channels whose one-sample pulses are skipped
    // A walk that stopped on a change of unwatched channels only keeps the
    // watched change the host named after it.
    int64_t m_pendingAt = -1, m_pendingNext = -1;
    uint8_t m_mask[16];
    uint8_t m_stored[16];
    uint8_t m_allOnes[16];
    // The next change that brings pwmChannel to `level`; false at the end.
    // It reads the changes in batches ahead of the bits; the walk stands
    // where the last change it took leaves it once anything else looks at
    // or moves the walk (settle), as if the changes had been read one by one.
    bool pwmEdgeTo(int level, int64_t* at);
    // pwmEdgeTo's batch and the walk's state before it was read.
    struct PwmAhead {
        static constexpr int kBatch = 256;
        int64_t positions[kBatch];
        uint8_t states[kBatch][16];
        int count = 0, taken = 0;
        int64_t current = 0, mark = 0, pendingAt = -1, pendingNext = -1;
        uint8_t stored[16];
        bool mixedWalk = false;
    };
    std::unique_ptr<PwmAhead> m_ahead;
    bool m_aheadActive = false; // the walk stands at the end of m_ahead's batch
    void settle();
    // The cursor with the walk settled: the getters are const, the object is not.
    const paSampleCursor& settled() const {
        if (m_aheadActive)
            const_cast<paSampleCursor*>(this)->settle();
        return *this;
    }
    int pwmSymbol(int64_t high, int64_t period) const {
        return (high * 100 < int64_t(pwmDuty) * period ? 2 : 3) ^ (pwmInvert & 1);
    }
    bool pwmInWindow(int64_t period) const {
        return period * 10 >= pwmBitTime * 6 && period * 10 <= pwmBitTime * 14;
    }
    int readNextPwmBitStep(int64_t* bitStart);
    void resetExtensions();
    int64_t m_pwmNext = -1; // the edge that begins the next bit
    uint8_t m_idleLevel = 0;
    uint8_t m_trackedBit = 0;
    int64_t m_lastBitChange = -1;
    int m_trackerState = 4;
    std::vector<int64_t> m_eventPositions;
    std::vector<uint8_t> m_eventStates;
    int m_eventChannels[2] = {0, 0};
    std::vector<uint8_t> m_scope; // the oscilloscope source's samples
    // pushPosition's saves: last read and current positions, reference states.
    std::vector<int64_t> m_list1, m_list2;
    std::vector<uint8_t> m_bytes;
};

// estimateBitPeriod with distances above 2 samples, refined: the mean of all
// distances strictly between 0.7 and 1.3 times the cluster's mean, weighted
// by their counts and rounded half up; 0 when none.
uint32_t estimateBitPeriodRounded(paSampleCursor* cursor, int channel, int64_t divisor);

// The host's values of SetMsgInfo types 5 (per channel) and 6; 0 before the
// host sent one, -1 when the message store refuses the read.
int32_t hostChannelValue(int channel);
int32_t hostIntegerValue();

// The unit bit time of `channel` in samples: the distances between its changes
// from the cursor's range start (at most max(0x3000, sample rate / 8192)
// changes; distances below t = sample rate / rate are glitches and not
// counted) fall into clusters of +-t around the distance that opened each; the
// smallest cluster mean above 3 samples among the clusters holding more than
// 1 % of the distances outside the first cluster wins, else the first
// cluster's mean. 0 with fewer than two distances, and for a sample rate or
// rate of 0: callers take 0 as a settings error. A rate above the sample rate
// gives t = 0 (every distance counts, a cluster only its own distance). The cursor should watch the channel;
// it is left at its range start.
double estimateBitPeriod(paSampleCursor* cursor, int channel, int64_t rate);
// estimateBitPeriod with the sample rate itself as the rate: every distance of
// 1 sample or more counts, and clusters are 1 sample wide on each side.
double estimateBitPeriodAtSampleRate(paSampleCursor* cursor, int channel);

// Decode range from the selectors in the low byte of settings word 0.
int64_t rangeStartPosition(const DecodeDataSetting* context);
int64_t rangeEndPosition(const DecodeDataSetting* context);
// The range of a start selector (bits 0-3 of `selectors`) and an end selector
// (bits 4-7), in order: 0 or a selector past the position table names the
// buffer's head for the start and its tail (entry 0) for the end.
void selectorRange(const DecodeDataSetting* context, uint32_t selectors, int64_t* start, int64_t* end);
// selectorRange whose end for 0 or a selector past the table is the tail less
// one (the buffer's last sample).
void selectorRangeToLastSample(const DecodeDataSetting* context, uint32_t selectors, int64_t* start,
                               int64_t* end);
// Raises the progress word to 500 * pass + 500 * (position - start) / (end - start)
// (never lowers it, never above 1000). False when the host asks to abort or
// start equals end.
bool updateProgress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t position, int pass);
// True when the host's abort word is set. Inline: report passes ask it for
// every item.
inline bool abortRequested(const DecodeDataSetting* context) {
    return context->abortFlag && __atomic_load_n(context->abortFlag, __ATOMIC_RELAXED) != 0;
}
// The progress word, which the host's timer reads while the decode runs.
int32_t progressWord(const DecodeDataSetting* context);
// Raises the progress word to `value`, at most 1000; never lowers it (the host
// clears it before each decode), so a report pass that counts from a lower
// base than its decode ended at, or past 1000, cannot move it back.
void setProgressWord(DecodeDataSetting* context, int32_t value);
// The end of an Analysis that ran to its end: the word at 1000, whatever share
// its passes counted; an aborted one keeps where it stopped.
void finishProgress(DecodeDataSetting* context);

// Division by a divisor that stays for many divisions (a bit time), by a
// multiply with its rounded-up reciprocal: exact for dividends and divisors
// below 2^32, which a decoder's run lengths are; others are divided.
class paDivider {
public:
    void set(int64_t divisor) {
        m_divisor = divisor;
        m_reciprocal = divisor > 1 && divisor < (int64_t(1) << 32) ? ~uint64_t(0) / uint64_t(divisor) + 1 : 0;
    }
    int64_t divisor() const { return m_divisor; }
    // x / divisor, as the operator gives it.
    int64_t quotient(int64_t x) const {
        if (m_reciprocal && uint64_t(x) < (uint64_t(1) << 32))
            return int64_t((unsigned __int128)uint64_t(x) * m_reciprocal >> 64);
        return x / m_divisor;
    }
    // x / divisor, and x % divisor in *rest.
    int64_t divide(int64_t x, int64_t* rest) const {
        const int64_t q = quotient(x);
        *rest = x - q * m_divisor;
        return q;
    }

private:
    int64_t m_divisor = 0;
    uint64_t m_reciprocal = 0; // ceil(2^64 / divisor); 0 where the multiply is not exact
};

// updateProgress for a decode loop that asks at every change: the division is
// made only when the progress word can grow, otherwise only the abort word is
// read.
class paProgress {
public:
    paProgress(DecodeDataSetting* context, int64_t start, int64_t end, int pass);
    // False when the host asks to abort or the range is empty.
    bool update(int64_t position) {
        if (position < m_next)
            return !(m_abort && __atomic_load_n(m_abort, __ATOMIC_RELAXED));
        return slowUpdate(position);
    }

private:
    bool slowUpdate(int64_t position);
    DecodeDataSetting* m_context;
    volatile int32_t* m_abort; // the host's abort word, read at every step
    int64_t m_start;
    int64_t m_end;
    int m_pass;
    int64_t m_next; // first position at which the value can rise
};
