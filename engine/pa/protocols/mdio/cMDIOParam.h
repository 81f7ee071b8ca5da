#pragma once
// Settings of the MDIO module: the 144-byte settings blob (common header,
// then the MDIO fields), the 346-byte capture set-up sent to the
// instrument, the LA decode descriptor and the two report column layouts.
//
// Header byte 14 (layoutSelector) marks the layout: 32 the text layout,
// which every capture writes; below 32 a loaded blob shows the numeric one.
// Stored channels, mode bit and preamble length are bounded where they
// shift a mask or fill a set-up field; the blob keeps what it was given.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kMDIOProtocolCode = 103;
constexpr quint8 kMDIOTextLayoutMark = 32;

struct MDIOSettingsBlob {
    PAParamHeader header; // 0
    qint32 modeBit;       // 120: bit set in set-up byte 109; always 6
    qint32 mdcChannel;    // 124
    qint32 mdioChannel;   // 128
    quint8 bypassTaError; // 132: the instrument ignores turnaround errors
    quint8 reserved133[3];
    qint32 preambleBits; // 136: 3 to 32
    quint8 reserved140[4];
};
PA_BLOB_LAYOUT(MDIOSettingsBlob, 144, PA_FIELD_AT(modeBit, 120), PA_FIELD_AT(mdcChannel, 124),
               PA_FIELD_AT(mdioChannel, 128), PA_FIELD_AT(bypassTaError, 132),
               PA_FIELD_AT(preambleBits, 136));

constexpr int kMDIODeviceConfigSize = 346;
constexpr int kMDIODescriptorSize = kPALADescriptorSize;

// The preamble length as used: a stored length outside 3-32 reads as the
// nearest.
int mdioPreambleBits(const MDIOSettingsBlob& s);
// The bit of set-up byte 109: a stored bit outside 0-7 reads as 6.
int mdioModeBit(const MDIOSettingsBlob& s);

class cMDIOParam
    : public cOneDescriptorParamOf<cMDIOParam, MDIOSettingsBlob, kMDIODeviceConfigSize, kMDIODescriptorSize> {
public:
    cMDIOParam();

    void setDefaults() override;
    // The set-up bytes into out (346 bytes).
    void fillDeviceConfig(quint8* out);
    void buildDescriptor(quint8* out) const;
};

// The report layouts: text (the default) and numeric, 8 shown columns and,
// behind them, two unseen ones with the register/device address and the
// data word as numbers; order {6, 0, 1, 2, 3, 4, 5}.
const PAColumnInfo* mdioTextColumnTable();
const PAColumnInfo* mdioNumericColumnTable();
// The layout a blob's marker selects.
const PAColumnInfo* mdioColumnTableFor(const MDIOSettingsBlob& s);
constexpr int kMDIOShownColumns = 8;
extern const int kMDIOColumnOrder[7];
