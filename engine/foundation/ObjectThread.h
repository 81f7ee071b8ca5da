#pragma once
// Work begun on a worker thread (a save or load under the wait dialog) that
// must touch an object where it lives: run there, and wait for it.
#include "engine/foundation/ThreadHandover.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace objectthread_detail {
struct Done {
    std::mutex lock;
    std::condition_variable cv;
    bool done = false;
};
// Says "done" when the posted call is destroyed: after it ran, or when its
// receiver went away before it could run, so the waiter never hangs.
struct DoneOnDestroy {
    std::shared_ptr<Done> state;
    explicit DoneOnDestroy(std::shared_ptr<Done> s) : state(std::move(s)) {}
    DoneOnDestroy(DoneOnDestroy&&) = default;
    DoneOnDestroy(const DoneOnDestroy&) = delete;
    ~DoneOnDestroy() {
        if (!state)
            return;
        std::lock_guard<std::mutex> hold(state->lock);
        state->done = true;
        state->cv.notify_all();
    }
};

// Marks the hand-over each time it is moved, last of all into the call Qt
// posts: so the call's own bytes are written before the mark.
struct MarkOnMove {
    MarkOnMove() = default;
    MarkOnMove(MarkOnMove&&) noexcept { handoverPost(); }
    MarkOnMove(const MarkOnMove&) = delete;
};

template <typename F> struct PostedWork {
    F* work;
    DoneOnDestroy done;
    MarkOnMove mark; // last: moved after the rest
    void operator()() {
        (*work)();
        // Qt may drop the call's last reference on either thread.
        handoverRelease(done.state.get());
    }
};
} // namespace objectthread_detail

template <typename F> void runOnObjectThread(QObject* o, F&& f) {
    if (QThread::currentThread() == o->thread()) {
        f();
        return;
    }
    // Waited for on a standard lock rather than Qt's blocking call, whose
    // wait the thread checker cannot see through an uninstrumented Qt.
    using Work = std::remove_reference_t<F>;
    auto state = std::make_shared<objectthread_detail::Done>();
    QMetaObject::invokeMethod(
        o, objectthread_detail::PostedWork<Work>{&f, objectthread_detail::DoneOnDestroy(state), {}},
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> hold(state->lock);
    state->cv.wait(hold, [&] { return state->done; });
    handoverAcquire(state.get());
}
