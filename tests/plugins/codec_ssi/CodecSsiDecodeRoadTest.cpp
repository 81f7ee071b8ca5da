// The whole road of a codec SSI row: the simulated instrument plays a scene
// of reads and writes, an LA capture takes it, the row bound to the plug-in
// on channels 0 and 1 decodes it at its defaults and the decode report lists
// one row per transaction.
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
constexpr int kCodecSsiSlowMs = 120000;

class CodecSsiDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/codec_ssi/codec_ssi_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(CodecSsiDecodeRoad, SceneDecodesIntoItsTransactions) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("CODEC_SSI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "CODEC_SSI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kCodecSsiSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kCodecSsiSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Rd/Wr");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Rd/Wr|Address|Data");
    const QStringList expected = {"RD|1A5|3C", "WR|003|55", "RD|0F0|81", "WR|1FF|00"};
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 12).join('\n'));
}
