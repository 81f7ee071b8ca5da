#pragma once
// The driver of Agilent and Keysight oscilloscopes: SCPI over the VISA
// library "AGVISA32", 8-bit waveforms, 222 models in 16 command families
// that differ in their rate, arming, timebase and probe commands.
#include "engine/scope/VisaDso.h"

class AgiDso : public VisaDso {
public:
    AgiDso();

    // The model table, ending with its "End" row; the family is words[0].
    static const DsoModelRecord* models();
    SXA_DSO_DRIVER_OPERATIONS;
    qint64 querySampleRate() override;
    bool setHorizontalPosition(const double* seconds) override;
    bool stop() override;
    double clearChannelFactor(int channel) override;
    int probeFactor(int channel, bool high) override;
    double queryProbeAttenuation(int channel) override;
    bool setProbeAttenuation(int channel, double factor) override;
    bool queryChannelLabel(int channel) override;

    // The number as the driver sends it: 4 significant digits, the shorter
    // of fixed and exponent notation.
    static QByteArray formatValue(double value);

protected:
    bool identifyReply(const QByteArray& reply) override;
    bool prepareSession() override;

private:
    double m_positionBias = 0.0;
    bool m_rateUsable = false;
    double m_xOrigin[kMaxChannels] = {};
    double m_xReference[kMaxChannels] = {};
    double m_xIncrement[kMaxChannels] = {};
    double m_yReference[kMaxChannels] = {};
    double m_probe[kMaxChannels] = {};
};
