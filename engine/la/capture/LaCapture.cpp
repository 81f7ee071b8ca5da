/*
 * Takes a logic capture from its settings through the device read to the conversion of the raw
 * bytes. Setters store a value and, where the device needs it at once, send it;
 * startDeviceCapture() sends the settings again before it starts the read. A capture runs on two
 * timers of this object's thread: m_dsoTimer waits for a stacked scope to arm, and m_pollTimer
 * follows the read into m_raw. When the read has ended, a worker converts the buffer into the
 * sample store, and its Done signal frees the buffer, which the next start allocates again.
 */
#include "engine/la/capture/LaCapture.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/ObjectThread.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/GlitchFilterSetting.h"
#include "engine/la/capture/LaMemorySetting.h"
#include "engine/la/capture/SWFilter.h"
#include "engine/scope/StackDso.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/capture/LaConvertWfmThread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace {

// Threshold 0 as last sent by any controller of the process (GUI thread).
int g_lastThreshold0 = 0;

// The memory dialog; GUI thread.
LaMemoryDialogRunner g_memoryDialog = nullptr;

// Added to the state code while the read goes on, so statuses 7, 8 and 9 arrive as 0x1000007 to
// 0x1000009 and stay apart from the plain 2, 3 and 4 of the closing steps.
constexpr int kProgressRunning = 0x1000000;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Channels of a mapped protocol port, by trigger type: cleared from the
// glitch filter the device gets.
QList<int> mappedPortChannels(int type) {
    switch (type) {
    case 8:
    case 34:
    case 48:
        return {15};
    case 9:
    case 13:
    case 15:
    case 27:
    case 28:
    case 29:
    case 32:
    case 33:
    case 49:
    case 50:
        return {14, 15};
    case 31:
        return {14};
    default:
        return {};
    }
}

} // namespace

int LaCapture::deviceChannelCount() const {
    return m_owner ? m_owner->devicePortCount() * m_owner->channelsPerPort() : 16;
}

void LaCapture::emitCaptureInfo() {
    // The receivers read the trigger block through the pointer: a file loaded
    // on a worker hands it over on this object's thread and waits meanwhile.
    runOnObjectThread(this, [this] {
        emit sig_UpdateCaptureInfo(&m_trig, m_laMode, m_threshold, m_clockMode, m_channelMode, false, false);
    });
}

LaCapture::LaCapture(std::unique_ptr<LaCaptureOwner> owner) : LaCapture(owner.get()) {
    m_ownWindowOwner = owner.release();
}

// Each controller's own number in the software-filter file names.
static int g_nextWindowNumber = 1;

LaCapture::LaCapture(LaCaptureOwner* owner)
    : QObject(nullptr), m_owner(owner), m_windowNumber(g_nextWindowNumber++) {
    initTriggerBlock(&m_trig);
    m_trig.triggerPosition = 50;
    std::memset(&m_swFilter, 0, sizeof m_swFilter);
    m_swFilter.fValid = 1;
    connect(&m_pollTimer, &QTimer::timeout, this, &LaCapture::checkDataReady);
    connect(&m_dsoTimer, &QTimer::timeout, this, &LaCapture::CheckDsoReady);
    // Lets the pointer type travel through queued signal connections.
    qRegisterMetaType<LPTRIG>("LPTRIG");
}

LaCapture::~LaCapture() {
    // The device writes into the raw buffer until its read is stopped.
    if (m_running && hasDevice() && !m_transferDone)
        callPaStop(int(m_device));
    // A conversion still running works on the raw buffer freed below, and a
    // filter pass owns the store until it ends. Every one started is a
    // child: one that has said Done may still be ending behind the newest,
    // and a child thread destroyed while it runs aborts the program.
    for (QThread* t : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        t->wait();
    // The process-wide scope driver goes with the link that holds it.
    if (m_dso.driver && m_dso.driver == stackDsoDriver())
        setStackDsoDriver(nullptr);
    freeDsoRecords();
    m_pollTimer.stop();
    m_dsoTimer.stop();
    freeRawBuffer();
    deleteTriggerProgram();
    // Set by the unique_ptr constructor; an owner passed as a plain pointer is not deleted here.
    delete m_ownWindowOwner;
}

// ---- settings ----

void LaCapture::setVMIndex(int iVMIdx) {
    m_device = quint32(iVMIdx);
    emit sig_UpdateMemory(formatMegabytes(m_memorySize), QString(), QString());
}

void LaCapture::onUpdateSchmitt(bool, bool) {}

void LaCapture::setThreshold(int iThreshold_mv, int iPod) {
    // The pod is also the index into the two stored thresholds, so any other value is refused
    // before it is used.
    if (iPod != 0 && iPod != 1)
        return;
    if (hasDevice()) {
        if (iPod == 0)
            callPaSetLAThreshold(int(m_device), iThreshold_mv);
        else
            callPaSetI2CThreshold(int(m_device), iThreshold_mv);
        if (!m_portMapping)
            callPaEnableExtPin(int(m_device), 0);
    }
    // Stored without a device too, so that sendThresholds() can send it when a capture starts.
    m_threshold[iPod] = iThreshold_mv;
}

void LaCapture::sendThresholds() {
    setThreshold(m_threshold[0], 0);
    setThreshold(m_threshold[1], 1);
}

void LaCapture::setLaMode(int iUniqueID) {
    const quint32 code = quint32(iUniqueID);
    if (hasDevice())
        selectDeviceProtocolOC(int(m_device), code, quint32(m_sampleRate), 0, 0);
    const quint32 previous = m_laMode;
    m_laMode = code;
    sendThresholds();
    setSampleRate(m_sampleRate);
    // Choosing the same mode again keeps the stored trigger program. After a change there is none,
    // and the next device capture falls back to trigger type 0 unless a new program is set.
    if (code != previous)
        deleteTriggerProgram();
}

// Without a device the width is stored as asked. With one it is held between the owner's two
// limits, first being the upper and second the lower: for limits 8 and 4, a request for 16 becomes
// 8 and one for 2 becomes 4.
void LaCapture::setChannelMode(int iChannel) {
    int n = iChannel;
    m_channelMode = n;
    if (!hasDevice())
        return;
    int first = 16, second = 16;
    if (m_owner)
        m_owner->sampleRateLimits(m_trig.triggerType, m_sampleRate, &first, &second);
    if (n > first)
        n = first;
    else if (n < second)
        n = second;
    m_channelMode = n;
    callPaSetChWidth(int(m_device), n);
}

void LaCapture::setSampleRate(qlonglong i64SampleRate) {
    if (hasDevice())
        callPaSetSampleRate(int(m_device), unsigned(i64SampleRate));
    m_sampleRate = i64SampleRate;
    m_trig.sampleRate = quint64(i64SampleRate);
    // The filter width is counted in clock periods, so its text in ns changes with the rate
    // although the setting does not.
    emitGlitchFilter(m_glitch, triggerClockFromSampleRate(i64SampleRate));
}

void LaCapture::setChannelMask(qulonglong i64ChMask) {
    // Only stored here; startDeviceCapture() combines it with the mask of the mode and sends the
    // result.
    m_channelMask = i64ChMask;
}

void LaCapture::setClockMode(int i32ClockMode) {
    m_clockMode = i32ClockMode;
}

void LaCapture::on_setRepeatCapture(bool fRepeatCapture) {
    repeatCapture = fRepeatCapture ? 1 : 0;
}

// Either pointer may be null. The times are milliseconds since the epoch, and startDeviceCapture()
// sets both back to 0.
void LaCapture::stopAndTriggerTime(qint64* stop, qint64* trigger) const {
    if (stop)
        *stop = m_stopTime;
    if (trigger)
        *trigger = m_triggerTime;
}

void LaCapture::applyThresholds() {
    if (!hasDevice() || m_threshold[0] == g_lastThreshold0)
        return;
    callPaSetLAThreshold(int(m_device), m_threshold[0]);
    callPaSetI2CThreshold(int(m_device), m_threshold[1]);
    callPaEnableExtPin(int(m_device), 0);
    g_lastThreshold0 = m_threshold[0];
}

void LaCapture::setTransitionalStorage(bool on) {
    if (on)
        m_trig.flags |= kTrigFlagTransitional;
    else
        m_trig.flags &= ~kTrigFlagTransitional;
    // The null widget skips the dialog, but the raw buffer is still replaced, so its content is
    // lost.
    onMemoryChanged(nullptr);
}

void LaCapture::setGlitchFilterSetting(const quint8 setting[24]) {
    std::memcpy(m_glitch, setting, sizeof m_glitch);
    computeEffectiveGlitchFilter();
}

// Works on a copy, so m_glitch keeps the user's choice and the channels taken out here come back
// once the port mapping is off.
void LaCapture::computeEffectiveGlitchFilter() {
    std::memcpy(m_glitchEffective, m_glitch, sizeof m_glitch);
    if (!m_portMapping)
        return;
    // One bit per channel: channel 14 is bit 6 of byte 1 and is cleared with mask 0xBF, channel 15
    // is bit 7 with 0x7F.
    for (int c : mappedPortChannels(m_trig.triggerType))
        m_glitchEffective[c / 8] &= quint8(~(1u << (c % 8)));
}

void LaCapture::emitGlitchFilter(const quint8* setting, qint64 clock) {
    emit sig_UpdateGlitchFilter(glitchFilterText(clock, setting), !isGlitchFilterEnabled(setting));
    // Receivers get the pointer itself, not a copy of the setting, together with the 16 channel
    // bytes' count and the width.
    emit sig_UpdateGlitchFilterData(const_cast<quint8*>(setting), 16, setting[16]);
}

// ---- memory ----

void setLaMemoryDialogRunner(LaMemoryDialogRunner runner) {
    g_memoryDialog = runner;
}

LaMemorySetting LaCapture::memorySetting() const {
    LaMemorySetting s;
    s.storageMode = 0;
    const qint64 mib = m_memorySize >> 20;
    // The dialog works in whole MiB; a size below 1 MiB shifts down to 0 and is shown as 250.
    s.memory = mib == 0 ? 250 : mib;
    s.flags = m_trig.flags;
    s.triggerPosition = qint32(m_trig.triggerPosition);
    s.channelCount = quint32(m_channelMode);
    // A negative time would turn into a huge unsigned one, so it becomes 0 first.
    s.stopTime = quint32(qMax(0, m_stopAfterTimeMs));
    s.mapping = m_mappedPort;
    s.stopWithTime = m_stopAfterTime != 0;
    s.memoryBudget = m_owner ? m_owner->memoryBudgetKiB() / 1024 : 0;
    s.deviceFeatures = m_owner ? quint32(m_owner->deviceOptionFlags()) : 0;
    // For trigger types from 8 up the dialog gets no say in the port, and applyMemorySetting()
    // then leaves the mapping as it was.
    s.mappingOffered = m_trig.triggerType < 8;
    const int channels = m_owner ? m_owner->devicePortCount() * m_owner->channelsPerPort() : 16;
    s.channelsA = {channels};
    s.channelsB = {channels};
    return s;
}

void LaCapture::applyMemorySetting(const LaMemorySetting& s) {
    // MiB back to bytes: 250 gives 262144000.
    m_memorySize = s.memory << 20;
    m_stopAfterTime = s.stopWithTime ? 1 : 0;
    m_stopAfterTimeMs = int(s.stopTime);
    m_channelMode = int(s.channelCount);
    m_trig.triggerPosition = quint64(qMax(0, s.triggerPosition));
    if (!s.mappingOffered)
        return;
    m_mappedPort = s.mapping;
    // -1 stands for no mapped port; any other value turns the mapping on.
    m_portMapping = s.mapping != -1 ? 1 : 0;
    QStringList names;
    // First channel of the names sent below: a pair starts at 14 and takes 14 and 15, a single
    // name takes 15.
    int begin = 15;
    switch (s.mapping) {
    case 0:
        names = QStringList{"SCL", "SDA"};
        begin = 14;
        break;
    case 1:
        names = QStringList{"CAN"};
        break;
    case 2:
        names = QStringList{"Tx", "Rx"};
        begin = 14;
        break;
    case 3:
        names = QStringList{"DP Aux"};
        break;
    case 4:
        names = QStringList{"10BASE-T1S"};
        break;
    default:
        break;
    }
    emit sig_UpdateMappingPort(m_portMapping != 0, names, begin);
}

// Asks through the dialog only when there is both a parent widget and an installed runner. The raw
// buffer is reallocated in either case, also when the dialog is cancelled, so this must not run
// while the device or a conversion uses the buffer.
void LaCapture::onMemoryChanged(QWidget* pWidget) {
    if (pWidget && g_memoryDialog) {
        LaMemorySetting s = memorySetting();
        if (g_memoryDialog(&s, pWidget))
            applyMemorySetting(s);
    }
    const qint64 mib = m_memorySize >> 20;
    // Cuts the size to whole MiB. It also recovers from a failed allocation, which leaves
    // m_memorySize at 0: the next call starts from the default again.
    m_memorySize = mib == 0 ? kDefaultMemory : (mib << 20);
    allocateRawBuffer();
    // Sent after the allocation, which may have set the size to 0.
    emit sig_UpdateMemory(formatMegabytes(m_memorySize), QString(), QString());
}

void LaCapture::allocateRawBuffer() {
    // The old buffer goes first, so that the two are never held at the same time.
    freeRawBuffer();
    // The raw buffer gets a quarter of the memory, but at most 80 % of the owner's budget. With
    // 1024 MiB set that is 256 MiB; a budget of 262144 KiB lowers it to 214748364 bytes. A budget
    // of 0 sets no bound.
    quint64 size = quint64(double(m_memorySize) * 0.25);
    const qint64 budget = m_owner ? m_owner->memoryBudgetKiB() : 0;
    if (budget > 0)
        size = qMin<quint64>(size, quint64(double(budget) * 1024.0 * 0.8));
    // Zeroed: without a device the buffer's content is what gets converted.
    m_raw = size ? static_cast<uchar*>(std::calloc(size, 1)) : nullptr;
    if (m_raw) {
        m_rawSize = size;
        return;
    }
    // When the full size cannot be had, halves are tried down to 1 MiB. m_rawSize records what was
    // really allocated, while m_memorySize keeps the size asked for.
    for (quint64 h = size / 2; h > 0xFFFFF; h /= 2) {
        m_raw = static_cast<uchar*>(std::calloc(h, 1));
        if (m_raw) {
            m_rawSize = h;
            return;
        }
    }
    m_rawSize = 0;
    m_memorySize = 0;
}

void LaCapture::freeRawBuffer() {
    // m_rawSize keeps its value. The null pointer is what tells startDeviceCapture() to allocate
    // and startConversion() that there is nothing to convert.
    std::free(m_raw);
    m_raw = nullptr;
}

// ---- trigger program ----

void LaCapture::deleteTriggerProgram() {
    delete[] m_program;
    m_program = nullptr;
    m_programLength = 0;
}

void LaCapture::setTriggerProgram(const void* bytes, int length) {
    // The old program is deleted before the copy, so bytes must not point into it. A length of 0
    // or less just leaves no program.
    deleteTriggerProgram();
    if (length <= 0)
        return;
    m_program = new quint8[size_t(length)];
    std::memcpy(m_program, bytes, size_t(length));
    m_programLength = length;
}

QByteArray LaCapture::triggerProgram() const {
    // The byte array is a copy and stays valid after the program is replaced.
    return hasTriggerProgram() ? QByteArray(reinterpret_cast<const char*>(m_program), m_programLength)
                               : QByteArray();
}

// ---- the road of a capture ----

void LaCapture::startCapture() {
    // Trigger type 7 starts the device first and the scope half a second later. For the other
    // types the scope is prepared first, and the device starts from CheckDsoReady() once the scope
    // is armed or found not to be stacked.
    emit SetRunning();
    if (m_trig.triggerType == 7) {
        startDeviceCapture();
        // Blocks this thread, so the poll timer just started cannot tick during the wait.
        QThread::msleep(500);
        prepareDsoStack();
    } else {
        m_dsoTimer.start(100);
        prepareDsoStack();
    }
    // Keeps the rate this capture was started with, since m_sampleRate may be changed afterwards.
    m_capturedSampleRate = m_sampleRate;
}

void LaCapture::CheckDsoReady() {
    // Makes each tick a single shot; only the branch that goes on waiting starts the timer again.
    m_dsoTimer.stop();
    // Only a scope that is still stacked (armed or arming) is waited for.
    const bool waitForScope = dsoLinked() && m_dsoStacked && m_dso.driver == stackDsoDriver();
    if (waitForScope && (m_dso.armedState & StackDso::kArmedBit)) {
        // A stop asked for while the scope was arming ends its acquisition too.
        const bool stopWanted = m_stopRequested;
        // This call clears m_stopRequested, which is why the flag was copied beforehand.
        startDeviceCapture();
        if (stopWanted)
            m_dso.driver->stop();
    } else if (waitForScope && m_trig.triggerType != 7) {
        // The scope is not armed yet: prepare it once more and look again in 100 ms. This repeats
        // until it is armed or no longer the stacked driver.
        prepareDsoStack();
        emit UpdateCaptureProgress(0, 3);
        m_dsoTimer.start(100);
    } else {
        startDeviceCapture();
    }
}

void LaCapture::startDeviceCapture() {
    m_dso.armed = 0;
    m_endReported = false;
    m_transferDone = false;
    m_triggerTime = 0;
    m_stopTime = 0;
    m_triggered = false;
    m_stopRequested = false;
    // A running poll timer means a capture is already under way, and a second read is not started.
    if (m_pollTimer.isActive())
        return;
    emit sig_DataChange();
    // on_ThreadFinish() freed the buffer of the capture before, so a new zeroed one is made here.
    if (!m_raw)
        onMemoryChanged(nullptr);

    if (hasDevice()) {
        const int dev = int(m_device);
        if (hasTriggerProgram()) {
            applyStoredTriggerProgram();
        } else {
            // Without a stored program the capture runs free: type 0 also makes the read below
            // ignore the trigger position.
            m_trig.triggerType = 0;
            sendTriggerSetting();
        }
        static const int kStateModes[6][2] = {{0, 2}, {1, 6}, {1, 10}, {1, 2}, {1, 1}, {1, 3}};
        // A clock mode outside 0 to 5 has no row in the table, and the device then keeps its state
        // mode.
        if (m_clockMode >= 0 && m_clockMode <= 5)
            callPaSetStateMode(dev, kStateModes[m_clockMode][0], kStateModes[m_clockMode][1]);
        selectDeviceProtocolOC(dev, m_laMode, quint32(m_sampleRate), 0, 0);
        callPaSetWatchDog(dev, 0);
        sendThresholds();
        if (m_trig.triggerType < 8 && m_mappedPort == -1) {
            callPaEnableExtPin(dev, 0);
            callPaSelectExtPin(dev, 0);
        } else {
            callPaEnableExtPin(dev, m_portMapping);
            callPaSelectExtPin(dev, m_mappedPort);
            // Port 0 is the SCL/SDA pair of applyMemorySetting(), the only mapping for which the
            // I2C port is selected here.
            if (m_trig.triggerType < 8)
                callPaSetSelI2CPort(dev, m_mappedPort == 0);
        }
        // A channel is captured only if both the mode and the user's mask have it.
        callPaSetChMask(dev, unsigned(laChannelMaskFor(m_laMode) & m_channelMask));
        setSampleRate(m_sampleRate);
        callPaSetTimeOutValue(dev, 20000);
        callPaSetPassCnt(dev, int(m_trig.passCount));
        // Computed again because the trigger type, which decides the mapped channels, may have
        // changed further up.
        computeEffectiveGlitchFilter();
        callPaSetGlitchFilter(dev, m_glitchEffective, 16, m_glitchEffective[16]);
        m_trig.sampleRate = quint64(m_sampleRate);
        if (hasTriggerProgram())
            callPaSendCmd(dev, 1, m_program, m_programLength);
        m_startTime = nowMs();
        const bool freeRun = m_trig.triggerType == 0;
        callPaReadThread(dev, m_raw, m_rawSize, freeRun, freeRun ? 0 : int(m_trig.triggerPosition));
    }
    m_running = true;
    // Runs without a device as well; checkDataReady() then reports a full buffer until
    // stopCapture() converts it.
    m_pollTimer.start(150);
    emit sig_UpdateCaptureTime(qulonglong(m_startTime));
}

double LaCapture::transferRatio() const {
    // The share of the buffer filled so far; 0 without a buffer, which also avoids a division by
    // zero.
    return m_rawSize ? double(m_bytesTransferred) / double(m_rawSize) : 0.0;
}

// One tick of the poll timer. It first asks the device for the state of the read, then moves the
// end of the capture one step on. The end takes at least two ticks: one reports it, after any
// scope read-out, and a later one stops the timer and starts the conversion.
void LaCapture::checkDataReady() {
    int code = 0;
    if (!hasDevice()) {
        m_bytesTransferred = m_rawSize;
        code = 2;
    } else if (!m_transferDone) {
        uint64_t bytes = 0;
        const int status = callPaReadThreadStatus(int(m_device), &bytes);
        m_bytesTransferred = bytes;
        // The watch is read only once m_triggered is set, and it starts further down. The tick
        // that first sees the trigger therefore never ends the capture; a later one does.
        const bool timeUp = m_stopAfterTime && m_triggered && m_triggerWatch.elapsed() > m_stopAfterTimeMs;
        switch (status) {
        case 1:
            code = 7;
            break;
        case 2:
            code = 8;
            break;
        case 3:
            code = 9;
            // The time at which a poll first saw the trigger, so it can lag the real one by about
            // a poll period of 150 ms.
            if (m_triggerTime == 0)
                m_triggerTime = nowMs();
            if (!m_triggered) {
                m_triggerWatch.start();
                m_triggered = true;
            }
            if (timeUp && m_owner)
                m_owner->breakCapture();
            break;
        case 4:
        case 5: {
            // A short capture can end between two polls without status 3 ever being seen; the end
            // then serves as the trigger time.
            if (m_triggerTime == 0)
                m_triggerTime = nowMs();
            uint64_t start = 0, end = 0, trigger = 0;
            callPaReadThreadInfo(int(m_device), &start, &end, &trigger);
            m_readStart = start;
            m_readEnd = end;
            m_readTrigger = trigger;
            callPaStop(int(m_device));
            // From here on the ticks leave the device alone, and the destructor does not stop the
            // read a second time.
            m_transferDone = true;
            code = 0;
            break;
        }
        default:
            code = 0;
            break;
        }
    }

    if (m_endReported) {
        if (m_transferDone) {
            m_pollTimer.stop();
            m_running = false;
            emit UpdateCaptureProgress(transferRatio(), 2);
            startConversion();
        } else {
            emit UpdateCaptureProgress(transferRatio(), kProgressRunning + code);
        }
    } else if (m_transferDone) {
        // A stacked scope is read out before the end is reported.
        if (m_dsoStacked && dsoLinked() && m_dso.driver == stackDsoDriver()) {
            // The timer goes on, so each tick asks again until the scope has finished.
            if (!isDsoAcquisitionComplete()) {
                emit UpdateCaptureProgress(1.0, 3);
                return;
            }
            // Stopped so that no tick comes in during the read-out, then started again for the
            // tick that begins the conversion.
            m_pollTimer.stop();
            readDsoWaveforms();
            m_pollTimer.start(150);
            m_endReported = true;
            emit UpdateCaptureProgress(1.0, 3);
        } else {
            m_endReported = true;
            emit UpdateCaptureProgress(1.0, 2);
        }
    } else {
        emit UpdateCaptureProgress(transferRatio(), kProgressRunning + code);
    }
}

void LaCapture::stopCapture() {
    // Set even when no read is running: CheckDsoReady() looks at it when the scope is still
    // arming.
    m_stopRequested = true;
    if (!m_running)
        return;
    if (!hasDevice()) {
        m_pollTimer.stop();
        m_dsoTimer.stop();
        // Running ends here, so a second stop cannot start a second conversion.
        m_running = false;
        startConversion();
        return;
    }
    // With a device the capture does not end here. m_running stays set and polling goes on until
    // checkDataReady() sees the read finished and starts the conversion.
    m_stopTime = nowMs();
    callPaReadThreadStatus(int(m_device), nullptr);
    callPaSetWatchDog(int(m_device), 1);
}

void LaCapture::abortCapture(bool noConversion) {
    // Outlasts this call, so a conversion that a later tick would start is held back too.
    m_noConversion = noConversion;
    // The device is asked only when there is one and a capture runs. If it then answers status 0,
    // the timers keep going.
    if (!hasDevice() || !m_running || callPaReadThreadStatus(int(m_device), nullptr) != 0) {
        m_pollTimer.stop();
        m_dsoTimer.stop();
    }
}

void LaCapture::startConversion() {
    if (m_noConversion)
        return;
    const LaRecordFormat format = laRecordFormatFor(m_laMode);
    if (!m_raw) {
        // Nothing to convert: report the same state 4 that ends a conversion.
        emit UpdateCaptureProgress(0, 4);
        return;
    }
    // The worker gets the raw buffer and the store by pointer, so neither may be freed or replaced
    // before it says Done. As a child of this object it is among the threads the destructor waits
    // for.
    auto* worker = new LaConvertWfmThread(format, m_raw, m_rawSize, m_readStart, m_readEnd, m_readTrigger,
                                          m_sampleStore, m_sampleRate, this);
    // The worker object belongs to this thread, so signals it emits while running are queued and
    // the slots run here, not in the worker.
    connect(worker, &LaConvertWfmThread::UpdateTrigPos, this, &LaCapture::on_UpdateTrigPos);
    connect(worker, &LaConvertWfmThread::Done, this, &LaCapture::on_ThreadFinish);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &LaConvertWfmThread::sigWaveError, this, &LaCapture::sigWaveError);
    worker->start(QThread::InheritPriority);
}

void LaCapture::rebuildActivitySummary() {
    if (!m_sampleStore)
        return;
    // The written samples must be closed and mapped before rebuild() can read them.
    m_sampleStore->finishAndMap();
    if (!m_summary)
        return;
    // In repeat capture the summary is emptied instead of computed, as for an empty store. Its
    // widths still follow the store: 16 channel bits give records of 2 bytes.
    if (m_sampleStore->sampleCount() == 0 || repeatCapture) {
        m_summary->timestamps->clear();
        m_summary->orValues->clear();
        m_summary->andValues->clear();
        m_summary->channelBits = m_sampleStore->channelBits;
        m_summary->recordWidth = quint16(m_sampleStore->channelBits / 8);
        return;
    }
    m_summary->rebuild(*m_sampleStore);
}

void LaCapture::on_UpdateTrigPos(qulonglong i64TrigPos, bool fTrigValid) {
    emit UpdateTrigCursorPos(i64TrigPos, fTrigValid);
}

void LaCapture::on_ThreadFinish() {
    // Relies on the worker being through with the buffer when it says Done, even if its thread has
    // not ended yet.
    freeRawBuffer();
    emit UpdateCaptureProgress(0, 4);
    emit ClearRunning();
    // Rates from 800000000 up are announced with the 8-bit mask 0xFF, lower ones such as 500000000
    // with 0xFFFF.
    emit sig_UpdateDataWidth(m_sampleRate >= 800000000 ? 0xFF : 0xFFFF, 0);
}
