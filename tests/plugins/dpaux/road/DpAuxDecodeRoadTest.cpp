// The whole road of a DP AUX row: the simulated instrument plays the AUX
// scene (native read and write with their replies, an unanswered
// I2C-over-AUX write), an LA capture takes it, the row bound to the plug-in
// decodes it and the decode report gives the fixture's rows.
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

constexpr int kDpAuxSlowMs = 120000;

class DpAuxDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("trigger_scenes/dpaux.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(DpAuxDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    const QStringList expected = roadkit::fixtureRows("plugins/dpaux/dpaux_report.txt");
    ASSERT_EQ(expected.size(), 5);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("DP_AuxCh");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "AUX", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kDpAuxSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kDpAuxSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("SYNC");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "SYNC|Command|Address(h)|Len|Data(h)|Description|Data rate|Error");
    const QStringList got = roadkit::reportRows(*report, first);
    // The first pass shows each direction's data rate once.
    ASSERT_GE(got.size(), 2);
    EXPECT_EQ(got[0], "Request|Native Read (9)|00000|4|||Tx: 1.00 MHz|");
    EXPECT_EQ(got[1], "Reply|AUX ACK (0)|||12 0A 84 01||Rx: 1.00 MHz|");
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 20).join('\n'));
}
