#pragma once
// Aids of the capture controller tests: an owner that stands in for the LA
// window, the simulated instrument's logs, and a recorder of signals.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/capture/LaCapture.h"
#include "platform/devrt/VqLARun.h"
#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QList>
#include <QVariant>

#include <string>
#include <vector>

namespace ctk {

class Owner : public LaCaptureOwner {
public:
    void sampleRateLimits(int, qint64, int* value, int* width) override { *value = *width = 16; }
    int deviceOptionFlags() override { return optionFlags; }
    int devicePortCount() override { return 1; }
    int channelsPerPort() override { return channels; }
    qint64 memoryBudgetKiB() override { return 0; }
    void breakCapture() override {}
    int deviceModelCode() override { return modelCode; }
    QList<int> deviceProtocolCodes() override { return protocols; }

    int optionFlags = 0;
    int channels = 16;
    int modelCode = 131;
    QList<int> protocols;
};

// The simulated instrument in one slot: its call log and last commands.
struct SimDevice {
    int slot = -1;
    QLibrary lib;

    bool connect() {
        if (!bindDeviceRuntime())
            return false;
        lib.setFileName(deviceRuntimeFileName());
        return connectDeviceToFreeSlot(&slot, -1, 131, 0);
    }
    ~SimDevice() {
        if (slot >= 0)
            disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
    }
    std::string log() {
        auto fn = reinterpret_cast<decltype(&::simTestCallLog)>(lib.resolve("simTestCallLog"));
        std::vector<char> buf(1 << 20);
        fn(slot, buf.data(), int(buf.size()));
        return buf.data();
    }
    void clear() {
        reinterpret_cast<decltype(&::simTestClearCallLog)>(lib.resolve("simTestClearCallLog"))(slot);
    }
    // The bytes of the last paSendCmd of that kind.
    QByteArray lastCommand(int kind = 1) {
        auto fn = reinterpret_cast<decltype(&::simTestLastCommand)>(lib.resolve("simTestLastCommand"));
        const int n = fn(slot, kind, nullptr, 0);
        QByteArray out(qMax(0, n), '\0');
        if (n > 0)
            fn(slot, kind, out.data(), n);
        return out;
    }
};

// The simulated-instrument set-up of the trigger capture tests: a capture
// controller on a simulated instrument in a slot of its own, at a sample rate.
struct SimCapture {
    SimDevice sim;
    Owner owner;
    LaCapture capture{&owner};

    bool connect(qint64 rate = 100000000) {
        if (!sim.connect())
            return false;
        capture.setVMIndex(sim.slot);
        capture.setSampleRate(rate);
        return true;
    }
};

// True when the lines appear in this order (others may lie between).
inline bool inOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& l : lines) {
        at = log.find(l + "\n", at);
        if (at == std::string::npos)
            return false;
        at += l.size();
    }
    return true;
}

// The arguments of every emission of one signal.
class Signals : public QList<QList<QVariant>> {
public:
    template <typename Obj, typename... Args> Signals(Obj* object, void (Obj::*signal)(Args...)) {
        QObject::connect(object, signal, &m_context,
                         [this](Args... a) { append(QList<QVariant>{QVariant::fromValue(a)...}); });
    }

private:
    QObject m_context;
};

// The common wait, which sleeps in the event loop between looks: a
// spinning wait takes a core from the capture threads it waits for.
inline bool waitUntil(const std::function<bool()>& done, int ms = 30000) {
    return sxatest::waitFor(done, ms);
}

} // namespace ctk
