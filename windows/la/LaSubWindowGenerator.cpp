// The generator export of the LA window: the checks before the wizard, the
// wizard's choices as the conversion record, the writer on its worker with
// the window's progress and Cancel button, and the summary of what the file
// covers. A failed or stopped conversion is shown as such.
#include "engine/foundation/Formatting.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"
#include "widgets/capturefiles/KTVExpWizard.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaFileConvertThread.h"
#include "windows/la/LaSubWindow.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Carries a generator export from the button click to its closing message. on_SaveRHclicked checks
// rate and samples, asks the wizard, and starts one worker thread that a timer polls for progress.
// The worker reports back by signals: sig_ConvertResult fills m_iConvertResult and
// m_strConvertError, which onUpdateConvertInfo and finishGeneratorExport then read, so it has to
// be delivered ahead of both. The stop flag m_fStopPressed is shared with the worker by pointer,
// and stopGeneratorExport sets it and waits for the thread to end.
bool runWizard(KTVExpWizard& wizard) {
    return wizard.exec() == QDialog::Accepted;
}

// A double holds whole picoseconds exactly up to 2^53, about 9007 seconds; 12 is the number of
// decimals asked for.
QString timeText(quint64 ps) {
    return formatTime(double(ps), 12, true);
}

// The label rows as the waveform file's signal list reads them.
std::vector<RhwSignalRecord> signalListOf(LaCaptureSession& session) {
    const LaLabelTable& labels = session.labels();
    std::vector<RhwLabelRow> rows;
    for (int i = 0; i < labels.count(); ++i) {
        const CHINFO& r = labels.row(i);
        RhwLabelRow row;
        row.name = labelName(r);
        row.kind = r.iLabelType;
        int n = 0;
        const int* ids = nullptr;
        // A protocol row takes its channels and role names from its decoder, the other kinds from
        // the row itself.
        if (r.iLabelType == LABEL_PROTOCOL) {
            ids = session.decoderChannels(i, &n);
            row.roleNames = session.decoderRoleNames(i);
        } else {
            ids = r.piChList;
            n = r.iChCount;
        }
        // A row without channels is still entered, so the list keeps one entry per label row.
        if (ids && n > 0)
            row.channels.assign(ids, ids + n);
        rows.push_back(std::move(row));
    }
    return buildRhwSignalList(rows);
}

} // namespace

// on_SaveRHclicked calls the wizard through this pointer, so another function can settle the
// choices without a modal dialog; it is called unchecked and must not be null.
bool (*LaSubWindow::s_generatorWizardHook)(KTVExpWizard& wizard) = &runWizard;

void LaSubWindow::on_SaveRHclicked() {
    // One conversion at a time: a second one would reset the stop flag and the result fields under
    // the running worker.
    if (m_pConvertThread)
        return;
    const qint64 rate = sampleRate();
    if (rate == 0) {
        waveform->showHintMessage(tr("Sample Rate can't be Zero!"));
        return;
    }
    const cSampleStore* store = session->sampleStore();
    if (!store || store->sampleCount() == 0) {
        waveform->showHintMessage(tr("Waveform is empty!"));
        return;
    }
    KTVExpWizard wizard(rate, &session->cursorInfo, this);
    if (!s_generatorWizardHook(wizard))
        return;
    const GeneratorExportChoices choices = wizard.choices();
    const GeneratorConvertSetting setting = makeGeneratorConvertSetting(choices, *store, rate);
    const GeneratorFileKind kind = generatorFileKind(choices);
    const QString name = completeGeneratorFileName(choices.fileName, kind);

    requestStop(&m_fStopPressed, false);
    // -1 means no outcome yet; finishGeneratorExport shows whatever is neither Written nor Stopped
    // as a failure, so a worker that ends silently is not taken for a success.
    m_iConvertResult = -1;
    m_strConvertError.clear();
    auto* worker = new LaFileConvertThread(this, kind, name, store, setting, &m_fStopPressed);
    if (kind == GeneratorFileKind::Rhw)
        worker->setSignalList(signalListOf(*session));
    m_pConvertThread = worker;
    // With the window as context the lambda runs in the window's thread, so these members need no
    // lock.
    connect(worker, &LaFileConvertThread::sig_ConvertResult, this, [this](int outcome, const QString& error) {
        m_iConvertResult = outcome;
        m_strConvertError = error;
    });
    // The export's end has a handler of its own: whether the worker is still
    // there to be the sender when it runs is left to the event order.
    connect(worker, &QThread::finished, this, &LaSubWindow::finishGeneratorExport);
    // Deleting the worker also drops its connections, so the timer of a later export does not
    // reach it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, m_tmWorkerProgress, &QTimer::stop);
    // The worker object lives in the thread that created it, so this slot runs beside the
    // conversion, not inside it.
    connect(m_tmWorkerProgress, &QTimer::timeout, worker, &LaFileConvertThread::on_UpdateProgress);
    connect(worker, &LaFileConvertThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
    connect(worker, &LaFileConvertThread::sig_UpdateCvtInfo, this, &LaSubWindow::onUpdateConvertInfo);
    onSetToolbarDisable(true);
    updateReportButtons(true);
    // Started after the connections, or a short conversion could finish unnoticed.
    worker->start(QThread::InheritPriority);
    m_tmWorkerProgress->start(200);
}

void LaSubWindow::onUpdateConvertInfo(qulonglong i64StartTimestamp, qulonglong i64EndTimestamp,
                                      qulonglong i64StartIndex, qulonglong i64EndIndex) {
    const cSampleStore* store = session ? session->sampleStore() : nullptr;
    const quint64 n = store ? store->sampleCount() : 0;
    // Also guards constAt(n - 1) and the division by n below.
    if (n == 0)
        return;
    const quint64 first = *store->timestamps->constAt(0);
    const quint64 last = *store->timestamps->constAt(n - 1);
    const bool stopped = m_iConvertResult == LaFileConvertThread::Stopped;
    const QString to = tr(" to ");
    const QString points = QLatin1Char(' ') + tr("Points") + QLatin1Char(')');
    const QString range = QStringLiteral("    ") + tr("Timestamp Range") + QStringLiteral(": ");
    // Converted before subtracting, since the unsigned indexes would wrap; 250 to 750 of 1000
    // samples give 50%.
    const double ratio = (double(i64EndIndex) - double(i64StartIndex)) / double(n) * 100.0;
    QString text;
    text += (stopped ? tr("File Convert Stopped") : tr("File Convert Finished")) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += tr("Source Waveform Infomation") + QStringLiteral(":\n");
    text += range + timeText(first) + to + timeText(last) + QLatin1Char('\n');
    text += QStringLiteral("        (") + QString::number(n) + points + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += tr("Converted Waveform Infomation") + QStringLiteral(":\n");
    text += range + timeText(i64StartTimestamp) + to + timeText(i64EndTimestamp) + QLatin1Char('\n');
    text += QStringLiteral("        (") + QString::number(i64StartIndex) + to + QString::number(i64EndIndex) +
            points + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text +=
        tr("Covertion ratio") + QStringLiteral(": ") + QString::number(ratio, 'g', 3) + QStringLiteral("%\n");

    QMessageBox box(QMessageBox::Information, stopped ? tr("Convert Stopped") : tr("Convert Finished"), text,
                    QMessageBox::NoButton, nullptr);
    // Without a parent the box does not inherit the window's font.
    box.setFont(font());
    vQMessageBox::addOkButton(box);
    vQMessageBox::run(box);
}

void LaSubWindow::finishGeneratorExport() {
    onSetToolbarDisable(false);
    if (m_iConvertResult == LaFileConvertThread::Written) {
        // Again: a timer tick may have come in after the worker's end code.
        onCaptureProgress(0.0, 24);
        return;
    }
    updateReportButtons(false);
    m_pCancelButton->hide();
    m_pProgress->setValue(0);
    if (m_iConvertResult == LaFileConvertThread::Stopped) {
        m_pProgress->setFormat(tr("File Convert Stopped!!"));
        return;
    }
    m_pProgress->setFormat(tr("File Convert Failed!!"));
    vQMessageBox::warningWithOkButton(this, tr("Error"),
                                      m_strConvertError.isEmpty()
                                          ? tr("Nothing to convert in the chosen range; no file was written.")
                                          : m_strConvertError);
}

void LaSubWindow::stopGeneratorExport() {
    if (!m_pConvertThread)
        return;
    requestStop(&m_fStopPressed);
    // The thread must have ended before the delete: destroying a running QThread aborts the
    // program.
    m_pConvertThread->wait();
    delete m_pConvertThread.data();
}
