// Saving the report the panel shows: the save button's defaults and dialog,
// the worker with its progress, and the synchronous save of remote and batch
// commands.
#include "engine/foundation/EnvSettings.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/SharedProgress.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaRptSaveThread.h"
#include "windows/la/LaSubWindow.h"
#include "widgets/foundation/VqTableView.h"
#include "widgets/reports/PAReportSaveDlg.h"
#include "subwindow/LaToolBar.h"

#include <QDir>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>

namespace {

constexpr int kEnvWorkingDir = 1;
constexpr int kEnvReportTimestamp = 16; // "Display Report Timestamp Information"

bool runSaveDialog(cPASaveCSVDat& settings, QWidget* parent) {
    cPASaveCSV dlg(settings, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    settings = dlg.settings();
    return true;
}

} // namespace

bool (*LaSubWindow::s_reportSaveDialogHook)(cPASaveCSVDat& settings, QWidget* parent) = &runSaveDialog;

void LaSubWindow::on_tbSaveReport_clicked() {
    const int kind = m_iReportKind;
    QAbstractItemModel* model = kind == 3   ? m_pMeasReportView->model()
                                : kind == 4 ? m_pTimingReport->model()
                                            : m_pDecodeView->model();
    if (!model)
        return;
    cPASaveCSVDat& s = m_csvSaveSetting;
    s.iTotalLines = model->rowCount();
    s.iColumnCount = model->columnCount();
    s.fSplitTimestamp = kind >= -1 && kind <= 2 ? 1 : 0;
    s.fAdvReport = kind == 3 || kind == 4 ? 0 : 1;
    s.fCsv = 1;
    s.fHtmlReport = 0;
    quint64 options = getEnvSetting(kEnvReportTimestamp).toBool() ? 0 : 3;
    if (kind >= -1 && kind <= 1)
        options |= 0x48;
    else if (kind == 2)
        options |= 0x40;
    s.u64ShownOptions = options;
    if (s.iTotalLines == 0)
        return;

    // The window's own name up to the first dot of the name itself, not of
    // a folder on its path.
    QString name = fileName();
    const int nameStart = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    const int dot = name.indexOf(QLatin1Char('.'), nameStart);
    if (dot >= 0)
        name.truncate(dot);
    if (untitled) {
        const QString dir = getEnvSetting(kEnvWorkingDir).toString();
        if (!dir.isEmpty())
            name = QDir(dir).filePath(name);
    }
    bool htmlTitle = false; // the timing report's HTML carries no title
    if (kind == 4) {
        s.fCsv = 0;
        s.fHtmlReport = 1;
        htmlTitle = false;
        s.u64ShownOptions |= 0x80;
    }
    if (s.fCsv)
        name += QStringLiteral(".CSV");
    else if (kind == 4 && s.fHtmlReport && !htmlTitle)
        name += QStringLiteral(".HTML");
    else
        name += QStringLiteral(".TXT");
    s.strFileName = name;
    s.setCursorSource(&session->cursorInfo);
    s.iRangeKind = 0;

    cPASaveCSVDat edited = s;
    if (!s_reportSaveDialogHook(edited, this))
        return;
    m_csvSaveSetting = edited;
    if (!edited.strFileName.isEmpty())
        startReportSaveThread(model, m_csvSaveSetting);
}

void LaSubWindow::startReportSaveThread(QAbstractItemModel* model, const cPASaveCSVDat& settings) {
    // The flag is the generator export's too, read by its worker: it is
    // cleared atomically, and a Stop given to an export still running stays.
    if (!m_pConvertThread)
        requestStop(&m_fStopPressed, false);
    m_iReportSaveResult = -1;
    auto* worker = new LaRptSaveThread(this, m_iReportKind, model, settings);
    connect(worker, &LaRptSaveThread::sig_SaveResult, this, [this](bool ok, int status) {
        m_iReportSaveStatus = status;
        m_iReportSaveResult = ok ? 1 : 0;
    });
    connect(worker, &QThread::finished, this, &LaSubWindow::on_SaveThreadFinished);
    connect(worker, &QThread::finished, m_tmWorkerProgress, &QTimer::stop);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(m_tmWorkerProgress, &QTimer::timeout, worker, &LaRptSaveThread::on_UpdateProgress);
    connect(worker, &LaRptSaveThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
    onSetToolbarDisable(true);
    updateReportButtons(true);
    worker->start(QThread::InheritPriority);
    m_tmWorkerProgress->start(200);
}

void LaSubWindow::on_SaveThreadFinished() {
    onSetToolbarDisable(false);
    if (m_iReportSaveResult == 1) {
        onCaptureProgress(m_dLastProgress, 12);
        return;
    }
    // A failed or empty save must not read as finished.
    updateReportButtons(false);
    m_pProgress->setFormat(m_iReportSaveStatus == 2 ? tr("Report Not Saved: Nothing To Save")
                                                    : tr("Report Save Failed!!"));
    m_pProgress->setValue(0);
}

bool LaSubWindow::saveReportToFile(int iKind, QAbstractItemModel* model, const cPASaveCSVDat& settings,
                                   int* piStatus) {
    double progress = 0;
    int status = 0;
    const bool ok = writeReportFiles(iKind, model, settings, true, &progress, &status);
    if (piStatus)
        *piStatus = status;
    return ok;
}
