/*
 * Marks a buffer before a read, measures how much of the mark is left, and routes waits, clock and
 * allocation limit through replaceable globals. These globals have no lock, so set them before
 * other threads use them.
 */
#include "engine/scope/DsoSamples.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>

namespace {
void (*g_sleepHook)(int) = nullptr;
}

void dsoFillAlternating(quint8* p, qint64 n) {
    for (qint64 i = 0; i < n; ++i)
        p[i] = (i & 1) ? 0x00 : 0xFF;
}

qint64 dsoFillTailLength(const quint8* p, qint64 n) {
    if (!p || n <= 0 || (p[n - 1] != 0x00 && p[n - 1] != 0xFF))
        return 0;
    quint8 expect = p[n - 1];
    qint64 count = 0;
    // Walks backwards, flipping the expected byte: 10 20 FF 00 matches 00, then FF, and stops at
    // 20, giving 2.
    for (qint64 i = n - 1; i >= 0 && p[i] == expect; --i) {
        ++count;
        expect = quint8(~expect);
    }
    return count;
}

void dsoSleep(int ms) {
    if (g_sleepHook)
        g_sleepHook(ms);
    else if (ms > 0)
        QThread::msleep(ulong(ms));
}

void setDsoSleepHook(void (*hook)(int)) {
    g_sleepHook = hook;
}

namespace {
size_t g_allocationLimit = 0;
}

void* dsoAllocateZeroed(size_t bytes) {
    if (bytes == 0 || (g_allocationLimit && bytes > g_allocationLimit))
        return nullptr;
    // Large blocks come as untouched pages: a deep record costs memory only
    // where samples are written.
    return std::calloc(1, bytes);
}

void setDsoAllocationLimit(size_t bytes) {
    g_allocationLimit = bytes;
}

namespace {
qint64 (*g_clockHook)() = nullptr;
}

qint64 dsoClockMs() {
    if (g_clockHook)
        return g_clockHook();
    // Starts on the first unhooked call, so only differences between readings are meaningful.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void setDsoClockHook(qint64 (*hook)()) {
    g_clockHook = hook;
}
