#include "engine/pa/protocols/i2s/cPAI2S_FWData.h"

#include "engine/pa/protocols/i2s/I2SNames.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "engine/pa/protocols/i2s/cI2SStat.h"

namespace {
constexpr quint32 kChannel = 1u << 8, kMarker = 1u << 9, kValid = 1u << 10;

quint32 reversed(quint32 v, int bits) {
    quint32 r = 0;
    for (int i = 0; i < bits; ++i)
        r |= ((v >> i) & 1u) << (bits - 1 - i);
    return r;
}
} // namespace

cPAI2S_FWData::cPAI2S_FWData(PAProtocolInstance* owner, int columnCount, cI2SParam* param, cI2SStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // The word step cuts the sample fields with constant shifts; the table
    // keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 16}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPAI2S_FWData::~cPAI2S_FWData() = default;

void cPAI2S_FWData::startCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    m_bits = m_param->bitsPerSample();
    m_lsbFirst = m_param->blob().bitOrder == 1;
    m_staged = 0;
    m_sampleValue = 0;
    m_sampleBits = 0;
    m_lastSampleStart = 0;
    m_samplePeriod = 0;
    m_markerCount = -1;
    m_stat->restart();
}

void cPAI2S_FWData::processWord() {
    step(m_word);
}

void cPAI2S_FWData::decodeWords() {
    forEachProtocolWord([this] { step(m_word); });
}

Q_ALWAYS_INLINE void cPAI2S_FWData::step(quint32 w) {
    if (!(w & (kMarker | kValid)))
        return;
    if (w & kMarker) {
        // The marker comes with the last byte of its sample: a resync that
        // drops the bytes before it drops that byte too, or it would open
        // the next sample.
        const bool inProgress = m_staged > 0;
        if (marker() && inProgress)
            return;
    }
    if (!(w & kValid))
        return;
    if (m_staged == 0)
        m_packetStart = m_runningTime;
    m_sampleBits += 8;
    m_sampleChannel = (w & kChannel) ? 1 : 0;
    // The last, partial byte of a sample gives its low bits only.
    const int k = m_bits < m_sampleBits ? m_bits % 8 : 8;
    m_sampleValue = (k == 8 ? m_sampleValue << 8 : m_sampleValue << k) | (w & ((1u << k) - 1));
    ++m_staged;
    if (m_sampleBits >= m_bits)
        completeSample();
}

bool cPAI2S_FWData::marker() {
    // A one-byte sample's marker comes with its only byte, before the sample
    // has a start of its own: it starts now.
    const quint64 start = m_staged > 0 ? m_packetStart : m_runningTime;
    const quint64 d = start - m_lastSampleStart;
    if (m_markerCount == 3 && m_samplePeriod < 1)
        m_samplePeriod = d;
    // Below 70 % or at five times the period: synchronisation was lost,
    // the sample in progress goes and the period is learned anew.
    if (m_markerCount >= 4 && (d * 10 < m_samplePeriod * 7 || d >= m_samplePeriod * 5)) {
        m_staged = 0;
        m_sampleValue = 0;
        m_sampleBits = 0;
        m_lastSampleStart = start;
        m_samplePeriod = 0;
        m_markerCount = 0;
        return true;
    }
    ++m_markerCount;
    return false;
}

void cPAI2S_FWData::completeSample() {
    const int row = m_stat->statRecordNumber;
    emitRecord();
    // The record shows the sample as assembled; LSB first, the statistics
    // count it the right way round.
    const quint32 value = m_lsbFirst ? reversed(m_sampleValue, m_bits) : m_sampleValue;
    m_stat->countSample(value, m_sampleChannel, row, m_bits <= 9);
    m_lastSampleStart = m_packetStart;
    m_staged = 0;
    m_sampleValue = 0;
    m_sampleBits = 0;
}

void cPAI2S_FWData::emitRecord() {
    if (m_staged == 0)
        return;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    r.cells.setInt(kI2SCellChannel, m_sampleChannel);
    quint8 cell[i2ssample::kCellSize];
    i2ssample::pack(cell, m_sampleValue, m_bits);
    r.cells.setBytes(kI2SCellSample, cell, int(sizeof cell));
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}
