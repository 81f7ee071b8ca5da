/*
 * Builds the HTML detail page of one report record and serves the expand link in it.
 * mctpBuildRecordDetail looks for a transaction image first and gives it to packetPage; otherwise
 * messagePage treats the record as a whole message. packetPage passes transfers that are not MCTP
 * on to transactionText. The MCTP pages collect rows in a field table, with decodePayload filling
 * in the body, and render it at the end. The decoder's expandedRows set links the two halves: a
 * link changes it, and messagePage reads it the next time the page is built.
 */
#include "engine/pa/protocols/mctp/MCTPRecordDetail.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/pa/protocols/mctp/MCTPControl.h"
#include "engine/pa/protocols/mctp/MCTPCxl.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPNcsi.h"
#include "engine/pa/protocols/mctp/MCTPNvmeMi.h"
#include "engine/pa/protocols/mctp/MCTPPldm.h"
#include "engine/pa/protocols/mctp/MCTPVendorDefined.h"
#include "engine/pa/protocols/mctp/MCTPSecured.h"
#include "engine/pa/protocols/mctp/MCTPSpdm.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"
#include "engine/protocols/mctp/MctpHeaderFields.h"

#include <QStringList>

namespace {
const char* const kSection =
    "<div "
    "style='color:#1B4F72;font-weight:bold;margin-top:8px;font-family:Tahoma,Arial,sans-serif;'>%1</div>";

QString section(const char* title) {
    return QString::fromLatin1(kSection).arg(QLatin1String(title));
}

// A null cell becomes an empty array, so callers need to test the size only.
QByteArray cellBytes(const PAReportRecord& r, int i) {
    return r.cells.isNull(i) ? QByteArray() : r.cells.value(i).toByteArray();
}

using PayloadDecoder = void (*)(MCTPFieldTable&, const quint8*, int, int);

// The payload decoder of a message type; null for a type without one.
// NVMe-MI (type 4) needs the integrity-check flag, which only the caller
// knows: see decodePayload.
PayloadDecoder payloadDecoder(int type) {
    switch (type) {
    case 0:
        return decodeControlMessage;
    case 1:
        return decodePldmMessage;
    case 2:
        return decodeNcsiMessage;
    case 3:
        return decodeEthernetMessage;
    case 6:
        return decodeSecuredMessage;
    case 7:
        // The lambdas fix the extra argument of a decoder that takes more than the common four.
        // They must capture nothing, or they no longer convert to the plain function pointer.
        return [](MCTPFieldTable& t, const quint8* b, int n, int o) { decodeCxlMessage(t, b, n, o, 1); };
    case 8:
        return [](MCTPFieldTable& t, const quint8* b, int n, int o) { decodeCxlMessage(t, b, n, o, 0); };
    case 0x7E:
        return [](MCTPFieldTable& t, const quint8* b, int n, int o) {
            decodeVendorDefinedMessage(t, b, n, o, 0x7E);
        };
    case 0x7F:
        return [](MCTPFieldTable& t, const quint8* b, int n, int o) {
            decodeVendorDefinedMessage(t, b, n, o, 0x7F);
        };
    default:
        return nullptr;
    }
}

// The body's rows by its type's decoder; false for a type without one.
// SPDM rows are cut with the window's own context as it stands now: a record
// is shown with the sizes the newest ALGORITHMS message set, not those in
// force when it was captured.
bool decodePayload(const cPAMCTP_FWData* d, MCTPFieldTable& t, int type, const quint8* body, int len,
                   int baseOffset, bool ic) {
    // Types 4 and 5 are handled before the table because their decoders need something beyond the
    // bytes: the integrity-check flag here, the SPDM context below.
    if (type == 4) {
        decodeNvmeMiMessage(t, body, len, baseOffset, ic);
        return true;
    }
    if (type == 5) {
        // Without a decoder object the SPDM rows are cut with a default-constructed context.
        decodeSpdmMessage(t, body, len, baseOffset, d ? d->spdmContext() : MCTPSpdmContext());
        return true;
    }
    const PayloadDecoder decode = payloadDecoder(type);
    if (decode)
        decode(t, body, len, baseOffset);
    // On false no row has been added, so the caller can write its own rows for the same bytes.
    return decode != nullptr;
}

// Body bytes without a payload decoder: one row each.
void plainBodyRows(MCTPFieldTable& t, const quint8* body, int len, int baseOffset, const char* name) {
    // The name needs a %1 for the index: "D%1" gives D0, D1 and so on, counted from the start of
    // the body and not from baseOffset.
    for (int i = 0; i < len; ++i) {
        addByteRow(t, QStringLiteral("+%1").arg(baseOffset + i));
        addField(t, QString::fromLatin1(name).arg(i), 8, hexByte(body[i]),
                 QLatin1String(MCTPColour::kPayload));
    }
}

bool messagePage(cPAMCTP_FWData* d, const PAReportRecord& r, int row, QString* out) {
    // Everything below takes m[0] as the type byte, so a six-byte prefix starting with 3 is
    // dropped first. The size test guarantees that at least one byte remains after the cut.
    QByteArray m = cellBytes(r, MCTPMessageCell::kRaw);
    if (m.size() > 6 && m.at(0) == 3)
        m = m.mid(6);
    if (m.isEmpty())
        return false;
    const auto* bytes = reinterpret_cast<const quint8*>(m.constData());
    // The top bit is the integrity-check flag and not part of the type: 0x84 is type 4 with the
    // flag set.
    const int type = bytes[0] & 0x7F;
    const QString name = messageTypeName(type);
    // Counts the body without the type byte, so it is 0 for a message that is nothing but its
    // type.
    const int length = m.size() - 1;
    const bool expanded = d && d->expandedRows.contains(quint64(row));
    QString page =
        QStringLiteral(
            "<table width='100%' cellspacing='0' cellpadding='5' "
            "style='border-collapse:collapse;font-family:Tahoma,Arial,sans-serif;'><tr "
            "style='background-color:#D4E6F1;'><td style='color:#1B4F72;font-size:11pt;border:1px solid "
            "#A9CCE3;'><b>%1</b> &nbsp;&middot;&nbsp; MsgType %2h &nbsp;&middot;&nbsp; %3 "
            "bytes</td></tr></table>")
            .arg(name, hexByte(type), QString::number(length));
    if (r.cells.toInt(MCTPMessageCell::kSeqError) != 0)
        page += QStringLiteral("<b style=\"color:#C0392B;\">(PktSeq discontinuous)</b><br>");
    const int rx = r.cells.toInt(MCTPMessageCell::kPecReceived) & 0xFF;
    const int cx = r.cells.toInt(MCTPMessageCell::kPecComputed) & 0xFF;
    const QString rxText = (hexByte(rx) + QLatin1Char('h')).toUpper();
    const QString cxText = (hexByte(cx) + QLatin1Char('h')).toUpper();

    MCTPFieldTable t;
    addByteRow(t, QStringLiteral("+0"));
    addField(t, QStringLiteral("MsgType: %1 (%2h)").arg(name, hexByte(type)), 8, QString(),
             QLatin1String(MCTPColour::kMessageHeader));
    if (length >= 1) {
        // The body is labelled from +1, as the type byte holds +0. Types without a decoder fall
        // back to one plain row per byte.
        if (!decodePayload(d, t, type, bytes + 1, length, 1, bytes[0] & 0x80))
            plainBodyRows(t, bytes + 1, length, 1, "D%1");
    }
    addByteRow(t, QStringLiteral("PEC"));
    // The error flag decides, not a comparison of the two values. They can be equal while the flag
    // is set; the text then puts the error in an earlier packet.
    if (r.cells.toInt(MCTPMessageCell::kPecError) == 0)
        addField(t, QStringLiteral("PEC"), 8, rxText, QLatin1String(MCTPColour::kTransport));
    else
        addField(
            t, QStringLiteral("PEC"), 8,
            QStringLiteral("%1 (exp %2, %3)")
                .arg(rxText, cxText, rx == cx ? QStringLiteral("BAD (earlier pkt)") : QStringLiteral("BAD")),
            QLatin1String(MCTPColour::kBad));

    page += section("Decoded");
    page +=
        QStringLiteral(
            "<table width='100%' cellspacing='0' cellpadding='6' style='border-collapse:collapse;'><tr "
            "style='background-color:#FBFCFC;'><td style='color:#212F3D;border:1px solid "
            "#D5DBDB;font-family:Consolas,monospace;font-size:9pt;line-height:160%;'>%1</td></tr></table>")
            .arg(renderFieldList(t));
    page += section("Fields");
    // Includes the type row at the top and the PEC row at the bottom. The field list above is
    // rendered from the whole table; only the diagram is shortened.
    const int rows = t.size();
    if (expanded || rows <= 10) {
        page += renderByteDiagram(t);
        if (expanded) {
            page += section("Raw Data");
            page += monospaceHtml(formatRawBytes(m, 16, 0, QStringLiteral("[Raw Data]"), true, 0));
        }
    } else {
        // Keeps the first eight rows and the last two, so the PEC stays visible. Of 25 rows, 15
        // are replaced by the single "..." row. Working on a copy leaves t whole.
        MCTPFieldTable cut = t.mid(0, 8);
        addByteRow(cut, QStringLiteral("..."));
        addField(
            cut,
            QStringLiteral("\u2026 %1 more rows \u2026 (\u5C55\u958B\u5168\u90E8 to see all)").arg(rows - 10),
            8, QString(), QLatin1String(MCTPColour::kHidden));
        cut += t.mid(rows - 2);
        page += renderByteDiagram(cut);
    }
    // The same limit as the cut above, so a diagram that was shortened has a link to open it, and
    // an opened one has a link to close it. The row number in the link is what
    // mctpHandleDetailLink parses.
    if (rows >= 11)
        page +=
            QStringLiteral(
                "<br><br><a href=\"mctp:toggle?row=%1\" style=\"color:#1F618D;font-weight:bold;\">%2</a>")
                .arg(QString::number(row), expanded ? QStringLiteral("[ -- \u6536\u5408 -- ]")
                                                    : QStringLiteral("[ -- \u5C55\u958B\u5168\u90E8 -- ]"));
    *out = page;
    return true;
}

// Another bus transfer: its kind, CCC and bytes as text.
QString transactionText(const QByteArray& b, int n, int m) {
    // The cast to quint8 keeps bytes from 0x80 up from turning negative.
    const auto at = [&b](int i) { return int(quint8(b.at(i))); };
    const int kind = b.size() > 2 ? at(2) : 0;
    const QString heading = boldHtml(i3cTypeName(kind));
    // After five leading bytes come n data bytes, n event codes and m flag bytes. With n = 3 and m
    // = 2 they lie at 5 to 7, 8 to 10 and 11 to 12, 13 bytes in all. This check covers every index
    // used below, so it must come before the loop.
    if (n < 1 || b.size() < 2 * n + m + 5)
        return monospaceHtml(heading + QStringLiteral("\n\n[Insufficient data]\n"));
    const int ccc = at(4);
    QString x = heading;
    // 0xFF means that the transfer has no CCC, and the heading stays without one.
    if (ccc != 0xFF)
        x += QStringLiteral(" - ") + boldHtml(i3cCccName(ccc));
    x += QStringLiteral("\n\n");
    int flag = 0;
    // Reads the current flag without moving on; each branch advances the index itself. Once the
    // flags are used up it gives 0.
    const auto takeFlag = [&]() {
        const int f = flag < m ? at(5 + 2 * n + flag) & 1 : 0;
        return f;
    };
    for (int i = 0; i < n; ++i) {
        const int p = at(5 + i);
        const int event = at(5 + n + i);
        // The event codes are ASCII digits. Here the data byte is an address with its direction
        // bit: 0x61 prints as 30H-Read(1). Codes without a branch print nothing and use up no
        // flag, but their bytes still appear in the raw dump.
        if (event == '2') {
            const int f = takeFlag();
            x += QStringLiteral("  %1H-%2(%3), ACK=%4\n")
                     .arg(QStringLiteral("%1").arg((p >> 1) & 0x7F, 2, 16, QLatin1Char('0')).toUpper())
                     .arg((p & 1) ? QStringLiteral("Read") : QStringLiteral("Write"))
                     .arg(p & 1)
                     .arg(f);
            if (flag < m)
                ++flag;
        } else if (event == '5') {
            // The command shown is the CCC from the leading bytes, not the data byte at this
            // position.
            const int f = takeFlag();
            x += QStringLiteral("\n%1(%2), %3\n")
                     .arg(boldHtml(i3cCccName(ccc)), hexByte(ccc),
                          f == 1 ? QStringLiteral("T1") : QStringLiteral("T0"));
            if (flag < m)
                ++flag;
        } else if (event == '7') {
            x += QLatin1Char('\n') + hexByte(p);
            // A data byte gets its T bit only while flags remain; otherwise it stands alone, not
            // with a made-up T0.
            if (flag < m) {
                x +=
                    QStringLiteral(", %1").arg(takeFlag() == 1 ? QStringLiteral("T1") : QStringLiteral("T0"));
                ++flag;
            }
            x += QLatin1Char('\n');
        }
    }
    x += QStringLiteral("\n\n") + formatRawBytes(b.mid(5, n), 8, 0, QStringLiteral("[Raw Data]"), true, 0);
    return monospaceHtml(x);
}

// Needs an image of at least six bytes, which the caller checks. Byte 1 holds the data count and
// byte 4 the flag count; the transaction starts at byte 6.
bool packetPage(cPAMCTP_FWData* d, const MCTPSettings* settings, const QByteArray& image, QString* out) {
    const int n = quint8(image.at(1));
    const int m = quint8(image.at(4));
    const QByteArray b = image.mid(6);
    if (b.size() < 5)
        return false;
    const int kind = quint8(b.at(2));
    // A count beyond the bytes present (a damaged file) reads only those.
    const int have = qMin(n, b.size() - 5);
    const QByteArray pBytes = b.mid(5, have);
    const auto* p = reinterpret_cast<const quint8*>(pBytes.constData());
    // The top seven bits of the first byte, so 0 to 127, or -1 when there is no data. Later uses
    // as an array index test for -1 first.
    const int addr = have >= 1 ? p[0] >> 1 : -1;
    const bool endpoint = addr >= 0 && addr < 128 && d && d->mctpAddress[addr];
    // Treated as MCTP when the transfer is static I2C or its address is marked in the decoder's
    // mctpAddress table. Without a decoder object only the first condition can hold.
    if (!(kind == I3CKind::kI2CStatic || endpoint)) {
        *out = transactionText(b, n, m);
        return true;
    }
    const int variant = settings ? settings->transportVariant : 0;
    const bool smbus = variant == 2 || variant == 3 || kind == I3CKind::kI2CStatic;
    // SMBus puts command code, byte count and source address before the transport header, so the
    // header fields move by three: the version is at offset 4 there and at 1 on I3C.
    const int h = smbus ? 3 : 0;
    const QString binding = QLatin1String(MCTPColour::kBinding);
    const QString transport = QLatin1String(MCTPColour::kTransport);
    MCTPFieldTable t;
    // Adds a row only if the byte exists. Each read of p[offset] below depends on this result,
    // which lets a short packet simply end early.
    const auto row = [&t, have](int offset) {
        if (offset >= have)
            return false;
        addByteRow(t, QStringLiteral("+%1").arg(offset));
        return true;
    };
    const auto field = [&t](mctp::TransportFieldId id, const QString& value, const QString& colour) {
        const mctp::HeaderField& f = mctp::kTransportFields[id];
        addField(t, QLatin1String(f.moduleName), f.moduleBits, value, colour);
    };
    if (row(0)) {
        addField(t, QStringLiteral("Slave Address"), 7, hexByte(p[0] >> 1) + QLatin1Char('h'), binding);
        addField(t, (p[0] & 1) ? QStringLiteral("Rd") : QStringLiteral("Wr"), 1, bitText(p[0]), binding);
    }
    if (smbus) {
        if (row(1))
            field(mctp::kCommandCodeField,
                  hexByte(p[1]) +
                      (p[1] == 0x0F ? QStringLiteral(" (MCTP)") : QStringLiteral(" (\u2260 0Fh!)")),
                  binding);
        if (row(2)) {
            QString v = hexByte(p[2]);
            // The byte count leaves out address, command code, the count itself and the PEC, hence
            // n - 4: a 20-byte transfer should say 16. It is compared with the recorded length n,
            // even if fewer bytes are present.
            if (n - 4 >= 0 && n - 4 != p[2])
                v += QStringLiteral(" (exp ") + hexByte(n - 4) + QStringLiteral("h)");
            field(mctp::kByteCountField, v, binding);
        }
        if (row(3)) {
            field(mctp::kSourceSlaveField, hexByte(p[3] >> 1) + QLatin1Char('h'), binding);
            addField(t, (p[3] & 1) ? QStringLiteral("MCTP") : QStringLiteral("!MCTP(IPMI/IPMB)"), 1,
                     bitText(p[3]), binding);
        }
    }
    if (row(h + 1)) {
        field(mctp::kHeaderReservedField, hexNibble(p[h + 1] >> 4), transport);
        field(mctp::kHeaderVersionField,
              hexNibble(p[h + 1]) + ((p[h + 1] & 0x0F) != 1 ? QStringLiteral(" (invalid!)") : QString()),
              transport);
    }
    if (row(h + 2))
        field(mctp::kDestinationEidField, eidName(p[h + 2], true), transport);
    if (row(h + 3))
        field(mctp::kSourceEidField, eidName(p[h + 3], false), transport);
    bool som = false, eom = false;
    if (row(h + 4)) {
        // Example: 0xC8 has both the start and the end bit set, sequence 0, tag owner 1 and tag 0.
        const int f = p[h + 4];
        som = f & 0x80;
        eom = f & 0x40;
        field(mctp::kSomField, bitText(f >> 7), transport);
        field(mctp::kEomField, bitText(f >> 6), transport);
        field(mctp::kSequenceField, QString::number((f >> 4) & 3), transport);
        field(mctp::kTagOwnerField, bitText(f >> 3), transport);
        field(mctp::kMessageTagField, QString::number(f & 7), transport);
    }
    // Only the first packet of a message has a type byte. In a later one the body starts right
    // here and msgType stays -1.
    int s = h + 5;
    int msgType = -1;
    if (som && row(h + 5)) {
        const int type = p[h + 5] & 0x7F;
        msgType = type;
        field(mctp::kIcField, bitText(p[h + 5] >> 7), QLatin1String(MCTPColour::kMessageHeader));
        field(mctp::kMessageTypeField,
              messageTypeName(type) + QStringLiteral(" (") + hexByte(type) + QLatin1Char(')'),
              QLatin1String(MCTPColour::kMessageHeader));
        s = h + 6;
    }
    if (s < have) {
        // Leaves out the last byte, which is the PEC. With 12 bytes and s = 9 the body is bytes 9
        // and 10, and byte 11 is the PEC.
        const int bodyLength = have - 1 - s;
        // A packet holds the integrity check only at the message's end.
        const bool ic = eom && msgType >= 0 && (p[h + 5] & 0x80);
        // The decoders expect the start of a message, so a continuation packet gets plain rows.
        // The call sits last in the condition because it both adds the rows and reports whether it
        // did.
        if (!(msgType >= 0 && bodyLength >= 1 && decodePayload(d, t, msgType, p + s, bodyLength, s, ic))) {
            for (int i = s; i <= have - 2; ++i) {
                addByteRow(t, QStringLiteral("+%1").arg(i));
                const mctp::HeaderField& body = mctp::kTransportFields[mctp::kBodyField];
                addField(t, QString::fromLatin1(body.moduleName).arg(i - s), body.moduleBits, hexByte(p[i]),
                         QLatin1String(MCTPColour::kPayload));
            }
        }
        addByteRow(t, QStringLiteral("+%1").arg(have - 1));
        QString v = hexByte(p[have - 1]);
        if (have >= 2) {
            // Runs over everything before the last byte, the address byte included.
            const quint8 calc = smbusPec(p, have - 1);
            v += calc == p[have - 1] ? QStringLiteral(" (OK)")
                                     : QStringLiteral(" (BAD calc %1h)").arg(hexByte(calc));
        }
        field(mctp::kPecField, v, QLatin1String(MCTPColour::kBad));
    }
    QString type;
    // Chooses the heading only, by the decoder's own transport variant; the byte layout above went
    // by the settings.
    if (d && d->transportVariant == 1 && endpoint)
        type = QStringLiteral("MCTP");
    else
        type =
            i3cTypeName(addr >= 0 && d && d->customAddrFlags[addr] ? I3CKind::kI2CStatic : I3CKind::kPrivate);
    *out = QStringLiteral("<b>Type:</b> %1<br><br>").arg(type) + renderByteDiagram(t) +
           QStringLiteral("<br><br>") +
           monospaceHtml(formatRawBytes(pBytes, 8, 0, QStringLiteral("[Raw Data]"), true, 0));
    return true;
}
} // namespace

bool mctpBuildRecordDetail(cPAMCTP_FWData* d, const MCTPSettings* settings, vQListRAM<PAReportRecord>* list,
                           int row, QString* out) {
    // The negative test comes before the cast, which would turn -1 into a huge row number.
    if (!list || !out || row < 0 || quint64(row) >= list->size())
        return false;
    const PAReportRecord& r = *list->at(quint64(row));
    const QByteArray image = cellBytes(r, MCTPPacketCell::kRaw);
    // The size alone separates the two kinds of record. A message record must therefore not hold
    // six or more bytes in the cell that packet records use for their image.
    if (image.size() >= 6)
        return packetPage(d, settings, image, out);
    return messagePage(d, r, row, out);
}

bool mctpToggleExpandedRow(cPAMCTP_FWData* d, qint64 row) {
    if (!d)
        return false;
    // remove returns false when the row was not in the set, and only then is it inserted. Two
    // calls restore the first state.
    if (!d->expandedRows.remove(quint64(row)))
        d->expandedRows.insert(quint64(row));
    return true;
}

// Example: in "mctp:toggle?row=12" the question mark is at 11, so the action is the six characters
// from 5, "toggle", and row 12 is toggled. Whether the row exists in a list is not checked here.
bool mctpHandleDetailLink(cPAMCTP_FWData* d, const QString& link) {
    if (!link.startsWith(QLatin1String("mctp:")))
        return false;
    const int q = link.indexOf(QLatin1Char('?'));
    if (q < 0)
        return false;
    const QString action = link.mid(5, q - 5);
    qint64 row = -1;
    for (const QString& part : link.mid(q + 1).split(QLatin1Char('&'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // Parts without an equals sign are skipped, and so are unknown keys; only a bad number in
        // row or n rejects the link.
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        bool ok = false;
        if (key == QLatin1String("row")) {
            row = value.toLongLong(&ok, 10);
            if (!ok)
                return false;
        } else if (key == QLatin1String("n")) {
            // The value is checked for being a number and then dropped.
            value.toLongLong(&ok, 10);
            if (!ok)
                return false;
        }
    }
    // row is still -1 when the link did not name one. Testing after the loop means that nothing
    // changes unless the whole link was accepted.
    if (row < 0 || action != QLatin1String("toggle"))
        return false;
    return mctpToggleExpandedRow(d, row);
}
