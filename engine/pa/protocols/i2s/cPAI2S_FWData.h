#pragma once
// The I2S word-stream decoder. The instrument sends the bits of each audio
// sample as data bytes with the sample's channel and marks samples; this
// assembles each sample from its bytes, checks the spacing of the markers
// against the period it learns, and writes one record per sample.
//
// Protocol word (bits 31..30 = 10): bits 7..0 the data byte, 8 the channel
// (0 right, 1 left), 9 the sample marker, 10 the byte valid, 27..12 the
// levels.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cI2SParam;
class cI2SStat;

// Cells of an I2S record (cell i is report column i + 1).
enum I2SCell {
    kI2SCellChannel = 0, // 0 or 1, named by i2sRecordTypeName
    kI2SCellSample = 1,  // i2ssample cell
    kI2SCellInfo = 2,
};

class cPAI2S_FWData : public cPAFWData {
public:
    cPAI2S_FWData(PAProtocolInstance* owner, int columnCount, cI2SParam* param, cI2SStat* stat);
    ~cPAI2S_FWData() override;

    // First chunk of a capture; the statistics tree starts anew. Callers
    // hold the statistics mutex.
    void startCapture(int bytes, bool feedWaveform);
    void processWord() override;
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Writes the sample whose bytes are staged, if any.
    void emitRecord() override;

    quint64 samplePeriod() const { return m_samplePeriod; }
    int markerCount() const { return m_markerCount; }

private:
    void step(quint32 w);
    // True when the marker found synchronisation lost (the sample dropped).
    bool marker();
    void completeSample();

    cI2SParam* m_param;
    cI2SStat* m_stat;

    // Taken from the settings at the capture start.
    int m_bits = 16;
    bool m_lsbFirst = false;

    quint64 m_lastSampleStart = 0;
    int m_markerCount = -1;
    quint64 m_samplePeriod = 0; // ps; 0: not learned
    quint32 m_sampleValue = 0;  // unsigned: a 32-bit sample cannot overflow
    int m_sampleBits = 0;
    int m_sampleChannel = 0;
    int m_staged = 0; // bytes of the sample so far

    PAReportRecord m_record;
};
