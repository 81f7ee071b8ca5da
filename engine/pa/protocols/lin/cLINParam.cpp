/*
 * Keeps the LIN settings valid and turns them into what the instrument and the LA decoder take.
 * takeParam converts and bounds a loaded blob first; fillDeviceConfig and buildDescriptor then
 * rely on its version, checksum and polarity codes without checking them against their lists
 * again.
 */
#include "engine/pa/protocols/lin/cLINParam.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/lin/LINTables.h"

#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {3, 1, "ID (PID)(h)", 100, false},
    {3, 4, "Data(h)", 250, true},
    {3, 4, "Check sum(h)", 50, false},
    {2, 1, "ASCII", 100, false},
    paInformationColumn(200),
    {},
};

const char kDecoderName[] = "LIN";

using namespace PABlobBytes;
// A combo-box code outside its list reads as its first entry.
qint32 bounded(qint32 code, qint32 last) {
    return code >= 0 && code <= last ? code : 0;
}
} // namespace

const int kLINColumnOrder[7] = {6, 0, 1, 2, 3, 4, 5};

const PAColumnInfo* linColumnTable() {
    return kColumns;
}

cLINParam::cLINParam() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cLINParam::setDefaults() {
    LINSettingsBlob& s = resetBlob({1600, 0x3FFF, 10000000, 9600});
    // Marks the current version coding, so that these defaults pass through takeParam unconverted.
    s.header.layoutSelector = 1;
    s.portMode = 5;
    s.baudRate = 9600;
    s.version = kLINVersion22;
}

bool cLINParam::takeParam(const void* blob) {
    const auto ready = [this] {
        setDataRate(m_settings.baudRate);
        setSampleRate(10000000);
    };
    return takeChecked(blob, ready, [this](quint64) -> const char* {
        LINSettingsBlob& s = m_settings;
        if (s.baudRate <= 0)
            return "The LIN settings hold no baud rate.";
        if (s.header.layoutSelector == 0) {
            // The older coding: 0 was LIN 1.3, everything else LIN 2.x.
            s.version = s.version == 0 ? kLINVersion13 : kLINVersion22;
        }
        // Set after the conversion so that it cannot run twice: a converted 0 (LIN 2.2) would be
        // taken for LIN 1.3 next time.
        s.header.layoutSelector = 1;
        s.version = bounded(s.version, kLINVersion13);
        s.checksum = bounded(s.checksum, 1);
        s.polarity = bounded(s.polarity, 1);
        return nullptr;
    });
}

bool cLINParam::getPortSelection(char* out, int) {
    return writePortSelection(out, m_settings.header.extPort != 0);
}

void cLINParam::fillDeviceConfig(quint8* area) const {
    const LINSettingsBlob& s = m_settings;
    std::memset(area, 0, kLINDeviceConfigSize);
    // A stored channel outside 0-15 gives an empty mask, not a shift past 16 bits.
    putU16(area, 0, paChannelBit(s.channel));
    area[129] = quint8(1u << (quint32(s.portMode) & 31));
    // The defaults (idle high, normal checksum, LIN 2.2) give 0x3E; idle low, enhanced and LIN 1.3
    // give 0xDE. LIN 2.0 and 2.2 send the same bit.
    quint32 mode = 0x1E;
    if (s.polarity)
        mode |= 0x80;
    if (s.checksum)
        mode |= 0x40;
    if (s.version != kLINVersion13)
        mode |= 0x20;
    area[110] = quint8(mode);
    const quint64 samples = samplesPerBit();
    putU32(area, 111, quint32(samples));
    // Byte 114 is covered by both four-byte writes, so swapping them would change what is sent
    // there.
    putU32(area, 114, quint32(samples / 2));
}

void cLINParam::buildDescriptor(quint8* d) const {
    const LINSettingsBlob& s = m_settings;
    // 9600 baud is stored as position 6, a rate outside the presets as 0. LIN 2.0 with the
    // enhanced checksum gives the flag word 0x2081.
    writeLADescriptor(d, {0, 0x543210, quint32(linBaudRatePosition(s.baudRate))},
                      quint16((quint32(s.version) & 3) | 0x80 | (s.checksum ? 0x2000 : 0)),
                      {quint16(s.channel)});
}
