/*
 * Supplies the two column layouts of the MDIO report and turns the settings into the device
 * configuration bytes and the LA descriptor. Preamble length and mode bit are brought into range
 * by small helpers when they are read, not in the settings themselves. Both outputs take the
 * preamble length from the same helper, so they agree on it.
 */
#include "engine/pa/protocols/mdio/cMDIOParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <algorithm>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kTextColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 300, false},
    {2, 1, "ST", 110, false},
    {2, 1, "OP", 110, false},
    {6, 3, "PHYADDR", 100, false},
    {2, 1, "REGADDR/DEVTYPE", 250, false},
    {2, 1, "Data/Address", 360, true},
    {2, 1, "Error", 100, false},
    paInformationColumn(200),
    {1, 2, "", 0, false},
    {1, 2, "", 0, false},
    {},
};
// Keeps the column order of the text layout; only the data column's format and value type and two
// widths differ.
const PAColumnInfo kNumericColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 300, false},
    {2, 1, "ST", 110, false},
    {2, 1, "OP", 110, false},
    {6, 3, "PHYADDR", 100, false},
    {2, 1, "REGADDR/DEVTYPE", 160, false},
    {7, 5, "Data/Address", 200, true},
    {2, 1, "Error", 100, false},
    paInformationColumn(200),
    {1, 2, "", 0, false},
    {1, 2, "", 0, false},
    {},
};

const char kDecoderName[] = "MDIO";
} // namespace

const int kMDIOColumnOrder[7] = {6, 0, 1, 2, 3, 4, 5};

const PAColumnInfo* mdioTextColumnTable() {
    return kTextColumns;
}

const PAColumnInfo* mdioNumericColumnTable() {
    return kNumericColumns;
}

const PAColumnInfo* mdioColumnTableFor(const MDIOSettingsBlob& s) {
    return s.header.layoutSelector >= kMDIOTextLayoutMark ? kTextColumns : kNumericColumns;
}

int mdioPreambleBits(const MDIOSettingsBlob& s) {
    return std::clamp<qint32>(s.preambleBits, 3, 32);
}

int mdioModeBit(const MDIOSettingsBlob& s) {
    // An out-of-range bit falls back to 6, the default, instead of being clamped; this also keeps
    // the shift in fillDeviceConfig within one byte.
    return s.modeBit >= 0 && s.modeBit < 8 ? s.modeBit : 6;
}

cMDIOParam::cMDIOParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cMDIOParam::setDefaults() {
    MDIOSettingsBlob& s = resetBlob({1600, 0xFFFF, 50000000});
    s.modeBit = 6;
    s.mdcChannel = 0;
    s.mdioChannel = 1;
    s.bypassTaError = 1;
    s.preambleBits = 32;
}

// The area must hold kMDIODeviceConfigSize bytes; all are zeroed first, so whatever is not set
// below stays 0.
void cMDIOParam::fillDeviceConfig(quint8* area) {
    const MDIOSettingsBlob& s = m_settings;
    std::memset(area, 0, kMDIODeviceConfigSize);
    // Channels outside 0-15 give an empty mask.
    putChannelPair(area, s.mdcChannel, s.mdioChannel, false);
    // With the defaults, mode bit 6 gives 0x40 and the bypass flag adds 0x10, making 0x50.
    area[109] = quint8((1u << mdioModeBit(s)) | (s.bypassTaError ? 0x10u : 0u));
    // Stored as length minus one: 32 preamble bits become 31, and the minimum of 3 becomes 2.
    area[110] = quint8(mdioPreambleBits(s) - 1);
}

void cMDIOParam::buildDescriptor(quint8* d) const {
    const MDIOSettingsBlob& s = m_settings;
    // The preamble length sits above the low six bits: 32 gives 0x800, and with 0x1A the word is
    // 0x81A.
    writeLADescriptor(d, {0, 0x65543210u, (quint32(mdioPreambleBits(s)) << 6) | 0x1Au}, 0x4001,
                      {quint16(s.mdcChannel), quint16(s.mdioChannel)});
}
