// An LA capture on the simulated instrument with the maker's own scope
// stacked through the simulated scope library: 16-bit channels come back
// beside the logic channels.
#include "engine/scope/VqDso.h"
#include "tests/engine/scope/ScopeTestKit.h"
#include "tests/engine/scope/StackedCaptureKit.h"

using namespace scopetk;

namespace {

class VqStackedCapture : public StackedCaptureFixture {
protected:
    void SetUp() override {
        StackedCaptureFixture::SetUp();
        setDsoSleepHook(countPause);
    }
    void TearDown() override {
        StackedCaptureFixture::TearDown();
        setDsoSleepHook(nullptr);
        qunsetenv("VQ_SIM_VQSCOPE");
    }
};

TEST_F(VqStackedCapture, SixteenBitChannelsComeBackBesideTheLogicChannels) {
    qputenv("VQ_SIM_VQSCOPE", "idn=Velqor JX-457,SN1,1.0;channels=2;length=1000");
    auto* d = new VqDso;
    ASSERT_TRUE(d->connectAddress(0xFFFFFFFFu, 0));
    LaSubWindow* w = captureStacked(d, StackDso::BrandVelqor, 2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->capture()->dsoStacked());
    int n = 0;
    const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(r[k].kind, StackDso::BrandVelqor);
        EXPECT_EQ(r[k].sampleCount, 2000) << k; // two bytes a sample
        EXPECT_EQ(r[k].samplePeriodPs, 10000) << k;
        EXPECT_EQ(r[k].triggerIndex, 500) << k; // half of 1000 samples
        ASSERT_EQ(r[k].data.size(), 2000) << k;
        // The simulated triangle: first sample 32768 - 1000 (k + 1).
        const quint16 first = quint16(quint8(r[k].data[0]) | quint8(r[k].data[1]) << 8);
        EXPECT_EQ(first, 32768 - 1000 * (k + 1)) << k;
    }
    WaveformArea* v = w->waveform;
    int scopeRows = 0;
    for (int i = 0; i < v->labelTable().count(); ++i) {
        const CHINFO& row = v->labelTable().row(i);
        if (row.iLabelType == LABEL_STACKED_SCOPE) {
            ++scopeRows;
            EXPECT_TRUE(v->rowHasData(row, i)) << i;
        }
    }
    EXPECT_EQ(scopeRows, 2);
}

TEST_F(VqStackedCapture, AScopeStuckInItsRunStateLeavesTheCaptureUnstacked) {
    qputenv("VQ_SIM_VQSCOPE", "idn=Velqor JX-457,SN1,1.0;channels=2;stuck=1");
    auto* d = new VqDso;
    ASSERT_TRUE(d->connectAddress(0xFFFFFFFFu, 0));
    LaSubWindow* w = captureStacked(d, StackDso::BrandVelqor, 2);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->capture()->dsoStacked());
    // Nothing was read back from it.
    int n = 0;
    const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(r[k].sampleCount, 0) << k;
}

} // namespace
