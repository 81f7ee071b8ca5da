// The whole road of an RT_SWI row: the simulated instrument plays a scene of
// frames in both timing sets, an LA capture takes it, the row bound to the
// plug-in on channel 0 decodes it at its defaults and the decode report
// lists a row per frame and a continuation row for the long one.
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
constexpr int kRtSwiSlowMs = 120000;

class RtSwiDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/rt_swi/rt_swi_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

// A report row of 18 cells from its first ones.
QString rtSwiRow(const QStringList& first) {
    QStringList cells = first;
    while (cells.size() < 18)
        cells << QString();
    return cells.join('|');
}

} // namespace

TEST_F(RtSwiDecodeRoad, SceneDecodesIntoItsFrames) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("RT_SWI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "RT_SWI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kRtSwiSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kRtSwiSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("C1");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "C1|C2|D0|D1|D2|D3|D4|D5|D6|D7|D8|D9|D10|D11|D12|D13|D14|D15");

    QStringList sixteen = {"40", "41"};
    for (int k = 0; k < 16; ++k)
        sixteen << QString::asprintf("%02X", k);
    const QStringList expected = {
        rtSwiRow({"12", "34"}),
        rtSwiRow({"A5", "5A", "01", "80", "FF"}),
        rtSwiRow(sixteen),
        rtSwiRow({"", "", "10", "11", "12", "13"}),
    };
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 12).join('\n'));
}
