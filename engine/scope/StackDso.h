#pragma once
// The abstract driver of a stacked bench oscilloscope. Every brand driver
// derives from it and supplies all of its operations, in this order; the LA
// capture arms the scope through it around a capture and reads the
// waveforms back, the stacking dialog connects and identifies through it.
// All instrument I/O is blocking and runs on the GUI thread.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One row of a driver's model table (80 bytes); every table ends with a row
// named "End".
struct DsoModelRecord {
    char name[32];
    qint64 bandwidth;  // Hz
    qint64 sampleRate; // highest, samples per second
    qint32 memoryDepth;
    qint32 channelCount;
    qint32 words[5]; // driver-specific
    qint32 driverCode;
};
static_assert(sizeof(DsoModelRecord) == 80, "a model row is 80 bytes");

class StackDso {
public:
    // Brands of the stacking settings, in the order of the dialog's list.
    enum Brand {
        BrandEmulation = 0,
        BrandVelqor = 1,
        BrandAgilent = 2,
        BrandGwInstek = 3,
        BrandHameg = 4,
        BrandKeysight = 5,
        BrandLeCroy = 6,
        BrandRohdeSchwarz = 7,
        BrandTektronix = 8
    };
    // Driver codes of the model rows.
    enum DriverCode {
        CodeVq = 1,
        CodeTek = 2,
        CodeAgi = 3,
        CodeGw = 4,
        CodeLeCroy = 5,
        CodeHameg = 6,
        CodeRs = 7
    };
    // Connection types of connectResource and connectAddress.
    enum ConnectType { ConnectUsb = 0, ConnectTcpIp = 1, ConnectAny = 2 };
    // Error word values.
    enum Error { ErrorNone = 0, ErrorNotFound = 1, ErrorLibrary = 2, ErrorDriver = 3 };
    // Sample formats of mode().
    enum SampleMode { ModeDouble = 0, Mode8Bit = 1, Mode16Bit = 2 };

    static constexpr int kMaxChannels = 12;
    // Bit of armState() set while the scope is armed and waits for its trigger.
    static constexpr int kArmedBit = 0x4;
    // Size of the zeroed scratch block armTrigger() receives.
    static constexpr int kArmBufferSize = 192;

    StackDso() = default;
    StackDso(const StackDso&) = delete;
    StackDso& operator=(const StackDso&) = delete;

    // Closes the instrument and resource-manager sessions and frees the
    // samples; a loaded library stays loaded.
    virtual ~StackDso() = 0;
    virtual bool disconnect() = 0;
    // type: ConnectType; the resource is an address for TCP/IP.
    virtual bool connectResource(const QString& resource, int type) = 0;
    // An IPv4 address with its first octet in the lowest byte.
    virtual bool connectAddress(quint32 address, int type) = 0;
    virtual bool connectAny() = 0;
    virtual bool identify() = 0;
    virtual bool isAcquisitionDone() = 0;
    virtual int armState() = 0;
    virtual qint64 setSampleRate(qint64 rate) = 0;
    virtual qint64 querySampleRate() = 0;
    virtual double samplePeriod() = 0;
    virtual int setVoltsPerDiv(int channel, int microvolts) = 0;
    virtual int voltsPerDiv(int channel) = 0;
    virtual bool setCoupling(int channel, int coupling) = 0;
    virtual int coupling(int channel) = 0;
    virtual bool setBandwidthLimit(int channel, int on) = 0;
    virtual int bandwidthLimit(int channel) = 0;
    virtual bool setHorizontalPosition(const double* seconds) = 0;
    virtual double horizontalPosition() = 0;
    virtual bool armTrigger(void* scratch) = 0;
    virtual bool readWaveforms() = 0;
    virtual quint8 setStateFlags(quint8 flags) = 0;
    virtual quint8 stateFlags() = 0;
    virtual void* allocateSamples(int length) = 0;
    virtual void* samples(int channel) = 0;
    virtual int channelCount() = 0;
    // current != 0: samples per channel of the last read; 0: the model's depth.
    virtual int recordLength(int current) = 0;
    virtual bool setRecordLength(int length) = 0;
    virtual qint64 timeToIndex(double seconds) = 0;
    virtual bool stop() = 0;
    virtual bool clearStateFlags() = 0;
    virtual bool modelName(QString* name) = 0;
    virtual bool modelNumber(int* number) = 0;
    virtual bool modelRecord(DsoModelRecord* record) = 0;
    virtual bool reserved() = 0;
    virtual double channelOffset(int channel) = 0;
    // Microvolts per sample code.
    virtual double channelScale(int channel) = 0;
    virtual double channelOffsetB(int channel) = 0;
    virtual bool setChannelOffset(int channel, double offset) = 0;
    virtual bool setChannelScale(int channel, double scale) = 0;
    virtual bool setChannelOffsetB(int channel, double offset) = 0;
    virtual int mode() = 0;
    virtual bool setMode(int mode) = 0;
    virtual int modeBit() = 0;
    // -1: the mask, or every channel of the model when it is 0.
    virtual int enabledChannels(int channel) = 0;
    virtual bool setEnabledChannels(int mask) = 0;
    virtual int lastError() = 0;
    virtual double clearChannelFactor(int channel) = 0;
    virtual bool setChannelFactor(int channel, double value) = 0;
    virtual bool optionEnabled();
    virtual void selectRecordLengthIndex(int index);
    // Negative (bit 31) marks a current probe with its divisor in the low bits.
    virtual int probeFactor(int channel, bool high);
    virtual void setProbeFactor(int channel, int value);
    virtual quint8 applyPending() = 0;
    virtual void setApplyPending(quint8 flag) = 0;
    virtual int measurement(int channel, int item);
    virtual int effectiveValue(int index, int value);
    virtual void computeLevelRange() = 0;
    virtual void levelRange(int channel, int* max, int* min);
    virtual double queryProbeAttenuation(int channel);
    virtual bool setProbeAttenuation(int channel, double factor);
    virtual bool queryChannelLabel(int channel);
    virtual bool sendSetup(const QByteArray& text) = 0;
    virtual bool sendSetupRecord(void* buffer, int size) = 0;

    // The address as a.b.c.d, first octet from the lowest byte.
    static QString addressText(quint32 address);

protected:
    // Found by computeLevelRange; zero before it.
    qint32 maxLevel[kMaxChannels] = {};
    qint32 minLevel[kMaxChannels] = {};
};

// The one driver of the process; null when no scope is stacked.
StackDso* stackDsoDriver();
// Replaces the driver (deleting the previous one); null unstacks.
void setStackDsoDriver(StackDso* driver);
