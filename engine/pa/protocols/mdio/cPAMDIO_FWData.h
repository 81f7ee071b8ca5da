#pragma once
// The MDIO word-stream decoder. The instrument finds the frames of the
// management bus and sends their bytes with start, end and turnaround-error
// marks; this collects a frame's bytes, names its fields (ST, OP, PHY
// address, register or device, data) and writes one record per frame. A
// turnaround error writes an early record with the bytes so far; the frame
// after it keeps the error text.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>

class cMDIOParam;
class cMDIOStat;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the byte, 8 end of
// frame, 9 start of frame, 10 byte valid, 11 turnaround error, 27..12 the
// line levels for the waveform.
namespace MDIOWord {
constexpr quint32 kEnd = 1u << 8;
constexpr quint32 kStart = 1u << 9;
constexpr quint32 kValid = 1u << 10;
constexpr quint32 kTaError = 1u << 11;
} // namespace MDIOWord

// Cells of an MDIO record (cell i is report column i + 1); the last two
// are unseen columns with the numbers the filter compares.
enum MDIOCell {
    kMDIOCellSt = 0,        // "Clause 45" / "Clause 22"
    kMDIOCellOp = 1,        // the OP text
    kMDIOCellPhy = 2,       // int: the PHY address
    kMDIOCellReg = 3,       // "PCS(03)" (Clause 45) or "02"
    kMDIOCellData = 4,      // "PMA/PMD control 1(0000)" (Clause 45 address) or "0141"
    kMDIOCellError = 5,     // "" or "TA"
    kMDIOCellInfo = 6,      // empty
    kMDIOCellRegValue = 7,  // int: register or device address
    kMDIOCellDataValue = 8, // int: the data word
};

const char* mdioStText(int st);
const char* mdioOpText(int st, int op);

class cPAMDIO_FWData : public cPAFWData {
public:
    static constexpr int kMaxFrameBytes = 1024;

    cPAMDIO_FWData(PAProtocolInstance* owner, int columnCount, cMDIOParam* param, cMDIOStat* stat);
    ~cPAMDIO_FWData() override;

    // First chunk of a capture: the text layout (the one replaced stays
    // readable until the decoder goes) and its marker in the settings.
    // Callers hold the statistics mutex.
    void startCapture(int bytes, bool feedWaveform);
    void processWord() override { handleWord(); }
    void decodeWords();
    // Writes the staged frame, if any.
    void emitRecord() override;

    int stagedBytes() const { return m_pendingCount; }

private:
    // The common word, a byte inside an open frame, is staged here; every
    // other word takes markWord.
    Q_ALWAYS_INLINE void handleWord() {
        const quint32 w = m_word;
        if (Q_LIKELY((w & (MDIOWord::kStart | MDIOWord::kEnd | MDIOWord::kValid | MDIOWord::kTaError)) ==
                         MDIOWord::kValid &&
                     m_pendingCount < kMaxFrameBytes)) {
            m_bytes[m_pendingCount++] = quint8(w);
            return;
        }
        markWord(w);
    }
    void markWord(quint32 w);
    void finishFrame();

    cMDIOParam* m_param;
    cMDIOStat* m_stat;

    bool m_inFrame = false;
    bool m_frameDone = false;
    bool m_errorPending = false;
    const char* m_errorText = ""; // "" or "TA"
    int m_st = 0, m_op = 0, m_phy = 0, m_reg = 0, m_data = 0;
    quint8 m_bytes[kMaxFrameBytes];

    PAReportRecord m_record;
};
