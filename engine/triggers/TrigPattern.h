#pragma once
// The bit-pattern record of the trigger condition editors: one character per
// bit, '0', '1' or 'X' (don't care), most significant first.
#include <QtGlobal>
#include <cstddef>

struct TrigPattern {
    char bits[64]; // chars 0..bitCount-1 used; char bitCount-1 is bit 0
    char end;      // zero
    char reserved[3];
    qint32 bitCount; // 1..64
};
static_assert(sizeof(TrigPattern) == 72, "the pattern record is 72 bytes");
static_assert(offsetof(TrigPattern, bitCount) == 68, "bit count at 68");

// Reads a pattern text into the record's bitCount characters: binary with a
// "B" suffix (digits 0, 1, X), hexadecimal with "H" (X = four don't-care
// bits), decimal otherwise; blanks and commas before a value are skipped and
// letters may be of either case. With placed 0 the 64 characters start as
// '0'. A bad digit sets the used characters to 'X' and returns false; an
// empty text returns false and changes nothing.
bool patternFromText(TrigPattern* pattern, const char* text, int placed = 0);
