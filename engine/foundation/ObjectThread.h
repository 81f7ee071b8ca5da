#pragma once
// Work begun on a worker thread (a save or load under the wait dialog) that
// must touch an object where it lives: run there, and wait for it.
#include "engine/foundation/ThreadHandover.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

template <typename F> void runOnObjectThread(QObject* o, F&& f) {
    if (QThread::currentThread() == o->thread()) {
        f();
        return;
    }
    // Qt's wait for the call is hidden from the thread checker: marked here.
    char handover;
    handoverRelease(&handover);
    QMetaObject::invokeMethod(
        o,
        [&] {
            handoverAcquire(&handover);
            f();
            handoverRelease(&handover);
        },
        Qt::BlockingQueuedConnection);
    handoverAcquire(&handover);
}
