#pragma once
// Aids of the scope-driver tests: a simulated SCPI scope on 127.0.0.1 that
// the VISA stand-in reaches as the driver's TCP/IP instrument, short VISA
// time-outs, the connection reports caught instead of shown, and the
// drivers' pauses counted instead of slept.
#include "platform/visa/SimScpiScope.h"
#include "engine/scope/DsoSamples.h"
#include "engine/scope/StackDso.h"
#include "engine/scope/StackConnectRecord.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace scopetk {

inline std::vector<StackConnectRecord>& reports() {
    static std::vector<StackConnectRecord> r;
    return r;
}
inline int& reportsShown() {
    static int n = 0;
    return n;
}
inline void catchReport(const StackConnectRecord* records, int count, const QString&) {
    ++reportsShown();
    reports().assign(records, records + count);
}
inline std::vector<int>& pauses() {
    static std::vector<int> p;
    return p;
}
inline void countPause(int ms) {
    pauses().push_back(ms);
}

// The short VISA time-out the tests set: long enough for the simulated
// scope's own thread to answer on a loaded machine, stretched for slow runs.
inline void setShortVisaTimeout() {
    qputenv("VQ_VISA_MAX_TMO_MS", QByteArray::number(sxatest::slow(300)));
}

// 127.0.0.1 packed as the stacking dialog passes it.
constexpr quint32 kLoopback = 0x0100007Fu;

class ScopeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scope.listen());
        qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
        setShortVisaTimeout();
        reports().clear();
        reportsShown() = 0;
        pauses().clear();
        setStackConnectReportRunner(catchReport);
        setDsoSleepHook(countPause);
    }
    void TearDown() override {
        setStackConnectReportRunner(nullptr);
        setDsoSleepHook(nullptr);
        qunsetenv("VQ_VISA_INSTR_PORT");
        qunsetenv("VQ_VISA_MAX_TMO_MS");
        qunsetenv("VQ_VISA_ALIASES");
        scope.stop();
    }
    // The commands received from `from` on.
    std::vector<std::string> commandsFrom(size_t from) const {
        const std::vector<std::string> all = scope.commands();
        return from < all.size() ? std::vector<std::string>(all.begin() + long(from), all.end())
                                 : std::vector<std::string>();
    }
    // Waits until `command` has arrived (commands without a reply are
    // taken by the scope's own thread, a little after they were sent).
    bool waitReceived(size_t from, const std::string& command, int ms = 5000) const {
        for (int waited = 0;; waited += 5) {
            if (received(from, command))
                return true;
            if (waited >= ms)
                return false;
            scope.waitForCommands(scope.commands().size() + 1, 5);
        }
    }
    bool received(size_t from, const std::string& command) const {
        for (const std::string& c : commandsFrom(from))
            if (c == command)
                return true;
        return false;
    }

    SimScpiScope scope;
};

// The samples of one channel of a read, as bytes; empty when it has none.
inline QByteArray channelBytes(StackDso& d, int channel) {
    const void* p = d.samples(channel);
    return p ? QByteArray(static_cast<const char*>(p), d.recordLength(1)) : QByteArray();
}

} // namespace scopetk
