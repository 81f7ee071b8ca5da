#pragma once
// Writing a bit pattern back as text: the counterpart of patternFromText.
#include "triggers/TrigPattern.h"

// Writes the pattern's bitCount characters as text into text (room for at
// least bitCount + 2 characters). Radix 16: one upper-case digit per group of
// four characters counted from the right, 'X' for a group of only don't-care
// bits, then 'h'; radix 10: the value of the '1' bits in 32 bits, signed, no
// mark; radix 2 (and any group that mixes 'X' with fixed bits, whatever the
// radix): the characters, then 'b'. Returns true.
bool patternToText(const TrigPattern& pattern, char* text, int radix);
