// The whole road of a SWIM row: the simulated instrument plays a scene of the
// SWIM entry and two transactions, an LA capture takes it, the row bound to
// the plug-in decodes it and the decode report lists the transactions with
// their register descriptions.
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

constexpr int kSwimSlowMs = 120000;

class SwimDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/swim/swim_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SwimDecodeRoad, SceneDecodesIntoItsTransactions) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("SWIM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "SWIM", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSwimSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSwimSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Command");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Command|Len(Dec)|A0|A1|A2|D0|D1|D2|D3|D4|D5|D6|D7|Information");

    // Each pass: the SWIM_CSR write that enters debug mode, then a read of
    // DM_CSR2, each with its register and fields (Detail Report by default).
    const QStringList got = roadkit::reportRows(*report, first);
    const QStringList expected = {
        "WOTF(2)|1|00|7F|80|A0||||||||",
        "|||||||||||||SWIM control status register (SWIM_CSR)",
        "|||||||||||||[7]SAFE_MASK = 1, Internal reset sources are masked",
        "|||||||||||||[5]SWIM_DM = 1, The whole memory range can be accessed with the ROTF and WOTF "
        "commands. "
        "The SRST command generates a reset.",
        "|||||||||||||[4]HS = 0, Low speed bit format",
        "|||||||||||||[3]OSCOFF = 0, HSI oscillator remains ON in Halt mode",
        "|||||||||||||[2]RST = 0, SWIM is not reset when a SRST command occurs",
        "|||||||||||||[0]PRI = 0, Non-intrusive access by the SWIM to system resources (low priority)",
        "ROTF(1)|1|00|7F|99|38||||||||",
        "|||||||||||||DM control/status register 2 (DM_CSR2)",
        "|||||||||||||[5]SWBKE = 1, DM does not generate any event when NOP(SW BRK) instruction is fetched "
        "by "
        "the CPU",
        "|||||||||||||[4]SWBKF = 1, Software break instruction detected. This bit is cleared when the STALL "
        "bit "
        "is cleared",
        "|||||||||||||[3]STALL = 1, CPU is stalled",
        "|||||||||||||[0]FLUSH = 0, Default status",
    };
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 20).join('\n'));

    // The entry's pulse trains are items of the row: a 1 kHz and a 2 kHz one each pass.
    int trains = 0;
    for (quint32 i = 0; i < host->results(); ++i) {
        QString text;
        if (host->itemText(qint32(i), &text) && (text == "1KHz" || text == "2KHz"))
            ++trains;
    }
    EXPECT_GE(trains, 4);
}
