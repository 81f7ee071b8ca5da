// The view's controls of decoding: its buttons and the decoder's dialogs
// over the session's decode runs, and the decoders' exceptions shown.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"

#include <QToolButton>

WaveformDecodeControls::WaveformDecodeControls(WaveformArea* pView) : QObject(pView), m_pView(pView) {}

void WaveformDecodeControls::setEditButtonsEnabled(bool f) {
    if (m_pView->pAddLabelBtn)
        m_pView->pAddLabelBtn->setEnabled(f);
    if (m_pView->pDelLabelBtn)
        m_pView->pDelLabelBtn->setEnabled(f);
}

void WaveformDecodeControls::onRefreshDecode() {
    if (m_pView->fFrozen)
        return;
    m_pView->m_pSession->runDecode(-1);
    m_pView->update();
}

void WaveformDecodeControls::onbnProtocolSettingClicked() {
    const int row = m_pView->m_labels.currentRow();
    if (!m_pView->m_labels.isValidRow(row) || m_pView->m_labels.row(row).iDecoderIdx < 0)
        return;
    if (!m_pView->m_labels.decoder(row))
        return;
    m_pView->onForceStopDecode();
    emit m_pView->sig_DecodeLabelUpdate(false);
    QWidget* top = m_pView->window();
    top->setEnabled(false);
    m_pView->m_pSession->runConfigDialog(row);
    top->setEnabled(true);
    m_pView->m_pSession->emitToolbarState();
    m_pView->emitChannelMask();
}

void WaveformDecodeControls::onDecodeException(QString strException) {
    vQMessageBox::warning(m_pView, WaveformArea::tr("Decoder"), strException);
}
