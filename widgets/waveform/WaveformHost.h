#pragma once
// What the waveform view asks of the window it sits in: the instrument's
// state and rates. The sub-window base implements it, so the view finds it
// among its parents without knowing the window's kind.
#include <QtGlobal>

class WaveformHost {
public:
    virtual ~WaveformHost() = default;
    virtual qint64 sampleRate() = 0;
    virtual bool isDeviceDisconnected() const = 0;
    virtual qint64 getDeviceMaxSampleRate(int i) = 0;
    // RAM or file-backed sample lists for a capture of that many samples.
    virtual void selectSampleStorage(int samples) = 0;
};
