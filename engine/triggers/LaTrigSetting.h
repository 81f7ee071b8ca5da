#pragma once
// The basic LA trigger program (single level, timeout, width) as its dialogs
// build it, the two time-to-tick builders and the dialog-state records the
// basic dialogs keep in the trigger block from byte 112 on.
#include "engine/triggerblock/TriggerBlock.h"

// Word indexes of the program (word k lies at byte 2k).
constexpr int kLaSetStageEnable = 10;   // byte 20, one word per stage
constexpr int kLaSetDuration = 26;      // byte 52, one u32 per stage
constexpr int kLaSetControlA = 59;      // byte 118
constexpr int kLaSetTimeoutB = 60;      // byte 120
constexpr int kLaSetTriggerStages = 61; // byte 122
constexpr int kLaSetTimeoutC = 62;      // byte 124
constexpr int kLaSetLevelValue = 64;    // byte 128
constexpr int kLaSetLevelMask = 80;     // byte 160
constexpr int kLaSetRising = 96;        // byte 192
constexpr int kLaSetFalling = 112;      // byte 224

constexpr quint64 kLaTimeoutMaxTicks = 0x780000000ull; // 15 stages of 2^31
constexpr quint64 kLaTimeoutStageTicks = 0x80000000ull;
constexpr quint64 kLaWidthMaxTicks = 0xFFFFFFFFFull; // 36 bits

// All zero but width comparison code 4 and no duration on any stage; every
// builder starts from it.
void initEmptyTriggerSetting(LA_TRIG_SETTING* setting);
// A single-level program around the stage-0 condition words already in it:
// stage 0 enabled and firing, word 118 = 1.
void finishSingleLevelSetting(LA_TRIG_SETTING* setting);

quint32 laSettingDuration(const LA_TRIG_SETTING& setting, int stage);
quint64 laSettingWidthTicks(const LA_TRIG_SETTING& setting, int which); // 1 or 2
int laSettingWidthCode(const LA_TRIG_SETTING& setting);

// Whole nanoseconds of one clock tick; 0 for a clock of 0 or above 1 GHz,
// which the builders refuse rather than divide by it.
quint64 laTickPeriodNs(quint64 clockHz);

// Both return false and leave setting, value and mask untouched when a tick
// count is out of range or the period is 0; else they rewrite the setting.
// takeFromSetting: value and mask come from the setting's stage-0 level
// words. Only bits 0..15 of value and mask reach the program.
bool buildTimeoutSetting(LA_TRIG_SETTING* setting, quint64* value, quint64* mask, quint64 timeNs,
                         quint64 clockHz, bool takeFromSetting);
bool buildWidthSetting(LA_TRIG_SETTING* setting, quint64* value, quint64* mask, quint64 t1Ns, quint64 t2Ns,
                       quint64 clockHz, quint32 code, bool takeFromSetting);

// Dialog state of the timeout dialog at TRIG +112.
#pragma pack(push, 1)
struct LA_TIMEOUT_STATE {
    qint64 value;
    quint64 timeNs;
    qint32 unit; // 1 ns, 2 us, 3 ms, 4 s
    char label[32];
    quint8 flags; // bit 0: "Match" unchecked
    quint8 reserved[3];
};
struct LA_WIDTH_STATE {
    qint64 value;
    quint64 t1Ns;
    quint64 t2Ns;
    qint32 t1Unit;
    qint32 t2Unit;
    qint32 condition; // 0..5
    char label[32];
};
#pragma pack(pop)
static_assert(sizeof(LA_TIMEOUT_STATE) == 56, "the timeout state is 56 bytes");
static_assert(sizeof(LA_WIDTH_STATE) == 68, "the width state is 68 bytes");
static_assert(sizeof(LA_WIDTH_STATE) <= sizeof(TRIG::parameters), "states fit the parameter area");

// A stored time unit outside 1..4 counts as ns.
inline int laStateUnit(qint32 unit) {
    return unit >= 1 && unit <= 4 ? unit : 1;
}
// The page byte of the single-level dialog: the stored index when it names
// one of pageCount pages, else -1 (the area comes from settings and capture
// files, so it is not trusted).
int laStatePageIndex(const quint8* area, int pageCount);
