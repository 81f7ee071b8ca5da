// The whole road of a SENT row: the simulated instrument plays a scene of
// fast-channel frames, an LA capture takes it, the row bound to the SENT
// plug-in decodes it and the decode report gives the fixture's rows.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QFile>

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kSentSlowMs = 120000;

class SentDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/sent/sent_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SentDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    QFile fx(sxatest::fixturePath("plugins/sent/sent_report.txt"));
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QByteArray& line : fx.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected << QString::fromUtf8(line.trimmed());
    ASSERT_EQ(expected.size(), 4);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("SENT");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "SENT", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSentSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSentSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Sync Width");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Sync Width|S & C|Data|CRC|Pause Ticks|Information");

    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        got << cells.join('|');
    }
    // The scene repeats through the capture: wherever the fixture's first row
    // stands, the fixture follows, unless the capture's end cuts it.
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        EXPECT_EQ(got.mid(r, expected.size()), expected) << "from row " << r;
        ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
}
