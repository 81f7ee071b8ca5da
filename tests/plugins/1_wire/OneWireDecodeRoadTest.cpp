// The whole road of a 1-Wire row: the simulated instrument plays a scene of
// 1-Wire transactions, an LA capture takes it, the row bound to the plug-in
// on channel 0 decodes it at its defaults and the decode report gives the
// fixture's rows.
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

// A capture and its decode on a loaded machine.
constexpr int kOneWireSlowMs = 120000;

class OneWireDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/1_wire/onewire_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(OneWireDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    const QStringList expected = roadkit::fixtureRows("plugins/1_wire/onewire_report.txt");
    ASSERT_EQ(expected.size(), 7);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("1-Wire");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "1-Wire", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kOneWireSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kOneWireSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Reset/Presence");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Reset/Presence|Data(h)|ASCII|Information");

    const QStringList got = roadkit::reportRows(*report, first);
    const int whole = roadkit::expectEveryPass(got, expected);
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
}
