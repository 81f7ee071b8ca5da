/*
 * Fills in the USB PD settings and turns them into two byte layouts: the capture set-up for the
 * device and the LA decoder descriptor. Both builders read m_settings, which setDefaults, setParam
 * and storeSeenSvids change. The last two hold m_blobMutex while they write, as the SVID list
 * comes from the capture worker.
 */
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include <QMutexLocker>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
const char kDecoderName[] = "USB PD";
const char kLabelName[] = "Decode";

using namespace PABlobBytes;
void putI64(quint8* p, int at, qint64 v) {
    qToLittleEndian<qint64>(v, p + at);
}

// A count that does not fit the 8-bit (or 16-bit) device field saturates.
quint8 saturate8(double v) {
    // NaN and negative values fail both tests and give 0. The rest is cut, not rounded, so a
    // caller that wants rounding adds 0.5 first.
    return v >= 255.0 ? 255 : v > 0 ? quint8(v) : 0;
}
quint16 saturate16(double v) {
    return v >= 65535.0 ? 65535 : v > 0 ? quint16(v) : 0;
}
} // namespace

cUSB_PDParam::cUSB_PDParam() {
    setDefaults();
}

// Takes no lock: setParam may come here with m_blobMutex held, and locking a QMutex twice in one
// thread would deadlock.
void cUSB_PDParam::setDefaults() {
    // Data rate twice the 300 kbit/s bit rate.
    USBPDSettingsBlob& s = resetBlob({500, 0, 10000000, 600000});
    auto* raw = reinterpret_cast<quint8*>(&s);
    putI64(raw, 32, -1);
    putI64(raw, 40, -1);
    raw[48] = quint8((raw[48] & ~0x0E) | 1);
    s.setupExponent = 6;
    s.cc2Channel = 1;
}

bool cUSB_PDParam::setParam(const void* blob) {
    QMutexLocker lock(&m_blobMutex);
    return cProtocolParamOf::setParam(blob);
}

quint8* cUSB_PDParam::buildDeviceConfig() {
    quint8 area[kUSBPDDeviceConfigSize] = {};
    const USBPDSettingsBlob& s = m_settings;
    // Channels outside 0-15 give an empty mask rather than a shift past 16 bits.
    putChannelPair(area, s.cc1Channel, s.cc2Channel, false);
    const double rate = double(quint64(s.header.sampleRate));
    // A data rate of 0 (a damaged blob) gives zero counts, not a division by 0.
    const double perHalfBit = s.header.dataRate > 0 ? rate / double(s.header.dataRate) : 0.0;
    // At 10 MHz and a data rate of 600000 a half bit is 16.67 samples: half is 17, quarter is 8.83
    // cut to 8, and byte 113 becomes 125 / 8 = 15.
    const quint16 half = saturate16(perHalfBit + 0.5);
    const quint16 quarter = saturate16(perHalfBit * 0.5 + 0.5);
    putU16(area, 109, half);
    putU16(area, 111, quarter);
    area[113] = quarter && rate > 0 ? saturate8((12.5 / (1e6 / rate)) / double(quarter)) : 0;
    area[114] = quint8((s.setupExponent >= 0 && s.setupExponent < 8 ? 1u << s.setupExponent : 0u) | 2u);
    area[115] = 0xC0;
    return newCopy(area, kUSBPDDeviceConfigSize);
}

void cUSB_PDParam::buildDescriptor(quint8* d) const {
    const USBPDSettingsBlob& s = m_settings;
    writeLADescriptor(d, {s.show5b ? 0x80000000u : 0u, 0x543210, 0}, 5,
                      {quint16(s.cc1Channel), quint16(s.cc2Channel)});
}

int cUSB_PDParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                      void* extra) {
    // The names go out before the size check, so a call without a buffer still gets them although
    // it returns 0.
    writeNameSlot(nameOut, 0, kDecoderName);
    writeNameSlot(extra, 0, kLabelName);
    if (!out || len < unsigned(kUSBPDShortDescriptorSize))
        return 0;
    quint8 d[kUSBPDDescriptorSize];
    buildDescriptor(d);
    std::memcpy(out, d,
                len >= unsigned(kUSBPDDescriptorSize) ? kUSBPDDescriptorSize : kUSBPDShortDescriptorSize);
    return 1;
}

void cUSB_PDParam::storeSeenSvids(const qint32* svids, int count) {
    QMutexLocker lock(&m_blobMutex);
    const int n = std::max(0, std::min(count, kUSBPDSvidCapacity));
    if (n > 0 && svids)
        std::memcpy(m_settings.svids, svids, size_t(n) * sizeof(qint32));
    // Slots past n keep their older contents; svidCount alone tells how many are valid.
    m_settings.svidCount = n;
}
