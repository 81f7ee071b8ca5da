// The simulated instrument's LTPI link through the read queue, decoded: the
// records of the fixture lists, whose CRC bytes were taken by another CRC
// implementation, in both bit orders.
#include "LTPISimSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"
#include "tests/common/TestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Connects a simulated device for each test and reads its LTPI capture as raw words. The settings
// travel through environment variables, which belong to the whole process, so TearDown removes
// those that SetUp or a test has set.
class LTPISimLink : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        // A fatal failure here skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the device is released while the runtime is still bound.
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        qunsetenv("VQ_SIM_LTPI_CRC");
    }
    std::vector<quint32> capture() {
        // EXPECT is used because capture returns a value, which a fatal assertion does not allow.
        EXPECT_TRUE(selectDeviceProtocol(slot, kLTPIProtocolCode));
        EXPECT_NE(0, callPaInitReadQueue(slot, 8, 32000));
        std::vector<quint32> words;
        // Ends after three empty reads in total; the counter is not reset when data arrives in
        // between, so the loop cannot go on for as long as the queue yields nothing.
        for (int empty = 0; empty < 3;) {
            const uint32_t* chunk = nullptr;
            int length = 0;
            callPaReadQueueData(slot, &chunk, &length);
            if (!chunk || length <= 0) {
                ++empty;
                continue;
            }
            // The length is in bytes, hence the division by four. The words are copied out before
            // the next read replaces the chunk pointer.
            words.insert(words.end(), chunk, chunk + length / 4);
        }
        // One test captures twice on the same slot, so each capture closes the queue it started.
        callPaCloseReadQueue(slot);
        return words;
    }
    int slot = 32;
};

// Per lane; with two lanes the tunnel part adds 8200 records.
constexpr quint64 kTunnelFrames = 4100;

TEST_F(LTPISimLink, BothCrcOrdersGiveTheFixtureRecords) {
    const struct {
        const char* order; // VQ_SIM_LTPI_CRC
        const char* fixture;
        bool reflected;
    } cases[] = {
        {nullptr, "pa/ltpi/sim_link_records.txt", false},
        {"reflected", "pa/ltpi/sim_link_records_reflected.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Set before the capture, because the order applies to the words the simulator produces.
        // The unset branch keeps a value from the environment out of the first case.
        if (c.order)
            qputenv("VQ_SIM_LTPI_CRC", c.order);
        else
            qunsetenv("VQ_SIM_LTPI_CRC");
        const std::vector<std::string> expected = ltpitest::fixtureLines(sxatest::readFixture(c.fixture));
        // Fixes the size of the fixture, so an empty or shortened file cannot make the comparison
        // pass.
        ASSERT_EQ(64u, expected.size());
        const std::vector<quint32> words = capture();

        PAProtocolInstance instance;
        ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
        PARecordList list;
        protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
        ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
        // A call without data follows the last block, and the records are counted only after it.
        ltpiProcessData(&instance, nullptr, 0, 0);
        // The link training and first frames, then the tunnel part: one
        // error-free Default I/O frame a lane and period.
        std::vector<std::string> got;
        // Bounded by both sizes: a short list then fails in the comparison and is not read past
        // its end.
        for (quint64 i = 0; i < list.size() && i < expected.size(); ++i)
            got.push_back(ltpitest::describeRecord(*list.at(i)));
        EXPECT_EQ(expected, got);
        // 64 + 2 * 4100 = 8264 records. The loop below relies on this size.
        ASSERT_EQ(list.size(), expected.size() + 2 * kTunnelFrames);
        for (quint64 i = expected.size(); i < list.size(); ++i) {
            const PAReportRecord& r = *list.at(i);
            ASSERT_EQ(r.kind, 4) << i;
            ASSERT_EQ(r.cells.toInt(2), 0x00FC07) << i;
            ASSERT_EQ(r.cells.toInt(4), 2) << i;
        }
        // Nothing in the test tells the instance which CRC order was used, so the decoder must
        // have found it from the data.
        EXPECT_EQ(static_cast<cPALTPI_FWData*>(instance.decoder)->crcReflected(), c.reflected);
    }
}

TEST_F(LTPISimLink, TunnelRecordsAreTheFixtureLines) {
    const std::vector<quint32> words = capture();
    PAProtocolInstance instance;
    ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
    // The simulated UARTs run 9600 baud 8E1.
    static_cast<cLTPIParam*>(instance.param)->blob().uartParity = 2;
    PARecordList list, second;
    // The last argument receives the tunnel records, apart from the frames in list.
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, &second);
    ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
    ltpiProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> got;
    for (quint64 i = 0; i < second.size(); ++i)
        got.push_back(ltpitest::describeTunnelRecord(*second.at(i)));
    // Prints the decoded lines before the comparison, so they can be seen whether or not it
    // passes.
    if (qEnvironmentVariableIsSet("LTPI_DUMP"))
        for (const std::string& l : got)
            std::printf("%s\n", l.c_str());
    EXPECT_EQ(ltpitest::fixtureLines(sxatest::readFixture("pa/ltpi/sim_tunnel_records.txt")), got);
}

// One table: the tunnel rows go into the frames' list, each in its place in
// time (a UART burst is written when it ends, under the time it began: the
// rows after that time wait for it).
TEST_F(LTPISimLink, OneTableKeepsTheRowsInTimeOrder) {
    const std::vector<quint32> words = capture();
    PAProtocolInstance instance;
    ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
    static_cast<cLTPIParam*>(instance.param)->blob().uartParity = 2;
    PARecordList list;
    // The same list is passed for frames and tunnel records, which merges the two reports into one
    // table.
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, &list);
    ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
    ltpiProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> tunnels;
    quint64 frames = 0;
    for (quint64 i = 0; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        if (i > 0)
            ASSERT_GE(r.timestamp, list.at(i - 1)->timestamp) << "row " << i;
        // Records with report 1 come from the tunnel; the others are counted as frames.
        if (r.report == 1)
            tunnels.push_back(ltpitest::describeTunnelRecord(r));
        else
            ++frames;
    }
    // The same 8264 frames as with separate lists: merging neither drops nor repeats one.
    EXPECT_EQ(frames, 64 + 2 * kTunnelFrames);
    // The tunnel table's rows, in time order here.
    std::vector<std::string> expected =
        ltpitest::fixtureLines(sxatest::readFixture("pa/ltpi/sim_tunnel_records.txt"));
    // Skips the two characters in front of the time; stoull then stops at the first character that
    // is not a digit.
    const auto timeOf = [](const std::string& line) { return std::stoull(line.substr(2)); };
    // The fixture is in the order of writing, where a burst comes at its end. The sort must be
    // stable, so that lines with equal times keep that order for the comparison.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return timeOf(a) < timeOf(b); });
    EXPECT_EQ(expected, tunnels);
}

} // namespace
