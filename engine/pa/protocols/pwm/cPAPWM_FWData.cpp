/*
 * Turns the stream of level transitions into chart points. startCapture() copies the settings into
 * compact tables, decodeWords() keeps the running time and passes changed levels to take(), and
 * edges() collects edge times per PWM until period() has three of them and plots a value. Edge
 * times, last levels and running time live in members, so a measurement continues across chunks
 * until clearMeasurements() runs.
 */
#include "engine/pa/protocols/pwm/cPAPWM_FWData.h"

#include "engine/pa/chart/GraphicTrace.h"
#include "engine/pa/framework/PAProtocolInstance.h"

namespace {
constexpr quint64 kPsPerSecond = 1000000000000ull;

// An unset index of 0xFF gives an empty mask, and the test also keeps the shift within the width
// of the type.
quint32 bitMask(quint8 index) {
    return index < 16 ? 1u << index : 0u;
}
} // namespace

cPAPWM_FWData::cPAPWM_FWData(PAProtocolInstance* owner, int columnCount) : cPAFWData(owner, columnCount) {
    const PAWordField fields[] = {{&m_waveValue, 15, 16}, {&m_tickDelta, 27, 12}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPWMParam* cPAPWM_FWData::param() const {
    return m_owner ? static_cast<cPWMParam*>(m_owner->param) : nullptr;
}

void cPAPWM_FWData::clearMeasurements() {
    std::memset(m_edgeTime, 0, sizeof m_edgeTime);
    std::memset(m_edgeCount, 0, sizeof m_edgeCount);
    m_rpmPeriodSum = 0;
    m_rpmPeriodCount = 0;
    m_lastLevels = 0;
    // The next level change then serves as the reference only: it moves the time and sets the last
    // levels, but counts no edge.
    m_measuring = false;
}

void cPAPWM_FWData::takeSettings() {
    m_measuredCount = 0;
    m_pulseMasks = 0;
    std::memset(m_bitPwms, 0, sizeof m_bitPwms);
    m_logLevels = false;
    const cPWMParam* p = param();
    if (!p)
        return;
    const PWMSettingsBlob& s = p->blob();
    for (int k = 0; k < kPWMCount; ++k) {
        if (!s.pwmEnable[k])
            continue;
        Measured& m = m_measured[m_measuredCount++];
        m.pwm = k;
        m.pulseMask = bitMask(s.pwmBitIndex[k][0]);
        m.dirMask = bitMask(s.pwmBitIndex[k][1]);
        m.dirEnabled = s.dirEnable[k] != 0;
        m.negativeOnHigh = s.dirPolarity[k] != 0;
        m_pulseMasks |= m.pulseMask;
        // The bits number entries of m_measured, not PWMs. With PWMs 0 and 2 enabled, both on
        // input 4, m_bitPwms[4] is 3: entries 0 and 1.
        if (s.pwmBitIndex[k][0] < 16)
            m_bitPwms[s.pwmBitIndex[k][0]] |= quint8(1u << (m_measuredCount - 1));
    }
    m_quantity = p->quantity();
    m_logLevels = s.header.laMode != 0;
}

void cPAPWM_FWData::startCapture(int bytes) {
    clearMeasurements();
    takeSettings();
    beginCapture(bytes, false);
}

void cPAPWM_FWData::resetMeasurements() {
    // The hook runs while the measurements are still in place; clearing first would take them away
    // from it.
    runWordHook();
    clearMeasurements();
}

void cPAPWM_FWData::decodeWords() {
    quint64 time = m_runningTime;
    quint32 last = m_lastLevels;
    // Before the reference word, last is just the cleared 0, and comparing with it would show an
    // edge on each input that happens to be high.
    quint32 masks = m_measuring ? m_pulseMasks : 0;
    const quint32* p = m_cursor;
    const quint32* const end = m_end;
    quint32 levels = quint32(m_waveValue);
    // The store may be attached while the capture runs: looked at per chunk.
    const bool log = m_logLevels && m_sampleStore;
    while (p < end) {
        const quint32 w = *p++;
        // One comparison sorts out both exceptions, invalid words and time words, so a plain level
        // word passes with a single test.
        if ((w & (PADeviceWord::kValid | PADeviceWord::kTime)) != PADeviceWord::kValid) {
            if (!(w & PADeviceWord::kValid))
                continue;
            // A time word: the base moves the time and counts lost data.
            m_cursor = p - 1;
            // nextWord() works on the members: the local time is stored before the call, and time
            // and cursor are read back after it. Stepping back to p - 1 lets it read the time word
            // itself.
            m_runningTime = time;
            nextWord();
            time = m_runningTime;
            p = m_cursor;
            continue;
        }
        levels = w & 0xFFFFu;
        m_word = w;
        if (levels == last)
            continue;
        take(levels, (w >> 16) & 0xFFFu, time, last, masks, log);
        masks = m_pulseMasks;
        m_measuring = true;
    }
    m_cursor = end;
    m_runningTime = time;
    m_lastLevels = last;
    m_waveValue = int(levels);
}

void cPAPWM_FWData::logLevels(quint32 levels, quint64 time) {
    if (!m_sampleStore)
        return;
    const unsigned char bytes[2] = {uchar(levels), uchar(levels >> 8)};
    appendSample(m_sampleStore, time, bytes, 2);
}

void cPAPWM_FWData::edges(quint32 moved, quint32 levels, quint64 time) {
    // The caller passes a non-zero mask, which __builtin_ctz needs; each round takes the lowest
    // changed input and clears its bit.
    do {
        const int bit = __builtin_ctz(moved);
        moved &= moved - 1;
        for (quint32 on = m_bitPwms[bit]; on; on &= on - 1) {
            const Measured& m = m_measured[__builtin_ctz(on)];
            const int k = m.pwm;
            m_edgeTime[k][m_edgeCount[k]] = time;
            if (++m_edgeCount[k] == 3)
                period(m, levels, time);
        }
    } while (moved);
}

double cPAPWM_FWData::sign(const Measured& m, quint32 levels) const {
    if (!m.dirEnabled)
        return 1;
    const bool high = (levels & m.dirMask) != 0;
    // With polarity 0 a high direction input gives +1 and a low one -1; any other polarity swaps
    // the two.
    return high == m.negativeOnHigh ? -1 : 1;
}

void cPAPWM_FWData::plot(int pwm, quint64 time, double value) {
    const cPWMParam* p = param();
    if (GraphicTrace* t = p ? p->series(pwm) : nullptr)
        t->append({time, value});
}

void cPAPWM_FWData::period(const Measured& m, quint32 levels, quint64 time) {
    const int k = m.pwm;
    quint64* t = m_edgeTime[k];
    // The closing edge also opens the next period, so it moves to slot 0 and the count restarts at
    // 1; two more edges complete the next one. This comes before the zero test so that an early
    // return leaves the slots ready.
    m_edgeCount[k] = 1;
    const quint64 t0 = t[0], t1 = t[1], t2 = t[2];
    t[0] = t2;
    const quint64 period = t2 - t0;
    // A rate of 0 times every edge alike: such a period has no value.
    if (period == 0)
        return;
    switch (m_quantity) {
    case PWMQuantity::PeriodsPerSecond:
        ++m_rpmPeriodCount;
        m_rpmPeriodSum += period;
        // With one input and periods of 20 ms, the sum reaches a second at the 50th period and the
        // value 50 is plotted, at the time of the closing edge.
        if (m_rpmPeriodSum >= kPsPerSecond) {
            plot(k, time, sign(m, levels) * double(m_rpmPeriodCount));
            m_rpmPeriodSum = 0;
            m_rpmPeriodCount = 0;
        }
        return;
    case PWMQuantity::Frequency:
        // Times are in picoseconds, so 1e9 / period is in kHz: a period of 100,000,000 ps gives
        // 10. The point sits in the middle of the period.
        plot(k, t0 + period / 2, sign(m, levels) * (1e9 / double(period)));
        return;
    // The levels are those after t2. For edges at 0, 25 and 100 µs, a high pulse input now means
    // the first 25 µs were high, 25 %; a low one means the last 75 µs were, 75 %.
    case PWMQuantity::Duty: {
        // t2 rising: the period began with the high time.
        const quint64 high = (levels & m.pulseMask) ? t1 - t0 : t2 - t1;
        plot(k, t0 + period / 2, sign(m, levels) * (double(high) / double(period) * 100.0));
        return;
    }
    }
}
