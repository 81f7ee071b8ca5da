// M-PESTI traffic written as a VCD by a small python3 encoder (checksums
// from crcmod): its bytes and parity errors read by sigrok-cli's "uart"
// decoder at the bus's line settings, then the decoder's items against both:
// every byte with its flag at its start edge, a break item for each low in
// the break window and none for the others, a passing checksum per discovery.
// Skipped when python3 with crcmod or sigrok-cli is missing.
#include "engine/plugins/PluginInterface.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/m_pesti/MPestiLine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <tuple>
#include <vector>

using namespace mpesti;

namespace {

using Byte = std::tuple<int64_t, int, bool>; // start edge, value, parity error

QString run(const QString& program, const QStringList& args, bool* ok) {
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The VCD's one wire as the fake host's capture.
bool loadVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto& cap = fakehost::capture();
    cap.changes.clear();
    int64_t time = 0;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith('#'))
            time = l.mid(1).toLongLong();
        else if (l == "0!" || l == "1!")
            cap.changes.push_back({time, uint64_t(l[0] - '0')});
    }
    cap.tail = time;
    return !cap.changes.empty();
}

} // namespace

TEST(MPestiOracle, BytesBreaksAndChecksumsMatchTheEncoderAndSigrok) {
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (python.isEmpty() || cli.isEmpty())
        GTEST_SKIP() << "python3 or sigrok-cli not installed";
    bool ok = false;
    run(python, {"-c", "import crcmod"}, &ok);
    if (!ok)
        GTEST_SKIP() << "python3-crcmod not installed";

    QTemporaryDir dir;
    const QString vcd = dir.filePath(QStringLiteral("mpesti.vcd"));
    const QString script = sxatest::fixturePath(QStringLiteral("plugins/m_pesti/mpesti_vcd.py"));
    for (const char* seed : {"7", "21", "1234"}) {
        SCOPED_TRACE(seed);
        const QString sent = run(python, {script, vcd, seed}, &ok);
        ASSERT_TRUE(ok);
        std::vector<Byte> bytes;
        std::vector<int64_t> breaks;
        std::vector<int> crcs;
        for (const QString& l : sent.split('\n', Qt::SkipEmptyParts)) {
            const QStringList w = l.split(' ');
            if (w[0] == "byte")
                bytes.emplace_back(w[1].toLongLong(), w[2].toInt(nullptr, 16), w[3] == "1");
            else if (w[0] == "low" && w[2].toDouble() >= 44 && w[2].toDouble() <= 66)
                breaks.push_back(w[1].toLongLong());
            else if (w[0] == "crc")
                crcs.push_back(w[1].toInt(nullptr, 16));
        }
        ASSERT_FALSE(crcs.empty());

        // sigrok's data starts one bit after the start edge; its entries at
        // the lows (all-zero frames) have no sent byte there and are left out.
        const QString oracle = run(cli,
                                   {"-I", "vcd", "-i", vcd, "-P", "uart:rx=pesti:baudrate=250000:parity=odd",
                                    "-A", "uart=rx-data:rx-parity-err", "--protocol-decoder-samplenum"},
                                   &ok);
        ASSERT_TRUE(ok);
        std::vector<Byte> read;
        size_t next = 0;
        bool matched = false;
        for (const QString& l : oracle.split('\n', Qt::SkipEmptyParts)) {
            const int64_t at = l.section('-', 0, 0).toLongLong();
            const QString t = l.section(':', 1).trimmed();
            if (t.startsWith(QLatin1String("Parity error"))) {
                if (matched)
                    std::get<2>(read.back()) = true;
                continue;
            }
            matched = false;
            while (next < bytes.size() && std::get<0>(bytes[next]) + 40 + 3 < at)
                ++next;
            if (next < bytes.size() && std::llabs(std::get<0>(bytes[next]) + 40 - at) <= 3) {
                read.emplace_back(std::get<0>(bytes[next]), t.toInt(nullptr, 16), false);
                matched = true;
                ++next;
            }
        }
        EXPECT_EQ(read, bytes);

        ASSERT_TRUE(loadVcd(vcd));
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = mpestitest::kRate;
        ctx.settingWords[kRangeWord] = 2 << 16 | 1 << 20;
        VkMPESTI dec;
        const int32_t n = dec.analysis(&ctx);
        ASSERT_GT(n, 0);
        std::vector<Byte> decoded;
        std::vector<int64_t> breakItems;
        std::vector<int> checksums;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t c = ctx.resultCodes[i], kind = c >> 24;
            if (kind == kIdle)
                continue;
            if (kind == kInitiatorBreak) {
                breakItems.push_back(ctx.resultPositions[i]);
                continue;
            }
            decoded.emplace_back(ctx.resultPositions[i], kind == kPowerBreak ? 0 : int((c >> 4) & 0xFF),
                                 (c & 2) != 0);
            if (kind == kChecksumPass || kind == kChecksumFail)
                checksums.push_back(kind == kChecksumPass ? int((c >> 4) & 0xFF) : -1);
        }
        EXPECT_EQ(decoded, bytes);
        EXPECT_EQ(breakItems, breaks);
        EXPECT_EQ(checksums, crcs);
    }
}
