// The whole road of a Microwire row: the simulated instrument plays a scene
// of 93xx46A instructions, an LA capture takes it, and the row bound to the
// Microwire plug-in on channels 0-3 (CS, CLK, DI, DO) decodes it at its
// defaults into the fixture's item codes in every pass of the scene, and its
// report lists the instructions a row each.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/plugins/PluginRoadKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kMicrowireSlowMs = 120000;

class MicrowireDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/microwire/microwire_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(MicrowireDecodeRoad, SceneDecodesIntoTheFixtureCodes) {
    const QStringList expected = roadkit::fixtureRows("plugins/microwire/microwire_codes.txt");
    ASSERT_EQ(expected.size(), 15);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("MICROWIRE");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3}, idx, "MICROWIRE", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kMicrowireSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kMicrowireSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_TRUE(host->resultCodes());
    QStringList got;
    for (quint32 i = 0; i < host->results(); ++i)
        got << QString("%1").arg(host->resultCodes()[i], 8, 16, QChar('0')).toUpper();
    const int whole = roadkit::expectEveryPass(got, expected);
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 40).join(' '));

    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Command");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Command|Address|D0|D1|D2|D3|D4|D5|D6|D7|ASCII (D0 - D7)|Information");
    // WRITE and its word, the READ's two words with their ASCII, EWEN at
    // once, and ERASE when the next pass's first instruction begins.
    const QStringList rows = roadkit::reportRows(*report, first);
    const QStringList expectedRows = {
        "Write|12|A5||||||||.|",
        "Read|12|A5|5A|||||||.Z|",
        "Erase/Write Enable|||||||||||",
        "Erase|34||||||||||",
    };
    EXPECT_GE(roadkit::expectEveryPass(rows, expectedRows), 2) << qPrintable(rows.mid(0, 12).join('\n'));
}
