#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include "engine/protocols/mctp/MCTPEidNote.h"
#include "engine/protocols/mctp/MctpMessageTypeNames.h"
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"

namespace {

void appendField(MCTPFieldTable& table, MCTP_FIELD&& f) {
    if (table.isEmpty())
        return;
    table.last().fields.append(std::move(f));
}
} // namespace

void addByteRow(MCTPFieldTable& table, const QString& label) {
    MCTP_BYTE_ROW row;
    row.label = label;
    table.append(row);
}

void addField(MCTPFieldTable& table, const QString& name, int bits, const QString& value,
              const QString& colour) {
    appendField(table, MCTP_FIELD{name, bits, value, colour, false});
}

void addDataField(MCTPFieldTable& table, const QString& name, int bits, const QString& value,
                  const QString& colour) {
    appendField(table, MCTP_FIELD{name, bits, value, colour, true});
}

QString hexByte(int v) {
    static const char kDigits[] = "0123456789ABCDEF";
    const QChar c[2] = {QLatin1Char(kDigits[(v >> 4) & 15]), QLatin1Char(kDigits[v & 15])};
    return QString(c, 2);
}

QString hexNibble(int v) {
    static const char kDigits[] = "0123456789ABCDEF";
    return QString(QLatin1Char(kDigits[v & 15]));
}

QString bitText(int v) {
    return (v & 1) ? QStringLiteral("1") : QStringLiteral("0");
}

QString eidName(int eid, bool destination) {
    const int e = eid & 0xFF;
    const char* name = mctpEidNote(unsigned(e), destination);
    QString s = hexByte(e);
    if (name)
        s += QStringLiteral(" (%1)").arg(QLatin1String(name));
    return s;
}

const char* messageTypeNameLatin1(int type) {
    return mctp::messageTypeShortName(type);
}

QString messageTypeName(int type) {
    return QLatin1String(messageTypeNameLatin1(type));
}

namespace {
// The code's step over four bytes at once: the register is one byte and the
// step linear, so each byte's share is the table's step repeated for the
// bytes after it, and one look-up a word waits on the register instead of
// four in a row (every segment's code is checked).
struct Pec4Table {
    quint8 t[4][256];
    Pec4Table() {
        for (int x = 0; x < 256; ++x) {
            quint8 v = kSMBusCrc8.t[x];
            for (int k = 0; k < 4; ++k) {
                t[k][x] = v;
                v = kSMBusCrc8.t[v];
            }
        }
    }
};
const Pec4Table kPec4;
} // namespace

quint8 smbusPec(const quint8* bytes, int count) {
    if (!bytes || count <= 0)
        return 0;
    quint8 crc = 0;
    int i = 0;
    for (; i + 4 <= count; i += 4)
        crc = quint8(kPec4.t[3][crc ^ bytes[i]] ^ kPec4.t[2][bytes[i + 1]] ^ kPec4.t[1][bytes[i + 2]] ^
                     kPec4.t[0][bytes[i + 3]]);
    return smbusCrc8(crc, bytes + i, count - i);
}

QString renderByteDiagram(const MCTPFieldTable& table) {
    QString html = QStringLiteral(
        "<table border='1' width='448' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
        "font-family:Consolas,monospace; font-size:9pt;'>"
        "<tr style='background:#D4E6F1;color:#1B4F72;'><th width='64'>Offset</th><th width='48'>7</th>"
        "<th width='48'>6</th><th width='48'>5</th><th width='48'>4</th><th width='48'>3</th>"
        "<th width='48'>2</th><th width='48'>1</th><th width='48'>0</th></tr>");
    for (const MCTP_BYTE_ROW& row : table) {
        html +=
            QStringLiteral(
                "<tr><td rowspan='2' width='64' align='center' style='background:#E8E8E8;'><b>%1</b></td>")
                .arg(row.label);
        for (const MCTP_FIELD& f : row.fields)
            html +=
                QStringLiteral(
                    "<td colspan='%1' align='center' style='background:%2; font-size:8pt;'><b>%3</b></td>")
                    .arg(QString::number(f.bits),
                         f.colour.isEmpty() ? QLatin1String(MCTPColour::kNone) : f.colour,
                         f.nameFromData ? f.name.toHtmlEscaped() : f.name);
        html += QStringLiteral("</tr><tr>");
        // Value texts are made from bus bytes: escaped (hex digits stay as they are).
        for (const MCTP_FIELD& f : row.fields)
            html += QStringLiteral("<td colspan='%1' align='center'>%2</td>")
                        .arg(QString::number(f.bits), f.value.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

QString renderFieldList(const MCTPFieldTable& table) {
    QString html;
    for (const MCTP_BYTE_ROW& row : table) {
        QString digits;
        for (const QChar c : row.label)
            if (c.isDigit())
                digits += c;
        int hi = 7;
        for (const MCTP_FIELD& f : row.fields) {
            const int w = f.bits;
            int lo = hi - w + 1;
            if (lo < 0)
                lo = 0;
            const int next = lo - 1 < -1 ? -1 : lo - 1;
            if (!digits.isEmpty()) {
                QString ref;
                if (w >= 8 || hi < 0)
                    ref = digits;
                else if (lo == hi)
                    ref = QStringLiteral("%1[%2]").arg(digits).arg(hi);
                else
                    ref = QStringLiteral("%1[%2:%3]").arg(digits).arg(hi).arg(lo);
                html += QStringLiteral("<span style='color:#2E86C1;font-weight:bold;'>") +
                        ref.toHtmlEscaped() + QStringLiteral("</span>");
                const int pad = qMax(1, 9 - ref.size());
                for (int k = 0; k < pad; ++k)
                    html += QLatin1String("&nbsp;");
            }
            html += f.name.toHtmlEscaped();
            if (!f.value.isEmpty())
                html += QStringLiteral(" = <b>") + f.value.toHtmlEscaped() + QStringLiteral("</b>");
            html += QStringLiteral("<br>");
            hi = next;
        }
    }
    return html;
}
