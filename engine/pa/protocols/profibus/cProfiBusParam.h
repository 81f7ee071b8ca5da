#pragma once
// Settings of the PROFIBUS module: the 136-byte settings blob (common header,
// then the PROFIBUS fields), the 720-byte capture set-up sent to the
// instrument, the LA decode descriptor and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kProfiBusProtocolCode = 112;

struct ProfiBusSettingsBlob {
    PAParamHeader header; // 0; dataRate (24) is the baud rate
    qint32 portMode;      // 120: always 6
    qint32 channel;       // 124: LA channel of the bus signal; 14 with the port
    qint32 reserved128;
    qint32 polarity; // 132: 0 "Start bit is Low", 1 "Start bit is High"
};
PA_BLOB_LAYOUT(ProfiBusSettingsBlob, 136, PA_FIELD_AT(portMode, 120), PA_FIELD_AT(channel, 124),
               PA_FIELD_AT(polarity, 132));

constexpr int kProfiBusDeviceConfigSize = 720;
constexpr int kProfiBusDescriptorSize = kPALADescriptorSize;
// The channels the instrument's own protocol port stands for in the set-up,
// and the channel the LA decoder is told then.
constexpr int kProfiBusPortChannel = 14;
constexpr int kProfiBusPortDecodeChannel = 12;

class cProfiBusParam : public cOneDescriptorParamOf<cProfiBusParam, ProfiBusSettingsBlob,
                                                    kProfiBusDeviceConfigSize, kProfiBusDescriptorSize> {
public:
    cProfiBusParam();

    void setDefaults() override;
    // The set-up bytes into out (720 bytes).
    void fillDeviceConfig(quint8* out);
    void buildDescriptor(quint8* out) const;
};

// Report layout (4 columns after the time) and its order {3, 0, 1, 2}.
const PAColumnInfo* profiBusColumnTable();
extern const int kProfiBusColumnOrder[4];
