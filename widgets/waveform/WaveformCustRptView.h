#pragma once
// The customised report's view of a waveform view: its labels, its capture
// and the binding of a decode handler to one of its decode labels. A child
// of the view, so it lives as long as the view.
#include "engine/la/decode/CustRptView.h"

#include <QObject>

class WaveformArea;

class WaveformCustRptView : public QObject, public CustRptView {
public:
    explicit WaveformCustRptView(WaveformArea* view);

    LaLabelTable& custLabels() override;
    cSampleStore* custSampleStore() override;
    // Binds another handler to decode row iRow as the row's own is bound.
    bool prepareDecodeHandler(int iRow, LaDecodeHandler* pHost) override;
    qint64 custTriggerTime() override;
    quint64 custCaptureStartMs() override;
    quint64 custSampleRate() override;
    LabelValueFormatter labelValueFormatter() override;

private:
    WaveformArea* m_view;
};
