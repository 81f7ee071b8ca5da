#pragma once
// The DisplayPort AUX word-stream decoder. The instrument reports one word per
// byte on the AUX line, per transaction start and end, per AUX_PHY_WAKE signal
// and per HPD change. Every transaction becomes one row, a request (native or
// I2C-over-AUX) or a reply, the two alternating; wake pairs and HPD events
// become rows of their own. Rows wait in a short queue sorted by time before
// they reach the report, so rows stamped with an earlier edge (HPD) land in
// place. EDID blocks read over I2C-over-AUX are collected from the data bytes
// and shown section by section; native data bytes are described as DPCD
// registers, and sideband messages written into the message buffers as their
// header and request fields, when the settings ask.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dpaux/DpcdInterpreter.h"
#include "engine/protocols/dpaux/DPAUXSideband.h"
#include "engine/protocols/edid/EdidSectionTable.h"

#include <QMutex>
#include <deque>

class cDP_AUXParam;
class cDP_AUXStat;

// Decodes the section *sectionIndex of the state's block from byte bytePos
// and appends its rows; returns the position after the section and advances
// the index, or -1 (no rows added) for a bad position or index or a failed
// decode routine.
int decodeEdidSection(EdidDecodeState* ctx, std::vector<EdidLine>* rows, int bytePos, int* sectionIndex);

// Protocol word bits.
namespace DPAUXWord {
constexpr quint32 kDataMask = 0xFF;
constexpr quint32 kEnd = 1u << 8;
constexpr quint32 kStart = 1u << 9;
constexpr quint32 kByteValid = 1u << 10;
constexpr quint32 kWake = 1u << 12;
constexpr quint32 kHpdChange = 1u << 13;
constexpr quint32 kHpdLevel = 1u << 14; // level after the change, 1 high
constexpr int kWaveShift = 15;          // bits 15-27
} // namespace DPAUXWord

// Cells of a DP AUX record (cell i is report column i + 1).
enum DPAUXCell {
    kDPAUXCellSync = 0, // "Request" / "Reply"
    kDPAUXCellCommand = 1,
    kDPAUXCellAddress = 2,
    kDPAUXCellLength = 3,
    kDPAUXCellData = 4,
    kDPAUXCellDescription = 5,
    kDPAUXCellDescription2 = 6,
    kDPAUXCellError = 7,
    kDPAUXCellRaw = 8,
};

// Row kinds.
enum DPAUXKind : quint8 {
    kDPAUXKindRequest = 2,
    kDPAUXKindReply = 4,
    kDPAUXKindUnplug = 6,
    kDPAUXKindPlug = 9,
    kDPAUXKindIrqHpd = 13,
};

// "%1s", "%1ms", "%1us" or "%1ns" with six significant digits; empty below 1 ns.
QString formatHpdDuration(qint64 ps);

class cPADP_AUX_FWData final : public cPAFWData {
public:
    static constexpr int kMaxTransactionBytes = 256;
    static constexpr int kEdidBlockBytes = 128;
    static constexpr int kSidebandBufferBytes = 64;
    // Rows queued before the oldest goes to the report.
    static constexpr int kQueueLimit = 512;
    static constexpr qint64 kPhaseResetGap = 400000000; // 400 us
    static constexpr qint64 kQueueAge = 1000000000000;  // 1 s
    static constexpr qint64 kHpdLongLow = 2000000000;   // 2 ms
    static constexpr qint64 kHpdIrqMin = 250000000;     // 250 us

    cPADP_AUX_FWData(PAProtocolInstance* owner, int columnCount, cDP_AUXParam* param, cDP_AUXStat* stat);
    ~cPADP_AUX_FWData() override;

    // Phase 3: resets the decoder for a capture and takes the settings.
    void beginCapture(int bytes, bool waveformFeed);
    void processWord() override;
    // Stores the staging record as a row (into the queue).
    void emitRecord() override;
    // The words of the chunk set by setInput().
    void decodeChunk();
    // On every time word: rows one second older than the running time leave
    // the queue, and an HPD low period that reached 2 ms is reported.
    void onTimeWord() {
        if (m_hpdEnabled && !m_hpdLowReported)
            checkHpd(false);
        if (!m_queue.empty() && runningTime() - m_queue.front().record.timestamp >= quint64(kQueueAge) &&
            runningTime() >= m_queue.front().record.timestamp)
            flushAgedRecords();
    }
    void flushAgedRecords();
    // Phase 0: the HPD check, then every queued row to the report.
    void finishCapture();

    // Read by the interpreters and by tests.
    const quint8* transactionBytes() const { return m_bytes; }
    int transactionByteCount() const { return m_byteCount; }
    int replyPhase() const { return m_replyPhase; }
    bool isI2cTransaction() const { return m_isI2cTransaction != 0; }
    int commandNibble() const { return m_commandNibble; }
    int dpcdAddress() const { return m_dpcdAddress; }
    int transactionLength() const { return m_transactionLength; }
    int requestKind() const { return m_requestKind; }
    int auxReplyCode() const { return m_auxReplyCode; }
    int i2cReplyCode() const { return m_i2cReplyCode; }
    bool dpcdDecodeEnabled() const { return m_dpcdDecodeEnabled != 0; }
    quint32 dpVersionMask() const { return m_dpcd.versions.dp; }
    quint32 edpVersionMask() const { return m_dpcd.versions.edp; }
    quint32 linkCodingMask() const { return m_dpcd.versions.coding; }
    int dpcdRegisterCount() const { return m_dpcdRegisterCount; }
    // The interpretation state as the live walk last left it, for the Detail
    // pane to start its own copy from; safe to call while a capture runs.
    DpcdInterpretState dpcdStateSnapshot() const;
    // The register rows the interpretation reads (tests hand in a fixture table).
    void setDpcdRowFinder(DpcdRowFinder find) { m_dpcdFind = find; }
    DpcdRowFinder dpcdRowFinder() const { return m_dpcdFind; }
    const cDP_AUXParam* param() const { return m_param; }
    int requestEdidCount() const { return m_requestEdidCount; }
    int replyEdidCount() const { return m_replyEdidCount; }
    // Whole EDID blocks collected in this capture.
    int edidBlockCount() const { return m_edidBlocks; }
    int sidebandByteCount() const { return m_sidebandByteCount; }
    const SidebandHeader& sidebandHeader() const { return m_sidebandHeader; }
    int queuedRecordCount() const { return int(m_queue.size()); }
    int emittedCount() const { return m_emittedCount; }

private:
    void handleWord();
    void buildNativeRequestRow();
    void buildI2cRequestRow();
    void buildReplyRow();
    void checkHpd(bool edgeWord);
    // Cell 4: every byte from `from` on as "XX ".
    void setDataCell(int from);
    void packRaw();
    void handOut();
    // Interpretation of a finished transaction: DPCD register rows below the
    // native write request or the native read reply. An interpreted register
    // ends the sideband collection.
    void interpretDpcdData();
    void publishDpcdState();
    // Sideband messages written into 01000h-01FFFh: the write's data bytes
    // join the collection, then the header and the body so far are shown.
    void decodeSidebandData();
    void decodeSidebandHeader(const quint8* buffer);
    void decodeSidebandBody(int byteCount, const quint8* buffer);
    void emitSidebandRow(const char* name, const char* value);
    void emitEdidRows(const int* bytes);

    static void appendEdid(int* collector, int& count, int byte);
    static void alignEdid(int* collector, int& count);

    // The HPD marks of the current word, which the HPD check reads.
    bool m_wordHpdChange = false, m_wordHpdLevel = false;

    cDP_AUXParam* m_param;
    cDP_AUXStat* m_stat;

    quint8 m_bytes[kMaxTransactionBytes] = {};
    int m_byteCount = 0;
    bool m_inTransaction = false;
    qint64 m_transactionStart = 0;
    qint64 m_lastTransactionEnd = 0;
    quint8 m_replyPhase = 0;
    quint8 m_replyIsI2c = 0;
    quint8 m_isI2cTransaction = 1;
    int m_commandNibble = 0, m_dpcdAddress = 0, m_transactionLength = 0;
    int m_requestKind = 0;
    int m_auxReplyCode = 0, m_i2cReplyCode = 0;
    bool m_wakePending = false;
    qint64 m_wakeTime = 0;
    qint64 m_hpdEdgeTime = 0;
    quint8 m_hpdLowReported = 1, m_hpdUnplugArmed = 1;
    bool m_hpdEnabled = false;
    int m_requestEdid[kEdidBlockBytes] = {};
    int m_requestEdidCount = 0;
    int m_replyEdid[kEdidBlockBytes] = {};
    int m_replyEdidCount = 0;
    int m_edidBlocks = 0;
    quint8 m_sidebandBuffer[kSidebandBufferBytes] = {};
    int m_sidebandByteCount = 0;
    SidebandHeader m_sidebandHeader;
    EdidDecodeState m_edidState;
    // A row's statistics count waits with the row: the row's number is known
    // only when it leaves the queue, after any row sorted in before it.
    struct StatCount {
        enum Kind : quint8 { None, NativeRequest, I2cRequest, Reply } kind = None;
        int a = 0, b = 0;
    };
    struct QueuedRow {
        PAReportRecord record;
        StatCount count;
    };
    void countForRow(StatCount::Kind kind, int a, int b);
    void applyCount(const StatCount& c);
    StatCount m_pendingCount;
    std::deque<QueuedRow> m_queue;
    int m_emittedCount = 1;
    quint8 m_dpcdDecodeEnabled = 0;
    int m_dpcdRegisterCount;
    // The live walk's interpretation state; the Detail pane reads the copy
    // published under the lock whenever the state changes.
    DpcdInterpretState m_dpcd{{64, 16, 1}, -1, 0, 0};
    DpcdInterpretState m_dpcdPublished = m_dpcd;
    mutable QMutex m_dpcdLock;
    DpcdRowFinder m_dpcdFind = dpcdFindRow;

    // The row being built; its raw cell (tag, four header bytes, packed
    // bytes) repeats on every row until the next transaction.
    PAReportRecord m_record;
    quint8 m_raw[6 + kMaxTransactionBytes] = {};
    int m_rawLength = 0;
};
