// The device list: scans against a made-up set of instruments (to reach the
// cases the simulated runtime cannot show, such as a device that does not
// answer) and against the simulated runtime with 0, 1 and 3 instruments.
#include "engine/foundation/DeviceRuntime.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/core/DeviceManager.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Instruments 0..n-1 with serials "SN<i>"; those in `silent` do not answer,
// those in `unstackable` cannot be stacked.
struct FakeInstruments {
    int n = 0;
    std::set<int> silent, unstackable;

    // The callbacks capture this, so a test may change n or the sets after building its manager
    // and the next query sees the change. The object must outlive the manager that uses the
    // source; here the fixture member does.
    cDeviceManager::Source source() {
        cDeviceManager::Source s;
        s.realDeviceCount = [this] { return n; };
        s.deviceInfo = [this](int i, DEVICE_INFO* out) {
            // An index outside 0..n-1 and a silent instrument fail alike, and both return before
            // out is written.
            if (i < 0 || i >= n || silent.count(i))
                return false;
            std::snprintf(out->modelText, sizeof out->modelText, "M%d", i);
            std::snprintf(out->serialText, sizeof out->serialText, "SN%d", i);
            // The runtime index can differ from the place in the scanned list: with instrument 1
            // silent, place 1 holds runtime index 2.
            out->runtimeIndex = i;
            out->stackable = unstackable.count(i) ? 0 : 1;
            return true;
        };
        return s;
    }
};

class DeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers every box with Ok so that no test waits for a user, and keeps title and text
        // joined by "|" for comparison.
        vQMessageBox::setTestHook([this](QMessageBox& box) {
            boxes << box.windowTitle() + "|" + box.text();
            return int(QMessageBox::Ok);
        });
    }
    // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
    void TearDown() override { vQMessageBox::setTestHook({}); }

    // Copies all eight selection slots. A used slot holds the runtime index plus one, which leaves
    // 0 free to mean an empty slot.
    std::vector<int> selected(const cDeviceManager& m) { return {m.selected, m.selected + 8}; }

    FakeInstruments devices;
    QStringList boxes;
};

TEST_F(DeviceManagerTest, StartsEmptyInDemo) {
    cDeviceManager m(devices.source(), nullptr);
    EXPECT_EQ(m.count, 0);
    EXPECT_TRUE(m.demo);
    EXPECT_EQ(m.entries[31].runtimeIndex, 0);
    EXPECT_TRUE(m.serials.isEmpty());
}

TEST_F(DeviceManagerTest, NoInstrumentWarnsOnceAndRunsInDemo) {
    cDeviceManager m(devices.source(), nullptr);
    // A new manager starts in demo, so the flag is cleared first; otherwise the check after the
    // scan would pass even if the scan never set it.
    m.demo = false;
    // The result is 1 although nothing was found: demo mode counts as one usable device, while
    // foundCount stays 0.
    EXPECT_EQ(m.scanDevices(true, false), 1);
    EXPECT_TRUE(m.demo);
    EXPECT_EQ(m.foundCount, 0);
    EXPECT_EQ(boxes, QStringList{"Warning|Instrument not found, this program will continue in DEMO mode!"});

    boxes.clear();
    // With the first argument false the result is the same, but no box is shown.
    EXPECT_EQ(m.scanDevices(false, false), 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DeviceManagerTest, SeveralInstrumentsUseTheFirstWhenMessagesAreShown) {
    devices.n = 2;
    cDeviceManager m(devices.source(), nullptr);
    // With messages on, the result and count drop to 1, while foundCount and the selection slots
    // still describe both instruments.
    EXPECT_EQ(m.scanDevices(true, false), 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.foundCount, 2);
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(selected(m), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));

    // With messages off the list is not cut, and a rescan on the same manager brings the second
    // instrument back.
    EXPECT_EQ(m.scanDevices(false, false), 2);
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.quietScan(), 2);
}

TEST_F(DeviceManagerTest, DeviceThatDoesNotAnswerIsSkipped) {
    devices.n = 3;
    devices.silent = {1};
    cDeviceManager m(devices.source(), nullptr);
    // The list closes the gap left by instrument 1: places 0 and 1 hold runtime indexes 0 and 2,
    // so the slots read 1 and 3.
    EXPECT_EQ(m.quietScan(), 2);
    EXPECT_EQ(m.foundCount, 2);
    EXPECT_EQ(m.deviceIndexAt(0), 0);
    EXPECT_EQ(m.deviceIndexAt(1), 2);
    EXPECT_EQ(selected(m), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.indexOfSerial("SN2"), 1);
    EXPECT_EQ(m.indexOfSerial("SN1"), -1);
    // Serials are compared with regard to case.
    EXPECT_EQ(m.indexOfSerial("sn2"), -1);
}

TEST_F(DeviceManagerTest, CountedButNoneAnswersWarnsWithoutDemo) {
    devices.n = 2;
    devices.silent = {0, 1};
    cDeviceManager m(devices.source(), nullptr);
    EXPECT_EQ(m.scanDevices(true, false), 1);
    // Demo depends on the number the runtime counts, not on how many answer: two are counted here,
    // so the flag that starts true is cleared although the list stays empty.
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.foundCount, 0);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(m.quietScan(), 1);
}

TEST_F(DeviceManagerTest, ListHoldsAtMost32EntriesAnd8Selections) {
    devices.n = 40;
    cDeviceManager m(devices.source(), nullptr);
    EXPECT_EQ(m.quietScan(), 32);
    // foundCount stops at the list's capacity too, so it reads 32 and not the 40 that the source
    // counts.
    EXPECT_EQ(m.foundCount, 32);
    EXPECT_EQ(selected(m), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m.deviceIndexAt(31), 31);
    QString serial;
    EXPECT_TRUE(m.serialAt(31, &serial));
    EXPECT_EQ(serial, "SN31");
}

TEST_F(DeviceManagerTest, IndexAndSerialOutsideTheListAreRefused) {
    devices.n = 2;
    cDeviceManager m(devices.source(), nullptr);
    m.quietScan();
    // Below the array, just past its 32 entries, and inside the array but beyond the two found.
    // The index query gives 0 for all of them, which is also a valid index; only serialAt reports
    // the refusal.
    for (int i : {-1, 32, 3}) {
        EXPECT_EQ(m.deviceIndexAt(i), 0) << i;
        QString serial = "unchanged";
        EXPECT_FALSE(m.serialAt(i, &serial)) << i;
        EXPECT_EQ(serial, "unchanged");
    }
    QString serial;
    EXPECT_TRUE(m.serialAt(1, &serial));
    EXPECT_EQ(serial, "SN1");
}

TEST_F(DeviceManagerTest, SelectSerials) {
    devices.n = 3;
    devices.unstackable = {2};
    cDeviceManager m(devices.source(), nullptr);

    // No scan has run yet, so the selection has to query the instruments itself. An empty request
    // takes the first one and leaves demo mode.
    EXPECT_TRUE(m.selectSerials({}));
    EXPECT_EQ(m.serials, QStringList{"SN0"});
    EXPECT_FALSE(m.demo);

    EXPECT_TRUE(m.selectSerials({"SN2"})); // one serial: stacking does not matter
    EXPECT_EQ(m.serials, QStringList{"SN2"});

    // The order of the request is kept, not the order of the scan.
    EXPECT_TRUE(m.selectSerials({"SN1", "SN0"}));
    EXPECT_EQ(m.serials, (QStringList{"SN1", "SN0"}));

    EXPECT_FALSE(m.selectSerials({"SN0", "SN2"})); // SN2 cannot be stacked
    EXPECT_FALSE(m.selectSerials({"SN9"}));
    // A refused request leaves the last accepted selection in place.
    EXPECT_EQ(m.serials, (QStringList{"SN1", "SN0"}));

    m.clearSerials();
    EXPECT_TRUE(m.serials.isEmpty());

    // The source now counts none, so even the empty request fails: there is no first instrument to
    // take.
    devices.n = 0;
    EXPECT_FALSE(m.selectSerials({}));
}

TEST_F(DeviceManagerTest, LooksUpASerialBeyondTheScannedList) {
    devices.n = 3;
    devices.silent = {1};
    cDeviceManager m(devices.source(), nullptr);
    EXPECT_EQ(m.scanDevices(true, false), 1); // several found: the list is cut to one
    DEVICE_INFO info = {};
    // SN2 is no longer in the list after the cut to one entry, so the look-up must reach past the
    // list to the source.
    ASSERT_TRUE(m.lookUpSerial("SN2", &info));
    EXPECT_EQ(info.runtimeIndex, 2);
    EXPECT_STREQ(info.serialText, "SN2");
    EXPECT_FALSE(m.lookUpSerial("SN1", &info)); // does not answer
    EXPECT_FALSE(m.lookUpSerial("SN9", &info));
    EXPECT_FALSE(m.lookUpSerial("", &info));
}

// The simulated runtime: its instruments are listed with their serials.
class DeviceManagerRuntimeTest : public ::testing::TestWithParam<int> {
protected:
    // Each parameter runs in the same process, so the binding and the variable are removed to keep
    // one case from reaching the next.
    void TearDown() override {
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
};

TEST_P(DeviceManagerRuntimeTest, ListsTheSimulatedInstruments) {
    const int n = GetParam();
    // The count has to be in the environment before the runtime is bound and scanned.
    qputenv("VQ_SIM_REAL_DEVICES", QByteArray::number(n));
    ASSERT_TRUE(bindDeviceRuntime());
    cDeviceManager m;
    EXPECT_EQ(m.quietScan(), n == 0 ? 1 : n);
    EXPECT_EQ(m.demo, n == 0);
    EXPECT_EQ(m.foundCount, n);
    for (int i = 0; i < n; ++i) {
        QString serial;
        ASSERT_TRUE(m.serialAt(i, &serial));
        // Serials count from 1 while the list counts from 0: place 2 holds VQSIM0003.
        EXPECT_EQ(serial, QString::asprintf("VQSIM%04d", i + 1));
        EXPECT_EQ(m.deviceIndexAt(i), i);
        EXPECT_EQ(m.selected[i], i + 1);
        EXPECT_GE(m.entries[i].modelCode, 100);
    }
    // The slot after the last instrument must be empty; with n at most 3 it lies well within the
    // eight.
    EXPECT_EQ(m.selected[n], 0);
}

INSTANTIATE_TEST_SUITE_P(Instruments, DeviceManagerRuntimeTest, ::testing::Values(0, 1, 3));

} // namespace
