// The view's controls of decoding: its buttons and the decoder's dialogs
// over the session's decode runs, and the decoders' exceptions shown.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformDecodeControls.h"

#include <QToolButton>

WaveformDecodeControls::WaveformDecodeControls(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_map(pView->mapping()),
      m_labelOps(pView->labelOperations()) {}

void WaveformDecodeControls::setEditButtonsEnabled(bool f) {
    if (m_state.pAddLabelBtn)
        m_state.pAddLabelBtn->setEnabled(f);
    if (m_state.pDelLabelBtn)
        m_state.pDelLabelBtn->setEnabled(f);
}

void WaveformDecodeControls::onRefreshDecode() {
    // A frozen view ignores the request: neither a decode nor a repaint follows.
    if (m_map.fFrozen)
        return;
    m_session.runDecode(-1);
    m_port.requestRepaint();
}

void WaveformDecodeControls::onbnProtocolSettingClicked() {
    const int row = m_session.labels().currentRow();
    if (!m_session.labels().isValidRow(row) || m_session.labels().row(row).iDecoderIdx < 0)
        return;
    // A decoder index alone is not enough; without a handler on the row the click has no effect.
    if (!m_session.labels().decoder(row))
        return;
    // The running decode is told to stop before the dialog opens on the row's handler.
    m_port.onForceStopDecode();
    m_port.notifyDecodeLabelUpdate(false);
    QWidget* top = m_port.widget().window();
    // Disabling the top-level window keeps its controls from taking input while the dialog is up.
    // The enabling call below must be reached on every path, so a return added between the two
    // would leave the window dead.
    top->setEnabled(false);
    m_session.runConfigDialog(row);
    top->setEnabled(true);
    m_session.emitToolbarState();
    m_labelOps.emitChannelMask();
}

void WaveformDecodeControls::onDecodeException(QString strException) {
    vQMessageBox::warning(m_pView, WaveformArea::tr("Decoder"), strException);
}
