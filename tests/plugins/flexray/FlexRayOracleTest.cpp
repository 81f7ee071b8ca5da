// sigrok-cli's FlexRay decoder as the oracle: the frame IDs, payload
// lengths, payload bytes and both CRC verdicts it reads from a VCD of the
// line must be those our decoder gives for the same line.
#include "plugins/flexray/cFlexRayDecoder.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/plugins/flexray/FlexRayLine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <random>

using namespace flexray;

namespace {

// Random frames are laid on one line, which goes to sigrok-cli as a VCD file and to our decoder
// through the fake host's capture. Each side's output is reduced to a list of this type, one entry
// per transmission start sequence, and the lists must be equal. The initial values mark fields
// that were never reported: length -1 differs from a real empty payload, and a CRC counts as bad
// until a verdict arrives.
struct Content {
    uint32_t id = 0;
    int length = -1;
    std::vector<int> data;
    bool headerOk = false, frameOk = false;
    bool operator==(const Content& o) const {
        return id == o.id && length == o.length && data == o.data && headerOk == o.headerOk &&
               frameOk == o.frameOk;
    }
};
// GoogleTest finds this by argument-dependent lookup and prints readable frames when the lists
// differ.
std::ostream& operator<<(std::ostream& os, const Content& c) {
    os << "id " << c.id << " len " << c.length << " hcrc " << c.headerOk << " crc " << c.frameOk << " [";
    for (int b : c.data)
        os << b << " ";
    return os << "]";
}

// A failed start, a timeout or a non-zero exit gives an empty list, which the caller's count check
// catches.
std::vector<Content> sigrokFrames(const QString& vcd) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("sigrok-cli"),
            {"-i", vcd, "-I", "vcd", "-P", "flexray:channel=fr_rx", "-A", "flexray=fields"});
    std::vector<Content> out;
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // Cuts the decoder prefix up to the first ": ", then the field name up to the next, so
        // "Frame ID: 123" leaves "123". Data bytes also lose two leading characters before being
        // read as hexadecimal.
        const QString text = line.section(QStringLiteral(": "), 1);
        const QString value = text.section(QStringLiteral(": "), 1);
        if (text == QLatin1String("Transmission start sequence"))
            out.emplace_back();
        else if (out.empty())
            continue;
        else if (text.startsWith(QLatin1String("Frame ID:")))
            out.back().id = value.toUInt();
        else if (text.startsWith(QLatin1String("Payload length:")))
            out.back().length = value.toInt();
        else if (text.startsWith(QLatin1String("Data byte")))
            out.back().data.push_back(value.mid(2).toInt(nullptr, 16));
        else if (text.startsWith(QLatin1String("Header CRC:")))
            out.back().headerOk = text.endsWith(QLatin1String("(OK)"));
        else if (text.startsWith(QLatin1String("Frame CRC:")))
            out.back().frameOk = text.endsWith(QLatin1String("(OK)"));
    }
    return out;
}

// Decodes whatever capture is installed, so install must come first. The codes form one stream in
// which most fields are a code followed by its value, while the start sequence stands alone.
std::vector<Content> ourFrames() {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingsFlags = 0x25;
    ctx.roleChannels[0] = 0;
    cFlexRayDecoder d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Content> out;
    const int64_t n = d.itemCount();
    for (int64_t i = 0; i + 1 < n; ++i) {
        const uint32_t c = d.codes.at(i), v = d.codes.at(i + 1);
        // Masked so that a CRC code carrying the error bit still matches its field; the verdict is
        // then read from the unmasked code.
        const uint32_t bare = c & 0x7FFF;
        if (c == kTss) {
            out.emplace_back();
            continue;
        }
        // The value must be stepped over as well, or it would be taken for the next code.
        if (bare >= kBitR && bare <= kBitS) {
            ++i; // an indicator bit and its value
            continue;
        }
        if (out.empty() || bare > kCrc)
            continue;
        Content& f = out.back();
        if (bare == kFid)
            f.id = v;
        else if (bare == kPayLen)
            f.length = int(v);
        else if (bare == kDat)
            f.data.push_back(int(v));
        else if (bare == kHcrc)
            f.headerOk = !(c & kErrorBit);
        else if (bare == kCrc)
            f.frameOk = !(c & kErrorBit);
        ++i; // its value
    }
    return out;
}

TEST(FlexRayOracle, SigrokReadsTheSameFrames) {
    if (QStandardPaths::findExecutable("sigrok-cli").isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    // The fixed seed gives the same frames on every run.
    std::mt19937 rng(219);
    flexraytest::Line line;
    line.idle(80);
    for (int k = 0; k < 24; ++k) {
        flexraytest::Frame f;
        f.id = rng() % 2048;
        f.cycle = rng() % 64;
        // The first two frames pin the extremes, 0 and 127 two-byte words (254 bytes); the others
        // have 0 to 8.
        const int words = k == 0 ? 0 : k == 1 ? 127 : int(rng() % 9);
        for (int i = 0; i < 2 * words; ++i)
            f.payload.push_back(uint8_t(rng()));
        // Bad header CRCs fall on frames 3, 10 and 17, bad frame CRCs on 2, 7, 12, 17 and 22, so
        // frame 17 has both. The frame CRC is computed over the altered header, so the verdicts
        // stay independent.
        f.headerCrcFlip = k % 7 == 3 ? 0x100 : 0;
        f.frameCrcFlip = k % 5 == 2 ? 0x10 : 0;
        f.tssBits = 3 + int(rng() % 13);
        line.frame(f);
        line.idle(20 + rng() % 60);
    }
    line.idle(80);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("flexray.vcd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line.vcd(10000000).c_str());
    file.close();

    const std::vector<Content> theirs = sigrokFrames(path);
    line.install(10);
    const std::vector<Content> ours = ourFrames();
    // Checked first because two empty lists would compare equal.
    ASSERT_EQ(theirs.size(), 24u);
    EXPECT_EQ(ours, theirs);
}

} // namespace
