#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/protocols/usb11/UsbNames.h"

#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {10, 9, "PID", 150, false},
    {6, 3, "Address", 100, false},
    {6, 3, "Endpoint", 100, false},
    {3, 4, "Data", 300, true},
    {2, 1, "Error", 100, false},
    paInformationColumn(400),
    {},
};

const char kDecoderName[] = "USB1.1";

// The record types 0..9 as rows of the protocol's PID names.
const int kUSB11PidRows[10] = {0, 2, 3, 1, 4, 5, 6, 7, 8, 9};

using namespace PABlobBytes;
} // namespace

const int kUSB11ColumnOrder[6] = {5, 0, 1, 2, 3, 4};

int usb11PidType(int pid) {
    for (int t = 0; t < 10; ++t)
        if (usb11::pidByte(kUSB11PidRows[t]) == pid)
            return t;
    return -1;
}

USB11Handler usb11PidHandler(int type) {
    switch (usb11::kPidNames[kUSB11PidRows[type >= 0 && type < 10 ? type : 0]].kind) {
    case usb11::PidKind::Token:
        return kUSB11Token;
    case usb11::PidKind::Data:
        return kUSB11Data;
    default:
        return kUSB11Handshake;
    }
}

const char* usb11PidTypeName(int type) {
    return type >= 0 && type < 10 ? usb11::pidName(kUSB11PidRows[type], usb11::NameReader::Module) : "";
}

const PAColumnInfo* usb11ColumnTable() {
    return kColumns;
}

QString usb11RecordTypeText(int type) {
    if (type == kUSB11InvalidPidType)
        return QStringLiteral("Invalid PID!!");
    if (type == kUSB11EopType)
        return QStringLiteral("EOP");
    return type >= 0 && type < 10 ? QString::fromLatin1(usb11PidTypeName(type)) : QString();
}

cUSB11Param::cUSB11Param() : cOneDescriptorParamOf(kDecoderName) {
    setDefaults();
}

void cUSB11Param::setDefaults() {
    USB11SettingsBlob& s = resetBlob({1600, 0x3FFF, 200000000, 12000000});
    s.setupShift = 6;
    s.fullSpeed = 1;
    s.dnChannel = 1;
}

const USB11RatePreset usb11DataRatePresets[] = {{"12000", 12000000}, {"1500", 1500000}, {"0", 0}};

void cUSB11Param::setBusRate(int rate) {
    setDataRate(rate);
    const bool full = rate > 2000000;
    m_settings.fullSpeed = full ? 1 : 0;
    setSampleRate(full ? 200000000 : 100000000);
}

void cUSB11Param::fillDeviceConfig(quint8* out) {
    std::memset(out, 0, kUSB11DeviceConfigSize);
    const USB11SettingsBlob& s = m_settings;
    // Channels outside 0-15 (a damaged blob) give an empty mask, not a shift past 16 bits.
    appendChannelMask(s.dpChannel, reinterpret_cast<quint16*>(out));
    appendChannelMask(s.dnChannel, nullptr);
    m_maskCursor = nullptr; // out belongs to the caller
    const bool full = s.fullSpeed != 0;
    // Full speed: the instrument counts in 1.5 Mbit/s bits whatever the data rate.
    const quint64 bit = full ? sampleRate() / 1500000 : samplesPerBit();
    // Saturated rather than cut to the low 8 bits: a slow rate must not
    // turn into a short bit time.
    const unsigned bitTime = unsigned(std::min<quint64>(bit, 255));
    out[109] = quint8(bitTime);
    out[110] = quint8(double(bitTime) * 0.5 + 0.5);
    out[111] = quint8((full ? 2 : 1) | 1);
    out[112] = s.setupShift >= 0 && s.setupShift < 8 ? quint8(1u << s.setupShift) : 0;
}

void cUSB11Param::buildDescriptor(quint8* d) const {
    const USB11SettingsBlob& s = m_settings;
    writeLADescriptor(d, {0, 0x5396BACDu, 0x00872190u}, quint16((s.fullSpeed ? 4 : 2) | 1),
                      {quint16(s.dpChannel), quint16(s.dnChannel)});
}
