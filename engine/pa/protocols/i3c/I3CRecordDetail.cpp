/*
 * Builds the HTML detail text of one report row. The row's raw cell holds a small header, the data
 * bytes, one symbol code per data byte and a list of flag bytes; i3cBuildRecordDetail checks it
 * through rawOf and then walks the symbols in order. Each symbol kind appends its own lines, and
 * command payload bytes go to the decoder chosen for the command code. The walk carries state from
 * symbol to symbol: the address byte, the running CRC, the counters into the flags and the
 * decoder's int. Error texts and a raw byte dump close the page.
 */
#include "engine/pa/protocols/i3c/I3CRecordDetail.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i3c/CccPayloadDecoder.h"
#include "engine/pa/protocols/i3c/I3CIdentity.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/pa/protocols/i3c/cI3CStat.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <QMutexLocker>
#include <QStringList>

namespace {
constexpr quint32 kRed = 0xC80000;
const char kR1[] = "\n===============================\n";
const char kR2[] = "\n===============================\n\n";
const char kR3[] = "\n\n===============================\n\n";

// The mask keeps the output at two digits for any int.
QString hex2(int v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
QString bits2(int v) {
    return QStringLiteral("%1%2").arg((v >> 1) & 1).arg(v & 1);
}
QString tbit(int bit) {
    return bit ? QStringLiteral("T1") : QStringLiteral("T0");
}

// The RAW(h) bytes of a row when they hold a whole record.
QByteArray rawOf(const PAReportRecord& r, int cell) {
    // The view points into the record's cells. The function returns a deep copy, so the bytes
    // outlive the record, which in definingByte is a local of the loop.
    const uchar* p = nullptr;
    int n = 0;
    if (!r.cells.bytesView(cell, &p, &n) || n < 11)
        return QByteArray();
    // Header bytes: 1 is the number of data bytes, 2 to 4 are the counts for preamble, parity and
    // acknowledge flags. After the 11 header bytes come the data, as many symbols, and the flags,
    // whose length is the larger of counts 2 and 4. With 3 data bytes and counts of 0 and 3, at
    // least 11 + 6 + 3 = 20 bytes are needed.
    const int nd = p[1], nA = p[2], nK = p[4];
    if (p[0] != 3 || n < 11 + 2 * nd + qMax(nA, nK))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

QString cellText(const PAReportRecord& r, int cell) {
    return r.cells.isNull(cell) ? QString() : r.cells.value(cell).toString();
}

// The defining byte of a GETSTATUS, GETMXDS or GETCAPS part: the third data
// byte of the row of the same transfer that carried the command.
int definingByte(const cPAI3C_FWData* decoder, PARecordList* list, int row, int cell) {
    // Searches upwards through at most 256 earlier rows, so a list without the command row cannot
    // make the search long. A row that cannot be copied ends it with -1.
    for (int i = row - 1; i >= 0 && i >= row - 256; --i) {
        PAReportRecord r;
        if (!paCopyRecord(decoder, list, i, &r))
            return -1;
        const QByteArray raw = rawOf(r, cell);
        if (raw.isEmpty())
            continue; // an HDR restart or exit row
        // Bytes 6 and 7 are the part's number within the transfer, high byte first; 0 marks the
        // row that carried the command.
        if ((uchar(raw[6]) << 8 | uchar(raw[7])) != 0)
            continue; // an earlier part of the same transfer
        // Data byte 0 is the address, 1 the command and 2 the defining byte, so more than two
        // bytes must be present. -1 tells the decoders that there was none.
        return uchar(raw[1]) > 2 ? uchar(raw[11 + 2]) : -1;
    }
    return -1;
}
} // namespace

bool i3cBuildRecordDetail(const cPAI3C_FWData* decoder, PARecordList* list, int row, int rawColumn,
                          QString* out) {
    if (!out)
        return false;
    // Cells are numbered one lower than the view's columns.
    const int cell = rawColumn - 1;
    PAReportRecord rec;
    const bool haveRow = paCopyRecord(decoder, list, row, &rec);
    const int type = haveRow && !rec.cells.isNull(0) ? rec.cells.toInt(0) : -1;
    // Handled ahead of the raw bytes, because these rows have none and would otherwise end in the
    // "no detail data" text.
    if (type == I3CKind::kHdrRestartRow || type == I3CKind::kHdrExitRow) {
        QString t =
            colourHtml(boldHtml(htmlText(i3cTypeName(type))), i3cRecordTypeColor(type)) + QLatin1String(kR2);
        if (type == I3CKind::kHdrRestartRow)
            t += QStringLiteral("  Phase    : Repeated START inside HDR transaction\n"
                                "  Meaning  : Master keeps the bus and re-addresses\n"
                                "             without releasing HDR mode.\n");
        else
            t += QStringLiteral("  Phase    : HDR Exit pattern + STOP\n"
                                "  Meaning  : Bus exits HDR mode and returns to SDR.\n"
                                "             Subsequent transactions resume as SDR.\n");
        t += QLatin1String(kR1);
        *out = monospaceHtml(t);
        return true;
    }
    const QByteArray raw = haveRow ? rawOf(rec, cell) : QByteArray();
    // A missing row and an incomplete record both end here. The answer is still true because a
    // text was produced; false is returned for a null out alone.
    if (raw.isEmpty()) {
        *out = monospaceHtml(QStringLiteral("(no detail data available)\n"));
        return true;
    }
    // p points into raw, which must therefore stay alive and unchanged for the whole walk.
    const uchar* p = reinterpret_cast<const uchar*>(raw.constData());
    const int nd = p[1], nA = p[2], nP = p[3], nK = p[4];
    const int m = qMax(nA, nK);
    const int restartCount = p[6] << 8 | p[7];
    const int kind = p[8];
    const int ccc = p[10];
    auto byteAt = [&](int k) { return int(p[11 + k]); };
    auto symAt = [&](int k) { return int(p[11 + nd + k]); };
    // One flag byte carries up to three bits: bit 0 is the acknowledge or T-bit, bit 1 a parity
    // bit and bit 2 a preamble bit. An index past the list reads 0, so code that must tell a
    // missing flag from a 0 compares its counter with the matching count first.
    auto flagAt = [&](int k) { return k < m ? int(p[11 + 2 * nd + k]) : 0; };
    const quint32 colour = i3cRecordTypeColor(kind);

    QString t = colourHtml(boldHtml(htmlText(i3cTypeName(kind))), colour);
    if (ccc != 0xFF)
        t += QStringLiteral(" - ") + colourHtml(boldHtml(htmlText(i3cCccName(ccc))), colour);
    t += QLatin1String(kR1) + QLatin1Char('\n');

    int state = -1;
    // For these three commands the meaning of the reply depends on the defining byte. A later part
    // of the transfer does not contain it and has to look it up in the command's row; the
    // command's own row reads it from its third byte.
    if (ccc == 0x90 || ccc == 0x94 || ccc == 0x95)
        state = restartCount > 0 ? definingByte(decoder, list, row, cell) : (nd > 2 ? byteAt(2) : -1);
    const CccPayloadDecoder payload = i3cPayloadDecoderFor(ccc);
    int addressByte = 0;
    // words numbers the HDR words for display. preIdx and parIdx count them for the flag lookup,
    // and ackIdx counts address, command and data symbols against nK. prev starts at -1 so that
    // the first symbol gets its heading, and crc starts at the CRC-5 seed 0x1F.
    int words = 0, preIdx = 0, parIdx = 0, ackIdx = 0, prev = -1, crc = 0x1F;
    QByteArray entdaa;
    QByteArray dump;
    bool leading = true;
    // The cell may carry marker bits above the code, so its low byte is taken; the code in the raw
    // header serves when the cell is null.
    const int commandCell = !rec.cells.isNull(1) ? (rec.cells.toInt(1) & 0xFF) : ccc;
    // There is no step in the loop header: each case must move k forward itself, by one symbol or
    // by the two bytes of an HDR word, or the walk would not end.
    for (int k = 0; k < nd;) {
        const int sym = symAt(k);
        const int b = byteAt(k);
        // Runs once, at the first symbol that is neither address nor command. A record made of
        // those two alone leaves the dump empty.
        if (leading && sym != I3CSymbol::kAddress && sym != I3CSymbol::kCcc) {
            leading = false;
            dump = raw.mid(11 + k, nd - k); // the payload: what follows address and CCC
        }
        switch (sym) {
        case I3CSymbol::kAddress: {
            const int ack = flagAt(k) & 1;
            t += QStringLiteral("  Address  : %1\n").arg(htmlText(cellText(rec, 3)));
            t += QStringLiteral("  R/W      : %1 (%2)\n").arg((b & 1) ? "Read" : "Write").arg(b & 1);
            t += QStringLiteral("  ACK      : %1\n").arg(ack);
            // The low bit is R/W and the upper seven are the address: 0x13 is a read at address
            // 0x09.
            const int address = b >> 1;
            // The limits keep out address 0 and the broadcast address 0x7E (126), and bound the
            // index into entdaaTargets.
            if (kind != I3CKind::kPrivate && address >= 1 && address <= 125 && decoder) {
                I3CEntdaaTarget target;
                {
                    // The entry is copied while the statistic's mutex is held and formatted after
                    // its release. Without a statistic the locker gets null and locks nothing.
                    QMutexLocker lock(decoder->stat() ? decoder->stat()->mutex() : nullptr);
                    target = decoder->entdaaTargets[address];
                }
                if (target.valid) {
                    t += QStringLiteral("  Target   : assigned in ENTDAA Round %1\n").arg(target.round);
                    t += QStringLiteral("    PID    : %1 %2 %3 %4 %5 %6\n")
                             .arg(hex2(target.pid[0]), hex2(target.pid[1]), hex2(target.pid[2]),
                                  hex2(target.pid[3]), hex2(target.pid[4]), hex2(target.pid[5]));
                    t += QStringLiteral("    BCR    : %1h\n").arg(hex2(target.bcr));
                    t += QStringLiteral("    DCR    : %1h\n").arg(hex2(target.dcr));
                }
            }
            // Kept for the data symbols that follow: the private branch needs the R/W bit to know
            // whether the T-bit is parity.
            addressByte = b;
            // SETDASA's decoder expects the raw address byte in state, R/W bit included.
            if (ccc == 0x87)
                state = b;
            ++ackIdx;
            ++k;
            break;
        }
        case I3CSymbol::kCcc: {
            const int c = commandCell;
            t += QStringLiteral("\n") + colourHtml(boldHtml(htmlText(i3cCccName(c))), colour) +
                 QStringLiteral(" (CCC %1h)\n").arg(hex2(c));
            t += QStringLiteral("  T-bit    : %1\n").arg(tbit(flagAt(k) & 1));
            static const char* const kLatency[4] = {"(no latency requirement)", "(~1us latency tolerance)",
                                                    "(~100us latency tolerance)",
                                                    "(~10ms latency tolerance)"};
            // The broadcast and direct forms differ by 0x80, and the distance from the first code
            // is the activity state: 0x84 is state 2, about 100us.
            if (c >= 0x02 && c <= 0x05)
                t += QStringLiteral("  Enter Activity State %1 %2\n").arg(c - 0x02).arg(kLatency[c - 0x02]);
            else if (c >= 0x82 && c <= 0x85)
                t += QStringLiteral("  Enter Activity State %1 [Direct] %2\n")
                         .arg(c - 0x82)
                         .arg(kLatency[c - 0x82]);
            else if (c == 0x06)
                t += QStringLiteral("  Reset Dynamic Address Assignment\n");
            else if (c == 0x86)
                t += QStringLiteral("  Reset Dynamic Address Assignment [Direct]\n");
            else if (c == 0x29)
                t += QStringLiteral("  Set All Addresses to Static Address\n");
            ++ackIdx;
            ++k;
            break;
        }
        case I3CSymbol::kData:
            // ENTDAA data is a stream of 72 bits, stored as eight symbols of eight bits plus a
            // ninth bit in the flag. Nothing is printed until all eight have arrived, so a shorter
            // record shows its bytes in the dump alone.
            if (ccc == 0x07) {
                entdaa.append(char(b));
                entdaa.append(char(flagAt(k) & 1));
                if (entdaa.size() == 16) {
                    quint8 e[9] = {};
                    int bit = 0;
                    // Puts the nine bits of each symbol back in line, highest first: the first
                    // symbol fills e[0] and the top bit of e[1], and the second starts at bit 9,
                    // mask 0x40 of e[1]. The result is six PID bytes, BCR, DCR and the address
                    // byte with its parity.
                    for (int i = 0; i < 8; ++i) {
                        const int v = uchar(entdaa[2 * i]) << 1 | uchar(entdaa[2 * i + 1]);
                        for (int j = 8; j >= 0; --j, ++bit)
                            if ((v >> j) & 1)
                                e[bit / 8] |= quint8(0x80 >> (bit % 8));
                    }
                    i3cDescribePid(decoder, e, &t);
                    i3cDescribeBcr(decoder, e[6], &t);
                    i3cDescribeDcr(decoder, e[7], &t);
                    i3cDescribeDynamicAddress(decoder, e[8], &t);
                    t += QLatin1Char('\n');
                    // Replaces the dump taken earlier with the regrouped PID, BCR and DCR; the
                    // ninth byte, the address, is left out.
                    dump = QByteArray(reinterpret_cast<const char*>(e), 8);
                    k = nd; // the walk ends with the regrouped bytes
                    break;
                }
                ++k;
                break;
            }
            if (payload) {
                // Decoders count from the first byte after the header symbols. The command's own
                // record starts with address and command, so k = 2 becomes index 0; a later target
                // record starts with the address alone, so k = 1 becomes index 0.
                const int i = restartCount == 0 ? k - 2 : k - 1;
                // state is passed by address and lives across the loop, so a defining byte stored
                // by one call is there for the next bytes.
                payload(decoder, kind, restartCount, i, b, &state, &t);
                if (ackIdx < nK)
                    t += QStringLiteral(", %1\n").arg(tbit(flagAt(k) & 1));
            } else if (kind == I3CKind::kPrivate) {
                const int bit = flagAt(k) & 1;
                QString line = hex2(b) + QStringLiteral(", ") + tbit(bit);
                // On a write the T-bit is odd parity over the byte: 0x03 has two ones and needs
                // T1, so T0 is marked as TE2. On a read the T-bit has another meaning and is not
                // tested. Without a stored flag the bit would read 0 and could raise a false
                // error, hence the test against nK.
                if ((addressByte & 1) == 0 && ackIdx < nK && ((qPopulationCount(quint32(b)) + bit) & 1) == 0)
                    line = colourHtml(line + QStringLiteral(" (TE2 Error)"), kRed);
                t += QStringLiteral("\n") + line + QStringLiteral("\n");
            } else {
                t += QStringLiteral("\n") + hex2(b);
                // In this plain listing the same flag bit is shown as an acknowledge: 1 is NACK, 0
                // is ACK.
                if (ackIdx < nK)
                    t += (flagAt(k) & 1) ? QStringLiteral(", NACK") : QStringLiteral(", ACK");
                t += QLatin1Char('\n');
            }
            ++ackIdx;
            ++k;
            break;
        case I3CSymbol::kHdrCmd:
        case I3CSymbol::kHdrData:
        case I3CSymbol::kHdrCrc: {
            // An HDR word takes two bytes. A single byte left at the end stops the walk, since the
            // next position already belongs to the symbols.
            if (k + 1 >= nd) {
                k = nd;
                break;
            }
            const int b2 = byteAt(k + 1);
            // Word n takes its two preamble bits from flags 2n and 2n + 1, the first being the
            // high bit: 1 then 0 gives 2, shown as "10". -1 means that no bits are stored and the
            // line is left out. Parity below works the same way with bit 1 of the flags.
            const int pre =
                preIdx < nA ? ((flagAt(2 * preIdx) >> 2) & 1) << 1 | ((flagAt(2 * preIdx + 1) >> 2) & 1) : -1;
            const int par =
                parIdx < nP ? ((flagAt(2 * parIdx) >> 1) & 1) << 1 | ((flagAt(2 * parIdx + 1) >> 1) & 1) : -1;
            if (sym == I3CSymbol::kHdrCrc) {
                if (prev != sym)
                    t += QStringLiteral("\n") +
                         colourHtml(boldHtml(QStringLiteral("CRC-5 Checksum")), colour) +
                         QStringLiteral("\n");
                // The five CRC bits span both bytes, the low four of the first and the top one of
                // the second: C5 80 gives 0x0A | 1 = 0x0B.
                const int received = ((b << 1) & 0x1F) | (b2 >> 7);
                // crc covers the command and data words walked so far; the CRC word itself is not
                // added.
                const bool bad = received != crc;
                QString lines =
                    QStringLiteral("  Received : %1h (raw word %2 %3)\n")
                        .arg(hex2(received), hex2(b), hex2(b2)) +
                    QStringLiteral("  Computed : %1h%2\n").arg(hex2(crc), bad ? "    [CRC MISMATCH]" : "");
                t += bad ? colourHtml(boldHtml(lines), kRed) : lines;
                if (pre >= 0)
                    t += QStringLiteral("  Preamble : %1\n").arg(bits2(pre));
            } else {
                const quint16 word = quint16(b << 8 | b2);
                // Command and data words share one numbering, so the first data word after a
                // single command word is #2.
                ++words;
                // Without stored parity bits a word is never marked as bad. The CRC below takes in
                // every word, a bad one too.
                const bool bad = par >= 0 && i3cDdrParityError(word, quint8(par));
                crc = i3cCrc5(crc, word);
                if (sym == I3CSymbol::kHdrCmd) {
                    // A heading appears when the symbol kind changes, so a run of words of one
                    // kind shares a single heading.
                    if (prev != sym)
                        t += QStringLiteral("\n") + colourHtml(boldHtml(QStringLiteral("Command")), colour) +
                             QStringLiteral("\n");
                    const QString head = QStringLiteral("  Word #%1  : %2 %3%4\n")
                                             .arg(words)
                                             .arg(hex2(b), hex2(b2), bad ? "    [PARITY ERR]" : "");
                    t += bad ? colourHtml(boldHtml(head), kRed) : head;
                    if (pre >= 0)
                        t += QStringLiteral("  Preamble : %1\n").arg(bits2(pre));
                    if (par >= 0) {
                        const QString l =
                            QStringLiteral("  Parity   : %1%2\n").arg(bits2(par), bad ? "   (bad)" : "");
                        t += bad ? colourHtml(l, kRed) : l;
                    }
                    // Example: 0x8A12 is a read with command code 0A for target address 09 and
                    // parity adjust 0.
                    t += QStringLiteral("  [15]    R/W           : %1\n")
                             .arg((word & 0x8000) ? "Read" : "Write");
                    t += QStringLiteral("  [14:8]  Command Code  : %1h\n").arg(hex2((word >> 8) & 0x7F));
                    t += QStringLiteral("  [7:1]   Target Address: %1h\n").arg(hex2((word >> 1) & 0x7F));
                    t += QStringLiteral("  [0]     Parity Adjust : %1\n").arg(word & 1);
                } else {
                    if (prev != sym)
                        t += QStringLiteral("\n") + colourHtml(boldHtml(QStringLiteral("Data")), colour) +
                             QStringLiteral("\n");
                    QString line = QStringLiteral("  Word #%1 : %2 %3").arg(words).arg(hex2(b), hex2(b2));
                    if (pre >= 0)
                        line += QStringLiteral("   Preamble=%1").arg(bits2(pre));
                    if (par >= 0)
                        line += QStringLiteral("   Parity=%1").arg(bits2(par));
                    if (bad)
                        line += QStringLiteral("    [PARITY ERR]");
                    t += (bad ? colourHtml(boldHtml(line), kRed) : line) + QStringLiteral("\n");
                }
            }
            // Counted for each HDR word, the CRC included, to keep the flag lookup in step with
            // the words.
            ++preIdx;
            ++parIdx;
            k += 2;
            break;
        }
        // An unknown symbol code prints nothing but must still be stepped over.
        default:
            ++k;
            break;
        }
        prev = sym;
    }
    t += QLatin1String(kR3);
    // Cell 7 holds the row's error texts separated by semicolons. Each non-blank part becomes its
    // own red line, and a blank cell leaves out the whole section.
    const QString errors = cellText(rec, 7);
    if (!errors.trimmed().isEmpty()) {
        t += colourHtml(boldHtml(QStringLiteral("Errors")), kRed) + QStringLiteral("\n");
        for (const QString& part : errors.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                t += QStringLiteral("  ") +
                     colourHtml(QStringLiteral("- ") + htmlText(part.trimmed()), kRed) + QStringLiteral("\n");
        t += QLatin1String(kR2);
    }
    // Appended for every record that reaches this point, after the errors: the payload bytes, or
    // the regrouped identity bytes for a complete ENTDAA round.
    t += formatRawBytes(dump, 8, 0, QStringLiteral("[Raw Data]"), true, 0);
    *out = monospaceHtml(t);
    return true;
}
