#pragma once
// Settings of the I2C module: the 176-byte settings blob (common header, then
// the I2C fields), the capture set-up block sent to the instrument, the LA
// decoder descriptor and the report column layouts.
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/protocols/i2c/I2CSamplePeriod.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kI2CProtocolCode = 100;

struct I2CSettingsBlob {
    PAParamHeader header;   // 0
    qint32 portKind;        // 120: always 5
    qint32 sclChannel;      // 124
    qint32 sdaChannel;      // 128
    qint32 addressMode;     // 132: 0 7-bit, 1 8-bit, 2 10-bit layout
    qint32 reserved4;       // 136: always 4
    qint32 tenBitFlag;      // 140: the decoder's last record had a 10-bit address
    quint8 clockStretching; // 144
    quint8 stretchDetect;   // 145
    quint8 timeoutCheck;    // 146
    quint8 reserved147;
    qint32 timeoutNs;      // 148
    quint8 violationCheck; // 152
    quint8 reserved153[3];
    qint32 samplePeriodNs; // 156
    quint8 reserved160[8];
    qint32 rateIndex; // 168
    quint8 reserved172[4];
};
PA_BLOB_LAYOUT(I2CSettingsBlob, 176, PA_FIELD_AT(portKind, 120), PA_FIELD_AT(addressMode, 132),
               PA_FIELD_AT(tenBitFlag, 140), PA_FIELD_AT(clockStretching, 144), PA_FIELD_AT(timeoutNs, 148),
               PA_FIELD_AT(violationCheck, 152), PA_FIELD_AT(samplePeriodNs, 156),
               PA_FIELD_AT(rateIndex, 168));

// Sizes of the blocks handed to the instrument and to the LA side.
constexpr int kI2CDeviceConfigSize = 536;
constexpr int kLADecodeDescriptorSize = kPALADescriptorSize;

static_assert(kI2CFastestSampleRate == kPAMaxSampleRate,
              "the family's 4 ns period starts where the PA's rates end");

// The header defaults of the I2C-family modules: the dedicated port (SCL,
// SDA on channels 14, 15), 1.6 V thresholds, the LA channels streamed and
// the default sample rate.
void setI2CFamilyHeaderDefaults(cProtocolParam* param);
// Those header defaults and the I2C blob fields I2C and HID over I2C share:
// port kind 5, clock on channel 14, data on 15.
template <class Blob> Blob& setI2CBlobDefaults(cProtocolParam* param, Blob& s) {
    setI2CFamilyHeaderDefaults(param);
    s.portKind = 5;
    s.sclChannel = 14;
    s.sdaChannel = 15;
    s.reserved4 = 4;
    return s;
}

class cI2CParam : public cProtocolParamOf<I2CSettingsBlob> {
public:
    cI2CParam();

    // nameOut, when given, points at a text buffer that receives "I2C"; the
    // capture set-up block is 536 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
};

// The report layout of an address mode, with or without the "Error" column.
const PAColumnInfo* i2cColumnTable(int addressMode, bool withError);
// The layout a settings blob selects (address mode at 132, marker at 14).
const PAColumnInfo* i2cColumnTableFor(const I2CSettingsBlob& blob);
// {5, 0, 1, 2, 3, 4}
extern const int kI2CColumnOrder[6];
