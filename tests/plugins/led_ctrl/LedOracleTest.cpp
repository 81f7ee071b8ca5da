// WS2811 and WS2812 frames of one VCD scene, read by sigrok-cli's WS281x
// decoder and by ours under the chip's preset: the same colours in the same
// order.
#include "LedCtrlPlugin.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

using namespace ledtest;

namespace {

// chipWord of a preset as the dialog stores it (times on the 100-ns grid).
uint32_t presetWord(int t0min, int t0max, int t1min, int t1max, int resetUs) {
    return 0x40000000u | uint32_t((t0min - 200) / 100) << 22 | uint32_t((t0max - 200) / 100) << 17 |
           uint32_t((t1min - 200) / 100) << 12 | uint32_t((t1max - 200) / 100) << 7 | 1u << 5 |
           uint32_t((resetUs - 50) / 10);
}

TEST_F(LedCtrlPluginTest, Ws281xFramesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    const struct {
        const char* chip;
        uint32_t chipWord;
        int64_t high0, low0, high1, low1; // samples at 100 MHz
    } chips[] = {
        {"WS2812", presetWord(200, 500, 550, 850, 50), 35, 80, 70, 60},
        // WS2811 at 400 kHz; the 1 kept above half a bit time, as both decoders take it.
        {"WS2811", presetWord(350, 650, 1150, 1350, 50), 50, 200, 120, 90},
    };
    for (const auto& chip : chips) {
        SCOPED_TRACE(chip.chip);
        std::mt19937 rng(2812);
        LedLine line;
        std::vector<uint32_t> sent; // as #RRGGBB, the chips taking G first
        line.rest(8000);
        for (int frame = 0; frame < 4; ++frame) {
            for (int led = 0; led < 6; ++led) {
                const uint8_t g = uint8_t(rng()), r = uint8_t(rng()), b = uint8_t(rng());
                for (uint8_t v : {g, r, b})
                    for (int i = 7; i >= 0; --i)
                        line.pulse((v >> i) & 1 ? chip.high1 : chip.high0,
                                   (v >> i) & 1 ? chip.low1 : chip.low0);
                sent.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
            }
            line.rest(8000); // 80 us of reset
        }
        line.install();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString vcd = dir.path() + "/scene.vcd";
        ASSERT_TRUE(line.writeVcd(vcd.toLocal8Bit().constData(), kRate));

        // Ours, in value display with the order G-R-B.
        m_ctx.settingWords[0] = int32_t(0x00010000u | 2u << 20);
        m_ctx.settingWords[1] = int32_t(0x035A9000u | 3u);
        m_ctx.settingWords[2] = int32_t(chip.chipWord);
        std::vector<uint32_t> ours;
        uint32_t bytes[3] = {};
        for (const LedItem& item : decodeAll()) {
            if (item.code >> 28 != 0xD)
                continue;
            const uint32_t index = (item.code >> 8) & 0xF;
            bytes[index] = item.code & 0xFF;
            if (index == 2)
                ours.push_back(bytes[1] << 16 | bytes[0] << 8 | bytes[2]);
        }

        QProcess p;
        p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "rgb_led_ws281x:din=din", "-A", "rgb_led_ws281x=rgb"});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<uint32_t> theirs;
        const QRegularExpression colour(QStringLiteral("#([0-9a-fA-F]{6})"));
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const QRegularExpressionMatch m = colour.match(l);
            if (m.hasMatch())
                theirs.push_back(m.captured(1).toUInt(nullptr, 16));
        }
        EXPECT_EQ(ours, sent);
        EXPECT_EQ(theirs, ours);
    }
}

} // namespace
