#include "engine/foundation/ThreadHandover.h"

#ifdef SXA_THREAD_CHECKER
#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>
#include <QtGlobal>

#include <dlfcn.h>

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

void onSignal(QObject* sender, int, void**) {
    handoverRelease(&g_queuedCalls);
    // A thread's last signal, finished(), is sent from the thread itself.
    if (qobject_cast<QThread*>(sender))
        handoverRelease(sender);
}

extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);

bool onEvent(void** data) {
    auto* event = static_cast<QEvent*>(data[1]);
    if (!event)
        return false;
    // The event was made by the thread that posted it: its type is read
    // before the hand-over is marked.
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    const int type = event->type();
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    if (type == QEvent::MetaCall || type >= QEvent::User)
        handoverAcquire(&g_queuedCalls);
    return false;
}

} // namespace

// Qt's locks wait on futexes the checker cannot see. Our calls to them reach
// these definitions first (the program's own symbols come before QtCore's),
// which mark the hand-over and then run Qt's own.

namespace {
template <typename Fn> Fn realQt(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
} // namespace

#define SXA_REAL(type, name) static const auto real = realQt<type>(name)

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT {
    SXA_REAL(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    real(this);
    handoverAcquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    SXA_REAL(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    const bool ok = real(this, timeout);
    if (ok)
        handoverAcquire(this);
    return ok;
}

void QMutex::unlock() noexcept {
    SXA_REAL(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    handoverRelease(this);
    real(this);
}

void QReadWriteLock::lockForRead() {
    SXA_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
    real(this);
    handoverAcquire(this);
}

void QReadWriteLock::lockForWrite() {
    SXA_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
    real(this);
    handoverAcquire(this);
}

bool QReadWriteLock::tryLockForRead() {
    SXA_REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
    const bool ok = real(this);
    if (ok)
        handoverAcquire(this);
    return ok;
}

bool QReadWriteLock::tryLockForRead(int timeout) {
    SXA_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
    const bool ok = real(this, timeout);
    if (ok)
        handoverAcquire(this);
    return ok;
}

bool QReadWriteLock::tryLockForWrite() {
    SXA_REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool ok = real(this);
    if (ok)
        handoverAcquire(this);
    return ok;
}

bool QReadWriteLock::tryLockForWrite(int timeout) {
    SXA_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool ok = real(this, timeout);
    if (ok)
        handoverAcquire(this);
    return ok;
}

void QReadWriteLock::unlock() {
    SXA_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
    handoverRelease(this);
    real(this);
}

void QWaitCondition::wakeOne() {
    SXA_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeOneEv");
    handoverRelease(this);
    real(this);
}

void QWaitCondition::wakeAll() {
    SXA_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeAllEv");
    handoverRelease(this);
    real(this);
}

bool QWaitCondition::wait(QMutex* lock, QDeadlineTimer deadline) {
    SXA_REAL(bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer),
             "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    handoverRelease(lock);
    const bool woken = real(this, lock, deadline);
    handoverAcquire(this);
    handoverAcquire(lock);
    return woken;
}

bool QWaitCondition::wait(QMutex* lock, unsigned long ms) {
    SXA_REAL(bool (*)(QWaitCondition*, QMutex*, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    handoverRelease(lock);
    const bool woken = real(this, lock, ms);
    handoverAcquire(this);
    handoverAcquire(lock);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, QDeadlineTimer deadline) {
    SXA_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
             "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    handoverRelease(lock);
    const bool woken = real(this, lock, deadline);
    handoverAcquire(this);
    handoverAcquire(lock);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, unsigned long ms) {
    SXA_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long),
             "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    handoverRelease(lock);
    const bool woken = real(this, lock, ms);
    handoverAcquire(this);
    handoverAcquire(lock);
    return woken;
}

void QSemaphore::acquire(int n) {
    SXA_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
    real(this, n);
    handoverAcquire(this);
}

bool QSemaphore::tryAcquire(int n) {
    SXA_REAL(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool ok = real(this, n);
    if (ok)
        handoverAcquire(this);
    return ok;
}

bool QSemaphore::tryAcquire(int n, int timeout) {
    SXA_REAL(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool ok = real(this, n, timeout);
    if (ok)
        handoverAcquire(this);
    return ok;
}

void QSemaphore::release(int n) {
    SXA_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
    handoverRelease(this);
    real(this, n);
}

// A finished thread released its QThread when it sent finished().
bool QThread::wait(QDeadlineTimer deadline) {
    SXA_REAL(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool done = real(this, deadline);
    if (done)
        handoverAcquire(this);
    return done;
}

bool QThread::wait(unsigned long ms) {
    SXA_REAL(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
    const bool done = real(this, ms);
    if (done)
        handoverAcquire(this);
    return done;
}

void handoverPost() {
    handoverRelease(&g_queuedCalls);
}

namespace {
// Wraps a functor handed to Qt. Qt drops its last reference with an atomic
// the checker cannot see, often on another thread than the one that ran it:
// each run releases the wrapper and its end acquires it, so freeing the
// functor is ordered after every run.
class MarkedSlot : public QtPrivate::QSlotObjectBase {
public:
    explicit MarkedSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), m_inner(inner) {}
    QtPrivate::QSlotObjectBase* const& inner() const { return m_inner; }

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret) {
        auto* me = static_cast<MarkedSlot*>(self);
        switch (which) {
        case Destroy:
            handoverAcquire(me);
            me->m_inner->destroyIfLastRef();
            delete me;
            break;
        case Call:
            // Made on the thread that connected or invoked.
            handoverAcquire(&me->m_inner);
            me->m_inner->call(receiver, args);
            handoverRelease(me);
            break;
        case Compare:
            handoverAcquire(&me->m_inner);
            *ret = me->m_inner->compare(args);
            break;
        default:
            break;
        }
    }
    QtPrivate::QSlotObjectBase* m_inner;
};

QtPrivate::QSlotObjectBase* marked(QtPrivate::QSlotObjectBase* slot) {
    if (!slot)
        return slot;
    auto* m = new MarkedSlot(slot);
    handoverRelease(&m->inner());
    return m;
}
} // namespace

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret) {
    SXA_REAL(
        bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    // A queued call reaches Qt's event queue from inside Qt, past the
    // postEvent mark.
    QtPrivate::QSlotObjectBase* call = marked(slot);
    handoverRelease(&g_queuedCalls);
    return real(object, call, type, ret);
}

QMetaObject::Connection QObject::connectImpl(const QObject* sender, void** signal, const QObject* receiver,
                                             void** slotPtr, QtPrivate::QSlotObjectBase* slot,
                                             Qt::ConnectionType type, const int* types,
                                             const QMetaObject* senderMetaObject) {
    SXA_REAL(QMetaObject::Connection(*)(const QObject*, void**, const QObject*, void**,
                                        QtPrivate::QSlotObjectBase*, Qt::ConnectionType, const int*,
                                        const QMetaObject*),
             "_ZN7QObject11connectImplEPKS_PPvS1_S3_"
             "PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
    return real(sender, signal, receiver, slotPtr, marked(slot), type, types, senderMetaObject);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority) {
    SXA_REAL(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    handoverRelease(&g_queuedCalls);
    real(receiver, event, priority);
}

void installThreadHandoverMarks() {
    static QSignalSpyCallbackSet set = {onSignal, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&set);
    QInternal::registerCallback(QInternal::EventNotifyCallback, onEvent);
}
#else
void handoverPost() {}
void installThreadHandoverMarks() {}
#endif
