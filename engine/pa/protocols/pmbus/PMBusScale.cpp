/*
 * Turns a raw bit field into a number: five bits as a signed power of two, eleven bits as a signed
 * integer, other widths unsigned.
 */
#include "engine/pa/protocols/pmbus/PMBusScale.h"

#include <cmath>

double pmbusScaleTerm(unsigned value, int width) {
    switch (width) {
    case 5: {
        // Two's complement: 0x1E is 30 - 32 = -2, giving 0.25.
        const int e = (value & 0x10u) ? int(value & 0x1Fu) - 32 : int(value & 0x1Fu);
        return std::ldexp(1.0, e);
    }
    case 11:
        // 0x7FF is 2047 - 2048 = -1.
        return (value & 0x400u) ? double(int(value & 0x7FFu) - 0x800) : double(value);
    default:
        return double(value);
    }
}
