#pragma once
// Byte lists as a user types or reads them in a filter panel: at most eight
// upper-case hexadecimal items separated by single spaces.
#include <QString>

constexpr int kHexByteListMax = 8;

// values needs room for eight ints; *count gets the number written. Items
// that are not hexadecimal are skipped without a gap; each value keeps its
// low byte. Only the first eight items are looked at.
void hexTextToBytes(QString text, int* values, int* count);
// The first min(n, 8) values' low bytes, joined by one space; empty for a
// null list or n <= 0.
QString* bytesToHexText(QString* out, const int* values, int n);
