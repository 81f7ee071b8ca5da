// The decode operations of the view that the protocol analyzer's side asks
// for, passed on to the session.
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"

void WaveformArea::onForceStopDecode() {
    m_pSession->stopDecode();
    m_pDecodeControls->setEditButtonsEnabled(true);
}

bool WaveformArea::isDecoding() const {
    return m_pSession->isDecoding();
}
