/*
 * Exports the PA window's table or one of its result lists to text files. on_SaveCSV collects
 * settings through a dialog and on_SaveRptList receives them; both go to runReportExport, which
 * shows a wait dialog whose worker runs exportReportFiles. That method cuts the job into parts and
 * has writeReportFile write each one. The results part's exportSource is the shared switch: while
 * it holds a valid kind, row counts, columns, titles and records come from that result list,
 * otherwise from the current table. It must therefore stay set until the last part is written.
 */
#include "windows/pa/PAReportExport.h"

#include "platform/sys/SysVolumes.h"

#include <QFileInfo>
#include <QStorageInfo>

qint64 exportFreeSpace(const QString& fileName) {
    // Only the folder is examined, so the file itself need not exist yet.
    const QString folder = QFileInfo(fileName).absolutePath();
    if (vqsys::driveKindOfPath(folder) != vqsys::DriveKind::Fixed)
        return -1;
    QStorageInfo info(folder);
    if (!info.isValid() || !info.isReady())
        return 0;
    // This is the space the current user may use, which can be less than the total free space
    // where quotas apply.
    return info.bytesAvailable();
}

// ---- the PA window's side ------------------------------------------------------

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/ReportFile.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "subwindow/MainWindowServices.h"

#include <atomic>
#include <memory>

#include <QTableView>

namespace {

// The rows the table shows, written from the records: the filter model's
// accepted rows while it hides rows, else every record, or the rows of a
// result list. The advanced report writes the stretch column's detail: the
// dump of its raw bytes, or the protocol's own text.
// The records come from the capture session's list; the model gives how
// its table shows them.
PARecordExportSource reportSource(const PACaptureSession* session, int table, PADataModel* model,
                                  const PAFilterModel* filter, int stretch, bool adv,
                                  std::shared_ptr<const PAListRows> listRows) {
    PARecordExportSource::Settings s;
    model->exportSettings(&s);
    s.list = session->recordList(table);
    s.filter = filter;
    s.listRows = std::move(listRows);
    // Without a stretch column (-1) the detail settings stay at their defaults.
    if (adv && stretch >= 0) {
        s.detailColumn = stretch;
        // The function keeps a plain pointer to the model, so the source must not outlive it. It
        // is given the record's own row in the model, not its position among the filtered rows.
        s.detailText = [model](int source, int column) {
            return model->data(model->index(source, column), PADataModel::DetailRole).toString();
        };
    }
    return PARecordExportSource(std::move(s));
}

} // namespace

// The window is also the QObject parent, so this object is deleted along with it.
PASubWindowReportExport::PASubWindowReportExport(PASubWindow* window) : QObject(window), w(window) {}

// Null stands for "export the table itself", and the callers below rely on that. In single list
// mode table 0 is used whatever m_iCurrTable says.
cRecordList* PASubWindowReportExport::exportedList() const {
    if (w->m_resultsPart->exportSource < 0 || w->m_resultsPart->exportSource >= PAResultState::kKinds)
        return nullptr;
    return w->m_resultsPart->resultList(w->m_resultsPart->exportSource,
                                        w->m_fSingleList ? 0 : w->m_iCurrTable);
}

bool PASubWindowReportExport::hasResultList() const {
    return exportedList() != nullptr;
}

int PASubWindowReportExport::resultListCount() const {
    cRecordList* l = exportedList();
    return l ? l->entryCount() : 0;
}

int PASubWindowReportExport::resultListColumnCount() const {
    cRecordList* l = exportedList();
    return l ? l->listColumnCount() : 0;
}

QString PASubWindowReportExport::resultListColumnTitle(int column) const {
    cRecordList* l = exportedList();
    return l ? l->columnName(column) : QString();
}

// Gathers what the writer needs to know about the exported list: the record behind each entry, its
// row number, the titles and the column mapping. Null when no list is being exported, which makes
// writeReportFile write the main table.
std::shared_ptr<const PAListRows> PASubWindowReportExport::exportedListRows() {
    cRecordList* l = exportedList();
    if (!l)
        return nullptr;
    auto rows = std::make_shared<PAListRows>();
    const int kind = l->kind();
    // The records belong to this table, which can differ from the list's own table index, so the
    // lookups below use t.
    const int t = w->m_resultsPart->resultTable(kind, l->tableIndex());
    rows->sources = w->m_resultsPart->entryRecords(kind, t, 0, l->entryCount());
    rows->numbers.reserve(rows->sources.size());
    // Row numbers are written counting from 1, in the same order as sources.
    for (int s : rows->sources)
        rows->numbers.append(w->m_resultsPart->filteredRowOf(t, s) + 1);
    rows->columnCount = l->listColumnCount();
    for (int j = 0; j < cRecordList::kMaxColumns; ++j)
        rows->titles.append(l->columnName(j));
    // Column 0 has no source column, so the entries are shifted by one: with 4 columns, entries 0
    // to 2 belong to columns 1 to 3.
    for (int j = 1; j < rows->columnCount; ++j)
        rows->tableColumns.append(w->m_resultsPart->listColumnSource(t, j));
    if (PADataModel* m = w->m_pModel[t]) {
        const QDateTime start = m->startDateTime();
        // The start time is captured by value, so the function does not need the model later. The
        // separate date text is dropped.
        rows->wallTime = [start](quint64 time, quint64 prev, bool showDate) {
            QString text, date;
            patime::absoluteText(start, time, prev, showDate, &text, &date);
            return text;
        };
    }
    return rows;
}

QString PASubWindowReportExport::resultListCellText(int row, int column) {
    cRecordList* l = exportedList();
    if (!l)
        return QString();
    QVariant v;
    w->m_resultsPart->onQueryDisplayData(v, l->model()->index(row, column), l->kind(), l->tableIndex());
    return v.toString();
}

// While the filter hides rows, only the accepted ones count. The mask keeps the index within the
// two models, and a table without a model has 0 rows.
int PASubWindowReportExport::shownRowCount(int table) const {
    const PAFilterModel* f = w->filterModel(table);
    if (f && f->isHidingRows())
        return f->acceptedCount();
    const PADataModel* m = w->m_pModel[table & 1];
    return m ? const_cast<PADataModel*>(m)->rowCount() : 0;
}

// Columns end before the first one with an entry width of 0, searched from column 1. With 8
// columns and a zero width at 6 this gives 5; with no zero width it gives 7, and without a model
// -1.
int PASubWindowReportExport::lastExportColumn() const {
    const PADataModel* m = w->m_pModel[w->m_fSingleList ? 0 : w->m_iCurrTable];
    const int n = m ? const_cast<PADataModel*>(m)->columnCount() : 0;
    const PAReportColumns* cols = w->m_session->instance() ? w->m_session->instance()->mainColumns : nullptr;
    // The second table uses its own column set where the protocol has one, else the main set.
    if (w->m_iCurrTable == 1 && w->m_session->instance() && w->m_session->instance()->secondaryColumns)
        cols = w->m_session->instance()->secondaryColumns;
    for (int j = 1; cols && j < n && j < cols->count(); ++j)
        if (cols->entryWidth(j) == 0)
            return j - 1;
    return n - 1;
}

void PASubWindowReportExport::on_SaveCSV() {
    PADataModel* m = w->m_pModel[w->m_fSingleList ? 0 : w->m_iCurrTable];
    if (!m)
        return;
    // The counts are filled in before the dialog opens, because it works on a copy of these
    // settings.
    reportSettings.iTotalLines = shownRowCount(w->m_fSingleList ? 0 : w->m_iCurrTable);
    reportSettings.iColumnCount = lastExportColumn() + 1;
    if (reportSettings.iTotalLines <= 0)
        return;
    QString name = w->fileName();
    // Only the last extension is replaced: "run.1.dat" becomes "run.1.CSV" or "run.1.TXT".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (w->untitled)
        name = getWorkingDirectory() + name;
    reportSettings.strFileName =
        name + (reportSettings.fCsv ? QStringLiteral(".CSV") : QStringLiteral(".TXT"));
    // joined at merge: the included waveform's cursor flags (setCursorSource)
    cPASaveCSVDat edited = reportSettings;
    // The dialog edits a copy, so cancelling it discards the choices made there.
    if (!runReportSaveDialog(edited, w))
        return;
    reportSettings = edited;
    if (!reportSettings.strFileName.isEmpty())
        runReportExport(reportSettings);
}

void PASubWindowReportExport::on_SaveRptList(int iType, cPASaveCSVDat SaveDat) {
    // Must be set before the export starts, because exportedList picks the list by it.
    w->m_resultsPart->exportSource = iType;
    if (iType == kResultStatistics) {
        QList<int> recs;
        // Cleared first, so that a failed lookup leaves an empty snapshot and not the records of
        // an earlier export.
        w->m_resultsPart->results()->statSnapshot.clear();
        if (w->m_resultsPart->statisticsRecords(&recs))
            w->m_resultsPart->results()->statSnapshot = recs;
    }
    runReportExport(SaveDat);
    // exportReportFiles resets this as well; the reset here also holds when the job never ran.
    w->m_resultsPart->exportSource = -1;
}

// Blocks in the dialog until the export ends. Returns the number of failed parts: 0 when all went
// well, -1 when the job never started.
int PASubWindowReportExport::runReportExport(const cPASaveCSVDat& dat) {
    // Written by the dialog's worker, read once the dialog has seen it end.
    auto failures = std::make_shared<std::atomic<int>>(-1);
    PAWaitStopDlg dlg(static_cast<QWidget*>(w));
    dlg.beginReportExport(w->mainWindow, w, dat, [this, failures](const cPASaveCSVDat& d) {
        failures->store(exportReportFiles(d));
    });
    dlg.setTitleSuffix(QStringLiteral(" - Save CSV file"));
    dlg.exec();
    return failures->load();
}

QString PASubWindowReportExport::showExportProgressText(int rows) const {
    QString text = PASubWindow::tr("Process %1 lines").arg(rows);
    if (cRecordList* l = exportedList())
        text += QStringLiteral(",  %1").arg(l->windowTitle());
    return text;
}

// Runs on the wait dialog's worker. The start and stop signals are sent even without a model, so
// each start is followed by a stop.
int PASubWindowReportExport::exportReportFiles(const cPASaveCSVDat& dat) {
    if (w->mainWindow)
        emit w->mainWindow->sig_OnFileProcStart(false, dat.strFileName);
    PADataModel* m = w->m_pModel[w->m_fSingleList ? 0 : w->m_iCurrTable];
    int failures = 0;
    if (m) {
        // This changes the window's own model, so it is switched back once the parts are done,
        // also after a cancel.
        m->setDurationInNs(dat.u64CheckedOptions & SAVE_OPT_DURATION_NS);
        const int last = lastExportColumn();
        const int rowsAll =
            hasResultList() ? resultListCount() : shownRowCount(w->m_fSingleList ? 0 : w->m_iCurrTable);
        const int lastColumn = hasResultList() ? resultListColumnCount() - 1 : last;
        struct Part {
            QString name;
            int first, rows, col, cols;
        };
        QList<Part> parts;
        if (dat.fSaveSplit) {
            // At least one line per part, or the loop would not advance. 2500 lines split by 1000
            // give parts starting at 0, 1000 and 2000 with 1000, 1000 and 500 rows.
            const int per = qMax(1, dat.iSplitLines);
            for (int k = 0, first = 0; first < dat.iTotalLines; ++k, first += per)
                parts.append(
                    {splitFileName(dat, k), first, qMin(per, dat.iTotalLines - first), 0, lastColumn + 1});
        } else if (dat.fSaveRange) {
            int first = 0, rows = rowsAll;
            // Both ends are included: 10 to 19 gives 10 rows from row 10. A range that is negative
            // or reversed falls back to all rows, and the columns below follow the same rule.
            if (dat.fRowSelect && dat.iRangeFrom >= 0 && dat.iRangeTo >= dat.iRangeFrom) {
                first = dat.iRangeFrom;
                rows = dat.iRangeTo - dat.iRangeFrom + 1;
            }
            int col = 0, cols = lastColumn + 1;
            if (dat.fColSelect && dat.iColFrom >= 0 && dat.iColTo >= dat.iColFrom) {
                col = dat.iColFrom;
                cols = dat.iColTo - dat.iColFrom + 1;
            }
            parts.append({dat.strFileName, first, rows, col, cols});
        } else {
            parts.append({dat.strFileName, 0, dat.iTotalLines, 0, lastColumn + 1});
        }
        for (const Part& p : parts) {
            const int r = writeReportFile(dat, p.name, p.first, p.rows, p.col, p.cols);
            // A part without rows is no failure, but a cancelled one is counted. After other
            // errors the remaining parts are still tried.
            if (r != PAReportWriter::Written && r != PAReportWriter::NoRows)
                ++failures;
            if (r == PAReportWriter::Cancelled)
                break; // Cancel ends the whole export, not only this part
        }
        m->setDurationInNs(false);
    }
    w->m_resultsPart->exportSource = -1;
    if (w->mainWindow)
        emit w->mainWindow->sig_ForceStop();
    return failures;
}

// Writes one part to its own file and returns a PAReportWriter result. The file is kept only
// through commit; the other outcomes after opening cancel it.
int PASubWindowReportExport::writeReportFile(const cPASaveCSVDat& dat, const QString& name, int firstRow,
                                             int rows, int firstColumn, int columns) {
    const QString title = PASubWindow::tr("Save to TXT/CSV file");
    // Widgets belong to the GUI thread, so a warning leaves the worker as a signal.
    auto warn = [&](const QString& text) {
        QString t = title, x = text;
        emit w->sig_ShowWarning(t, x);
    };
    PADataModel* m = w->m_pModel[w->m_fSingleList ? 0 : w->m_iCurrTable];
    if (!m)
        return PAReportWriter::NoRows;
    ReportFile file(name);
    if (!file.open()) {
        warn(PASubWindow::tr("Failed to open file!"));
        return PAReportWriter::WriteError;
    }
    // The writer is handed the address of this flag below, so a cancel left from an earlier export
    // must be cleared first.
    w->fileAbort = false;
    const int stretch = w->m_session->instance() && w->m_session->instance()->mainColumns
                            ? w->m_session->instance()->mainColumns->firstStretch()
                            : -1;
    const std::shared_ptr<const PAListRows> listRows = exportedListRows();
    // A list shows the records of its own table, which the Statistics List
    // takes from the statistics panel.
    const int table =
        listRows ? w->m_resultsPart->resultTable(w->m_resultsPart->exportSource, exportedList()->tableIndex())
                 : (w->m_fSingleList ? 0 : w->m_iCurrTable);
    PADataModel* shown = listRows && w->m_pModel[table] ? w->m_pModel[table] : m;
    // The detail text belongs to the advanced report of the main table; a result list is written
    // without it.
    const PARecordExportSource source = reportSource(w->m_session, table, shown, w->filterModel(table),
                                                     stretch, dat.fAdvReport && !listRows, listRows);

    PAReportWriter writer;
    writer.csv = dat.fCsv;
    writer.splitTimestamp = dat.fSplitTimestamp;
    // -1 stands for no size limit.
    writer.limitBytes = dat.fLimitSize ? dat.iLimitBytes : -1;
    writer.abort = &w->fileAbort;
    writer.freeSpace = [this, name] {
        // A probe that has been set takes the place of the real disk query.
        return exportFreeSpaceProbe ? exportFreeSpaceProbe(name) : exportFreeSpace(name);
    };
    writer.progress = [this](int done, int progress) {
        w->setFileProgress(progress);
        if (w->mainWindow)
            emit w->mainWindow->sig_OnSetMsg2(showExportProgressText(done));
    };
    w->setFileProgress(0);
    // The raw text settings are changed on the window's model only for the write. Both are put
    // back before the result is examined, so none of the returns below can skip that. The byte
    // limit is saved first, while line breaks are simply turned on again.
    m->setRawLineBreaks(false);
    const int byteLimit = m->rawByteLimit();
    m->setRawByteLimit(0);
    const PAReportWriter::Result r =
        writer.write(file.device(), source, firstRow, rows, firstColumn, columns);
    m->setRawByteLimit(byteLimit);
    m->setRawLineBreaks(true);
    switch (r) {
    case PAReportWriter::Written:
    // An export without rows is committed too, so it still leaves a file. A failed commit turns
    // either result into a write error.
    case PAReportWriter::NoRows:
        if (!file.commit()) {
            warn(PASubWindow::tr("Failed to write file!"));
            return PAReportWriter::WriteError;
        }
        return r;
    case PAReportWriter::DiskFull:
        file.cancel();
        warn(PASubWindow::tr("Not enough free disk space, the file was not saved!"));
        return r;
    // The user asked for this, so there is no warning; exportReportFiles stops at this result.
    // Parts committed earlier stay on disk.
    case PAReportWriter::Cancelled:
        file.cancel();
        return r;
    default:
        file.cancel();
        warn(PASubWindow::tr("Failed to write file!"));
        return r;
    }
}
