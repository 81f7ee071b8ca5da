#pragma once
// The LTPI stream decoder: both lanes of the link into 16-byte frames. This
// holds the module-level part (construction, capture start); the frame
// assembly is added with the frame decoder.
#include "pa/framework/PADeviceWord.h"

class cLTPIParam;
class cLTPIStat;

class cPALTPI_FWData : public cPAFWData {
public:
    cPALTPI_FWData(PAProtocolInstance* instance, int columnCount);
    ~cPALTPI_FWData() override;

    void processWord() override;
    // Frames are written as they complete; nothing is held back.
    void emitRecord() override {}

    // Forgets the frames being assembled and the records waiting for their
    // place in time order.
    void resetDecoder();
    int pendingRecordCount() const { return m_pendingRecords; }

private:
    friend void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform);

    // Handed to the base for level logging; both stay 0.
    quint64 m_extraValues[2] = {0, 0};
    int m_pendingRecords = 0;
};

// Capture start (first chunk): the level-logging values, the base's
// re-arming, the statistics' current rows and the decoder state.
void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform);
