#pragma once
// The PWM word-stream decoder: the instrument streams the 16 input levels as
// transitions, and the decoder times the edges of each measured pulse input,
// putting one chart point per complete period (three edges) on that PWM's
// series. It makes no records of its own.
//
// Protocol word: bits 15-0 the levels after the transition, 27-16 the ticks
// since the word before.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

class cPAPWM_FWData : public cPAFWData {
public:
    cPAPWM_FWData(PAProtocolInstance* owner, int columnCount);

    void processWord() override { emitRecord(); }
    // The measurement of one word (a chart point, not a record).
    void emitRecord() override { step(); }

    // Phase 3: the measurement cleared and the settings taken, then the base
    // re-armed with level logging off (the decoder logs changed levels).
    void startCapture(int bytes);
    // Phase 0: incomplete periods and an RPM sum under a second are dropped.
    void resetMeasurements();
    // The chunk's words in a loop of the decoder's own, the fields cut with
    // constant shifts; time words go through the base's nextWord().
    void decodeWords();

    // The per-word step over the registered fields (processWord).
    void step() {
        const quint32 levels = quint32(m_waveValue);
        if (levels == m_lastLevels)
            return;
        quint32 masks = m_measuring ? m_pulseMasks : 0;
        take(levels, quint32(m_tickDelta), m_runningTime, m_lastLevels, masks, m_logLevels && m_sampleStore);
        m_measuring = true;
    }

private:
    struct Measured {
        int pwm;
        quint32 pulseMask; // 0: an unset bit, which reads as 0
        quint32 dirMask;
        bool dirEnabled;
        bool negativeOnHigh; // polarity other than 0
    };

    // A word whose levels differ from last: its ticks, the level log, the
    // edges of the measured inputs (masks: 0 for the reference word).
    void take(quint32 levels, quint32 ticks, quint64& time, quint32& last, quint32 masks, bool log) {
        time += quint64(ticks) * m_timeUnit;
        if (log)
            logLevels(levels, time);
        if (const quint32 moved = (levels ^ last) & masks)
            edges(moved, levels, time);
        last = levels;
    }
    void logLevels(quint32 levels, quint64 time);
    void edges(quint32 moved, quint32 levels, quint64 time);
    // The third edge of a period: its point.
    void period(const Measured& m, quint32 levels, quint64 time);
    void clearMeasurements();
    void takeSettings();
    double sign(const Measured& m, quint32 levels) const;
    void plot(int pwm, quint64 time, double value);

    cPWMParam* param() const;

    int m_tickDelta = 0;
    quint32 m_lastLevels = 0;
    quint64 m_edgeTime[kPWMCount][3] = {};
    int m_edgeCount[kPWMCount] = {};
    quint64 m_rpmPeriodSum = 0;
    int m_rpmPeriodCount = 0;
    bool m_measuring = false;

    // The settings of the capture, taken at its start.
    Measured m_measured[kPWMCount] = {};
    int m_measuredCount = 0;
    quint32 m_pulseMasks = 0;  // every measured pulse bit
    quint8 m_bitPwms[16] = {}; // per pulse bit: the entries of m_measured on it
    PWMQuantity m_quantity = PWMQuantity::Duty;
    bool m_logLevels = false;
};
