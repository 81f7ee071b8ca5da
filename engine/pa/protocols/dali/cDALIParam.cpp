/*
 * Keeps the DALI settings with their defaults and turns them into two byte layouts, the instrument
 * set-up and the LA decode descriptor. Both use the fixed port channel in place of the LA channel
 * when extPort is set. The report columns and their order are defined here as well.
 */
#include "engine/pa/protocols/dali/cDALIParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {2, 1, "Data(h)", 150, true},
    {2, 1, "Type", 150, true},
    {2, 1, "Address", 100, true},
    {2, 1, "(CMD)Description", 450, true},
    {2, 1, "Error", 100, false},
    {},
};

const char kDecoderName[] = "DALI2";

quint32 getU32(const quint8* p, int at) {
    return qFromLittleEndian<quint32>(p + at);
}
using namespace PABlobBytes;
} // namespace

const int kDALIColumnOrder[7] = {6, 0, 1, 2, 3, 4, 5};

const PAColumnInfo* daliColumnTable() {
    return kColumns;
}

cDALIParam::cDALIParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cDALIParam::setDefaults() {
    DALISettingsBlob& s = resetBlob({1600, 0x7FFF, 50000000, 1000});
    s.portMode = 6;
    s.dataRateCopy = 1000;
}

int cDALIParam::lineChannel() const {
    return m_settings.header.extPort ? kDALIPortChannel : m_settings.channel;
}

void cDALIParam::fillDeviceConfig(quint8* area) const {
    const DALISettingsBlob& s = m_settings;
    // The masked writes below read the area back first, so it has to start as zeros.
    std::memset(area, 0, kDALIDeviceConfigSize);
    putU16(area, 0, paChannelBit(lineChannel()));
    // Port mode 6 gives 0x40, and polarity 1 adds 0x08 to make 0x48. The mask with 31 keeps the
    // shift defined for any stored mode.
    area[115] = quint8((1u << (quint32(s.portMode) & 31)) | (quint32(s.polarity) << 3));
    // The half-bit time saturates at its 18-bit field (a data rate from a
    // file may be far below the page's range); without a rate it is 0.
    const quint32 half = quint32(std::min<quint64>(samplesPerBit() / 2, kDALITimingMax));
    putU32(area, 109, (getU32(area, 109) & ~kDALITimingMax) | half);
    const quint32 h = getU32(area, 109);
    // Halves with rounding up: h = 833 gives floor(416.5 + 0.5) = 417.
    const quint32 quarter = quint32(std::floor(double(h) * 0.5 + 0.5)) & kDALITimingMax;
    // This word spans bytes 112 to 115. Replacing just its low 18 bits keeps the mode and polarity
    // byte already stored at 115.
    putU32(area, 112, (getU32(area, 112) & ~kDALITimingMax) | quarter);
}

void cDALIParam::buildDescriptor(quint8* d) const {
    const qint32 channel = m_settings.header.extPort ? kDALIPortChannel : qint32(qint16(m_settings.channel));
    writeLADescriptor(d, {quint32(channel), 0x08AD6538u, 0}, 17, {quint16(channel)});
}
