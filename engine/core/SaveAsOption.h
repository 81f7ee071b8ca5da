#pragma once
// The choices of the save-as dialog, copied by value into the save-as job.
#include <QString>

struct SAVE_AS_OPTION {
    // Bits of `options`.
    enum : int {
        IncludeHeader = 1 << 0,
        IncludeTimestamp = 1 << 1,
        TimeInSeconds = 1 << 2,
        IncludeTimeUnit = 1 << 3,
        SettingsOnly = 1 << 4,
    };
    QString fileName;
    int fileType = 0; // index in the dialog's type list, 0..10
    int rangeStart = 0;
    int rangeEnd = 0;
    int options = 0;
};
