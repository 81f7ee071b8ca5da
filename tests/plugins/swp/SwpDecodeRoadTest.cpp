// The whole road of an SWP row: the simulated instrument plays a scene of a
// RSET and an I-frame on S1, an LA capture takes it, the row bound to the
// plug-in decodes it and the LLC report lists the frames with their LPDU rows.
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

constexpr int kSwpSlowMs = 120000;

class SwpDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/swp/swp_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SwpDecodeRoad, SceneDecodesIntoItsFrames) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("SWP");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "SWP", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSwpSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSwpSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Type");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Type|Payload|CRC16|Information");

    // The defaults report LLC: each pass the RSET, its window, then the I-frame grouped by four.
    const QStringList got = roadkit::reportRows(*report, first);
    const QStringList expected = {
        "S1|F9 04 01|A126|",
        "|SHDLC LPDU||",
        "|U-Frames||",
        "|CMD: REST||",
        "|Window size: 4||",
        "|Endpoint capabilities: Supported SREJ||",
        "|Endpoint capabilities: 0x0||",
        "S1|80 01 02 03 04|2FD3|",
        "|SHDLC LPDU||",
        "|I-Frames||",
        "|N(S): 0||",
        "|N(R): 0||",
        "|HDLC PACKET: 0x10203||",
    };
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 20).join('\n'));

    bool sawCrc = false;
    for (quint32 i = 0; i < host->results(); ++i) {
        QString text;
        if (host->itemText(qint32(i), &text) && text.startsWith("CRC16: "))
            sawCrc = true;
        EXPECT_FALSE(text.startsWith("CRC16_Err")) << i;
    }
    EXPECT_TRUE(sawCrc);
}
