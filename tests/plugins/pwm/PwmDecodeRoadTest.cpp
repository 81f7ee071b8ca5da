// The whole road of a PWM row: the simulated instrument plays a 10 kHz
// signal at 25 % high, an LA capture takes it, the row bound to the PWM
// plug-in decodes it and the decode report lists its periods.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kPwmSlowMs = 120000;

class PwmDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/pwm/pwm_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(PwmDecodeRoad, SceneDecodesIntoItsPeriods) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PWM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "PWM", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kPwmSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPwmSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Frequency");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Frequency|Duty Cycle|Period|RPM");
    int periods = 0;
    for (int r = 0; r < report->rowCount(); ++r) {
        const QString f = report->data(report->index(r, first)).toString().trimmed();
        if (f.isEmpty())
            continue;
        EXPECT_EQ(f, "10.000 KHz") << r;
        EXPECT_EQ(report->data(report->index(r, first + 1)).toString().trimmed(), "25.000") << r;
        ++periods;
    }
    EXPECT_GE(periods, 5);
}
