// Report queries: the LA decode, customized, measurement and transition
// reports, the LA window's pane sizes and the PA report.
#include "app/remote/RemoteCommands.h"
#include "app/remote/RemoteWindowAccess.h"

#include "engine/waveform/ChInfo.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "subwindow/MainWindowServices.h"

#include <QAbstractItemModel>
#include <QSplitter>

#include <functional>
#include <limits>

using namespace remotecmd;

namespace {

// Puts a count into the reply and returns the 1 that marks an answer with text, so that callers
// can return its result directly.
int number(RemoteReply& reply, int n) {
    reply.text = QString::number(n);
    return 1;
}

// An invalid QVariant, which a model returns for a cell without data, becomes an empty text and
// still counts as an answer.
int text(RemoteReply& reply, const QVariant& v) {
    reply.text = v.toString();
    return 1;
}

// The int limits held as qint64. A number accepted between them can be cast to int without loss.
constexpr qint64 kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

// Row and column of a DATA? query: -1 each when fewer than two are given.
// False for a text that is no whole number: no cell, not cell 0.
bool cellOf(const QStringList& para, int* row, int* column) {
    *row = *column = -1;
    // Too few parameters are not an error here; the -1 pair is left for the caller's own range
    // check to refuse.
    if (para.size() < 2)
        return true;
    // Negative numbers pass as well, since this step only tells numbers from other text. Whether
    // the cell exists is decided by inside().
    const RemoteNumber r = wholeParameter(para, 0, kIntMin, kIntMax);
    const RemoteNumber c = wholeParameter(para, 1, kIntMin, kIntMax);
    if (!r.ok() || !c.ok())
        return false;
    *row = int(r.value);
    *column = int(c.value);
    return true;
}

// Needs a model that is not null; callers test for that first.
bool inside(const QAbstractItemModel* m, int row, int column) {
    return row >= 0 && column >= 0 && row < m->rowCount() && column < m->columnCount();
}

// The column of a COLUMNHEADER? query; -1 (outside every report) when none
// is given or the text is no whole number.
int columnParameter(const QStringList& para) {
    const RemoteNumber c = wholeParameter(para, 0, kIntMin, kIntMax);
    return c.ok() ? int(c.value) : -1;
}

// ---- decode and customized report ----

int decodeName(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    int checked = -1;
    const QStringList entries = remotewin::laDecodeReportMenu(w, &checked);
    // checked keeps its -1 when no entry is marked, so this one test covers both an empty menu and
    // a menu without a choice.
    if (checked < 0 || checked >= entries.size())
        return 2;
    r.text = entries.at(checked);
    return 1;
}

int reportRows(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    QAbstractItemModel* m = remotewin::laReportTableModel(w);
    // No table counts as 0 rows and is a normal answer, whereas asking for a cell of it gives
    // 1007.
    return number(r, m ? m->rowCount() : 0);
}

int reportColumns(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    QAbstractItemModel* m = remotewin::laReportTableModel(w);
    return number(r, m ? m->columnCount() : 0);
}

// The text of the cell the parameters name in a report's model; `noReport`
// without one.
int cellText(QAbstractItemModel* m, int noReport, const QStringList& para, RemoteReply& r) {
    if (!m)
        return noReport;
    int row, column;
    // cellOf has to run first because it fills row and column; the || keeps inside() from seeing
    // them when the text was no number.
    if (!cellOf(para, &row, &column) || !inside(m, row, column))
        return 1013;
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

int reportData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    return cellText(remotewin::laReportTableModel(w), 1007, para, r);
}

int decodeSelect(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    int checked = -1;
    const QStringList entries = remotewin::laDecodeReportMenu(w, &checked);
    // Only the decode entries, not the customized report's last one.
    const RemoteNumber n = wholeParameter(para, 0, 0, entries.size() - 2);
    if (!n.ok())
        return n.status(1015, 1015, 1014);
    remotewin::laSelectDecodeReport(w, int(n.value));
    return 0;
}

int customizedHeader(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    const int column = columnParameter(para);
    bool table = false;
    // The table flag tells the two failures apart: when it is set, the column was wrong and the
    // answer is 1013; otherwise it is 1007.
    QAbstractItemModel* m = remotewin::laReportTableModel(w, &table);
    if (m && column >= 0 && column < m->columnCount())
        return text(r, m->headerData(column, Qt::Horizontal, Qt::DisplayRole));
    return table ? 1013 : 1007;
}

// ---- measurement report ----

int measCount(LaSubWindow* w, RemoteReply& r, bool rows) {
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, nullptr);
    if (!m)
        return 1019;
    return number(r, rows ? m->rowCount() : m->columnCount());
}

// The checks run in a fixed order that decides the code: 1019 without a report, 1013 for
// unreadable numbers, 1004 while the measurement runs or the row is not active, and 1013 for a
// cell outside the table.
int measData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    bool running = false;
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, &running);
    if (!m)
        return 1019;
    int row, column;
    if (!cellOf(para, &row, &column))
        return 1013;
    // The row is tested for < 0 before it is used in the lookup. Calls with fewer than two
    // parameters arrive here with row -1 and so get 1004.
    if (running || row < 0 || !remotewin::laMeasurementRowActive(w, row))
        return 1004;
    if (!inside(m, row, column))
        return 1013;
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

int measHeader(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    const int column = columnParameter(para);
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, nullptr);
    if (!m)
        return 1019;
    // Also catches the -1 that columnParameter returns for a missing or unreadable number.
    if (column < 0 || column >= m->columnCount())
        return 1013;
    return text(r, m->headerData(column, Qt::Horizontal, Qt::DisplayRole));
}

// ---- transition report ----

int transCount(LaSubWindow* w, RemoteReply& r, bool rows) {
    QAbstractItemModel* m = remotewin::laTransitionReport(w);
    if (!m)
        return 1018;
    return number(r, rows ? m->rowCount() : m->columnCount());
}

int transData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    // Shares the cell lookup with the decode report; only the code for a missing report differs.
    return cellText(remotewin::laTransitionReport(w), 1018, para, r);
}

int transHeader(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    const int column = columnParameter(para);
    QAbstractItemModel* m = remotewin::laTransitionReport(w);
    if (!m)
        return 1018;
    if (column < 0 || column >= m->columnCount())
        return 1013;
    return text(r, m->headerData(column, Qt::Horizontal, Qt::DisplayRole));
}

int transCursor(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    if (!remotewin::laTransitionReport(w))
        return 1018;
    if (para.isEmpty())
        return 14;
    const QString p = para.at(0);
    // The prefix is optional: "CursorC" reads the letter at index 6 and "c" the one at index 0,
    // and both give C.
    const int at = p.startsWith(QLatin1String("CURSOR"), Qt::CaseInsensitive) ? 6 : 0;
    // "Cursor" with nothing after it has no index 6; the null character used instead fails the
    // letter test and gives 13.
    const QChar letter = at < p.size() ? p.at(at).toUpper() : QChar();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return 13;
    // Passes an index from 0 to 25, so C becomes 2, unlike the save command, which works with the
    // letter's code.
    return number(r, remotewin::laTransitionRowNearCursor(w, letter.unicode() - 'A'));
}

// Turns label names into row indexes of the label table, in the order the client gave them. With
// -ALL every row is taken.
int transSelect(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    const LaLabelTable& table = w->session->labels();
    QVector<int> labels;
    if (!para.isEmpty() && para.at(0).compare(QLatin1String("-ALL"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < table.count(); ++i)
            labels << i;
    } else {
        // The first parameter is not a label.
        for (int k = 1; k < para.size(); ++k) {
            int found = -1;
            // Stops at the first match, so of two labels with the same name the earlier row is
            // used.
            for (int i = 0; i < table.count() && found < 0; ++i) {
                const CHINFO& row = table.row(i);
                // The length is limited to the array's size because a name that fills the whole
                // array need not end in a null character.
                const QString name = QString::fromUtf8(
                    row.szLabelName, int(qstrnlen(row.szLabelName, sizeof row.szLabelName)));
                if (name.compare(para.at(k), Qt::CaseInsensitive) == 0)
                    found = i;
            }
            // One unknown name refuses the whole command before the report is touched.
            if (found < 0)
                return 1020;
            labels << found;
        }
    }
    return remotewin::laShowTransitionReport(w, labels) ? 0 : 9998;
}

// ---- pane sizes ----

int paneSize(LaSubWindow* w, const QStringList& para, bool waveformPane) {
    // A first check without the upper limit, so that a missing or malformed number answers 1015
    // even when the panes are not available, which is 9998.
    if (!wholeParameter(para, 0, 0, kIntMax).ok())
        return 1015;
    QSplitter* s = w->splitter();
    const QList<int> old = s ? s->sizes() : QList<int>();
    if (old.size() < 2)
        return 9998;
    // No more than both panes hold: the other pane cannot shrink below 0.
    const RemoteNumber size = wholeParameter(para, 0, 0, qint64(old.at(0)) + old.at(1));
    if (!size.ok())
        return 1015;
    const int n = int(size.value);
    // The total of both panes stays the same. With 300 and 500 and a request for 200, the rest is
    // 600: the waveform pane gives {200, 600}, the other pane {600, 200}.
    const int rest = old.at(0) + old.at(1) - n;
    s->setSizes(waveformPane ? QList<int>{n, rest} : QList<int>{rest, n});
    return 0;
}

// ---- PA report ----

int paCount(PASubWindow* w, bool rows) {
    int kind = 0;
    // A result list takes precedence over the record list, and its single count is returned
    // whether rows or columns were asked for.
    if (remotewin::paHasResultList(w, &kind))
        return remotewin::paResultListCount(w, kind); // for both counts
    QAbstractItemModel* m = remotewin::paRecordListModel(w);
    if (!m)
        return 0;
    return rows ? m->rowCount() : m->columnCount();
}

int paData(PASubWindow* w, const QStringList& para, RemoteReply& r) {
    if (para.size() < 2)
        return 1015;
    // Bounds come from paCount, so an empty report has the upper bound -1 and every cell gets
    // 1013. For a result list the column is checked against the same count as the row.
    const RemoteNumber r0 = wholeParameter(para, 0, 0, qint64(paCount(w, true)) - 1);
    const RemoteNumber c0 = wholeParameter(para, 1, 0, qint64(paCount(w, false)) - 1);
    if (!r0.ok() || !c0.ok())
        return 1013;
    const int row = int(r0.value), column = int(c0.value);
    int kind = 0;
    if (remotewin::paHasResultList(w, &kind)) {
        r.text = remotewin::paResultListCellText(w, kind, row, column);
        return 1;
    }
    // Cannot be null here: without a model paCount returns 0 and the range check above has already
    // refused the cell.
    QAbstractItemModel* m = remotewin::paRecordListModel(w);
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

} // namespace

// Function indexes are bound to the handlers above. Row and column counts share one function each,
// with the last argument choosing between them.
void installReportCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    MainWindowServices* m = &main;
    addLaHandler(in, m, 8449, decodeName);
    addLaHandler(in, m, 8450, [](LaSubWindow* w, const QStringList&, RemoteReply& r) {
        return number(r, w->session->decodeLabelNames().size());
    });
    // The decode and the customized report have their own indexes but run the same handlers, which
    // work on whatever table laReportTableModel returns.
    for (uint i : {8451u, 8551u})
        addLaHandler(in, m, i, reportRows);
    for (uint i : {8452u, 8552u})
        addLaHandler(in, m, i, reportColumns);
    for (uint i : {8453u, 8553u})
        addLaHandler(in, m, i, reportData);
    addLaHandler(in, m, 8455, decodeSelect);
    addLaHandler(in, m, 8555, customizedHeader);

    addLaHandler(in, m, 8513,
                 [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return measCount(w, r, true); });
    addLaHandler(in, m, 8514,
                 [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return measCount(w, r, false); });
    addLaHandler(in, m, 8515, measData);
    // Takes no parameters; a report that cannot be shown answers 9998, as in transSelect.
    addLaHandler(in, m, 8517, [](LaSubWindow* w, const QStringList&, RemoteReply&) {
        return remotewin::laShowMeasurementReport(w) ? 0 : 9998;
    });
    addLaHandler(in, m, 8518, measHeader);

    addLaHandler(in, m, 8481,
                 [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return transCount(w, r, true); });
    addLaHandler(in, m, 8482,
                 [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return transCount(w, r, false); });
    addLaHandler(in, m, 8483, transData);
    addLaHandler(in, m, 8485, transSelect);
    addLaHandler(in, m, 8486, transHeader);
    addLaHandler(in, m, 8487, transCursor);

    // true sizes the first pane of the splitter, which is the waveform; false sizes the second.
    addLaHandler(in, m, 9217,
                 [](LaSubWindow* w, const QStringList& p, RemoteReply&) { return paneSize(w, p, true); });
    addLaHandler(in, m, 9218,
                 [](LaSubWindow* w, const QStringList& p, RemoteReply&) { return paneSize(w, p, false); });

    // These go through addPaHandler, so they answer 1006 instead of 1005 when the active window is
    // of another kind.
    addPaHandler(in, m, 12545, [](PASubWindow* w, const QStringList&, RemoteReply& r) {
        return number(r, paCount(w, true));
    });
    addPaHandler(in, m, 12546, [](PASubWindow* w, const QStringList&, RemoteReply& r) {
        return number(r, paCount(w, false));
    });
    addPaHandler(in, m, 12548, paData);
}
