#pragma once
// Second base of the LA report models: how their last export ended.
#include <QtGlobal>

class FileSaveStatusRecord {
public:
    enum : qint32 { SaveOk = 0, SaveCannotOpen = 1, SaveNothing = 2 };
    qint32 lastSaveError = SaveOk;
};
