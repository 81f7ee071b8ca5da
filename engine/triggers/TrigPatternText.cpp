/*
 * Writes bit patterns as text, checks typed entries and converts between pattern text and 32-bit
 * value and care masks. Entries wider than one bit are checked by a round trip: the text is
 * parsed, written back in the radix of its mark and compared. Character i of a pattern stands for
 * bit n - 1 - i throughout.
 */
#include "engine/triggers/TrigPatternText.h"

#include <QString>

#include <cstdio>
#include <cstring>

bool patternToText(const TrigPattern& pattern, char* text, int radix) {
    if (!text)
        return false;
    // The clamp keeps reads within the 64 characters whatever count the record holds.
    const int n = qBound(0, int(pattern.bitCount), 64);
    const char* bits = pattern.bits;
    // A group mixing don't-care with fixed bits has no digit of its own.
    bool mixed = false;
    // Groups are cut from the right, like the hex digits below, so a short group is the leftmost:
    // "1X01" is mixed, "XX0001" is not.
    for (int end = n; end > 0 && !mixed; end -= 4) {
        const int start = qMax(0, end - 4);
        int x = 0;
        for (int i = start; i < end; ++i)
            x += bits[i] == 'X';
        mixed = x != 0 && x != end - start;
    }
    if (radix == 2 || mixed) {
        std::memcpy(text, bits, size_t(n));
        text[n] = 'b';
        text[n + 1] = '\0';
        return true;
    }
    if (radix == 10) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            const int bit = n - 1 - i;
            // The guard drops bits from 32 up and keeps the shift defined.
            if (bits[i] == '1' && bit < 32)
                v |= 1u << bit;
        }
        std::snprintf(text, size_t(n) + 2, "%d", qint32(v));
        return true;
    }
    if (radix != 16) {
        text[0] = '\0';
        return true;
    }
    int out = 0;
    // The leftmost digit takes the leftover bits: n = 10 splits into 2, 4 and 4, so 1000000001
    // gives "201h".
    const int first = n % 4 ? n % 4 : 4;
    for (int start = 0, end = qMin(first, n); start < n; start = end, end = qMin(end + 4, n)) {
        // One character speaks for its group, since patterns with a mixed group have already
        // returned as binary.
        if (bits[start] == 'X') {
            text[out++] = 'X';
            continue;
        }
        int v = 0;
        for (int i = start; i < end; ++i)
            v = v * 2 + (bits[i] == '1');
        text[out++] = "0123456789ABCDEF"[v];
    }
    text[out++] = 'h';
    text[out] = '\0';
    return true;
}

bool patternTextValid(const QString& text, int bitWidth) {
    if (text.isEmpty())
        return true;
    if (bitWidth <= 0)
        return false;
    if (bitWidth == 1) {
        QString t = text;
        const QChar last = t.back().toUpper();
        // A lone b or h is not chopped, so it fails the test of the first character.
        if (t.size() > 1 && (last == QLatin1Char('B') || last == QLatin1Char('H')))
            t.chop(1);
        const QChar first = t.front().toUpper();
        if (first != QLatin1Char('0') && first != QLatin1Char('1') && first != QLatin1Char('X'))
            return false;
        return t.size() == 1 || (!t.contains(QLatin1Char('0')) && !t.contains(QLatin1Char('1')));
    }
    const auto stripZeros = [](QString s) {
        int i = 0;
        // The last character is kept, so "000" becomes "0" and not an empty text.
        while (i < s.size() - 1 && s[i] == QLatin1Char('0'))
            ++i;
        return s.mid(i);
    };
    const QString typed = stripZeros(text);
    TrigPattern p;
    std::memset(&p, 'X', sizeof p.bits);
    p.end = 0;
    std::memset(p.reserved, 0, sizeof p.reserved);
    p.bitCount = qMin(bitWidth, 64);
    // Only text that is a pattern can be the text of one: no other character
    // (Latin-1 cannot smuggle one through as a token character).
    for (QChar c : typed)
        if (c.unicode() > 0x7F)
            return false;
    patternFromText(&p, typed.toLatin1().constData(), 0);
    const QChar last = typed.back().toUpper();
    const int radix = last == QLatin1Char('B') ? 2 : last == QLatin1Char('H') ? 16 : 10;
    char back[72];
    patternToText(p, back, radix);
    // Digits that did not fit show up here: in 8 bits "1FFh" comes back as "1Fh" and "300" as
    // "44", so both are refused, while "0Fh" matches.
    return stripZeros(QString::fromLatin1(back)).compare(typed, Qt::CaseInsensitive) == 0;
}

void patternBitsFromText(const char* text, int width, quint32* value, quint32* care) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    // An empty text leaves the record as it is, so this fill is what makes it all don't-care.
    std::memset(p.bits, 'X', sizeof p.bits);
    p.bitCount = width;
    patternFromText(&p, text ? text : "", 0);
    *value = *care = 0;
    // With width 4, "1X0b" becomes the characters 01X0, which give care 0xD and value 4.
    for (int i = 0; i < width; ++i) {
        *care = *care << 1 | (p.bits[i] != 'X');
        *value = *value << 1 | (p.bits[i] == '1');
    }
}

QByteArray patternBitsText(quint32 value, quint32 care, int width) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    p.bitCount = width;
    for (int i = 0; i < width; ++i) {
        const int bit = width - 1 - i;
        p.bits[i] = !((care >> bit) & 1) ? 'X' : ((value >> bit) & 1) ? '1' : '0';
    }
    char text[72];
    // Radix 16 is only a request: value 4 under care 0xD in 4 bits mixes X with fixed bits and
    // gives "01X0b".
    patternToText(p, text, 16);
    return QByteArray(text);
}
