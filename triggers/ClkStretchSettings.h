#pragma once
// The four clock-stretching values every I2C-family clause model carries and
// the clock-stretching dialog edits.
#include <QtGlobal>

struct ClkStretchSettings {
    bool fClkStretchTrig = false;
    bool fTimeoutCheck = false;
    bool fViolationCheck = false;
    quint32 uiTimeoutNs = 0;
};
