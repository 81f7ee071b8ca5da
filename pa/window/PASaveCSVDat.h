#pragma once
// The report-save settings that the LA and PA windows share: what the save
// dialog asks and the report writers read.
#include <QString>
#include <QtGlobal>

struct CURSOR_INFO;

class cPASaveCSVDat {
public:
    static constexpr int kDefaultSplitLines = 32000;

    cPASaveCSVDat() { reset(); }
    cPASaveCSVDat(const cPASaveCSVDat&) = default;
    cPASaveCSVDat& operator=(const cPASaveCSVDat&) = default;

    void reset();
    // The cursor block the dialog's cursor-range choice reads (not owned).
    void setCursorSource(const CURSOR_INFO* cursors) { pCursorSource = cursors; }

    QString strFileName;
    qint64 i64RowCount;
    qint32 iColumnCount;
    qint32 iTimestampMode; // 0 or 3
    qint32 iFormatFlags;
    bool fSplit;
    qint32 iSplitLines;
    bool fRowRange;
    qint32 iRangeType; // 1 rows, 0 cursors, +16 duration end
    qint64 i64FirstRow;
    qint64 i64LastRow;
    bool fCsv;
    bool fTimeColumn;
    bool fReportStyle;
    bool fHtmlReport;
    bool fHtmlTitle;
    quint32 uiOptions; // 0x40 time stamps, 0x1 seconds
    const CURSOR_INFO* pCursorSource;
};

// The name of part n of a split report: "%1_%2.%3" from the file name up to
// its first ".", n and the rest. Only the file name is cut, never a folder.
QString splitFileName(const cPASaveCSVDat& settings, int n);
