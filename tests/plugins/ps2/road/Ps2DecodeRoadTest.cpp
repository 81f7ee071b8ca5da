// The whole road of a PS/2 row: the simulated instrument plays a scene of a
// device byte, a host command and its answer (ps2_traffic.py scene), an LA
// capture takes it, the row bound to the plug-in decodes it with its
// defaults (Other mode) and the decode report lists the three bytes.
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

constexpr int kPs2SlowMs = 120000;

class Ps2DecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/ps2/ps2_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(Ps2DecodeRoad, SceneDecodesIntoItsBytes) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PS/2");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "PS/2", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kPs2SlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPs2SlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Description");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Description|Data(h)|Parity|ACK|ASCII|Information");

    const QStringList got = roadkit::reportRows(*report, first);
    const QStringList expected = {"Device To Host|1C|0||.|", "Host To Device|ED|1|0|.|",
                                  "Device To Host|FA|1||.|"};
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 1) << qPrintable(got.mid(0, 12).join('\n'));
}
