// Frames of one VCD scene read by sigrok-cli and by ours: Normal Transmit
// words against the spi decoder (FS as an active-high select, data taken on
// the falling SCK edge), Network frames against tdm_audio.
#include "SsiLine.h"
#include "plugins/ssi/SSI_Analysis.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <random>

using namespace ssitest;

namespace {

class SsiOracle : public I2cPluginTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqSSI64.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        defaultSettings = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(analysis && defaultSettings);
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        m_sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    }
    // sigrok-cli over the scene with decoder `spec`: the hex values of the
    // lines that match `pattern` (its first capture).
    std::vector<uint32_t> sigrok(const Line& l, const QString& spec, const QString& annotation,
                                 const QString& pattern) {
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        const QString vcd = dir.path() + "/scene.vcd";
        EXPECT_TRUE(l.writeVcd(vcd.toLocal8Bit().constData()));
        QProcess p;
        QStringList args = {QStringLiteral("-i"), vcd, QStringLiteral("-P"), spec};
        if (!annotation.isEmpty())
            args << QStringLiteral("-A") << annotation;
        p.start(m_sigrok, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        std::vector<uint32_t> out;
        const QRegularExpression re(pattern);
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const auto m = re.match(line);
            if (m.hasMatch())
                out.push_back(m.captured(1).toUInt(nullptr, 16));
        }
        return out;
    }
    // Our data words of the installed scene in `mode`.
    std::vector<uint32_t> ours(int mode) {
        m_ctx.settingsFlags = uint16_t(ssi::kValid | mode);
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        std::vector<uint32_t> words;
        for (const Item& i : decode())
            if (i.code & (ssi::kFirstWord | ssi::kLaterWord))
                words.push_back(i.code & 0xFF);
        return words;
    }
    QString m_sigrok;
};

} // namespace

TEST_F(SsiOracle, NormalTransmitWordsAgreeWithSpi) {
    if (m_sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(225);
    Line l;
    l.wait(20);
    for (int frame = 0; frame < 6; ++frame) {
        l.fs(1).wait(3);
        for (int w = 0, n = 1 + frame % 3; w < n; ++w)
            l.word(uint8_t(rng()));
        l.wait(3).fs(0).wait(30);
    }
    l.install();
    const auto theirs =
        sigrok(l, QStringLiteral("spi:clk=sck:mosi=data:cs=fs:cs_polarity=active-high:cpol=0:cpha=1"),
               QStringLiteral("spi=mosi-data"), QStringLiteral("^spi-1: ([0-9A-Fa-f]{2})$"));
    EXPECT_EQ(theirs.size(), 12u);
    EXPECT_EQ(ours(ssi::kNormalTransmit), theirs);
}

// tdm_audio starts a frame one bit after the falling edge that sees the frame
// sync high, where ours starts it with the FS rising edge: with FS high over
// the first bit, its words are ours one bit on (each word's low seven bits
// and the next word's first bit; a frame's last word takes the next frame's
// first bit, and the capture's very last word is not complete for it).
TEST_F(SsiOracle, NetworkFramesAgreeWithTdmAudio) {
    if (m_sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(6);
    Line l;
    l.wait(20);
    for (int frame = 0; frame < 5; ++frame)
        for (int w = 0; w < 4; ++w) {
            const uint32_t v = rng() & 0xFF;
            for (int b = 7; b >= 0; --b) {
                if (w == 0 && b == 7)
                    l.fs(1);
                l.bit(int((v >> b) & 1));
                if (w == 0 && b == 7)
                    l.fs(0);
            }
        }
    l.install();
    const std::vector<uint32_t> words = ours(ssi::kNetworkReceive);
    ASSERT_EQ(words.size(), 20u);
    const auto theirs =
        sigrok(l, QStringLiteral("tdm_audio:clock=sck:frame=fs:data=data:bps=8:channels=4:edge=falling"),
               QString(), QStringLiteral("^tdm_audio-1: Channel \\d: ([0-9A-Fa-f]{2})$"));
    ASSERT_EQ(theirs.size(), 19u);
    for (size_t k = 0; k < theirs.size(); ++k)
        EXPECT_EQ(theirs[k], ((words[k] << 1) | (words[k + 1] >> 7)) & 0xFF) << k;
}
