#pragma once
// The BiSS-C word-stream decoder. The instrument sends one word per BiSS-C
// cycle with the master's and the slave's control bits (CDM, CDS); this
// assembles them into control frames, register accesses (slave ID, address,
// status, data bytes) or commands (IDS, command, broadcast or addressed
// tail), and writes one record per frame.
//
// Protocol word (bits 31..30 = 10): bit 0 CDS, bit 1 CDM, bit 4 the
// control-bit strobe, bits 7..5 the device error code, 27..12 the levels.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cBissCStat;

// Cells of a BiSS-C record (cell i is report column i + 1).
enum BissCCell {
    kBissCCellCts = 0,
    kBissCCellId = 1,      // slave ID or IDS
    kBissCCellAddress = 2, // register address or command
    kBissCCellStatus = 3,  // 0..3, named by bisscTypeName
    kBissCCellData = 4,    // data bytes with their marks (raw-data pair)
    kBissCCellError = 5,
    kBissCCellInfo = 6, // text, from the frame's bisscinfo code
};

class cPABissC_FWData : public cPAFWData {
public:
    // Items (tagged values) and data bytes a frame may hold; a frame past
    // either is dropped.
    static constexpr int kMaxItems = 1024;
    static constexpr int kMaxDataBytes = 1024;

    cPABissC_FWData(PAProtocolInstance* owner, int columnCount, cBissCStat* stat);
    ~cPABissC_FWData() override;

    // First chunk of a capture. Callers hold the statistics mutex.
    void startCapture(int bytes, bool feedWaveform);
    void processWord() override;
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Writes the frame being assembled, if it has items; the frame stays.
    void emitRecord() override;
    // The final call: the word hook once, then the open frame.
    void finalFlush();

    bool inFrame() const { return m_inFrame; }
    int itemCount() const { return m_itemCount; }

private:
    void step(quint32 w);
    void shiftPair(int cdm, int cds);
    void decodeMasterBit();
    void decodeSlaveBit(int cds);
    void decodeDataBit(int cdm);
    // One more item of the frame; false (and the frame dropped after this
    // word) when the list is full.
    bool addItem() {
        if (m_itemCount >= kMaxItems) {
            m_overflow = true;
            return false;
        }
        ++m_itemCount;
        return true;
    }
    void addData(quint8 byte, bool write);
    void resetFrame();
    void startFrame();

    cBissCStat* m_stat;

    // Frame state.
    bool m_inFrame = false;
    bool m_frameDone = false;
    bool m_dataPhase = false;
    bool m_readAccess = false;
    bool m_awaitStart = false;
    bool m_awaitNextStart = false;
    bool m_overflow = false;
    quint32 m_cdmBits = 0;
    quint32 m_cdsBits = 0;
    int m_cdmCount = 0;
    int m_cdsCount = 0;
    int m_ctsMode = -1;
    int m_errorCode = 0; // the frame's first device error, 0 none
    int m_itemCount = 0;

    // What the items of the frame show, as they came.
    enum Seen : quint8 { kCts = 1, kId = 2, kAddress = 4, kStatusHigh = 8, kStatus = 16 };
    quint8 m_seen = 0;
    quint8 m_cts = 0, m_id = 0, m_address = 0, m_status = 0;
    quint32 m_info = 0;

    int m_dataCount = 0;
    quint8 m_dataBytes[kMaxDataBytes];
    quint8 m_dataMarks[kMaxDataBytes] = {};

    PAReportRecord m_record;
};
