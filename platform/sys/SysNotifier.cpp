/*
 * Turns raised device and power events into Qt signals on the notifier's own thread. Device
 * changes from other threads are queued, while power events make the raiser wait, so that thread
 * must be running its event loop.
 */
#include "SysNotifier.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace vqsys {

SysNotifier::SysNotifier(QObject* parent) : QObject(parent) {}

SysNotifier* SysNotifier::instance() {
    static SysNotifier* s = new SysNotifier();
    return s;
}

void SysNotifier::raiseDeviceChange(quint32 event, quint32 deviceType) {
    if (QThread::currentThread() == thread()) {
        emit sig_DeviceChange(event, deviceType);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, event, deviceType] { emit sig_DeviceChange(event, deviceType); }, Qt::QueuedConnection);
}

void SysNotifier::raisePowerEvent(quint32 event) {
    // A blocking queued call to one's own thread would deadlock, hence the direct delivery.
    if (QThread::currentThread() == thread()) {
        deliverPower(event);
        return;
    }
    // A suspend query needs its answer before the raiser goes on.
    QMetaObject::invokeMethod(this, [this, event] { deliverPower(event); }, Qt::BlockingQueuedConnection);
}

void SysNotifier::deliverPower(quint32 event) {
    // Cleared before the signal, so an earlier denial does not answer this query.
    if (event == PBT_APMQUERYSUSPEND)
        m_suspendDenied = false;
    emit sig_PowerBroadcast(event);
}

} // namespace vqsys
