#include "app/remote/RemoteReportSetup.h"

#include "engine/remote/RemoteParameters.h"
#include "engine/core/ShellHelpers.h"

#include <cmath>
#include <limits>

namespace remotecmd {

namespace {

constexpr qint64 kIntMin = std::numeric_limits<qint32>::min();
constexpr qint64 kIntMax = std::numeric_limits<qint32>::max();

bool isOption(const QString& text, const char* word) {
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The whole number at para[index] when it is one that fits 32 bits.
bool wholeAt(const QStringList& para, int index, qint32* value) {
    const RemoteNumber n = wholeParameter(para, index, kIntMin, kIntMax);
    if (n.ok())
        *value = qint32(n.value);
    return n.ok();
}

// An option word ("-" and a letter), as opposed to a negative number.
bool isOptionWord(const QString& text) {
    return text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1).isLetter();
}

bool isWholeLabel(const CustRptColumn& c) {
    return c.kind == CustRptColumn::kLabelValue;
}

} // namespace

// ---- the prepared column list ----

QString fetchLabelList(const CustomReportFetch& list) {
    QStringList names;
    for (const CustRptColumn& c : list.entries) {
        const QString name = c.label();
        if (!names.contains(name))
            names << name;
    }
    return names.join(QLatin1Char(','));
}

int fetchColumnList(const CustomReportFetch& list, const QStringList& para, QString* out) {
    out->clear();
    if (para.isEmpty())
        return 1015;
    const QString& label = para.at(0);
    QStringList columns;
    bool wholeLabel = false;
    for (const CustRptColumn& c : list.entries) {
        if (c.label() != label)
            continue;
        if (isWholeLabel(c))
            wholeLabel = true;
        else
            columns << c.column();
    }
    if (columns.isEmpty() && wholeLabel)
        return 1033;
    *out = columns.join(QLatin1Char(','));
    return 1;
}

void fetchClearSelection(CustomReportFetch& list) {
    for (CustRptColumn& c : list.entries)
        c.order = -1;
    list.counter = 0;
}

int fetchSelect(CustomReportFetch& list, const QStringList& para) {
    if (para.isEmpty())
        return 1015;
    for (const QString& item : para) {
        const int colon = item.indexOf(QLatin1Char(':'));
        QString label = item, column;
        if (colon < 0) {
            if (item.isEmpty())
                return 1015;
        } else {
            label = item.left(colon);
            column = item.mid(colon + 1);
            if (label.isEmpty() || column.isEmpty())
                return 1030;
        }
        CustRptColumn* found = nullptr;
        for (CustRptColumn& c : list.entries) {
            if (c.label() == label && (colon < 0 || c.column() == column)) {
                found = &c;
                break;
            }
        }
        if (!found)
            return 1031;
        if (found->order >= 0)
            return 1032;
        found->order = list.counter++;
    }
    return 0;
}

// ---- report-save options ----

int readLaSaveOptions(const QStringList& para, bool measurement, int rowCount, CURSOR_INFO* cursors,
                      cPASaveCSVDat* out) {
    enum Kind { Row, Cursor, Duration };
    Kind beginKind = Row, endKind = Row;
    qint32 begin = 0, end = rowCount;
    quint64 duration = 0;
    bool rangeGiven = false, noTimestamps = false, seconds = false, noHeader = false;

    const QString fileName = para.value(0);
    // A value that follows an option word is looked at as a word too.
    for (int i = 1; i < para.size(); ++i) {
        const QString& p = para.at(i);
        const bool isBegin = isOption(p, "-BEGIN");
        const bool hasValue = i + 1 < para.size();
        if (isBegin || isOption(p, "-END")) {
            if (!hasValue)
                continue;
            rangeGiven = true;
            const QString& v = para.at(i + 1);
            qint32& target = isBegin ? begin : end;
            Kind& kind = isBegin ? beginKind : endKind;
            qint32 row = 0;
            if (measurement) {
                // Rows only; a value that is no row starts the range at the top.
                if (wholeAt(para, i + 1, &row))
                    target = row;
                else
                    begin = 0;
            } else if (v.startsWith(QLatin1String("CURSOR"), Qt::CaseInsensitive)) {
                const ushort letter = v.size() > 6 ? v.at(6).toUpper().unicode() : 0;
                if (letter >= 'A' && letter <= 'Z') {
                    target = letter;
                    kind = Cursor;
                }
            } else if (wholeAt(para, i + 1, &row)) {
                target = row;
                kind = Row;
            }
        } else if (!measurement && isOption(p, "-DURATION")) {
            if (!hasValue)
                continue;
            rangeGiven = true;
            double ps = 0;
            // Picoseconds that a 64-bit count holds; anything else is ignored.
            if (parseTimeWithUnit(para.at(i + 1), &ps) && std::isfinite(ps) && ps >= 0 && ps < 9.2e18) {
                duration = quint64(std::llround(ps));
                endKind = Duration;
            }
        } else if (isOption(p, "-NOTS")) {
            noTimestamps = true;
        } else if (isOption(p, "-USESEC")) {
            seconds = true;
        } else if (isOption(p, "-NOHEADER")) {
            noHeader = true;
        }
    }

    if (endKind != Duration && endKind != beginKind)
        return 1021;
    if (fileName.isEmpty())
        return 1010;

    cPASaveCSVDat s;
    s.strFileName = fileName;
    s.iSplitLines = 0;
    s.fSaveSplit = 0;
    s.fSaveRange = rangeGiven ? 1 : 0;
    s.fCsv = fileName.endsWith(QLatin1String(".CSV")) ? 1 : 0;
    s.fNoHeader = noHeader ? 1 : 0;
    s.u64CheckedOptions =
        (noTimestamps ? 0 : SAVE_OPT_TIMESTAMP_COLUMN) | (seconds ? SAVE_OPT_TIME_IN_SECONDS : 0);
    s.setCursorSource(cursors);
    s.iRangeKind = (beginKind == Cursor ? 0 : 1) + (endKind == Duration ? 16 : 0);
    s.iRangeFrom = begin;
    s.iRangeTo = end;
    s.iColFrom = -1;
    s.iColTo = -1;
    s.i64Duration = measurement ? 0 : duration;
    *out = s;
    return 0;
}

int readPaSaveOptions(const QStringList& para, int rows, int columns, cPASaveCSVDat* out) {
    const QString fileName = para.value(0);
    if (fileName.isEmpty())
        return 1010;
    bool splitOrRange = false, advanced = false, splitByDuration = false;
    qint32 splitLines = 0;
    qint32 range[4] = {1, rows - 1, columns, columns};
    for (int i = 1; i < para.size(); ++i) {
        const QString& p = para.at(i);
        if (isOption(p, "-SAVEALL")) {
            splitOrRange = false;
        } else if (isOption(p, "-SAVESPLIT")) {
            if (i + 1 >= para.size())
                continue;
            qint32 n = 0;
            // A count below one line would split the report into nothing
            // (or into one file per line): not a line count.
            if (wholeAt(para, i + 1, &n) && n >= 1) {
                splitLines = n;
                splitOrRange = true;
            } else {
                splitLines = 0;
            }
        } else if (isOption(p, "-SAVERANGE")) {
            // First and last row, then first and last column, each inside the
            // list; the next option word ends the values. A value that is no
            // such index refuses the save rather than writing another range.
            for (int k = 0; k < 4 && i + 1 + k < para.size(); ++k) {
                if (isOptionWord(para.at(i + 1 + k)))
                    break;
                const qint64 count = k < 2 ? rows : columns;
                const RemoteNumber n = wholeParameter(para, i + 1 + k, 0, count - 1);
                if (!n.ok())
                    return 1013;
                range[k] = qint32(n.value);
                splitOrRange = true;
            }
        } else if (isOption(p, "-ADVRPT")) {
            advanced = true;
        } else if (isOption(p, "-SPLITDUR")) {
            splitByDuration = true;
        }
    }

    cPASaveCSVDat s;
    s.strFileName = fileName;
    s.fCsv = fileName.endsWith(QLatin1String(".CSV")) ? 1 : 0;
    s.fAdvReport = advanced ? 1 : 0;
    s.fSplitTimestamp = splitByDuration ? 1 : 0;
    s.iRangeKind = 1;
    s.iTotalLines = rows;
    s.iColumnCount = columns;
    s.iSplitLines = splitLines;
    s.iRangeFrom = range[0];
    s.iRangeTo = range[1];
    s.iColFrom = range[2];
    s.iColTo = range[3];
    // One mode flag for both forms; a split line count tells a split. The
    // machinery takes a range as first and last row and first and last
    // column (0-based, within the list); a column pair wholly outside the
    // list, as the defaults are, keeps every column.
    s.fSaveSplit = splitOrRange && splitLines > 0 ? 1 : 0;
    if (splitOrRange && splitLines == 0) {
        s.fSaveRange = 1;
        s.fRowSelect = rows > 0 ? 1 : 0;
        s.iRangeFrom = qBound(0, qMin(range[0], range[1]), qMax(0, rows - 1));
        s.iRangeTo = qBound(0, qMax(range[0], range[1]), qMax(0, rows - 1));
        const qint32 c0 = qMin(range[2], range[3]), c1 = qMax(range[2], range[3]);
        if (c1 >= 0 && c0 < columns) {
            s.fColSelect = 1;
            s.iColFrom = qMax(0, c0);
            s.iColTo = qMin(columns - 1, c1);
        }
    }
    *out = s;
    return 0;
}

} // namespace remotecmd
