#pragma once
// The LIN word-stream decoder. The instrument finds break, sync field,
// protected identifier, data and checksum and reports them through flags;
// this collects the bytes between those flags into one record per frame
// (identifier with its protected form, data, checksum, the data as text and
// an error note) and writes separate records for sync and checksum errors.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>

class cLINParam;
class cLINStat;
class QMutex;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the byte, 8 end of
// frame, 9 break, 10 byte received, 13..11 the error code (LINError),
// 27..14 the line levels for the waveform.
enum LINError {
    kLINNoError = 0,
    kLINSyncError = 1,
    kLINParityError = 2,
    kLINChecksumError = 3,
    kLINStopBitError = 4,
};

// Cells of a LIN record (cell i is report column i + 1).
enum LINCell {
    kLINCellId = 0,    // "3C (7C)": identifier and PID
    kLINCellData = 1,  // raw bytes between PID and checksum
    kLINCellCheck = 2, // raw byte: the checksum
    kLINCellAscii = 3,
    kLINCellInfo = 4,
};

// The error text of a code 0..7 (codes past 4 have an empty text).
const char* linErrorText(int code);

class cPALIN_FWData : public cPAFWData {
public:
    // A LIN frame holds at most eleven bytes after the break (PID, eight
    // data bytes, checksum and the LIN 2.x end byte); a little room beyond.
    static constexpr int kMaxFrameBytes = 16;

    cPALIN_FWData(PAProtocolInstance* owner, int columnCount, cLINParam* param, cLINStat* stat);
    ~cPALIN_FWData() override;

    // First chunk of a capture. Callers hold the statistics mutex.
    void beginCapture(int bytes, bool feedWaveform);
    void processWord() override;
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Writes the pending frame, if any.
    void emitRecord() override;
    // The final call: the word hook once, then the pending frame.
    void finalFlush();

    int pendingBytes() const { return m_count; }
    quint64 characterTime() const { return m_charTime; }

    vQListBase<PAReportRecord>* recordList() const { return m_appendMain ? m_appendMain : m_outMain; }
    QMutex* recordLock() const { return m_appendMain ? m_mainLock : nullptr; }

private:
    void handleWord();
    void writeError(int code);
    void append(PAReportRecord& r);

    cLINParam* m_param;
    cLINStat* m_stat;

    quint8 m_bytes[kMaxFrameBytes] = {};
    int m_count = 0;
    bool m_syncSeen = false;
    // An overlong frame was written, or a checksum error replaced the
    // frame: further bytes wait for the next break.
    bool m_dropping = false;
    int m_frameError = 0;
    int m_pid = 0;
    QString m_info;
    quint64 m_lastActivity = 0;
    quint64 m_charTime = 0; // ps; 0: no idle time-out

    PAReportRecord m_record;
};
