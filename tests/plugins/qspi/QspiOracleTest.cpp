// The decoder beside sigrok-cli's spi decoder on the same generated traffic,
// written as a VCD: one-line bytes MSB and LSB first, and four-line bytes,
// where each data line alone is a two-bit SPI word whose bits go back into
// the byte (D0 carries bits 7 and 3, D1 bits 6 and 2, ...).
#include "plugins/qspi/VkQSPI.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qspi {
namespace {

using qspitest::Traffic;

// Channels 0..5 (cs, clk, d0..d3) of the fake host's capture, a sample a nanosecond.
bool writeQspiVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The position in this list is the bit number in a change's levels, and the names are those
    // that sigrokWords passes to sigrok-cli, so both must stay in step.
    static const char* const names[] = {"cs", "clk", "d0", "d1", "d2", "d3"};
    QByteArray out = "$timescale 1 ns $end\n$scope module top $end\n";
    // Each channel gets a one-character identifier, counted up from '!', and the value lines below
    // use the same rule.
    for (int i = 0; i < 6; ++i)
        out += "$var wire 1 " + QByteArray(1, char('!' + i)) + " " + names[i] + " $end\n";
    out += "$upscope $end\n$enddefinitions $end\n";
    uint64_t last = ~uint64_t(0);
    for (const fakehost::Change& c : fakehost::capture().changes) {
        out += "#" + QByteArray::number(qlonglong(c.position)) + "\n";
        // A VCD lists changes only, so a line is written just when its bit differs from the last
        // state.
        for (int i = 0; i < 6; ++i)
            if (((c.levels ^ last) >> i) & 1u)
                out += QByteArray(1, ((c.levels >> i) & 1u) ? '1' : '0') + char('!' + i) + "\n";
        last = c.levels;
    }
    // A closing time without any value gives the last state its length up to the end of the
    // capture.
    out += "#" + QByteArray::number(qlonglong(fakehost::capture().tail)) + "\n";
    return f.write(out) == out.size();
}

// sigrok's MOSI words on line `line`, as numbers.
std::vector<uint32_t> sigrokWords(const QString& sigrok, const QString& vcd, const char* line, int wordSize,
                                  bool lsbFirst) {
    QProcess p;
    // Any data line can be passed as MOSI, which lets a one-line SPI decoder read a four-line bus
    // one line at a time.
    const QString decoder = QStringLiteral("spi:clk=clk:cs=cs:mosi=%1:wordsize=%2:bitorder=%3")
                                .arg(QLatin1String(line))
                                .arg(wordSize)
                                .arg(lsbFirst ? QStringLiteral("lsb-first") : QStringLiteral("msb-first"));
    p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd, QStringLiteral("-P"),
                     decoder, QStringLiteral("-A"), QStringLiteral("spi=mosi-data")});
    // Stays empty if sigrok-cli cannot start or takes over a minute, so the caller's comparison
    // with the sent bytes fails.
    std::vector<uint32_t> words;
    if (!p.waitForFinished(60000))
        return words;
    // Anchored at both ends, so any other output line is passed over. The words are printed in
    // hexadecimal.
    const QRegularExpression data(QStringLiteral("^spi-1: ([0-9A-F]+)$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = data.match(l.trimmed());
        if (m.hasMatch())
            words.push_back(m.captured(1).toUInt(nullptr, 16));
    }
    return words;
}

// Each test sends traffic once or more, and both decoders then read that same capture: sigrok-cli
// from the VCD file, VkQSPI from the fake host. Call send() before sigrokWords() or ours(), which
// work on whatever was sent last.
class QspiOracle : public ::testing::Test {
protected:
    void SetUp() override {
        m_sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
        // A skip in SetUp keeps the test body from running, so a machine without sigrok-cli
        // reports no failure.
        if (m_sigrok.isEmpty())
            GTEST_SKIP() << "sigrok-cli is not installed";
        ASSERT_TRUE(m_dir.isValid());
        m_vcd = m_dir.filePath(QStringLiteral("qspi.vcd"));
    }
    // Random transactions of random bytes on `lines` lines; the bytes sent.
    std::vector<uint32_t> send(int lines, bool lsb, uint32_t seed) {
        // The sequence of mt19937 is fixed by the C++ standard, and plain remainders are used in
        // place of library distributions, whose results may differ. A seed therefore gives the
        // same traffic everywhere.
        std::mt19937 rng(seed);
        Traffic t;
        std::vector<uint32_t> sent;
        for (int x = 0; x < 40; ++x) {
            t.cs(true);
            // One to nine bytes in each transaction, never an empty one.
            for (int n = int(rng() % 9) + 1; n > 0; --n) {
                const uint32_t v = rng() & 0xFF;
                sent.push_back(v);
                if (lines == 1)
                    t.byteOnOne(v, lsb);
                else
                    t.byteOnLines(v, lines, lsb);
            }
            t.cs(false);
            t.wait(int64_t(rng() % 30));
        }
        // Must come before the VCD is written, since writeQspiVcd reads the capture that install()
        // puts in place.
        t.install();
        EXPECT_TRUE(writeQspiVcd(m_vcd));
        return sent;
    }
    std::vector<uint32_t> ours(uint32_t optionWord) {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Replaces the default option word, so it has to follow writeDefaults.
        m_ctx.settingWords[kOptionWord] = int32_t(optionWord);
        VkQSPI d;
        EXPECT_GT(d.analysis(&m_ctx), 0);
        std::vector<uint32_t> bytes;
        // The top four bits of an item give its kind and the low eight the byte. Items of other
        // kinds are skipped, as sigrok's list has bytes only.
        for (int64_t i = 0; i < d.itemCount(); ++i)
            if (d.codes.at(i) >> 28 == kKindData)
                bytes.push_back(d.codes.at(i) & 0xFF);
        return bytes;
    }

    QString m_sigrok;
    QTemporaryDir m_dir;
    QString m_vcd;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(QspiOracle, OneLineBytesMatchSigrokSpi) {
    for (bool lsb : {false, true}) {
        SCOPED_TRACE(lsb ? "LSB first" : "MSB first");
        const std::vector<uint32_t> sent = send(1, lsb, lsb ? 2871 : 1187);
        const std::vector<uint32_t> theirs = sigrokWords(m_sigrok, m_vcd, "d0", 8, lsb);
        // Sigrok is first held against the bytes sent. If this fails, the generated traffic or the
        // VCD is in doubt and not only the decoder.
        EXPECT_EQ(theirs, sent);
        EXPECT_EQ(ours(qspitest::options(qspitest::kRisingEdge, 0, kUseCS | (lsb ? kDataLsbFirst : 0), kData)),
                  theirs);
    }
}

TEST_F(QspiOracle, FourLineNibblesMatchSigrokSpiLineByLine) {
    const std::vector<uint32_t> sent = send(4, false, 9403);
    std::vector<uint32_t> theirs;
    for (int i = 0; i < 4; ++i) {
        const char* const line[] = {"d0", "d1", "d2", "d3"};
        const std::vector<uint32_t> words = sigrokWords(m_sigrok, m_vcd, line[i], 2, false);
        // Two clocks carry one byte on four lines, so each line must give one two-bit word for
        // each byte. Checked first because the words are merged by index.
        ASSERT_EQ(words.size(), sent.size()) << line[i];
        // The first pass fills with zeros; later passes keep the size and the bits already set.
        theirs.resize(words.size());
        // For 0xA5 the lines d0 to d3 read 2, 1, 2, 1. They add 0x80, 0x04, 0x20 and 0x01, which
        // makes 0xA5 again.
        for (size_t k = 0; k < words.size(); ++k)
            theirs[k] |= ((words[k] >> 1) & 1u) << (7 - i) | (words[k] & 1u) << (3 - i);
    }
    EXPECT_EQ(theirs, sent);
    // The second argument of options() goes with the line count: 2 here for four lines, 0 above
    // for one.
    EXPECT_EQ(ours(qspitest::options(qspitest::kRisingEdge, 2, kUseCS, kData)), theirs);
}

} // namespace
} // namespace qspi
