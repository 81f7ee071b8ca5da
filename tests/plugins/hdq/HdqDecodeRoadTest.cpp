// The whole road of an HDQ row: the simulated instrument plays HDQ
// transactions, an LA capture takes them, the row bound to the HDQ plug-in
// decodes them on its defaults and the decode report lists them.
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
constexpr int kHdqSlowMs = 120000;

class HdqDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/hdq/hdq_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(HdqDecodeRoad, SceneDecodesIntoItsTransactions) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("HDQ");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "HDQ", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kHdqSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kHdqSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_TRUE(boxes.filter("HDQ").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Address/Command Code");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Address/Command Code|Write/Read|Data/Content|Units|Information");

    // Every whole period of the scene (make_scene.py) gives the fixture's rows.
    const QStringList expected = roadkit::fixtureRows("plugins/hdq/hdq_report.txt");
    ASSERT_EQ(expected.size(), 3);
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 12).join('\n'));
}
