/*
 * Builds the HTML detail of a selected LTPI record. ltpiFormatDetail copies the record under its
 * list's lock and then works on the copy alone. A channel code in cell 0 leads to
 * ltpiFormatTunnelDetail, which picks an I2C, UART or GPIO section by the first two payload bytes;
 * other records go to frameDocument, which lists the frame's fields and checks its CRC. The
 * sections check the payload length before reading and add table rows through ltpiDetailRow.
 */
#include "engine/pa/protocols/ltpi/LTPIRecordDetail.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/ltpi/LTPIFields.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/LTPITunnels.h"
#include "engine/pa/protocols/ltpi/LTPIVendor.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QModelIndex>
#include <QMutexLocker>

namespace {
QString esc(const QString& s) {
    return s.toHtmlEscaped();
}
quint16 le16(const quint8* p) {
    return quint16(p[0] | (p[1] << 8));
}
// Each byte is widened before the shift; a byte of 0x80 or more shifted by 24 as an int would
// reach the sign bit.
quint32 le32(const quint8* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
// The prefix is raised to upper case with the digits: value 0x5a with 4 digits gives "0X005A". A
// longer value is not cut.
QString hexN(quint32 v, int digits) {
    return (QStringLiteral("0x") + QString::number(v, 16).rightJustified(digits, QLatin1Char('0'))).toUpper();
}
QString binN(quint32 v, int digits) {
    return QStringLiteral("b") + QString::number(v, 2).rightJustified(digits, QLatin1Char('0'));
}
QString dec(qint64 v) {
    return QString::number(v);
}
QString highLow(int v) {
    return v ? QStringLiteral("High") : QStringLiteral("Low");
}

// Row tints for ltpiDetailRow, which puts them into the style attribute unescaped.
const char kErrorBg[] = "#FFE6E6";
const char kWarnBg[] = "#FFF2CC";
const char kChangeBg[] = "#EAF4FF";
const char kBaselineBg[] = "#FFF8DC";

// colspan 3 fits the three-column tunnel table, not the five-column frame table.
QString errorLine(const QString& text) {
    return QStringLiteral("<tr style='background:#FFE0E0; color:#A00000;'><td colspan='3'><b>Error:</b> ") +
           esc(text) + QStringLiteral("</td></tr>");
}

// The text of a value or status cell: a text as a capture file keeps it,
// or the bytes it is made from.
QString cellText(const PAReportRecord& r, int cell) {
    if (r.cells.type(cell) == PARecordCells::Text)
        return r.cells.value(cell).toString();
    // The status bytes go through the same function that paints the cell, so the detail and the
    // report show the same wording.
    const QByteArray b = r.cells.value(cell).toByteArray();
    return ltpiDescribeRawData(&b);
}

// The baud rate is four bytes, low byte first: 00 C2 01 00 is 0x0001C200 = 115200. Three setup
// bytes follow one another from bitsAt; the offsets differ between the burst and event payloads.
QString uartSetup(const quint8* a, int baudAt, int bitsAt) {
    return ltpiUartConfigText(int(le32(a + baudAt)), a[bitsAt], a[bitsAt + 1], a[bitsAt + 2]);
}
QString idleText(quint8 idle) {
    return idle ? QStringLiteral("Idle high") : QStringLiteral("Idle low");
}

// Payload: address at 2, direction 3, flags 4, ACK count 5, NACK position 6, ending 7, data length
// 8..9, then the data. Returns false before adding a row if the header is incomplete.
bool i2cSection(QString& h, const quint8* a, int n) {
    if (n < kLtpiI2cBlobHeader)
        return false;
    const int address = a[2], rw = a[3], flags = a[4], acks = a[5], first = a[6], end = a[7];
    // The stored length is limited to the bytes present: a length of 300 with 200 bytes left gives
    // 200, so the data rows never read past the cell.
    const int count = qMin(int(le16(a + 8)), n - kLtpiI2cBlobHeader);
    const quint8* data = a + kLtpiI2cBlobHeader;
    ltpiDetailRow(h, QStringLiteral("Operation"),
                  rw == 1   ? QStringLiteral("Read (Target -> Controller)")
                  : rw == 0 ? QStringLiteral("Write (Controller -> Target)")
                            : QStringLiteral("Address only"),
                  QStringLiteral("Reconstructed from paired C2T/T2C LTPI events"), QString());
    // The wire byte is the address shifted left by one with the read bit below it: 0x50 read gives
    // 0x50 * 2 + 1 = 0xA1. Address-only records show the bit as 0.
    ltpiDetailRow(
        h, QStringLiteral("7-bit address"), hexN(quint32(address), 2),
        (QStringLiteral("Wire address byte ") + hexN(quint32(address * 2 + (rw == 1 ? 1 : 0)), 2)).toUpper(),
        QString());
    // Bit 0 marks a NACK that counts as an error. Bit 1 marks the NACK that normally ends a read
    // and is reported without the error colour.
    const bool nack = flags & 1;
    QString result;
    // The position counts from 1 for data bytes: 3 means data[2]. 0 and 255 both read as a NACK at
    // the address.
    if (nack)
        result = first >= 1 && first <= 254 ? QStringLiteral("NACK at data[%1]").arg(first - 1)
                                            : QStringLiteral("NACK at address");
    else
        result = (flags & 2) ? QStringLiteral("NACK(end, normal read termination)") : QStringLiteral("ACK");
    ltpiDetailRow(h, QStringLiteral("Result"), result,
                  QStringLiteral("%1 ACK event%2").arg(acks).arg(acks == 1 ? QString() : QStringLiteral("s")),
                  nack ? QLatin1String(kErrorBg) : QString());
    ltpiDetailRow(h, QStringLiteral("Termination"),
                  end == 1   ? QStringLiteral("Repeated START")
                  : end == 2 ? QStringLiteral("Capture ended before STOP")
                             : QStringLiteral("STOP"),
                  QStringLiteral("Transaction boundary"), QString());
    ltpiDetailRow(h, QStringLiteral("Data length"), dec(count), QStringLiteral("bytes"), QString());
    ltpiDetailRow(h, QStringLiteral("Data (hex)"), ltpiHexLines(data, count),
                  QStringLiteral("Index [0] starts at the left"), QString());
    ltpiDetailRow(h, QStringLiteral("Data (ASCII)"), ltpiAsciiText(data, count),
                  QStringLiteral("Non-printable bytes shown as '.'"), QString());
    if (nack)
        h += errorLine(result);
    return true;
}

// A framing error outranks a missing stop bit in the verdict and the colour. The meaning column
// depends on the missing bit alone, so each caller supplies its own two texts.
void framingRow(QString& h, int flags, const char* missingMeaning, const char* okMeaning) {
    const bool framing = flags & kLtpiUartFramingError, missing = flags & kLtpiUartStopMissing;
    ltpiDetailRow(h, QStringLiteral("Framing"),
                  framing   ? QStringLiteral("ERROR")
                  : missing ? QStringLiteral("Not captured")
                            : QStringLiteral("OK"),
                  QLatin1String(missing ? missingMeaning : okMeaning),
                  framing   ? QLatin1String(kErrorBg)
                  : missing ? QLatin1String(kWarnBg)
                            : QString());
}

// Shared by bursts and single bytes; the caller's text says which of the two the result covers.
void parityRow(QString& h, int flags, const char* meaning) {
    const bool parity = flags & kLtpiUartParityError;
    ltpiDetailRow(h, QStringLiteral("Parity"), parity ? QStringLiteral("ERROR") : QStringLiteral("OK"),
                  QLatin1String(meaning), parity ? QLatin1String(kErrorBg) : QString());
}

// Payload: event 2 (must be 3), flags 3, setup 4..6, idle level 7, first and last frame 8 and 9,
// baud rate 10..13, length 14..15, then the bytes.
bool uartBurstSection(QString& h, const quint8* a, int n, bool tx) {
    if (n < kLtpiUartBurstHeader || a[2] != 3)
        return false;
    const int flags = a[3];
    // Limited to the bytes really present, as in i2cSection.
    const int count = qMin(int(le16(a + 14)), n - kLtpiUartBurstHeader);
    const quint8* bytes = a + kLtpiUartBurstHeader;
    ltpiDetailRow(h, QStringLiteral("Source"),
                  tx ? QStringLiteral("TxD stream") : QStringLiteral("RxD stream"),
                  QStringLiteral("Default I/O frame #%1 to #%2").arg(a[8]).arg(a[9]), QString());
    ltpiDetailRow(h, QStringLiteral("UART setup"), uartSetup(a, 10, 4), idleText(a[7]), QString());
    ltpiDetailRow(h, QStringLiteral("Burst length"), dec(count), QStringLiteral("bytes"), QString());
    ltpiDetailRow(h, QStringLiteral("Data (hex)"), ltpiHexLines(bytes, count),
                  QStringLiteral("Consecutive reconstructed UART bytes"), QString());
    ltpiDetailRow(h, QStringLiteral("Data (ASCII)"), ltpiAsciiText(bytes, count),
                  QStringLiteral("Non-printable bytes shown as '.'"), QString());
    parityRow(h, flags, "Aggregate burst result");
    framingRow(h, flags, "Capture ended before final stop bit", "Aggregate burst result");
    return true;
}

// Payload: event 2, value 3, flags 4, setup 5..7, idle level 8, frame 9, baud rate 10..13. Byte 13
// is the last one read, hence the minimum of 14. Setup and idle level sit one byte later than in a
// burst.
bool uartEventSection(QString& h, const quint8* a, int n, bool tx) {
    if (n < 14)
        return false;
    const int event = a[2], value = a[3], flags = a[4];
    ltpiDetailRow(h, QStringLiteral("Source"),
                  tx ? QStringLiteral("TxD / RTS samples") : QStringLiteral("RxD / CTS samples"),
                  QStringLiteral("Default I/O frame #%1").arg(a[9]), QString());
    ltpiDetailRow(h, QStringLiteral("UART setup"), uartSetup(a, 10, 5), idleText(a[8]), QString());
    // Event 0 is a received byte, 1 a flow-control state; any other value is shown as a line
    // level.
    if (event == 0) {
        // toUpper is applied before the character is appended, so its case survives: 0x61 reads
        // "0X61 / 97 / 'a'". Bytes outside 0x20..0x7E show as a dot.
        const QChar c = value >= 0x20 && value <= 0x7E ? QChar(value) : QChar('.');
        ltpiDetailRow(h, QStringLiteral("Byte"),
                      QStringLiteral("0x%1 / %2").arg(value, 2, 16, QLatin1Char('0')).arg(value).toUpper() +
                          QStringLiteral(" / '") + c + QLatin1Char('\''),
                      binN(quint32(value), 8), QString());
        parityRow(h, flags, "Sampled parity bit");
        framingRow(h, flags, "Capture ended before stop bit", "Stop bit check");
    } else if (event == 1) {
        ltpiDetailRow(h, QStringLiteral("Flow control"), highLow(value), QStringLiteral("RTS/CTS state"),
                      QString());
    } else {
        ltpiDetailRow(h, QStringLiteral("Line level"), highLow(value), QStringLiteral("Edge-only decode"),
                      QString());
    }
    // Without a bit clock the row is tinted as a warning but is not added to the error line below.
    const bool noClock = flags & kLtpiUartClockWarning;
    ltpiDetailRow(h, QStringLiteral("Sampling"),
                  noClock ? QStringLiteral("Bit clock unavailable")
                          : QStringLiteral("3 samples per LTPI I/O frame"),
                  QStringLiteral("UART bytes are reconstructed from oversampled line states"),
                  noClock ? QLatin1String(kWarnBg) : QString());
    if (flags & (kLtpiUartParityError | kLtpiUartFramingError))
        h += errorLine(QStringLiteral("UART parity/framing check failed"));
    return true;
}

// Payload: frame counter 2, flags 3, then four 16-bit words, low byte first: LL previous, LL
// current, NL previous, NL current. Byte 11 is the last one read.
bool gpioCombinedSection(QString& h, const quint8* a, int n) {
    if (n < 12)
        return false;
    const int fc = a[2], flags = a[3];
    const quint16 prevLL = le16(a + 4), ll = le16(a + 6), prevNL = le16(a + 8), nl = le16(a + 10);
    ltpiDetailRow(h, QStringLiteral("Frame Counter"), dec(fc), QStringLiteral("Selects NL GPIO slice"),
                  QString());
    ltpiDetailRow(h, QStringLiteral("LL previous"), hexN(prevLL, 4), binN(prevLL, 16), QString());
    // Flag 2 marks a change of LL, 4 a change of NL and 8 an NL slice seen as a baseline. The rows
    // trust these flags and do not compare the words again.
    const bool llChanged = flags & 2;
    ltpiDetailRow(h, QStringLiteral("LL current"), hexN(ll, 4),
                  llChanged ? ltpiBitChangeText(ll, prevLL) : QStringLiteral("unchanged"),
                  llChanged ? QLatin1String(kChangeBg) : QString());
    ltpiDetailRow(h, QStringLiteral("NL[%1] previous").arg(fc), hexN(prevNL, 4), binN(prevNL, 16), QString());
    // A change outranks a new slice when both flags are set, in the text as in the colour.
    const bool nlChanged = flags & 4, newSlice = flags & 8;
    ltpiDetailRow(h, QStringLiteral("NL[%1] current").arg(fc), hexN(nl, 4),
                  nlChanged  ? ltpiBitChangeText(nl, prevNL)
                  : newSlice ? QStringLiteral("new slice baseline")
                             : QStringLiteral("unchanged"),
                  nlChanged  ? QLatin1String(kChangeBg)
                  : newSlice ? QLatin1String(kBaselineBg)
                             : QString());
    return true;
}

// Payload: bank 2, value 3..4, changed mask 5..6, frame counter 7. The previous value is not
// stored.
bool gpioSeparateSection(QString& h, const quint8* a, int n) {
    if (n < 8)
        return false;
    const bool nlWord = a[2] != 0;
    const quint16 value = le16(a + 3), changed = le16(a + 5);
    // Toggling the changed bits recovers the old value: current 0x00F0 with mask 0x0011 gives
    // 0x00E1. A zero mask gives previous equal to current and is shown as the initial baseline.
    const quint16 previous = quint16(value ^ changed);
    const int fc = a[7];
    ltpiDetailRow(h, QStringLiteral("Bank"),
                  nlWord ? QStringLiteral("Normal Latency GPIO slice") : QStringLiteral("Low Latency GPIO"),
                  nlWord ? QStringLiteral("Frame Counter selects the NL slice")
                         : QStringLiteral("Direct low-latency value"),
                  QString());
    ltpiDetailRow(h, QStringLiteral("Frame Counter"), dec(fc),
                  nlWord ? QStringLiteral("NL slice index context") : QStringLiteral("Source I/O frame"),
                  QString());
    ltpiDetailRow(h, QStringLiteral("Previous"), hexN(previous, 4), binN(previous, 16), QString());
    ltpiDetailRow(h, QStringLiteral("Current"), hexN(value, 4), binN(value, 16), QString());
    ltpiDetailRow(h, QStringLiteral("Changed mask"), hexN(changed, 4),
                  changed ? ltpiBitChangeText(value, previous) : QStringLiteral("Initial baseline"),
                  changed ? QLatin1String(kChangeBg) : QLatin1String(kBaselineBg));
    return true;
}

// The record at row, copied under its list's lock.
bool copyRecord(const cPALTPI_FWData* d, PARecordList* list, int row, PAReportRecord* out) {
    // Each report's list has its own mutex, so the list pointer decides which one to take. For any
    // other list lock stays null and QMutexLocker does nothing.
    QMutex* lock = nullptr;
    if (d && d->recordList() == list)
        lock = d->recordLock();
    else if (d && d->secondaryRecordList() == list)
        lock = d->secondaryRecordLock();
    // Held until return, so that the bounds check and the copy see the same list. Formatting then
    // needs no lock.
    QMutexLocker locker(lock);
    // A view without a selection gives row -1; the sign is tested before the cast to unsigned.
    if (row < 0 || quint64(row) >= list->size())
        return false;
    *out = *list->at(quint64(row));
    return true;
}

// A name from the field's table comes first. Failing that, only whole-byte entries (lsb -1) of the
// speed fields get a text, because ltpiSpeedText needs the full byte and not a bit slice.
QString decodedText(const LtpiFieldItem& item) {
    const char* name = item.valueNames ? ltpiLookupName(item.valueNames, quint8(item.value)) : nullptr;
    QString text = name ? QString::fromUtf8(name) : QString();
    if (text.isEmpty() && item.lsb < 0) {
        // Fields 12 and 14 use the first form of ltpiSpeedText, 13 and 15 the second.
        if (item.fieldId == 12 || item.fieldId == 14)
            text = ltpiSpeedText(quint8(item.value), false);
        else if (item.fieldId == 13 || item.fieldId == 15)
            text = ltpiSpeedText(quint8(item.value), true);
    }
    return text;
}

// The frame must have 16 readable bytes; ltpiFormatDetail checks this. A null decoder is allowed:
// the CRC is then computed in its normal form and no vendor rows appear.
QString frameDocument(const cPALTPI_FWData* decoder, const PAReportRecord& rec, const quint8* frame) {
    const bool reflected = decoder && decoder->crcReflected();
    // The CRC covers bytes 1..14: the comma in byte 0 is left out and byte 15 is the stored value.
    // The result is recomputed here and not taken from the record, so it follows the decoder's
    // present reflection setting.
    const quint8 crc = reflected ? ltpiCrcReflected(frame + 1, 14) : ltpiCrcNormal(frame + 1, 14);
    const bool ok = crc == frame[15];
    const QString lane = rec.cells.toInt(0) == 0 ? QStringLiteral("Tx") : QStringLiteral("Rx");
    QString subtype;
    const QString type = ltpiFrameKind(frame, nullptr, &subtype);
    QString h = QStringLiteral("<html><body style='font-family:Consolas,monospace;'>");
    h +=
        QStringLiteral("<b>%1</b> &nbsp; (%2)&nbsp; Dir: <b>%3</b>&nbsp; CRC: <b style='color:%4'>%5</b><br>")
            .arg(esc(type), esc(subtype), lane, ok ? QStringLiteral("#2c7") : QStringLiteral("#e33"),
                 ok ? QStringLiteral("OK") : QStringLiteral("ERROR"));
    int n = 0;
    const uchar* info = nullptr;
    // The speed comes from the information cell: tag, kind, clock index plus one, flags and 16
    // frame bytes, 20 in all. If the cell is missing, short or has no valid clock, the line is
    // left out.
    if (rec.cells.bytesView(5, &info, &n) && n >= 20 && info[0] == kLtpiFrameInfoTag && info[2] >= 1 &&
        info[2] <= kLtpiLinkClockCount)
        h += QStringLiteral("Speed: <b>%1 %2</b><br>")
                 .arg(esc(QLatin1String(kLtpiLinkClocks[info[2] - 1].label)),
                      (info[3] & kLtpiInfoFlagDdr) ? QStringLiteral("DDR") : QStringLiteral("SDR"));
    h += QStringLiteral("<table cellspacing='0' cellpadding='2' border='1' style='border-collapse:collapse;'>"
                        "<tr style='background:#eee;'><th>Byte</th><th>Bits</th><th>Field</th><th>Value</th>"
                        "<th>Decoded</th></tr>");
    QList<LtpiFieldItem> items;
    ltpiFrameFields(frame, ok, items);
    for (const LtpiFieldItem& it : items) {
        const bool summary = it.lsb < 0;
        // Whole bytes read "[7:0]", a single bit "[3]", a range "[5:2]".
        const QString bits = summary            ? QStringLiteral("[7:0]")
                             : it.lsb == it.msb ? QStringLiteral("[%1]").arg(it.msb)
                                                : QStringLiteral("[%1:%2]").arg(it.msb).arg(it.lsb);
        // The texts go in through one arg call: a percent sign inside a field name is then not
        // taken for a placeholder, as it could be with chained calls.
        h += QStringLiteral("<tr%1><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                 .arg(summary ? QStringLiteral(" style='background:#f4f4ff;'") : QString())
                 .arg(it.byte)
                 .arg(bits, esc(it.name), hexN(quint32(it.value), 2), esc(decodedText(it)));
    }
    // The parameters are reached through the decoder's owner, and each step of the chain may be
    // null.
    const PAProtocolInstance* owner = decoder ? decoder->owner() : nullptr;
    const auto* param = owner ? static_cast<const cLTPIParam*>(owner->param) : nullptr;
    if (param && param->blob().oemParseEnable) {
        // Vendor rows follow the standard fields in their own tint. Texts are shortened to 63 and
        // 47 characters before escaping, so that the cut cannot split an HTML entity.
        for (const LtpiVendorField& f : ltpiVendorFieldsFor(frame, param->blob().oemAdvanced != 0)) {
            const quint32 v = ltpiVendorFieldValue(f, frame);
            h += QStringLiteral("<tr style='background:#eef9ee;'><td>%1</td><td>%2</td><td>%3</td><td>%4</td>"
                                "<td>%5</td></tr>")
                     .arg(esc(ltpiVendorPositionText(f)), esc(ltpiVendorBitsText(f)), esc(f.name),
                          esc(ltpiVendorValueText(f, v).left(63)), esc(ltpiVendorMeaningText(f, v).left(47)));
        }
    }
    // toUpper acts on the whole row, markup included. This does not alter the display, since HTML
    // tags and these CSS names ignore case, but the value's prefix becomes "0X".
    h += QStringLiteral("<tr style='background:#f4f4ff;'><td>15</td><td>[7:0]</td><td>CRC8</td><td>0x%1</td>"
                        "<td>%2</td></tr>")
             .arg(frame[15], 2, 16, QLatin1Char('0'))
             .arg(ok ? QStringLiteral("OK") : QStringLiteral("ERROR"))
             .toUpper();
    h += QStringLiteral("</table><br>Raw: <code>") + ltpiHexText(frame, 16) +
         QStringLiteral("</code></body></html>");
    return h;
}
} // namespace

// The field, decoded and meaning texts are escaped here, so callers pass plain text; markup in
// them would show literally. The colour is inserted as it is, and an empty one leaves out the
// style attribute.
void ltpiDetailRow(QString& html, const QString& field, const QString& decoded, const QString& meaning,
                   const QString& colour) {
    html += QStringLiteral("<tr");
    if (!colour.isEmpty())
        html += QStringLiteral(" style='background:") + colour + QStringLiteral(";'");
    html += QStringLiteral("><td><b>") + esc(field) + QStringLiteral("</b></td><td>") + esc(decoded) +
            QStringLiteral("</td><td style='color:#555;'>") + esc(meaning) + QStringLiteral("</td></tr>");
}

// Relies on ltpiHexText giving two digits and one separator for each byte. Byte i then starts at 3
// * i, with its separator just before: for i = 16 the character at 47 becomes a line break. The
// length does not change.
QString ltpiHexLines(const quint8* bytes, int count) {
    QString s = ltpiHexText(bytes, count);
    for (int i = 16; i < count; i += 16)
        s[3 * i - 1] = QLatin1Char('\n');
    return s;
}

// Byte 0 of the payload selects the protocol (1 I2C, 2 UART, 3 GPIO) and byte 1 the form (1 or 2).
// Cells 0, 1 and 2 give channel, direction and event for the heading, cell 4 the status text. An
// empty result means that no document could be built.
QString ltpiFormatTunnelDetail(const quint8* a, int n, const PAReportRecord& record) {
    if (!a || n < 2 || (a[1] != 1 && a[1] != 2))
        return QString();
    const QString dir = ltpiCodeText(record.cells.toInt(1));
    const QString details = cellText(record, 4);
    // The status is found by a case-sensitive search of the status text, so its wording matters:
    // "ERROR" wins over "WARN", and neither means OK.
    const bool error = details.contains(QLatin1String("ERROR"));
    const bool warn = !error && details.contains(QLatin1String("WARN"));
    QString h = QStringLiteral("<html><body style='font-family:Consolas,monospace; font-size:9pt;'>"
                               "<div style='background:#D4E6F1; padding:4px;'><b>");
    h += esc(ltpiCodeText(record.cells.toInt(0))) + QStringLiteral(" &middot; ") + esc(dir) +
         QStringLiteral(" &middot; ") + esc(ltpiCodeText(record.cells.toInt(2))) + QStringLiteral("</b><br>");
    h += QStringLiteral("Status: <b style='color:%1'>%2</b></div>")
             .arg(error  ? QStringLiteral("#C62828")
                  : warn ? QStringLiteral("#B26A00")
                         : QStringLiteral("#1B7F3A"),
                  error  ? QStringLiteral("ERROR")
                  : warn ? QStringLiteral("WARNING")
                         : QStringLiteral("OK"));
    h += QStringLiteral(
        "<table width='100%' cellspacing='0' cellpadding='3' border='1' "
        "style='border-collapse:collapse;'>"
        "<tr style='background:#EEEEEE;'><th>Field</th><th>Decoded</th><th>Debug meaning</th></tr>");
    const bool tx = dir == QLatin1String("Tx");
    // The combinations not listed, such as I2C with form 2, leave built false, as does a payload
    // too short for its section. The heading made so far is then dropped.
    bool built = false;
    if (a[0] == 1 && a[1] == 1)
        built = i2cSection(h, a, n);
    else if (a[0] == 2 && a[1] == 2)
        built = uartBurstSection(h, a, n, tx);
    else if (a[0] == 2 && a[1] == 1)
        built = uartEventSection(h, a, n, tx);
    else if (a[0] == 3 && a[1] == 2)
        built = gpioCombinedSection(h, a, n);
    else if (a[0] == 3 && a[1] == 1)
        built = gpioSeparateSection(h, a, n);
    if (!built)
        return QString();
    h += QStringLiteral("</table><p style='color:#666;'>") + esc(details) +
         QStringLiteral("</p></body></html>");
    return h;
}

// The record is found by the row of index alone; the key and payload arguments are ignored. False
// means there is nothing to show.
bool ltpiFormatDetail(const cPALTPI_FWData* decoder, PARecordList* records, quint32, const QByteArray*,
                      const QModelIndex* index, QString* text) {
    if (!records || !index || !text)
        return false;
    PAReportRecord rec;
    if (!copyRecord(decoder, records, index->row(), &rec))
        return false;
    // A null cell becomes -1, outside the channel range, and so takes the frame path. Frame
    // records hold a lane code there, 0 for Tx.
    const int channel = rec.cells.isNull(0) ? -1 : rec.cells.toInt(0);
    int n = 0;
    const uchar* cell = nullptr;
    // Tunnel records carry a channel code from 16 to 24. Their cell 5 is a lead byte 3 followed by
    // the payload; at least 3 bytes leave the two that ltpiFormatTunnelDetail needs to choose a
    // section.
    if (channel >= kLtpiCodeChannelFirst && channel <= kLtpiCodeChannelLast) {
        // The payload would start inside the array: the record's own cell
        // is read.
        if (!rec.cells.bytesView(5, &cell, &n) || n < 3 || cell[0] != 3)
            return false;
        *text = ltpiFormatTunnelDetail(cell + 1, n - 1, rec);
        return !text->isEmpty();
    }
    // The frame starts at offset 6 of cell 3, so 6 + 16 = 22 bytes are the minimum that lets
    // frameDocument read byte 15.
    if (!rec.cells.bytesView(3, &cell, &n) || n < 22 || cell[0] != 3)
        return false;
    *text = frameDocument(decoder, rec, cell + 6);
    return true;
}
