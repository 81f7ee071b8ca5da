/*
 * Waits out the start-up delay, then decides from the device manager's selection between real
 * instruments and demo mode, and sends the matching texts as signals. It then asks for the
 * start-up build and polls the main window until that is done. Only after this does it emit
 * finished() and quit the thread it runs on.
 */
#include "app/StartupThread.h"

#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"

#include <QThread>

#include <cstring>

namespace {
int g_startupDelayMs = 3000;

// A field filled to its last byte has no closing zero, so the length is capped at the field's
// size.
QString fieldText(const char* field, size_t size) {
    return QString::fromUtf8(field, int(strnlen(field, size)));
}
} // namespace

void cStartupThread::setStartupDelayMs(int ms) {
    g_startupDelayMs = ms;
}

cStartupThread::cStartupThread(SXAMainWindow* mainWindow) : m_mainWindow(mainWindow) {}

void cStartupThread::process() {
    if (g_startupDelayMs > 0)
        QThread::msleep(g_startupDelayMs);

    cDeviceManager* devices = m_mainWindow->deviceManager();
    int first = -1;
    for (int i = 0; i < cDeviceManager::kMaxSelected; ++i) {
        if (devices->selected[i] != 0) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        devices->count = 1;
        devices->firstSelected = 0;
        devices->demo = true;
        emit sig_ShowStartupText(tr("Demo mode"));
    } else {
        devices->firstSelected = first;
        devices->demo = false;
        for (int i = 0; i < devices->count; ++i) {
            QString model, serial;
            if (i < cDeviceManager::kMaxEntries) {
                const DEVICE_INFO& e = devices->entries[i];
                model = fieldText(e.modelText, sizeof e.modelText);
                serial = fieldText(e.serialText, sizeof e.serialText);
            }
            // Model and serial go into one arg() call so that a "%2" inside the model text is not
            // taken for a marker. A device beyond kMaxEntries shows empty texts, as in "Device#3
            // -".
            emit sig_ShowStartupText(QStringLiteral("Device#%1 %2-%3").arg(i + 1).arg(model, serial));
        }
    }

    emit sig_OnStartupBuild();
    while (!m_mainWindow->isStartupDone())
        QThread::msleep(10);

    emit finished();
    if (QThread* t = QThread::currentThread())
        t->quit();
}
