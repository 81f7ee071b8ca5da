// Miller traffic of the reference encoder read by sigrok-cli's Miller
// decoder and by ours: the same bits at the same places, the same bytes.
#include "LineCode.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace lctest;
using namespace linecode;

namespace {

bool millerRun(const QString& program, const QStringList& args, QString* out) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// The encoder's one-wire VCD into the fake host's capture.
bool millerLoadVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t t = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#')))
            t = line.mid(1).toLongLong();
        else if (line == QLatin1String("0!") || line == QLatin1String("1!"))
            c.changes.push_back({t, uint64_t(line[0] == QLatin1Char('1'))});
    }
    c.tail = t;
    return !c.changes.empty();
}

struct MillerBit {
    int64_t start, end;
    int value;
};

// sigrok's bit annotations "A-B miller-1: 0|1" in order.
bool sigrokMillerBits(const QString& sr, std::vector<MillerBit>* bits) {
    QString out;
    if (!millerRun(QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")),
                   {"-i", sr, "-P", "miller:baudrate=50000:edge=either", "-A", "miller=bit",
                    "--protocol-decoder-samplenum"},
                   &out))
        return false;
    for (const QString& l : out.split('\n', Qt::SkipEmptyParts)) {
        const QString range = l.section(' ', 0, 0);
        const QString t = l.section(QStringLiteral(": "), 1).trimmed();
        if (t != QLatin1String("0") && t != QLatin1String("1"))
            return false; // an error: the message is one clean run
        bits->push_back({range.section('-', 0, 0).toLongLong(), range.section('-', 1).toLongLong(),
                         t == QLatin1String("1")});
    }
    return true;
}

} // namespace

// 256 seeded bytes after the sync byte, 1 MHz, 20 us a bit. sigrok's reader
// takes a message's first transition for the start of a 0, so the encoder
// opens this line with two 0s, the second with its transition at its start.
// Our bytes start at the first valid interval of the run, that 0, where
// sigrok's bits start: the bytes are sigrok's bits eight at a time (the sync
// byte and the message one bit late). sigrok's last bit, a 0 after the
// closing 1, is its end of message, no bit of the line.
TEST(LineCodeSigrok, MillerBitsAndBytesMatchSigrok) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (cli.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (Debian package python3)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/miller.vcd", sr = dir.path() + "/miller.sr";
    ASSERT_TRUE(millerRun(python,
                          {sxatest::fixturePath(QStringLiteral("plugins/linecode/encode.py")),
                           QStringLiteral("--miller-lead-in"), vcd},
                          nullptr));
    ASSERT_TRUE(millerRun(cli, {"-i", vcd, "-I", "vcd", "-o", sr}, nullptr));
    std::vector<MillerBit> theirs;
    ASSERT_TRUE(sigrokMillerBits(sr, &theirs));
    ASSERT_EQ(theirs.size(), 1u + 257 * 8 + 2);
    theirs.pop_back();
    ASSERT_TRUE(millerLoadVcd(vcd));

    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    initContext(ctx, kMiller, &abortWord);
    ctx.sampleRate = 1000000;
    VkDecode bitDecoder;
    const std::vector<Item> bits = decode(bitDecoder, ctx);
    // The lead-in 0 is no bit of a run of ours yet.
    for (size_t k = 1; k < theirs.size(); ++k) {
        const int64_t at = (theirs[k].start + theirs[k].end) / 2;
        // Our bit runs: the item that lasts at `at`.
        const auto after = std::upper_bound(bits.begin(), bits.end(), at,
                                            [](int64_t p, const Item& i) { return p < i.pos; });
        const uint32_t shown = after == bits.begin() ? ND : std::prev(after)->code;
        ASSERT_EQ(shown, uint32_t(theirs[k].value)) << "bit " << k << " at " << at;
    }

    std::vector<uint32_t> sigrokBytes;
    for (size_t k = 0; k + 8 <= theirs.size(); k += 8) {
        uint32_t v = 0;
        for (size_t j = 0; j < 8; ++j)
            v = v << 1 | uint32_t(theirs[k + j].value);
        sigrokBytes.push_back(v);
    }
    initContext(ctx, kMiller | kShowBus, &abortWord);
    ctx.sampleRate = 1000000;
    VkDecode byteDecoder;
    std::vector<uint32_t> ours;
    for (const Item& i : decode(byteDecoder, ctx))
        if (isData(i.code))
            ours.push_back(i.code);
    EXPECT_EQ(ours.size(), 257u);
    EXPECT_EQ(ours, sigrokBytes);
}
