// The whole road of a math row: the simulated instrument plays two 4-bit
// buses, an LA capture takes them, two bus labels name them A and B and a row
// bound to the math plug-in evaluates "(A + B) x B" from "VqMath.txt"; its
// report gives, pass after pass of the scene, the results the python3
// reference evaluator computes for the same steps (no decoder of another
// tool evaluates such formulas).
#include "engine/foundation/EnvSettings.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/ChInfo.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/plugins/PluginRoadKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kMathSlowMs = 120000;
const char kMathRoadFormula[] = "(A + B) x B";

// The scene's steps (A, B), 50 us each; the first result (450) stands once a
// pass, a step that repeats its predecessor gives no row, and the last step
// differs from the first, so each pass opens with a row of its first step.
const std::pair<int, int> kMathRoadSteps[] = {{15, 15}, {0, 0},  {3, 4},  {3, 4}, {9, 1}, {1, 9},
                                              {7, 7},   {12, 2}, {2, 12}, {0, 5}, {5, 0}, {14, 13},
                                              {6, 3},   {8, 8},  {11, 4}, {4, 6}};

std::string mathRoadScene() {
    std::string vcd = "$timescale 1 us $end\n$scope module math $end\n";
    for (int c = 0; c < 8; ++c)
        vcd += "$var wire 1 " + std::string(1, char('!' + c)) + " " + (c < 4 ? "a" : "b") +
               std::to_string(c % 4) + " $end\n";
    vcd += "$upscope $end\n$enddefinitions $end\n";
    int t = 0;
    for (const auto& [a, b] : kMathRoadSteps) {
        vcd += "#" + std::to_string(t) + "\n";
        const int levels = a | b << 4;
        for (int c = 0; c < 8; ++c)
            vcd += std::string(1, char('0' + (levels >> c & 1))) + char('!' + c) + "\n";
        t += 50;
    }
    vcd += "#" + std::to_string(t) + "\n";
    return vcd;
}

bool mathRoadWrite(const QString& path, const std::string& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// The value cells the reference gives for one pass: a row wherever an operand changed.
QStringList mathRoadReference(const QString& folder) {
    std::string in =
        std::string("formula ") + kMathRoadFormula + "\nmode 1\ncondition 2 0\nwidth A 4\nwidth B 4\n";
    for (const auto& [a, b] : kMathRoadSteps)
        in += "step A=" + std::to_string(a) + " B=" + std::to_string(b) + "\n";
    const QString inPath = folder + "/reference.in", outPath = folder + "/reference.out";
    QStringList rows;
    if (!mathRoadWrite(inPath, in))
        return rows;
    const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/math_reference.py";
    QProcess p;
    p.start(QStringLiteral("python3"), {script, inPath, outPath});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return rows;
    }
    QFile out(outPath);
    if (!out.open(QIODevice::ReadOnly))
        return rows;
    out.readLine(); // the width
    for (QByteArray line = out.readLine(); !line.isEmpty(); line = out.readLine()) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 3 && f[2] == "1")
            rows << QString::fromLatin1(f[1]);
    }
    return rows;
}

// "VqMath.txt" in its layout 1 with one configuration holding the formula.
std::string mathRoadConfigurationFile() {
    const auto word = [](uint32_t v) { return std::to_string(int32_t(v)) + "\n"; };
    return word(0x80000000u) + word(0x20000001u) + word(0x10000001u) + word(0x08000000u) + word(1 + 2 + 3) +
           "#Road\n" + word(1) + kMathRoadFormula + "\r\n" + word(2) + "A\nB\n" + word(0x04000000u) +
           word(0x40000000u);
}

class MathDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sceneDir.isValid());
        scene = sceneDir.path() + "/math_scene.vcd";
        ASSERT_TRUE(mathRoadWrite(scene, mathRoadScene()));
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", scene.toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
    // A bus label over the channels.
    static bool addBus(WaveformArea& v, const char* name, std::vector<qint32> channels, int y) {
        CHINFO row;
        zeroChInfo(row);
        row.iLabelType = LABEL_BUS;
        setChannels(row, channels.data(), int(channels.size()));
        row.iHeight = 30;
        std::strcpy(row.szLabelName, name);
        const bool added = v.addPendingRow(row, QRect(0, y, 100, 30));
        freeChInfo(row);
        v.rebuildLabelWidgets(false);
        return added;
    }

    QTemporaryDir sceneDir;
    QString scene;
};

} // namespace

TEST_F(MathDecodeRoad, TwoBusesGiveTheReferenceResults) {
    const QStringList expected = mathRoadReference(sceneDir.path());
    ASSERT_EQ(expected.size(), 15) << qPrintable(expected.join('|'));
    ASSERT_EQ(expected.first(), "450");
    ASSERT_EQ(expected.count("450"), 1);
    ASSERT_TRUE(QDir().mkpath(getWorkingDirectory()));
    ASSERT_TRUE(
        mathRoadWrite(QDir(getWorkingDirectory()).filePath("VqMath.txt"), mathRoadConfigurationFile()));

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    ASSERT_TRUE(addBus(*v, "A", {0, 1, 2, 3}, 200));
    ASSERT_TRUE(addBus(*v, "B", {4, 5, 6, 7}, 240));
    const int idx = findDecoderIndex("Math");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 4}, idx, "Math", QRect(0, 280, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kMathSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kMathSlowMs));

    // The settings OK writes for the file's first configuration and formula:
    // whole buffer, "+" and "=" 0, decimal, colours 4 and 6, logic shift.
    QuickSetting q;
    std::memset(&q, 0, sizeof q);
    q.hasSettingWords = 1;
    q.settingWords[0] = 2 << 12;
    q.settingWords[1] = 4 | 6 << 4 | 0 << 8 | 2 << 12;
    q.settingWords[2] = 1 | 0 << 4;
    q.flagsMode = 1;
    q.flags = 0x01 | 0x08 | 0x20 | 0x80;
    q.roleChannels[0] = 0;
    q.roleChannels[1] = 4;
    q.roleCount = 2;
    host->applyQuickSetting(q, false);
    ASSERT_TRUE(host->decodeNow(true));
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kMathSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));

    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const int at = report->columnNames().indexOf(kMathRoadFormula);
    ASSERT_GE(at, 0) << qPrintable(report->columnNames().join('|'));
    const QStringList got = roadkit::reportRows(*report, at);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 20).join('\n'));
}
