#include "engine/pa/protocols/profibus/cProfiBusParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,          {2, 1, "Frame (Hex)", 150, true}, {1, 2, "Frame (Dec)", 100, false},
    {2, 1, "Error", 100, false}, paInformationColumn(400),         {},
};

const char kDecoderName[] = "ProfiBus";

using namespace PABlobBytes;
} // namespace

const int kProfiBusColumnOrder[4] = {3, 0, 1, 2};

const PAColumnInfo* profiBusColumnTable() {
    return kColumns;
}

cProfiBusParam::cProfiBusParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cProfiBusParam::setDefaults() {
    resetBlob({1600, 0x0FFF, 10000000, 9600}).portMode = 6;
}

void cProfiBusParam::fillDeviceConfig(quint8* area) {
    const ProfiBusSettingsBlob& s = m_settings;
    std::memset(area, 0, kProfiBusDeviceConfigSize);
    const bool port = s.header.extPort != 0;
    // A stored channel outside 0-15 gives an empty mask, not a shift past 16 bits.
    appendChannelMask(port ? kProfiBusPortChannel : s.channel, reinterpret_cast<quint16*>(area));
    if (port)
        appendChannelMask(kProfiBusPortChannel + 1, nullptr);
    m_maskCursor = nullptr; // the area belongs to the caller
    // Both timing fields saturate at 16 bits (a baud rate from a file may be
    // far below the page's range).
    const quint64 bit = samplesPerBit();
    putU16(area, 109, quint16(std::min<quint64>(bit, 0xFFFF)));
    putU16(area, 111, quint16(std::min<quint64>(bit >> 1, 0xFFFF)));
    area[113] = s.portMode >= 0 && s.portMode < 8 ? quint8(1u << s.portMode) : 0;
    area[114] = s.polarity == 1 ? 0x80 : 0;
}

void cProfiBusParam::buildDescriptor(quint8* d) const {
    const ProfiBusSettingsBlob& s = m_settings;
    writeLADescriptor(
        d, {0x54321000u, 0x0CBA9876u | (s.polarity == 1 ? 0x40000000u : 0u), quint32(s.header.dataRate)}, 1,
        {quint16(s.header.extPort ? kProfiBusPortDecodeChannel : s.channel)});
}
