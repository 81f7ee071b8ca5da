/*
 * Turns the bytes of one SPDM message into labelled rows of a field table. The four header bytes
 * are drawn first; a cursor then starts behind them and a switch on the code byte lays out the
 * rest, so the order of calls in a case is the order of bytes on the wire. Both byte helpers
 * return the cursor's next place and leave it alone once it is at the end, so a cut message gives
 * fewer rows and no bad read. Names come from maps that are filled from shared vocabulary tables
 * on first use.
 */
#include "engine/pa/protocols/mctp/MCTPSpdm.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/SpdmNames.h"

namespace {

// A map of a vocabulary table's short names, made once.
MCTPNameMap spdmNameMap(const mctp::MctpValueName* table) {
    // The table carries no count: an entry with a null short name ends it, and without that entry
    // the loop would run past the array.
    MCTPNameMap m;
    for (const mctp::MctpValueName* e = table; e->shortName; ++e)
        m.insert(int(e->code), QString::fromLatin1(e->shortName));
    return m;
}

// The static local is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const MCTPNameMap& codeNames() {
    static const MCTPNameMap m = spdmNameMap(mctp::kSpdmCodes);
    return m;
}

const MCTPNameMap& errorNames() {
    static const MCTPNameMap m = spdmNameMap(mctp::kSpdmErrors);
    return m;
}

const MCTPNameMap& standardNames() {
    static const MCTPNameMap m = spdmNameMap(mctp::kSpdmStandards);
    return m;
}

// Values above FFFFh are turned away before the cast, so a large unsigned number cannot become a
// negative key.
QString lookup(const MCTPNameMap& m, unsigned int v) {
    return v > 0xFFFF ? QString() : m.value(int(v));
}

QString hexValue(int v) {
    return hexByte(v) + QLatin1Char('h');
}

// One message's fields in wire order; every length is cut at the body's end.
class SpdmBody {
public:
    SpdmBody(MCTPFieldTable& t, const quint8* body, int len, int base)
        : t(t), b(body), len(len), base(base) {}

    // Offsets count from the SPDM version byte, not from the start of the MCTP packet.
    bool has(int k) const { return k >= 0 && k < len; }
    // A missing byte reads as 0, just like a real zero; ask has() first where the difference
    // matters.
    int u8(int k) const { return has(k) ? b[k] : 0; }
    // 0 unless all its bytes are in the message.
    int le16(int k) const { return has(k + 1) ? b[k] | b[k + 1] << 8 : 0; }
    // Testing the last byte is enough because the cursor starts at 4 and never moves back. Bytes
    // 10h 02h 00h give 210h, or 528.
    int le24(int k) const { return has(k + 2) ? b[k] | b[k + 1] << 8 | b[k + 2] << 16 : 0; }

    // A count below 1 draws nothing and leaves the cursor. A count beyond the end moves it to len,
    // after which the later calls for this message draw nothing.
    void bytes(int count, const QString& name) { i = addSpdmBytes(t, b, len, base, i, count, name); }
    void bytes(int count, const char* name) { bytes(count, QLatin1String(name)); }
    void byte(const QString& name, const QString& note = QString()) {
        i = addSpdmByte(t, b, len, base, i, name, note);
    }
    void byte(const char* name, const QString& note = QString()) { byte(QLatin1String(name), note); }
    // A count byte with its decimal value as the note; the value (0 when missing).
    int countByte(const char* name) {
        // The value has to be read before byte() moves the cursor past it.
        const int v = u8(i);
        byte(name, QStringLiteral("(%1)").arg(v));
        return v;
    }
    // A little-endian length field of n bytes; its value.
    int lengthField(int n, const char* name) {
        // n must be 2 or 3, as anything but 3 is read as two bytes. A field cut by the end gives
        // 0, though the bytes that did arrive are still drawn.
        const int v = n == 3 ? le24(i) : le16(i);
        bytes(n, name);
        return v;
    }
    void rest(const char* name) {
        if (i < len)
            bytes(len - i, name);
    }
    QString sized(const char* format, int size) const { return QString::fromLatin1(format).arg(size); }

    // The table and the bytes are borrowed, so both must outlive this object.
    MCTPFieldTable& t;
    const quint8* b;
    int len;
    int base;
    // Starts at 4 because header() has already drawn bytes 0 to 3.
    int i = 4;
};

// Needs at least one byte and stops at the first one missing, so a two-byte message still shows
// its version and code. A version byte of 12h gives major 1 and minor 2.
void header(MCTPFieldTable& t, const quint8* b, int len, int base) {
    const QString colour = QLatin1String(MCTPColour::kMessageHeader);
    const auto row = [&](int k) { addByteRow(t, QStringLiteral("+%1").arg(base + k)); };
    row(0);
    addField(t, QStringLiteral("SPDM major version"), 4, QString::number(b[0] >> 4), colour);
    addField(t, QStringLiteral("SPDM minor version"), 4, QString::number(b[0] & 0xF), colour);
    if (len < 2)
        return;
    const int code = b[1];
    const auto named = [](int v, const QString& name) {
        return name.isEmpty() ? hexValue(v) : hexValue(v) + QLatin1Char(' ') + name;
    };
    row(1);
    addField(t, QStringLiteral("Request Response Code"), 8, named(code, spdmCodeName(code)), colour);
    if (len < 3)
        return;
    // What Param1 holds depends on the code: for 7Fh it is named from the error list, for FFh from
    // the code list, and for other codes it stays a bare number.
    QString p1 = hexValue(b[2]);
    if (code == 0x7F)
        p1 = named(b[2], spdmErrorName(b[2]));
    else if (code == 0xFF)
        p1 = named(b[2], spdmCodeName(b[2]));
    row(2);
    addField(t, spdmParam1Name(code), 8, p1, colour);
    if (len < 4)
        return;
    row(3);
    addField(t, spdmParam2Name(code), 8, hexValue(b[3]), colour);
}

// The standards body is named on the row of the low ID byte, but the name is looked up with both
// bytes: 03h 00h gives 0 * 256 + 3 = 3.
void vendorDefined(SpdmBody& m, bool request) {
    if (m.len < 5)
        return;
    addByteRow(m.t, QStringLiteral("+%1").arg(m.base + 4));
    const QString standard = spdmStandardName(unsigned(m.u8(5) * 256 + m.b[4]));
    addField(m.t, QStringLiteral("StandardID[7:0]"), 8,
             standard.isEmpty() ? hexValue(m.b[4]) : hexValue(m.b[4]) + QLatin1Char(' ') + standard,
             QLatin1String(MCTPColour::kPayload));
    // The first ID byte was drawn above without the cursor, which must be moved past it by hand or
    // it would be drawn twice.
    m.i = 5;
    m.byte("StandardID[15:8]");
    // This count sizes the vendor ID that follows; when it is 0 the ID gets no row and the length
    // field comes next.
    const int n = m.countByte("Len");
    m.bytes(n, "VendorID (LE)");
    const int r = m.lengthField(2, request ? "ReqLength[15:0] (LE)" : "RespLength[15:0] (LE)");
    if (r != 0)
        m.bytes(r, request ? "VendorDefinedReqPayload" : "VendorDefinedRespPayload");
    m.rest("(trailing bytes)");
}

// Request and response share one layout, but the response has four more bytes after the first
// four. The two count bytes therefore lie at 28 and 29 in a request and at 32 and 33 in a
// response.
void algorithms(SpdmBody& m, bool response) {
    m.bytes(2, "Length[15:0] (LE)");
    m.byte(response ? "MeasurementSpecificationSel" : "MeasurementSpecification");
    m.byte(response ? "Reserved" : "Reserved (OtherParamsSupport [1.2+])");
    if (response)
        m.bytes(4, "MeasurementHashAlgo[31:0] (LE)");
    m.bytes(4, response ? "BaseAsymSel[31:0] (LE)" : "BaseAsymAlgo[31:0] (LE)");
    m.bytes(4, response ? "BaseHashSel[31:0] (LE)" : "BaseHashAlgo[31:0] (LE)");
    m.bytes(12, "Reserved[12]");
    // Both counts come before the lists they size, so they are kept until the lists are drawn.
    // Each entry takes four bytes: a count of 2 gives an 8-byte field.
    const int a = m.countByte(response ? "ExtAsymSelCount" : "ExtAsymCount");
    const int e = m.countByte(response ? "ExtHashSelCount" : "ExtHashCount");
    m.bytes(2, "Reserved[2]");
    m.bytes(4 * a, response ? "ExtAsymSel (A*4)" : "ExtAsym (A*4)");
    m.bytes(4 * e, response ? "ExtHashSel (E*4)" : "ExtHash (E*4)");
    m.rest(response ? "RespAlgStruct tables" : "ReqAlgStruct tables");
}

// Reads bytes 1 to 3 unchecked, so the message must have at least four. The hash and signature
// sizes come from the context, not from the message; a wrong size shifts the fields behind it.
void spdmFields(SpdmBody& m, const MCTPSpdmContext& c) {
    const int code = m.b[1];
    const int p1 = m.b[2];
    const int p2 = m.b[3];
    const int h = c.hashSize;
    const int s = c.signatureSize;
    switch (code) {
    case 0x01:
        // Param2 is used as a slot mask, with one digest for each set bit, lowest slot first. With
        // 05h and H=32, slot 0 starts at offset 4 and slot 2 at 36. A zero mask is shown as one
        // digest without a slot.
        if (p2 == 0) {
            m.bytes(h, m.sized("Digest (H=%1)", h));
        } else {
            for (int slot = 0; slot < 8 && m.i < m.len; ++slot)
                if ((p2 >> slot) & 1)
                    m.bytes(h, QStringLiteral("Digest[slot %1] (H=%2)").arg(slot).arg(h));
        }
        m.rest("(trailing bytes)");
        break;
    case 0x02: {
        // A portion length of 0 is not taken as an empty chain: whatever is left is shown as the
        // certificates.
        const int portion = m.lengthField(2, "PortionLength[15:0] (LE)");
        m.bytes(2, "RemainderLength[15:0] (LE)");
        if (m.i < m.len)
            m.bytes(portion != 0 ? portion : m.len - m.i, "CertChain (DER)");
        break;
    }
    case 0x03: {
        m.bytes(h, m.sized("CertChainHash (H=%1)", h));
        m.bytes(32, "Nonce[32]");
        // No byte read here tells whether the summary hash is there, so the context decides. A
        // wrong flag moves the opaque length and everything after it by H bytes.
        if (c.measurementSummary)
            m.bytes(h, m.sized("MeasurementSummaryHash (H=%1)", h));
        const int o = m.lengthField(2, "OpaqueLength[15:0] (LE)");
        m.bytes(o, "OpaqueData");
        m.bytes(s, m.sized("Signature (S=%1)", s));
        break;
    }
    case 0x04: {
        m.byte("Reserved");
        const int n = m.countByte("VersionNumberEntryCount");
        // An entry is drawn only when both its bytes are there. A count of 3 with five bytes left
        // gives two entries, and the odd byte gets no row.
        for (int j = 0; j < n && m.len - m.i >= 2; ++j) {
            m.byte(QStringLiteral("VersionEntry[%1] Update[7:4]/Vozav[3:0]").arg(j));
            m.byte(QStringLiteral("VersionEntry[%1] Major[7:4]/Minor[3:0]").arg(j));
        }
        break;
    }
    case 0x60: {
        m.countByte("NumberOfBlocks");
        // Three bytes allow lengths up to 16777215, far more than may be left; bytes() cuts the
        // record at the end of the message.
        const int l = m.lengthField(3, "MeasurementRecordLength[23:0] (LE)");
        m.bytes(l, "MeasurementRecord (L)");
        m.bytes(32, "Nonce[32]");
        const int o = m.lengthField(2, "OpaqueLength[15:0] (LE)");
        m.bytes(o, "OpaqueData");
        m.bytes(s, m.sized("Signature (S=%1)", s));
        break;
    }
    case 0x61:
    case 0xE1:
        m.byte("Reserved");
        m.byte("CTExponent");
        m.byte("Reserved");
        m.byte("Reserved");
        m.bytes(4, "Flags[31:0] (LE)");
        // The raw version byte is compared, so 12h means 1.2. Earlier versions end after the
        // flags.
        if (m.b[0] >= 0x12) {
            m.bytes(4, "DataTransferSize[31:0] (LE)");
            m.bytes(4, "MaxSPDMmsgSize[31:0] (LE)");
        }
        break;
    case 0x63:
    case 0xE3:
        algorithms(m, code == 0x63);
        break;
    case 0x64:
        m.bytes(2, "RspSessionID[15:0] (LE)");
        m.byte("MutAuthRequested");
        m.byte("SlotIDParam");
        m.bytes(32, "RandomData[32]");
        m.rest("ExchangeData / MeasSummaryHash / OpaqueData / Signature / VerifyData");
        break;
    case 0x65:
        m.bytes(h, m.sized("ResponderVerifyData (H=%1)", h));
        m.rest("(trailing bytes)");
        break;
    case 0x66: {
        m.bytes(2, "RspSessionID[15:0] (LE)");
        m.bytes(2, "Reserved[2]");
        const int q = m.lengthField(2, "ResponderContextLength(Q)[15:0] (LE)");
        // Both lengths are needed before either field is reached, since they also decide whether
        // the summary hash fits. With H=32, Q=16 and 8 opaque bytes, the test asks for 8 + 64 + 16
        // = 88 bytes; with only 56 left the hash is skipped and the other fields fill the rest
        // exactly.
        const int o = m.lengthField(2, "OpaqueDataLength[15:0] (LE)");
        // The summary hash is optional; it is shown only when there is room
        // for it beside the fields that always follow.
        if (h > 0 && qint64(m.len - m.i) >= qint64(o) + 2 * qint64(h) + q)
            m.bytes(h, m.sized("MeasurementSummaryHash (H=%1)", h));
        m.bytes(q, "ResponderContext (Q)");
        m.bytes(o, "OpaqueData");
        m.bytes(h, m.sized("ResponderVerifyData (H=%1)", h));
        m.rest("(trailing bytes)");
        break;
    }
    case 0x67:
    case 0x68:
    case 0x69:
    case 0x6C:
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEC:
    case 0xFF:
        m.rest("(trailing bytes)");
        break;
    case 0x6A:
        m.rest("EncapsulatedRequest (SPDM message)");
        break;
    case 0x6B:
        m.rest(p2 == 2 ? "EncapsulatedRequest (SlotID)" : "EncapsulatedRequest (SPDM message)");
        break;
    case 0xEB:
        m.rest("EncapsulatedResponse (SPDM message)");
        break;
    case 0x7E:
    case 0xFE:
        vendorDefined(m, code == 0xFE);
        break;
    case 0x7F:
        // Only this error code gets a fixed four-byte layout; the data of other errors is shown as
        // one field.
        if (p1 == 0x42) {
            m.byte("RDTExponent");
            // The test guards the direct read of the byte, which happens before byte() can find it
            // missing.
            m.byte("RequestCode", m.has(m.i) ? spdmCodeName(m.b[m.i]) : QString());
            m.byte("Token");
            m.byte("RDTM");
            m.rest("(trailing bytes)");
        } else {
            m.rest("ExtendedErrorData");
        }
        break;
    // Only the header is drawn for these codes, even when more bytes follow.
    case 0x81:
    case 0x84:
        break;
    case 0x82:
        m.bytes(2, "Offset[15:0] (LE)");
        m.bytes(2, "Length[15:0] (LE)");
        break;
    case 0x83:
        m.bytes(32, "Nonce[32]");
        break;
    case 0xE0:
        // Bit 0 of Param1 tells whether the nonce and slot byte are present; if it is clear, bytes
        // behind the header count as trailing.
        if (p1 & 1) {
            m.bytes(32, "Nonce[32]");
            m.byte("SlotIDParam");
        }
        m.rest("(trailing bytes)");
        break;
    case 0xE4:
        m.bytes(2, "ReqSessionID[15:0] (LE)");
        m.byte("SessionPolicy [1.2+] / Reserved");
        m.byte("Reserved");
        m.bytes(32, "RandomData[32]");
        m.rest("ExchangeData / OpaqueDataLength / OpaqueData");
        break;
    case 0xE5:
        // The signature comes before the verify data, so when bit 0 is clear the verify data
        // starts right at offset 4.
        if (p1 & 1)
            m.bytes(s, m.sized("Signature (S=%1)", s));
        m.bytes(h, m.sized("RequesterVerifyData (H=%1)", h));
        m.rest("(trailing bytes)");
        break;
    case 0xE6: {
        m.bytes(2, "ReqSessionID[15:0] (LE)");
        // The three lengths stand together ahead of the three fields, so all must be read before
        // the first field is drawn.
        const int p = m.lengthField(2, "PSKHintLength(P)[15:0] (LE)");
        const int r = m.lengthField(2, "RequesterContextLength(R)[15:0] (LE)");
        const int o = m.lengthField(2, "OpaqueDataLength[15:0] (LE)");
        m.bytes(p, "PSKHint (P)");
        m.bytes(r, "RequesterContext (R)");
        m.bytes(o, "OpaqueData");
        m.rest("(trailing bytes)");
        break;
    }
    case 0xE7:
        m.bytes(h, m.sized("RequesterVerifyData (H=%1)", h));
        m.rest("(trailing bytes)");
        break;
    default:
        // An unlisted code gets one row for everything behind the header: a 20-byte message shows
        // 16 bytes.
        if (m.len >= 5) {
            addByteRow(m.t, QStringLiteral("+%1").arg(m.base + 4));
            addField(m.t, QStringLiteral("Payload"), 8, QStringLiteral("%1 bytes").arg(m.len - 4),
                     QLatin1String(MCTPColour::kPayload));
        }
        break;
    }
}

} // namespace

QString spdmCodeName(unsigned int code) {
    return lookup(codeNames(), code);
}

QString spdmErrorName(unsigned int code) {
    return lookup(errorNames(), code);
}

QString spdmStandardName(unsigned int id) {
    return lookup(standardNames(), id);
}

// Gives only the label. How the value is shown is chosen separately in header(), so a new code
// with a named value needs a change in both.
QString spdmParam1Name(unsigned int code) {
    switch (code) {
    case 0x64:
    case 0x66:
        return QStringLiteral("Param1 (HeartbeatPeriod)");
    case 0x69:
    case 0xE9:
        return QStringLiteral("Param1 (KeyOperation)");
    case 0x6A:
    case 0x6B:
    case 0xEB:
        return QStringLiteral("Param1 (RequestID)");
    case 0x7F:
        return QStringLiteral("Param1 (ErrorCode)");
    case 0xE4:
    case 0xE6:
        return QStringLiteral("Param1 (MeasSummaryHashType)");
    case 0xE5:
        return QStringLiteral("Param1 (SigIncluded)");
    case 0xEC:
        return QStringLiteral("Param1 (EndSessionAttributes)");
    case 0xFF:
        return QStringLiteral("Param1 (RequestCode)");
    default:
        return QStringLiteral("Param1");
    }
}

QString spdmParam2Name(unsigned int code) {
    switch (code) {
    case 0x69:
    case 0xE9:
        return QStringLiteral("Param2 (Tag)");
    case 0x6B:
        return QStringLiteral("Param2 (PayloadType)");
    case 0x7F:
        return QStringLiteral("Param2 (ErrorData)");
    case 0xE4:
    case 0xE5:
        return QStringLiteral("Param2 (SlotID)");
    case 0xFF:
        return QStringLiteral("Param2 (Token)");
    default:
        return QStringLiteral("Param2");
    }
}

int addSpdmByte(MCTPFieldTable& t, const quint8* body, int len, int base, int index, const QString& name,
                const QString& note) {
    // Returning the index unchanged lets callers chain calls without testing for the end
    // themselves.
    if (index < 0 || index >= len)
        return index;
    addByteRow(t, QStringLiteral("+%1").arg(base + index));
    QString value = hexValue(body[index]);
    if (!note.isEmpty())
        value += QLatin1Char(' ') + note;
    addField(t, name, 8, value, QLatin1String(MCTPColour::kPayload));
    return index + 1;
}

int addSpdmBytes(MCTPFieldTable& t, const quint8* body, int len, int base, int index, int count,
                 const QString& name) {
    if (index < 0 || index >= len || count < 1)
        return index;
    // Bounded by what is left, so the returned index cannot pass len even for a huge count.
    const int avail = qMin(len - index, count);
    const QString colour = QLatin1String(MCTPColour::kPayload);
    if (count <= 4 && avail == count) {
        // The name is taken apart so each row can carry its own bit range. "Offset[15:0] (LE)"
        // gives "Offset[7:0] (LE)" and then "Offset[15:8] (LE)"; the lowest byte comes first, as
        // on the wire.
        const int cut = name.indexOf(QLatin1String(" ("));
        const QString suffix = cut < 0 ? QString() : name.mid(cut);
        QString stem = cut < 0 ? name : name.left(cut);
        const int bracket = stem.lastIndexOf(QLatin1Char('['));
        if (bracket >= 0)
            stem.truncate(bracket);
        for (int i = 0; i < count; ++i) {
            addByteRow(t, QStringLiteral("+%1").arg(base + index + i));
            addField(t, QStringLiteral("%1[%2:%3]%4").arg(stem).arg(8 * i + 7).arg(8 * i).arg(suffix), 8,
                     hexValue(body[index + i]), colour);
        }
        return index + count;
    }
    QString value;
    // The form is chosen by the full count, not by what arrived. For a 12-byte field with five
    // bytes left, those five are shown in wire order, followed by "h (+7 more)".
    if (count <= 16) {
        for (int i = 0; i < avail; ++i)
            value += hexByte(body[index + i]);
        value += QLatin1Char('h');
        if (avail < count)
            value += QStringLiteral(" (+%1 more)").arg(count - avail);
    } else {
        // Longer fields show only their size: 32 bytes with ten left reads "32 bytes (truncated to
        // 10)".
        value = QStringLiteral("%1 bytes").arg(count);
        if (avail < count)
            value += QStringLiteral(" (truncated to %1)").arg(avail);
    }
    addByteRow(t, QStringLiteral("+%1").arg(base + index));
    addField(t, name, 8, value, colour);
    return index + avail;
}

void decodeSpdmMessage(MCTPFieldTable& t, const quint8* body, int len, int base,
                       const MCTPSpdmContext& context) {
    if (!body || len < 1)
        return;
    header(t, body, len, base);
    // A shorter message has had its header bytes drawn already, but the field switch needs all
    // four.
    if (len < 4)
        return;
    SpdmBody m(t, body, len, base);
    spdmFields(m, context);
}
