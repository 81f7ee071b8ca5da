// The whole road of a TDM row: the simulated instrument plays frames of two
// 16-bit slots, an LA capture takes them, the row bound to the plug-in
// decodes them. With a data offset of one bit the report's frames are those
// sigrok-cli's tdm_audio decoder reads from the same scene; with the
// defaults every slot starts one bit earlier, as that framing reads then.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>

namespace {

constexpr int kTdmSlowMs = 120000;

class TdmDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", tdmScene().toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
    static QString tdmScene() { return sxatest::fixturePath("plugins/tdm/tdm_scene.vcd"); }
};

// The frames sigrok-cli reads, in order, as "CH1: 1111|CH2: E0F1".
QStringList tdmSigrokFrames(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P",
                     "tdm_audio:clock=sck:frame=ws:data=data:bps=16:channels=2:edge=falling"});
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
        const QString cell = QStringLiteral("CH%1: %2").arg(m.captured(1), m.captured(2).toUpper());
        if (m.captured(1) == "1")
            first = cell;
        else if (!first.isEmpty())
            frames << first + "|" + cell;
    }
    return frames;
}

// What a framing without the one-bit delay reads of frame a, the frame
// before it being p: every slot starts one bit earlier.
QString tdmEarlyFrame(const QString& p, const QString& a) {
    const uint32_t prev2 = p.section('|', 1).mid(5).toUInt(nullptr, 16);
    const uint32_t a1 = a.section('|', 0, 0).mid(5).toUInt(nullptr, 16);
    const uint32_t a2 = a.section('|', 1).mid(5).toUInt(nullptr, 16);
    const uint32_t c1 = (prev2 & 1) << 15 | a1 >> 1, c2 = (a1 & 1) << 15 | a2 >> 1;
    return QStringLiteral("CH1: %1|CH2: %2")
        .arg(c1, 4, 16, QLatin1Char('0'))
        .arg(c2, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// The report's complete frame rows as "CH1: ...|CH2: ...".
QStringList tdmReportFrames(LaDecodeReport* report) {
    QStringList out;
    const QStringList cols = report->columnNames();
    const int d1 = cols.indexOf("D1"), d2 = cols.indexOf("D2"), info = cols.indexOf("Information");
    if (d1 < 0 || d2 < 0 || info < 0) {
        ADD_FAILURE() << qPrintable(cols.join('|'));
        return out;
    }
    for (int r = 0; r < report->rowCount(); ++r) {
        const QString a = report->data(report->index(r, d1)).toString().trimmed();
        const QString b = report->data(report->index(r, d2)).toString().trimmed();
        const QString i = report->data(report->index(r, info)).toString();
        if (a.startsWith("CH1: ") && b.startsWith("CH2: ") && !i.contains("Invalid"))
            out << a + "|" + b;
    }
    return out;
}

} // namespace

TEST_F(TdmDecodeRoad, ReportFramesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    const QStringList truth = tdmSigrokFrames(sigrok, tdmScene());
    ASSERT_EQ(truth.size(), 15) << qPrintable(truth.join(' ')); // the first frame has no sync before it
    QStringList early;
    for (int k = 1; k < truth.size(); ++k)
        early << tdmEarlyFrame(truth[k - 1], truth[k]);

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("TDM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2}, idx, "TDM", QRect(0, 200, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kTdmSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kTdmSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);

    // The defaults: slot width mode, two 16-bit slots, falling latch.
    // The scene repeats through the capture, its 16 frames a period: count
    // the periods in which the frames read follow one another whole.
    const auto periods = [](const QStringList& rows, const QStringList& run) {
        int n = 0;
        for (int r = rows.indexOf(run.first()); r >= 0 && r + run.size() <= rows.size();
             r = rows.indexOf(run.first(), r + 1))
            n += rows.mid(r, run.size()) == run;
        return n;
    };
    // The window captures at the rate the plug-in's quick set-up proposes.
    EXPECT_EQ(host->decodeSetting().sampleRate, 200000000);
    QStringList rows = tdmReportFrames(report);
    ASSERT_GE(rows.size(), 10) << "sampled at " << host->decodeSetting().sampleRate;
    EXPECT_GE(periods(rows, early), rows.size() / 16 - 2) << qPrintable(rows.mid(0, 20).join(' '));

    // A data offset of one bit: the frames sigrok-cli reads.
    QuickSetting q;
    std::memset(&q, 0, sizeof q);
    q.hasSettingWords = 1;
    const DecodeDataSetting& s = host->decodeSetting();
    for (int i = 0; i < 32; ++i)
        q.settingWords[i] = s.settingWords[i];
    q.settingWords[tdm::kFrameWord] = int32_t(0x10001010);
    q.settingWords[tdm::kAudioWord] = int32_t(tdm::kDefaultAudioWord);
    q.settingWords[tdm::kOptionWord] = int32_t(tdm::kStartPulseHigh);
    q.flagsMode = 2;
    q.flags = tdm::kSettingsValid;
    for (int r = 0; r < 3; ++r)
        q.roleChannels[r] = r;
    q.roleCount = 3;
    host->applyQuickSetting(q, false);
    bool ready = false;
    QObject::connect(host, &LaDecodeHandler::sig_resultReady, host, [&] { ready = true; });
    ASSERT_TRUE(host->startDecode());
    ASSERT_TRUE(sxatest::waitFor([&] { return ready && !v->isDecoding() && host->isDecoded(); }, kTdmSlowMs));
    report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    rows = tdmReportFrames(report);
    ASSERT_GE(rows.size(), 10);
    EXPECT_GE(periods(rows, truth), rows.size() / 16 - 2) << qPrintable(rows.mid(0, 20).join(' '));
}
