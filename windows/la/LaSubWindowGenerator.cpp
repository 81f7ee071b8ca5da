// The generator export of the LA window: the wizard's choices become the
// conversion record, the writer runs on its worker with the window's
// progress and Cancel button, and the end is shown with the ranges covered.
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"
#include "subwindow/LaToolBar.h"
#include "widgets/capturefiles/KTVExpWizard.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaFileConvertThread.h"
#include "windows/la/LaSubWindow.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

namespace {

bool runWizard(KTVExpWizard& wizard) {
    return wizard.exec() == QDialog::Accepted;
}

QString rangeText(quint64 startTime, quint64 endTime, quint64 startIndex, quint64 endIndex) {
    return LaSubWindow::tr("%1 to %2 (samples %3 to %4)")
        .arg(formatTime(double(startTime), 3, true), formatTime(double(endTime), 3, true))
        .arg(startIndex)
        .arg(endIndex);
}

// The label rows as the waveform file's signal list reads them.
std::vector<RhwSignalRecord> signalListOf(WaveformArea& view) {
    const LaLabelTable& labels = view.labelTable();
    std::vector<RhwLabelRow> rows;
    for (int i = 0; i < labels.count(); ++i) {
        const CHINFO& r = labels.row(i);
        RhwLabelRow row;
        row.name = labelName(r);
        row.kind = r.iLabelType;
        int n = 0;
        const int* ids = nullptr;
        if (r.iLabelType == LABEL_PROTOCOL) {
            ids = view.decoderChannels(i, &n);
            row.roleNames = view.decoderRoleNames(i);
        } else {
            ids = r.piChList;
            n = r.iChCount;
        }
        if (ids && n > 0)
            row.channels.assign(ids, ids + n);
        rows.push_back(std::move(row));
    }
    return buildRhwSignalList(rows);
}

} // namespace

bool (*LaSubWindow::s_generatorWizardHook)(KTVExpWizard& wizard) = &runWizard;

void LaSubWindow::on_SaveRHclicked() {
    if (m_pConvertThread)
        return;
    if (sampleRate() == 0) {
        waveform->showHintMessage(tr("Sample Rate can't be Zero!"));
        return;
    }
    const cSampleStore* store = waveform->sampleStore();
    if (!store || store->sampleCount() == 0) {
        waveform->showHintMessage(tr("Waveform is empty!"));
        return;
    }
    KTVExpWizard wizard(sampleRate(), &waveform->cursorInfo, this);
    if (!s_generatorWizardHook(wizard))
        return;
    const GeneratorExportChoices choices = wizard.choices();
    const GeneratorConvertSetting setting = makeGeneratorConvertSetting(choices, *store, sampleRate());
    const GeneratorFileKind kind = generatorFileKind(choices);
    const QString name = completeGeneratorFileName(choices.fileName, kind);

    requestStop(&m_fStopPressed, false);
    m_iConvertResult = -1;
    m_strConvertError.clear();
    auto* worker = new LaFileConvertThread(nullptr, kind, name, store, setting, &m_fStopPressed);
    if (kind == GeneratorFileKind::Rhw)
        worker->setSignalList(signalListOf(*waveform));
    m_pConvertThread = worker;
    connect(worker, &LaFileConvertThread::sig_ConvertResult, this, [this](bool ok, const QString& error) {
        m_iConvertResult = ok ? 1 : 0;
        m_strConvertError = error;
    });
    connect(worker, &LaFileConvertThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
    connect(worker, &LaFileConvertThread::sig_UpdateCvtInfo, this, &LaSubWindow::onUpdateConvertInfo);
    connect(m_tmWorkerProgress, &QTimer::timeout, worker, &LaFileConvertThread::on_UpdateProgress);
    connect(worker, &QThread::finished, m_tmWorkerProgress, &QTimer::stop);
    connect(worker, &QThread::finished, this, [this] { onSetToolbarDisable(false); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    onSetToolbarDisable(true);
    worker->start(QThread::InheritPriority);
    m_tmWorkerProgress->start(200);
}

void LaSubWindow::onUpdateConvertInfo(qulonglong startTime, qulonglong endTime, qulonglong startIndex,
                                      qulonglong endIndex) {
    if (m_iConvertResult != 1) {
        // A failed or empty conversion must not read as finished.
        m_pProgress->setFormat(tr("File Convert Failed!!"));
        m_pProgress->setValue(0);
        vQMessageBox::warningWithOkButton(
            this, tr("Error"),
            m_strConvertError.isEmpty() ? tr("Nothing to convert in the chosen range; no file was written.")
                                        : m_strConvertError);
        return;
    }
    const cSampleStore* store = waveform ? waveform->sampleStore() : nullptr;
    const quint64 n = store ? store->sampleCount() : 0;
    quint64 first = 0, last = 0;
    if (n) {
        first = *store->timestamps->constAt(0);
        last = *store->timestamps->constAt(n - 1);
    }
    QMessageBox box(QMessageBox::Information, tr("File Convert Finished"),
                    tr("Source: ") + rangeText(first, last, 0, n ? n - 1 : 0) + QLatin1Char('\n') +
                        tr("Converted: ") + rangeText(startTime, endTime, startIndex, endIndex),
                    QMessageBox::NoButton, this);
    vQMessageBox::addOkButton(box);
    vQMessageBox::run(box);
}

void LaSubWindow::stopGeneratorExport() {
    if (!m_pConvertThread)
        return;
    requestStop(&m_fStopPressed);
    m_pConvertThread->wait();
    delete m_pConvertThread.data();
}
