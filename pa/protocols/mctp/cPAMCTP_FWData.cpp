/*
 * Turns closed I3C or I2C segments into MCTP packet rows and joins packets into whole messages.
 * emitRecord walks the symbols of the inherited slot, finds the address, fills the packet cells
 * and passes the packet to takeMessagePacket before the row goes to the main list. Unfinished
 * messages wait by key in openMessages, with m_openBytes tracking their payload total;
 * completeMessage writes a finished one to the secondary list. SPDM negotiation seen on the way
 * updates the sizes that setSpdmStartup set.
 */
#include "pa/protocols/mctp/cPAMCTP_FWData.h"

#include "pa/protocols/i3c/I3CNames.h"
#include "pa/protocols/mctp/MCTPFieldTable.h"

#include <QStringList>

namespace {
// Kind byte (colour and filtering) of a segment by its transfer kind.
quint8 packetKindByte(int kind) {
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

QString transferTypeText(int kind) {
    switch (kind) {
    case I3CKind::kI2CStatic:
        return QStringLiteral("I2C (Static)");
    case I3CKind::kBroadcast:
    case I3CKind::kEntdaa:
        return QStringLiteral("I3C (Broadcast)");
    case I3CKind::kDirect:
        return QStringLiteral("I3C (Direct)");
    case I3CKind::kPrivate:
        return QStringLiteral("I3C (Private)");
    case I3CKind::kHotJoin:
        return QStringLiteral("Hot-Join");
    case I3CKind::kIbi:
        return QStringLiteral("IBI");
    default:
        return i3cTypeName(kind);
    }
}

// The Type cell of an MCTP packet by its message type.
QString mctpPacketTypeText(int msgType, int kind) {
    switch (msgType) {
    case 0:
        return QStringLiteral("MCTP Control");
    case 1:
        return QStringLiteral("PLDM");
    case 2:
        return QStringLiteral("NC-SI");
    case 3:
        return QStringLiteral("Ethernet");
    case 4:
        return QStringLiteral("NVMe-MI");
    case 5:
        return QStringLiteral("SPDM");
    case 6:
        return QStringLiteral("Secured-SPDM");
    case 7:
        return QStringLiteral("CXL FM API");
    case 8:
        return QStringLiteral("CXL Type3 CCI");
    case 9:
        return QStringLiteral("PCIe-MI");
    case 126:
        return QStringLiteral("Vendor-PCI");
    case 127:
        return QStringLiteral("Vendor-IANA");
    default:
        return kind == I3CKind::kI2CStatic ? QStringLiteral("MCTP (I2C)") : QStringLiteral("MCTP (I3C)");
    }
}

// Up to eight bytes as "XX " each, "..." after them when more follow.
QString bodyText(const quint8* bytes, int count) {
    QString s;
    const int shown = count < 8 ? count : 8;
    for (int k = 0; k < shown; ++k)
        s += hexByte(bytes[k]) + QLatin1Char(' ');
    if (count > 8)
        s += QStringLiteral("...");
    return s;
}

bool inRange(int v, int lo, int hi) {
    return unsigned(v) >= unsigned(lo) && unsigned(v) <= unsigned(hi);
}
} // namespace

const char* mctpErrorName(int code) {
    static const char* const kNames[] = {
        "",    "PEC", "DDR-CRC",  "DDR-Preamble", "DDR Parity",       "TE0",    "TE1", "TE2", "TE3",
        "TE4", "TE5", "DDR NACK", "Position",     "Clock Stretching", "Timeout"};
    // The table is indexed by the code itself. Code 0 and codes outside it give an empty string,
    // which emitRecord leaves out of the error list.
    if (code < 0 || code >= int(sizeof kNames / sizeof kNames[0]))
        return "";
    return kNames[code];
}

cPAMCTP_FWData::cPAMCTP_FWData(PAProtocolInstance* owner, int columnCount)
    : cPAI3C_FWData(owner, columnCount) {}

cPAMCTP_FWData::~cPAMCTP_FWData() = default;

// The values given are kept as they came, while the working values fall back to 256, 2, 1 and 1
// when outside their ranges: a signature size of 600 becomes 256.
void cPAMCTP_FWData::setSpdmStartup(int s, int h, int a, int e) {
    spdmStartup[0] = s;
    spdmStartup[1] = h;
    spdmStartup[2] = a;
    spdmStartup[3] = e;
    spdmSignatureSize = inRange(s, 1, 512) ? s : 256;
    spdmHashSize = inRange(h, 1, 15) ? h : 2;
    spdmExtAsymCount = inRange(a, 0, 15) ? a : 1;
    spdmExtHashCount = inRange(e, 0, 15) ? e : 1;
    spdmMeasurementSummary = 1;
}

void cPAMCTP_FWData::resetMessages() {
    openMessages.clear();
    m_openBytes = 0;
    messageCount = 0;
    expandedRows.clear();
}

// Drops the oldest open messages, by serial, until both the count and the byte total fit. The
// message named by keep is spared, so the loop also ends when nothing else is left, and the byte
// limit may then still be exceeded; takeMessagePacket handles that case.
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
        if (oldest == openMessages.end())
            return;
        m_openBytes -= oldest->payload.size();
        openMessages.erase(oldest);
    }
}

// Adds one packet to its message and returns the message type. A packet without SOM that matches
// no open message starts one marked noSom, so later fragments still collect under the key.
// m_openBytes must change with each payload added or removed here, or the memory bound no longer
// holds.
int cPAMCTP_FWData::takeMessagePacket(const MCTPPacketInfo& p) {
    auto it = openMessages.find(p.key);
    if (p.som || it == openMessages.end()) {
        // A SOM starts over: an unfinished message of the key goes without a
        // record.
        if (it != openMessages.end()) {
            m_openBytes -= it->payload.size();
            openMessages.erase(it);
        }
        MCTPMessageState st;
        if (p.som) {
            // The low seven bits are the type and the top bit the integrity check flag: 85h is
            // type 5 with the flag set.
            st.msgType = p.typeByte & 0x7F;
            st.integrityCheck = quint8((p.typeByte >> 7) & 1);
        } else {
            st.noSom = 1;
        }
        st.payload = p.payload;
        st.startTime = p.time;
        st.lastSeq = p.seq;
        st.pecError = p.pecGood ? 0 : 1;
        st.serial = ++m_openSerial;
        it = openMessages.insert(p.key, st);
        m_openBytes += p.payload.size();
    } else {
        MCTPMessageState& st = it.value();
        // Sequence numbers have two bits, so 0 follows 3. The error flags stay set for the rest of
        // the message.
        if (st.lastSeq >= 0 && p.seq != ((st.lastSeq + 1) & 3))
            st.seqError = 1;
        st.lastSeq = p.seq;
        if (!p.pecGood)
            st.pecError = 1;
        st.payload += p.payload;
        m_openBytes += p.payload.size();
    }
    // Read now because the entry may be erased below.
    const int type = it->msgType;
    if (p.eom) {
        completeMessage(it.value(), p);
        m_openBytes -= it->payload.size();
        openMessages.erase(it);
    } else {
        // Other messages may be erased in this call, so the old iterator is not used afterwards
        // and the key is looked up again.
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
    // Going from bit 7 down lets the lowest set bit win: 90h first gives 96 and then 64. Bit 0 of
    // the next byte overrides both with 132, and with no bit set the current size stays.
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
    // Here the highest set bit wins: 03h gives 32, then 48.
    for (int bit = 0; bit < 6; ++bit)
        if ((low >> bit) & 1)
            h = kSizes[bit];
    return h;
}
} // namespace

void cPAMCTP_FWData::trackSpdmAlgorithms(const QByteArray& m, int code) {
    // Offsets into the payload, which starts after the message type byte. E3h has the algorithm
    // fields at 8 and 12 and the counts at 28 and 29; 63h has them four bytes later. The at helper
    // gives -1 past the end, so a short message leaves the earlier values alone.
    const int asym = code == 0xE3 ? 8 : 12;
    const int hash = asym + 4;
    const int counts = code == 0xE3 ? 28 : 32;
    const auto at = [&m](int i) { return i < m.size() ? int(quint8(m.at(i))) : -1; };
    if (at(asym) >= 0)
        spdmSignatureSize = spdmSignatureBits(at(asym), qMax(0, at(asym + 1)), spdmSignatureSize);
    if (at(hash) >= 0)
        spdmHashSize = spdmHashBits(at(hash), spdmHashSize);
    if (at(counts) >= 0)
        spdmExtAsymCount = at(counts);
    if (at(counts + 1) >= 0)
        spdmExtHashCount = at(counts + 1);
}

void cPAMCTP_FWData::completeMessage(MCTPMessageState& st, const MCTPPacketInfo& last) {
    PAReportRecord& rec = m_messageRecord;
    rec.clearCells();
    rec.timestamp = st.startTime;
    const quint64 number = messageCount++;
    if (st.msgType == 5 && st.payload.size() > 1) {
        const int code = quint8(st.payload.at(1));
        if (code == 0xE3 || code == 0x63)
            trackSpdmAlgorithms(st.payload, code);
        else if (code == 0x83)
            spdmMeasurementSummary = st.payload.size() > 3 && st.payload.at(3) != 0 ? 1 : 0;
    }
    PARecordCells& c = rec.cells;
    QString type = st.noSom ? QStringLiteral("Unknown (no SOM)")
                            : messageTypeName(st.msgType) + QStringLiteral(" (") + hexByte(st.msgType) +
                                  QLatin1Char(')');
    if (st.seqError)
        type += QStringLiteral("  [SEQ!]");
    c.setText(MCTPMessageCell::kType, type);
    const QString body = bodyText(reinterpret_cast<const quint8*>(st.payload.constData()), st.payload.size());
    if (!body.isEmpty())
        c.setText(MCTPMessageCell::kBody, body);
    // pecError covers the whole message, while these two values belong to its last packet. If they
    // agree, the mismatch was in an earlier packet and the text says so; 3A received against 7F
    // computed gives "3Ah (exp 7Fh) BAD".
    const QString x = hexByte(last.pecReceived), y = hexByte(last.pecComputed);
    QString pec = x + QLatin1Char('h');
    if (st.pecError)
        pec = last.pecReceived == last.pecComputed
                  ? x + QStringLiteral("h BAD (earlier pkt)")
                  : x + QStringLiteral("h (exp ") + y + QStringLiteral("h) BAD");
    c.setText(MCTPMessageCell::kPec, pec);
    QByteArray raw;
    // The raw form begins with six bytes: 3, the low byte of the length and four zeros. The type
    // byte, which payload does not hold, is put back with its flag on top, so type 5 with the flag
    // becomes 85h again. Without a SOM the type is unknown and the byte is left out.
    const int length = st.payload.size() + (st.noSom ? 0 : 1);
    raw.reserve(6 + length);
    raw.append(char(3)).append(char(length & 0xFF)).append(4, '\0');
    if (!st.noSom)
        raw.append(char(st.msgType | st.integrityCheck << 7));
    raw.append(st.payload);
    c.setBytes(MCTPMessageCell::kRaw, raw);
    c.setUInt(MCTPMessageCell::kPecReceived, last.pecReceived);
    c.setUInt(MCTPMessageCell::kPecComputed, last.pecComputed);
    c.setUInt(MCTPMessageCell::kPecError, st.pecError);
    c.setUInt(MCTPMessageCell::kSeqError, st.seqError);
    c.setValue(MCTPMessageCell::kNumber, QVariant::fromValue<qulonglong>(number));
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
}

void cPAMCTP_FWData::emitRecord() {
    I3CTransferSlot& t = transferSlots[curSlot];
    const int e = int(t.symbols.size());
    // Two symbols are enough when the broadcast address was the last byte seen; other segments
    // that short are dropped.
    if (e < 3 && !(e == 2 && t.kind == I3CKind::kWaitCcc)) {
        t.reset();
        return;
    }
    PAReportRecord& rec = currentRecord;
    PARecordCells& cells = rec.cells;
    bool stop = false;
    for (quint8 s : t.symbols)
        if (s == I3CSymbol::kStop)
            stop = true;
    if (t.kind == I3CKind::kWaitCcc)
        t.kind = I3CKind::kBroadcast;

    // The walk: the last address event names the segment's address; its byte
    // is the value after the bus conditions seen so far.
    const int n = int(t.dataBytes.size());
    int m = 0, q = 0, a = 0;
    bool mctp = false;
    for (int l = 0; l < e; ++l) {
        switch (t.symbols[size_t(l)]) {
        case I3CSymbol::kStart:
        case I3CSymbol::kRestart:
            rec.timestamp = t.symbolTimes[size_t(l)];
            ++m;
            break;
        case I3CSymbol::kHdrRestart:
        case I3CSymbol::kHdrExit:
            ++m;
            break;
        case I3CSymbol::kAddress: {
            // m counts the bus conditions so far, which have no byte: after one START the address
            // is symbol 1 with m at 1, so it reads byte 0. A byte of 61h there means address 30h,
            // read.
            const int at = l - m;
            bool read = false;
            if (at >= 0 && at < n) {
                a = (t.dataBytes[size_t(at)] >> 1) & 0x7F;
                read = t.dataBytes[size_t(at)] & 1;
            }
            // Only an endpoint address makes the segment MCTP: the static
            // I2C devices of the configuration are listed as plain I2C.
            if (a < 128 && mctpAddress[a]) {
                mctp = true;
                if (transportVariant != kVariantI3C)
                    t.kind = I3CKind::kI2CStatic;
            }
            cells.setText(MCTPPacketCell::kSourceAddr,
                          hexByte(a) + (read ? QStringLiteral("(Rd)") : QStringLiteral("(Wr)")));
            // q counts address and command bytes, so the body text can start after them.
            ++q;
            break;
        }
        case I3CSymbol::kCcc:
            ++q;
            break;
        default:
            break;
        }
    }
    if (mctp && a < 128) {
        // The configured kind of the endpoint corrects the one taken from the bus: 1 turns I2C
        // into private I3C, 2 turns the I3C kinds into I2C, and 0 changes nothing.
        if (addressKind[a] == 1 && t.kind == I3CKind::kI2CStatic)
            t.kind = I3CKind::kPrivate;
        else if (addressKind[a] == 2 && (t.kind == I3CKind::kBroadcast || t.kind == I3CKind::kDirect ||
                                         t.kind == I3CKind::kPrivate || t.kind == I3CKind::kEntdaa))
            t.kind = I3CKind::kI2CStatic;
    }
    // The command is named in the segment that carried it; later segments keep ccc but have a
    // nonzero restartCount.
    if (t.ccc != -1 && t.restartCount == 0)
        cells.setText(MCTPPacketCell::kCccOrBinding,
                      i3cCccName(t.ccc & 0xFF) + QStringLiteral(" (") + hexByte(t.ccc) + QLatin1Char(')'));
    rec.kind = packetKindByte(t.kind);

    QStringList errors;
    for (int code : t.errorCodes) {
        const char* name = mctpErrorName(code);
        if (*name)
            errors << QLatin1String(name);
    }

    QByteArray bytes(n, '\0');
    for (int k = 0; k < n; ++k)
        bytes[k] = char(t.dataBytes[size_t(k)] & 0xFF);
    const auto* d = reinterpret_cast<const quint8*>(bytes.constData());

    int msgType = -1;
    bool bodySet = false;
    QString body;
    // Shift of the MCTP header against the I3C form. On I2C the command code, byte count and
    // source address stand between the target address and the header, so its first byte is d[4]
    // instead of d[1].
    const int b = t.kind == I3CKind::kI2CStatic ? 3 : 0;
    if (mctp && n > 0 && b == 3 && n > 3) {
        // The byte count leaves out the target address, the command code, the count itself and the
        // PEC: with n at 14 it should be 10.
        QString count = hexByte(d[2]);
        if (d[2] != n - 4)
            count += QStringLiteral("! (exp ") + hexByte(n - 4) + QStringLiteral("h)");
        const QString ssa =
            hexByte(d[3] >> 1) + ((d[3] & 1) ? QStringLiteral("(MCTP)") : QStringLiteral("(!MCTP)"));
        cells.setText(MCTPPacketCell::kCccOrBinding,
                      QStringLiteral("CC=%1, BC=%2, SSA=%3").arg(hexByte(d[1]), count, ssa));
    }
    if (mctp && b + 5 < n) {
        const int ver = d[b + 1] & 0x0F;
        cells.setText(MCTPPacketCell::kHeaderVersion,
                      hexNibble(ver) + (ver != 1 ? QStringLiteral(" (invalid!)") : QString()));
        const int deid = d[b + 2], seid = d[b + 3], flags = d[b + 4];
        cells.setText(MCTPPacketCell::kDestEid, eidName(deid, true));
        cells.setText(MCTPPacketCell::kSourceEid, eidName(seid, false));
        // A flags byte of C8h reads as SOM, EOM, sequence 0, tag owner 1 and tag 0.
        const bool som = flags & 0x80, eom = flags & 0x40;
        cells.setText(MCTPPacketCell::kSom, hexNibble(som ? 1 : 0));
        cells.setText(MCTPPacketCell::kEom, hexNibble(eom ? 1 : 0));
        cells.setText(MCTPPacketCell::kPktSeq, hexNibble((flags >> 4) & 3));
        cells.setText(MCTPPacketCell::kTagOwner, hexNibble((flags >> 3) & 1));
        cells.setText(MCTPPacketCell::kMsgTag, hexNibble(flags & 7));
        // The PEC covers the whole segment, address byte included, and is
        // always its last byte.
        const quint8 computed = smbusPec(d, n - 1);
        MCTPPacketInfo p;
        // Packets of a message share endpoints, tag owner and tag; sequence, SOM and EOM are left
        // out since they change. Destination 08h, source 09h and flags C8h give 080908h.
        p.key = quint32(deid) << 16 | quint32(seid) << 8 | quint32(flags & 0x0F);
        p.seq = (flags >> 4) & 3;
        p.som = som;
        p.eom = eom;
        p.pecReceived = d[n - 1];
        p.pecComputed = computed;
        p.pecGood = computed == d[n - 1];
        p.typeByte = som ? d[b + 5] : -1;
        if (som)
            cells.setText(MCTPPacketCell::kIntegrityCheck, hexNibble(d[b + 5] >> 7));
        const int from = som ? b + 6 : b + 5;
        // Counts the bytes between the header, or the type byte after a SOM, and the PEC. A
        // six-byte I3C packet with SOM gives -1, hence the guard.
        const int count = n - 1 - from;
        p.payload = count > 0 ? bytes.mid(from, count) : QByteArray();
        p.time = rec.timestamp;
        msgType = takeMessagePacket(p);
        if (msgType >= 0)
            cells.setText(MCTPPacketCell::kMsgType, messageTypeName(msgType) + QStringLiteral(" (") +
                                                        hexByte(msgType) + QLatin1Char(')'));
        body = count > 0 ? bodyText(d + from, count) : QString();
        bodySet = true;
    }
    cells.setBytes(MCTPPacketCell::kRaw, i3cRawRecord(t));
    if (!bodySet) {
        if (t.ccc == 0x07 && n == 9) {
            // ENTDAA: the 72 bits of PID, BCR and DCR re-aligned over the
            // T-bits that the bytes carry in their ninth bit.
            auto tbit = [&t](int i) { return size_t(i) < t.ackBits.size() ? t.ackBits[size_t(i)] & 1 : 0; };
            quint8 out[8];
            out[0] = d[1];
            // Output byte k joins three parts: the low k - 1 bits of d[k], its ninth bit, and the
            // top bits of the next byte. For k = 2 that is one bit of d[2], the ninth bit, and
            // d[3] >> 2.
            for (int k = 1; k <= 7; ++k)
                out[k] = quint8(((d[k] & ((1 << (k - 1)) - 1)) << (9 - k)) | (tbit(k) << (8 - k)) |
                                (d[k + 1] >> k));
            for (quint8 v : out)
                body += hexByte(v) + QLatin1Char(' ');
            body += QStringLiteral("...");
        } else if (n > q) {
            body = bodyText(d + q, n - q);
        }
    }

    QString type;
    if (t.kind == I3CKind::kIbi)
        type = mctp ? QStringLiteral("MCTP IBI") : QStringLiteral("IBI");
    else if (!mctp)
        type = transferTypeText(t.kind);
    else
        type = mctpPacketTypeText(msgType, t.kind);
    cells.setText(MCTPPacketCell::kType, type);

    if (!errors.isEmpty()) {
        if (!body.isEmpty())
            body += QLatin1Char(' ');
        body += QLatin1Char('[') + errors.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (!body.isEmpty())
        cells.setText(MCTPPacketCell::kMsgBody, body);

    // On the I3C variant a broadcast segment without a STOP, such as 7Eh before a repeated START,
    // gets no row. Its cells are still cleared below, so nothing of it reaches the next row.
    if (!(transportVariant == kVariantI3C && t.kind == I3CKind::kBroadcast && !stop))
        appendMainRecord(rec);

    rec.clearCells();
    if (wRestart)
        t.clearContents();
    else
        t.reset();
}
