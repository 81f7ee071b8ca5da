#pragma once
// Second base of the LA report models: how their last export ended.
#include "engine/foundation/ReportFile.h"

#include <QtGlobal>

class FileSaveStatusRecord {
public:
    enum : qint32 { SaveOk = 0, SaveCannotOpen = 1, SaveNothing = 2 };
    qint32 lastSaveError = SaveOk;

protected:
    // Opens the file of an export; false, with the reason kept, when there is
    // nothing to save or the file cannot be created.
    bool beginSave(bool fHasData, ReportFile& file) {
        lastSaveError = !fHasData ? SaveNothing : file.open() ? SaveOk : SaveCannotOpen;
        return lastSaveError == SaveOk;
    }
    // Puts the written file in place; a failed write counts as a file that
    // could not be made, and the target is left as it was.
    bool endSave(ReportFile& file) {
        if (file.commit())
            return true;
        lastSaveError = SaveCannotOpen;
        return false;
    }
};
