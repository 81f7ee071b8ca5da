#pragma once
// The software glitch filter's settings, saved raw (160 bytes, little-endian)
// in the capture settings block.
#include <QtGlobal>
#include <cstddef>

class QWidget;

struct SWFilterSetting {
    quint8 fEnable[128]; // 1 = filter channel i
    qint32 iType;        // unit of dPara: 0 samples, 1 ms, 2 us, 3 ns
    quint8 reserved132[4];
    double dPara; // width in the unit iType
    quint8 reserved144[9];
    quint8 fValid; // 0: the next pass runs with width 0
    quint8 reserved154[6];
};
static_assert(sizeof(SWFilterSetting) == 160, "the software filter record is 160 bytes");
static_assert(offsetof(SWFilterSetting, iType) == 128, "unit at 128");
static_assert(offsetof(SWFilterSetting, dPara) == 136, "width at 136");
static_assert(offsetof(SWFilterSetting, fValid) == 153, "valid flag at 153");

// Runs the software filter dialog on the setting's channels, unit and width
// (changed only when accepted) for the channel count; true when accepted.
// The dialogs' layer installs it; without one nothing is asked.
using SWFilterDialogRunner = bool (*)(SWFilterSetting* setting, int channelCount, QWidget* parent);
void setSWFilterDialogRunner(SWFilterDialogRunner runner);
