// Least forms of the window's model wiring, status refresh and main-window
// slots, enough for capture control to run. The model-wiring and main-window
// parts replace this file whole.
#include "la/waveform/WaveformArea.h"
#include "pa/framework/PACapture.h"
#include "pa/window/PADataModel.h"
#include "pa/window/PASubWindow.h"

#include <QMutexLocker>
#include <QProgressBar>

void PASubWindow::SetModel() {
    // Called before the worker's thread starts: nothing appends meanwhile.
    for (PADataModel* model : m_pModel)
        if (model)
            model->recordList()->clear();
    QMutexLocker lock(&m_captureLock);
    if (m_pCapture)
        m_pCapture->setOutputs(m_pModel[0], m_pModel[1], m_pWaveform ? m_pWaveform->sampleStore() : nullptr,
                               m_pWaveform ? m_pWaveform->activityStore() : nullptr);
}

void PASubWindow::UpdateDataModelUI() {}

void PASubWindow::UpdateStatusBar() {
    if (deviceSlot[0] >= kNoDevice) {
        m_pMemoryBar->reset();
        m_pMemoryBar->setEnabled(false);
        return;
    }
    updateMemoryGauge();
}

void PASubWindow::onProtocolSetting() {}
void PASubWindow::onMemorySetting() {}
void PASubWindow::onConnectDevice() {}
