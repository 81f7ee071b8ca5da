// Random card traffic written by the python encoder (both conventions, parity
// errors, idle gaps, resets): the decoder's characters, their parity results
// and the resets against what the encoder sent, and against sigrok-cli's
// "uart" decoder where it is installed (even parity and its longest stop, 1.5
// bits, on the I/O line: the second guard bit is idle to it).
#include "engine/plugins/PluginInterface.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "tests/plugins/smartcard/SmartCardLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

using namespace smartcard;
using namespace smartcardtest;

namespace {

using Character = std::tuple<int64_t, int, bool>; // start edge, raw byte, parity error

QStringList randomTraffic(unsigned seed, bool inverse) {
    std::mt19937 random(seed);
    QStringList t;
    if (inverse)
        t << QStringLiteral("--inverse");
    t << QStringLiteral("rst");
    for (int i = 0; i < 120; ++i) {
        const unsigned r = random() % 100;
        if (r < 3)
            t << QStringLiteral("rst");
        else if (r < 15)
            t << QStringLiteral("idle:%1").arg(1 + random() % 40);
        const int value = int(random() % 256);
        t << QStringLiteral("%1:%2").arg(random() % 20 == 0 ? "p" : "b").arg(value, 2, 16, QLatin1Char('0'));
    }
    return t;
}

// sigrok's data annotation starts one bit after the start edge.
bool sigrokCharacters(const QString& vcd, std::vector<Character>* out, bool* ran) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    *ran = !cli.isEmpty();
    if (!*ran)
        return true;
    QProcess p;
    p.start(cli, {"-I", "vcd", "-i", vcd, "-P", "uart:rx=io:baudrate=9600:parity=even:stop_bits=1.5", "-A",
                  "uart=rx-data:rx-parity-err", "--protocol-decoder-samplenum"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    const int64_t bit = int64_t(double(kRate) / 9600.0);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const int64_t at = l.section('-', 0, 0).toLongLong();
        const QString t = l.section(':', 1).trimmed();
        if (t.startsWith(QLatin1String("Parity error"))) {
            if (!out->empty())
                std::get<2>(out->back()) = true;
            continue;
        }
        out->emplace_back(at - bit, t.toInt(nullptr, 16), false);
    }
    return true;
}

} // namespace

TEST(SmartCardOracle, CharactersAndResetsMatchTheEncoderAndSigrok) {
    if (pythonProgram().isEmpty())
        GTEST_SKIP() << "python3 not installed";
    QTemporaryDir dir;
    for (bool inverse : {false, true}) {
        for (unsigned seed : {inverse ? 1789u : 3u}) {
            SCOPED_TRACE(std::to_string(seed) + (inverse ? " inverse" : " direct"));
            const Sent sent = encode(dir, randomTraffic(seed, inverse));
            ASSERT_TRUE(sent.ok);
            std::vector<Character> expected;
            for (const SentByte& b : sent.bytes)
                expected.emplace_back(b.start, b.raw, b.parityError);

            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            fakehost::initContext(&ctx, &abortWord);
            ctx.sampleRate = kRate;
            writeDefaults(&ctx);
            VkSmartCard dec;
            const int32_t n = dec.analysis(&ctx);
            ASSERT_GT(n, 0);
            std::vector<Character> decoded;
            std::vector<int64_t> resets;
            int64_t start = -1;
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t c = ctx.resultCodes[i];
                if (kindOf(c) == kCharStart)
                    start = ctx.resultPositions[i];
                else if (kindOf(c) == kDataByte)
                    decoded.emplace_back(start, int(c & 0xFF), false);
                else if (kindOf(c) == kParityResult && !decoded.empty())
                    std::get<2>(decoded.back()) = (c & 1) == 0;
                else if (kindOf(c) == kReset)
                    resets.push_back(ctx.resultPositions[i]);
                else if (kindOf(c) == kTimeout)
                    ADD_FAILURE() << "no gap here is longer than the timeout";
            }
            EXPECT_EQ(decoded, expected);
            EXPECT_EQ(resets, sent.resets);

            std::vector<Character> oracle;
            bool ran = false;
            ASSERT_TRUE(sigrokCharacters(sent.vcd, &oracle, &ran));
            if (ran) {
                ASSERT_EQ(oracle.size(), expected.size());
                for (size_t i = 0; i < oracle.size(); ++i) {
                    EXPECT_LE(std::llabs(std::get<0>(oracle[i]) - std::get<0>(expected[i])), 3);
                    EXPECT_EQ(std::get<1>(oracle[i]), std::get<1>(expected[i]));
                    EXPECT_EQ(std::get<2>(oracle[i]), std::get<2>(expected[i]));
                }
            }
        }
    }
}
