#pragma once
// The word pattern typed into the SPI filter panel: hexadecimal digits make
// a value, any other character ends one.
#include <QString>
#include <QtGlobal>

// Reads at most max values of text into out; a value is ended by any
// character that is no hexadecimal digit, or by the text's end. Returns
// their number; out keeps its contents beyond them.
int spiParsePattern(const QString& text, qint32* out, int max);
