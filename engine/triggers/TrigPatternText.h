#pragma once
// Writing a bit pattern back as text: the counterpart of patternFromText.
#include "engine/triggers/TrigPattern.h"

#include <QByteArray>

// Writes the pattern's bitCount characters as text into text (room for at
// least bitCount + 2 characters). Radix 16: one upper-case digit per group of
// four characters counted from the right, 'X' for a group of only don't-care
// bits, then 'h'; radix 10: the value of the '1' bits in 32 bits, signed, no
// mark ("0" for no bits); radix 2 (and any group that mixes 'X' with fixed
// bits, whatever the radix): the characters, then 'b'; any other radix: an
// empty text. Returns true.
bool patternToText(const TrigPattern& pattern, char* text, int radix);

class QString;
// The rule of the pattern edits: whether text is a valid entry of bitWidth
// bits. Empty text is valid; a 1-bit edit takes 0, 1 or X (a b or h mark
// allowed, X repeated); wider edits take text that reads back the same
// through patternFromText and patternToText in the radix of its mark,
// leading zeros and letter case aside.
bool patternTextValid(const QString& text, int bitWidth);

// The value and care bits (1: compared) of a pattern text of width bits (at
// most 32), the first character the most significant bit; an empty or
// unreadable text gives all don't-care bits.
void patternBitsFromText(const char* text, int width, quint32* value, quint32* care);
// The radix-16 text of width bits of value under care.
QByteArray patternBitsText(quint32 value, quint32 care, int width);
