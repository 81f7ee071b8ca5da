// The RC-6 decode over lines the python3 encoder writes, as one table of
// named cases: envelope frames of both field widths, leader marks at the
// band edges at two rates, a long interval in a frame, carrier captures in
// both polarities, no edges and the older method numbering. Codes compare
// exactly, positions within eight samples (the encoder's half-bit is 444.4 us,
// the decoder's 444 us).
#include "Rc6Line.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/rc6/VkRC6.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <sstream>

using namespace rc6;
using rc6test::Items;

namespace {

std::string rc6ItemsText(const Items& items) {
    std::ostringstream o;
    for (const auto& i : items)
        o << i.first << ":" << std::hex << i.second << std::dec << " ";
    return o.str();
}

bool rc6Alike(const Items& a, const Items& b, int64_t slack = 8) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].second != b[i].second || a[i].first - b[i].first > slack || b[i].first - a[i].first > slack)
            return false;
    return true;
}

class Rc6Decode : public ::testing::Test {
protected:
    void SetUp() override {
        m_python = rc6test::pythonWithCrcmod();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }
    bool line(const std::string& script) {
        std::string error;
        const bool ok = rc6test::writeLine(m_python, script, &m_encoded, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    Items decode(int64_t sampleRate, uint32_t widthWord, uint16_t flags = kFlagValid | kFlagNewNumbering) {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[kWordWidth] = int32_t(widthWord);
        m_ctx.sampleRate = sampleRate;
        m_returned = m_dec.analysis(&m_ctx);
        Items items;
        for (int32_t i = 0; i < m_returned; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }

    QString m_python;
    Items m_encoded;
    VkRC6 m_dec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_returned = 0;
};

// The encoder's items after the opening idle one, less the last frame's
// idle item (no leader follows it).
Items rc6Framed(const Items& e, int64_t) {
    Items all = {{0, kIdle}};
    all.insert(all.end(), e.begin(), e.end() - 1);
    return all;
}

// From the carrier: the start item without its value, and the idle item
// after the last frame, which the idle line ends. A burst's mark ends on its
// last falling edge, up to a carrier period before the envelope's.
Items rc6CarrierFramed(const Items& e, int64_t) {
    Items all = {{0, kIdle}};
    for (auto i : e)
        all.push_back({i.first, i.second == (kStartBit | 1) ? kStartBit : i.second});
    return all;
}
constexpr int64_t kCarrierSlack = 278;

} // namespace

TEST_F(Rc6Decode, LinesByCase) {
    constexpr uint32_t kCarrierOld = 2u << 8, kCarrierNew = 1u << 8;
    struct Case {
        const char* name;
        std::string script;
        int64_t sampleRate;
        uint32_t widthWord;
        uint16_t flags;
        std::function<Items(const Items&, int64_t)> expected;
        int64_t slack = 8;
    };
    const uint16_t kNew = kFlagValid | kFlagNewNumbering, kOld = kFlagValid;
    // The leader band at 10 MHz: 23994 < mark < 29326; at 1 MHz: 2399 < mark < 2932.
    const Case cases[] = {
        {"mode 0, 8-bit fields, two frames, 10 MHz",
         "idle 5000\nframe 0C 41\nidle 20000\nframe toggle=1 A5 3C\nidle 20000\n", 10000000, 0, kNew,
         rc6Framed},
        {"16-bit fields",
         "idle 5000\nframe width=16 1234 ABCD\nidle 20000\nframe width=16 0001 8000\nidle 20000\n", 10000000,
         1, kNew, rc6Framed},
        {"leader marks just inside the band at 10 MHz",
         "idle 5000\nframe leader=23995 11 22\nidle 20000\nframe leader=29325 33 44\nidle 20000\n", 10000000,
         0, kNew, rc6Framed},
        {"leader marks just inside the band at 1 MHz",
         "rate 1000000\nidle 5000\nframe leader=2400 11 22\nidle 20000\nframe leader=2931 33 44\nidle "
         "20000\n",
         1000000, 0, kNew, rc6Framed},
        {"a leader mark on the band's edge is no leader: an error, then the next frame",
         "idle 5000\nframe leader=23994 11 22\nidle 20000\nframe 33 44\nidle 20000\n", 10000000, 0, kNew,
         [](const Items& e, int64_t) {
             // The error stretch ends at the last edge of the broken frame.
             Items all = {{0, kIdle}, {e[0].first, kError}, {e[6].first, kIdle}};
             all.insert(all.end(), e.begin() + 7, e.end() - 1);
             return all;
         }},
        {"the older numbering: method value 1 is the envelope",
         "idle 5000\nframe 0C 41\nidle 20000\nframe 0D 42\nidle 20000\n", 10000000, 1u << 8, kOld, rc6Framed},
        {"carrier at 36 kHz",
         "carrier 278\nidle 5000\nframe 0C 41\nidle 20000\nframe toggle=1 A5 3C\nidle 20000\n", 10000000,
         kCarrierNew, kNew, rc6CarrierFramed, kCarrierSlack},
        {"carrier at 1 MHz, 16-bit fields",
         "rate 1000000\ncarrier 27\nidle 5000\nframe width=16 toggle=1 8001 7FFE\nidle 20000\nframe width=16 "
         "00FF "
         "FF00\nidle 20000\n",
         1000000, kCarrierNew | 1, kNew, rc6CarrierFramed, 27},
        {"an inverted carrier capture decodes in the second pass",
         "invert\ncarrier 278\nidle 5000\nframe 0C 41\nidle 20000\nframe toggle=1 A5 3C\nidle 20000\n",
         10000000, kCarrierOld, kOld, rc6CarrierFramed, kCarrierSlack},
        {"no edges: the closing marker alone", "idle 50000\n", 10000000, 0, kNew,
         [](const Items&, int64_t) { return Items{}; }},
        {"a method value neither numbering knows decodes nothing", "idle 5000\nframe 0C 41\nidle 20000\n",
         10000000, 3u << 8, kOld, [](const Items&, int64_t) { return Items{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!line(c.script))
            continue;
        const Items expected = c.expected(m_encoded, fakehost::capture().tail);
        const Items got = decode(c.sampleRate, c.widthWord, c.flags);
        EXPECT_TRUE(rc6Alike(expected, got, c.slack))
            << "expected " << rc6ItemsText(expected) << "\n     got " << rc6ItemsText(got);
    }
}

// An interval of 1.5 T6 after the toggle bit: an error item at the last
// good reference and at once an idle item; the next frame decodes.
TEST_F(Rc6Decode, LongIntervalInAFrame) {
    ASSERT_TRUE(line("idle 5000\nframe gap=4000 11 22\nidle 20000\nframe 55 66\nidle 20000\n"));
    const Items got = decode(10000000, 0);
    ASSERT_GE(got.size(), 13u) << rc6ItemsText(got);
    const std::vector<uint32_t> head = {kIdle, kLeader, kStartBit | 1, kMode, kToggle, kError, kIdle};
    for (size_t k = 0; k < head.size(); ++k)
        EXPECT_EQ(got[k].second, head[k]) << k << ": " << rc6ItemsText(got);
    // The error stretch ends at the last good reference, where the toggle bit
    // ended; the idle one runs over the interval to the next leader.
    EXPECT_EQ(got[5].first, got[6].first);
    const Items tail(got.end() - 6, got.end());
    const Items expected(m_encoded.end() - 7, m_encoded.end() - 1);
    EXPECT_TRUE(rc6Alike(expected, tail)) << rc6ItemsText(got);
}

// Random mode-0 frames read by sigrok-cli's ir_rc6 decoder and by ours: the
// same address (control), data (information) and toggle of every frame.
TEST_F(Rc6Decode, FramesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(6);
    std::string script = "rate 1000000\nidle 3000\n";
    for (int i = 0; i < 24; ++i) {
        char text[80];
        snprintf(text, sizeof text, "frame toggle=%d 0x%02X 0x%02X\nidle %d\n", int(rng() & 1),
                 unsigned(rng() & 0xFF), unsigned(rng() & 0xFF), int(20000 + rng() % 20000));
        script += text;
    }
    ASSERT_TRUE(line(script));
    const Items ours = decode(1000000, 8);
    std::vector<std::string> mine;
    char text[32];
    for (const auto& it : ours) {
        const uint32_t kind = it.second & 0xFF800000u;
        if (kind == kToggle)
            snprintf(text, sizeof text, "Toggle: %u", it.second & 1);
        else if (kind == kControl)
            snprintf(text, sizeof text, "Address: %02X", it.second & 0xFF);
        else if (kind == kInformation)
            snprintf(text, sizeof text, "Data: %02X", it.second & 0xFF);
        else
            continue;
        mine.push_back(text);
    }
    ASSERT_EQ(mine.size(), 24u * 3);

    // The capture as a VCD in real time (a sample is 1 us), as sigrok reads it.
    QTemporaryDir dir;
    const QString vcd = dir.filePath("rc6_sigrok.vcd");
    {
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("$timescale 1 us $end\n$scope module rc6 $end\n$var wire 1 ! ir $end\n$upscope $end\n"
                "$enddefinitions $end\n");
        for (const fakehost::Change& c : fakehost::capture().changes)
            f.write(QByteArray("#") + QByteArray::number(qlonglong(c.position)) + "\n" +
                    QByteArray::number(int(c.levels & 1)) + "!\n");
        f.write(QByteArray("#") + QByteArray::number(qlonglong(fakehost::capture().tail)) + "\n");
    }
    QProcess p;
    p.start(sigrok, {"-I", "vcd", "-i", vcd, "-P", "ir_rc6:polarity=active-high", "-A",
                     "ir_rc6=togglebit:address:command"});
    ASSERT_TRUE(p.waitForFinished(120000));
    std::vector<std::string> theirs;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        if (!l.startsWith("ir_rc6-1: "))
            continue;
        const std::string s = l.mid(10).trimmed().toStdString();
        // The toggle bit stands on two of sigrok's rows; once is enough.
        if (s.rfind("Toggle", 0) == 0 && !theirs.empty() && theirs.back() == s)
            continue;
        theirs.push_back(s);
    }
    EXPECT_EQ(mine, theirs) << p.readAllStandardError().toStdString();
}

// A pulse of a few samples inside the control or the information field is
// no half-bit: the frame breaks there (an error item, no item of that field
// or after it), and the next frame decodes whole. Built without the encoder,
// so that the pulse falls inside a bit.
TEST(Rc6DecodeSpike, ShortPulseInAFieldBreaksTheFrame) {
    constexpr int64_t kHalf = 4444; // 10 MHz
    struct Case {
        const char* name;
        int width;
        int spikeBit; // bits after the toggle bit: control first, then information
    };
    const Case cases[] = {
        {"control, 8-bit", 8, 3}, {"information, 8-bit", 8, 12}, {"information, 16-bit", 16, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakehost::Capture& cap = fakehost::capture();
        cap.changes.clear();
        int64_t t = 50000;
        int level = 0;
        const auto hold = [&](int l, int64_t n) {
            if (l != level)
                cap.changes.push_back({t, uint64_t(l)});
            level = l;
            t += n;
        };
        const auto bit = [&](int b, int64_t h, bool spike) {
            hold(b, h / 2);
            if (spike) {
                hold(b ^ 1, 3);
                hold(b, h / 2 - 3);
            } else {
                hold(b, h / 2);
            }
            hold(b ^ 1, h);
        };
        cap.changes.push_back({0, 0});
        const uint32_t control[2] = {c.width == 16 ? 0xA55Au : 0xA5u, c.width == 16 ? 0x1234u : 0x12u};
        const uint32_t info[2] = {c.width == 16 ? 0x3CC3u : 0x3Cu, c.width == 16 ? 0x5678u : 0x34u};
        for (int f = 0; f < 2; ++f) {
            hold(1, 6 * kHalf);
            hold(0, 2 * kHalf);
            bit(1, kHalf, false);
            for (int k = 0; k < 3; ++k)
                bit(0, kHalf, false);
            bit(0, 2 * kHalf, false);
            for (int k = 0; k < 2 * c.width; ++k) {
                const uint32_t v =
                    k < c.width ? control[f] >> (c.width - 1 - k) : info[f] >> (2 * c.width - 1 - k);
                bit(int(v & 1), kHalf, f == 0 && k == c.spikeBit);
            }
            hold(0, 40 * kHalf);
        }
        cap.tail = t;

        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        ctx.settingsFlags = kFlagValid | kFlagNewNumbering;
        ctx.settingWords[kWordWidth] = c.width == 16 ? 1 : 0;
        ctx.sampleRate = 10000000;
        VkRC6 dec;
        const int32_t n = dec.analysis(&ctx);
        std::vector<uint32_t> codes;
        for (int32_t k = 0; k < n; ++k)
            codes.push_back(ctx.resultCodes[k]);
        std::vector<uint32_t> expected = {kIdle, kLeader, kStartBit | 1, kMode, kToggle};
        if (c.spikeBit >= c.width)
            expected.push_back(kControl | control[0]);
        const std::vector<uint32_t> second = {kError,
                                              kIdle,
                                              kLeader,
                                              kStartBit | 1,
                                              kMode,
                                              kToggle,
                                              kControl | control[1],
                                              kInformation | info[1]};
        expected.insert(expected.end(), second.begin(), second.end());
        // The idle line after the last frame: its idle item, if any, is not looked at.
        if (codes.size() > expected.size())
            codes.resize(expected.size());
        EXPECT_EQ(codes, expected);
    }
}
