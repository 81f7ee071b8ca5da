/*
 * Turns save settings into a list of files with row ranges and runs the report model's own writer
 * over them in order. The worker thread and the synchronous caller share this path; they differ in
 * how the row range is chosen and in the callback after each file. Progress goes through one
 * shared double, which the writer fills while a timer slot on the GUI side reads it, and the
 * outcome leaves as a single signal just before run returns.
 */
#include "windows/la/LaRptSaveThread.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/la/decode/FileSaveStatusRecord.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaMeasReport.h"
#include "windows/la/LaTransitionReport.h"

#include <QAbstractItemModel>

QVector<LaReportFilePart> planReportFiles(const cPASaveCSVDat& s, int rowCount, bool synchronous) {
    QVector<LaReportFilePart> parts;
    const int k = s.iSplitLines;
    if (s.fSaveSplit && k > 0) {
        // With 250 rows and 100 lines per file the parts are 0-99, 100-199 and 200-249. The 64-bit
        // product keeps the test from overflowing near the int limit.
        for (int i = 0; qint64(i) * k < rowCount; ++i) {
            LaReportFilePart p;
            p.fileName = splitFileName(s, i);
            p.setRows = true;
            p.firstRow = i * k;
            p.lastRow = int(qMin<qint64>(qint64(i) * k + k - 1, rowCount - 1));
            parts << p;
        }
        return parts;
    }
    LaReportFilePart p;
    p.fileName = s.strFileName;
    // The worker takes a range only if one of the low four bits is set, the bit of value 16 is
    // clear and fSaveRange is on. Otherwise setRows stays false and the writer gets the settings'
    // rows unchanged.
    const bool rowRange = (s.iRangeKind & 15) != 0 && !(s.iRangeKind & 16) && s.fSaveRange;
    if (synchronous ? bool(s.fSaveRange) : rowRange) {
        p.setRows = true;
        p.firstRow = s.iRangeFrom;
        p.lastRow = s.iRangeTo;
    } else if (synchronous) {
        p.setRows = true;
        p.firstRow = 0;
        p.lastRow = rowCount - 1;
    }
    parts << p;
    return parts;
}

namespace {

bool writeOne(int iKind, QAbstractItemModel* model, const QString& name, const cPASaveCSVDat& s,
              double* progress) {
    // The name's ending picks the format, not fCsv.
    const bool csv = name.endsWith(QLatin1String("csv"), Qt::CaseInsensitive);
    switch (iKind) {
    case 0:
    case 1:
        if (auto* m = qobject_cast<LaTransitionReport*>(model))
            return csv ? m->saveCsv(name, s, progress) : m->saveText(name, s, progress);
        break;
    case 2:
        if (auto* m = qobject_cast<LaDecodeReport*>(model))
            return csv ? m->saveCsv(name, s, progress) : m->saveText(name, s, progress);
        break;
    case 3:
        if (auto* m = qobject_cast<LaMeasReport*>(model))
            return csv ? m->saveCsv(name, progress) : m->saveText(name, progress);
        break;
    default:
        break;
    }
    // Also reached when the model is not of the class its kind calls for.
    return false;
}

} // namespace

bool writeReportFiles(int iKind, QAbstractItemModel* model, const cPASaveCSVDat& settings, bool synchronous,
                      double* progress, int* status, const std::function<void()>& fileDone) {
    // Null for a model without a save record; the status then follows the writer's result.
    auto* record = dynamic_cast<FileSaveStatusRecord*>(model);
    if (status)
        *status = FileSaveStatusRecord::SaveNothing;
    if (!model || iKind < 0 || iKind > 3)
        return false; // no writer for this kind (the timing report): nothing saved
    // Stays false for an empty plan, such as a split save of no rows.
    bool ok = false;
    for (const LaReportFilePart& part : planReportFiles(settings, model->rowCount(), synchronous)) {
        cPASaveCSVDat s = settings;
        if (part.setRows) {
            s.iRangeFrom = part.firstRow;
            s.iRangeTo = part.lastRow;
        }
        setProgress(progress, 0);
        ok = writeOne(iKind, model, part.fileName, s, progress);
        if (status)
            *status = record ? record->lastSaveError
                             : (ok ? FileSaveStatusRecord::SaveOk : FileSaveStatusRecord::SaveNothing);
        if (!ok)
            return false; // the later parts would leave a report with a hole
        if (fileDone)
            fileDone();
    }
    return ok;
}

LaRptSaveThread::LaRptSaveThread(QObject* window, int iKind, QAbstractItemModel* model,
                                 const cPASaveCSVDat& settings)
    : m_pWindow(window), m_iKind(iKind), m_pModel(model), m_settings(settings) {}

void LaRptSaveThread::on_UpdateProgress() {
    emit sig_UpdateSaveProgress(progressOf(&m_dbProgress), 11);
}

void LaRptSaveThread::run() {
    setProgress(&m_dbProgress, 0);
    int status = 0;
    // A written part is progress, not the end: the window turns the report
    // buttons back on at the end (12) only once every part is written.
    const bool ok = writeReportFiles(m_iKind, m_pModel, m_settings, false, &m_dbProgress, &status,
                                     [this] { emit sig_UpdateSaveProgress(progressOf(&m_dbProgress), 11); });
    emit sig_SaveResult(ok, status);
}
