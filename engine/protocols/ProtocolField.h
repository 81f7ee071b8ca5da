#pragma once
// A protocol's vocabulary as data: a field names its bits in a byte or word,
// the base its number is written in and the names its values take by range;
// one formatter writes a field's text into the caller's buffer. The decoders
// keep numbers; texts are written only when an item, a row or a report cell
// is shown. Plain C++, no Qt: plug-ins, PA modules and trigger editors all
// read the same tables.
#include <cstddef>
#include <cstdint>

namespace protocols {

// Appends texts and numbers to a bounded buffer (size at least 1), kept
// terminated; a cut text ends on a whole UTF-8 character.
struct TextOut {
    char* p;
    size_t size;
    size_t n = 0;
    TextOut(char* buffer, size_t bufferSize) : p(buffer), size(bufferSize) { p[0] = 0; }
    TextOut& add(const char* s) {
        while (*s && n + 1 < size)
            p[n++] = *s++;
        if ((uint8_t(*s) & 0xC0u) == 0x80u) {
            while (n > 0 && (uint8_t(p[n - 1]) & 0xC0u) == 0x80u)
                --n;
            if (n > 0 && (uint8_t(p[n - 1]) & 0x80u))
                --n;
        }
        p[n] = 0;
        return *this;
    }
    // Upper-case hexadecimal, at least `digits` digits, as "%0*X".
    TextOut& hex(uint32_t v, int digits = 0) {
        char t[8];
        int k = 0;
        do {
            t[k++] = "0123456789ABCDEF"[v & 0xFu];
            v >>= 4;
        } while (v);
        for (; digits > k && n + 1 < size; --digits)
            p[n++] = '0';
        while (k > 0 && n + 1 < size)
            p[n++] = t[--k];
        p[n] = 0;
        return *this;
    }
    TextOut& spaces(int count) {
        for (; count > 0 && n + 1 < size; --count)
            p[n++] = ' ';
        p[n] = 0;
        return *this;
    }
    // s left-justified in `width` characters, as "%-*s".
    TextOut& padded(const char* s, int width) {
        const size_t at = n;
        add(s);
        return spaces(width - int(n - at));
    }
    TextOut& hex2(uint32_t b) {
        static const char digits[] = "0123456789ABCDEF";
        const char t[3] = {digits[(b >> 4) & 0xFu], digits[b & 0xFu], 0};
        return add(t);
    }
    TextOut& dec(uint32_t v) {
        char t[12];
        int k = 0;
        do
            t[k++] = char('0' + v % 10);
        while ((v /= 10) != 0 && k < 11);
        while (k > 0 && n + 1 < size)
            p[n++] = t[--k];
        p[n] = 0;
        return *this;
    }
    TextOut& signedDec(int32_t v) {
        if (v < 0)
            add("-");
        return dec(v < 0 ? 0u - uint32_t(v) : uint32_t(v));
    }
    // `digits` binary digits, the most significant first (at most 32).
    TextOut& bin(uint32_t v, int digits) {
        char t[33];
        int k = 0;
        for (int b = digits - 1; b >= 0 && k < 32; --b)
            t[k++] = char('0' + ((v >> b) & 1u));
        t[k] = 0;
        return add(t);
    }
};

// The unit a field is cut from.
enum class Unit : uint8_t { Byte = 8, Word = 16, Long = 32 };
// How a field's bit numbers count: from the unit's least significant bit
// (bit 0 is 0x01) or from its most significant one (bit 0 of a byte is 0x80).
enum class BitOrder : uint8_t { LsbFirst, MsbFirst };
enum class Base : uint8_t { Dec, Hex, Bin };

// A name for the values low..high.
struct ValueName {
    uint32_t low, high;
    const char* name;
};

struct Field {
    const char* label; // written before the value; null for none
    Unit unit;
    int8_t first, last; // bit range, first <= last; a first of -1 ends a list of fields
    Base base;
    uint32_t minimum, maximum; // the values the field is described for
    const ValueName* names;    // null for a plain number
    uint16_t nameCount;
};

constexpr Field fieldOf(const char* label, int first, int last, uint32_t minimum = 0,
                        uint32_t maximum = 0xFFFFFFFFu, Unit unit = Unit::Byte, Base base = Base::Dec,
                        const ValueName* names = nullptr, uint16_t nameCount = 0) {
    return Field{label, unit, int8_t(first), int8_t(last), base, minimum, maximum, names, nameCount};
}

// The field's bits of `unit`, shifted down; 0 for a range outside the unit.
uint32_t fieldValue(const Field& f, uint32_t unit, BitOrder order);
inline bool fieldDescribes(const Field& f, uint32_t value) {
    return value >= f.minimum && value <= f.maximum;
}
// The name of `value`, null when no range of the table holds it.
const char* valueName(const Field& f, uint32_t value);
// The number alone in the field's base: decimal, hexadecimal digits
// ("%02X" for a byte, "%04X" for a word) or binary digits of the unit's width.
void writeNumber(TextOut& out, const Field& f, uint32_t value);
// The field's text for a value already cut: its label, then the value's
// name or else its number.
void writeField(TextOut& out, const Field& f, uint32_t value);
// The same into `text` (size bytes with its zero); returns the length.
size_t formatField(const Field& f, uint32_t unit, BitOrder order, char* text, size_t size);

} // namespace protocols
