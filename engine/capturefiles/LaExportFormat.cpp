/*
 * Turns label values and picosecond times into ASCII text. The put functions write at a raw
 * pointer and return the position after their last character; they check no bounds and add no
 * terminating zero, so the caller must provide the room, from labelValueBound or a fixed buffer.
 * putLabelValue masks the value to its width, picks the display format and either writes the
 * characters itself or ends in putDecimal or putHex. The append and format functions wrap these
 * writers, and no state is kept between calls.
 */
#include "engine/capturefiles/LaExportFormat.h"

#include "engine/foundation/SampleStore.h"

#include <cstring>

namespace {

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

// Null or out-of-range reads give 0, which lets putHex print a width larger than the bytes.
inline unsigned byteAt(const unsigned char* bytes, int byteCount, int i) {
    return i >= 0 && i < byteCount && bytes ? bytes[i] : 0u;
}

char* putHex(char* p, const unsigned char* bytes, int byteCount, int bits) {
    static const char digits[] = "0123456789ABCDEF";
    // Digit d (0 = least significant) is nibble d of the value; the top one is
    // cut to the bits that belong to the width.
    for (int d = (bits + 3) / 4 - 1; d >= 0; --d) {
        unsigned v = (byteAt(bytes, byteCount, d / 2) >> ((d & 1) * 4)) & 0xF;
        const int low = d * 4;
        // With 10 bits the third digit has only bits 8 and 9 left, so it is masked with 3; full
        // digits skip this.
        if (bits - low < 4)
            v &= (1u << (bits - low)) - 1;
        *p++ = digits[v];
    }
    return p;
}

} // namespace

char* putDecimal(char* p, quint64 v) {
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // The digits are counted first so that the pairs can be stored from the right end: 1234 has n
    // = 4, stores "34", then "12".
    int n = 1;
    for (quint64 x = v; x >= 10 && n < 20; x /= 10)
        ++n;
    char* const e = p + n;
    char* q = e;
    while (v >= 100) {
        const unsigned r = unsigned(v % 100);
        v /= 100;
        q -= 2;
        std::memcpy(q, pairs + 2 * r, 2);
    }
    if (v >= 10) {
        q -= 2;
        std::memcpy(q, pairs + 2 * v, 2);
    } else {
        *--q = char('0' + v);
    }
    return e;
}

char* putDecimal(char* p, qint64 v) {
    if (v < 0) {
        *p++ = '-';
        // Negating in unsigned arithmetic also works for the smallest qint64, whose magnitude no
        // qint64 can hold.
        return putDecimal(p, quint64(0) - quint64(v));
    }
    return putDecimal(p, quint64(v));
}

int labelValueBound(int byteCount, int bitWidth) {
    const int bits = bitWidth < 0 ? 8 * qMax(byteCount, 0) : bitWidth;
    // Binary needs one character per bit; the extra 32 cover forms longer than that, such as
    // "<Space>" or a signed decimal of a narrow value.
    return bits + 32;
}

char* putLabelValue(char* p, const unsigned char* bytes, int byteCount, int bitWidth, int format) {
    if (byteCount < 0)
        byteCount = 0;
    const int bits = bitWidth < 0 ? 8 * byteCount : bitWidth;
    // The shifts below stay under 64 only with at most 8 bytes, so 16 bytes with a bitWidth of 8
    // also print as two hexadecimal digits whatever the format.
    if (bits > 64 || byteCount > 8)
        return putHex(p, bytes, byteCount, bits);
    quint64 v = 0;
    for (int i = 0; i < byteCount; ++i)
        v |= quint64(bytes[i]) << (8 * i);
    if (bits < 64)
        v &= (quint64(1) << bits) - 1;
    switch (format) {
    case 1:
        return putDecimal(p, v);
    case 2: {
        char tmp[24];
        char* e = tmp + sizeof tmp;
        char* q = e;
        // Octal is padded with zeros to the digits the width needs: 9 in 8 bits gives 011.
        const int width = (bits + 2) / 3;
        do {
            *--q = char('0' + (v & 7));
            v >>= 3;
        } while (v);
        while (e - q < width)
            *--q = '0';
        while (q < e)
            *p++ = *q++;
        return p;
    }
    case 3:
        for (int b = bits - 1; b >= 0; --b)
            *p++ = (v >> b) & 1 ? '1' : '0';
        return p;
    case 4:
        if (v < 128) {
            const char* name = v < 32 ? kControlNames[v] : v == 32 ? "<Space>" : v == 127 ? "<DEL>" : nullptr;
            if (name) {
                const size_t n = std::strlen(name);
                std::memcpy(p, name, n);
                return p + n;
            }
            *p++ = '\'';
            *p++ = char(v);
            *p++ = '\'';
            return p;
        }
        break;
    case 8: {
        qint64 s = qint64(v);
        // 8 bits holding 0xFE have bit 7 set, so the bits above are filled with ones and -2 is
        // printed; at 64 bits the cast alone gives the sign.
        if (bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
            s = qint64(v | ~((quint64(1) << bits) - 1));
        return putDecimal(p, s);
    }
    default:
        break;
    }
    unsigned char masked[8];
    for (int i = 0; i < 8; ++i)
        masked[i] = (unsigned char)(v >> (8 * i));
    return putHex(p, masked, 8, bits);
}

void appendLabelValue(std::string& out, const unsigned char* bytes, int byteCount, int bitWidth, int format) {
    const size_t at = out.size();
    out.resize(at + size_t(labelValueBound(byteCount, bitWidth)));
    char* e = putLabelValue(&out[at], bytes, byteCount, bitWidth, format);
    out.resize(size_t(e - out.data()));
}

QString formatLabelValue(const unsigned char* bytes, int byteCount, int bitWidth, int format) {
    std::string s;
    appendLabelValue(s, bytes, byteCount, bitWidth, format);
    return QString::fromLatin1(s.data(), int(s.size()));
}

QString formatLabelValue(const BitValue& value, int format, int bitWidth) {
    return formatLabelValue(value.data, value.width, bitWidth, format);
}

char* putSecondsField(char* p, qint64 ps) {
    quint64 a = quint64(ps);
    if (ps < 0) {
        *p++ = '-';
        a = quint64(0) - a;
    }
    constexpr quint64 kPsPerSecond = 1000000000000ull;
    p = putDecimal(p, a / kPsPerSecond);
    *p++ = '.';
    quint64 frac = a % kPsPerSecond;
    if (frac) {
        // Each zero stripped from the right shortens n, and the refill restores the leading ones:
        // 50000000000 ps becomes frac 5 with n = 2, printed as "0.05,".
        int n = 12;
        while (frac % 10 == 0) {
            frac /= 10;
            --n;
        }
        for (int i = n - 1; i >= 0; --i) {
            p[i] = char('0' + frac % 10);
            frac /= 10;
        }
        p += n;
    }
    *p++ = ',';
    return p;
}

void appendSecondsField(std::string& out, qint64 ps) {
    char buf[kSecondsFieldBound];
    out.append(buf, size_t(putSecondsField(buf, ps) - buf));
}

int formatSecondsField(char* out, int size, qint64 ps) {
    char buf[kSecondsFieldBound];
    const int n = int(putSecondsField(buf, ps) - buf);
    if (!out || size <= 0)
        return 0;
    // Equal is already too long, as the terminating zero needs a place: "1.5," needs a size of 5.
    if (n >= size) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, buf, size_t(n));
    out[n] = 0;
    return n;
}

void appendDecimal(std::string& out, quint64 v) {
    char buf[24];
    out.append(buf, size_t(putDecimal(buf, v) - buf));
}

void appendDecimal(std::string& out, qint64 v) {
    char buf[24];
    out.append(buf, size_t(putDecimal(buf, v) - buf));
}
