/*
 * Holds the defaults of a report save and names the parts of a split report. The constructor
 * leaves all fields to reset(), so a new plain field needs a line there.
 */
#include "pa/window/PASaveCSVDat.h"

void cPASaveCSVDat::reset() {
    strFileName.clear();
    i64RowCount = 0;
    iColumnCount = 0;
    iTimestampMode = 0;
    iFormatFlags = 0;
    fSplit = false;
    iSplitLines = kDefaultSplitLines;
    fRowRange = false;
    iRangeType = 1;
    i64FirstRow = -1;
    i64LastRow = -1;
    fCsv = true;
    fTimeColumn = true;
    fReportStyle = false;
    fHtmlReport = false;
    fHtmlTitle = false;
    uiOptions = 0;
    pCursorSource = nullptr;
}

QString splitFileName(const cPASaveCSVDat& settings, int n) {
    const QString& path = settings.strFileName;
    const int nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    // Searching from nameStart skips dots in folders: "a.b/log.tar.csv" with n = 2 gives
    // "a.b/log_2.tar.csv".
    const int dot = path.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return QStringLiteral("%1_%2").arg(path).arg(n);
    return QStringLiteral("%1_%2.%3").arg(path.left(dot)).arg(n).arg(path.mid(dot + 1));
}
