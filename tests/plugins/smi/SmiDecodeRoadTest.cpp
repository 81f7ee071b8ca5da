// The whole road of an SMI row: the simulated instrument plays a scene of
// SMI transactions, an LA capture takes it, the row bound to the SMI
// plug-in on channels 0 (Clk) and 1 (Data) decodes it at its defaults and the
// decode report gives the fixture's rows.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/plugins/PluginRoadKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kSmiSlowMs = 120000;

class SmiDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/smi/smi_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SmiDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    const QStringList expected = roadkit::fixtureRows("plugins/smi/smi_report.txt");
    ASSERT_EQ(expected.size(), 5);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("SMI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "SMI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSmiSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSmiSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Sel/Desel");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Sel/Desel|R/W|Addr|Data0|Data1|Data2|Data3|Information");

    const QStringList got = roadkit::reportRows(*report, first);
    const int whole = roadkit::expectEveryPass(got, expected);
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
}
