// The whole road of a FlexRay row: the simulated instrument plays a FlexRay
// scene, an LA capture takes it, the row bound to the FlexRay plug-in
// decodes it on its defaults and the decode report gives the fixture's rows
// for every whole period of the scene.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginRoadKit.h"
#include "tests/engine/la/LaViewKit.h"

#include <QFile>

namespace {

using sxatest::waitFor;

// A capture and its decode: bounded generously, as a loaded machine takes
// several times longer than an idle one.
constexpr int kFlexRaySlowMs = 120000;

class FlexRayDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/flexray/flexray_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

// The cells of one report row after the time column, trimmed, joined by '|'.
} // namespace

TEST_F(FlexRayDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    QFile fx(sxatest::fixturePath("plugins/flexray/flexray_report.txt"));
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QByteArray& line : fx.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected << QString::fromUtf8(line.trimmed());
    ASSERT_FALSE(expected.isEmpty());

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("FlexRay");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "FlexRay", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kFlexRaySlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kFlexRaySlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("RPNCS");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "RPNCS|Frame Id|Pay Len|HCRC(h)|Cyc Cnt|D0|D1|D2|D3|D4|D5|D6|D7|CRC(h)|DTS|"
              "ASCII(D0-D7)|Information");

    // The scene repeats through the capture: wherever the fixture's first row
    // stands, the fixture follows, unless the capture's end cuts it.
    const QStringList got = roadkit::reportRows(*report, first);
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        EXPECT_EQ(got.mid(r, expected.size()), expected) << "from row " << r;
        ++whole;
    }
    EXPECT_GE(whole, 1) << qPrintable(got.mid(0, 40).join('\n'));
}
