// The whole road of an MC single-wire row: the simulated instrument plays a
// scene of SWI packets, an LA capture takes it, the row bound to the plug-in
// decodes it and the decode report lists the packets.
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

constexpr int kSwiSlowMs = 120000;

class McSwiDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/mc_swi/swi_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(McSwiDecodeRoad, SceneDecodesIntoItsPackets) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("MC_SWI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "MC_SWI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSwiSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSwiSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("I/O Flag");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "I/O Flag|Length(Dec)|OpCode|Param1|Param2|D0|D1|D2|D3|D4|D5|D6|D7|CheckSum");

    // Each pass: the wake, the Random command, the transmit flag with its
    // 32 answer bytes in four rows, the idle flag. The CRC cells are the
    // generator's (crcmod), their pair says whether they checked.
    const QStringList got = roadkit::reportRows(*report, first);
    const QStringList expected = {
        "Wake|||||||||||||",
        "CMD(77)|7|Random(1B)|Param1(00)|Param2(00 00)|||||||||24 CD",
        "Transmit(88)|35||||40|41|42|43|44|45|46|47|",
        "|||||48|49|4A|4B|4C|4D|4E|4F|",
        "|||||50|51|52|53|54|55|56|57|",
        "|||||58|59|5A|5B|5C|5D|5E|5F|35 3D",
        "Idle(BB)|||||||||||||",
    };
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 12).join('\n'));
}
