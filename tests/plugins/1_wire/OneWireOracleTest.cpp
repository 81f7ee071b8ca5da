// Generated 1-Wire traffic read by sigrok-cli's 1-Wire decoders and by ours:
// the same bytes after each reset; the DS2401 CRC verdicts agree with the
// CRC-8 of python3-crcmod.
#include "OneWirePlugin.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

using namespace onewiretest;

namespace {

// The Dallas/Maxim CRC-8 of each byte run, as crcmod computes it; empty when
// python3 or its crcmod module is missing.
std::vector<uint8_t> crcmodCrcs(const std::vector<std::vector<uint8_t>>& runs) {
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, crcmod.predefined as p\n"
                                    "f = p.mkPredefinedCrcFun('crc-8-maxim')\n"
                                    "for a in sys.argv[1:]: print(f(bytes.fromhex(a)))\n")};
    for (const auto& r : runs) {
        QString hex;
        for (uint8_t b : r)
            hex += QString::asprintf("%02x", b);
        args << hex;
    }
    QProcess p;
    p.start(python, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    std::vector<uint8_t> out;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        out.push_back(uint8_t(l.toUInt()));
    return out.size() == runs.size() ? out : std::vector<uint8_t>{};
}

TEST_F(OneWirePluginTest, GeneratedTrafficAgreesWithSigrokAndCrcmod) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(1990);
    std::vector<std::vector<uint8_t>> roms;
    for (int i = 0; i < 10; ++i) {
        std::vector<uint8_t> rom;
        for (int k = 0; k < 7; ++k)
            rom.push_back(uint8_t(rng()));
        roms.push_back(rom);
    }
    const std::vector<uint8_t> crcs = crcmodCrcs(roms);
    if (crcs.empty())
        GTEST_SKIP() << "python3 with crcmod is not installed (Debian package python3-crcmod)";

    // Read ROM transactions, every third with a wrong CRC, between Skip ROM
    // transactions with a few data bytes.
    OneWireLine line;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<bool> crcOk;
    for (size_t i = 0; i < roms.size(); ++i) {
        std::vector<uint8_t> t = {0x33};
        t.insert(t.end(), roms[i].begin(), roms[i].end());
        const bool ok = i % 3 != 2;
        t.push_back(ok ? crcs[i] : uint8_t(crcs[i] ^ (1u << (i % 8))));
        crcOk.push_back(ok);
        sent.push_back(t);
        std::vector<uint8_t> skip = {0xCC};
        for (uint32_t k = 0, n = 1 + rng() % 5; k < n; ++k)
            skip.push_back(uint8_t(rng()));
        sent.push_back(skip);
    }
    for (const auto& t : sent) {
        line.resetPresence();
        for (uint8_t b : t)
            line.byte(b);
        line.idle(300 + rng() % 700); // the line rests between transactions
    }
    line.install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/onewire.vcd";
    ASSERT_TRUE(line.writeVcd(vcd.toLocal8Bit().constData()));

    std::vector<std::vector<uint8_t>> ours;
    for (const OneWireItem& item : decodeAll()) {
        if (item.code == RESET)
            ours.emplace_back();
        else if (item.code >> 28 == 0xB && !ours.empty())
            ours.back().push_back(uint8_t(item.code));
    }
    m_ctx.settingWords[14] = 1; // DS2401
    std::vector<bool> ourVerdicts;
    for (const OneWireItem& item : decodeAll())
        if (item.code >> 28 == 0x9 && ((item.code >> 8) & 0xFF) == 5)
            ourVerdicts.push_back(((item.code >> 16) & 1) != 0);

    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "onewire_link:owr=owr,onewire_network"});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<std::vector<uint8_t>> theirs;
    const QRegularExpression value(
        QStringLiteral("onewire_network-1: (ROM command|ROM|Data): 0x([0-9a-fA-F]+)"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (l.contains(QStringLiteral("onewire_network-1: Reset/presence: true"))) {
            theirs.emplace_back();
            continue;
        }
        const QRegularExpressionMatch m = value.match(l);
        if (!m.hasMatch() || theirs.empty())
            continue;
        const QString hex = m.captured(2);
        if (m.captured(1) == QLatin1String("ROM")) {
            const uint64_t rom = hex.toULongLong(nullptr, 16);
            for (int k = 0; k < 8; ++k) // printed as one number, the family code lowest
                theirs.back().push_back(uint8_t(rom >> (8 * k)));
        } else {
            theirs.back().push_back(uint8_t(hex.toUInt(nullptr, 16)));
        }
    }
    EXPECT_EQ(ours, sent);
    EXPECT_EQ(theirs, ours);
    EXPECT_EQ(ourVerdicts, crcOk);
}

// Search ROM as a bus carries it: per ROM bit the slave's bit and its
// complement in read slots (a read 0 held low for 30 us, past the write-one
// window), then the master's choice. Once straight after the command and
// once with the master resting 5 ms after it. Every byte decodes (Raw Data
// reads the slots as they come), positions in order, and the ROM taken
// from every third bit is the one sigrok-cli's decoders find.
TEST_F(OneWirePluginTest, SearchRomWithSlowReadZerosAndAPause) {
    const uint8_t rom[8] = {0x28, 0xFF, 0x4C, 0x13, 0x05, 0x16, 0x03, 0x9E};
    for (int64_t pause : {0, 5000}) {
        SCOPED_TRACE(testing::Message() << "pause " << pause << " us");
        OneWireLine line;
        line.resetPresence().byte(0xF0).idle(pause);
        std::vector<int> bits;
        for (int k = 0; k < 64; ++k) {
            const int b = (rom[k / 8] >> (k % 8)) & 1;
            for (int slot : {b, 1 - b, b})
                bits.push_back(slot);
        }
        for (size_t i = 0; i < bits.size(); ++i) {
            if (i % 3 == 2)
                line.bit(bits[i]); // the master writes
            else if (bits[i])
                line.low(6, 64); // read 1: only the master's pulse
            else
                line.low(30, 40); // read 0: the slave holds the line
        }
        line.idle(500);
        line.install();
        std::vector<uint8_t> want = {0xF0};
        for (size_t i = 0; i < bits.size(); i += 8) {
            uint8_t v = 0;
            for (size_t j = 0; j < 8; ++j)
                v |= uint8_t(bits[i + j] << j);
            want.push_back(v);
        }
        std::vector<uint8_t> ours;
        int64_t last = 0;
        for (const OneWireItem& item : decodeAll()) {
            EXPECT_GE(item.pos, last) << std::hex << item.code;
            last = item.pos;
            EXPECT_NE(item.code >> 28, 0xEu) << "an unknown pulse at " << item.pos;
            if (item.code >> 28 == 0xB)
                ours.push_back(uint8_t(item.code));
        }
        EXPECT_EQ(ours, want);

        const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
        if (sigrok.isEmpty())
            continue;
        uint64_t ourRom = 0;
        for (int k = 0; k < 64 && size_t(1 + (3 * k + 2) / 8) < ours.size(); ++k) {
            const int n = 3 * k + 2;
            ourRom |= uint64_t((ours[1 + n / 8] >> (n % 8)) & 1) << k;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString vcd = dir.path() + "/onewire.vcd";
        ASSERT_TRUE(line.writeVcd(vcd.toLocal8Bit().constData()));
        QProcess p;
        p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "onewire_link:owr=owr,onewire_network"});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QRegularExpression found(QStringLiteral("onewire_network-1: ROM: 0x([0-9a-fA-F]+)"));
        const QRegularExpressionMatch m = found.match(QString::fromUtf8(p.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toULongLong(nullptr, 16), ourRom);
    }
}

} // namespace
