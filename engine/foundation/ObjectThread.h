#pragma once
// Work begun on a worker thread (a save or load under the wait dialog) that
// must touch an object where it lives: run there, and wait for it.
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

template <typename F> void runOnObjectThread(QObject* o, F&& f) {
    if (QThread::currentThread() == o->thread())
        f();
    else
        QMetaObject::invokeMethod(o, std::forward<F>(f), Qt::BlockingQueuedConnection);
}
