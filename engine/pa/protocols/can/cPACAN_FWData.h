#pragma once
// The CAN / CAN FD word-stream decoder. The instrument does the bit-level
// work (timing, de-stuffing, error detection) and sends each frame as bytes
// with start, end and event marks; this reassembles identifier, control
// field, data, CRC, stuff count and acknowledge, counts the frame in the
// statistics and makes one report record of it.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cCANParam;
class cCANStat;
struct PAColumnInfo;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the frame byte, 8 end
// of frame, 9 start of frame, 10 byte valid, 14..11 the event code, 27..16
// the sample field logged into the waveform when the settings ask for it.

// Event codes of a protocol word: 1..7 errors, 8 overload frame, 9 error
// frame; 10..15 mean nothing.
enum CANErrorCode { kCANOverloadEvent = 8, kCANErrorFrameEvent = 9 };
// Report cell 0 and statistics key.
enum CANFrameKind {
    kCANData = 0,
    kCANDataExt = 1,
    kCANRemote = 2,
    kCANRemoteExt = 3,
    kCANOverload = 4,
    kCANErrorFrame = 5,
};
// Cells of a CAN record (cell i is report column i + 1).
enum CANCell {
    kCANCellKind = 0,
    kCANCellId = 1,
    kCANCellDlc = 2,
    kCANCellData = 3,
    kCANCellCrc = 4,
    kCANCellAck = 5,
    kCANCellError = 6,
    kCANCellInfo = 7,
};

// The report layout and its column order {5, 0, 1, 2, 3, 4}.
extern const PAColumnInfo kCANColumns[];
extern const int kCANColumnOrder[6];

class cPACAN_FWData : public cPAFWData {
public:
    static constexpr int kMaxFrameBytes = 1024;

    cPACAN_FWData(PAProtocolInstance* owner, int columnCount, cCANParam* param, cCANStat* stat);
    ~cPACAN_FWData() override;

    // First chunk of a capture. Callers hold the statistics mutex.
    void initCapture(int bytes, bool logSamples);
    void processWord() override;
    // False when the word found the frame buffer full: the frame is dropped.
    bool handleWord();
    // The words of the chunk set as input, then the data bytes they left
    // to count.
    void decodeWords();
    // The frame's data bytes are counted in one go: at the end of its data,
    // when it ends, and before the statistics lock is let go.
    void flushDataBytes() {
        if (m_pendingBytes)
            countPendingBytes();
    }
    void emitRecord() override;

    // Data bytes of a DLC byte: the CAN FD table for DLC 9..15 of an FD
    // frame, else DLC & 15.
    static int frameLength(quint8 dlc, bool fd);

    // The list records go to and its lock (null while none is set).
    vQListBase<PAReportRecord>* recordList() const { return m_appendMain ? m_appendMain : m_outMain; }
    QMutex* recordLock() const { return m_appendMain ? m_mainLock : nullptr; }

    int byteCount() const { return m_count; }
    bool inFrame() const { return m_inFrame; }

private:
    void runStep(quint8 byte);
    bool extendedKind() const { return m_kind == kCANDataExt || m_kind == kCANRemoteExt; }
    void startFdCrc();
    void countPendingBytes();

    cCANParam* m_param;
    cCANStat* m_stat;

    bool m_inFrame = false;
    bool m_endSeen = false;
    int m_step = 8;
    const int* m_thresholds;
    int m_fieldIndex = 0;
    quint32 m_identifier = 0;
    quint8 m_ide = 0;
    quint8 m_rtr = 0;
    int m_kind = 0;
    // What this frame has decoded so far: its kind, its identifier.
    bool m_kindKnown = false;
    bool m_idKnown = false;
    // An overload or error frame counts once, whatever its length.
    bool m_specialCounted = false;
    int m_dataLength = 0;
    int m_pendingBytes = 0; // data bytes stored, not yet in the statistics
    quint8 m_fd = 0;
    quint32 m_crc = 0;
    int m_crcBytes = 0;
    int m_crcBits = 0;
    int m_crcLength = 0;
    quint16 m_stuffCount = 0;
    quint8 m_ack = 0;
    quint8 m_frameEvent = 0;
    const char* m_error = nullptr; // first error text of the frame, or null

    int m_count = 0;
    quint8 m_buffer[kMaxFrameBytes];
    // Packed raw-data cell: tag 1, then the data bytes.
    quint8 m_data[1 + 256];

    // The record every frame is built in; the list copies it.
    PAReportRecord m_record;
};
