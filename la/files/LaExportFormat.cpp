/*
 * Turns label values and picosecond times into the text of exports. The append functions add to a
 * caller's string, so a long line can be built in one buffer, and the format functions wrap them
 * for QString or a plain char buffer. Label bytes are little-endian; they are gathered into a
 * 64-bit number, cut to the label's width and written in the chosen format, with hexadecimal as
 * the fallback.
 */
#include "la/files/LaExportFormat.h"

#include "foundation/SampleStore.h"

#include <cstring>

namespace {

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

inline unsigned byteAt(const unsigned char* bytes, int byteCount, int i) {
    return i >= 0 && i < byteCount && bytes ? bytes[i] : 0u;
}

// Writes one digit per started group of 4 bits, leading zeros included. A width of 10 gives 3
// digits, and the top one (low = 8) is masked with 3 as only 2 bits remain. Digits beyond the
// supplied bytes are 0.
void appendHex(std::string& out, const unsigned char* bytes, int byteCount, int bits) {
    static const char digits[] = "0123456789ABCDEF";
    const int n = (bits + 3) / 4;
    if (n <= 0)
        return;
    const size_t at = out.size();
    out.resize(at + size_t(n));
    char* p = &out[at];
    // Digit d (0 = least significant) is nibble d of the value; the top one is
    // cut to the bits that belong to the width.
    for (int d = n - 1; d >= 0; --d) {
        unsigned v = (byteAt(bytes, byteCount, d / 2) >> ((d & 1) * 4)) & 0xF;
        const int low = d * 4;
        if (bits - low < 4)
            v &= (1u << (bits - low)) - 1;
        *p++ = digits[v];
    }
}

} // namespace

void appendDecimal(std::string& out, quint64 v) {
    char tmp[24];
    char* e = tmp + sizeof tmp;
    char* p = e;
    // The loop body runs once even for 0, which gives "0"; the longest value has 20 digits and
    // fits the buffer.
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    out.append(p, size_t(e - p));
}

void appendDecimal(std::string& out, qint64 v) {
    if (v < 0) {
        out.push_back('-');
        // Negated as unsigned because the smallest qint64 has no positive counterpart.
        appendDecimal(out, quint64(0) - quint64(v));
    } else {
        appendDecimal(out, quint64(v));
    }
}

void appendLabelValue(std::string& out, const unsigned char* bytes, int byteCount, int bitWidth, int format) {
    if (byteCount < 0)
        byteCount = 0;
    const int bits = bitWidth < 0 ? 8 * byteCount : bitWidth;
    // Values that do not fit 64 bits come out in hexadecimal whatever the format.
    if (bits > 64 || byteCount > 8) {
        appendHex(out, bytes, byteCount, bits);
        return;
    }
    quint64 v = 0;
    for (int i = 0; i < byteCount; ++i)
        v |= quint64(bytes[i]) << (8 * i);
    // A shift by 64 would be undefined, so a full-width value skips the mask.
    if (bits < 64)
        v &= (quint64(1) << bits) - 1;
    switch (format) {
    case 1:
        appendDecimal(out, v);
        return;
    case 2: {
        char tmp[24];
        char* e = tmp + sizeof tmp;
        char* p = e;
        // Octal is padded to the label's width: 8 bits give 3 digits, so 5 becomes "005".
        const int width = (bits + 2) / 3;
        do {
            *--p = char('0' + (v & 7));
            v >>= 3;
        } while (v);
        while (e - p < width)
            *--p = '0';
        out.append(p, size_t(e - p));
        return;
    }
    case 3:
        for (int b = bits - 1; b >= 0; --b)
            out.push_back((v >> b) & 1 ? '1' : '0');
        return;
    case 4:
        if (v < 128) {
            if (v < 32) {
                out.append(kControlNames[v]);
            } else if (v == 32) {
                out.append("<Space>");
            } else if (v == 127) {
                out.append("<DEL>");
            } else {
                out.push_back('\'');
                out.push_back(char(v));
                out.push_back('\'');
            }
            return;
        }
        // Codes from 128 up have no character form here and go on to the hexadecimal output.
        break;
    case 8: {
        // Two's complement of the label's width: 0xF0 in 8 bits has its top bit set, is extended
        // with ones and prints as -16.
        qint64 s = qint64(v);
        if (bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
            s = qint64(v | ~((quint64(1) << bits) - 1));
        appendDecimal(out, s);
        return;
    }
    default:
        break;
    }
    unsigned char masked[8];
    for (int i = 0; i < 8; ++i)
        masked[i] = (unsigned char)(v >> (8 * i));
    appendHex(out, masked, 8, bits);
}

QString formatLabelValue(const unsigned char* bytes, int byteCount, int bitWidth, int format) {
    std::string s;
    appendLabelValue(s, bytes, byteCount, bitWidth, format);
    return QString::fromLatin1(s.data(), int(s.size()));
}

QString formatLabelValue(const BitValue& value, int format, int bitWidth) {
    return formatLabelValue(value.data, value.width, bitWidth, format);
}

void appendSecondsField(std::string& out, qint64 ps) {
    quint64 a = quint64(ps);
    if (ps < 0) {
        out.push_back('-');
        a = quint64(0) - a;
    }
    constexpr quint64 kPsPerSecond = 1000000000000ull;
    appendDecimal(out, a / kPsPerSecond);
    out.push_back('.');
    // Trailing zeros are dropped but the point stays: 1500000000000 ps gives "1.5," and exactly 2
    // s gives "2.,". The trimming loop ends because a fraction other than 0 has a digit other than
    // 0.
    quint64 frac = a % kPsPerSecond;
    if (frac) {
        char d[12];
        for (int i = 11; i >= 0; --i) {
            d[i] = char('0' + frac % 10);
            frac /= 10;
        }
        int n = 12;
        while (d[n - 1] == '0')
            --n;
        out.append(d, size_t(n));
    }
    out.push_back(',');
}

int formatSecondsField(char* out, int size, qint64 ps) {
    std::string s;
    appendSecondsField(s, ps);
    if (!out || size <= 0)
        return 0;
    // The terminator needs room too; a buffer too small gets an empty string, not a cut number.
    if (int(s.size()) >= size) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, s.data(), s.size() + 1);
    return int(s.size());
}
