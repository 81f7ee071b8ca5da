/*
 * Cuts a field's bits out of a unit, looks the value up among its names and writes label plus name
 * or number; formatField chains the steps for callers that start from the raw unit.
 */
#include "engine/protocols/ProtocolField.h"

namespace protocols {

uint32_t fieldValue(const Field& f, uint32_t unit, BitOrder order) {
    const int width = int(f.unit);
    if (f.first < 0 || f.first > f.last || f.last >= width)
        return 0;
    // Either order becomes a plain right shift: bits 0..3 of a byte counted MsbFirst give low = 8
    // - 1 - 3 = 4, the upper nibble.
    const int low = order == BitOrder::LsbFirst ? f.first : width - 1 - f.last;
    const int bits = f.last - f.first + 1;
    const uint32_t shifted = unit >> low;
    // Shifting 1u by 32 is undefined in C++, so a field of 32 bits skips the mask.
    return bits >= 32 ? shifted : shifted & ((1u << bits) - 1u);
}

const char* valueName(const Field& f, uint32_t value) {
    for (uint16_t i = 0; i < f.nameCount; ++i)
        if (value >= f.names[i].low && value <= f.names[i].high)
            return f.names[i].name;
    return nullptr;
}

void writeNumber(TextOut& out, const Field& f, uint32_t value) {
    switch (f.base) {
    case Base::Dec:
        out.dec(value);
        break;
    case Base::Hex:
        for (int shift = int(f.unit) - 8; shift >= 0; shift -= 8)
            out.hex2(value >> shift);
        break;
    case Base::Bin:
        out.bin(value, int(f.unit));
        break;
    }
}

void writeField(TextOut& out, const Field& f, uint32_t value) {
    if (f.label)
        out.add(f.label);
    if (const char* name = valueName(f, value))
        out.add(name);
    else
        writeNumber(out, f, value);
}

size_t formatField(const Field& f, uint32_t unit, BitOrder order, char* text, size_t size) {
    if (!text || size == 0)
        return 0;
    TextOut out(text, size);
    writeField(out, f, fieldValue(f, unit, order));
    return out.n;
}

} // namespace protocols
