#pragma once
// Sample-block helpers the scope drivers share: the fill pattern that shows
// how much of a record a short block left unwritten, and the drivers' waits,
// which tests replace so that no test sleeps.
#include <QtGlobal>

#include <cstddef>

// p[0..n) := 0xFF, 0x00, 0xFF, ...
void dsoFillAlternating(quint8* p, qint64 n);
// The samples at the end of p[0..n) that still follow the fill pattern, the
// last one being 0x00 or 0xFF; 0 when the record ends in any other value.
qint64 dsoFillTailLength(const quint8* p, qint64 n);

// The drivers' pauses (milliseconds); a hook replaces them for tests, null
// restores the real sleep.
void dsoSleep(int ms);
void setDsoSleepHook(void (*hook)(int ms));

// Zeroed memory for a sample buffer (free it with std::free); null when it
// cannot be had or exceeds the limit a test set (0: none).
void* dsoAllocateZeroed(size_t bytes);
void setDsoAllocationLimit(size_t bytes);

// Milliseconds of a steady clock, for drivers that judge a scope's state by
// the time since arming; a hook replaces it for tests, null restores it.
qint64 dsoClockMs();
void setDsoClockHook(qint64 (*hook)());
