#include "engine/foundation/ThreadHandover.h"

#ifdef SXA_THREAD_CHECKER
#include <QEvent>
#include <QObject>
#include <QtGlobal>

// Qt's hooks for signal spies, exported by QtCore but declared only in its
// private headers.
struct QSignalSpyCallbackSet {
    typedef void (*BeginCallback)(QObject* caller, int signalOrMethodIndex, void** argv);
    typedef void (*EndCallback)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
Q_CORE_EXPORT void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

namespace {

// One key for all queued calls: a receiver cannot tell which emission posted
// the call it runs, and Qt orders them all through the receiver's event queue.
char g_queuedCalls;

void onSignal(QObject*, int, void**) {
    handoverRelease(&g_queuedCalls);
}

bool onEvent(void** data) {
    auto* event = static_cast<QEvent*>(data[1]);
    if (event && event->type() == QEvent::MetaCall)
        handoverAcquire(&g_queuedCalls);
    return false;
}

} // namespace

void installThreadHandoverMarks() {
    static QSignalSpyCallbackSet set = {onSignal, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&set);
    QInternal::registerCallback(QInternal::EventNotifyCallback, onEvent);
}
#else
void installThreadHandoverMarks() {}
#endif
