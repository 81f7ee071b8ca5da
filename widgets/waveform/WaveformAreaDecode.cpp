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

void WaveformArea::runDecode(int iRow) {
    m_pSession->runDecode(iRow);
}
void WaveformArea::selectDecodeReport(const QString& strName) {
    m_pSession->selectDecodeReport(strName);
}
QStringList WaveformArea::decodeLabelNames() const {
    return m_pSession->decodeLabelNames();
}
QStringList WaveformArea::decoderRoleNames(int iRow) const {
    return m_pSession->decoderRoleNames(iRow);
}
bool WaveformArea::hasDecoders() const {
    return m_pSession->hasDecoders();
}
bool WaveformArea::isDecoding() const {
    return m_pSession->isDecoding();
}
int WaveformArea::decodeRunCount() const {
    return m_pSession->decodeRunCount();
}
int WaveformArea::selectedDecodeReport() const {
    return m_pSession->selectedDecodeReport();
}
LaDecodeReport* WaveformArea::decodeReportModel(int iRow) const {
    return m_pSession->decodeReportModel(iRow);
}
const int* WaveformArea::decoderChannels(int iRow, int* piCount) const {
    return m_pSession->decoderChannels(iRow, piCount);
}
void WaveformArea::decodeSetting(int iRow, DecodeDataSetting* out) const {
    m_pSession->decodeSetting(iRow, out);
}
void WaveformArea::setHoldDecode(bool f) {
    m_pSession->setHoldDecode(f);
}
bool WaveformArea::holdDecode() const {
    return m_pSession->holdDecode();
}
void WaveformArea::setDecodeParameters(quint64 i64Rate, int iModelCode) {
    m_pSession->setDecodeParameters(i64Rate, iModelCode);
}
void WaveformArea::setQuickSetRecords(const QuickSetting* pRecords, int iCount) {
    m_pSession->setQuickSetRecords(pRecords, iCount);
}
QTimer* WaveformArea::decodeProgressTimer() const {
    return m_pSession->decodeProgressTimer();
}
