/*
 * Sets up the LTPI decoder and re-arms it at the first chunk of a capture, so that no pending
 * records carry over.
 */
#include "pa/protocols/ltpi/cPALTPI_FWData.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/protocols/ltpi/cLTPIParam.h"

cPALTPI_FWData::cPALTPI_FWData(PAProtocolInstance* instance, int columnCount) : cPAFWData(instance) {
    setColumnCount(columnCount);
    setProtocolTag(kLTPITriggerId);
    resetDecoder();
}

cPALTPI_FWData::~cPALTPI_FWData() = default;

void cPALTPI_FWData::processWord() {}

void cPALTPI_FWData::resetDecoder() {
    m_pendingRecords = 0;
}

void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform) {
    if (!decoder)
        return;
    // Without a waveform the buffer is taken away again, so one set by an earlier capture does not
    // stay in use.
    if (includeWaveform)
        decoder->setAuxBuffer(&decoder->m_extraValues[0], 32, &decoder->m_extraValues[1]);
    else
        decoder->setAuxBuffer(nullptr, 0, nullptr);
    // The statistics' row numbers are read after this call, so they match the record lists as the
    // capture starts.
    decoder->beginCapture(bytes, includeWaveform);
    if (PAProtocolInstance* instance = decoder->owner()) {
        if (instance->stat)
            instance->stat->statRecordNumber = int(decoder->mainRecordCount());
        if (instance->stat2)
            instance->stat2->statRecordNumber = int(decoder->secondaryRecordCount());
    }
    decoder->resetDecoder();
}
