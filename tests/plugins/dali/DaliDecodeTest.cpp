// The DALI decoder over lines laid out by the tests' generator: the walk as
// one table of named cases (items compared position and code), the host's
// abort and refusal, a sample rate of 0, and the frames beside sigrok-cli's
// dali decoder on the same waveform.
#include "DaliLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/dali/VkDALI.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace dali;
using namespace dalitest;

namespace {

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};

std::string text(const std::vector<Item>& items) {
    std::string s;
    char b[40];
    for (const Item& i : items) {
        snprintf(b, sizeof b, "{%lld, %08X} ", static_cast<long long>(i.pos), i.code);
        s += b;
    }
    return s;
}

struct Decoded {
    bool ok = false;
    std::vector<Item> items;
};

// Decodes the installed capture; `word` the range word (+1688), cursors A
// and B at 75000 and 25000.
Decoded decodeLine(uint32_t word = 0, int64_t rate = kRate, int32_t abortWord = 0) {
    DecodeDataSetting ctx;
    int32_t abortFlag = abortWord;
    fakehost::initContext(&ctx, &abortFlag);
    ctx.sampleRate = rate;
    ctx.settingWords[kWordRange] = int32_t(word);
    ctx.PositionTable[2] = 75000;
    ctx.PositionTable[3] = 25000;
    VkDALI d;
    Decoded r;
    r.ok = d.beginDecode(&ctx);
    for (int64_t i = 0; i < d.itemCount(); ++i)
        r.items.push_back({d.positions.at(i), d.codes.at(i)});
    return r;
}

} // namespace

TEST(DaliWalk, LinesDecodeToTheirSegments) {
    const uint32_t S1 = kStop1, S2 = kStop2, I = kIdle;
    struct Case {
        const char* name;
        std::function<void(Line&)> build;
        int64_t tail; // 0: the line's end
        uint32_t word;
        std::vector<Item> expect;
    };
    const Case cases[] = {
        // Idle from sample 0 to the first falling edge; QUERY STATUS to short
        // address 2, then its answer with response index 144; the answer's
        // last bit 1 has no closing edge and is supplied after the walk.
        {"16-bit command and its answer",
         [](Line& l) { l.idle(5000).forward16(0x05, 0x90).idle(8000).backward(0xA5).idle(5000); },
         0,
         0,
         {{0, I},
          {5000, 0xF0000590},
          {6000, 0x30000590},
          {14000, 0x20000590},
          {22000, S1},
          {22999, S2},
          {23999, I},
          {32000, 0xF00000A5},
          {33000, 0xA00090A5},
          {40999, S1},
          {41999, S2},
          {42999, I},
          {43999, I},
          {48000, I}}},
        // A group command leaves response index 0.
        {"group command and its answer",
         [](Line& l) { l.idle(5000).forward16(0x83, 0x05).idle(8000).backward(0x12).idle(3000); },
         0,
         0,
         {{0, I},
          {5000, 0xF0008305},
          {6000, 0x30008305},
          {14000, 0x20008305},
          {21999, S1},
          {22998, S2},
          {23998, I},
          {32000, 0xF0000012},
          {33000, 0xA0000012},
          {41000, S1},
          {41999, S2},
          {42999, I},
          {43999, I},
          {46000, I}}},
        {"24-bit frame",
         [](Line& l) { l.idle(5000).forward24(0x05, 0xFE, 0x30).idle(3000); },
         0,
         0,
         {{0, I},
          {5000, 0xF005FE30},
          {6000, 0x3005FE30},
          {14000, 0x2005FE30},
          {22000, 0x1005FE30},
          {30000, S1},
          {30999, S2},
          {31999, I},
          {32999, I},
          {35000, I}}},
        // 3.5 bit times low: the boundary moves one bit time (byte 1 ends a
        // bit early), the frame reads on; the answer after it takes byte 2.
        {"transition missing for more than two bit times",
         [](Line& l) {
             l.idle(5000).bit(1);
             for (int b : {0, 0, 0, 0, 0, 1, 0})
                 l.bit(b);
             l.hold(0, 3000).bit(1);
             for (int b : {1, 0, 0, 1, 0, 0, 0, 0})
                 l.bit(b);
             l.idle(5000).backward(0x33).idle(3000);
         },
         0,
         0,
         {{0, I},
          {5000, 0xF0000554},
          {6000, 0x30000554},
          {13998, 0x20000554},
          {22750, S1},
          {23749, S2},
          {24749, I},
          {30000, 0xF0000033},
          {31000, 0xA0005433},
          {38999, S1},
          {39999, S2},
          {40999, I},
          {41999, I},
          {44000, I}}},
        // Four bits: a backward frame of byte 0 whose positions come from its
        // own bits, ascending; then a broadcast OFF.
        {"frame of four bits",
         [](Line& l) { l.idle(5000).frame(0x5, 4).idle(5000).forward16(0xFF, 0x00).idle(3000); },
         0,
         0,
         {{0, I},
          {5000, 0xF0000000},
          {6000, 0xA0000000},
          {9999, S1},
          {10998, S2},
          {11998, I},
          {15000, 0xF000FF00},
          {16000, 0x3000FF00},
          {24000, 0x2000FF00},
          {32000, S1},
          {32999, S2},
          {33999, I},
          {34999, I},
          {37000, I}}},
        // Cut inside byte 2: byte 1 alone, as a backward frame; no stop bit
        // ends before the range end.
        {"frame cut short",
         [](Line& l) { l.idle(5000).forward16(0xFE, 0x80).idle(3000); },
         14500,
         0,
         {{0, I}, {5000, 0xF00000FE}, {6000, 0xA00000FE}, {13999, I}, {14500, I}}},
        // Ends inside the second stop bit: only the first is kept.
        {"capture ending inside the stop bits",
         [](Line& l) { l.idle(5000).forward16(0xFE, 0x81).idle(3000); },
         23500,
         0,
         {{0, I},
          {5000, 0xF000FE81},
          {6000, 0x3000FE81},
          {14000, 0x2000FE81},
          {21999, S1},
          {22999, I},
          {23500, I}}},
        // The last sample is the rising edge in the middle of the last bit:
        // read there as after the walk, it stays a bit, nothing carries into
        // byte 1.
        {"change at the capture's last sample",
         [](Line& l) { l.idle(5000).forward16(0xFE, 0x81).idle(3000); },
         21500,
         0,
         {{0, I},
          {5000, 0xF00000FE},
          {6000, 0xA00000FE},
          {14000, S1},
          {14999, S2},
          {15999, I},
          {16999, I},
          {21500, I}}},
        // Start Cursor B (25000) after End Cursor A (75000): swapped.
        {"swapped range",
         [](Line& l) {
             l.idle(5000)
                 .forward16(0xFE, 0x80)
                 .idle(8000)
                 .forward16(0x05, 0x90)
                 .idle(8000)
                 .backward(0xAA)
                 .idle(8000);
         },
         0,
         0x2300,
         {{0, I},
          {32000, 0xF0000590},
          {33000, 0x30000590},
          {41000, 0x20000590},
          {49000, S1},
          {49999, S2},
          {50999, I},
          {59000, 0xF00000AA},
          {60000, 0xA00090AA},
          {68000, S1},
          {68999, S2},
          {69999, I},
          {70999, I},
          {75000, I}}},
        {"no change at all", [](Line& l) { l.idle(9000); }, 0, 0, {{0, I}, {9000, I}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        c.build(l);
        l.install(c.tail);
        const Decoded r = decodeLine(c.word);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(text(r.items), text(c.expect));
        for (size_t i = 1; i < r.items.size(); ++i)
            EXPECT_LE(r.items[i - 1].pos, r.items[i].pos) << "item " << i;
    }
}

TEST(DaliWalk, AbortRefusalAndMissingRateKeepNothingWrong) {
    Line l;
    l.idle(5000).forward16(0x05, 0x90).idle(5000);
    l.install();
    const Decoded aborted = decodeLine(0, kRate, 1);
    EXPECT_FALSE(aborted.ok);
    EXPECT_TRUE(aborted.items.empty());

    // A sample rate of 0 times no bit: one settings-error item over the range.
    const Decoded noRate = decodeLine(0, 0);
    EXPECT_TRUE(noRate.ok);
    EXPECT_EQ(text(noRate.items), text({{0, kSettingsError}, {l.now(), kIdle}}));

    // The host's check refusing: nothing decoded.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.stopCheckCallback = fakehost::stopCheckNothing;
    VkDALI d;
    EXPECT_FALSE(d.beginDecode(&ctx));
    EXPECT_EQ(d.itemCount(), 0);
}

namespace {

// Channel 0 of the fake host's capture as a VCD at 1 us a tick (the 1.2 MHz
// positions rounded; a half bit is 417 us).
bool writeVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = "$timescale 1 us $end\n$scope module top $end\n$var wire 1 ! dali $end\n"
                     "$upscope $end\n$enddefinitions $end\n";
    int level = -1;
    auto us = [](int64_t p) { return QByteArray::number(qint64((p * 10 + 6) / 12)); };
    for (const fakehost::Change& c : fakehost::capture().changes) {
        const int v = int(c.levels & 1u);
        if (v == level)
            continue;
        level = v;
        out += "#" + us(c.position) + "\n" + QByteArray::number(v) + "!\n";
    }
    out += "#" + us(fakehost::capture().tail) + "\n";
    return f.write(out) == out.size();
}

} // namespace

TEST(DaliOracle, FramesMatchSigrokDali) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    std::mt19937 rng(62386);
    Line l;
    l.idle(5000);
    std::vector<std::string> ours;
    for (int i = 0; i < 40; ++i) {
        char b[16];
        if (i % 3 == 2) {
            const uint8_t a = uint8_t(rng());
            l.backward(a).idle(12000 + rng() % 8000);
            snprintf(b, sizeof b, "R%02X", a);
        } else {
            const uint8_t a = uint8_t(rng()), c = uint8_t(rng());
            l.forward16(a, c).idle(12000 + rng() % 8000);
            snprintf(b, sizeof b, "F%02X%02X", a, c);
        }
        ours.push_back(b);
    }
    l.install();
    const Decoded r = decodeLine();
    std::vector<std::string> decoded;
    for (const Item& i : r.items) {
        char b[16];
        if ((i.code & kKindMask) == kBackward)
            snprintf(b, sizeof b, "R%02X", i.code & 0xFFu);
        else if ((i.code & kKindMask) == kByte2)
            snprintf(b, sizeof b, "F%04X", i.code & 0xFFFFu);
        else
            continue;
        decoded.push_back(b);
    }
    EXPECT_EQ(decoded, ours);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("dali.vcd"));
    ASSERT_TRUE(writeVcd(vcd));
    QProcess p;
    p.start(sigrok,
            {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd, QStringLiteral("-P"),
             QStringLiteral("dali:dali=dali"), QStringLiteral("-A"), QStringLiteral("dali=raw:reply")});
    ASSERT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> theirs;
    const QRegularExpression raw(QStringLiteral("^dali-1: Raw data: ([0-9A-F]{2})$"));
    const QRegularExpression reply(QStringLiteral("^dali-1: Reply: ([0-9A-F]{2})$"));
    // sigrok's decoder annotates a backward frame twice (the second reading
    // runs into the stop bits): the first reply after a start bit is the frame.
    std::string pending;
    bool replied = false;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QStringLiteral("dali-1: Startbit")))
            replied = false;
        if (const auto m = raw.match(t); m.hasMatch()) {
            pending += m.captured(1).toStdString();
            if (pending.size() == 4) {
                theirs.push_back("F" + pending);
                pending.clear();
            }
        } else if (const auto m2 = reply.match(t); m2.hasMatch() && !replied) {
            replied = true;
            theirs.push_back("R" + m2.captured(1).toStdString());
        }
    }
    EXPECT_EQ(decoded, theirs);
}
