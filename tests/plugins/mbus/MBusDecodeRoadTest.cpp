// The whole road of an M-Bus row: the simulated instrument plays an M-Bus
// scene, an LA capture takes it, the row bound to the M-Bus plug-in decodes
// it with its default settings (automatic bit rate and polarity) and the
// decode report gives the fixture's rows for every whole period.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginRoadKit.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QFile>

namespace {

using sxatest::waitFor;

// A capture and its decode: bounded generously, as a loaded machine takes
// several times longer than an idle one.
constexpr int kMBusSlowMs = 120000;

class MBusDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/mbus/mbus_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(MBusDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    QFile fx(sxatest::fixturePath("plugins/mbus/mbus_report.txt"));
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
    const int idx = findDecoderIndex("MBus");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "MBUS", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kMBusSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kMBusSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Telegram Format");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(
        cols.mid(first).join('|'),
        "Telegram Format|L Field(h)|C Field(h)|A Field(h)|CI Field(h)|User Data(h)|Check Sum(h)|Information");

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
