// The whole road of a 7-segment row: the simulated instrument plays a display
// counting 0 to F, an LA capture takes it, the row bound to the 7-segment
// plug-in decodes it and the decode report lists the digits.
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
constexpr int kSegmentSlowMs = 120000;

class SevenSegDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/7segment/sevenseg_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SevenSegDecodeRoad, SceneDecodesIntoItsDigits) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("7-Segment");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3, 4, 5, 6}, idx, "7SEG", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSegmentSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSegmentSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("A");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "A|B|C|D|E|F|G|DP|Value");

    // DP is not in use by default, and the blank and segment-A states are no
    // digits: the report counts 0 to F over and over.
    QString values;
    for (int r = 0; r < report->rowCount(); ++r)
        values += report->data(report->index(r, first + 8)).toString().trimmed();
    const QString count = QStringLiteral("0123456789ABCDEF");
    EXPECT_GE(values.count(count), 2) << qPrintable(values.left(200));
    const int at = values.indexOf(count);
    ASSERT_GE(at, 0);
    // The segments of 3 as the row shows them.
    QStringList three;
    for (int c = first; c < first + 8; ++c)
        three << report->data(report->index(at + 3, c)).toString().trimmed();
    EXPECT_EQ(three.join(','), "1,1,1,1,0,0,1,");
}
