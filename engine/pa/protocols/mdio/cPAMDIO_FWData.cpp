/*
 * Turns the instrument's marked words into MDIO records. handleWord stages plain data bytes and
 * passes marked words to markWord, which opens, closes or splits a frame; finishFrame then cuts
 * the fields out of the staged bytes, counts the frame and has emitRecord write it. Statistics and
 * records share statRecordNumber: it names the next record to be written, so a frame is counted
 * before its record is appended.
 */
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/protocols/mdio/MDIONames.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "engine/pa/protocols/mdio/cMDIOStat.h"

namespace {
// emitRecord passes a fixed length of 2 for this text, so the two have to change together.
const char kTaText[] = "TA";

// "name(HEX)" or "HEX" into out; returns the characters written.
int nameAndNumber(char* out, const char* name, quint32 value, int digits) {
    // No terminator is written; the caller uses the returned length. "PCS" with value 3 and two
    // digits gives "PCS(03)" and returns 7. The caller's buffer has to hold the longest name plus
    // the number and brackets.
    char* p = out;
    if (name) {
        p = pacell::putText(p, name);
        *p++ = '(';
    }
    p = pacell::putHex(p, value, digits);
    if (name)
        *p++ = ')';
    return int(p - out);
}
} // namespace

const char* mdioStText(int st) {
    // For an ST of 2 or 3 the null makes emitRecord leave the ST cell empty, while the OP cell
    // reads "Unknown".
    return st == 0 || st == 1 ? mdioClauseName(st == 0) : nullptr;
}

const char* mdioOpText(int st, int op) {
    return st == 0 || st == 1 ? mdioOperationName(st == 0, unsigned(op), MdioOpSpelling::Report) : "Unknown";
}

cPAMDIO_FWData::cPAMDIO_FWData(PAProtocolInstance* owner, int, cMDIOParam* param, cMDIOStat* stat)
    : cPAFWData(owner, kMDIOShownColumns), m_param(param), m_stat(stat) {
    // The word step reads the fields with constant shifts; the table keeps
    // only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 16}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPAMDIO_FWData::~cPAMDIO_FWData() = default;

void cPAMDIO_FWData::startCapture(int bytes, bool feedWaveform) {
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    // The window may be reading the layout: the old one is kept, not freed.
    useMainColumns(PAReportColumns(mdioTextColumnTable()));
    // The marker goes with the text columns chosen above: mdioColumnTableFor picks the layout from
    // it.
    m_param->blob().header.layoutSelector = kMDIOTextLayoutMark;
    m_inFrame = m_frameDone = m_errorPending = false;
    m_errorText = "";
    m_pendingCount = 0;
}

void cPAMDIO_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

// The order of the steps lets one word carry several marks: a start opens the frame before an end
// closes it, and the word's own byte is staged before finishFrame runs, so the last byte of a
// frame is not lost.
void cPAMDIO_FWData::markWord(quint32 w) {
    if (w & MDIOWord::kStart) {
        // Bytes of an earlier frame that never reached its end are dropped here without a record.
        m_pendingCount = 0;
        m_inFrame = true;
        m_frameDone = false;
        m_errorText = "";
        m_packetStart = m_runningTime;
    }
    if ((w & MDIOWord::kEnd) && m_inFrame)
        m_frameDone = true;
    if (w & MDIOWord::kTaError) {
        if (!*m_errorText)
            m_errorText = kTaText;
        if (m_errorPending) {
            // A second error in the frame: what was staged is dropped.
            m_errorPending = false;
            m_pendingCount = 0;
        } else {
            m_errorPending = true;
        }
        // The early record of a first error. ST and OP are read here because finishFrame has not
        // run for this frame; PHY, register and data still hold older values, and m_errorPending
        // keeps emitRecord from writing them. After a second error the count is already 0, so
        // nothing is written.
        if (m_pendingCount > 0) {
            m_st = m_bytes[0] >> 6;
            m_op = (m_bytes[0] >> 4) & 3;
            emitRecord();
            m_pendingCount = 0;
        }
    }
    // A plain data word gets here too once 1024 bytes are staged, because handleWord's short path
    // then refuses it.
    if (m_pendingCount >= kMaxFrameBytes) {
        // Never past the buffer: the frame is abandoned, without a record.
        m_inFrame = m_frameDone = false;
        m_pendingCount = 0;
        return;
    }
    if (w & MDIOWord::kValid)
        m_bytes[m_pendingCount++] = quint8(w);
    if (m_inFrame && m_frameDone)
        finishFrame();
}

void cPAMDIO_FWData::finishFrame() {
    m_errorPending = false;
    const int n = m_pendingCount;
    // A short frame reads only the bytes it has: fields past them stay empty.
    if (n >= 1) {
        m_st = m_bytes[0] >> 6;
        m_op = (m_bytes[0] >> 4) & 3;
    }
    // The PHY address straddles two bytes. Bytes 51h 86h give ST 1, OP 1, PHY ((51h << 1) | 1) &
    // 1Fh = 3 and register (86h >> 2) & 1Fh = 1. A value of -1 marks a field the frame was too
    // short for.
    m_phy = n >= 2 ? ((m_bytes[0] << 1) | (m_bytes[1] >> 7)) & 0x1F : -1;
    m_reg = n >= 2 ? (m_bytes[1] >> 2) & 0x1F : -1;
    m_data = n >= 4 ? (m_bytes[2] << 8) | m_bytes[3] : -1;
    // Has to come before emitRecord, which moves statRecordNumber on to the next record.
    if (n >= 2)
        m_stat->countFrame(m_st, m_phy, m_op);
    emitRecord();
    m_inFrame = m_frameDone = false;
    m_pendingCount = 0;
}

void cPAMDIO_FWData::emitRecord() {
    if (m_pendingCount <= 0)
        return;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = *m_errorText ? 0 : 15;
    PARecordCells& c = r.cells;
    if (const char* st = mdioStText(m_st))
        c.setLatin1(kMDIOCellSt, st, 9);
    const char* op = mdioOpText(m_st, m_op);
    c.setLatin1(kMDIOCellOp, op, int(qstrlen(op)));
    if (!m_errorPending) {
        char text[96];
        if (m_phy >= 0)
            c.setInt(kMDIOCellPhy, m_phy);
        if (m_reg >= 0) {
            c.setLatin1(
                kMDIOCellReg, text,
                nameAndNumber(text, m_st == 0 ? mdioDeviceNameText(m_reg) : nullptr, quint32(m_reg), 2));
        }
        if (m_data >= 0) {
            // Only in a Clause 45 address frame is the data word a register address, so only there
            // does it get a register name, looked up within the device in m_reg.
            const char* name =
                m_st == 0 && m_op == 0 && m_reg >= 0 ? mdioRegisterNameText(m_reg, m_data) : nullptr;
            c.setLatin1(kMDIOCellData, text, nameAndNumber(text, name, quint32(m_data), 4));
        }
    }
    c.setLatin1(kMDIOCellError, m_errorText, *m_errorText ? 2 : 0);
    if (!m_errorPending) {
        if (m_reg >= 0)
            c.setInt(kMDIOCellRegValue, m_reg);
        if (m_data >= 0)
            c.setInt(kMDIOCellDataValue, m_data);
    }
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}
