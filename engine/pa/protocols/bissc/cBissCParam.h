#pragma once
// Settings of the BiSS-C module: the 136-byte settings blob (common header,
// then the BiSS-C fields), the 610-byte capture set-up sent to the
// instrument, the three LA decode descriptors (single-cycle data, the
// master's and the slave's control bits) and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kBissCProtocolCode = 115;

struct BissCSettingsBlob {
    PAParamHeader header;    // 0
    qint32 modeBit;          // 120: bit set in set-up byte 114; always 6
    qint32 maChannel;        // 124: LA channel of the master's clock MA
    qint32 sloChannel;       // 128: LA channel of the slave's data SLO
    qint32 serialDataLength; // 132: single-cycle data bits per cycle
};
PA_BLOB_LAYOUT(BissCSettingsBlob, 136, PA_FIELD_AT(modeBit, 120), PA_FIELD_AT(maChannel, 124),
               PA_FIELD_AT(sloChannel, 128), PA_FIELD_AT(serialDataLength, 132));

constexpr int kBissCDeviceConfigSize = 610;
constexpr int kBissCDescriptorCount = 3;
constexpr int kBissCDescriptorsSize = kBissCDescriptorCount * kPALADescriptorSize;

class cBissCParam : public cProtocolParamOf<BissCSettingsBlob> {
public:
    cBissCParam();

    // Three descriptors (1170 bytes) into out, 0 without room for them; the
    // decoder name "BiSS-C" into the three name slots and the labels
    // "Decode-SCD", "Decode-CDM", "Decode-CDS" into the label slots (extra)
    // whatever the answer.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // The set-up bytes into out (610 bytes).
    void fillDeviceConfig(quint8* out);
};

// Report layout (8 columns) and its order {6, 0, 1, 2, 3, 4, 5}.
const PAColumnInfo* bisscColumnTable();
extern const int kBissCColumnOrder[7];
