// The whole road of a PROFIBUS row: the simulated instrument plays a
// PROFIBUS scene, an LA capture takes it, the row bound to the PROFIBUS
// plug-in decodes it (bit rate and polarity detected) and the decode report
// gives the fixture's rows for every whole period of the scene.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginRoadKit.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using sxatest::waitFor;

constexpr int kProfiBusSlowMs = 120000;

class ProfiBusDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/profibus/scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(ProfiBusDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    QFile fx(sxatest::fixturePath("plugins/profibus/report.txt"));
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QByteArray& line : fx.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected << QString::fromUtf8(line.trimmed());
    ASSERT_EQ(expected.size(), 42);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("ProfiBus");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "PROFIBUS", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kProfiBusSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kProfiBusSlowMs));
    EXPECT_TRUE(titles.filter("Decoder").isEmpty()) << qPrintable(titles.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Frame");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Frame|Information");

    const QStringList got = roadkit::reportRows(*report, first);
    // The report's first start delimiter names the measured bit rate.
    const int firstStart =
        got.indexOf(QRegularExpression("^SD[1-4] \\(..\\)\\|Start Delimiter; Baud Rate: .*"));
    ASSERT_GE(firstStart, 0) << qPrintable(got.mid(0, 40).join('\n'));
    EXPECT_TRUE(got[firstStart].endsWith("Baud Rate: 93.75 KHz")) << qPrintable(got[firstStart]);
    // The scene repeats through the capture: wherever its first telegram's
    // first two rows stand, the fixture follows, unless the capture's end cuts it.
    int whole = 0;
    for (int r = got.indexOf(expected[0]); r >= 0 && r + expected.size() <= got.size();
         r = got.indexOf(expected[0], r + 1)) {
        if (got[r + 1] != expected[1])
            continue; // the scene's other SD1
        EXPECT_EQ(got.mid(r, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString())
            << "from row " << r;
        ++whole;
    }
    EXPECT_GE(whole, 1) << qPrintable(got.mid(0, 60).join('\n'));
}
