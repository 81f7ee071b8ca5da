/*
 * Checks the CAN settings and turns them into the two forms that leave this class: the LA decoder
 * descriptor and the capture set-up. takeParam lets the base take a blob and has problemOf judge
 * the result. Both builders read m_settings anew on each call, so a changed setting shows up only
 * in the next descriptor or set-up.
 */
#include "engine/pa/protocols/can/cCANParam.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
using namespace PABlobBytes;
// A sample count for a 16-bit device field: never negative, never wrapped.
quint16 field16(double v) {
    // The limits are tested before the cast because converting an out-of-range double to quint16
    // is undefined in C++.
    return v <= 0 ? 0 : v >= 65535.0 ? 65535 : quint16(v);
}
// truncate(samples x sample point / 100.0)
quint16 samplePosition(quint64 samples, int percent) {
    // 200 samples at 80 percent give position 160.
    return field16(double(samples) * double(percent) / 100.0);
}

const char* problemOf(const CANSettingsBlob& s, quint64 storedRate) {
    if (storedRate == 0)
        return "The CAN settings hold no sample rate.";
    if (s.header.dataRate <= 0)
        return "The CAN settings hold no bit rate.";
    // The data-phase rate matters only with CAN FD on, so a classic CAN blob may hold 0 there.
    if (s.canFd && s.dataPhaseRate <= 0)
        return "The CAN settings hold no CAN FD data-phase rate.";
    return nullptr;
}
} // namespace

cCANParam::cCANParam() {
    std::memset(m_config, 0, sizeof m_config);
    setDefaults();
}

void cCANParam::setDefaults() {
    CANSettingsBlob& s = resetBlob({1900, 0x8000, 100000000, 500000, 1});
    s.isoCrc = 1;
    s.dataPhaseRate = 1000;
    s.samplePoint = 80;
    s.mode = 5;
}

bool cCANParam::takeParam(const void* blob) {
    // The base keeps the current rate for a stored 0, which here is an error.
    return takeChecked(
        blob, [] {}, [this](quint64 storedRate) { return problemOf(m_settings, storedRate); });
}

bool cCANParam::getPortSelection(char* out, int) {
    return writePortSelection(out, m_settings.header.extPort != 0);
}

int cCANParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerOneDescriptor(out, len, nameOut, "CAN", kCANDecodeDescriptorSize, [this](quint8* d) {
        const CANSettingsBlob& s = m_settings;
        quint32 option = 0x25;
        if (s.canFd) {
            // Steps of 500 kbit/s above 500 in bits 10..15.
            const int steps = std::clamp((s.dataPhaseRate - 500) / 500, 0, 63);
            // A data-phase rate of 2000 gives (2000 - 500) / 500 = 3 steps and the option 0xCA5;
            // the clamp keeps the steps within their six bits.
            option = quint32(steps) << 10 | 0xA5;
        }
        if (!s.isoCrc)
            option |= 0x100;
        // The bit rate travels in kbit/s in the upper half of the first word, so 500000 is stored
        // as 500 << 16. The dedicated port is given as 11, one past the last LA channel.
        writeLADescriptor(d,
                          {quint32(std::clamp(s.header.dataRate / 1000, 0, 0xFFFF)) << 16, 0x76543210u,
                           0x00ECBA98u, quint32(s.samplePoint)},
                          quint16(option), {quint16(s.header.extPort ? 11 : s.channel)});
    });
}

quint8* cCANParam::buildDeviceConfig() {
    const CANSettingsBlob& s = m_settings;
    quint8* area = m_config;
    std::memset(area, 0, sizeof m_config);
    // 0x8000 (the dedicated port) is the mask of channel 15.
    appendChannelMask(s.header.extPort ? 15 : s.channel, reinterpret_cast<quint16*>(area));
    m_maskCursor = nullptr;
    // Mode 5 sets 0x20. The & 31 keeps the shift count valid for a 32-bit value whatever the blob
    // holds.
    area[109] = quint8(1u << (quint32(s.mode) & 31));
    const quint64 samples = samplesPerBit();
    putU16(area, 111, field16(double(samples)));
    putU16(area, 113, samplePosition(samples, s.samplePoint));
    area[110] = 0x7F;
    if (s.canFd) {
        // Rates are checked before they divide: a rate of 0 gives 0 samples.
        const quint64 rate = std::min<quint64>(s.header.sampleRate, kPAMaxSampleRate);
        // Rounds the rate to one that a whole divider of the maximum yields: with a maximum of
        // 1000, a rate of 300 gives divider 3 and 333. The min above keeps the divider at 1 or
        // more, so the outer division never meets 0.
        const quint64 whole = rate ? kPAMaxSampleRate / (kPAMaxSampleRate / rate) : 0;
        const quint64 bitRate = s.dataPhaseRate > 0 ? quint64(s.dataPhaseRate) * 1000 : 0;
        const quint64 dataSamples = bitRate ? whole / bitRate : 0;
        putU16(area, 115, field16(double(dataSamples)));
        // With CAN FD the data-phase sample position is fixed at half a bit; samplePoint applies
        // to the nominal bit rate only.
        putU16(area, 117, field16(double(dataSamples >> 1)));
    } else {
        putU16(area, 115, field16(double(samples)));
        putU16(area, 117, samplePosition(samples, s.samplePoint));
    }
    area[119] = s.isoCrc ? 0x40 : 0;
    return newCopy(area, kCANDeviceConfigSize);
}
