// Stuffed frames with their FCS written by hdlc_frames.py (python3-crcmod)
// as NRZI, UART, NRZ-Space and Manchester lines, read back by the line
// decoders; the UART bytes also by sigrok-cli's UART decoder.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace hdlc;

namespace {

QString hdlcPython() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Whether the generator can run: python3 with crcmod.
bool hdlcGeneratorReady() {
    static const bool ready = [] {
        const QString py = hdlcPython();
        if (py.isEmpty())
            return false;
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import crcmod.predefined")});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return ready;
}

uint32_t hdlcGenReverse(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> i) & 1u) << (7 - i);
    return r;
}

// Writes `vcd` and returns the frames as sent, empty on a failure.
std::vector<std::vector<uint32_t>> hdlcGenerate(const char* mode, int seed, int count, const QString& vcd) {
    std::vector<std::vector<uint32_t>> frames;
    QProcess p;
    p.start(hdlcPython(), {QStringLiteral(HDLC_FRAMES), QString::fromLatin1(mode), QString::number(seed),
                           QString::number(count), vcd});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return frames;
    }
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = l.split(' ', Qt::SkipEmptyParts);
        if (f.size() < 2 || f[0] != QLatin1String("f"))
            continue;
        std::vector<uint32_t> bytes;
        for (int i = 1; i < f.size(); ++i)
            bytes.push_back(f[i].toUInt(nullptr, 16));
        frames.push_back(bytes);
    }
    return frames;
}

// The VCD's one signal as channel 0 of the fake host's capture.
bool hdlcLoadVcd(const QString& path) {
    std::ifstream in(path.toStdString());
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    std::string line;
    int64_t t = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') {
            t = std::stoll(line.substr(1));
        } else if (line == "0!" || line == "1!") {
            const uint64_t level = line[0] == '1';
            if (!c.changes.empty() && c.changes.back().position == t)
                c.changes.back().levels = level;
            else if (c.changes.empty() || c.changes.back().levels != level)
                c.changes.push_back({t, level});
        }
    }
    c.tail = t;
    return !c.changes.empty() && c.changes.front().position == 0;
}

// Data entries as (role, value as assembled) after decoding channel 0.
std::vector<std::pair<uint32_t, uint32_t>> hdlcDecodeData(uint32_t mode) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 1000000;
    ctx.settingWords[0] = int32_t(0x02000000u | mode << 12);
    ctx.settingWords[1] = int32_t(kDefaultColours);
    ctx.settingWords[2] = int32_t(9600u << 4);
    VkHDLC dec;
    dec.decode(&ctx);
    std::vector<std::pair<uint32_t, uint32_t>> d;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        if (codeKind(dec.codes.at(i)) == 4)
            d.push_back({codeRole(dec.codes.at(i)), dec.codes.at(i) & 0xFF});
    return d;
}

// What a reader of the frames expects: flag, address, control, information,
// two FCS bytes and the closing flag, each as the decoder assembles it
// (first bit on the line in bit 7).
std::vector<std::pair<uint32_t, uint32_t>> hdlcExpected(const std::vector<std::vector<uint32_t>>& frames) {
    std::vector<std::pair<uint32_t, uint32_t>> d;
    for (const std::vector<uint32_t>& f : frames) {
        d.push_back({kRoleFlag, 0x7E});
        for (size_t i = 0; i < f.size(); ++i) {
            const uint32_t role = i == 0              ? kRoleAddress
                                  : i == 1            ? kRoleControl
                                  : i + 2 >= f.size() ? kRoleFcs16
                                                      : kRoleInfo;
            d.push_back({role, hdlcGenReverse(f[i])});
        }
        d.push_back({kRoleClosing, 0x7E});
    }
    return d;
}

struct HdlcGenCase {
    const char* mode;
    uint32_t decoderMode;
};

TEST(HdlcGenerated, StuffedFramesWithTheirFcsDecodeInEveryLineCode) {
    if (!hdlcGeneratorReady())
        GTEST_SKIP() << "python3 with crcmod is not installed (Debian package python3-crcmod)";
    const HdlcGenCase cases[] = {{"nrzi0", kModeNrzi0},
                                 {"uart", kModeUart},
                                 {"nrzspace", kModeNrzSpace},
                                 {"manchester", kModeManchester}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const HdlcGenCase& k : cases) {
        SCOPED_TRACE(k.mode);
        const QString vcd = dir.filePath(QString::fromLatin1(k.mode) + QStringLiteral(".vcd"));
        const std::vector<std::vector<uint32_t>> frames = hdlcGenerate(k.mode, 349, 40, vcd);
        ASSERT_EQ(frames.size(), 40u);
        ASSERT_TRUE(hdlcLoadVcd(vcd));
        std::vector<std::pair<uint32_t, uint32_t>> got = hdlcDecodeData(k.decoderMode);
        const std::vector<std::pair<uint32_t, uint32_t>> want = hdlcExpected(frames);
        if (k.decoderMode == kModeUart) {
            // The lead character that ends the high idle is not received as sent.
            ASSERT_GE(got.size(), want.size());
            got.erase(got.begin(), got.end() - int64_t(want.size()));
        }
        EXPECT_EQ(got, want);
    }
}

// The UART line of the generator read by sigrok-cli's UART decoder as by the
// line decoder (none reads HDLC itself).
TEST(HdlcGenerated, UartBytesAgreeWithSigrok) {
    if (!hdlcGeneratorReady())
        GTEST_SKIP() << "python3 with crcmod is not installed (Debian package python3-crcmod)";
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("uart.vcd"));
    ASSERT_EQ(hdlcGenerate("uart", 360, 30, vcd).size(), 30u);
    QProcess p;
    p.start(sigrok,
            {"-i", vcd, "-I", "vcd", "-P", "uart:rx=data:baudrate=9600:format=hex", "-A", "uart=rx-data"});
    ASSERT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    std::vector<uint32_t> want;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        want.push_back(l.section(QStringLiteral(": "), 1).trimmed().toUInt(nullptr, 16));
    ASSERT_GT(want.size(), 30u * 6);
    want.erase(want.begin()); // the lead character
    ASSERT_TRUE(hdlcLoadVcd(vcd));
    std::vector<uint32_t> got;
    for (const auto& e : hdlcDecodeData(kModeUart))
        got.push_back(hdlcGenReverse(e.second));
    ASSERT_GE(got.size(), want.size());
    got.erase(got.begin(), got.end() - int64_t(want.size()));
    EXPECT_EQ(got, want);
}

} // namespace
