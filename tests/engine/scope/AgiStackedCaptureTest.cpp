// An LA capture on the simulated instrument with a Keysight scope stacked:
// the scope is armed before the analyzer starts and read back after it, and
// its channels sit beside the logic channels of the view.
#include "platform/visa/SimAgiDialect.h"
#include "engine/scope/AgiDso.h"
#include "tests/engine/scope/ScopeTestKit.h"
#include "tests/engine/scope/StackedCaptureKit.h"

#include <algorithm>

using namespace scopetk;

namespace {

class AgiStackedCapture : public StackedCaptureFixture {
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

TEST_F(AgiStackedCapture, TheScopesChannelsComeBackBesideTheLogicChannels) {
    SimAgiDialect dialect(scope);
    std::string data[4];
    dialect.edit([&](SimAgiDialect::State& s) {
        s.points = 800;
        for (int i = 0; i < 4; ++i) {
            data[i] = std::string(800, char(40 + 30 * i));
            data[i][0] = char(200);
            s.channels[i].data = data[i];
            s.channels[i].displayed = i != 2;
        }
    });
    scope.setIdentity("KEYSIGHT TECHNOLOGIES,DSO-X 3034T,MY5,07.50");
    auto* d = new AgiDso;
    ASSERT_TRUE(d->connectAddress(kLoopback, StackDso::ConnectTcpIp));
    LaSubWindow* w = captureStacked(d, StackDso::BrandKeysight, 4);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->capture()->dsoStacked());

    // Armed on its external input before the analyzer ran, then read.
    const std::vector<std::string> sent = scope.commands();
    const auto at = [&sent](const std::string& c) {
        return std::find(sent.begin(), sent.end(), c) - sent.begin();
    };
    EXPECT_LT(at(":SINGle"), at(":WAVeform:DATA?"));
    EXPECT_LT(at(":TRIGger:EDGE:SOURce EXT"), at(":SINGle"));

    int n = 0;
    const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].kind, StackDso::BrandKeysight);
        EXPECT_EQ(r[i].sampleCount, 800) << i;
        EXPECT_EQ(r[i].samplePeriodPs, 1000) << i;
        if (i != 2) {
            EXPECT_EQ(r[i].data, QByteArray::fromStdString(data[i])) << i;
        }
    }
    // Logic rows and scope rows both have data to draw.
    WaveformArea* v = w->waveform;
    // The row state follows the capture's end through queued events.
    sxatest::waitFor(
        [v] {
            for (int i = 0; i < v->labelTable().count(); ++i)
                if (v->labelTable().row(i).iLabelType == LABEL_CHANNEL &&
                    v->rowHasData(v->labelTable().row(i), i))
                    return true;
            return false;
        },
        5000);
    int logic = 0, scopeRows = 0;
    for (int i = 0; i < v->labelTable().count(); ++i) {
        const CHINFO& row = v->labelTable().row(i);
        const bool has = v->rowHasData(row, i);
        if (row.iLabelType == LABEL_STACKED_SCOPE) {
            ++scopeRows;
            EXPECT_TRUE(has) << i;
        } else if (row.iLabelType == LABEL_CHANNEL && has) {
            ++logic;
        }
    }
    EXPECT_EQ(scopeRows, 4);
    EXPECT_GT(logic, 0);
}

} // namespace
