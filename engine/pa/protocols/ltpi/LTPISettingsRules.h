#pragma once
// The rules the LTPI settings page applies between its controls and the
// settings blob: which probe input carries which lane signal, the
// manual-duty fields and the data-pattern condition with its text.
#include <QString>
#include <QtGlobal>

constexpr int kLTPIPatternSize = 36;
constexpr int kLTPIPatternMaxBytes = 16;

// The signal (0 Tx CLK .. 3 Rx DATA) shown on each probe-input row: the
// stored assignment where it is a permutation of inputs 32..35, else the
// identity.
void ltpiRowSignals(const qint32 laneChannel[4], int rowSignal[4]);

// After the row sender took a new signal: the other row that showed it too
// takes the one signal no row shows now (the sender's earlier one). Returns
// that row, or -1 when no other row showed it.
int ltpiResolveSignalSwap(int rowSignal[4], int sender);

// Duty slot k as the page shows it: -1 shorten, 0..3 lengthen.
int ltpiDutyValue(qint32 dutyDec, qint32 dutyInc, int k);
void ltpiPackDuty(const int values[4], qint32* dutyDec, qint32* dutyInc);

// Number of pattern bytes the stored condition holds (a count nibble of 0
// with a non-zero last mask byte is 16).
int ltpiPatternCount(const quint8 pattern[kLTPIPatternSize]);
// Pattern bytes 1..n-1 as upper-case hexadecimal pairs, one blank apart.
QString ltpiPatternTailText(const quint8 pattern[kLTPIPatternSize]);
// The condition from the comma byte and the typed text: parts split at
// blanks and commas, "0x" dropped, parts that are no hexadecimal number
// skipped, at most 16 bytes kept (the comma counts as the first). The lane
// bit is set for Tx. Returns the number of bytes stored.
int ltpiStorePattern(quint8 pattern[kLTPIPatternSize], quint8 comma, const QString& tail, bool tx);
