// The view's side of decoding: its buttons and dialogs over the session's
// decode runs, and the decode operations passed on to the session.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/WaveformArea.h"

#include <QToolButton>

void WaveformArea::setEditButtonsEnabled(bool f) {
    if (pAddLabelBtn)
        pAddLabelBtn->setEnabled(f);
    if (pDelLabelBtn)
        pDelLabelBtn->setEnabled(f);
}

void WaveformArea::onRefreshDecode() {
    if (fFrozen)
        return;
    m_pSession->runDecode(-1);
    update();
}

void WaveformArea::onForceStopDecode() {
    m_pSession->stopDecode();
    setEditButtonsEnabled(true);
}

void WaveformArea::onbnProtocolSettingClicked() {
    const int row = m_labels.currentRow();
    if (!m_labels.isValidRow(row) || m_labels.row(row).iDecoderIdx < 0)
        return;
    if (!m_labels.decoder(row))
        return;
    onForceStopDecode();
    emit sig_DecodeLabelUpdate(false);
    QWidget* top = window();
    top->setEnabled(false);
    m_pSession->runConfigDialog(row);
    top->setEnabled(true);
    m_pSession->emitToolbarState();
    emitChannelMask();
}

void WaveformArea::onDecodeException(QString strException) {
    vQMessageBox::warning(this, tr("Decoder"), strException);
}

bool WaveformArea::isDecoding() const {
    return m_pSession->isDecoding();
}
