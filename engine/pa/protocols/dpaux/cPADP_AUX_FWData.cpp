/*
 * Decodes the captured words of an AUX channel into report rows. handleWord() gathers bytes
 * between a start and an end, and m_replyPhase decides whether the result is built as a request or
 * as a reply to the request before it. The builders emit the transaction row first, then rows for
 * interpreted DPCD registers, sideband data or EDID blocks. All rows pass through emitRecord()
 * into a queue sorted by time, together with their statistics count, and handOut() moves them to
 * the report. beginCapture() must reset this state before words arrive, and finishCapture()
 * empties the queue.
 */
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"

#include "engine/protocols/dpaux/DPAUXNames.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cDP_AUXStat.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <cstdio>
#include <iterator>
#include <utility>
#include <cstring>

namespace {
const char kHex[] = "0123456789ABCDEF";
const quint8 kEdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

void setText(PAReportRecord& r, int cell, const char* text) {
    r.cells.setLatin1(cell, text, int(std::strlen(text)));
}

// Command texts made once: every row would otherwise format one.
struct CommandTexts {
    char native[16][24];  // by command nibble
    char i2c[256][48];    // by the whole first byte
    int i2cStatKind[256]; // matched kind id, 8 for none
    CommandTexts() {
        for (int n = 0; n < 16; ++n) {
            const char* name = n == 8 || n == 9 ? dpaux::requestName(uint32_t(n)) : "Unknown";
            std::snprintf(native[n], sizeof native[n], "%s (%d)", name, n);
        }
        for (int b = 0; b < 256; ++b) {
            // The unknown text is set first and replaced on a match, so each of the 256 bytes has
            // a text: an unmatched 0x70 reads "Unknown (7)".
            std::snprintf(i2c[b], sizeof i2c[b], "Unknown (%d)", b >> 4);
            i2cStatKind[b] = 8;
            for (const DpAuxRequestKind& k : dpAuxRequestKinds) {
                if (k.code != b)
                    continue;
                std::snprintf(i2c[b], sizeof i2c[b], "%s (%d)", k.name, b >> 4);
                i2cStatKind[b] = k.id;
            }
        }
    }
};
const CommandTexts& commandTexts() {
    static const CommandTexts texts;
    return texts;
}
} // namespace

// Picks the largest unit that fits and prints up to six significant digits: 1500000 ps gives
// "1.5us". Below 1000 ps no unit fits and the text is empty.
QString formatHpdDuration(qint64 ps) {
    struct Unit {
        qint64 scale;
        const char* suffix;
    };
    static const Unit kUnits[] = {{1000000000000, "s"}, {1000000000, "ms"}, {1000000, "us"}, {1000, "ns"}};
    for (const Unit& u : kUnits)
        if (ps >= u.scale)
            return QString::number(double(ps) / double(u.scale), 'g', 6) + QLatin1String(u.suffix);
    return QString();
}

cPADP_AUX_FWData::cPADP_AUX_FWData(PAProtocolInstance* owner, int columnCount, cDP_AUXParam* param,
                                   cDP_AUXStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat), m_dpcdRegisterCount(dpcdRowCount()) {
    // processWord cuts the other fields with constant shifts; the table keeps
    // only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 13}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPADP_AUX_FWData::~cPADP_AUX_FWData() = default;

void cPADP_AUX_FWData::beginCapture(int bytes, bool waveformFeed) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, waveformFeed && m_sampleStore);
    // Rows of this capture are numbered on from those already in the report.
    m_stat->statRecordNumber = int(mainRecordCount());
    m_replyPhase = 0;
    m_replyIsI2c = 0;
    m_requestEdidCount = 0;
    m_replyEdidCount = 0;
    m_edidBlocks = 0;
    m_sidebandByteCount = 0;
    m_byteCount = 0;
    m_emittedCount = 1;
    m_isI2cTransaction = 1;
    m_hpdEdgeTime = 0;
    // No low period is open yet, so checkHpd() must not report one before it has seen a falling
    // edge.
    m_hpdLowReported = 1;
    // Lets the first rising edge report an unplug from time 0 when no falling edge came before it.
    // Every edge clears it.
    m_hpdUnplugArmed = 1;
    // The running time starts again at 0: a transaction, an end time or a
    // wake signal of the previous capture would pair with this one's words.
    m_inTransaction = false;
    m_lastTransactionEnd = 0;
    m_wakePending = false;
    m_record.clearCells();
    m_record.timestamp = 0;
    m_record.kind = 0;
    m_rawLength = 0;
    m_queue.clear();
    m_pendingCount = StatCount();

    // The settings are read here once; a change made during the capture counts from the next one.
    const DPAUXSettingsBlob& s = m_param->blob();
    m_hpdEnabled = s.hpdEnabled != 0;
    m_dpcdDecodeEnabled = s.showDetailInMain;
    // The downstream-port layout stays from the captures before.
    m_dpcd.versions = dpVersionMasks(s.version);
    m_dpcd.auxReadIntervalUnit = 0;
    m_dpcd.lastMarginControl = 0;
    publishDpcdState();
}

// Returns a copy made under the lock, so a reader on another thread gets one consistent state
// while decoding goes on changing m_dpcd.
DpcdInterpretState cPADP_AUX_FWData::dpcdStateSnapshot() const {
    QMutexLocker lock(&m_dpcdLock);
    return m_dpcdPublished;
}

void cPADP_AUX_FWData::publishDpcdState() {
    QMutexLocker lock(&m_dpcdLock);
    m_dpcdPublished = m_dpcd;
}

namespace {
// Interpretation rows carry cells 5 and 6 only (and the transaction's raw cell).
class RecordSink final : public DpcdRowSink {
public:
    RecordSink(PAReportRecord& record, cPADP_AUX_FWData& decoder) : m_record(record), m_decoder(decoder) {}
    void title(const char* text, int n) override {
        setUtf8(kDPAUXCellDescription, text, n);
        // emitRecord() hands the cells over and leaves the record blank, so the next title or
        // field starts a row of its own.
        m_decoder.emitRecord();
    }
    void field(const char* d, int n, const char* v, int vn) override {
        setUtf8(kDPAUXCellDescription, d, n);
        setUtf8(kDPAUXCellDescription2, v, vn);
        m_decoder.emitRecord();
    }

private:
    void setUtf8(int cell, const char* text, int n) {
        // ASCII bytes mean the same in Latin-1 and UTF-8 and can take the direct way. Any other
        // byte needs UTF-8 decoding, or each byte of a longer sequence would become a character of
        // its own.
        bool ascii = true;
        for (int i = 0; ascii && i < n; ++i)
            ascii = uchar(text[i]) < 0x80;
        if (ascii)
            m_record.cells.setLatin1(cell, text, n);
        else
            m_record.cells.setText(cell, QString::fromUtf8(text, n));
    }
    PAReportRecord& m_record;
    cPADP_AUX_FWData& m_decoder;
};
} // namespace

void cPADP_AUX_FWData::interpretDpcdData() {
    // Data is present only in a write request (phase 0, kind 0) or a read reply (phase 1, kind 1).
    // Kind -1, another command, matches neither phase.
    if (!m_dpcdDecodeEnabled || m_isI2cTransaction || int(m_replyPhase) != m_requestKind)
        return;
    const DpcdInterpretState before = m_dpcd;
    // The payload follows four header bytes in a request and one command byte in a reply. A
    // three-byte reply to a read at 0x100 thus yields m_bytes[1] for 0x100 and m_bytes[2] for
    // 0x101.
    const int h = m_replyPhase ? 1 : 4;
    RecordSink sink(m_record, *this);
    for (int i = 0; i < m_byteCount - h && h + i < kMaxTransactionBytes; ++i) {
        DpcdByte b;
        if (dpcdMapByte(m_dpcdAddress + i, m_bytes[h + i], m_dpcd, &b)) {
            m_record.cells.clear();
            // An interpreted register access ends the sideband collection.
            if (dpcdInterpretByte(b, m_dpcd, m_dpcdFind, sink))
                m_sidebandByteCount = 0;
        }
    }
    // The lock is taken only when the bytes changed the state.
    if (m_dpcd != before)
        publishDpcdState();
}

Q_ALWAYS_INLINE void cPADP_AUX_FWData::handleWord() {
    const quint32 w = m_word;
    // Kept in members because checkHpd() reads them.
    m_wordHpdChange = (w & DPAUXWord::kHpdChange) != 0;
    m_wordHpdLevel = (w & DPAUXWord::kHpdLevel) != 0;
    // Every word that may carry an HPD edge passes here with its own time.
    if (m_hpdEnabled && (m_wordHpdChange || !m_hpdLowReported))
        checkHpd(true);
    const qint64 now = qint64(runningTime());
    if (w & DPAUXWord::kWake) {
        // The first wake word is only remembered; the second makes both rows. Wake words at 1000
        // and 5000 give a request row at 1000 and a reply row at 5000.
        if (m_wakePending) {
            m_record.clearCells();
            m_record.timestamp = quint64(m_wakeTime);
            m_record.kind = kDPAUXKindRequest;
            setText(m_record, kDPAUXCellCommand, "AUX_PHY_WAKE Signal");
            emitRecord();
            m_wakeTime = now;
            // emitRecord() has set the timestamp back to the transaction start, so it must be
            // given again for the second row.
            m_record.timestamp = quint64(now);
            m_record.kind = kDPAUXKindReply;
            setText(m_record, kDPAUXCellCommand, "AUX_PHY_WAKE_ACK Signal");
            emitRecord();
            m_wakePending = false;
        } else {
            m_wakePending = true;
            m_wakeTime = now;
        }
    }
    if (w & DPAUXWord::kStart) {
        m_inTransaction = true;
        // A start without a preceding end drops the bytes gathered so far.
        m_byteCount = 0;
        m_transactionStart = now;
        // After a long enough pause the next transaction is taken as a request. Without this, one
        // missed reply would leave requests and replies swapped from then on.
        if (now - m_lastTransactionEnd >= kPhaseResetGap) {
            m_replyPhase = 0;
            m_replyIsI2c = 0;
        }
    }
    // Outside a transaction only the HPD and wake bits of a word count.
    if (!m_inTransaction)
        return;
    if (w & DPAUXWord::kByteValid) {
        m_wakePending = false;
        if (m_byteCount < kMaxTransactionBytes) {
            m_bytes[m_byteCount++] = quint8(w & DPAUXWord::kDataMask);
        } else {
            m_byteCount = 0;
            std::memset(m_bytes, 0, sizeof m_bytes);
        }
    }
    if (!(w & DPAUXWord::kEnd))
        return;
    m_inTransaction = false;
    m_lastTransactionEnd = now;
    if (m_byteCount > 0) {
        // Exactly 48 bytes, of which the first 40 are all 00 or F5, make no row.
        bool filler = m_byteCount == 48;
        for (int i = 0; filler && i < 40; ++i)
            filler = m_bytes[i] == 0x00 || m_bytes[i] == 0xF5;
        if (!filler) {
            // The phase is tested before the first byte, because bit 7 tells native from I2C only
            // in a request: 0x90 is native, 0x40 is I2C.
            if (m_replyPhase == 1)
                buildReplyRow();
            else if (m_bytes[0] & 0x80)
                buildNativeRequestRow();
            else
                buildI2cRequestRow();
        }
    }
    // Flips at every end, also for an empty or filler transaction. It comes after the builders,
    // since interpretDpcdData() still needs the phase of this transaction.
    m_replyPhase ^= 1;
}

void cPADP_AUX_FWData::processWord() {
    handleWord();
}

// Handles words until nextWord() returns neither a protocol nor a time word. Protocol words go
// straight to the inlined handleWord() rather than through processWord().
void cPADP_AUX_FWData::decodeChunk() {
    for (;;) {
        const int r = nextWord();
        if (r == kProtocolWord)
            handleWord();
        else if (r == kTimeWord)
            onTimeWord();
        else
            break;
    }
}

void cPADP_AUX_FWData::setDataCell(int from) {
    // Three characters a byte, enough for a full buffer: 1A 05 becomes "1A 05 " with the last
    // space kept. No terminator is written, as the length is passed along.
    char text[kMaxTransactionBytes * 3];
    int n = 0;
    for (int i = from; i < m_byteCount; ++i) {
        text[n++] = kHex[m_bytes[i] >> 4];
        text[n++] = kHex[m_bytes[i] & 15];
        text[n++] = ' ';
    }
    m_record.cells.setLatin1(kDPAUXCellData, text, n);
}

void cPADP_AUX_FWData::packRaw() {
    // The four header bytes are the buffer's first positions, also when the
    // transaction is shorter.
    m_raw[0] = 3;
    std::memcpy(m_raw + 1, m_bytes, 4);
    m_raw[5] = 1;
    std::memcpy(m_raw + 6, m_bytes, size_t(m_byteCount));
    m_rawLength = 6 + m_byteCount;
}

void cPADP_AUX_FWData::buildNativeRequestRow() {
    // Remembered for the reply, whose own bytes do not tell whether it answers a native or an I2C
    // request.
    m_replyIsI2c = 0;
    m_commandNibble = m_bytes[0] >> 4;
    // The address has 20 bits, the low nibble of byte 0 on top: 80 01 00 0F is command 8 at
    // 00100h.
    m_dpcdAddress = (m_bytes[0] & 0x0F) << 16 | m_bytes[1] << 8 | m_bytes[2];
    // The length byte holds the length less one, so 0F means 16 and FF means 256.
    m_transactionLength = m_bytes[3] + 1;
    m_record.clearCells();
    m_record.timestamp = quint64(m_transactionStart);
    m_record.kind = kDPAUXKindRequest;
    setText(m_record, kDPAUXCellSync, "Request");
    setText(m_record, kDPAUXCellCommand, commandTexts().native[m_commandNibble]);
    m_requestKind = m_commandNibble == 8 ? 0 : m_commandNibble == 9 ? 1 : -1;
    // Must come before emitRecord(), which attaches the pending count to the row it queues.
    countForRow(StatCount::NativeRequest, m_dpcdAddress, m_requestKind < 0 ? 10 : m_requestKind);
    // Cells are filled only for bytes that arrived: three for the address, four for the length,
    // five for data.
    if (m_byteCount >= 3) {
        char text[6];
        for (int i = 0; i < 5; ++i)
            text[i] = kHex[(m_dpcdAddress >> (16 - 4 * i)) & 15];
        text[5] = 'h';
        m_record.cells.setLatin1(kDPAUXCellAddress, text, 6);
    }
    if (m_byteCount >= 4) {
        // 1 to 256.
        char text[3];
        int n = 0;
        const int v = m_transactionLength;
        if (v >= 100)
            text[n++] = char('0' + v / 100);
        if (v >= 10)
            text[n++] = char('0' + v / 10 % 10);
        text[n++] = char('0' + v % 10);
        m_record.cells.setLatin1(kDPAUXCellLength, text, n);
    }
    if (m_byteCount >= 5)
        setDataCell(4);
    packRaw();
    emitRecord();
    // Cleared before the interpretation, which does nothing for I2C transactions.
    m_isI2cTransaction = 0;
    interpretDpcdData();
    decodeSidebandData();
    // Reset last, because the data cell, the raw bytes and the interpretation all depend on the
    // count.
    m_byteCount = 0;
}

void cPADP_AUX_FWData::buildI2cRequestRow() {
    m_replyIsI2c = 1;
    m_record.clearCells();
    m_record.timestamp = quint64(m_transactionStart);
    m_record.kind = kDPAUXKindRequest;
    setText(m_record, kDPAUXCellSync, "Request");
    // The texts and kinds of the first byte, matched against the request kinds once.
    const int byte0 = m_bytes[0];
    const int statKind = commandTexts().i2cStatKind[byte0];
    setText(m_record, kDPAUXCellCommand, commandTexts().i2c[byte0]);
    countForRow(StatCount::I2cRequest, statKind, 0);
    if (m_byteCount >= 2) {
        setDataCell(1);
        // Only the payloads of request kinds 0 and 3 are collected as possible EDID data.
        if (statKind == 0 || statKind == 3) {
            for (int i = 1; i < m_byteCount; ++i)
                appendEdid(m_requestEdid, m_requestEdidCount, m_bytes[i]);
            alignEdid(m_requestEdid, m_requestEdidCount);
        }
    }
    packRaw();
    emitRecord();
    m_byteCount = 0;
    // Checked after emitRecord(), so the rows of a finished block follow the transaction that
    // completed it.
    if (m_requestEdidCount >= kEdidBlockBytes) {
        emitEdidRows(m_requestEdid);
        m_requestEdidCount = 0;
    }
    m_isI2cTransaction = 1;
}

void cPADP_AUX_FWData::buildReplyRow() {
    m_record.clearCells();
    m_record.timestamp = quint64(m_transactionStart);
    m_record.kind = kDPAUXKindReply;
    setText(m_record, kDPAUXCellSync, "Reply");
    const int byte0 = m_bytes[0];
    // The native code is in bits 5-4 and the I2C code in bits 7-6: byte 0x10 gives native 1 and
    // I2C 0, byte 0x40 gives native 0 and I2C 1.
    m_auxReplyCode = (byte0 >> 4) & 3;
    m_i2cReplyCode = byte0 >> 6;
    setText(m_record, kDPAUXCellCommand, dpaux::replyName(uint32_t(byte0), m_replyIsI2c));
    // An I2C reply is counted by its whole byte, a native one by its two-bit code, as countReply()
    // expects.
    if (m_replyIsI2c)
        countForRow(StatCount::Reply, byte0, 1);
    else
        countForRow(StatCount::Reply, m_auxReplyCode, 0);
    if (m_byteCount >= 2) {
        setDataCell(1);
        // Only a reply whose I2C code is 0 adds its bytes to the EDID collector.
        if (m_replyIsI2c && m_i2cReplyCode == 0) {
            for (int i = 1; i < m_byteCount; ++i) {
                appendEdid(m_replyEdid, m_replyEdidCount, m_bytes[i]);
                // Aligned after every byte, so bytes ahead of a block header do not use up room in
                // the collector.
                alignEdid(m_replyEdid, m_replyEdidCount);
            }
        }
    }
    packRaw();
    emitRecord();
    // Uses the address and request kind left by the request before this reply.
    interpretDpcdData();
    if (m_replyEdidCount >= kEdidBlockBytes) {
        emitEdidRows(m_replyEdid);
        m_replyEdidCount = 0;
    }
    m_byteCount = 0;
}

void cPADP_AUX_FWData::appendEdid(int* collector, int& count, int byte) {
    if (count >= kEdidBlockBytes) {
        count = 0;
        return;
    }
    collector[count++] = byte;
}

// Drops bytes from the front until what remains begins like the EDID header, or nothing remains.
// With 12 00 FF the 12 goes, and 00 FF stays because it matches as far as it reaches; later bytes
// decide the rest.
void cPADP_AUX_FWData::alignEdid(int* collector, int& count) {
    for (;;) {
        const int n = count < 8 ? count : 8;
        int i = 0;
        while (i < n && collector[i] == kEdidHeader[i])
            ++i;
        if (count == 0 || i == n)
            return;
        std::memmove(collector, collector + 1, size_t(count - 1) * sizeof(int));
        --count;
    }
}

// Decodes one section and returns the position after it, or -1 on failure. A section of 10 bytes
// at position 8 returns 18. The section index moves on only after success.
int decodeEdidSection(EdidDecodeState* ctx, std::vector<EdidLine>* rows, int bytePos, int* sectionIndex) {
    if (!ctx || !rows || !sectionIndex || *sectionIndex < 0 || *sectionIndex >= kEdidSectionCount ||
        bytePos < 0)
        return -1;
    // A copy, so setting firstByte leaves the shared table unchanged.
    EdidSectionEntry section = EdidSectionTable[*sectionIndex];
    const int count = int(section.byteCount);
    // The end of the section is checked as well as its start, so the walk stays inside the block.
    if (count < 1 || count > 127 || bytePos > kEdidBlockBytes || bytePos + count > kEdidBlockBytes)
        return -1;
    section.firstByte = uint32_t(bytePos);
    if (!edidWalkSection(*ctx, section, rows))
        return -1;
    ++*sectionIndex;
    return bytePos + count;
}

void cPADP_AUX_FWData::emitEdidRows(const int* bytes) {
    ++m_edidBlocks;
    unsigned char block[kEdidBlockBytes];
    for (int i = 0; i < kEdidBlockBytes; ++i)
        block[i] = static_cast<unsigned char>(bytes[i]);
    m_edidState.start(block);
    std::vector<EdidLine> rows;
    // Once this has passed the last section decodeEdidSection() returns -1, which also ends the
    // loop below.
    int section = 0;
    // A failed section ends the block; the sections before it stand.
    for (int pos = 0; pos >= 0;)
        pos = decodeEdidSection(&m_edidState, &rows, pos, &section);
    for (const EdidLine& row : rows) {
        // These rows keep the timestamp that emitRecord() restored, the start of the transaction
        // that completed the block.
        m_record.cells.clear();
        if (!row.offset.empty())
            m_record.cells.setLatin1(kDPAUXCellAddress, row.offset.data(), int(row.offset.size()));
        m_record.cells.setLatin1(kDPAUXCellDescription, row.label.data(), int(row.label.size()));
        if (!row.value.empty())
            m_record.cells.setLatin1(kDPAUXCellDescription2, row.value.data(), int(row.value.size()));
        emitRecord();
    }
}

void cPADP_AUX_FWData::emitRecord() {
    ++m_emittedCount;
    if (m_rawLength)
        m_record.cells.setBytes(kDPAUXCellRaw, m_raw, m_rawLength);
    // Read before the record is moved into the queue.
    const quint64 t = m_record.timestamp;
    QueuedRow row{std::move(m_record), m_pendingCount};
    // Cleared so that interpretation rows after a transaction row do not count it again.
    m_pendingCount = StatCount();
    // Most easily the row belongs at the end. An earlier time does occur, for example an unplug
    // row that carries the time of its falling edge: in a queue of 10, 20, 30 a row at 15 goes
    // after 10.
    if (m_queue.empty() || m_queue.back().record.timestamp <= t) {
        m_queue.push_back(std::move(row));
    } else {
        // Just after the last queued row with a lower time, searched from the newest.
        auto it = m_queue.end();
        while (it != m_queue.begin() && std::prev(it)->record.timestamp >= t)
            --it;
        m_queue.insert(it, std::move(row));
    }
    // Keeps the queue below its limit; the oldest rows leave first, even if they have not reached
    // the queue age.
    while (int(m_queue.size()) >= kQueueLimit)
        handOut();
    // The record was moved from and must be cleared before it is used again. Follow-up rows of the
    // transaction then inherit its start time.
    m_record.clearCells();
    m_record.timestamp = quint64(m_transactionStart);
}

void cPADP_AUX_FWData::countForRow(StatCount::Kind kind, int a, int b) {
    // One count a row; one left from a row never written goes with the next.
    m_pendingCount.kind = kind;
    m_pendingCount.a = a;
    m_pendingCount.b = b;
}

void cPADP_AUX_FWData::applyCount(const StatCount& c) {
    switch (c.kind) {
    case StatCount::NativeRequest:
        m_stat->countNativeRequest(c.a, c.b);
        break;
    case StatCount::I2cRequest:
        m_stat->countI2cRequest(c.a);
        break;
    case StatCount::Reply:
        m_stat->countReply(c.a, c.b != 0);
        break;
    case StatCount::None:
        break;
    }
}

void cPADP_AUX_FWData::handOut() {
    // The queue must not be empty here; the callers check it.
    QueuedRow& row = m_queue.front();
    // The row's number is its place in the report, known now.
    m_stat->statRecordNumber = int(mainRecordCount());
    // Counted before the append, while the report size still equals this row's index: with 5 rows
    // in the report the row is number 5.
    applyCount(row.count);
    appendMainRecord(row.record);
    m_queue.pop_front();
}

void cPADP_AUX_FWData::flushAgedRecords() {
    const quint64 now = runningTime();
    // The times are unsigned, so the first comparison is needed: at time 100 a row stamped 150
    // would otherwise seem enormously old. The front row is the oldest, and the loop can stop at
    // the first one that is too young.
    while (!m_queue.empty() && now >= m_queue.front().record.timestamp &&
           now - m_queue.front().record.timestamp >= quint64(kQueueAge))
        handOut();
}

void cPADP_AUX_FWData::checkHpd(bool edgeWord) {
    if (!m_hpdEnabled)
        return;
    const qint64 now = qint64(runningTime());
    // A low that lasts long enough is reported without waiting for the level to rise. The row
    // carries the time of the falling edge, so it can sort before rows already queued.
    if (!m_hpdLowReported && now - m_hpdEdgeTime >= kHpdLongLow) {
        m_record.clearCells();
        m_record.timestamp = quint64(m_hpdEdgeTime);
        m_record.kind = kDPAUXKindUnplug;
        setText(m_record, kDPAUXCellCommand, "Hot Unplug Event");
        emitRecord();
        m_hpdUnplugArmed = 0;
        m_hpdLowReported = 1;
    }
    // Only a protocol word carries an edge; time words and the final call
    // must not take the last word's edge a second time.
    if (!edgeWord || !m_wordHpdChange)
        return;
    // A falling edge makes no row yet; how long the level stays low decides which event it was.
    if (!m_wordHpdLevel) {
        m_hpdEdgeTime = now;
        m_hpdUnplugArmed = 0;
        m_hpdLowReported = 0;
        return;
    }
    const qint64 d = now - m_hpdEdgeTime;
    // A low strictly between the two limits is an interrupt pulse, reported with its length at the
    // time it began.
    if (d > kHpdIrqMin && d < kHpdLongLow) {
        m_record.clearCells();
        m_record.timestamp = quint64(m_hpdEdgeTime);
        m_record.kind = kDPAUXKindIrqHpd;
        m_record.cells.setText(kDPAUXCellCommand,
                               QStringLiteral("IRQ_HPD Event(%1)").arg(formatHpdDuration(d)));
        emitRecord();
    } else {
        // Reached only when the capture's first edge is a rising one. After a falling edge the
        // check at the top has already reported a long low.
        if (m_hpdUnplugArmed && d >= kHpdLongLow) {
            m_record.clearCells();
            m_record.timestamp = quint64(m_hpdEdgeTime);
            m_record.kind = kDPAUXKindUnplug;
            setText(m_record, kDPAUXCellCommand, "Hot Unplug Event");
            emitRecord();
        }
        // Both a long low and one no longer than kHpdIrqMin end in a plug row at the time of the
        // rising edge.
        m_record.clearCells();
        m_record.timestamp = quint64(now);
        m_record.kind = kDPAUXKindPlug;
        setText(m_record, kDPAUXCellCommand, "Hot Plug/Re-plug Event");
        emitRecord();
    }
    m_hpdEdgeTime = now;
    // Closes the low period, so the check at the top stays quiet until the next falling edge.
    m_hpdLowReported = 1;
    m_hpdUnplugArmed = 0;
}

void cPADP_AUX_FWData::finishCapture() {
    // Comes before the queue is emptied, so a low still open at the end gets its unplug row if it
    // has lasted long enough.
    checkHpd(false);
    // No later row can sort before these any more, so they leave whatever their age.
    while (!m_queue.empty())
        handOut();
    runWordHook();
}
