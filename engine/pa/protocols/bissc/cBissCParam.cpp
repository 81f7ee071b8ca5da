#include "engine/pa/protocols/bissc/cBissCParam.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"

#include <cstring>

namespace {
// format, value type, name, width, stretch. Information is a text column, so
// that the start, stop and lost-data rows' texts in it are stored as such.
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {6, 3, "CTS", 80, false},
    {6, 3, "ID/IDS", 80, false},
    {6, 3, "Address/Command", 140, false},
    {10, 9, "Status", 130, false},
    {3, 4, "Data", 230, true},
    {2, 1, "Error", 100, false},
    {2, 1, "Information", 300, false},
    {},
};

const char kDecoderName[] = "BiSS-C";
const char* const kLabels[kBissCDescriptorCount] = {"Decode-SCD", "Decode-CDM", "Decode-CDS"};
// Bits 8-9 of the decoder's settings word: what each label shows.
const quint32 kShows[kBissCDescriptorCount] = {0x200, 0x000, 0x100};

using namespace PABlobBytes;
} // namespace

const int kBissCColumnOrder[7] = {6, 0, 1, 2, 3, 4, 5};

const PAColumnInfo* bisscColumnTable() {
    return kColumns;
}

cBissCParam::cBissCParam() {
    setDefaults();
}

void cBissCParam::setDefaults() {
    BissCSettingsBlob& s = resetBlob({2500, 0xFFFF, 50000000});
    s.modeBit = 6;
    s.maChannel = 0;
    s.sloChannel = 1;
    s.serialDataLength = 12;
}

int cBissCParam::getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                                     void* extra) {
    writeNameSlots(nameOut, extra, kBissCDescriptorCount, kDecoderName, kLabels);
    if (!out || len < unsigned(kBissCDescriptorsSize))
        return 0;
    const auto* own = instance && instance->param ? static_cast<const cBissCParam*>(instance->param) : this;
    const BissCSettingsBlob& s = own->blob();
    // Unsigned: a length from a stored file shifts without overflow.
    const quint32 length = quint32(s.serialDataLength) << 12;
    auto* d = static_cast<quint8*>(out);
    for (int i = 0; i < kBissCDescriptorCount; ++i)
        writeLADescriptor(d + i * kPALADescriptorSize, {length | kShows[i], 0x76543210u, 8}, 1,
                          {quint16(s.maChannel), quint16(s.sloChannel)});
    return kBissCDescriptorCount;
}

void cBissCParam::fillDeviceConfig(quint8* area) {
    const BissCSettingsBlob& s = m_settings;
    std::memset(area, 0, kBissCDeviceConfigSize);
    // MA at 0, SLO behind it; a channel outside 0-15 gives an empty mask.
    putChannelPair(area, s.maChannel, s.sloChannel, false);
    putU16(area, 109, 2000);
    putU16(area, 111, 100);
    area[113] = quint8(s.serialDataLength);
    area[114] = quint8(1u << (quint32(s.modeBit) & 7));
    area[115] = 0x80;
}

quint8* cBissCParam::buildDeviceConfig() {
    return newBlock(kBissCDeviceConfigSize, [this](quint8* o) { fillDeviceConfig(o); });
}
