// The whole road of an HDLC row: the simulated instrument plays a scene of two
// stuffed NRZI frames (hdlc_frames.py, 9600 bit/s), an LA capture takes it,
// the row bound to the plug-in on channel 0 decodes it at its defaults and the
// decode report lists one row a frame.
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
constexpr int kHdlcSlowMs = 120000;

class HdlcDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/hdlc/hdlc_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(HdlcDecodeRoad, SceneDecodesIntoItsFrames) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("HDLC");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "HDLC", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kHdlcSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kHdlcSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Flag");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "Flag|Address|CTRL|Frame|N(S)|S/C Code|P/F|N(R)|R Code|Data|FCS|Flag End|Reserved");
    // The frames as hdlc_frames.py wrote them (seed 12), their FCS its X.25.
    const QStringList expected = {
        "7E x 1|F2|B3|U(11)||00|1||101|05 BF F7 8C EB 74 00 4A E1 BC 53 AD 6B|FD3C|7E|",
        "7E x 1|1E|73|U(11)||00|1||UA(110)|CF 2C 09 1F 72 2E D8 E3 39 D8 45|7395|7E|"};
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 12).join('\n'));
}
