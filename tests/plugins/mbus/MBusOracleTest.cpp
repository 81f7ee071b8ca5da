// The characters and parity flags of the sampler against sigrok-cli's uart
// decoder (8E1) on the same waveform, written as a VCD file (Debian has no
// M-Bus decoder, so the telegram layer is checked by the table tests).
#include "MBusLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/mbus/VkMBus.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace mbus;
using namespace mbustest;

namespace {

// Channel 0 of the fake host's capture as a VCD at 1 us a sample.
bool writeVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = "$timescale 1 us $end\n$scope module top $end\n$var wire 1 ! rx $end\n"
                     "$upscope $end\n$enddefinitions $end\n";
    // No level compares equal to -1, so the first change is written whatever it is and gives the
    // wire its starting value. Later changes that moved other channels alone leave bit 0 as it was
    // and are skipped.
    int level = -1;
    for (const fakehost::Change& c : fakehost::capture().changes) {
        const int l = int(c.levels & 1u);
        if (l == level)
            continue;
        level = l;
        out += "#" + QByteArray::number(qint64(c.position)) + "\n" + QByteArray::number(l) + "!\n";
    }
    // A closing timestamp without a value stretches the waveform to the capture's tail, so the
    // last character's stop bit has its full length in the file.
    out += "#" + QByteArray::number(qint64(fakehost::capture().tail)) + "\n";
    return f.write(out) == out.size();
}

} // namespace

TEST(MBusOracle, CharactersAndParityMatchSigrokUart8E1) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    std::mt19937 rng(13757);
    Lines lines;
    lines.idle(0, 1);
    lines.gap(0, 4);
    // The fixed seed repeats the same characters in each run. Characters 3, 10, up to 73 carry a
    // wrong parity bit, 11 of the 80, and a gap of 0 bits puts the next start bit right behind a
    // stop bit.
    for (int i = 0; i < 80; ++i) {
        lines.character(0, uint8_t(rng()), 2, false, i % 7 == 3);
        lines.gap(0, double(rng() % 4));
    }
    lines.install();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("mbus.vcd"));
    ASSERT_TRUE(writeVcd(vcd));
    QProcess p;
    p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                     QStringLiteral("-P"), QStringLiteral("uart:rx=rx:baudrate=2400:parity=even"),
                     QStringLiteral("-A"), QStringLiteral("uart=rx-data:rx-parity-err")});
    ASSERT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> theirs;
    const QRegularExpression data(QStringLiteral("^uart-1: ([0-9A-F]{2})$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = data.match(line.trimmed());
        // The error text comes as a line of its own after the byte it belongs to, so it is added
        // to the last byte read: "5B" becomes "5B parity", the form built for the plug-in's items
        // below.
        if (m.hasMatch())
            theirs.push_back(m.captured(1).toStdString());
        else if (line.contains(QStringLiteral("Parity error")) && !theirs.empty())
            theirs.back() += " parity";
    }

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.settingWords[kWordMode] = int32_t(2u << 15);
    ctx.settingWords[kWordRate] = kBaud;
    VkMBus d;
    d.resetArrays();
    d.decode(&ctx);
    std::vector<std::string> ours;
    char b[16];
    for (int64_t i = 0; i < d.itemCount(); ++i) {
        const uint32_t c = d.codes.at(i);
        // Idle stretches are items of the decoder but have no counterpart in sigrok's output.
        if (c == kIdle)
            continue;
        snprintf(b, sizeof b, "%02X", c & 0xFFu);
        ours.push_back(std::string(b) + ((c & kParityError) ? " parity" : ""));
    }
    // Checked first, since two empty lists would also compare equal.
    ASSERT_EQ(theirs.size(), 80u);
    EXPECT_EQ(ours, theirs);
}
