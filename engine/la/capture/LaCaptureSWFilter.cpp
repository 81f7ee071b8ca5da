// The capture controller's side of the software glitch filter: when a pass
// runs, with which width, and what the tool bar and the window are told.
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/SWFilter.h"

#include <cstring>

// Holds true as soon as one of 128 channels is enabled, so the array must have at least 128
// entries. A null array counts as no channel enabled.
bool LaCapture::onCheckSWFilterSetting(bool* fEnable) {
    if (!fEnable)
        return false;
    for (int i = 0; i < 128; ++i)
        if (fEnable[i])
            return true;
    return false;
}

// Six significant digits and the unit word: type 1 with 2.5 gives "2.5 ms". A type outside 0 to 3
// has no unit, and the number then stands with a trailing space.
QString LaCapture::onCalSWGlitchFilterDisplay() {
    static const char* const kUnits[] = {"samples", "ms", "us", "ns"};
    const QString unit = m_swFilter.iType >= 0 && m_swFilter.iType < 4
                             ? QString::fromLatin1(kUnits[m_swFilter.iType])
                             : QString();
    return QStringLiteral("%1 %2").arg(QString::number(m_swFilter.dPara, 'g', 6), unit);
}

// Submits the stored setting again. The flags pass through a local array because onSWFilterUpdate
// takes bool pointers and overwrites m_swFilter.fEnable while it reads its argument.
void LaCapture::on_UpdateSWFilter() {
    bool flags[128];
    for (int i = 0; i < 128; ++i)
        flags[i] = m_swFilter.fEnable[i] != 0;
    onSWFilterUpdate(flags, m_swFilter.iType, m_swFilter.dPara);
}

void LaCapture::onSWFilterUpdate(bool* fEnable, int iType, double dPara) {
    m_swFilter.iType = iType;
    m_swFilter.dPara = dPara;
    for (int i = 0; i < 128; ++i)
        m_swFilter.fEnable[i] = fEnable && fEnable[i] ? 1 : 0;
    // The filter counts as on only with an enabled channel and a nonzero width.
    fSWFilterOn = onCheckSWFilterSetting(fEnable) && dPara != 0 ? 1 : 0;
    emit sig_SWFilterDisplayUpdate(fSWFilterOn ? onCalSWGlitchFilterDisplay() : QStringLiteral("0"));

    // Fresh data needs a pass only when the filter is on. Data already handled needs one when the
    // setting changed, even if it is now off: that pass then runs with width 0.
    const bool due = fDataReady && (fNewData ? fSWFilterOn != 0 : fSWFilterChanged != 0);
    if (due && m_sampleStore) {
        if (m_swBusy) {
            // The store belongs to the running pass: this request runs after it.
            m_swPending = true;
        } else {
            emit sig_UpdateWFTConvertProgress(0, 17);
            auto* worker = new SWFilterThread(m_sampleStore, m_windowNumber, this);
            double width = 0;
            // A setting whose fValid is still 0 runs with width 0. The last line of this method
            // sets the flag for later calls.
            if (m_swFilter.fValid) {
                switch (iType) {
                case 0: {
                    const qint64 rate = currentSampleRate();
                    // One sample period in picoseconds times the number of samples: at 200000000
                    // samples per second and a setting of 3, 5000 * 3 = 15000. An unknown rate
                    // gives 0 instead of a division by zero.
                    width = rate > 0 ? 1e12 / double(rate) * dPara : 0;
                    break;
                }
                case 1:
                    width = dPara * 1e9;
                    break;
                case 2:
                    width = dPara * 1e6;
                    break;
                default:
                    width = dPara * 1e3;
                    break;
                }
            }
            if (!fSWFilterOn)
                width = 0;
            worker->dWidthPs = width;
            // Set only for the first filtered pass over fresh data. A later pass over the same
            // data, after a changed width, leaves it 0.
            worker->fBackup = fNewData && fSWFilterOn ? 1 : 0;
            // The worker counts in signed 32 bits, so a larger store is clamped to 2147483647
            // samples.
            worker->iCount = qint32(qMin<quint64>(m_sampleStore->sampleCount(), 0x7FFFFFFF));
            worker->u16ChCount = m_sampleStore->channelBits;
            worker->u16Width = m_sampleStore->recordWidth;
            for (int i = 0; i < 128; ++i)
                worker->iChEnable[i] = m_swFilter.fEnable[i];
            connect(worker, &SWFilterThread::sig_Init_Processing, this, &LaCapture::onSWFilterInitProcessing);
            connect(worker, &SWFilterThread::sig_Save_Processing, this, &LaCapture::onSWFilterSaveProcessing);
            connect(worker, &SWFilterThread::sig_Load_Processing, this, &LaCapture::onSWFilterLoadProcessing);
            connect(worker, &SWFilterThread::sig_Replace_Processing, this,
                    &LaCapture::onSWFilterReplaceProcessing);
            connect(worker, &SWFilterThread::sig_UpdateSize, this, &LaCapture::onSWFilterUpdateSize);
            connect(worker, &SWFilterThread::Done, this, &LaCapture::onSWFilterFinishProcessing);
            connect(worker, &SWFilterThread::Done, worker, &QThread::quit);
            // The worker is released through the event loop after its thread ends.
            // onSWFilterFinishProcessing therefore only reads its error text and does not delete
            // it.
            connect(worker, &QThread::finished, worker, &QObject::deleteLater);
            m_swWorker = worker;
            m_swBusy = true;
            worker->start(QThread::InheritPriority);
            // Both marks are cleared only when a pass really starts. A request that had to wait
            // leaves them set.
            fNewData = 0;
            fSWFilterChanged = 0;
        }
    }
    m_swFilter.fValid = 1;
}

namespace {
// GUI thread.
SWFilterDialogRunner g_swFilterDialog = nullptr;
} // namespace

void setSWFilterDialogRunner(SWFilterDialogRunner runner) {
    g_swFilterDialog = runner;
}

void LaCapture::onSWGlitchFilterChanged(QWidget* pWidget) {
    // The dialog edits a copy, so a cancelled dialog leaves the active setting untouched.
    SWFilterSetting edited = m_swFilter;
    if (!g_swFilterDialog || !g_swFilterDialog(&edited, deviceChannelCount(), pWidget))
        return;
    // Must be set before onSWFilterUpdate, or data that was already handled would not get a new
    // pass.
    fSWFilterChanged = 1;
    m_swFilter.fValid = 1;
    bool flags[128];
    for (int i = 0; i < 128; ++i)
        flags[i] = edited.fEnable[i] != 0;
    onSWFilterUpdate(flags, edited.iType, edited.dPara);
    fSWFilterOn = onCheckSWFilterSetting(flags) ? 1 : 0;
}

void LaCapture::onSWFilterInitProcessing() {
    // The second argument names the stage for the window: 17 at the start, 18 loading, 19 saving,
    // 20 replacing, then 21 or 22 at the end for filter on or off.
    emit sig_UpdateWFTConvertProgress(0, 17);
}

void LaCapture::onSWFilterLoadProcessing(double dbProgress) {
    emit sig_UpdateWFTConvertProgress(dbProgress, 18);
}

void LaCapture::onSWFilterSaveProcessing(double dbProgress) {
    emit sig_UpdateWFTConvertProgress(dbProgress, 19);
}

void LaCapture::onSWFilterReplaceProcessing(double dbProgress) {
    emit sig_UpdateWFTConvertProgress(dbProgress, 20);
}

void LaCapture::onSWFilterUpdateSize(int iSize) {
    iSWFilterSize = iSize;
}

void LaCapture::onSWFilterFinishProcessing() {
    // Cleared first, because the repeated request below would otherwise find the store busy and
    // queue itself again.
    m_swBusy = false;
    const QString error = m_swWorker ? m_swWorker->errorText() : QString();
    if (!error.isEmpty())
        emit sig_SWFilterError(error);
    emit sig_UpdateWFTConvertProgress(0, fSWFilterOn ? 21 : 22);
    if (m_swPending) {
        m_swPending = false;
        // The start of a pass clears this mark, so it is set again to make the waiting request due
        // without new data.
        fSWFilterChanged = 1;
        on_UpdateSWFilter();
    }
}
