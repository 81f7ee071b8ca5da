/*
 * Packs the data of a tunnel record into a tagged byte cell and later turns such a cell into
 * display text. ltpiTunnelTextCell writes a four-byte prefix (tag, event code, mode) ahead of the
 * array; ltpiTunnelText checks the tag and hands the array, chosen by its first byte, to the I2C,
 * UART or GPIO formatter. No state is kept between calls: what a text needs is in the cell, so the
 * code that fills the array and these readers must agree on its byte offsets. A short or unknown
 * array gives an empty string.
 */
#include "engine/pa/protocols/ltpi/LTPITunnels.h"

#include <QtEndian>

#include <algorithm>

namespace {
QString hexDigits(quint32 v, int digits) {
    return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}
QString plural(int n) {
    return n == 1 ? QString() : QStringLiteral("s");
}

struct I2cEnd {
    const char* name;
    const char* tail;
    const char* mark;
};
// Kinds other than 1 and 2 read as STOP, so any byte in the blob gives a usable result. name goes
// into the combined status, tail ends the combined value, and mark opens the text of a boundary
// event.
I2cEnd i2cEnd(int kind) {
    if (kind == 1)
        return {"Repeated START", " | Sr", "Sr"};
    if (kind == 2)
        return {"Capture end", " | END", "END"};
    return {"STOP", " | P", "P"};
}

// a: the I2C blob header, then the bytes the text shows; tail: what follows
// the header in the cell (the status cell's full acknowledge count).
QString i2cText(bool status, int code, int mode, const quint8* a, int n) {
    // The header fields below reach up to a[9], so a blob shorter than the header cannot be read.
    if (n < kLtpiI2cBlobHeader)
        return QString();
    const int count = qFromLittleEndian<quint16>(a + 8);
    const bool nackSeen = a[4] & 1;
    const bool nackEndRead = a[4] & 2;
    // 0xFF means that no NACK was recorded. Otherwise 0 is the address byte and k is data byte k -
    // 1.
    const int firstNack = a[6] == 0xFF ? -1 : a[6];
    const I2cEnd end = i2cEnd(a[7]);
    const char* letter = a[3] == 1 ? "R" : a[3] == 0 ? "W" : "?";
    const QString header =
        QStringLiteral("S | 0x%1 %2").arg(hexDigits(a[2], 2), QLatin1String(letter)).toUpper();
    const int low = code & 0xFF;
    const int index = (code >> 8) & 0xFF;
    // Any mode except 2 is shown as combined.
    const bool combined = mode != 2;
    // Here one record describes the whole transaction: the value cell lists address, data and
    // ending, the status cell the acknowledge result. In separate mode the address event gets its
    // own text further down, while read and write events fall through to the empty string.
    if (combined && (low == kLtpiEvRead || low == kLtpiEvWrite || low == kLtpiEvAddress)) {
        if (!status) {
            QString v = header;
            if (count > 0) {
                // Bounded by the stored bytes as well as by 16, so a count larger than the data
                // cannot read past the array. With 20 bytes stored, 16 are listed and " ... +4"
                // follows.
                const int shown = qMin(qMin(count, 16), n - kLtpiI2cBlobHeader);
                v += QLatin1String(" | [") + ltpiHexText(a + kLtpiI2cBlobHeader, shown);
                if (count > 16)
                    v += QStringLiteral(" ... +%1").arg(count - 16);
                v += QLatin1Char(']');
            }
            return v + QLatin1String(end.tail);
        }
        // A status cell may carry the count as two bytes after the header, for example 2C 01 for
        // 300. Without them the single byte a[5] is used, which cannot exceed 255.
        const int acks = n >= kLtpiI2cBlobHeader + 2 ? qFromLittleEndian<quint16>(a + kLtpiI2cBlobHeader) : a[5];
        QString ack;
        // A recorded NACK outranks the one that normally ends a read, and only the former makes
        // the status an error. A firstNack of 3 is reported as data[2].
        if (nackSeen)
            ack = firstNack > 0 ? QStringLiteral("NACK at data[%1]").arg(firstNack - 1)
                                : QStringLiteral("NACK at address");
        else
            ack = nackEndRead ? QStringLiteral("NACK(end, normal)") : QStringLiteral("ACK");
        QString summary = QStringLiteral("%1 | %2 data byte%3 | %4")
                              .arg(ack)
                              .arg(count)
                              .arg(plural(count), QLatin1String(end.name));
        if (acks > 0)
            summary += QStringLiteral(" | %1 ACK event%2").arg(acks).arg(plural(acks));
        return ltpiStatusText(nackSeen, summary);
    }
    // Reached in separate mode only. The address is in error just when it was itself refused; a
    // NACK on a later data byte is left to that byte's own record.
    if (low == kLtpiEvAddress) {
        const bool x = nackSeen && firstNack == 0;
        return status ? ltpiStatusText(x, x ? QStringLiteral("NACK") : QStringLiteral("ACK")) : header;
    }
    if (low == kLtpiEvData) {
        if (!status)
            return n > kLtpiI2cBlobHeader
                       ? QStringLiteral("0x%1").arg(hexDigits(a[kLtpiI2cBlobHeader], 2)).toUpper()
                       : QString();
        // The event code carries the data index in its second byte: 0x0223 is a data event (0x23)
        // for index 2, which is marked NACK when firstNack is 3. The final byte of a read ended by
        // the master shows the normal NACK and stays OK.
        const bool y = nackSeen && firstNack == index + 1;
        const QString text = y                                     ? QStringLiteral("NACK")
                             : (nackEndRead && index == count - 1) ? QStringLiteral("NACK(end, normal)")
                                                                   : QStringLiteral("ACK");
        return ltpiStatusText(y, text);
    }
    if (low == kLtpiEvStop || low == kLtpiEvRepeatedStart || low == kLtpiEvCaptureEnd) {
        if (status)
            return QStringLiteral("OK | transaction boundary");
        return QStringLiteral("%1 | %2 byte%3").arg(QLatin1String(end.mark)).arg(count).arg(plural(count));
    }
    return QString();
}

// The status pieces a UART character's or burst's flags add to text.
QString uartStatus(int flags, QString text) {
    // Each piece is put in front of the last, so the text reads in the reverse of the test order:
    // flags 3 give "ERROR | Framing ERR | Parity ERR | ...".
    if (flags & kLtpiUartParityError)
        text.prepend(QLatin1String("Parity ERR | "));
    if (flags & kLtpiUartFramingError)
        text.prepend(QLatin1String("Framing ERR | "));
    if (flags & kLtpiUartStopMissing)
        text.prepend(QLatin1String("stop bit not captured | "));
    // A parity or framing error outranks a missing stop bit, which alone is a warning.
    const char* prefix = (flags & (kLtpiUartParityError | kLtpiUartFramingError)) ? "ERROR | "
                         : (flags & kLtpiUartStopMissing)                         ? "WARN | "
                                                                                  : "OK | ";
    return QLatin1String(prefix) + text;
}

// A character as hex digits: three for nine data bits, the ninth bit first.
QString uartCharHex(int value, int dataBits) {
    return hexDigits(quint32(value), dataBits == 9 ? 3 : 2);
}

QString uartText(bool status, const quint8* a, int n) {
    // Array type 1 holds a single event, with a[2] telling a character, a flow control level or a
    // decoder notice. The baud rate sits in bytes 10 to 13, hence the minimum of 14.
    if (n >= 14 && a[1] == 0x01) {
        const QString config = ltpiUartConfigText(int(qFromLittleEndian<quint32>(a + 10)), a[5], a[6], a[7]);
        switch (a[2]) {
        case 0: {
            const int flags = a[4];
            if (status)
                return uartStatus(flags, config);
            // a[3] has room for eight bits only, so the ninth comes from the flags: 0x41 with the
            // ninth bit set and nine data bits shows as 0x141 'A'. The quoted character is taken
            // from the low eight bits.
            const int value = a[3] | ((flags & kLtpiUartNinthBit) ? 0x100 : 0);
            const QChar c = a[3] >= 0x20 && a[3] <= 0x7E ? QChar(a[3]) : QChar('.');
            return QStringLiteral("0x%1 '%2'").arg(uartCharHex(value, a[5])).arg(c);
        }
        case 1:
            return status ? ltpiStatusText(false, QLatin1String("RTS/CTS | ") + config)
                          : (a[3] ? QStringLiteral("High") : QStringLiteral("Low"));
        case 2:
            return status ? ltpiStatusText(false, QLatin1String("WARN | bit clock unavailable | ") + config)
                          : QStringLiteral("Byte reconstruction unavailable");
        default:
            return QString();
        }
    }
    if (n >= kLtpiUartBurstHeader && a[1] == 0x02) {
        const int count = qFromLittleEndian<quint16>(a + 14);
        const int flags = a[3];
        if (status)
            return uartStatus(
                flags, QStringLiteral("%1 byte%2 | %3")
                           .arg(count)
                           .arg(plural(count), ltpiUartConfigText(int(qFromLittleEndian<quint32>(a + 10)), a[4], a[5], a[6])));
        // The count comes from the cell too, so it is limited to the bytes that really follow the
        // header.
        const int shown = qMin(count, n - kLtpiUartBurstHeader);
        const quint8* bytes = a + kLtpiUartBurstHeader;
        QString hex;
        // The burst has one flags byte, so its ninth bit is applied to every character listed.
        if (a[4] == 9) {
            for (int i = 0; i < shown; ++i) {
                if (i)
                    hex += QLatin1Char(' ');
                hex += uartCharHex(bytes[i] | ((flags & kLtpiUartNinthBit) ? 0x100 : 0), 9);
            }
        } else {
            hex = ltpiHexText(bytes, shown);
        }
        return QStringLiteral("HEX [%1] | ASCII \"%2\"").arg(hex, ltpiAsciiText(bytes, shown));
    }
    return QString();
}

QString gpioText(bool status, int code, const quint8* a, int n) {
    // Array type 2 holds a frame's LL and NL words together, both with their previous values.
    if (n >= 12 && a[1] == 0x02) {
        const int fc = a[2];
        const int flags = a[3];
        const quint16 prevLL = qFromLittleEndian<quint16>(a + 4), ll = qFromLittleEndian<quint16>(a + 6), prevNL = qFromLittleEndian<quint16>(a + 8), nl = qFromLittleEndian<quint16>(a + 10);
        if (!status)
            return QStringLiteral("LL 0x%1 -> 0x%2 | NL[%3] 0x%4 -> 0x%5")
                .arg(hexDigits(prevLL, 4), hexDigits(ll, 4))
                .arg(fc)
                .arg(hexDigits(prevNL, 4), hexDigits(nl, 4))
                .toUpper();
        QString details = QStringLiteral("Frame #%1").arg(fc);
        // A full baseline hides the note on a new NL slice, while the change lists for LL and NL
        // are added independently of it.
        if (flags & 1)
            details += QLatin1String(" | new baseline");
        else if (flags & 8)
            details += QLatin1String(" | NL new slice baseline");
        if (flags & 2)
            details += QLatin1String(" | LL: ") + ltpiBitChangeText(ll, prevLL);
        if (flags & 4)
            details += QLatin1String(" | NL: ") + ltpiBitChangeText(nl, prevNL);
        return ltpiStatusText(false, details);
    }
    if (n >= 8 && a[1] == 0x01) {
        const int low = code & 0xFF;
        const bool first = low == kLtpiEvLLInitial || low == kLtpiEvNLInitial;
        const bool nlWord = a[2] != 0;
        const quint16 now = qFromLittleEndian<quint16>(a + 3);
        // The array stores the current word and a mask of changed bits, so XOR restores the old
        // word: now 0x0005 with mask 0x0004 gives 0x0001. The words start at odd offsets, which
        // qFromLittleEndian accepts.
        const quint16 old = quint16(now ^ qFromLittleEndian<quint16>(a + 5));
        const int fc = a[7];
        if (status)
            return ltpiStatusText(
                false, first ? QStringLiteral("Frame #%1 | baseline").arg(fc)
                             : QStringLiteral("Frame #%1 | %2").arg(fc).arg(ltpiBitChangeText(now, old)));
        QString v;
        if (!nlWord)
            v = first ? QStringLiteral("0x%1").arg(hexDigits(now, 4))
                      : QStringLiteral("0x%1 -> 0x%2").arg(hexDigits(old, 4), hexDigits(now, 4));
        else
            v = first
                    ? QStringLiteral("NL[%1] = 0x%2").arg(fc).arg(hexDigits(now, 4))
                    : QStringLiteral("NL[%1] 0x%2 -> 0x%3").arg(fc).arg(hexDigits(old, 4), hexDigits(now, 4));
        return v.toUpper();
    }
    return QString();
}
} // namespace

// Replaces each unusable setting by a default instead of failing: baud 0 becomes 9600, 10 data
// bits become 8, and a stop bit setting other than 2 becomes 1.
LtpiUartConfig ltpiUartConfig(int baud, int dataBits, int parity, int stopBits, int idlePolarity) {
    LtpiUartConfig c;
    c.baud = baud <= 0 ? 9600 : baud;
    c.dataBits = dataBits >= 5 && dataBits <= 9 ? dataBits : 8;
    c.parity = parity >= 0 && parity <= 4 ? parity : 0;
    c.stopBits = stopBits == 2 ? 2 : 1;
    c.idleHigh = idlePolarity != 0;
    return c;
}

QString ltpiStatusText(bool error, const QString& text) {
    QString s = error ? QStringLiteral("ERROR") : QStringLiteral("OK");
    if (!text.isEmpty())
        s += QLatin1String(" | ") + text;
    return s;
}

QString ltpiUartConfigText(int baud, int dataBits, int parity, int stopBits) {
    // The parity number is an index into these letters, so 115200, 7, 2, 1 reads "115200 baud
    // 7E1". A number outside 0 to 4 shows as N.
    const char letters[] = "NOEMS";
    const char p = parity >= 0 && parity <= 4 ? letters[parity] : 'N';
    return QStringLiteral("%1 baud %2%3%4").arg(baud).arg(dataBits).arg(QLatin1Char(p)).arg(stopBits);
}

QString ltpiHexText(const quint8* bytes, int n) {
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(n * 3);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QLatin1Char(digits[bytes[i] >> 4]);
        s += QLatin1Char(digits[bytes[i] & 15]);
    }
    return s;
}

QString ltpiAsciiText(const quint8* bytes, int n) {
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? QLatin1Char(char(bytes[i])) : QLatin1Char('.');
    return s;
}

QString ltpiBitChangeText(quint16 now, quint16 old) {
    // XOR leaves a 1 for each bit that differs. With now 0x0002 and old 0x0008 the difference is
    // 0x000A, so bit 1 rose and bit 3 fell.
    const quint16 d = quint16(now ^ old);
    int bits = 0;
    for (int i = 0; i < 16; ++i)
        bits += (d >> i) & 1;
    if (bits == 0)
        return QString();
    if (bits > 8)
        return QStringLiteral("changed 0x%1").arg(hexDigits(d, 4)).toUpper();
    QString s;
    for (int i = 0; i < 16; ++i) {
        if (!((d >> i) & 1))
            continue;
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += QStringLiteral("bit%1").arg(i);
        s += QChar((now >> i) & 1 ? 0x2191 : 0x2193);
    }
    return s;
}

QByteArray ltpiTunnelTextCell(quint8 tag, int eventCode, int mode, const quint8* a, int n, const quint8* b,
                              int m) {
    // The buffer starts uninitialised, and the prefix and the two copies fill it exactly, so n and
    // m must not be negative. A pointer may be null when its length is 0. Event code bits above
    // the low 16 are dropped.
    QByteArray cell(4 + n + m, Qt::Uninitialized);
    auto* p = reinterpret_cast<quint8*>(cell.data());
    p[0] = tag;
    p[1] = quint8(eventCode);
    p[2] = quint8(eventCode >> 8);
    p[3] = quint8(mode);
    if (n > 0)
        std::copy(a, a + n, p + 4);
    if (m > 0)
        std::copy(b, b + m, p + 4 + n);
    return cell;
}

QString ltpiTunnelText(const quint8* cell, int n) {
    // Five bytes are the prefix and the array's type byte, the least that the dispatch below
    // reads.
    if (!cell || n < 5 || (cell[0] != kLtpiValueTextTag && cell[0] != kLtpiStatusTextTag))
        return QString();
    const bool status = cell[0] == kLtpiStatusTextTag;
    const int code = cell[1] | (cell[2] << 8);
    const quint8* a = cell + 4;
    const int len = n - 4;
    switch (a[0]) {
    case 0x01:
        return i2cText(status, code, cell[3], a, len);
    case 0x02:
        return uartText(status, a, len);
    case 0x03:
        return gpioText(status, code, a, len);
    default:
        return QString();
    }
}
