// An LA capture on the simulated instrument with a HAMEG or a Rohde &
// Schwarz scope stacked: armed before the analyzer starts, read back after
// it, its channels beside the logic channels.
#include "platform/visa/SimHamegRsDialect.h"
#include "engine/scope/HamegRsDso.h"
#include "tests/engine/scope/ScopeTestKit.h"
#include "tests/engine/scope/StackedCaptureKit.h"

#include <algorithm>

using namespace scopetk;

namespace {

// Runs a logic-analyzer capture with a simulated scope stacked beside it, then checks the order of
// the commands the scope received and the samples stored in the capture. The fixture starts the
// scope and puts its port in the environment, where the VISA layer finds it. captureWith loads the
// samples, sets the identity, connects the driver, runs the capture and compares, in that order,
// because the driver picks its model while connecting. The two tests differ only in driver, brand,
// identity and arming command.
class HamegRsStackedCapture : public StackedCaptureFixture {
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
    void captureWith(StackDso* d, int brand, const std::string& identity, const char* armCommand) {
        SimHamegRsDialect dialect(scope);
        std::string data[2];
        dialect.edit([&](SimHamegRsDialect::State& s) {
            for (int i = 0; i < 2; ++i) {
                // Codes 140 and 170 tell the two channels apart, and the single 200 in front shows
                // whether the record still begins at its first sample.
                data[i] = std::string(800, char(140 + 30 * i));
                data[i][0] = char(200);
                s.channels[i].data = data[i];
            }
        });
        scope.setIdentity(identity);
        ASSERT_TRUE(d->connectAddress(kLoopback, StackDso::ConnectTcpIp));
        LaSubWindow* w = captureStacked(d, brand, 2);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->capture()->dsoStacked());

        const std::vector<std::string> sent = scope.commands();
        // Gives the index of a command's first arrival. One that was never sent gives the list's
        // size, so a missing arm or start command fails the comparisons below.
        const auto at = [&sent](const std::string& c) {
            return std::find(sent.begin(), sent.end(), c) - sent.begin();
        };
        EXPECT_LT(at(armCommand), at(":SINGle"));
        EXPECT_LT(at(":SINGle"), at(":CHANnel1:DATA?"));

        int n = 0;
        const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
        ASSERT_EQ(n, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r[i].kind, brand);
            EXPECT_EQ(r[i].sampleCount, 800) << i;
            EXPECT_EQ(r[i].samplePeriodPs, 1000) << i;
            // The capture keeps each code less 128: 140 becomes 12, 170 becomes 42 and the leading
            // 200 becomes 72. The cast to quint8 keeps this right where char is signed.
            std::string codes = data[i];
            for (char& c : codes)
                c = char(quint8(c) - 128);
            EXPECT_EQ(r[i].data, QByteArray::fromStdString(codes)) << i;
        }
    }
    SimScpiScope scope;
};

TEST_F(HamegRsStackedCapture, HamegChannelsComeBackBesideTheLogicChannels) {
    captureWith(new HAMEGDso, StackDso::BrandHameg, "HAMEG,HMO3032,0123,05.525", ":TRIGger:A:SOURce EXTernanalog");
}

TEST_F(HamegRsStackedCapture, RohdeSchwarzChannelsComeBackBesideTheLogicChannels) {
    captureWith(new RSDso, StackDso::BrandRohdeSchwarz, "Rohde&Schwarz,RTE,1326.2000k22/100,3.70",
                ":TRIGger1:EDGE:SLOPe POSitive");
}

} // namespace
