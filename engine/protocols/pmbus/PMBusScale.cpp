#include "engine/protocols/pmbus/PMBusScale.h"

#include <cmath>

double pmbusScaleTerm(unsigned value, int width) {
    switch (width) {
    case 5: {
        const int e = (value & 0x10u) ? int(value & 0x1Fu) - 32 : int(value & 0x1Fu);
        return std::ldexp(1.0, e);
    }
    case 11:
        return (value & 0x400u) ? double(int(value & 0x7FFu) - 0x800) : double(value);
    default:
        return double(value);
    }
}

double pmbusLinear11(unsigned word) {
    return pmbusScaleTerm(word & 0x7FFu, 11) * pmbusScaleTerm((word >> 11) & 0x1Fu, 5);
}

double pmbusHalfMagnitude(unsigned word) {
    const int e = int(word >> 10) & 0x1F;
    const int m = int(word & 0x3FFu);
    if (e == 0)
        return std::ldexp(double(m), -24);
    if (e == 31)
        return m ? NAN : INFINITY;
    return std::ldexp(double(m | 0x400), e - 25);
}
