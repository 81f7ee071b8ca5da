/*
 * Answers the capture controller's questions by asking the LA window at device position 0. The
 * window is held by a QPointer, null once it is destroyed, so calls through it are checked and
 * fall back to fixed values.
 */
#include "windows/la/LaCaptureWindowOwner.h"

#include "engine/foundation/TriggerTypes.h"
#include "windows/la/LaSubWindow.h"
#include "engine/core/MemManager.h"

LaCaptureWindowOwner::LaCaptureWindowOwner(LaSubWindow* window) : m_window(window) {}

void LaCaptureWindowOwner::sampleRateLimits(int mode, qint64 rateHz, int* value, int* width) {
    if (m_window)
        m_window->getSampleRateLimits(mode, rateHz, value, width, 0);
}

int LaCaptureWindowOwner::deviceOptionFlags() {
    return m_window ? m_window->getDeviceOptionFlags(0) : 0;
}

// Falls back to one port, and channelsPerPort to 16 channels: without a window the pair still
// describes a 16-channel device, not an empty one.
int LaCaptureWindowOwner::devicePortCount() {
    return m_window ? m_window->getDevicePortCount(0) : 1;
}

int LaCaptureWindowOwner::channelsPerPort() {
    return m_window ? m_window->getChannelsPerPort(0) : 16;
}

qint64 LaCaptureWindowOwner::memoryBudgetKiB() {
    cMemManager memory;
    return memory.refresh();
}

void LaCaptureWindowOwner::breakCapture() {
    if (m_window)
        m_window->onBreakCapture();
}

int LaCaptureWindowOwner::deviceModelCode() {
    return m_window ? m_window->queryModelCode(0) : 0;
}

QList<int> LaCaptureWindowOwner::deviceProtocolCodes() {
    return m_window ? getDeviceProtocolList(m_window, true, 0) : QList<int>();
}

QWidget* LaCaptureWindowOwner::dialogParent() {
    return m_window;
}
