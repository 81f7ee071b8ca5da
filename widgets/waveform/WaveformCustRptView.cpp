/*
 * Serves a report from one waveform view by forwarding each request to the view's capture session,
 * and sets up a separate decode handler for one of the view's decode rows. Nothing is cached, so
 * each call reflects the session as it is at that moment. The sample rate is the exception in
 * origin: it comes from the window around the view.
 */
#include "widgets/waveform/WaveformCustRptView.h"

#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/capturefiles/LaExportFormat.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformHost.h"

WaveformCustRptView::WaveformCustRptView(WaveformArea* view) : QObject(view), m_view(view) {}

LaLabelTable& WaveformCustRptView::custLabels() {
    return m_view->session().labels();
}

cSampleStore* WaveformCustRptView::custSampleStore() {
    return m_view->session().sampleStore();
}

bool WaveformCustRptView::prepareDecodeHandler(int iRow, LaDecodeHandler* h) {
    LaCaptureSession& session = m_view->session();
    LaLabelTable& labels = session.labels();
    const DecoderPluginLists& lists = decoderPluginLists();
    if (!h || lists.isEmpty() || !labels.isValidRow(iRow))
        return false;
    const quint64 rate = custSampleRate();
    if (rate == 0)
        return false;
    const CHINFO& r = labels.row(iRow);
    LaDecodeHandler* own = labels.decoder(iRow);
    // Every refusal up to here comes before the first write to h, so the caller's handler is still
    // untouched when they return false.
    if (r.iLabelType != LABEL_PROTOCOL || r.iDecoderIdx < 0 || r.iDecoderIdx >= lists.count() || !own)
        return false;
    // As the row's own handler is bound; the row's names were written then.
    h->setDeviceCode(own->deviceCode);
    h->setChannelOffsetMode(labels.podBMapping(), false);
    h->setLabelTable(labels.records(), labels.count(), iRow);
    h->setChannelCount(session.channelCount());
    h->setTriggerTime(0);
    h->setCaptureData(session.sampleStore(), session.activityStore(), session.isFileBacked(), rate,
                      qint64(session.triggerPosition()), session.captureStartTime());
    h->setMarkerPositions(&session.cursorInfo);
    // A failure here is different: h is already bound to the row's labels and capture, though
    // false is returned.
    if (!h->loadPlugin(lists.fileNames[r.iDecoderIdx]))
        return false;
    h->copySettingsFrom(own->decodeSetting());
    return true;
}

qint64 WaveformCustRptView::custTriggerTime() {
    return qint64(m_view->session().triggerPosition());
}

quint64 WaveformCustRptView::custCaptureStartMs() {
    return m_view->session().captureStartTime();
}

quint64 WaveformCustRptView::custSampleRate() {
    // Climbs from the sub-window through its parents to the first one that is a WaveformHost. A
    // negative rate becomes 0, the same answer as for no host, and prepareDecodeHandler refuses 0.
    for (QWidget* p = WaveformArea::findParentSubWindow(m_view); p; p = p->parentWidget())
        if (auto* host = dynamic_cast<WaveformHost*>(p))
            return quint64(qMax<qint64>(0, host->sampleRate()));
    return 0;
}

LabelValueFormatter WaveformCustRptView::labelValueFormatter() {
    return static_cast<LabelValueFormatter>(&formatLabelValue);
}
