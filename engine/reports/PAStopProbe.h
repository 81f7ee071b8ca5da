#pragma once
// What the wait-for-stop dialog asks of a PA window's capture control while a
// capture ends. The calls come from the dialog's worker thread, so they read
// flags that are safe to read there. An unset call reads as false.
#include <functional>

struct PAStopProbe {
    std::function<bool()> hasWorker; // a capture worker exists
    std::function<bool()> isRunning; // the capture-running flag
    // The worker's sample store exists and holds no samples yet: a waveform
    // is being captured alongside and its decoding will report progress.
    std::function<bool()> awaitsWaveform;
    // The waveform is shown and decoder plug-ins are available.
    std::function<bool()> decodeWanted;

    static bool ask(const std::function<bool()>& f) { return f && f(); }
};
