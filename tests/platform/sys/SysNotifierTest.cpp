/*
 * Raises device and power events on the shared notifier and records what its signals deliver.
 * Device events may come from another thread but must arrive on the test's own, so the recording
 * needs no lock.
 */
#include "tests/common/TestSupport.h"
#include "platform/sys/SysNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>

using namespace vqsys;

namespace {

TEST(SysNotifier, DeliversDeviceChangesFromAnyThreadOnItsOwnThread) {
    SysNotifier* n = SysNotifier::instance();
    QList<QPair<quint32, quint32>> got;
    QThread* seenOn = nullptr;
    auto c = QObject::connect(n, &SysNotifier::sig_DeviceChange, [&](quint32 e, quint32 t) {
        got.append({e, t});
        seenOn = QThread::currentThread();
    });

    // Raised on the notifier's own thread, the signal arrives before the call returns. The device
    // type falls back to DBT_DEVTYP_DEVICEINTERFACE.
    n->raiseDeviceChange(DBT_DEVICEARRIVAL);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].first, quint32(DBT_DEVICEARRIVAL));
    EXPECT_EQ(got[0].second, quint32(DBT_DEVTYP_DEVICEINTERFACE));

    std::thread other([n] { n->raiseDeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_HANDLE); });
    other.join();
    // The event from the other thread arrives only once this thread gets to handle it, so joining
    // is not enough.
    sxatest::waitFor([&] { return got.size() >= 2; }, 2000);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].first, quint32(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(got[1].second, quint32(DBT_DEVTYP_HANDLE));
    EXPECT_EQ(seenOn, QThread::currentThread());
    // The notifier outlives this test, and the lambda refers to local variables.
    QObject::disconnect(c);
}

TEST(SysNotifier, SuspendQueryCanBeDenied) {
    SysNotifier* n = SysNotifier::instance();
    QList<quint32> events;
    auto c = QObject::connect(n, &SysNotifier::sig_PowerBroadcast, [&](quint32 e) {
        events.append(e);
        if (e == PBT_APMQUERYSUSPEND)
            n->denySuspend();
    });
    n->raisePowerEvent(PBT_APMQUERYSUSPEND);
    EXPECT_TRUE(n->lastSuspendDenied());
    QObject::disconnect(c);
    // The earlier denial must not carry over to a new query.
    n->raisePowerEvent(PBT_APMQUERYSUSPEND); // nobody denies now
    EXPECT_FALSE(n->lastSuspendDenied());
    EXPECT_EQ(events, (QList<quint32>{PBT_APMQUERYSUSPEND}));
}

} // namespace
