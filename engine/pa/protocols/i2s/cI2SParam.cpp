#include "engine/pa/protocols/i2s/cI2SParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <algorithm>
#include <cstring>

namespace {
// format, value type, name, width, stretch. The sample stays a number in
// the record (with its width); the row's raw-data text writes it in hex
// when it is shown.
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {10, 9, "Status", 130, false},
    {12, 10, "Data(h)", 450, true},
    paInformationColumn(200),
    {},
};

const char kDecoderName[] = "I2S";

using namespace PABlobBytes;
} // namespace

const int kI2SColumnOrder[5] = {4, 0, 1, 2, 3};

const PAColumnInfo* i2sColumnTable() {
    return kColumns;
}

cI2SParam::cI2SParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cI2SParam::setDefaults() {
    I2SSettingsBlob& s = resetBlob({1600, 0xFFFF, 10000000});
    s.modeBit = 6;
    s.clkChannel = 0;
    s.wsChannel = 1;
    s.dataChannel = 2;
    s.always1 = 1;
    s.dataBitsIndex = 15;
}

int cI2SParam::bitsPerSample() const {
    return std::clamp<qint32>(m_settings.dataBitsIndex, 0, 31) + 1;
}

void cI2SParam::fillDeviceConfig(quint8* area) {
    const I2SSettingsBlob& s = m_settings;
    std::memset(area, 0, kI2SDeviceConfigSize);
    // CLK restarts the list at 0, WS and DATA follow; a channel outside 0-15
    // gives an empty mask.
    appendChannelMask(s.clkChannel, reinterpret_cast<quint16*>(area));
    appendChannelMask(s.wsChannel, nullptr);
    appendChannelMask(s.dataChannel, nullptr);
    m_maskCursor = nullptr; // the area belongs to the caller
    area[20] = quint8(quint32(s.latchEdge) << 3 | 0x04 | (s.i2sMode == kI2SModePCM ? 0x02 : 0));
    putU16(area, 21, s.i2sMode == kI2SModeLeftJustified || s.i2sMode == kI2SModeTDM ? 0xFFFF : 0);
    area[23] = quint8(bitsPerSample() - 1);
    area[40] = quint8(1u << (quint32(s.modeBit) & 7));
}

void cI2SParam::buildDescriptor(quint8* d) const {
    const I2SSettingsBlob& s = m_settings;
    const quint32 m = s.i2sMode == kI2SModeTDM ? 4 : quint32(s.i2sMode);
    writeLADescriptor(d, {(quint32(bitsPerSample()) & 0xFF) | 0x120000u | m << 24}, 1,
                      {quint16(s.clkChannel), quint16(s.wsChannel), quint16(s.dataChannel)});
}
