#pragma once
// The report-save settings record: every choice of the report-save dialog,
// handed by value to the code that writes the file. The dialog itself and
// the HTML report settings are not here yet.
#include <QString>
#include <QtGlobal>

struct CURSOR_INFO;

class cPASaveCSVDat {
public:
    cPASaveCSVDat() { reset(); }
    void reset();
    void setCursorSource(CURSOR_INFO* info) { lpCursorFlags = info; }

    QString strFileName;
    QString strHtmlFolder;
    qint32 iTotalLines;
    qint32 iSplitLines;
    qint32 iColumnCount;
    quint8 fSaveSplit;
    quint8 fSaveRange;
    quint8 fCsv;
    quint8 fRowSelect;
    quint8 fColSelect;
    quint8 fAdvReport;
    quint8 fSplitTimestamp;
    quint8 fColSelectAllowed;
    quint8 fRangeAllowed;
    quint8 fNoHeader;
    quint64 u64ShownOptions;
    quint64 u64CheckedOptions;
    // The caller's cursor record (not owned): 26 shown flags, then the cursor
    // times in ps from byte 32 (entry 4 of it read as 64-bit words).
    CURSOR_INFO* lpCursorFlags;
    // Low four bits 0: the range ends are cursor letters (or 0 for the buffer
    // head / end); else report rows. Bit 4: the end is the start plus i64Duration.
    qint32 iRangeKind;
    qint32 iRangeFrom;
    qint32 iRangeTo;
    qint32 iColFrom;
    qint32 iColTo;
    quint64 i64Duration;
    quint8 fHtmlReport;
    qint32 iFileType;
    quint8 fLimitSize;
    qint32 iLimitBytes;
};

// Option bits of u64ShownOptions / u64CheckedOptions.
enum : quint64 {
    SAVE_OPT_TIME_IN_SECONDS = 1u << 0,
    SAVE_OPT_TIME_UNIT = 1u << 1,
    SAVE_OPT_ADV_REPORT = 1u << 2,
    SAVE_OPT_ROW_NUMBERS = 1u << 3,
    SAVE_OPT_SPLIT_TIMESTAMP = 1u << 4,
    SAVE_OPT_DURATION_NS = 1u << 5,
    SAVE_OPT_TIMESTAMP_COLUMN = 1u << 6,
};

// Name of part n of a split report: "_n" before the first "." of the file
// name (not of its folder), or at the end when the name has none.
QString splitFileName(const cPASaveCSVDat& settings, int n);
