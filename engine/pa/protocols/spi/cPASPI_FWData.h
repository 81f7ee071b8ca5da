#pragma once
// The SPI word-stream decoder. The instrument assembles each word of SDI and
// SDO and marks frame starts and ends (chip select); this groups the words
// of a frame into packets of 8 words (or the whole frame, at most 1024, with
// word wrap) and writes two records per packet: the SDI bytes, then the SDO
// bytes, each with its ASCII text. Words before the first frame start of a
// capture belong to no frame and are dropped.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/spi/cSPIParam.h"

class cSPIStat;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the SDI word, 15..8 the
// SDO word, 16 frame end, 17 frame start, 18 word valid, 27..19 the line
// levels for the waveform.
namespace SPIWord {
constexpr quint32 kEnd = 1u << 16;
constexpr quint32 kStart = 1u << 17;
constexpr quint32 kValid = 1u << 18;
} // namespace SPIWord

// Cells of an SPI record (cell i is report column i + 1).
enum SPICell {
    kSPICellType = 0,  // int: 0 SDI, 1 SDO
    kSPICellData = 1,  // raw bytes: element size 1, then one byte per word
    kSPICellAscii = 2, // the bytes 32-126 as themselves, others as "."
    kSPICellInfo = 3,  // empty
};
enum SPIRecordType { kSPISdi = 0, kSPISdo = 1 };

class cPASPI_FWData : public cPAFWData {
public:
    cPASPI_FWData(PAProtocolInstance* owner, int columnCount, cSPIParam* param, cSPIStat* stat);
    ~cPASPI_FWData() override;

    // First chunk of a capture: the settings are read once here. Callers
    // hold the statistics mutex.
    void beginCapture(int bytes, bool feedWaveform);
    void processWord() override { handleWord(); }
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Writes the pending packet's record pair, if any.
    void emitRecord() override;
    // The final call: the word hook once, then the pending packet.
    void finalFlush();

    int pendingWords() const { return m_pendingCount; }
    bool inFrame() const { return m_inFrame; }

    // The word's bits in the other order within its width (bits 1-8).
    static quint8 reverseBits(quint8 value, int bits);

private:
    Q_ALWAYS_INLINE void handleWord() {
        const quint32 w = m_word;
        if (Q_LIKELY((w & (SPIWord::kValid | SPIWord::kStart)) == SPIWord::kValid)) {
            if (Q_LIKELY(m_inFrame))
                storeWord(w);
            return;
        }
        markWord(w);
    }
    Q_ALWAYS_INLINE void storeWord(quint32 w) {
        int n = m_pendingCount;
        if (n == 0)
            m_packetStart = m_runningTime;
        m_sdi[n] = quint8(w & m_mask);
        m_sdo[n] = quint8((w >> 8) & m_mask);
        m_pendingCount = ++n;
        if (Q_UNLIKELY(n >= m_packetLimit))
            flushPacket();
    }
    // A frame start or end, or a word with both start and valid.
    void markWord(quint32 w);
    void flushPacket();

    cSPIParam* m_param;
    cSPIStat* m_stat;

    bool m_inFrame = false;
    quint32 m_mask = 0xFF;
    int m_packetLimit = kSPIPacketWords;
    bool m_lsbFirst = false;
    // Received word to shown byte (the reversal within the width, or
    // itself) and to that byte's ASCII character: no branch per byte.
    quint8 m_shown[256];
    char m_shownAscii[256];

    // The words as received (one byte each), of which the statistics count.
    quint8 m_sdi[kSPIFrameWords];
    quint8 m_sdo[kSPIFrameWords];

    PAReportRecord m_records[2];
};
