#pragma once
// Settings of the I2S module: the 176-byte settings blob (common header,
// then the I2S fields), the 78-byte capture set-up sent to the instrument,
// the LA decode descriptor and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kI2SProtocolCode = 113;

enum I2SMode { kI2SModeI2S = 0, kI2SModeLeftJustified = 1, kI2SModeTDM = 2, kI2SModePCM = 3 };

struct I2SSettingsBlob {
    PAParamHeader header; // 0
    qint32 modeBit;       // 120: bit set in set-up byte 40; always 6
    qint32 clkChannel;    // 124
    qint32 wsChannel;     // 128
    qint32 dataChannel;   // 132
    quint8 reserved136[12];
    qint32 bitOrder;  // 148: 0 MSB first, 1 LSB first
    qint32 latchEdge; // 152: 0 rising, 1 falling clock edge
    qint32 always1;   // 156
    qint32 i2sMode;   // 160: I2SMode
    qint32 reserved164;
    qint32 dataBitsIndex; // 168: bits per sample minus one
    qint32 clockIndex;    // 172: the page's clock choice
};
PA_BLOB_LAYOUT(I2SSettingsBlob, 176, PA_FIELD_AT(modeBit, 120), PA_FIELD_AT(clkChannel, 124),
               PA_FIELD_AT(wsChannel, 128), PA_FIELD_AT(dataChannel, 132), PA_FIELD_AT(bitOrder, 148),
               PA_FIELD_AT(latchEdge, 152), PA_FIELD_AT(always1, 156), PA_FIELD_AT(i2sMode, 160),
               PA_FIELD_AT(dataBitsIndex, 168), PA_FIELD_AT(clockIndex, 172));

constexpr int kI2SDeviceConfigSize = 78;
constexpr int kI2SDescriptorSize = kPALADescriptorSize;

class cI2SParam
    : public cOneDescriptorParamOf<cI2SParam, I2SSettingsBlob, kI2SDeviceConfigSize, kI2SDescriptorSize> {
public:
    cI2SParam();

    void setDefaults() override;
    // The set-up bytes into out (78 bytes).
    void fillDeviceConfig(quint8* out);
    void buildDescriptor(quint8* out) const;

    // Bits per sample, 1..32: a stored index outside 0..31 is bounded, as a
    // sample of more bits would never complete.
    int bitsPerSample() const;
};

// Report layout (4 columns) and its order {4, 0, 1, 2, 3}.
const PAColumnInfo* i2sColumnTable();
extern const int kI2SColumnOrder[5];
