/*
 * Supplies the base behaviour of an oscilloscope driver, mostly neutral answers for features a
 * model lacks, and keeps the program's one current driver.
 */
#include "engine/scope/StackDso.h"

namespace {
StackDso* g_driver = nullptr;
}

StackDso::~StackDso() = default;

bool StackDso::optionEnabled() {
    return false;
}

void StackDso::selectRecordLengthIndex(int) {}

int StackDso::probeFactor(int, bool high) {
    return high ? 10 : 1;
}

void StackDso::setProbeFactor(int, int) {}

int StackDso::measurement(int, int) {
    return 0;
}

int StackDso::effectiveValue(int, int value) {
    return value;
}

void StackDso::levelRange(int channel, int* max, int* min) {
    // A channel out of range yields 0 for both limits, and either pointer may be null.
    const bool valid = channel >= 0 && channel < kMaxChannels;
    if (max)
        *max = valid ? maxLevel[channel] : 0;
    if (min)
        *min = valid ? minLevel[channel] : 0;
}

double StackDso::queryProbeAttenuation(int) {
    return 1.0;
}

bool StackDso::setProbeAttenuation(int, double) {
    return true;
}

bool StackDso::queryChannelLabel(int) {
    return true;
}

// The lowest byte comes first: 0x04030201 gives 1, 2, 3, 4.
QString StackDso::addressText(quint32 address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 24) & 0xFF);
}

StackDso* stackDsoDriver() {
    return g_driver;
}

void setStackDsoDriver(StackDso* driver) {
    // Setting the current driver again must not delete it.
    if (driver == g_driver)
        return;
    // The driver set here is owned: replacing it destroys the old one, so pointers got earlier
    // from stackDsoDriver dangle.
    delete g_driver;
    g_driver = driver;
}
