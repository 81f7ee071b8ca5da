#pragma once
// The PMBus number fields shared by the PA PMBus module and the PMBus decoder
// plug-in (which compiles this source into itself): plain C++, no Qt.

// The value of one PMBus scale field. width 5: 2 to the power of the value
// read as a signed 5-bit number (an exponent); width 11: the value read as a
// signed 11-bit number (a LINEAR11 mantissa); any other width: the value as it
// is. The caller masks the value to the field first.
double pmbusScaleTerm(unsigned value, int width);

// A LINEAR11 word: an 11-bit two's-complement mantissa (bits 10..0) times 2 to
// a 5-bit two's-complement exponent (bits 15..11).
double pmbusLinear11(unsigned word);
// The magnitude of an IEEE half-precision word; the sign bit is not read.
double pmbusHalfMagnitude(unsigned word);
