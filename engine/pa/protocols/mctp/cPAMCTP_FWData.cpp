/*
 * Decodes bus segments into packet rows and joins MCTP packets into message rows. emitRecord()
 * walks the symbols of one segment, settles its binding, reads the transport header and hands the
 * packet to takeMessagePacket(), which keeps a message open until its EOM. completeMessage() then
 * writes the message row and its statistics, so that row is appended before the row of its last
 * packet. SPDM messages also update sizes that spdmContext() copies out under m_spdmLock. Open
 * messages are bounded in number and bytes, and m_openBytes must follow every change of their
 * payloads.
 */
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include "engine/pa/protocols/mctp/MCTPNcsi.h"
#include "engine/pa/protocols/mctp/MCTPPldm.h"
#include "engine/pa/protocols/mctp/MCTPSpdm.h"
#include "engine/pa/protocols/mctp/MCTPCxl.h"
#include "engine/pa/protocols/mctp/MCTPNvmeMi.h"

#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/protocols/mctp/MCTPEidNote.h"
#include "engine/protocols/mctp/MCTPMessageTypeLabel.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPControl.h"
#include "engine/pa/protocols/mctp/MCTPNcsi.h"
#include "engine/pa/protocols/mctp/MCTPPldm.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPStat.h"
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {
// Kind byte (colour and filtering) of a segment by its transfer kind.
quint8 packetKindByte(int kind) {
    // Broadcast and ENTDAA segments share a value, as they share their Type text; kinds not listed
    // fall to 9.
    switch (kind) {
    case I3CKind::kI2CStatic:
        return 15;
    case I3CKind::kBroadcast:
    case I3CKind::kEntdaa:
        return 3;
    case I3CKind::kDirect:
        return 2;
    case I3CKind::kPrivate:
        return 4;
    default:
        return 9;
    }
}

// The Type text of a transfer that is no MCTP packet; null for the kinds
// the I3C names give.
const char* transferTypeText(int kind) {
    switch (kind) {
    case I3CKind::kI2CStatic:
        return "I2C (Static)";
    case I3CKind::kBroadcast:
    case I3CKind::kEntdaa:
        return "I3C (Broadcast)";
    case I3CKind::kDirect:
        return "I3C (Direct)";
    case I3CKind::kPrivate:
        return "I3C (Private)";
    case I3CKind::kHotJoin:
        return "Hot-Join";
    case I3CKind::kIbi:
        return "IBI";
    default:
        return nullptr;
    }
}

// The Type cell of an MCTP packet by its message type.
const char* mctpPacketTypeText(int msgType, int kind) {
    // The shared label table comes first. The switch covers types it gives no label for, and the
    // rest are named after the binding alone, as is a packet whose type is unknown.
    if (const char* label = mctpMessageTypeLabel(unsigned(msgType)))
        return label;
    switch (msgType) {
    case 4:
        return "NVMe-MI";
    case 126:
        return "Vendor-PCI";
    case 127:
        return "Vendor-IANA";
    default:
        return kind == I3CKind::kI2CStatic ? "MCTP (I2C)" : "MCTP (I3C)";
    }
}

// The frame kind of a packet's Type cell, from what chooses its text: the
// tables are made once, so no name is compared per packet.
struct PacketFrameKinds {
    quint8 plain[kI3CTypeNameCount]; // a segment to no endpoint, by kind
    quint8 mctp[2][257];             // [I2C binding][message type + 1]
    quint8 ibi[2];                   // [to an endpoint]
};

// Built on first use and read-only afterwards. The texts are chosen in the same way as the Type
// cell in emitRecord(); if the two part, the filter judges a row by another name than the one it
// shows.
const PacketFrameKinds& packetFrameKinds() {
    static const PacketFrameKinds k = [] {
        PacketFrameKinds t{};
        for (int kind = 0; kind < kI3CTypeNameCount; ++kind) {
            const char* text = transferTypeText(kind);
            t.plain[kind] = quint8(text ? filterFrameIndex(text)
                                        : filterFrameIndex(i3cTypeName(kind).toLatin1().constData()));
        }
        // The column is the message type plus one, so the unknown type -1 takes column 0 and 255
        // takes column 256. Any I3C kind would do for the first row, since the text depends only
        // on whether the kind is static I2C.
        for (int m = -1; m < 256; ++m) {
            t.mctp[0][m + 1] = quint8(filterFrameIndex(mctpPacketTypeText(m, I3CKind::kPrivate)));
            t.mctp[1][m + 1] = quint8(filterFrameIndex(mctpPacketTypeText(m, I3CKind::kI2CStatic)));
        }
        t.ibi[0] = quint8(filterFrameIndex("IBI"));
        t.ibi[1] = quint8(filterFrameIndex("MCTP IBI"));
        return t;
    }();
    return k;
}

// IBI is tested first because its text depends only on whether an endpoint was addressed, not on
// the message type.
int packetFrameKind(int kind, bool mctp, int msgType) {
    const PacketFrameKinds& k = packetFrameKinds();
    if (kind == I3CKind::kIbi)
        return k.ibi[mctp ? 1 : 0];
    if (!mctp)
        return kind >= 0 && kind < kI3CTypeNameCount ? k.plain[kind] : 0;
    // Types outside the table are looked up by name instead of indexing past its ends.
    if (msgType < -1 || msgType > 255)
        return filterFrameIndex(mctpPacketTypeText(msgType, kind));
    return k.mctp[kind == I3CKind::kI2CStatic ? 1 : 0][msgType + 1];
}

// A cell text built in place: a segment's cells are short Latin-1 texts,
// and building them as QStrings would cost more than the decoding.
struct CellText {
    // Not terminated: put() passes the length along. Text beyond 512 bytes is cut, so building a
    // cell cannot overrun it.
    char buf[512];
    int n = 0;
    CellText& add(const char* s) {
        const size_t len = std::min(std::strlen(s), sizeof buf - size_t(n));
        std::memcpy(buf + n, s, len);
        n += int(len);
        return *this;
    }
    CellText& ch(char c) {
        if (n < int(sizeof buf))
            buf[n++] = c;
        return *this;
    }
    CellText& hex1(int v) { return ch("0123456789ABCDEF"[v & 15]); }
    // Shows the low eight bits only, as hex1() masks each digit: 0x1AB gives "AB".
    CellText& hex2(int v) { return hex1(v >> 4).hex1(v); }
    bool empty() const { return n == 0; }
    void put(PARecordCells& cells, int i) const { cells.setLatin1(i, buf, n); }
};

// Up to eight bytes as "XX " each, "..." after them when more follow.
void bodyText(CellText& t, const quint8* bytes, int count) {
    const int shown = count < 8 ? count : 8;
    for (int k = 0; k < shown; ++k)
        t.hex2(bytes[k]).ch(' ');
    if (count > 8)
        t.add("...");
}

void eidText(CellText& t, int eid, bool destination) {
    t.hex2(eid);
    if (const char* note = mctpEidNote(unsigned(eid), destination))
        t.add(" (").add(note).ch(')');
}

void put1(PARecordCells& cells, int i, int nibble) {
    CellText t;
    t.hex1(nibble).put(cells, i);
}

bool inRange(int v, int lo, int hi) {
    // As unsigned, a negative value becomes larger than any bound used here and so falls out of
    // range.
    return unsigned(v) >= unsigned(lo) && unsigned(v) <= unsigned(hi);
}
} // namespace

const char* mctpErrorName(int code) {
    static const char* const kNames[] = {
        "",    "PEC", "DDR-CRC",  "DDR-Preamble", "DDR Parity",       "TE0",    "TE1", "TE2", "TE3",
        "TE4", "TE5", "DDR NACK", "Position",     "Clock Stretching", "Timeout"};
    // Codes without a name give an empty text, which emitRecord() takes as nothing to report.
    if (code < 0 || code >= int(sizeof kNames / sizeof kNames[0]))
        return "";
    return kNames[code];
}

// Gives the command a message names, for the statistics. The body starts after the message-type
// byte, and each branch checks the length before it reads a fixed offset. Code and name are set
// together: a message with no name for its command ends with -1 and an empty text.
void describeMessageCommand(int msgType, const quint8* body, int length, int* commandCode,
                            QString* commandName) {
    *commandCode = -1;
    commandName->clear();
    if (!body || length < 1)
        return;
    // The command names of the other message types come with their decoders.
    if (msgType == 0 && length >= 2) {
        *commandCode = body[1];
        *commandName = controlCommandName(body[1]);
    } else if (msgType == 1 && length >= 3) {
        *commandCode = ((body[1] & 0x3F) << 8) | body[2];
        *commandName = pldmCommandName(body[1] & 0x3F, body[2]);
    } else if (msgType == 2 && length >= 5 && body[4] != 0x7F) {
        *commandCode = body[4] & 0x7F;
        *commandName = ncsiCommandName(body[4] & 0x7F);
    } else if (msgType == 4) {
        // Bits 3 to 6 of the first byte are the NVMe-MI message type and bit 7 marks a response,
        // for which no opcode is read. A type 1 request with opcode 0x04 gives 0x104; a type 2
        // message gives 0x8200, clear of the opcode codes.
        const int t = (body[0] >> 3) & 0x0F;
        const int op = !(body[0] & 0x80) && length >= 4 ? body[3] : -1;
        *commandCode = t == 1 && op != -1 ? (op | 0x100) : (t | 0x80) << 8;
        *commandName = nvmeMiOpcodeName(t, op);
    } else if (msgType == 5 && length >= 2) {
        *commandCode = body[1];
        *commandName = spdmCodeName(body[1]);
    } else if (msgType == 9) {
        // Only a type 1 request carries an opcode here, coded from 0x100 up. Everything else is
        // told apart just as request or response.
        const bool request = !(body[0] & 0x80);
        if (((body[0] >> 3) & 0x0F) == 1 && request && length >= 4) {
            *commandCode = body[3] | 0x100;
            *commandName =
                QStringLiteral("PCIe-MI Opcode %1")
                    .arg(QString::number(body[3], 16).rightJustified(2, QLatin1Char('0')).toUpper());
        } else {
            *commandCode = request ? 0x8000 : 0x8001;
            *commandName = request ? QStringLiteral("PCIe-MI Request") : QStringLiteral("PCIe-MI Response");
        }
    } else if ((msgType == 7 || msgType == 8) && length >= 5) {
        *commandCode = body[3] | (body[4] << 8);
        *commandName = msgType == 7 ? cxlFmApiCommandName(*commandCode) : cxlCciCommandName(*commandCode);
    }
    if (commandName->isEmpty())
        *commandCode = -1;
}

cPAMCTP_FWData::cPAMCTP_FWData(PAProtocolInstance* owner, int columnCount)
    : cPAI3C_FWData(owner, columnCount) {}

cPAMCTP_FWData::~cPAMCTP_FWData() = default;

// The values as given are kept in spdmStartup, while the working sizes take a fallback for each
// one out of range: a signature size of 513 becomes 256, a count of 16 becomes 1. Only the working
// sizes are written under the lock.
void cPAMCTP_FWData::setSpdmStartup(int s, int h, int a, int e) {
    spdmStartup[0] = s;
    spdmStartup[1] = h;
    spdmStartup[2] = a;
    spdmStartup[3] = e;
    QMutexLocker lock(&m_spdmLock);
    spdmSignatureSize = inRange(s, 1, 512) ? s : 256;
    spdmHashSize = inRange(h, 1, 15) ? h : 2;
    spdmExtAsymCount = inRange(a, 0, 15) ? a : 1;
    spdmExtHashCount = inRange(e, 0, 15) ? e : 1;
    spdmMeasurementSummary = 1;
}

// m_openSerial runs on, since serials are only compared with one another to find the oldest
// message.
void cPAMCTP_FWData::resetMessages() {
    openMessages.clear();
    m_openBytes = 0;
    messageCount = 0;
    expandedRows.clear();
}

// Drops the oldest open messages, without a record, until number and bytes are within bounds. The
// message under keep is spared even when it is the oldest, so the bounds may still be exceeded on
// return.
void cPAMCTP_FWData::boundOpenMessages(qint64 incoming, quint32 keep) {
    while (!openMessages.isEmpty()) {
        const bool tooMany = openMessages.size() > kMCTPMaxOpenMessages;
        const bool tooLarge = m_openBytes + incoming > kMCTPMaxOpenBytes;
        if (!tooMany && !tooLarge)
            return;
        auto oldest = openMessages.end();
        for (auto it = openMessages.begin(); it != openMessages.end(); ++it)
            if (it.key() != keep && (oldest == openMessages.end() || it->serial < oldest->serial))
                oldest = it;
        // Only the spared message is left; without this return the loop would not end.
        if (oldest == openMessages.end())
            return;
        m_openBytes -= oldest->payload.size();
        openMessages.erase(oldest);
    }
}

// Adds one packet to its message and returns that message's type, which the caller shows on the
// packet row. Continuation packets carry no type byte, so theirs comes from the open message.
int cPAMCTP_FWData::takeMessagePacket(const MCTPPacketInfo& p) {
    auto it = openMessages.find(p.key);
    if (p.som && p.eom) {
        // A message in one packet: opened and ended here, never kept.
        if (it != openMessages.end()) {
            // The bytes are taken off before the erase, while the payload can still be measured.
            // The same order holds wherever an open message is removed.
            m_openBytes -= it->payload.size();
            openMessages.erase(it);
        }
        MCTPMessageState st;
        st.msgType = p.typeByte & 0x7F;
        st.integrityCheck = quint8((p.typeByte >> 7) & 1);
        st.startTime = p.time;
        st.lastSeq = p.seq;
        st.pecError = p.pecGood ? 0 : 1;
        // The payload is used in place and not copied, so it has to stay valid until
        // completeMessage() returns.
        describeMessageCommand(st.msgType, p.payload, p.payloadSize, &st.commandCode, &st.commandName);
        completeMessage(st, p.payload, p.payloadSize, p);
        return st.msgType;
    }
    if (p.som || it == openMessages.end()) {
        // A SOM starts over: an unfinished message of the key goes without a
        // record.
        if (it != openMessages.end()) {
            m_openBytes -= it->payload.size();
            openMessages.erase(it);
        }
        MCTPMessageState st;
        if (p.som) {
            st.msgType = p.typeByte & 0x7F;
            st.integrityCheck = quint8((p.typeByte >> 7) & 1);
            describeMessageCommand(st.msgType, p.payload, p.payloadSize, &st.commandCode, &st.commandName);
        } else {
            // A packet without SOM and with no open message still starts one, so its bytes get a
            // row, marked as having no SOM.
            st.noSom = 1;
        }
        st.payload = QByteArray(reinterpret_cast<const char*>(p.payload), p.payloadSize);
        st.startTime = p.time;
        st.lastSeq = p.seq;
        st.pecError = p.pecGood ? 0 : 1;
        st.serial = ++m_openSerial;
        it = openMessages.insert(p.key, st);
        m_openBytes += p.payloadSize;
    } else {
        MCTPMessageState& st = it.value();
        // The sequence number has two bits, so 0 follows 3. After a jump from 1 to 3 the error
        // flag stays set, but the next packet is compared with 3, the number last received.
        if (st.lastSeq >= 0 && p.seq != ((st.lastSeq + 1) & 3))
            st.seqError = 1;
        st.lastSeq = p.seq;
        if (!p.pecGood)
            st.pecError = 1;
        st.payload.append(reinterpret_cast<const char*>(p.payload), p.payloadSize);
        m_openBytes += p.payloadSize;
    }
    // Read before the message is completed or dropped, because the iterator is invalid after the
    // erase.
    const int type = it->msgType;
    if (p.eom) {
        const MCTPMessageState& st = it.value();
        completeMessage(st, reinterpret_cast<const quint8*>(st.payload.constData()), st.payload.size(), p);
        m_openBytes -= it->payload.size();
        openMessages.erase(it);
    } else {
        boundOpenMessages(0, p.key);
        // The message itself past the bound: dropped like one that never ends.
        auto again = openMessages.find(p.key);
        if (again != openMessages.end() && again->payload.size() > kMCTPMaxOpenBytes) {
            m_openBytes -= again->payload.size();
            openMessages.erase(again);
        }
    }
    return type;
}

namespace {
int spdmSignatureBits(int low, int next, int current) {
    static const int kSizes[8] = {256, 256, 384, 384, 64, 512, 512, 96}; // bit 0 .. bit 7
    int s = current;
    // Runs from the highest bit down, so the lowest set bit wins: 0x90 ends as 64, from bit 4. Bit
    // 0 of the next byte overrides them all, and with no bit set the current size stays.
    for (int bit = 7; bit >= 0; --bit)
        if ((low >> bit) & 1)
            s = kSizes[bit];
    if (next & 1)
        s = 132;
    return s;
}
int spdmHashBits(int low, int current) {
    static const int kSizes[6] = {32, 48, 64, 32, 48, 64};
    int h = current;
    // Runs upwards, so here the highest set bit wins: 0x03 gives 48.
    for (int bit = 0; bit < 6; ++bit)
        if ((low >> bit) & 1)
            h = kSizes[bit];
    return h;
}
} // namespace

MCTPSpdmContext cPAMCTP_FWData::spdmContext() const {
    // The fields are copied under one lock, so the caller gets a set that belongs together.
    QMutexLocker lock(&m_spdmLock);
    MCTPSpdmContext c;
    c.signatureSize = spdmSignatureSize;
    c.hashSize = spdmHashSize;
    c.extAsymCount = spdmExtAsymCount;
    c.extHashCount = spdmExtHashCount;
    c.measurementSummary = spdmMeasurementSummary;
    return c;
}

void cPAMCTP_FWData::trackSpdmAlgorithms(const QByteArray& m, int code) {
    // ALGORITHMS (0x63) has a four-byte measurement hash field ahead of the signature selection,
    // so its fields lie four bytes further on than in NEGOTIATE_ALGORITHMS (0xE3). Offsets count
    // from the SPDM version byte, as the message type is not part of the payload.
    const int asym = code == 0xE3 ? 8 : 12;
    const int hash = asym + 4;
    const int counts = code == 0xE3 ? 28 : 32;
    // Gives -1 past the end, so a short message updates just the fields it holds and leaves the
    // others as they were.
    const auto at = [&m](int i) { return i < m.size() ? int(quint8(m.at(i))) : -1; };
    QMutexLocker lock(&m_spdmLock);
    if (at(asym) >= 0)
        spdmSignatureSize = spdmSignatureBits(at(asym), qMax(0, at(asym + 1)), spdmSignatureSize);
    if (at(hash) >= 0)
        spdmHashSize = spdmHashBits(at(hash), spdmHashSize);
    if (at(counts) >= 0)
        spdmExtAsymCount = at(counts);
    if (at(counts + 1) >= 0)
        spdmExtHashCount = at(counts + 1);
}

// Writes the row of a finished message. The state covers the whole message, while last supplies
// the PEC values shown. It builds in m_messageRecord, apart from currentRecord, which emitRecord()
// has half filled at this point.
void cPAMCTP_FWData::completeMessage(const MCTPMessageState& st, const quint8* payload, int size,
                                     const MCTPPacketInfo& last) {
    PAReportRecord& rec = m_messageRecord;
    rec.cells.clearKeepingBlock(); // long rows, as the packets'
    rec.timestamp = st.startTime;
    const quint64 number = messageCount++;
    if (st.msgType == 5 && size > 1) {
        const int code = payload[1];
        if (code == 0xE3 || code == 0x63)
            trackSpdmAlgorithms(QByteArray::fromRawData(reinterpret_cast<const char*>(payload), size), code);
        else if (code == 0x83) {
            QMutexLocker lock(&m_spdmLock);
            spdmMeasurementSummary = size > 3 && payload[3] != 0 ? 1 : 0;
        }
    }
    PARecordCells& c = rec.cells;
    CellText type;
    if (st.noSom)
        type.add("Unknown (no SOM)");
    else
        type.add(messageTypeNameLatin1(st.msgType)).add(" (").hex2(st.msgType).ch(')');
    if (st.seqError)
        type.add("  [SEQ!]");
    type.put(c, MCTPMessageCell::kType);
    CellText body;
    bodyText(body, payload, size);
    if (!body.empty())
        body.put(c, MCTPMessageCell::kBody);
    CellText pec;
    pec.hex2(last.pecReceived).ch('h');
    // The error flag covers all packets. When the last packet's own PEC matches, the bad one came
    // earlier: "5Ah BAD (earlier pkt)" as against "5Ah (exp 3Ch) BAD".
    if (st.pecError) {
        if (last.pecReceived == last.pecComputed)
            pec.add(" BAD (earlier pkt)");
        else
            pec.add(" (exp ").hex2(last.pecComputed).add("h) BAD");
    }
    pec.put(c, MCTPMessageCell::kPec);
    // The type byte was split off the payload and is put back here, with the integrity bit on top:
    // type 5 with the bit set gives 0x85. A message without SOM has no such byte to restore.
    const int length = size + (st.noSom ? 0 : 1);
    m_raw.resize(size_t(6 + length));
    quint8* raw = m_raw.data();
    raw[0] = 3;
    raw[1] = quint8(length & 0xFF);
    raw[2] = raw[3] = raw[4] = raw[5] = 0;
    quint8* at = raw + 6;
    if (!st.noSom)
        *at++ = quint8(st.msgType | st.integrityCheck << 7);
    if (size > 0)
        std::memcpy(at, payload, size_t(size));
    c.setBytes(MCTPMessageCell::kRaw, raw, 6 + length);
    c.setUInt(MCTPMessageCell::kPecReceived, last.pecReceived);
    c.setUInt(MCTPMessageCell::kPecComputed, last.pecComputed);
    c.setUInt(MCTPMessageCell::kPecError, st.pecError);
    c.setUInt(MCTPMessageCell::kSeqError, st.seqError);
    c.setULongLong(MCTPMessageCell::kNumber, number);
    c.setInt(MCTPMessageCell::kMsgTypeCode, st.noSom ? -1 : st.msgType & 0xFF);
    // An error takes precedence over the message type in the row's kind.
    if (st.pecError || st.seqError) {
        rec.kind = 7;
    } else {
        switch (st.msgType) {
        case 0:
            rec.kind = 15;
            break;
        case 1:
            rec.kind = 3;
            break;
        case 2:
            rec.kind = 4;
            break;
        case 3:
            rec.kind = 13;
            break;
        case 4:
            rec.kind = 8;
            break;
        case 5:
        case 6:
            rec.kind = 9;
            break;
        case 126:
        case 127:
            rec.kind = 2;
            break;
        default:
            rec.kind = 6;
        }
    }
    appendSecondaryRecord(rec);
    PAProtocolInstance* instance = owner();
    if (instance && instance->stat2 && secondaryRecordList()) {
        auto* stat = static_cast<cMCTPStat*>(instance->stat2);
        // The row is already appended, so its index is the count less one.
        const qint64 count = qint64(secondaryRecordCount());
        const int i = count > 0 ? int(count - 1) : 0;
        stat->updateMessageStatistics(st.msgType, size, st.commandCode, st.commandName, i);
        if (st.pecError)
            stat->countPecError(st.msgType, i);
    }
}

// Turns the current slot's segment into a packet row. Binding and kind are settled first, since
// the header offsets depend on them; then come the header, the body text and the error names, and
// at last the cells, the filter values and the statistics.
void cPAMCTP_FWData::emitRecord() {
    I3CTransferSlot& t = transferSlots[curSlot];
    const int e = int(t.symbols.size());
    // Segments of fewer than three symbols are dropped, except one of two symbols that was still
    // waiting for its CCC, which is listed as a broadcast.
    if (e < 3 && !(e == 2 && t.kind == I3CKind::kWaitCcc)) {
        t.reset();
        return;
    }
    PAReportRecord& rec = currentRecord;
    PARecordCells& cells = rec.cells;
    bool stop = false;
    if (t.kind == I3CKind::kWaitCcc)
        t.kind = I3CKind::kBroadcast;

    // The cells are made first and set in column order at the end: a cell
    // set before one of a lower column costs a copy of the whole record.
    // The walk: the last address event names the segment's address; its byte
    // is the value after the bus conditions seen so far.
    const int n = int(t.dataBytes.size());
    int m = 0, q = 0, a = 0;
    bool mctp = false;
    bool read = false;
    CellText addr;
    // Data bytes and HDR word parts add nothing here: passed over.
    const quint8* const symbols = t.symbols.data();
    for (int l = i3cNextCellSymbol(symbols, 0, e); l < e; l = i3cNextCellSymbol(symbols, l + 1, e)) {
        switch (symbols[l]) {
        case I3CSymbol::kStart:
        case I3CSymbol::kRestart:
            // A later start or restart overwrites the time, so the row carries that of the last
            // one in the segment.
            rec.timestamp = t.symbolTimes[size_t(l)];
            ++m;
            break;
        case I3CSymbol::kHdrRestart:
        case I3CSymbol::kHdrExit:
            ++m;
            break;
        case I3CSymbol::kAddress: {
            // Bus conditions occupy a symbol but no data byte. For start, address, data, restart,
            // address, the last symbol has index 4 with two conditions before it, so its byte is
            // number 2.
            const int at = l - m;
            read = false;
            if (at >= 0 && at < n) {
                a = (t.dataBytes[size_t(at)] >> 1) & 0x7F;
                read = t.dataBytes[size_t(at)] & 1;
            }
            // Only an endpoint address makes the segment MCTP: the static
            // I2C devices of the configuration are listed as plain I2C.
            if (a < 128 && mctpAddress[a]) {
                // Set once and not cleared by a later address, although the address text follows
                // the last one seen.
                mctp = true;
                if (transportVariant != kVariantI3C)
                    t.kind = I3CKind::kI2CStatic;
            }
            addr.n = 0;
            addr.hex2(a).add(read ? "(Rd)" : "(Wr)");
            // Counts the address and CCC bytes; the plain body text below skips as many bytes from
            // the front.
            ++q;
            break;
        }
        case I3CSymbol::kCcc:
            ++q;
            break;
        case I3CSymbol::kStop:
            stop = true;
            break;
        default:
            break;
        }
    }
    if (mctp && a < 128) {
        // The binding chosen for the single address overrides the transport variant. This has to
        // come before the kind byte and the header offset, which both follow from the kind.
        if (addressKind[a] == 1 && t.kind == I3CKind::kI2CStatic)
            t.kind = I3CKind::kPrivate;
        else if (addressKind[a] == 2 && (t.kind == I3CKind::kBroadcast || t.kind == I3CKind::kDirect ||
                                         t.kind == I3CKind::kPrivate || t.kind == I3CKind::kEntdaa))
            t.kind = I3CKind::kI2CStatic;
    }
    rec.kind = packetKindByte(t.kind);

    // The packet's payload pointer refers into this buffer, so it must not be resized before
    // takeMessagePacket() has returned.
    m_bytes.resize(size_t(n));
    // Through locals: a byte store could alias the vectors' own pointers,
    // which would be read again for every byte.
    const quint16* src = t.dataBytes.data();
    quint8* const d = m_bytes.data();
    for (int k = 0; k < n; ++k)
        d[k] = quint8(src[k]);

    int msgType = -1;
    bool header = false;
    CellText body, binding;
    // The transport header's cells: version, the two EIDs, SOM, EOM, packet
    // sequence, tag owner, message tag, integrity check.
    CellText version, dest, source;
    int flagNibbles[5] = {};
    int integrity = -1;
    // Over SMBus, three more bytes precede the transport header: command code, byte count and
    // source address. The header version is thus byte 4 there and byte 1 over I3C.
    const int b = t.kind == I3CKind::kI2CStatic ? 3 : 0;
    if (mctp && n > 0 && b == 3 && n > 3) {
        binding.add("CC=").hex2(d[1]).add(", BC=").hex2(d[2]);
        // The byte count leaves out the address, the command code, itself and the PEC: a segment
        // of 14 bytes should say 0Ah.
        if (d[2] != n - 4)
            binding.add("! (exp ").hex2(n - 4).add("h)");
        binding.add(", SSA=").hex2(d[3] >> 1).add((d[3] & 1) ? "(MCTP)" : "(!MCTP)");
    }
    // Requires the bytes up to b + 5, the one read as message type in a SOM packet. A shorter
    // segment to an endpoint falls through to the plain body text.
    if (mctp && b + 5 < n) {
        header = true;
        const int ver = d[b + 1] & 0x0F;
        version.hex1(ver).add(ver != 1 ? " (invalid!)" : "");
        const int deid = d[b + 2], seid = d[b + 3], flags = d[b + 4];
        eidText(dest, deid, true);
        eidText(source, seid, false);
        const bool som = flags & 0x80, eom = flags & 0x40;
        flagNibbles[0] = som ? 1 : 0;
        flagNibbles[1] = eom ? 1 : 0;
        flagNibbles[2] = (flags >> 4) & 3;
        flagNibbles[3] = (flags >> 3) & 1;
        flagNibbles[4] = flags & 7;
        // The PEC covers the whole segment, address byte included, and is
        // always its last byte.
        const quint8 computed = smbusPec(d, n - 1);
        MCTPPacketInfo p;
        // The low four flag bits are tag owner and tag. SOM, EOM and sequence are left out, as
        // they change between packets of one message. DEID 0x08, SEID 0x10 and flags 0xCB give
        // 0x08100B.
        p.key = quint32(deid) << 16 | quint32(seid) << 8 | quint32(flags & 0x0F);
        p.seq = (flags >> 4) & 3;
        p.som = som;
        p.eom = eom;
        p.pecReceived = d[n - 1];
        p.pecComputed = computed;
        p.pecGood = computed == d[n - 1];
        p.typeByte = som ? d[b + 5] : -1;
        if (som)
            integrity = d[b + 5] >> 7;
        const int from = som ? b + 6 : b + 5;
        // The PEC is not payload. A SOM packet of just b + 6 bytes gives -1 here, which becomes a
        // payload size of 0.
        const int count = n - 1 - from;
        p.payload = d + from;
        p.payloadSize = count > 0 ? count : 0;
        p.time = rec.timestamp;
        msgType = takeMessagePacket(p);
        if (count > 0)
            bodyText(body, d + from, count);
    } else if (t.ccc == 0x07 && n == 9) {
        // ENTDAA: the 72 bits of PID, BCR and DCR re-aligned over the
        // T-bits that the bytes carry in their ninth bit.
        auto tbit = [&t](int i) { return size_t(i) < t.ackBits.size() ? t.ackBits[size_t(i)] & 1 : 0; };
        quint8 out[8];
        out[0] = d[1];
        // Each step joins what is left of byte k, its ninth bit and the top of byte k + 1. For k =
        // 1 nothing is left of the byte itself: a T-bit of 1 and d[2] = 0x40 give 0xA0.
        for (int k = 1; k <= 7; ++k)
            out[k] =
                quint8(((d[k] & ((1 << (k - 1)) - 1)) << (9 - k)) | (tbit(k) << (8 - k)) | (d[k + 1] >> k));
        for (quint8 v : out)
            body.hex2(v).ch(' ');
        body.add("...");
    } else if (n > q) {
        bodyText(body, d + q, n - q);
    }

    // Known error names follow the body in one bracket, such as [PEC,TE0]. The bracket opens at
    // the first code that has a name, so unnamed codes leave no empty pair.
    bool firstError = true;
    for (int code : t.errorCodes) {
        const char* name = mctpErrorName(code);
        if (!*name)
            continue;
        if (firstError) {
            if (!body.empty())
                body.ch(' ');
            body.ch('[');
            firstError = false;
        } else {
            body.ch(',');
        }
        body.add(name);
    }
    if (!firstError)
        body.ch(']');

    // A null text remains only for a non-MCTP kind that transferTypeText() does not name;
    // i3cTypeName() supplies that one.
    const char* type = nullptr;
    if (t.kind == I3CKind::kIbi)
        type = mctp ? "MCTP IBI" : "IBI";
    else if (!mctp)
        type = transferTypeText(t.kind);
    else
        type = mctpPacketTypeText(msgType, t.kind);
    if (type) {
        CellText text;
        text.add(type).put(cells, MCTPPacketCell::kType);
    } else {
        cells.setText(MCTPPacketCell::kType, i3cTypeName(t.kind));
    }
    if (!addr.empty())
        addr.put(cells, MCTPPacketCell::kSourceAddr);
    if (!binding.empty())
        binding.put(cells, MCTPPacketCell::kCccOrBinding);
    else if (t.ccc != -1 && t.restartCount == 0)
        cells.setText(MCTPPacketCell::kCccOrBinding,
                      i3cCccName(t.ccc & 0xFF) + QStringLiteral(" (") + hexByte(t.ccc) + QLatin1Char(')'));
    if (header) {
        version.put(cells, MCTPPacketCell::kHeaderVersion);
        dest.put(cells, MCTPPacketCell::kDestEid);
        source.put(cells, MCTPPacketCell::kSourceEid);
        // Relies on the cells for SOM, EOM, sequence, tag owner and tag being numbered
        // consecutively in this order.
        for (int k = 0; k < 5; ++k)
            put1(cells, MCTPPacketCell::kSom + k, flagNibbles[k]);
        // Still -1 without SOM, as only the first packet carries the bit; the cell is then left
        // unset.
        if (integrity >= 0)
            put1(cells, MCTPPacketCell::kIntegrityCheck, integrity);
        if (msgType >= 0) {
            CellText text;
            text.add(messageTypeNameLatin1(msgType)).add(" (").hex2(msgType).ch(')');
            text.put(cells, MCTPPacketCell::kMsgType);
        }
    }
    if (!body.empty())
        body.put(cells, MCTPPacketCell::kMsgBody);
    {
        quint8 raw[kI3CRawRecordMax];
        cells.setBytes(MCTPPacketCell::kRaw, raw, i3cRawRecordInto(t, raw));
    }
    cells.setInt(MCTPPacketCell::kFrameKind, packetFrameKind(t.kind, mctp, msgType));
    // Uses the same condition as the CCC text above, so the stored code is -1 whenever the cell
    // shows no CCC.
    cells.setInt(MCTPPacketCell::kCommandCode,
                 binding.empty() && t.ccc != -1 && t.restartCount == 0 ? t.ccc & 0xFF : -1);

    // Over I3C, a broadcast segment that did not end in a stop gets no row and is not counted.
    if (!(transportVariant == kVariantI3C && t.kind == I3CKind::kBroadcast && !stop)) {
        PAProtocolInstance* instance = owner();
        auto* stat = instance ? static_cast<cMCTPStat*>(instance->stat) : nullptr;
        // The count before the append is the index the new row will have. If the append is
        // refused, nothing is counted.
        const qint64 row = stat ? qint64(mainRecordCount()) : 0;
        if (appendMainRecord(rec) && stat)
            stat->updatePacketStatistics(t.kind, addr.empty() ? -1 : a, read, n, int(row), mctp, msgType,
                                         type ? type : "");
    }

    // Nearly every packet row is longer than a record holds inside: the
    // next one is built in this one's block.
    rec.cells.clearKeepingBlock();
    if (wRestart)
        t.clearContents();
    else
        t.reset();
}
