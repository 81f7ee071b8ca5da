#pragma once
// Settings of the PWM measurement: up to six pulse inputs, each with an
// optional direction input that signs its value, one quantity for all of
// them (duty cycle, frequency or periods per second), and the chart series
// the measured values go to.
#include "engine/pa/framework/cProtocolParam.h"

#include <atomic>

class GraphicTrace;

constexpr int kPWMProtocolCode = 116;
constexpr int kPWMCount = 6;
constexpr int kPWMDescriptorCount = 8;
constexpr int kPWMDeviceConfigSize = 256;
constexpr quint8 kPWMBitUnset = 0xFF;
// The RS485 port's lines, on LA inputs 14 (TX) and 15 (RX).
constexpr int kPWMRs485TxInput = 14;
constexpr int kPWMRs485RxInput = 15;

struct PWMSettingsBlob {
    PAParamHeader header;     // 0; chartMode (50) is the graph mode, 1
    qint32 pwmChannels[12];   // 120: pulse input of PWM k at 2k, its direction at 2k+1
    quint8 pwmSignalUsed[12]; // 168
    quint8 pwmEnable[kPWMCount];
    quint8 dirEnable[kPWMCount];
    quint8 pwmBitIndex[kPWMCount][2]; // 192: pulse and direction bit; 0xFF unset
    qint32 dirPolarity[kPWMCount];    // 204: 0 = level 1 positive, else level 0 positive
    quint8 modeDuty;                  // 228
    quint8 modeFreq;
    quint8 modeRpm;
    quint8 reserved231[5];
    qint32 pwmCount;    // 236
    qint32 signalCount; // 240
    quint8 reserved244[144];
    qint32 sampleRateIndex; // 388
    quint8 rs485Tx;         // 392
    quint8 rs485Rx;
    quint8 reserved394[6];
};
PA_BLOB_LAYOUT(PWMSettingsBlob, 400, PA_FIELD_AT(pwmChannels, 120), PA_FIELD_AT(pwmSignalUsed, 168),
               PA_FIELD_AT(pwmEnable, 180), PA_FIELD_AT(dirEnable, 186), PA_FIELD_AT(pwmBitIndex, 192),
               PA_FIELD_AT(dirPolarity, 204), PA_FIELD_AT(modeDuty, 228), PA_FIELD_AT(modeRpm, 230),
               PA_FIELD_AT(pwmCount, 236), PA_FIELD_AT(signalCount, 240), PA_FIELD_AT(sampleRateIndex, 388),
               PA_FIELD_AT(rs485Tx, 392), PA_FIELD_AT(rs485Rx, 393));

enum class PWMQuantity { Duty, Frequency, PeriodsPerSecond };

// How a new chart for the settings looks: units, value range.
struct PWMChartPlan {
    const char* yUnit;
    const char* xUnit;
    double yMin;
    double yMax;
};

class cPWMParam : public cProtocolParamOf<PWMSettingsBlob> {
public:
    cPWMParam();
    PA_PROTOCOL_PARAM_OPERATIONS;

    // The order the decoder tests them in: RPM, frequency, duty.
    PWMQuantity quantity() const;
    // Signed when any direction input is enabled, measured or not.
    PWMChartPlan chartPlan() const;
    // The palette colour of PWM k's series, 0xRRGGBB.
    static quint32 seriesColour(int k);

    // Series of the window's chart; the chart owns them and lets them go only
    // once no capture feeds them. Set on the GUI thread, read by the worker.
    void setSeries(int k, GraphicTrace* series);
    GraphicTrace* series(int k) const;

protected:
    bool takeParam(const void* blob) override;

private:
    std::atomic<GraphicTrace*> m_series[kPWMCount] = {};
};
