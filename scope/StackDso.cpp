/*
 * Supplies the base driver's probe and time arithmetic and owns the process's single driver, which
 * stays null until one is set.
 */
#include "scope/StackDso.h"

#include <cmath>

namespace {
StackDso* g_driver = nullptr;
}

StackDso::~StackDso() = default;

qint32 StackDso::probeFactor(int channel, int) {
    if (channel < 0 || channel >= 4)
        return 1;
    return m_tenToOne[channel] ? 10 : 1;
}

qint64 StackDso::timeToSampleIndex(double seconds) {
    // Written as a negated comparison so that a NaN interval is caught along with zero and
    // negative ones.
    const double step = sampleInterval();
    // No record timing: every time maps to the first sample.
    if (!(step > 0.0) || !std::isfinite(seconds))
        return 0;
    // Floors instead of truncating: at 0.5 s a sample, 1.2 s gives 2 and -0.2 s gives -1.
    return qint64(std::floor(seconds / step));
}

void StackDso::setTenToOneProbe(int channel, bool on) {
    if (channel >= 0 && channel < 4)
        m_tenToOne[channel] = on;
}

StackDso* stackDsoDriver() {
    return g_driver;
}

void setStackDsoDriver(StackDso* driver) {
    // Without this return, setting the current driver again would delete it and keep a dangling
    // pointer.
    if (driver == g_driver)
        return;
    delete g_driver;
    g_driver = driver;
}
