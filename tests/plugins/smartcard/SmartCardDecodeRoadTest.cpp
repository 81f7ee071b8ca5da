// The whole road of a smart-card row: the simulated instrument plays a card's
// lines written by the python encoder (a reset, an ATR, a SELECT FILE with its
// status), an LA capture takes them at its own rate, the row bound to the
// plug-in decodes them with its default settings (the baud found on I/O) and
// the decode report holds the fixture's rows in every pass of the scene.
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

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using sxatest::waitFor;

constexpr int kCardSlowMs = 120000;

class SmartCardDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QString scene = m_dir.filePath(QStringLiteral("smartcard_scene.vcd"));
        QProcess p;
        p.start(m_python, {sxatest::fixturePath(QStringLiteral("plugins/smartcard/smartcard_vcd.py")), scene,
                           "--rate", "100000000", "rst", "b:3B", "b:00", "idle:20", "b:00", "b:A4", "b:04",
                           "b:00", "b:02", "b:3F", "b:00", "b:90", "b:00", "idle:40"});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", scene.toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
    QString m_python;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SmartCardDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    const QStringList expected =
        roadkit::fixtureRows(QStringLiteral("plugins/smartcard/smartcard_report.txt"));
    ASSERT_FALSE(expected.isEmpty());

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("Smart Card");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2}, idx, "SMARTCARD", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kCardSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kCardSlowMs));
    // The demo-mode notice is the only box: no decoder exception, no settings error.
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty() && boxes.filter("Smart Card").isEmpty())
        << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Raw");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Raw|Description|Parity|ETU");
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 60).join('\n'));
}
