/*
 * Turns the bytes of an NC-SI control packet or an Ethernet frame into rows of an MCTPFieldTable
 * and names the codes found in them. Both decoders walk the body from its first byte, test the
 * length before they read, and add rows through Rows, which labels them from the base offset. The
 * name functions read tables that are built on first use and then left unchanged, so a returned
 * QString shares its text with the table. The NC-SI decoder settles early where payload, padding
 * and checksum lie, and its later rows depend on that result.
 */
#include "engine/pa/protocols/mctp/MCTPNcsi.h"

#include "engine/pa/protocols/mctp/MCTPNameMap.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <QHash>
#include <QVector>

namespace {

// Indexed by the 7-bit command type.
const QVector<QString>& commandNames() {
    // Built on the first call, which the language makes thread-safe for a local static; later
    // calls just read it.
    static const QVector<QString> v = [] {
        QVector<QString> names(128);
        // The code is used as an index without a check, so the vocabulary must stay below 128.
        // Slots without an entry keep an empty QString, which is shown as no name.
        for (const mctp::MctpValueName* e = mctp::kNcsiPacketTypes; e->shortName; ++e)
            names[int(e->code)] = QString::fromLatin1(e->shortName);
        return names;
    }();
    return v;
}

// The module's texts, made once from the vocabulary: one QString a text,
// shared by every code that shows it.
struct NcsiTexts {
    MCTPNameMap reasons;
    QVector<QString> aen = QVector<QString>(256); // by the type byte
    QVector<QString> responses;                   // by the code, from 0
    QString oemReason, oemResponse;

    NcsiTexts() {
        // Keyed by the pointer, not by the characters: codes that lead to the same literal share
        // one QString, while equal texts at two addresses get one each. The hash is needed during
        // construction alone.
        QHash<const char*, QString> made;
        const auto text = [&made](const char* t) {
            // A code without a text gives a null pointer here and ends up as an empty name.
            if (!t)
                return QString();
            auto it = made.find(t);
            if (it == made.end())
                it = made.insert(t, QString::fromLatin1(t));
            return *it;
        };
        const auto reason = [](uint32_t code) {
            return mctp::ncsiReasonText(code, mctp::NcsiReading::Module);
        };
        // Both tables fill one hash. The text depends on the code alone, so a code listed in both
        // gets the same text twice.
        for (const mctp::MctpValueName* table : {mctp::kNcsiReasonCodes, mctp::kNcsiCommandReasons})
            for (const mctp::MctpValueName* e = table; e->shortName; ++e)
                reasons.insert(int(e->code), text(reason(e->code)));
        // Entered by hand, so this code is found whether or not the two tables list it.
        reasons.insert(0x7FFF, text(reason(0x7FFF)));
        // One text stands for the whole range from 0x8000 up, which ncsiReasonCodeName answers
        // without a lookup.
        oemReason = text(reason(0x8000));
        for (int type = 0; type < 256; ++type)
            aen[type] = text(mctp::ncsiAenTypeName(uint32_t(type)));
        // Appended in table order but read back by index, so the vocabulary must list its codes as
        // 0, 1, 2 and on. A gap would give every later code the wrong name.
        for (const mctp::MctpValueName* e = mctp::kNcsiResponseCodes; e->shortName; ++e)
            responses.append(text(mctp::ncsiResponseText(e->code)));
        oemResponse = text(mctp::ncsiResponseText(0x8000));
    }
};

const NcsiTexts& ncsiTexts() {
    static const NcsiTexts t;
    return t;
}

const MCTPNameMap& etherNames() {
    static const MCTPNameMap m = mctpNameMap({{0x0800, "IPv4"},
                                              {0x0806, "ARP"},
                                              {0x8100, "VLAN"},
                                              {0x86DD, "IPv6"},
                                              {0x8809, "LACP/Slow"},
                                              {0x880B, "PPP"},
                                              {0x88A8, "QinQ"},
                                              {0x88CC, "LLDP"},
                                              {0x88F7, "PTP"}});
    return m;
}

// "%1h" of eight lower-case digits.
QString word(quint32 v) {
    return QStringLiteral("%1h").arg(v, 8, 16, QLatin1Char('0'));
}

// Big-endian. The casts come before the shifts because a byte of 80h or more shifted by 24 would
// not fit a signed int.
quint32 be32(const quint8* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// " " and the name, or nothing for an empty name.
QString spaced(const QString& name) {
    return name.isEmpty() ? QString() : QLatin1Char(' ') + name;
}

// Writes rows for one message into the caller's table; it owns neither the table nor the bytes. It
// knows no length, so the caller must check that each offset it passes is present.
struct Rows {
    MCTPFieldTable& t;
    const quint8* b;
    int base;

    void add(int offset, const QString& name, const QString& value, int bits = 8,
             const char* colour = MCTPColour::kPayload) {
        addByteRow(t, QStringLiteral("+%1").arg(base + offset));
        addField(t, name, bits, value, QLatin1String(colour));
    }
    // Appends to the row that is last at that moment, so it has to follow the add() of the same
    // byte.
    void field(const QString& name, const QString& value, int bits,
               const char* colour = MCTPColour::kPayload) {
        addField(t, name, bits, value, QLatin1String(colour));
    }
    // A 16-bit code over two rows, its name in the first.
    void code(int at, const char* title, const QString& name) {
        const QString t15 = QStringLiteral("%1[15:8]").arg(QLatin1String(title));
        // Reads the byte after at as well, so at + 1 must be present. Bytes 80h and 08h give "80
        // (=8008h)" in the first row, with the name before the bracket if there is one.
        add(at, t15,
            hexByte(b[at]) + QStringLiteral("  (=") + hexByte(b[at]) + hexByte(b[at + 1]) + QLatin1Char('h') +
                spaced(name) + QLatin1Char(')'));
        add(at + 1, QStringLiteral("%1[7:0]").arg(QLatin1String(title)), hexByte(b[at + 1]));
    }
    // A 32-bit value over four rows, its whole value in the first.
    void group(int at, const char* title, const QString& note = QString()) {
        static const char* const bits[] = {"[31:24]", "[23:16]", "[15:8]", "[7:0]"};
        // Needs four bytes from at. The note goes inside the bracket, right after the eight
        // digits.
        for (int i = 0; i < 4; ++i) {
            QString v = hexByte(b[at + i]);
            if (i == 0)
                v += QStringLiteral("  (=") + word(be32(b + at)) + note + QLatin1Char(')');
            add(at + i, QLatin1String(title) + QLatin1String(bits[i]), v);
        }
    }
};

QString bytesText(int n) {
    return QStringLiteral("%1 bytes").arg(n);
}

} // namespace

QString ncsiCommandName(int type) {
    return type >= 0 && type < 128 ? commandNames().at(type) : QString();
}

QString ncsiResponseCodeName(int code) {
    const NcsiTexts& t = ncsiTexts();
    // Keeps the lookup to 16 bits; a negative argument such as -1 becomes 0xFFFF and gets the
    // vendor text instead of indexing below zero.
    code &= 0xFFFF;
    // The listed codes come first, then the vendor range; what lies between them has no name and
    // returns empty.
    if (code < t.responses.size())
        return t.responses[code];
    return code >= 0x8000 ? t.oemResponse : QString();
}

QString ncsiReasonCodeName(int code) {
    const NcsiTexts& t = ncsiTexts();
    code &= 0xFFFF;
    return code >= 0x8000 ? t.oemReason : t.reasons.value(code);
}

QString ncsiAenTypeName(int type) {
    return type >= 0 && type <= 0xFF ? ncsiTexts().aen.at(type) : QString();
}

QString etherTypeName(int etherType) {
    return etherNames().value(etherType);
}

// Adds a row for each header byte present, then reads the payload by packet kind, then the
// checksum if its place is known. A short body just ends the rows early.
void decodeNcsiMessage(MCTPFieldTable& table, const quint8* b, int len, int baseOffset) {
    if (!b || len < 1)
        return;
    Rows r{table, b, baseOffset};
    r.add(0, QStringLiteral("MC ID"), hexByte(b[0]));
    if (len > 1)
        r.add(1, QStringLiteral("Header Revision"), hexByte(b[1]));
    if (len > 2)
        r.add(2, QStringLiteral("Reserved"), hexByte(b[2]));
    if (len > 3)
        r.add(3, QStringLiteral("Instance ID"), hexByte(b[3]));
    // FFh has the response bit set too, so it must be told apart first; otherwise a notification
    // would be read as a response with response and reason codes.
    const bool aen = len > 4 && b[4] == 0xFF;
    const bool response = len > 4 && (b[4] & 0x80) && !aen;
    if (len > 4) {
        const int t = b[4];
        QString text = hexByte(t);
        if (t != 0xFF)
            text += (t & 0x80) ? QStringLiteral(" (Rsp)") : QStringLiteral(" (Req)");
        // 7Fh shares its low seven bits with the notification type FFh, so as a request it is left
        // without a name.
        if (t != 0x7F)
            text += spaced(ncsiCommandName(t & 0x7F));
        r.add(4, QStringLiteral("Rsp"), bitText(t >> 7), 1, MCTPColour::kMessageHeader);
        r.field(QStringLiteral("Control Packet Type"), text, 7, MCTPColour::kMessageHeader);
    }
    if (len > 5) {
        r.add(5, QStringLiteral("Pkg"), QString::number(b[5] >> 5), 3);
        r.field(QStringLiteral("Channel"), QString::number(b[5] & 0x1F), 5);
    }
    // n is the end of the bytes shown as payload, and k is the offset of the checksum. Until the
    // length field proves usable, n is the whole body and k stays at -1 for "no checksum".
    int n = len;
    int k = -1;
    int payload = 0;
    int pad = 0;
    if (len > 7) {
        payload = ((b[6] & 0x0F) << 8) | b[7];
        // Bytes needed to reach a multiple of four: a payload of 5 gives 3, a payload of 8 gives
        // 0.
        pad = (0 - payload) & 3;
        if (aen) {
            r.add(6, QStringLiteral("Reserved"), hexByte(b[6]));
            r.add(7, QStringLiteral("Payload Length"),
                  QStringLiteral("%1 (%2h)").arg(QString::number(b[7]), hexByte(b[7])));
        } else {
            QString flags = QString::number(b[6] >> 4);
            if (b[6] & 0x10)
                flags += QStringLiteral(" (Poll Ind.)");
            r.add(6, QStringLiteral("Flags[7:4]"), flags, 4);
            r.field(QStringLiteral("Payload Length[11:8]"),
                    QStringLiteral("%1 (len=%2)").arg(QString::number(b[6] & 0x0F), QString::number(payload)),
                    4);
            r.add(
                7, QStringLiteral("Payload Length[7:0]"),
                QStringLiteral("%1 (%2%3h)").arg(QString::number(b[7]), hexByte(b[6] & 0x0F), hexByte(b[7])));
        }
        // A length the body cannot hold is a truncated packet.
        if (len >= payload + pad + 20) {
            // The 20 is the 16-byte header plus the 4-byte checksum. With a payload of 5 the pad
            // is 3, so k is 24, n is 21 and the body needs 28 bytes. With fewer, both keep their
            // starting values and the bytes that are there count as payload.
            k = 16 + payload + pad;
            n = 16 + payload;
        }
    }
    // Bounded by len and not n, as these bytes belong to the header.
    for (int i = 8; i < 16 && i < len; ++i)
        r.add(i, QStringLiteral("Reserved Byte %1").arg(i - 8), hexByte(b[i]));
    if (aen) {
        // From here on the limit is n, which keeps padding and checksum out of the payload rows.
        for (int i = 16; i < 19 && i < n; ++i)
            r.add(i, QStringLiteral("Reserved"), hexByte(b[i]));
        if (n > 19) {
            const QString name = ncsiAenTypeName(b[19]);
            r.add(19, QStringLiteral("AEN Type"),
                  name.isEmpty() ? hexByte(b[19])
                                 : hexByte(b[19]) + QStringLiteral(" (") + name + QLatin1Char(')'));
        }
        if (n > 20)
            r.add(20, QStringLiteral("AEN Data"), bytesText(n - 20));
    } else if (response) {
        // A two-byte code at 16 needs byte 17, hence n > 17; the tests below follow the same
        // pattern. The two codes fill bytes 16 to 19, so the response's own data starts at 20.
        if (n > 17)
            r.code(16, "Response Code", ncsiResponseCodeName((b[16] << 8) | b[17]));
        if (n > 19)
            r.code(18, "Reason Code", ncsiReasonCodeName((b[18] << 8) | b[19]));
        const int command = b[4] & 0x7F;
        // This response has three 32-bit groups at 20, 24 and 28, each shown once its last byte is
        // present. A payload of 16 gives n = 32, which fills them exactly and leaves no tail row.
        if (command == 0x0A) {
            if (n > 23)
                r.group(20, "Link Status");
            if (n > 27)
                r.group(24, "Other Indications");
            if (n > 31)
                r.group(28, "OEM Link Status");
            if (n > 32)
                r.add(32, QStringLiteral("Response Payload (tail)"), bytesText(n - 32));
        } else if (command == 0x50 && n > 23) {
            // Reached when all four ID bytes are present; a shorter response of this command falls
            // to the plain byte count below.
            r.group(20, "Manufacturer ID");
            if (n > 24)
                r.add(24, QStringLiteral("Return Data"), bytesText(n - 24));
        } else if (n > 20) {
            r.add(20, QStringLiteral("Response Payload"), bytesText(n - 20));
        }
    } else if (n > 16) {
        r.add(16, QStringLiteral("Control Packet Payload"), bytesText(n - 16));
    }
    // Without a trusted length there is no known place for padding or checksum.
    if (k < 0)
        return;
    if (pad > 0)
        r.add(16 + payload, QStringLiteral("Payload Padding"), bytesText(pad));
    // The four bytes at k exist, because k was set after the length test. A zero value gets a
    // note, and nothing is computed to compare the others with.
    const bool zero = be32(b + k) == 0;
    r.group(k, "Checksum", zero ? QStringLiteral(" (0 = not implemented)") : QString());
    // Bytes left behind the checksum: with k = 24 and a body of 30 bytes, 2 are counted here.
    if (len > k + 4)
        r.add(k + 4, QStringLiteral("Pad"), bytesText(len - k - 4));
}

// Moves one offset past the addresses, up to two tags and the type, so that the last row can count
// what is left.
void decodeEthernetMessage(MCTPFieldTable& table, const quint8* b, int len, int baseOffset) {
    if (!b || len < 1)
        return;
    Rows r{table, b, baseOffset};
    for (int j = 0; j < 12 && j < len; ++j) {
        // Restarts at 0 for the source address, so each address counts down from [47:40] to [7:0].
        const int p = j % 6;
        r.add(j,
              QStringLiteral("%1 Address[%2:%3]")
                  .arg(j < 6 ? QStringLiteral("Destination") : QStringLiteral("Source"))
                  .arg(47 - 8 * p)
                  .arg(40 - 8 * p),
              hexByte(b[j]));
    }
    int i = 12;
    // Stops at the first type that is not a tag. After two tags a further tag value is shown as
    // the Ethertype.
    for (int tags = 0; tags < 2 && i + 1 < len; ++tags) {
        const int tpid = (b[i] << 8) | b[i + 1];
        const char* kind = tpid == 0x8100 ? "802.1Q" : tpid == 0x88A8 ? "802.1ad" : nullptr;
        if (!kind)
            break;
        r.add(i, QStringLiteral("L2 Tag TPID[15:8]"),
              hexByte(b[i]) + QStringLiteral("  (=") + hexByte(b[i]) + hexByte(b[i + 1]) +
                  QStringLiteral("h ") + QLatin1String(kind) + QLatin1Char(')'));
        r.add(i + 1, QStringLiteral("L2 Tag TPID[7:0]"), hexByte(b[i + 1]));
        int shown = 2;
        if (i + 2 < len) {
            QString v = hexByte(b[i + 2]);
            if (i + 3 < len) {
                // For example 20h 05h gives 2005h: PCP 1, DEI 0, VID 5.
                const int tci = (b[i + 2] << 8) | b[i + 3];
                v += QStringLiteral("  (PCP %1, DEI %2, VID %3)")
                         .arg(tci >> 13)
                         .arg((tci >> 12) & 1)
                         .arg(tci & 0xFFF);
            }
            r.add(i + 2, QStringLiteral("L2 Tag TCI[15:8]"), v);
            shown = 3;
        }
        if (i + 3 < len) {
            r.add(i + 3, QStringLiteral("L2 Tag TCI[7:0]"), hexByte(b[i + 3]));
            shown = 4;
        }
        // Steps over just the tag bytes that were present, so a frame cut inside a tag leaves i at
        // len and adds no further rows.
        i += shown;
    }
    if (i < len) {
        QString v = hexByte(b[i]);
        // The full value and its name need both bytes; a lone first byte is shown as it is.
        if (i + 1 < len)
            v += QStringLiteral("  (=") + hexByte(b[i]) + hexByte(b[i + 1]) + QLatin1Char('h') +
                 spaced(etherTypeName((b[i] << 8) | b[i + 1])) + QLatin1Char(')');
        r.add(i, QStringLiteral("Ethertype[15:8]"), v);
    }
    if (i + 1 < len)
        r.add(i + 1, QStringLiteral("Ethertype[7:0]"), hexByte(b[i + 1]));
    if (i + 2 < len)
        r.add(i + 2, QStringLiteral("Ethernet Payload"), bytesText(len - i - 2));
}
