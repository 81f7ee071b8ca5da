#pragma once
// The abstract driver of a stacked bench oscilloscope. The brand drivers
// derive from it; the LA capture arms the scope through it around a capture
// and reads the waveforms back, and decoder plug-ins read the last record.
// The base answers as a scope without a record.
#include <QtGlobal>

class StackDso {
public:
    // Scope kinds of the stacking settings (their first field).
    enum Kind {
        KindNone = 0,
        KindOwn = 1,
        KindAgilent = 2,
        KindGwInstek = 3,
        KindHameg = 4,
        KindKeysight = 5,
        KindLeCroy = 6,
        KindRohdeSchwarz = 7,
        KindTektronix = 8
    };
    // Bit of armedState() set while the trigger is armed.
    static constexpr qint32 kArmedBit = 0x4;
    // Size of the zeroed work buffer armTrigger() receives.
    static constexpr int kArmBufferSize = 192;

    StackDso() = default;
    StackDso(const StackDso&) = delete;
    StackDso& operator=(const StackDso&) = delete;
    virtual ~StackDso();

    virtual bool acquisitionComplete() { return false; }
    virtual qint32 armedState() { return 0; }
    virtual qint32 scopeSampleRate() { return 0; }
    // Seconds between two samples of the record.
    virtual double sampleInterval() { return 0.0; }
    virtual qint32 channelCoupling(int channel) { return 0; }
    virtual bool bandwidthLimit(int channel) { return false; }
    // Percent for the maker's own scopes, seconds for the others.
    virtual double triggerPosition() { return 0.0; }
    virtual bool armTrigger(void* workBuffer) { return false; }
    virtual void readWaveforms(int first, int second) {}
    // The channel's raw samples, in the layout sampleFormat() names; null
    // when there is no record.
    virtual const void* channelSamples(int channel) { return nullptr; }
    virtual qint32 channelCount() { return 0; }
    // Samples in the record; 0 when there is none.
    virtual qint32 recordLength(int which) { return 0; }
    virtual void clearState() { m_state = 0; }
    virtual double channelScale(int channel) { return 0.0; }
    virtual double channelOffset(int channel) { return 0.0; }
    virtual double channelZeroLevel(int channel) { return 0.0; }
    // 10 for a 10:1 probe, else 1; negative marks a divider.
    virtual qint32 probeFactor(int channel, int reserved);
    // Index of the record sample at `seconds` from the record's start.
    virtual qint64 timeToSampleIndex(double seconds);
    // 1: one byte per sample, 2: two bytes, anything else doubles.
    virtual int sampleFormat() { return 1; }
    virtual int channelEnabled(int channel) { return 0; }

    // Probe of channel 0..3 as the stacking dialog sets it.
    void setTenToOneProbe(int channel, bool on);

protected:
    qint32 m_state = 0;
    bool m_tenToOne[4] = {false, false, false, false};
};

// The one driver of the process; null when no scope is stacked.
StackDso* stackDsoDriver();
// Replaces the driver (deleting the previous one); null unstacks.
void setStackDsoDriver(StackDso* driver);
