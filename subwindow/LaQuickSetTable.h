#pragma once
// The protocols of the LA tool bar's quick-set menu and what choosing one
// proposes: the trigger type, whether the device may have a dedicated port
// for it, and the threshold.
#include <QtGlobal>

struct LaQuickSetRow {
    qint32 code;        // quick-set index; -1 ends the table
    qint32 triggerType; // trigger menu code
    const char* name;   // empty for the default row
    qint32 portFlags;   // 1 RS-485/422, 2 CAN, 4 I2C, 64 the protocol's own port
    qint32 threshold_mV;
};

// The table, ended by a row whose code is -1.
const LaQuickSetRow* laQuickSetTable();
// The row with this quick-set index; null when none has it.
const LaQuickSetRow* findLaQuickSetRow(int code);
