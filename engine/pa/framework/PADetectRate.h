#pragma once
// Live bit-rate measurement of one line: the instrument samples at 200 MHz,
// the words become transitions and the shortest frequent interval gives the
// rate.
#include <QString>
#include <QtGlobal>

#include <cstdint>

class cSampleStore;

// The 256-byte set-up block that switches the instrument into detection.
void paDetectSetupBlock(unsigned char out[256], quint16 channel);
// Turns detection words (top bits 10) into (time, level of channel) samples
// and estimates the rate; -1 for an empty chunk or 10 samples or fewer.
int paConvertDetectWords(const uint32_t* words, int count, int channel, quint64 sampleRate,
                         cSampleStore* store);
// Bit/s from the store's transitions rounded to 100, -1 when no interval is
// frequent enough.
int paEstimateBitRate(const cSampleStore& store);
// "8.68 us" style text of a duration in picoseconds.
QString paDurationText(quint64 ps);
