// Report queries: the LA decode, customized, measurement and transition
// reports, the LA window's pane sizes and the PA report.
#include "remote/RemoteCommands.h"
#include "remote/RemoteWindowAccess.h"

#include "la/waveform/ChInfo.h"
#include "la/waveform/WaveformArea.h"
#include "la/window/LaSubWindow.h"
#include "pa/window/PASubWindow.h"
#include "shell/SXAMainWindow.h"

#include <QAbstractItemModel>
#include <QSplitter>

#include <functional>

using namespace remotecmd;

namespace {

using LaQuery = std::function<int(LaSubWindow*, const QStringList&, RemoteReply&)>;
using PaQuery = std::function<int(PASubWindow*, const QStringList&, RemoteReply&)>;

// Looks the window up when the command runs, not when it is registered, so the query acts on
// whichever window is current then. Code 1005 means that there is none or that it is not an LA
// window; queries may therefore take w as non-null.
void addLa(SXACommandInterpreter& in, SXAMainWindow* m, uint index, LaQuery q) {
    addHandler(in, index, [m, q](const QStringList& p, RemoteReply& r) {
        auto* w = qobject_cast<LaSubWindow*>(activeWindow(*m));
        return w ? q(w, p, r) : 1005;
    });
}

// The PA counterpart of addLa(), with 1006 as the code for a wrong or absent window.
void addPa(SXACommandInterpreter& in, SXAMainWindow* m, uint index, PaQuery q) {
    addHandler(in, index, [m, q](const QStringList& p, RemoteReply& r) {
        auto* w = qobject_cast<PASubWindow*>(activeWindow(*m));
        return w ? q(w, p, r) : 1006;
    });
}

// Returning 1 goes with a filled reply.text; commands that only act return 0 on success.
int number(RemoteReply& reply, int n) {
    reply.text = QString::number(n);
    return 1;
}

int text(RemoteReply& reply, const QVariant& v) {
    reply.text = v.toString();
    return 1;
}

// Row and column of a DATA? query: -1 each when fewer than two are given.
void cellOf(const QStringList& para, int* row, int* column) {
    *row = *column = -1;
    // Both values are set or neither is: a lone parameter leaves -1 and -1, which fail the later
    // range checks. Text that is no number reads as 0, so "x" and "2" ask for row 0, column 2.
    if (para.size() >= 2) {
        *row = wholeNumberOrZero(para.at(0));
        *column = wholeNumberOrZero(para.at(1));
    }
}

// The model must not be null, so callers test it first. With 3 rows, row 2 passes and row 3 does
// not.
bool inside(const QAbstractItemModel* m, int row, int column) {
    return row >= 0 && column >= 0 && row < m->rowCount() && column < m->columnCount();
}

// An absent parameter gives -1, which the header queries refuse, but unreadable text gives 0 and
// so selects the first column.
int columnParameter(const QStringList& para) {
    return para.isEmpty() ? -1 : wholeNumberOrZero(para.at(0));
}

// ---- decode and customized report ----

int decodeName(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    // The menu call sets checked to the entry in force, or to -1 when there are no decode reports;
    // that case answers 2 without any text.
    int checked = -1;
    const QStringList entries = remotewin::laDecodeReportMenu(w, &checked);
    if (checked < 0 || checked >= entries.size())
        return 2;
    r.text = entries.at(checked);
    return 1;
}

// No table counts as 0 rows and is still a successful answer, unlike reportData(), which returns
// 1007 for it.
int reportRows(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    QAbstractItemModel* m = remotewin::laReportTableModel(w);
    return number(r, m ? m->rowCount() : 0);
}

int reportColumns(LaSubWindow* w, const QStringList&, RemoteReply& r) {
    QAbstractItemModel* m = remotewin::laReportTableModel(w);
    return number(r, m ? m->columnCount() : 0);
}

// The absent table is tested before the cell, so 1007 wins over 1013 when both apply. Missing
// parameters arrive as -1 and end in 1013.
int reportData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    int row, column;
    cellOf(para, &row, &column);
    QAbstractItemModel* m = remotewin::laReportTableModel(w);
    if (!m)
        return 1007;
    if (!inside(m, row, column))
        return 1013;
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

// Stores the choice that the later row, column and data queries then read through
// laReportTableModel(). A missing parameter gives 1015, an entry out of range 1014.
int decodeSelect(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.isEmpty())
        return 1015;
    const int n = wholeNumberOrZero(para.at(0));
    int checked = -1;
    // With 3 decode labels the list has 4 entries, so 0 to 2 are accepted and 3 is refused. An
    // empty list makes the limit -1, which refuses each n that is not negative as well.
    const QStringList entries = remotewin::laDecodeReportMenu(w, &checked);
    // Only the decode entries, not the customized report's last one.
    if (n < 0 || n >= entries.size() - 1)
        return 1014;
    remotewin::laSelectDecodeReport(w, n);
    return 0;
}

// Tells a bad column from an absent table: the model call also fills the table flag, and the final
// line uses it to choose between 1013 and 1007.
int customizedHeader(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    const int column = columnParameter(para);
    bool table = false;
    QAbstractItemModel* m = remotewin::laReportTableModel(w, &table);
    if (m && column >= 0 && column < m->columnCount())
        return text(r, m->headerData(column, Qt::Horizontal, Qt::DisplayRole));
    return table ? 1013 : 1007;
}

// ---- measurement report ----

int measCount(LaSubWindow* w, RemoteReply& r, bool rows) {
    // One body serves both counts, with rows choosing which. Here an absent report is the error
    // 1019, not a count of 0.
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, nullptr);
    if (!m)
        return 1019;
    return number(r, rows ? m->rowCount() : m->columnCount());
}

// The checks run from the report to the row to the cell, and the first that fails decides the
// code.
int measData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    int row, column;
    cellOf(para, &row, &column);
    bool running = false;
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, &running);
    if (!m)
        return 1019;
    // Comes before the range check, so a negative row, including the -1 of missing parameters,
    // answers 1004 here where the other reports answer 1013. The row < 0 test also keeps negative
    // rows away from laMeasurementRowActive().
    if (running || row < 0 || !remotewin::laMeasurementRowActive(w, row))
        return 1004;
    if (!inside(m, row, column))
        return 1013;
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

// Only the column is checked; the measurement's running state and active rows play no part in
// headers.
int measHeader(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    const int column = columnParameter(para);
    QAbstractItemModel* m = remotewin::laMeasurementReport(w, nullptr);
    if (!m)
        return 1019;
    if (column < 0 || column >= m->columnCount())
        return 1013;
    return text(r, m->headerData(column, Qt::Horizontal, Qt::DisplayRole));
}

// ---- transition report ----

int transCount(LaSubWindow* w, RemoteReply& r, bool rows) {
    // Works as measCount() does, with 1018 for an absent transition report.
    QAbstractItemModel* m = remotewin::laTransitionReport(w);
    if (!m)
        return 1018;
    return number(r, rows ? m->rowCount() : m->columnCount());
}

// Needs no row state, unlike measData(), so a cell out of range is plainly 1013.
int transData(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    int row, column;
    cellOf(para, &row, &column);
    QAbstractItemModel* m = remotewin::laTransitionReport(w);
    if (!m)
        return 1018;
    if (!inside(m, row, column))
        return 1013;
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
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

// Answers the row near a cursor named by its letter. An absent report is tested first (1018), then
// a missing parameter (14), then a bad letter (13).
int transCursor(LaSubWindow* w, const QStringList& para, RemoteReply& r) {
    if (!remotewin::laTransitionReport(w))
        return 1018;
    if (para.isEmpty())
        return 14;
    const QString p = para.at(0);
    // Skips the optional word, which has 6 characters: "CURSORB" reads the letter at index 6, and
    // plain "b" the one at index 0. "CURSOR" alone has nothing at index 6, so letter stays a null
    // character and falls below 'A'.
    const int at = p.startsWith(QLatin1String("CURSOR"), Qt::CaseInsensitive) ? 6 : 0;
    const QChar letter = at < p.size() ? p.at(at).toUpper() : QChar();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return 13;
    // 'A' becomes cursor 0 and 'Z' cursor 25. Only the one letter is read; characters after it are
    // ignored.
    return number(r, remotewin::laTransitionRowNearCursor(w, letter.unicode() - 'A'));
}

// Collects row indices of the label table and opens the report for them. All names are resolved
// before anything is shown, so one unknown name returns 1020 and leaves the display alone.
int transSelect(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    const LaLabelTable& table = w->waveform->labelTable();
    QVector<int> labels;
    // Only the first parameter can ask for all labels; further parameters are then ignored.
    if (!para.isEmpty() && para.at(0).compare(QLatin1String("-ALL"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < table.count(); ++i)
            labels << i;
    } else {
        // The first parameter is not a label.
        for (int k = 1; k < para.size(); ++k) {
            int found = -1;
            // The found < 0 condition stops at the first match, so of two labels with the same
            // name the lower row is taken.
            for (int i = 0; i < table.count() && found < 0; ++i) {
                const CHINFO& row = table.row(i);
                // qstrnlen() stops at the array's end, so a name that fills szLabelName without a
                // terminating zero is not read past its bounds.
                const QString name = QString::fromUtf8(
                    row.szLabelName, int(qstrnlen(row.szLabelName, sizeof row.szLabelName)));
                if (name.compare(para.at(k), Qt::CaseInsensitive) == 0)
                    found = i;
            }
            if (found < 0)
                return 1020;
            labels << found;
        }
    }
    // Labels keep the order of the parameters, and a name given twice is in the list twice. With
    // no names the list is empty and is still passed on.
    return remotewin::laShowTransitionReport(w, labels) ? 0 : 9998;
}

// ---- pane sizes ----

int paneSize(LaSubWindow* w, const QStringList& para, bool waveformPane) {
    // Missing and negative sizes share the code 1015; text that is no number counts as size 0.
    if (para.isEmpty())
        return 1015;
    const int n = wholeNumberOrZero(para.at(0));
    if (n < 0)
        return 1015;
    QSplitter* s = w->splitter();
    const QList<int> old = s ? s->sizes() : QList<int>();
    // Two panes are needed for the sum below; a window without a splitter gives an empty list and
    // ends here too.
    if (old.size() < 2)
        return 9998;
    // The sum of the two panes is kept: with 300 and 500, asking for 200 leaves 600. The waveform
    // command then sets {200, 600}, the other one {600, 200}.
    const int rest = old.at(0) + old.at(1) - n;
    s->setSizes(waveformPane ? QList<int>{n, rest} : QList<int>{rest, n});
    return 0;
}

// ---- PA report ----

int paCount(PASubWindow* w, bool rows) {
    // A result list takes precedence over the record list. Its kind, filled in by
    // paHasResultList(), must be handed to the count call.
    int kind = 0;
    if (remotewin::paHasResultList(w, &kind))
        return remotewin::paResultListCount(w, kind); // for both counts
    QAbstractItemModel* m = remotewin::paRecordListModel(w);
    if (!m)
        return 0;
    return rows ? m->rowCount() : m->columnCount();
}

// Stricter than the LA queries: unreadable numbers are refused with 1013 instead of being read as
// 0.
int paData(PASubWindow* w, const QStringList& para, RemoteReply& r) {
    if (para.size() < 2)
        return 1015;
    int row = 0, column = 0;
    if (!wholeNumber(para.at(0), &row) || !wholeNumber(para.at(1), &column))
        return 1013;
    // Also guards the model used below: without a result list or a record list both counts are 0,
    // so even cell 0,0 is refused.
    if (row < 0 || column < 0 || row >= paCount(w, true) || column >= paCount(w, false))
        return 1013;
    int kind = 0;
    if (remotewin::paHasResultList(w, &kind)) {
        r.text = remotewin::paResultListCellText(w, kind, row, column);
        return 1;
    }
    // Reached only when the counts came from this model, so it was non-null at the range check.
    QAbstractItemModel* m = remotewin::paRecordListModel(w);
    return text(r, m->data(m->index(row, column), Qt::DisplayRole));
}

} // namespace

// Binds command indices to the queries above. The handlers keep the plain pointer m, so the main
// window must outlive the interpreter's use of them.
void installReportCommands(SXACommandInterpreter& in, SXAMainWindow& main) {
    SXAMainWindow* m = &main;
    addLa(in, m, 8449, decodeName);
    addLa(in, m, 8450, [](LaSubWindow* w, const QStringList&, RemoteReply& r) {
        return number(r, w->waveform->decodeLabelNames().size());
    });
    // The decode and customized report commands share one table model, so each pair of indices
    // gets the same handler.
    for (uint i : {8451u, 8551u})
        addLa(in, m, i, reportRows);
    for (uint i : {8452u, 8552u})
        addLa(in, m, i, reportColumns);
    for (uint i : {8453u, 8553u})
        addLa(in, m, i, reportData);
    addLa(in, m, 8455, decodeSelect);
    addLa(in, m, 8555, customizedHeader);

    addLa(in, m, 8513,
          [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return measCount(w, r, true); });
    addLa(in, m, 8514,
          [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return measCount(w, r, false); });
    addLa(in, m, 8515, measData);
    addLa(in, m, 8517, [](LaSubWindow* w, const QStringList&, RemoteReply&) {
        return remotewin::laShowMeasurementReport(w) ? 0 : 9998;
    });
    addLa(in, m, 8518, measHeader);

    addLa(in, m, 8481,
          [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return transCount(w, r, true); });
    addLa(in, m, 8482,
          [](LaSubWindow* w, const QStringList&, RemoteReply& r) { return transCount(w, r, false); });
    addLa(in, m, 8483, transData);
    addLa(in, m, 8485, transSelect);
    addLa(in, m, 8486, transHeader);
    addLa(in, m, 8487, transCursor);

    // These two differ only in which pane receives the requested size; the other pane takes the
    // rest.
    addLa(in, m, 9217,
          [](LaSubWindow* w, const QStringList& p, RemoteReply&) { return paneSize(w, p, true); });
    addLa(in, m, 9218,
          [](LaSubWindow* w, const QStringList& p, RemoteReply&) { return paneSize(w, p, false); });

    addPa(in, m, 12545,
          [](PASubWindow* w, const QStringList&, RemoteReply& r) { return number(r, paCount(w, true)); });
    addPa(in, m, 12546,
          [](PASubWindow* w, const QStringList&, RemoteReply& r) { return number(r, paCount(w, false)); });
    addPa(in, m, 12548, paData);
}
