/*
 * Builds trigger programs directly in the bytes of a setting and reads durations and widths back
 * from them. The timeout and width builders turn nanoseconds into clock ticks and check the ranges
 * before startPattern wipes the setting. A long timeout is spread over successive stages that test
 * the same level, while a width is two tick counts with the comparison code packed above the
 * first.
 */
#include "engine/triggers/LaTrigSetting.h"

#include <QtEndian>
#include <cstring>

namespace {

uchar* bytesOf(LA_TRIG_SETTING* s) {
    return reinterpret_cast<uchar*>(s->words);
}
const uchar* bytesOf(const LA_TRIG_SETTING& s) {
    return reinterpret_cast<const uchar*>(s.words);
}

void setDuration(LA_TRIG_SETTING* s, int stage, quint32 ticks) {
    qToLittleEndian<quint32>(ticks, bytesOf(s) + 52 + 4 * stage);
}

void startPattern(LA_TRIG_SETTING* setting, quint64* value, quint64* mask, bool takeFromSetting) {
    // The level words must be read before the reset below zeroes them.
    if (takeFromSetting) {
        *value = setting->words[kLaSetLevelValue];
        *mask = setting->words[kLaSetLevelMask];
    }
    initEmptyTriggerSetting(setting);
    setting->words[kLaSetControlA] = 1;
    setting->words[kLaSetStageEnable] = 1;
    setting->words[kLaSetLevelValue] = quint16(*value);
    setting->words[kLaSetLevelMask] = quint16(*mask);
}

} // namespace

void initEmptyTriggerSetting(LA_TRIG_SETTING* setting) {
    if (!setting)
        return;
    uchar* b = bytesOf(setting);
    std::memset(b, 0, sizeof *setting);
    // The code fills the top three bits of the first width's u64, so code 4 sets bit 63 alone.
    qToLittleEndian<quint64>(quint64(4) << 61, b + 4);
    std::memset(b + 52, 0xFF, 64);
}

void finishSingleLevelSetting(LA_TRIG_SETTING* setting) {
    if (!setting)
        return;
    setting->words[kLaSetTriggerStages] = 1;
    setting->words[kLaSetStageEnable] = 1;
    setting->words[kLaSetControlA] = 1;
}

quint32 laSettingDuration(const LA_TRIG_SETTING& setting, int stage) {
    if (stage < 0 || stage > 15)
        return 0;
    return qFromLittleEndian<quint32>(bytesOf(setting) + 52 + 4 * stage);
}

quint64 laSettingWidthTicks(const LA_TRIG_SETTING& setting, int which) {
    // The mask strips the comparison code that shares the first u64; a which other than 2 reads
    // the first width.
    return qFromLittleEndian<quint64>(bytesOf(setting) + (which == 2 ? 12 : 4)) & kLaWidthMaxTicks;
}

int laSettingWidthCode(const LA_TRIG_SETTING& setting) {
    return int(qFromLittleEndian<quint64>(bytesOf(setting) + 4) >> 61);
}

quint64 laTickPeriodNs(quint64 clockHz) {
    if (clockHz == 0)
        return 0;
    // The fraction is cut: 400 MHz gives 2 ns, not 2.5, and the builders divide by that.
    return quint64(1e9 / double(clockHz));
}

bool buildTimeoutSetting(LA_TRIG_SETTING* setting, quint64* value, quint64* mask, quint64 timeNs,
                         quint64 clockHz, bool takeFromSetting) {
    const quint64 period = laTickPeriodNs(clockHz);
    if (!setting || !value || !mask || period == 0)
        return false;
    quint64 ticks = timeNs / period;
    // This limit ends the loop below at stage 15 at the latest, so the shift by k stays within a
    // 16-bit word.
    if (ticks > kLaTimeoutMaxTicks)
        return false;
    startPattern(setting, value, mask, takeFromSetting);
    setting->words[kLaSetTimeoutB] = 1;
    setting->words[kLaSetTimeoutC] = 1;
    int k = 1;
    // Each stage takes up to 2^31 ticks and the rest moves on: 0x80000001 ticks put 0x80000000 on
    // stage 1 and 1 on stage 2, so k ends at 2 and the trigger word is 4. Exactly 2^31 ticks need
    // only stage 1.
    while (ticks > 0) {
        setting->words[kLaSetStageEnable + k] = quint16(1u << k);
        setting->words[kLaSetLevelValue + k] = quint16(*value);
        setting->words[kLaSetLevelMask + k] = quint16(*mask);
        if (ticks <= kLaTimeoutStageTicks) {
            setDuration(setting, k, quint32(ticks));
            break;
        }
        setDuration(setting, k, quint32(kLaTimeoutStageTicks));
        ticks -= kLaTimeoutStageTicks;
        ++k;
    }
    setting->words[kLaSetTriggerStages] = quint16(1u << k);
    return true;
}

bool buildWidthSetting(LA_TRIG_SETTING* setting, quint64* value, quint64* mask, quint64 t1Ns, quint64 t2Ns,
                       quint64 clockHz, quint32 code, bool takeFromSetting) {
    const quint64 period = laTickPeriodNs(clockHz);
    if (!setting || !value || !mask || period == 0)
        return false;
    const quint64 t1 = t1Ns / period;
    const quint64 t2 = t2Ns / period;
    // Keeping T1 within 36 bits also keeps it clear of the code in bits 61..63.
    if (t1 > kLaWidthMaxTicks || t2 > kLaWidthMaxTicks)
        return false;
    startPattern(setting, value, mask, takeFromSetting);
    uchar* b = bytesOf(setting);
    // Replaces the code 4 left by the reset.
    qToLittleEndian<quint64>((quint64(code & 7u) << 61) | t1, b + 4);
    qToLittleEndian<quint64>(t2, b + 12);
    return true;
}

int laStatePageIndex(const quint8* area, int pageCount) {
    if (!area)
        return -1;
    // Read as signed, so a stored 0xFF is -1 and is refused whatever pageCount is.
    const int index = qint8(area[0]);
    return index >= 0 && index < pageCount ? index : -1;
}
