#pragma once
// Marks for the thread checker where one thread hands its work to another
// through Qt: a queued call or a blocking invoke waits inside Qt's own locks,
// which a Qt not built for the checker hides from it. Outside checker builds
// the marks are empty.
#if defined(__SANITIZE_THREAD__)
#define SXA_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SXA_THREAD_CHECKER 1
#endif
#endif

#ifdef SXA_THREAD_CHECKER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
inline void handoverRelease(const void* key) {
    __tsan_release(const_cast<void*>(key));
}
inline void handoverAcquire(const void* key) {
    __tsan_acquire(const_cast<void*>(key));
}
#else
inline void handoverRelease(const void*) {}
inline void handoverAcquire(const void*) {}
#endif

// Marks a call about to be posted to another thread's event queue, for
// posts that reach Qt by a way the marks below do not see (invokeMethod).
void handoverPost();

// Called once by each program's main: in checker builds, every signal sent
// and every queued call delivered is marked as the hand-over Qt makes of it.
void installThreadHandoverMarks();
