// The characters and parity errors of the character pass against sigrok-cli's
// "uart" decoder (8E1) on the same line written as a VCD; skipped when
// sigrok-cli is not installed.
#include "engine/plugins/PluginInterface.h"
#include "plugins/iolink/VkIOLink.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/iolink/IOLinkLine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <utility>
#include <vector>

using namespace iolink;

namespace {

using Chars = std::vector<std::pair<int, bool>>; // value, parity error

// The fake host's capture as a VCD of one wire at one sample per 10 ns.
bool writeVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray v = "$timescale 10ns $end\n$scope module top $end\n$var wire 1 ! cq $end\n$upscope $end\n"
                   "$enddefinitions $end\n";
    for (const auto& c : fakehost::capture().changes)
        v += "#" + QByteArray::number(qint64(c.position)) + "\n" + QByteArray::number(int(c.levels & 1)) +
             "!\n";
    v += "#" + QByteArray::number(qint64(fakehost::capture().tail)) + "\n";
    return f.write(v) == v.size();
}

} // namespace

TEST(IOLinkOracle, CharactersAndParityMatchSigrokUart) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (cli.isEmpty())
        GTEST_SKIP() << "sigrok-cli not installed";
    std::mt19937 rng(11);
    iolinktest::Line line(2604.1667); // 38400 bit/s
    line.t = 200000;
    Chars sent;
    for (int i = 0; i < 60; ++i) {
        const uint8_t v = uint8_t(rng());
        const bool bad = rng() % 7 == 0;
        line.ch(v, bad).gap(int(rng() % 4) * 10);
        sent.push_back({v, bad});
    }
    line.install();
    QTemporaryDir dir;
    const QString vcd = dir.filePath(QStringLiteral("iolink.vcd"));
    ASSERT_TRUE(writeVcd(vcd));

    QProcess p;
    p.start(cli, {"-I", "vcd", "-i", vcd, "-P", "uart:rx=cq:baudrate=38400:parity=even", "-A",
                  "uart=rx-data:rx-parity-err"});
    ASSERT_TRUE(p.waitForFinished(60000));
    Chars oracle;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        const QByteArray t = l.mid(l.indexOf(':') + 1).trimmed();
        if (t.isEmpty())
            continue;
        if (t.startsWith("Parity error")) {
            if (!oracle.empty())
                oracle.back().second = true;
        } else {
            oracle.push_back({t.toInt(nullptr, 16), false});
        }
    }
    EXPECT_EQ(oracle, sent);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[kTimingWord] = 30 | 10 << 16;
    VkIOLink dec;
    // 8E1 as given: with parity errors on the line the detection takes the
    // error-free reading of nine data bits without parity.
    const UartFrameParams format = {38400, 1, 8, 2, 1, 0, 0};
    dec.itemCodes().reset();
    dec.itemPositions().reset();
    ASSERT_EQ(dec.characterPass(&ctx, &format), 1);
    dec.itemCodes().finish();
    // Bit 1 of a parity code is also the message-start mark: a character
    // whose start bit carries that mark shows no parity error of its own.
    Chars ours;
    uint32_t startMarks = 0;
    for (int64_t i = 0; i < dec.itemCodes().count(); ++i) {
        const uint32_t c = dec.itemCodes().at(i);
        if ((c & 0xDF000000u) == kStart)
            startMarks = c;
        if ((c & 0xDF000000u) == kData)
            ours.push_back({int((c >> 4) & 0xFF), false});
        if ((c & 0xDF000000u) == kParity && !ours.empty())
            ours.back().second = (c & 2) != 0 && !(startMarks & kMessageStart);
    }
    EXPECT_EQ(ours, oracle);
}
