#pragma once
// Settings of the LIN module: the 152-byte settings blob (common header,
// then the LIN fields), the 516-byte capture set-up sent to the instrument,
// the LA decode descriptor and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kLINProtocolCode = 110;

enum LINVersion { kLINVersion22 = 0, kLINVersion20 = 1, kLINVersion13 = 2 };

struct LINSettingsBlob {
    PAParamHeader header; // 0; byte 14 (layoutSelector) marks the version coding
    qint32 portMode;      // 120: always 5
    qint32 baudRate;      // 124: bit/s
    qint32 version;       // 128: LINVersion
    qint32 checksum;      // 132: 0 "Normal", 1 "Enhanced"
    qint32 polarity;      // 136: 0 "Idle High", 1 "Idle Low"
    quint8 reserved140[8];
    qint32 channel; // 148: LA channel of the LIN line
};
PA_BLOB_LAYOUT(LINSettingsBlob, 152, PA_FIELD_AT(portMode, 120), PA_FIELD_AT(baudRate, 124),
               PA_FIELD_AT(version, 128), PA_FIELD_AT(checksum, 132), PA_FIELD_AT(polarity, 136),
               PA_FIELD_AT(channel, 148));

constexpr int kLINDeviceConfigSize = 516;
constexpr int kLINDescriptorSize = kPALADescriptorSize;

class cLINParam
    : public cOneDescriptorParamOf<cLINParam, LINSettingsBlob, kLINDeviceConfigSize, kLINDescriptorSize> {
public:
    cLINParam();

    // A null blob restores the defaults (true). A blob is loaded by the base
    // rule; one of the older version coding (byte 14 is 0) is converted, a
    // code outside its list reads as its first entry, and a blob without a
    // baud rate is refused as a settings error, leaving the settings as they
    // were; settingsError() then says why.
    bool takeParam(const void* blob) override;
    bool getPortSelection(char* out, int len) override;

    void setDefaults() override;
    // The set-up bytes into out (516 bytes).
    void fillDeviceConfig(quint8* out) const;
    void buildDescriptor(quint8* out) const;
};

// Report layout (6 columns) and its order {6, 0, 1, 2, 3, 4, 5}.
const PAColumnInfo* linColumnTable();
extern const int kLINColumnOrder[7];
