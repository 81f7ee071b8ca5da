#pragma once
// The texts of the 10BASE-T1S filter panel: an address or EtherType as one
// hexadecimal number, and the data bytes as tokens (see PAHexTokens.h).
#include <QString>
#include <QtGlobal>

// Blanks, commas and dashes removed, the rest read as one unsigned 64-bit
// hexadecimal number; 0 for text that is none or does not fit.
quint64 t1sFilterHexValue(const QString& text);
// Upper-case digits, no leading zeros, no prefix ("0" for 0).
QString t1sFilterHexText(quint64 value);
// Each of the first count words as upper-case hexadecimal and a blank.
QString t1sFilterDataText(const quint32* words, int count);
