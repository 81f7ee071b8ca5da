// An LA capture on the simulated instrument with a LeCroy scope stacked:
// armed on its external input before the analyzer starts, read back after
// it, its channels beside the logic channels.
#include "platform/visa/SimLeCroyDialect.h"
#include "engine/scope/LeCroyDso2.h"
#include "tests/engine/scope/ScopeTestKit.h"
#include "tests/engine/scope/StackedCaptureKit.h"

#include <algorithm>

using namespace scopetk;

namespace {

// Runs a logic-analyzer capture with a simulated LeCroy scope stacked, then checks that the scope
// was armed before it was read and that its samples reached the capture. The fixture starts the
// scope and announces its port through the environment, which must happen before the driver
// connects. The test then loads two channels, connects, captures and compares the channel records
// with what it loaded.
class LeCroyStackedCapture : public StackedCaptureFixture {
protected:
    void SetUp() override {
        StackedCaptureFixture::SetUp();
        ASSERT_TRUE(scope.listen());
        qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
        setDsoSleepHook(countPause);
    }
    void TearDown() override {
        StackedCaptureFixture::TearDown();
        setDsoSleepHook(nullptr);
        qunsetenv("VQ_VISA_INSTR_PORT");
        scope.stop();
    }
    SimScpiScope scope;
};

TEST_F(LeCroyStackedCapture, ChannelsComeBackBesideTheLogicChannels) {
    SimLeCroyDialect dialect(scope);
    std::string data[2];
    dialect.edit([&](SimLeCroyDialect::State& s) {
        for (int i = 0; i < 2; ++i) {
            data[i] = std::string(800, char(140 + 30 * i));
            data[i][0] = char(200);
            s.channels[i].data = data[i];
        }
    });
    // This identity is a two-channel model, in line with the two channels passed to captureStacked
    // and expected back.
    scope.setIdentity("LECROY,WR62XI,LCRY0002,6.3.0");
    auto* d = new LeCroyDso2;
    ASSERT_TRUE(d->connectAddress(kLoopback, StackDso::ConnectTcpIp));
    LaSubWindow* w = captureStacked(d, StackDso::BrandLeCroy, 2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->capture()->dsoStacked());

    const std::vector<std::string> sent = scope.commands();
    // A command that was never sent gives the list's size, so a missing trigger setup or start
    // fails the checks below.
    const auto at = [&sent](const std::string& c) {
        return std::find(sent.begin(), sent.end(), c) - sent.begin();
    };
    EXPECT_LT(at("TRIG_SELECT EDGE,SR,EX10,HT,OFF"), at("TRIG_MODE SINGLE"));
    EXPECT_LT(at("TRIG_MODE SINGLE"), at("C1:WF? DAT1"));

    int n = 0;
    const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r[i].kind, StackDso::BrandLeCroy);
        EXPECT_EQ(r[i].sampleCount, 800) << i;
        EXPECT_EQ(r[i].samplePeriodPs, 1000) << i;
        // Stored samples are the scope's codes less 128, so channel 0 holds 72 and then 12s,
        // channel 1 holds 72 and then 42s.
        std::string codes = data[i];
        for (char& c : codes)
            c = char(quint8(c) - 128);
        EXPECT_EQ(r[i].data, QByteArray::fromStdString(codes)) << i;
    }
}

} // namespace
