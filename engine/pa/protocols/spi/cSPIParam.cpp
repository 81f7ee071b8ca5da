/*
 * Holds the SPI settings and turns them into the two binary forms built here, the device
 * configuration area and the analyzer descriptor. The small helpers bring stored values into range
 * first, so a damaged setting still gives a usable width, idle time and mode bit.
 */
#include "engine/pa/protocols/spi/cSPIParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <algorithm>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,          {10, 9, "State", 60, false}, {3, 4, "Data(h)", 250, true},
    {2, 1, "ASCII", 100, false}, paInformationColumn(200),    {},
};

const char kDecoderName[] = "SPI";

const quint64 kSampleRates[kSPISampleRateCount] = {10000000, 20000000, 50000000, 100000000, 200000000};

using namespace PABlobBytes;
} // namespace

const int kSPIColumnOrder[6] = {5, 0, 1, 2, 3, 4};

const PAColumnInfo* spiColumnTable() {
    return kColumns;
}

const quint64* spiSampleRates() {
    return kSampleRates;
}

int spiDataBits(const SPISettingsBlob& s) {
    return std::clamp<qint32>(s.dataBits, kSPIMinDataBits, kSPIMaxDataBits);
}

qint32 spiIdleTime(const SPISettingsBlob& s) {
    return std::clamp<qint32>(s.idleTime, 0, kSPIIdleTimeMax);
}

// A value outside 0-7 falls back to the default 3 instead of the nearest bound.
int spiModeBit(const SPISettingsBlob& s) {
    return s.modeBit >= 0 && s.modeBit < 8 ? s.modeBit : 3;
}

cSPIParam::cSPIParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cSPIParam::setDefaults() {
    SPISettingsBlob& s = resetBlob({1600, 0x1FF, 10000000});
    s.modeBit = 3;
    s.clkChannel = 0;
    s.csChannel = 1;
    s.sdiChannel = 2;
    s.sdoChannel = 3;
    s.dataBits = 8;
    s.idleTime = 50;
    s.rateIndex = 2;
}

// The first mask call gets the area and the later ones null, so the masks follow each other and
// the call order fixes their places.
void cSPIParam::fillDeviceConfig(quint8* area) {
    const SPISettingsBlob& s = m_settings;
    std::memset(area, 0, kSPIDeviceConfigSize);
    // Channels outside 0-15 give an empty mask.
    appendChannelMask(s.clkChannel, reinterpret_cast<quint16*>(area));
    appendChannelMask(s.csChannel, nullptr);
    appendChannelMask(s.sdiChannel, nullptr);
    appendChannelMask(s.sdoChannel, nullptr);
    m_maskCursor = nullptr; // the area belongs to the caller
    const qint32 idle = spiIdleTime(s);
    // Unsigned shifts: bits a stored value pushes past bit 7 are dropped.
    area[109] = quint8((quint32(s.csPolarity) << 7) | (quint32(s.clockEdge) << 6) | (idle ? 0x20u : 0u));
    // Three bits each: high 2 and low 5 give 0x25.
    area[110] = quint8(((quint32(s.setupNibbleHigh) & 7) << 4) | (quint32(s.setupNibbleLow) & 7));
    putU32(area, 111, quint32(idle));
    // Has to follow putU32, whose four bytes from 111 include this one.
    area[114] = quint8(spiDataBits(s) & 0x3F);
    // One bit is set: mode bit 3 gives 0x08.
    area[135] = quint8(1u << spiModeBit(s));
}

// csPolarity 0, clockEdge 1 and bitOrder 0 give the flags 0x94F; 8 data bits give 0x20064. The
// channels go in with the clock last, unlike in fillDeviceConfig, where it comes first.
void cSPIParam::buildDescriptor(quint8* d) const {
    const SPISettingsBlob& s = m_settings;
    quint16 flags = s.csPolarity == 0 ? 0x903 : 0x901;
    if (s.clockEdge == 1)
        flags |= 0x0C;
    if (s.bitOrder == 0)
        flags |= 0x40;
    writeLADescriptor(
        d, {0x5300, quint32(spiDataBits(s) - 4) | 0x20060u, 0x8008}, flags,
        {quint16(s.csChannel), quint16(s.sdiChannel), quint16(s.sdoChannel), quint16(s.clkChannel)});
}
