#pragma once
// A progress figure that a worker raises while a timer on the GUI thread reads
// it: both sides go through these, so neither sees a torn or stale-forever value.

inline double progressOf(const double* p) {
    double v;
    __atomic_load(p, &v, __ATOMIC_RELAXED);
    return v;
}

inline void setProgress(double* p, double v) {
    __atomic_store(p, &v, __ATOMIC_RELAXED);
}

inline int progressOf(const int* p) {
    return __atomic_load_n(p, __ATOMIC_RELAXED);
}

inline void setProgress(int* p, int v) {
    __atomic_store_n(p, v, __ATOMIC_RELAXED);
}

// A stop flag that the GUI thread raises (a Cancel button) while a worker
// polls it.
inline bool stopRequested(const bool* flag) {
    return flag && __atomic_load_n(flag, __ATOMIC_RELAXED);
}

inline bool stopRequested(const volatile bool* flag) {
    return flag && __atomic_load_n(flag, __ATOMIC_RELAXED);
}

inline void requestStop(bool* flag, bool stop = true) {
    __atomic_store_n(flag, stop, __ATOMIC_RELAXED);
}
