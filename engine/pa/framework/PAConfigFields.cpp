#include "engine/pa/framework/PAConfigFields.h"

#include <QtEndian>

namespace {
qint32 i32At(const quint8* b, int at) {
    return qFromLittleEndian<qint32>(b + at);
}
void putI32(quint8* b, int at, qint32 v) {
    qToLittleEndian<qint32>(v, b + at);
}
} // namespace

bool PAConfigFields::read(const void* blob, int size) {
    if (!fits(blob, size))
        return false;
    const auto* b = static_cast<const quint8*>(blob);
    repeatEnabled = b[kRepeatEnabled] != 0;
    repeatCount = i32At(b, kRepeatCount);
    pcMemLimitEnabled = b[kPcMemLimitEnabled] != 0;
    pcMemPercent = i32At(b, kPcMemPercent);
    deviceMemLimitEnabled = b[kDeviceMemLimitEnabled] != 0;
    deviceMemPercent = i32At(b, kDeviceMemPercent);
    lineLimitEnabled = b[kLineLimitEnabled] != 0;
    lineLimitMode = i32At(b, kLineLimitMode);
    customLineCount = i32At(b, kCustomLineCount);
    return true;
}

bool PAConfigFields::write(void* blob, int size) const {
    if (!fits(blob, size))
        return false;
    auto* b = static_cast<quint8*>(blob);
    b[kRepeatEnabled] = repeatEnabled ? 1 : 0;
    putI32(b, kRepeatCount, repeatCount);
    b[kPcMemLimitEnabled] = pcMemLimitEnabled ? 1 : 0;
    putI32(b, kPcMemPercent, pcMemPercent);
    b[kDeviceMemLimitEnabled] = deviceMemLimitEnabled ? 1 : 0;
    putI32(b, kDeviceMemPercent, deviceMemPercent);
    b[kLineLimitEnabled] = lineLimitEnabled ? 1 : 0;
    putI32(b, kLineLimitMode, lineLimitMode);
    if (lineLimitMode == kLineModeCustom)
        putI32(b, kCustomLineCount, customLineCount);
    return true;
}
