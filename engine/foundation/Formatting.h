#pragma once
#include "engine/foundation/Utf8Check.h"
// Value formatting, parsing with units, channel and model naming. Pure helpers,
// reentrant, callable from any thread.
#include <QString>
#include <cstddef>

// Numbers with units.
QString formatFrequency(double hz, int decimals);
QString formatBitRate(double bps, int decimals);
QString formatTime(double ps, int decimals, bool trimZeros);
QString formatTimeWithSpace(double ps, int decimals, bool trimZeros);
QString formatPs(quint64 ps, bool withUnit);
// "ns", "us", "ms", "s" for the time units 1 to 4 (1000^unit picoseconds) the
// time fields of dialogs step through; anything else is "ns".
QString timeUnitName(int unit);
QString formatPsAsSeconds(qint64 ps, bool withUnit);
QString formatVoltage(double microvolts, int step);
QString formatCurrent(double microamperes, int step);
// Divides *value by 1000 while it has four digits and a larger unit exists;
// returns the unit reached ("uV" .. "kV", "uA" .. "kA").
QString scaleVoltageUnit(qint64* value);
QString scaleCurrentUnit(qint64* value);
QString formatMegabytes(qint64 bytes);
QString formatPercent(double ratio);
// radix 0 hex, 1 decimal, 2 octal, 3 binary, 4 ASCII name of the low byte.
QString formatValue(bool gray, quint64 value, int radix, int bitWidth);
QString elideText(const QString& text, int n);

// Channel ids: < 4096 logic channels, 4096..8191 external scope, 8192.. scope.
QString channelName(int id);
QString channelDisplayName(int id);

// Parsing. None of them fails loudly: text without a number gives 0.
// The number at the start of a text as the C library reads a decimal float
// (leading blanks, sign, digits, fraction, exponent); 0 when none, and then
// *found (if given) is false.
double leadingNumber(const QString& text, bool* found = nullptr);
double parseValueWithSuffix(const QString& text);
qint64 parseBitSize(const QString& text);
struct ParsedNumber {
    bool ok = false;
    double value = 0.0;
};
ParsedNumber parseNumberWithUnit(const QString& text, const char* const units[], const double factors[],
                                 int count, bool caseSensitive);
// Time text ("10us", "1.5 ms", any case) in picoseconds.
ParsedNumber parseTime(const QString& text);
int indexOfAnyChar(const QString& text, const char* chars, int from);


// Device models.
int modelFamilyOf(int modelCode);
bool isExtendedModel(int modelCode);
bool kernelVersionContainsFive();

// Two parallel owned string arrays kept by the waveform view.
struct StringArrayPair {
    QString* names = nullptr;
    QString* values = nullptr;
    int count = 0;
};
void initStringArrayPair(StringArrayPair* pair);
void clearStringArrayPair(StringArrayPair* pair);
