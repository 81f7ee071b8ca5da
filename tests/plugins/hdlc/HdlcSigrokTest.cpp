// UART N-8-1 bytes of random traffic read by sigrok-cli's UART decoder as by
// the line decoder (none reads HDLC itself).
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/plugins/LineChanges.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <vector>

using namespace hdlc;

namespace {

// Builds one random UART line and reads it twice: sigrok-cli gets it as a VCD file, and VkHDLC
// gets it as the installed capture in its UART mode. The byte lists are then compared from the
// end. The decoder's codes hold each byte with its bits reversed, so this function mirrors them
// back before the comparison. The test is skipped where sigrok-cli is not installed.
uint32_t hdlcSigrokReverse(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> i) & 1u) << (7 - i);
    return r;
}

TEST(HdlcSigrok, UartBytesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    // 1000000 / 9600 is 104.17, so the rounding loses under two samples over a ten-bit character.
    const int64_t T = 104; // 9600 bit/s at 1 MHz
    // The fixed seed gives the same bytes and gaps on every run.
    std::mt19937 rng(349);
    linetest::LineChanges line(1);
    line.hold(30 * T);
    for (int n = 0; n < 200; ++n) {
        const uint32_t b = rng() & 0xFF;
        const int cells[10] = {0,
                               int(b & 1),
                               int(b >> 1 & 1),
                               int(b >> 2 & 1),
                               int(b >> 3 & 1),
                               int(b >> 4 & 1),
                               int(b >> 5 & 1),
                               int(b >> 6 & 1),
                               int(b >> 7 & 1),
                               1};
        for (int c : cells) {
            line.change(0, c ? 1 : 0, c ? 0 : 1);
            line.hold(T);
        }
        // The high run of the trailing ones, the stop bit and the gap stays
        // below 20 bit times, which would count as a high idle.
        int ones = 0;
        // Data goes out lowest bit first, so the ones that touch the stop bit are counted down
        // from bit 7.
        while (ones < 8 && (b >> (7 - ones) & 1))
            ++ones;
        // The longest run is ones + 1 stop bit + 10 + (8 - ones) = 19 bit times, whatever the
        // byte. With ones at most 8 the divisor is at least 1.
        line.hold(int64_t(10 + rng() % uint32_t(9 - ones)) * T);
    }
    line.hold(30 * T);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("uart.vcd"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before sigrok-cli opens it.
    std::ofstream(vcd.toStdString()) << line.vcd({"rx"});
    QProcess p;
    p.start(sigrok,
            {"-i", vcd, "-I", "vcd", "-P", "uart:rx=rx:baudrate=9600:format=hex", "-A", "uart=rx-data"});
    ASSERT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    std::vector<uint32_t> want;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        want.push_back(l.section(QStringLiteral(": "), 1).trimmed().toUInt(nullptr, 16));
    ASSERT_EQ(want.size(), 200u);

    line.install();
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 1000000;
    ctx.settingWords[0] = int32_t(0x02000000u | uint32_t(kModeUart) << 12);
    ctx.settingWords[1] = int32_t(kDefaultColours);
    ctx.settingWords[2] = int32_t(9600u << 4);
    VkHDLC dec;
    dec.decode(&ctx);
    std::vector<uint32_t> got;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        if (codeKind(dec.codes.at(i)) == 4)
            got.push_back(hdlcSigrokReverse(dec.codes.at(i) & 0xFF));
    // The character that ends the high idle is not received as sent.
    want.erase(want.begin());
    // Guards the erase below, whose range would be invalid if fewer bytes were decoded than
    // expected.
    ASSERT_GE(got.size(), want.size());
    // Extra bytes at the front are dropped; one at the end would shift the list and fail the
    // comparison.
    got.erase(got.begin(), got.end() - int64_t(want.size()));
    EXPECT_EQ(got, want);
}

} // namespace
