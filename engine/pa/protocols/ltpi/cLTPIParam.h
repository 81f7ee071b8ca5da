#pragma once
// Settings of the LTPI module: the 280-byte settings blob (common header,
// then the LTPI part), the 564-byte device set-up, the LA decoder
// descriptors and the two report layouts.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kLTPIProtocolCode = 0x0110060E;
// The device-command identifier of LTPI.
constexpr int kLTPITriggerId = 52;
constexpr int kLTPIDeviceConfigSize = 564;
constexpr int kLTPIDescriptorSize = kPALADescriptorSize;
// LTPI samples at 10 GHz: the time words count 100 ps.
constexpr quint64 kLTPISampleRate = 10000000000ull;
constexpr quint16 kLTPIPortThreshold = 10204;
constexpr quint8 kLTPIPortSelection = 2;
constexpr int kLTPIFirstLaneInput = 32;
constexpr int kLTPILanes = 4; // Tx CLK, Tx DATA, Rx CLK, Rx DATA
// Header flags (header byte 56).
constexpr quint8 kLTPIFlagChained = 0x01;
constexpr quint8 kLTPIFlagPlainCapture = 0x04;

struct LTPISettingsBlob {
    PAParamHeader header;      // 0
    qint32 partFormat;         // 120: always 3
    qint32 laneChannel[4];     // 124: probe inputs 32..35
    qint32 latchMode;          // 140: 0 SDR, 1 DDR, 2 Auto
    qint32 laDecodeFlagA;      // 144: bit 14 of the LA settings word
    qint32 laDecodeFlagB;      // 148: bit 28 of the LA settings word
    qint32 uartBaud;           // 152
    qint32 uartDataBits;       // 156
    qint32 uartParity;         // 160: None, Odd, Even, Mark, Space
    qint32 uartStopBits;       // 164
    qint32 uartIdlePolarity;   // 168
    qint32 frameRecordsEnable; // 172
    qint32 tunnelDisplayMode;  // 176: 1 combined, 2 separate
    qint32 oemParseEnable;     // 180
    qint32 oemAdvanced;        // 184
    qint32 decodeMode;         // 188: 1 = raw lane samples
    qint32 setupByte0;         // 192
    qint32 setupByte1;         // 196
    qint32 glitchFilter;       // 200
    qint32 laneInvert;         // 204
    qint32 setupByte10;        // 208
    qint32 setupByte11;        // 212
    qint32 waveShiftTx;        // 216
    qint32 waveShiftRx;        // 220
    qint32 waveDutyDec;        // 224
    qint32 waveDutyInc;        // 228
    qint32 triggerEnable;      // 232
    qint32 triggerDataEnable;  // 236
    quint8 triggerErrorFlags;  // 240: bit 7 CRC, 6 symbol, 5 disparity
    quint8 reserved241[2];
    quint8 triggerPattern[36]; // 243
    quint8 reserved279;
};
PA_BLOB_LAYOUT(LTPISettingsBlob, 280, PA_FIELD_AT(laneChannel, 124), PA_FIELD_AT(latchMode, 140),
               PA_FIELD_AT(uartBaud, 152), PA_FIELD_AT(frameRecordsEnable, 172), PA_FIELD_AT(decodeMode, 188),
               PA_FIELD_AT(setupByte0, 192), PA_FIELD_AT(waveShiftTx, 216), PA_FIELD_AT(triggerEnable, 232),
               PA_FIELD_AT(triggerErrorFlags, 240), PA_FIELD_AT(triggerPattern, 243));

// What the device set-up prepares for a device command of identifier 52.
// The command builder has no layout for it, so none of this reaches the
// instrument; kept for when it does.
struct LTPIDeviceParams {
    quint8 parameters[16];
    quint8 errorCondition[3];
    quint8 dataCondition[36];
    int conditionCount;
    // Whether a condition is active (else the command's length would be
    // given negated).
    bool anyCondition;
};

class cLTPIParam : public cProtocolParamOf<LTPISettingsBlob> {
public:
    cLTPIParam();

    // Null: the defaults (true). Otherwise the framework's size rules, then
    // the LTPI rules: lanes outside 32..35 fall back as a set, raw-sample
    // mode off, display mode 1 unless 1 or 2, port selection 2.
    bool takeParam(const void* blob) override;
    // {2, 0}: LTPI always runs on its dedicated port.
    bool getPortSelection(char* out, int len) override;
    // Four-lane form (waveform on or raw samples): the LTPI decoder over
    // channels 0..3, then up to four plain lanes, as room allows; nothing
    // at all without room for one. Single form: one descriptor over the
    // lane inputs; its name is written even without room.
    int getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra) override;

    void setDefaults() override;
    // The settings word of the LTPI decoder descriptor.
    quint32 laSettingsWord() const;
    // Rewrites the capture fields of the blob and builds the set-up: a new[]
    // 564-byte block in *out; returns the device command's length (0).
    int buildDeviceConfig(void** out);
    const LTPIDeviceParams& deviceParams() const { return m_deviceParams; }
    // The lane a data-pattern condition watches: 0 Tx, 1 Rx.
    int triggerPatternLane() const;

private:
    void prepareDeviceParams();

    quint8 m_deviceSetup[kLTPIDeviceConfigSize];
    LTPIDeviceParams m_deviceParams;
};

// The two report layouts (7 columns each) and their result-list orders.
const PAColumnInfo* ltpiMainColumnTable();
const PAColumnInfo* ltpiSecondaryColumnTable();
extern const int kLTPIMainColumnOrder[7];
extern const int kLTPISecondaryColumnOrder[7];
