// The counts and speeds of the plain walk agree with sigrok-cli's graycode
// decoder run on the same signal written as VCD (1 us a sample).
#include "QeiSignal.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace qeitest;
using namespace qei;

namespace {

// Writes both channels at each change, even if only one of them moved. "!" takes bit 0 of the
// levels and the quote sign bit 1. The closing time stamp carries the signal on to tail, past the
// last edge.
std::string vcdOf(const QeiSignal& s, int64_t tail) {
    std::string v = "$timescale 1 us $end\n$scope module top $end\n$var wire 1 ! qea $end\n"
                    "$var wire 1 \" qeb $end\n$upscope $end\n$enddefinitions $end\n";
    for (const fakehost::Change& c : s.changes())
        v += "#" + std::to_string(c.position) + "\n" + std::to_string(c.levels & 1) + "!\n" +
             std::to_string((c.levels >> 1) & 1) + "\"\n";
    return v + "#" + std::to_string(tail) + "\n";
}

TEST(QeiOracle, CountsAndSpeedsAgreeWithSigrok) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QeiSignal s;
    // 58 edges with periods of 100, 50, 250 and 1000 samples and a reversal at 3300. No period is
    // as short as a tenth of the one before, so the glitch rule drops nothing and the two decoders
    // stay comparable.
    s.counts(100, 20, 100).counts(2100, 20, 50).counts(3300, 10, 250, -1).counts(6000, 8, 1000);
    const int64_t tail = 14000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("qei.vcd"));
    FILE* f = fopen(vcd.toUtf8().constData(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = vcdOf(s, tail);
    fwrite(text.data(), 1, text.size(), f);
    // Closed before the tool starts, so that the buffered text is in the file.
    fclose(f);

    // Four pulses a rotation: 16 edges.
    QProcess p;
    p.start(tool,
            {"-I", "vcd", "-i", vcd, "-P", "graycode:d0=qea:d1=qeb:edges=16", "-A", "graycode=count:rpm"});
    // Also false if the program could not be started.
    ASSERT_TRUE(p.waitForFinished(60000));
    int counts = 0;
    std::vector<double> theirs;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // Cuts the label up to the first ": "; what remains is a count or a rate.
        const QString a = line.section(QStringLiteral(": "), 1).trimmed();
        if (a.endsWith(QLatin1String("rpm"))) {
            const QStringList parts = a.split(QLatin1Char(' '));
            double v = parts.value(0).toDouble();
            // A rate printed in thousands is brought back to rpm.
            if (parts.value(1).startsWith(QLatin1Char('k')))
                v *= 1000;
            theirs.push_back(v);
        } else if (!a.isEmpty()) {
            ++counts;
        }
    }
    ASSERT_FALSE(theirs.empty()) << "no rates from sigrok-cli";

    s.install(tail);
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.settingsFlags = kValid;
    // Four pulses of four edges match the edges=16 given to the tool, and 1 MHz below matches the
    // 1 us time scale; a mismatch in either would scale all speeds.
    ctx.settingWords[kPulseWord] = 4;
    ctx.sampleRate = 1000000;
    cVqQEIAnalysis d;
    const int32_t n = d.analysis(&ctx);
    const std::vector<Item> items = published(ctx, n);
    // sigrok reports every edge, the first from the capture start; the walk
    // one period from the second edge on.
    EXPECT_EQ(counts, int(s.changes().size()) - 1);
    ASSERT_EQ(items.size(), theirs.size());
    // Starts at 1, because item 0 is the start marker and has no speed to compare.
    for (size_t i = 1; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        int32_t rpm = 0;
        ASSERT_TRUE(speedRpm(&ctx, items[i].code, &rpm));
        // One percent leaves room for the whole-number rpm here and for rounding in the printed
        // rates.
        EXPECT_NEAR(rpm, theirs[i], theirs[i] * 0.01);
    }
}

} // namespace
