#include "engine/pa/protocols/lin/cPALIN_FWData.h"

#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/pa/protocols/lin/cLINStat.h"

namespace {
// The line is idle for this many character times: the frame is over.
constexpr double kIdleCharacters = 10000.0;

const char* const kErrorTexts[8] = {
    "No Error", "SYNC error", "Parity error", "CheckSum error", "Stop bit error", "", "", ""};
const char kTooLong[] = "[Frame too long]";

char hexDigit(int v) {
    return "0123456789ABCDEF"[v & 15];
}
} // namespace

const char* linErrorText(int code) {
    return kErrorTexts[code & 7];
}

cPALIN_FWData::cPALIN_FWData(PAProtocolInstance* owner, int columnCount, cLINParam* param, cLINStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // The word step cuts the frame fields with constant shifts; the table
    // keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 14}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPALIN_FWData::~cPALIN_FWData() = default;

void cPALIN_FWData::beginCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    m_count = 0;
    m_frameError = 0;
    m_lastActivity = 0;
    m_syncSeen = false;
    m_dropping = false;
    m_info.clear();
    // A baud rate of 0 (refused by the settings, but guarded here too)
    // leaves no idle time-out rather than a division by it.
    const qint64 baud = m_param->blob().baudRate;
    m_charTime = baud > 0 ? 10 * (quint64(1000000000000ull) / quint64(baud)) : 0;
}

void cPALIN_FWData::append(PAReportRecord& r) {
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}

void cPALIN_FWData::writeError(int code) {
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    const char* text = linErrorText(code);
    r.cells.setLatin1(kLINCellInfo, text, int(qstrlen(text)));
    append(r);
}

void cPALIN_FWData::processWord() {
    handleWord();
}

void cPALIN_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

Q_ALWAYS_INLINE void cPALIN_FWData::handleWord() {
    const quint32 w = m_word;
    const bool end = (w & (1u << 8)) != 0, brk = (w & (1u << 9)) != 0, received = (w & (1u << 10)) != 0;
    const quint64 t = m_runningTime;
    // 1. The line was idle long enough: the pending frame is over.
    if (m_count > 0 && m_charTime > 0 &&
        double(t) > double(m_lastActivity) + kIdleCharacters * double(m_charTime)) {
        emitRecord();
        m_count = 0;
    }
    // 2. Errors; a checksum error replaces the frame.
    const int e = int(w >> 11) & 7;
    if (e != 0)
        m_frameError = e;
    if (e == kLINChecksumError) {
        writeError(kLINChecksumError);
        m_count = 0;
        m_frameError = 0;
        // What else the frame sends is no new frame: wait for the next break.
        m_dropping = true;
    }
    if (!end && !brk && !received)
        return;
    m_lastActivity = t;
    if (brk) {
        if (m_count > 0) {
            emitRecord();
            m_count = 0;
        }
        m_syncSeen = false;
        m_dropping = false;
        m_packetStart = t;
    }
    if (received) {
        const quint8 byte = quint8(w);
        if (!m_syncSeen) {
            m_syncSeen = true; // the sync field
            if (m_frameError == kLINSyncError) {
                writeError(kLINSyncError);
                m_count = 0;
            }
        } else if (m_dropping) {
            // The rest of an overlong frame or of one with a checksum error.
        } else if (m_count > 0) {
            if (m_count >= kMaxFrameBytes) {
                // Never past the buffer: what there is is written with a note.
                m_info += QLatin1String(kTooLong);
                emitRecord();
                m_count = 0;
                m_dropping = true;
            } else {
                m_bytes[m_count++] = byte;
                m_stat->countDataByte(m_pid);
            }
        } else {
            m_bytes[0] = byte;
            m_count = 1;
            if (m_frameError == kLINParityError || m_frameError == kLINStopBitError) {
                m_info += QStringLiteral("[%1:%2]")
                              .arg(int(byte), 2, 16, QLatin1Char('0'))
                              .arg(QLatin1String(linErrorText(e)));
            }
            m_pid = byte;
            m_stat->countPid(byte);
        }
    }
    if (end) {
        // LIN 2.x: the end word carries one byte past the checksum.
        if (m_param->blob().version != kLINVersion13 && m_count > 0)
            --m_count;
        emitRecord();
        m_count = 0;
        m_frameError = 0;
    }
}

void cPALIN_FWData::emitRecord() {
    if (m_count <= 0)
        return;
    const int n = m_count;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    const int pid = m_bytes[0];
    const char id[7] = {hexDigit((pid & 0x3F) >> 4), hexDigit(pid & 0x3F), ' ', '(',
                        hexDigit(pid >> 4),          hexDigit(pid),        ')'};
    r.cells.setLatin1(kLINCellId, id, 7);
    // The data lie between PID and checksum.
    if (n > 2) {
        quint8 packed[1 + kMaxFrameBytes];
        packed[0] = 1;
        char ascii[kMaxFrameBytes];
        const int dataCount = n - 2;
        for (int i = 0; i < dataCount; ++i) {
            const quint8 b = m_bytes[1 + i];
            packed[1 + i] = b;
            ascii[i] = b >= 0x20 && b <= 0x7E ? char(b) : '.';
        }
        r.cells.setBytes(kLINCellData, packed, 1 + dataCount);
        r.cells.setLatin1(kLINCellAscii, ascii, dataCount);
    } else {
        r.cells.setLatin1(kLINCellAscii, "", 0);
    }
    const quint8 check[2] = {1, m_bytes[n - 1]};
    r.cells.setBytes(kLINCellCheck, check, 2);
    if (!m_info.isEmpty()) {
        r.cells.setText(kLINCellInfo, m_info);
        m_info.clear();
    }
    append(r);
}

void cPALIN_FWData::finalFlush() {
    runWordHook();
    emitRecord();
    m_count = 0;
}
