/*
 * Sets the defaults of the report-save settings and derives the file names of a split report from
 * them.
 */
#include "engine/reports/cPASaveCSVDat.h"

void cPASaveCSVDat::reset() {
    strFileName.clear();
    strHtmlFolder.clear();
    iTotalLines = 0;
    iSplitLines = 32000;
    iColumnCount = 0;
    fSaveSplit = fSaveRange = fCsv = fRowSelect = fColSelect = 0;
    fAdvReport = fSplitTimestamp = 0;
    fColSelectAllowed = fRangeAllowed = 1;
    fNoHeader = 0;
    u64ShownOptions = 52;
    // 84 is 4 + 16 + 64: advanced report, split timestamp and timestamp column.
    u64CheckedOptions = 84;
    lpCursorFlags = nullptr;
    iRangeKind = 1;
    iRangeFrom = iRangeTo = -1;
    iColFrom = iColTo = -1;
    i64Duration = 0;
    fHtmlReport = 0;
    iFileType = 0;
    fLimitSize = 0;
    iLimitBytes = 64;
}

QString splitFileName(const cPASaveCSVDat& settings, int n) {
    const QString& path = settings.strFileName;
    const int nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    // The search starts after the last separator of either kind, so with n = 2 "/a.b/out.x.csv"
    // becomes "/a.b/out_2.x.csv".
    const int dot = path.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return QStringLiteral("%1_%2").arg(path).arg(n);
    return QStringLiteral("%1_%2.%3").arg(path.left(dot)).arg(n).arg(path.mid(dot + 1));
}
