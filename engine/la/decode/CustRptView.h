#pragma once
// What the customised report needs of the waveform view: its labels, its
// capture and the binding of a decode handler to one of its decode labels.
// The view implements it; tests give a crafted one.
#include <QString>
#include <QtGlobal>

class LaDecodeHandler;
class LaLabelTable;
class cSampleStore;

// formatLabelValue's shape: little-endian bytes, byte count, bit width,
// display format.
using LabelValueFormatter = QString (*)(const unsigned char* bytes, int byteCount, int bitWidth, int format);

class CustRptView {
public:
    virtual ~CustRptView() = default;
    virtual LaLabelTable& custLabels() = 0;
    virtual cSampleStore* custSampleStore() = 0;
    // Binds handler to decode label row (decoder, capture, markers, the row's
    // decode settings); false when there is no decoder list, no sample rate,
    // or the row is no decode label with a decoder and a handler of its own.
    virtual bool prepareDecodeHandler(int row, LaDecodeHandler* handler) = 0;
    virtual qint64 custTriggerTime() = 0;     // ps, 0 without a valid trigger
    virtual quint64 custCaptureStartMs() = 0; // ms since the epoch
    virtual quint64 custSampleRate() = 0;     // of the window, 0 when none
    virtual LabelValueFormatter labelValueFormatter() = 0;
};
