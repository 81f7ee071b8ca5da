// The whole road of a PCM row: the simulated instrument plays Mode A frames
// of two 15-bit words, an LA capture takes them at the quick set-up's rate,
// the row bound to the plug-in decodes them with its defaults, and the
// report's frames are those sigrok-cli's tdm_audio decoder reads from the
// same scene.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kPcmSlowMs = 120000;

class PcmDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", pcmScene().toUtf8());
        qputenv("VQ_AUDIO", "off"); // the defaults play the decode back
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
        qunsetenv("VQ_AUDIO");
    }
    static QString pcmScene() { return sxatest::fixturePath("plugins/pcm/pcm_scene.vcd"); }
};

// The frames sigrok-cli reads, in order, as "1111|60F1".
QStringList pcmSigrokFrames(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P",
                     "tdm_audio:clock=sck:frame=ws:data=data:bps=15:channels=2:edge=falling"});
    QStringList frames;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return frames;
    }
    const QRegularExpression line(QStringLiteral("Channel ([12]): ([0-9a-fA-F]{4})\\s*$"));
    QString first;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == "1")
            first = m.captured(2).toUpper();
        else if (!first.isEmpty())
            frames << first + "|" + m.captured(2).toUpper();
    }
    return frames;
}

} // namespace

TEST_F(PcmDecodeRoad, DefaultsDecodeTheFramesSigrokReads) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    const QStringList truth = pcmSigrokFrames(sigrok, pcmScene());
    ASSERT_EQ(truth.size(), 15) << qPrintable(truth.join(' ')); // the first frame has no sync before it

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PCM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2}, idx, "PCM", QRect(0, 200, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kPcmSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPcmSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_EQ(host->decodeSetting().sampleRate, 200000000);
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int c1 = cols.indexOf("CH 1"), c2 = cols.indexOf("CH 2"), info = cols.indexOf("Information");
    ASSERT_TRUE(c1 >= 0 && c2 >= 0 && info >= 0) << qPrintable(cols.join('|'));
    QStringList rows;
    for (int r = 0; r < report->rowCount(); ++r) {
        const QString a = report->data(report->index(r, c1)).toString().trimmed();
        const QString b = report->data(report->index(r, c2)).toString().trimmed();
        if (!a.isEmpty() && !b.isEmpty() &&
            !report->data(report->index(r, info)).toString().contains("Invalid"))
            rows << a + "|" + b;
    }
    ASSERT_GE(rows.size(), 10);
    // The scene repeats through the capture, 16 frames a period: count the
    // periods in which sigrok-cli's 15 frames follow one another whole.
    int periods = 0;
    for (int r = rows.indexOf(truth.first()); r >= 0 && r + truth.size() <= rows.size();
         r = rows.indexOf(truth.first(), r + 1))
        periods += rows.mid(r, truth.size()) == truth;
    EXPECT_GE(periods, rows.size() / 16 - 2) << qPrintable(rows.mid(0, 20).join(' '));
}
