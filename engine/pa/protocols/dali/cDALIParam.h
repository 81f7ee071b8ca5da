#pragma once
// Settings of the DALI module: the 144-byte settings blob (common header,
// then the DALI fields), the 290-byte capture set-up sent to the instrument,
// the LA decode descriptor and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kDALIProtocolCode = 122;

struct DALISettingsBlob {
    PAParamHeader header; // 0
    qint32 portMode;      // 120: always 6
    qint32 polarity;      // 124: 0 "D+", 1 "D-"
    qint32 channel;       // 128: LA channel of the DALI line
    qint32 dataRateCopy;  // 132
    quint8 reserved136[8];
};
PA_BLOB_LAYOUT(DALISettingsBlob, 144, PA_FIELD_AT(portMode, 120), PA_FIELD_AT(polarity, 124),
               PA_FIELD_AT(channel, 128), PA_FIELD_AT(dataRateCopy, 132));

constexpr int kDALIDeviceConfigSize = 290;
constexpr int kDALIDescriptorSize = kPALADescriptorSize;
// Channel the instrument's own protocol port stands for.
constexpr int kDALIPortChannel = 14;
// Largest value of the 18-bit timing fields of the set-up.
constexpr quint32 kDALITimingMax = 0x3FFFF;

class cDALIParam
    : public cOneDescriptorParamOf<cDALIParam, DALISettingsBlob, kDALIDeviceConfigSize, kDALIDescriptorSize> {
public:
    cDALIParam();

    void setDefaults() override;
    // The set-up bytes into out (290 bytes).
    void fillDeviceConfig(quint8* out) const;
    void buildDescriptor(quint8* out) const;

private:
    // The set-up's channel: the port channel or the settings' LA channel.
    int lineChannel() const;
};

// Report layout (6 columns) and its order {6, 0, 1, 2, 3, 4, 5}.
const PAColumnInfo* daliColumnTable();
extern const int kDALIColumnOrder[7];
