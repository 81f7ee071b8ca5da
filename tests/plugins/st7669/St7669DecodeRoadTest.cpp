// The whole road of an ST7669 row: the simulated instrument plays 8-bit
// serial commands, an LA capture takes them, the row bound to the ST7669
// plug-in decodes them with its defaults and the decode report lists the
// commands with their parameters.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kSt7669SlowMs = 120000;

class St7669DecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/st7669/st7669_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(St7669DecodeRoad, SceneDecodesIntoItsCommands) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("ST7669");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3}, idx, "ST7669", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSt7669SlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSt7669SlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Command");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Command|Data / Read");

    // One row a byte: the commands in the first column, their parameters in
    // the second; the scene plays over and over.
    QStringList rows;
    for (int r = 0; r < report->rowCount(); ++r)
        rows << report->data(report->index(r, first)).toString().trimmed() + "/" +
                    report->data(report->index(r, first + 1)).toString().trimmed();
    const QString sequence = QStringLiteral("SLPOUT (11)/,CASET (2A)/,/00,/7F,RAMWR (2C)/,/12,/34");
    EXPECT_TRUE(rows.join(',').contains(sequence)) << qPrintable(rows.mid(0, 20).join(','));
}
