#pragma once
// The two text formatters of the LA exports, which the bus painting, the
// transition report and the customised report reuse: a label value in its
// display format, and a picosecond time as a seconds field.
#include <QString>
#include <string>

class BitValue;

// Value text of `byteCount` little-endian bytes of which the low `bitWidth`
// bits count (-1: all bits of the bytes) in display format `format` (1
// unsigned decimal, 2 octal, 3 binary, 4 character, 8 signed decimal, any
// other hexadecimal). Values wider than 64 bits are always hexadecimal and
// written whole; bytes the width reaches beyond byteCount read as 0.
QString formatLabelValue(const unsigned char* bytes, int byteCount, int bitWidth, int format);
// The same for a value record: its bytes and byte count.
QString formatLabelValue(const BitValue& value, int format, int bitWidth = -1);
// Appends the text of formatLabelValue to out (the exports' row builder).
void appendLabelValue(std::string& out, const unsigned char* bytes, int byteCount, int bitWidth, int format);

// ps as seconds: "-" when negative, the whole seconds, ".", twelve decimals
// without their trailing zeros (the point stays), then ",". Writes at most
// size - 1 characters and a terminating zero; returns the characters written
// without the zero, or 0 (and an empty text) when the field does not fit.
int formatSecondsField(char* out, int size, qint64 ps);
void appendSecondsField(std::string& out, qint64 ps);

// The writers behind these, into a buffer with room for their bound.
constexpr int kSecondsFieldBound = 40;
int labelValueBound(int byteCount, int bitWidth);
char* putLabelValue(char* p, const unsigned char* bytes, int byteCount, int bitWidth, int format);
char* putSecondsField(char* p, qint64 ps);
char* putDecimal(char* p, quint64 v);
char* putDecimal(char* p, qint64 v);

// Signed and unsigned decimal, appended.
void appendDecimal(std::string& out, qint64 v);
void appendDecimal(std::string& out, quint64 v);
