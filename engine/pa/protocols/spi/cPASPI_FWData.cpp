/*
 * Groups the instrument's SPI words into packets and writes each as an SDI and an SDO record.
 * Plain data words go straight to storeWord, while words with a start and words without valid pass
 * through markWord; both paths reach emitRecord through flushPacket. beginCapture has to run
 * first, because it sets the mask, packet limit and display tables the word step relies on.
 */
#include "engine/pa/protocols/spi/cPASPI_FWData.h"

#include "engine/pa/protocols/spi/cSPIStat.h"

cPASPI_FWData::cPASPI_FWData(PAProtocolInstance* owner, int columnCount, cSPIParam* param, cSPIStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // The word step cuts the fields with constant shifts; the table keeps
    // only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 9}, {nullptr, 0, 0}};
    setWordFields(fields);
    for (int v = 0; v < 256; ++v) {
        m_shown[v] = quint8(v);
        m_shownAscii[v] = v >= 32 && v <= 126 ? char(v) : '.';
    }
    m_records[0].kind = m_records[1].kind = 15;
}

cPASPI_FWData::~cPASPI_FWData() = default;

// Bit i moves to bits - 1 - i, and bits above the width are dropped: with 5 bits, 0x13 (10011)
// becomes 0x19 (11001).
quint8 cPASPI_FWData::reverseBits(quint8 value, int bits) {
    quint32 r = 0;
    for (int i = 0; i < bits; ++i)
        r |= ((quint32(value) >> i) & 1u) << (bits - 1 - i);
    return quint8(r);
}

void cPASPI_FWData::beginCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    m_pendingCount = 0;
    m_inFrame = false;
    const SPISettingsBlob& s = m_param->blob();
    const int bits = spiDataBits(s);
    // 5 data bits give the mask 0x1F.
    m_mask = (1u << bits) - 1;
    m_packetLimit = s.wordWrap ? kSPIFrameWords : kSPIPacketWords;
    m_lsbFirst = s.bitOrder == 1;
    // LSB first: the word's own bits turn round, so a 5-bit word stays a
    // 5-bit value rather than landing in the byte's high bits.
    for (int v = 0; v < 256; ++v) {
        const quint8 b = m_lsbFirst ? reverseBits(quint8(v & m_mask), bits) : quint8(v);
        m_shown[v] = b;
        m_shownAscii[v] = b >= 32 && b <= 126 ? char(b) : '.';
    }
    m_stat->setWordBits(bits);
}

void cPASPI_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

void cPASPI_FWData::markWord(quint32 w) {
    if (!(w & (SPIWord::kStart | SPIWord::kValid))) {
        if ((w & SPIWord::kEnd) && m_pendingCount > 0)
            flushPacket();
        return;
    }
    // The pending packet is written before the new frame's first word is stored, or words of two
    // frames would share a packet. A word with both start and valid then becomes word 0 of the new
    // packet.
    if (w & SPIWord::kStart) {
        m_inFrame = true;
        if (m_pendingCount > 0)
            flushPacket();
        m_pendingCount = 0;
    }
    if ((w & SPIWord::kValid) && m_inFrame)
        storeWord(w);
}

void cPASPI_FWData::flushPacket() {
    emitRecord();
    m_pendingCount = 0;
}

// Leaves m_pendingCount as it is; flushPacket sets it back. The statistics get the words as
// received, the records the bytes mapped through m_shown.
void cPASPI_FWData::emitRecord() {
    const int n = m_pendingCount;
    if (n <= 0)
        return;
    m_stat->countPacket(m_sdi, m_sdo, n);
    quint8 packed[1 + kSPIFrameWords];
    char ascii[kSPIFrameWords];
    packed[0] = 1;
    const quint8* const received[2] = {m_sdi, m_sdo};
    for (int type = 0; type < 2; ++type) {
        const quint8* in = received[type];
        for (int i = 0; i < n; ++i) {
            packed[1 + i] = m_shown[in[i]];
            ascii[i] = m_shownAscii[in[i]];
        }
        PAReportRecord& r = m_records[type];
        r.clearCells();
        r.timestamp = m_packetStart;
        r.cells.setInt(kSPICellType, type);
        r.cells.setBytes(kSPICellData, packed, 1 + n);
        r.cells.setLatin1(kSPICellAscii, ascii, n);
    }
    appendMainRecords(m_records, 2);
    // Moved on only after both records are in, so countPacket above still ran with the count
    // before this pair.
    m_stat->statRecordNumber = int(mainRecordCount());
}

// A last packet that no frame end or full packet has closed is written here.
void cPASPI_FWData::finalFlush() {
    runWordHook();
    if (m_pendingCount > 0)
        flushPacket();
    m_pendingCount = 0;
}
