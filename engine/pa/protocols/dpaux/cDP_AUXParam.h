#pragma once
// Settings of the DisplayPort AUX module: the 392-byte settings blob (common
// header, then the AUX fields and the DP/eDP version block), the 890-byte
// capture set-up sent to the instrument, the LA decoder descriptors (AUX,
// and HPD when it is captured) and the report column layout.
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kDPAUXProtocolCode = 126;

// The DP/eDP version choice of the version chooser.
struct DpVersionBlock {
    qint32 valid;           // 0: the chooser's defaults apply
    qint32 edpChosen;       // 1: "eDP version" is selected
    qint32 dpVersionIndex;  // 0-8: "1.0" ... "2.1"
    qint32 edpVersionIndex; // 0-5: "1.2" ... "1.5"
    qint32 linkCodingIndex; // 0 "8b/10b", 1 "128b/132b"
    quint8 reserved[228];
};
static_assert(sizeof(DpVersionBlock) == 248, "the DP version block is 248 bytes");

constexpr int kDpVersionCount = 9;
constexpr int kEdpVersionCount = 6;
constexpr int kLinkCodingCount = 2;
// The chooser's defaults: DP "1.4a", eDP "1.2", "8b/10b".
constexpr int kDefaultDpVersionIndex = 6;

// The selection the DPCD descriptions are chosen by. An invalid block, and
// any index outside its list, reads as the chooser's default for that entry,
// so a damaged blob never shifts past its table.
DpcdSelection dpVersionMasks(const DpVersionBlock& block);

struct DPAUXSettingsBlob {
    PAParamHeader header;  // 0; extPort: the dedicated DP AUX port
    qint32 dpAuxSetupCode; // 120: always 6
    qint32 auxChannel;     // 124
    quint8 reserved128[4];
    quint8 showDetailInMain; // 132: DPCD and sideband rows
    quint8 reserved133[3];
    DpVersionBlock version; // 136
    qint32 hpdChannel;      // 384
    quint8 hpdEnabled;      // 388
    quint8 reserved389[3];
};
PA_BLOB_LAYOUT(DPAUXSettingsBlob, 392, PA_FIELD_AT(dpAuxSetupCode, 120), PA_FIELD_AT(auxChannel, 124),
               PA_FIELD_AT(showDetailInMain, 132), PA_FIELD_AT(version, 136), PA_FIELD_AT(hpdChannel, 384),
               PA_FIELD_AT(hpdEnabled, 388));

constexpr int kDPAUXDeviceConfigSize = 890;
constexpr int kDPAUXDescriptorSize = kPALADescriptorSize;
// Bit of the header's device option word: the instrument has a DP AUX port.
constexpr qint32 kDPAUXDevicePortBit = 1 << 6;

class cDP_AUXParam : public cProtocolParamOf<DPAUXSettingsBlob> {
public:
    cDP_AUXParam();

    // 1 descriptor, or 2 with HPD; 0 when out is null or len holds fewer
    // than all of them. nameOut and extra, when given, point at text buffers
    // (one per descriptor) for the decoder names ("DP_AuxCh") and the label
    // names ("Aux", "HPD"); they are filled also when nothing is copied, and
    // a null buffer is skipped. The capture set-up is 890 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // The set-up bytes into out (890 bytes).
    void fillDeviceConfig(quint8* out);
    // The descriptors into out (390 bytes each); returns their count.
    int buildDescriptors(quint8* out) const;
};

// Report layout (10 columns) and its order {9, 0, 1, ..., 8}.
const PAColumnInfo* dpAuxColumnTable();
extern const int kDPAUXColumnOrder[10];
