// The RC-5 decode over lines the python3 encoder writes, as one table of
// named cases: bit distances that keep and invert a value, S2 of 0, frames
// in a row, a last command bit of 0, noise pulses before a frame, carrier
// captures in both polarities and the older method numbering; then the
// frames of generated traffic against sigrok-cli's ir_rc5. Codes compare
// exactly, positions within a slack (the encoder's half-bit is 889 us, the
// decoder's 899 us).
#include "Rc5Line.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/rc5/VqRC5Analysis.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

using namespace rc5;
using rc5test::Items;

namespace {

// Prints position:code pairs for a failure message. The switch back to decimal is needed because a
// stream keeps its base: without it, each position after the first would come out in hex.
std::string rc5ItemsText(const Items& items) {
    std::ostringstream o;
    for (const auto& i : items)
        o << i.first << ":" << std::hex << i.second << std::dec << " ";
    return o.str();
}

// Both lists need the same length and the same codes in the same order; only positions may differ,
// by up to slack samples in either direction. With a slack of 52, positions 1000 and 1052 match
// and 1000 and 1053 do not.
bool rc5Alike(const Items& a, const Items& b, int64_t slack) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].second != b[i].second || a[i].first - b[i].first > slack || b[i].first - a[i].first > slack)
            return false;
    return true;
}

class Rc5Decode : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can use m_python
    // without checking it again.
    void SetUp() override {
        m_python = rc5test::python3();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }
    // Fills the capture and m_encoded together, so the expected items belong to the line decoded
    // next. A failure is recorded here and also returned, which lets a caller choose between going
    // on with the next case and stopping.
    bool line(const std::string& script, const QString& vcdCopy = QString()) {
        std::string error;
        const bool ok = rc5test::writeLine(m_python, script, &m_encoded, &error, vcdCopy);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    Items decode(int64_t sampleRate, uint32_t methodWord, uint16_t flags = kFlagValid | kFlagNewNumbering) {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // The flags replace the default ones as a whole. A bit the caller doesn't pass is off,
        // even where the defaults have it on.
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[kWordMethod] = int32_t(methodWord);
        m_ctx.sampleRate = sampleRate;
        m_returned = m_dec.analysis(&m_ctx);
        Items items;
        // The return value bounds the loop, so the closing code stored behind the last counted
        // item is not part of the list.
        for (int32_t i = 0; i < m_returned; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }

    QString m_python;
    Items m_encoded;
    VqRC5Analysis m_dec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_returned = 0;
};

// The envelope: the opening idle item, then the encoder's items less the
// last frame's idle one (no frame closes it; the closing code does).
Items rc5Framed(const Items& e) {
    // The encoder leaves six items for a whole frame: S1, S2, toggle, address, command and idle.
    // Two frames give 12, and with the opening item added and the last idle one dropped the
    // decoder owes 12 as well. The encoder's list must not be empty, as its end is stepped back by
    // one.
    Items all = {{0, kIdle}};
    all.insert(all.end(), e.begin(), e.end() - 1);
    return all;
}

// The carrier: the last stretch is an item of its own, idle after a frame.
Items rc5CarrierFramed(const Items& e) {
    Items all = {{0, kIdle}};
    all.insert(all.end(), e.begin(), e.end());
    return all;
}

} // namespace

TEST(Rc5Timing, HalfBitAndBands) {
    // The limits are 15 percent either side of the half-bit for the envelope and 10 percent for
    // the carrier, cut to whole samples: 899 * 1.15 is 1033.85, so hi is 1033. The encoder's
    // half-bit of 889 us lies inside both bands.
    const Rc5Timing one(1000000);
    EXPECT_EQ(one.t, 899);
    EXPECT_EQ(one.lo, 764);
    EXPECT_EQ(one.hi, 1033);
    EXPECT_EQ(one.carrierLo, 809);
    EXPECT_EQ(one.carrierHi, 988);
    // The band is taken from the half-bit at this sample rate, not scaled up from the 1 MHz band:
    // 8990 * 0.85 is 7641.5, so lo is 7641 and not 7640.
    const Rc5Timing ten(10000000);
    EXPECT_EQ(ten.t, 8990);
    EXPECT_EQ(ten.lo, 7641);
    EXPECT_EQ(ten.hi, 10338);
}

TEST_F(Rc5Decode, LinesByCase) {
    struct Case {
        const char* name;
        std::string script;
        int64_t sampleRate;
        uint32_t methodWord;
        uint16_t flags;
        std::function<Items(const Items&)> expected;
    };
    // The numbering flag decides how the method word is read. With it, 0 is the envelope and 1 the
    // carrier; without it, 1 is the envelope and 2 the carrier. The same word 1 thus appears below
    // with both meanings.
    const uint16_t kNew = kFlagValid | kFlagNewNumbering, kOld = kFlagValid;
    const Case cases[] = {
        {"two frames 114 ms apart at 1 MHz, S2 1 then 0",
         "rate 1000000\nidle 5000\nframe 14 0C\nidle 89100\nframe toggle=1 05 4C\nidle 20000\n", 1000000, 0,
         kNew, rc5Framed},
        {"alternating and repeated bits at 10 MHz",
         "idle 5000\nframe 15 2A\nidle 20000\nframe toggle=1 1F 3F\nidle 20000\nframe 00 00\nidle 20000\n",
         10000000, 0, kNew, rc5Framed},
        {"a last command bit of 0: the command ends with its bit",
         "idle 5000\nframe 0A 3E\nidle 20000\nframe 0B 7E\nidle 20000\n", 10000000, 0, kNew, rc5Framed},
        {"noise pulses before a frame: one error item ending at the last",
         "idle 5000\npulse 100\nidle 300\npulse 50\nidle 500\npulse 100\nidle 5000\nframe 03 21\nidle "
         "20000\n",
         10000000, 0, kNew,
         [](const Items& e) {
             // The error item starts at sample 0, so it also takes the place of the opening idle
             // item. It covers the encoder's first two items and ends where the third begins; the
             // frame's own items follow from the fourth on.
             Items all = {{0, kError}, {e[2].first, kIdle}};
             all.insert(all.end(), e.begin() + 3, e.end() - 1);
             return all;
         }},
        {"a frame broken after its address: its items so far, an error, then the next frames",
         "idle 5000\nframe gap=20000 15 2A\nframe 03 21\nidle 20000\nframe 04 22\nidle 20000\n", 10000000, 0,
         kNew,
         [](const Items& e) {
             // The error runs from the address's end to the next frame's start.
             Items all = {{0, kIdle}};
             all.insert(all.end(), e.begin(), e.begin() + 4);
             // e[3] is where the address starts. Its five bits of 17778 samples, two half-bits of
             // 889 us each at 10 MHz, put its end 88890 samples later.
             all.push_back({e[3].first + 5 * 17778, kError});
             all.insert(all.end(), e.begin() + 4, e.end() - 1);
             return all;
         }},
        {"a frame cut by the capture's end after its address: the fields it has",
         "idle 5000\nframe 15 2A\nidle 20000\nframe gap=5000 0B 7E\n", 10000000, 0, kNew,
         [](const Items& e) {
             // The encoder's last item is kept here, unlike in rc5Framed, because it is owed as
             // part of the cut frame.
             Items all = {{0, kIdle}};
             all.insert(all.end(), e.begin(), e.end());
             return all;
         }},
        // A spike off the half-bit grid breaks its frame wherever it falls:
        // an error item over the frame, no fields, no command.
        {"a 150-us spike in a command bit's half",
         "idle 5000\nframe spike=20:150 15 2A\nidle 20000\nframe 03 21\nidle 20000\n", 10000000, 0, kNew,
         rc5Framed},
        {"a 150-us spike in either half of an address bit and of the toggle",
         "idle 5000\nframe spike=9:150 15 2A\nidle 20000\nframe spike=10:150 15 2A\nidle 20000\n"
         "frame spike=5:150 15 2A\nidle 20000\nframe spike=4:150 15 2A\nidle 20000\nframe 03 21\nidle "
         "20000\n",
         10000000, 0, kNew, rc5Framed},
        {"a 150-us spike in the last half of a frame",
         "idle 5000\nframe spike=27:150 15 2B\nidle 20000\nframe 03 21\nidle 20000\n", 10000000, 0, kNew,
         rc5Framed},
        {"the older numbering: method value 1 is the envelope",
         "idle 5000\nframe 14 0C\nidle 20000\nframe 14 0D\nidle 20000\n", 10000000, 1, kOld, rc5Framed},
        {"carrier at 36 kHz, 10 MHz",
         "carrier 278\nidle 5000\nframe 14 0C\nidle 20000\nframe toggle=1 05 4C\nidle 20000\n", 10000000, 1,
         kNew, rc5CarrierFramed},
        {"carrier: a burst of no half-bit's length is an error item to its end",
         "carrier 278\nidle 5000\npulse 300\nidle 5000\nframe 14 0C\nidle 20000\n", 10000000, 1, kNew,
         [](const Items& e) {
             // The burst starts at 5000 us, sample 50000, and the error item one half-bit of 8990
             // samples before it, at 41010. The encoder's first item marks the end of the burst,
             // where idle is expected again.
             Items all = {{0, kIdle}, {50000 - 8990, kError}, {e[0].first, kIdle}};
             all.insert(all.end(), e.begin() + 1, e.end());
             return all;
         }},
        {"carrier at 1 MHz, last command bits 0 and 1",
         "rate 1000000\ncarrier 28\nidle 5000\nframe 1F 3E\nidle 20000\nframe 00 41\nidle 20000\n", 1000000,
         1, kNew, rc5CarrierFramed},
        {"an inverted carrier capture decodes in the second pass",
         "invert\ncarrier 278\nidle 5000\nframe 14 0C\nidle 20000\nframe toggle=1 05 4C\nidle 20000\n",
         10000000, 2, kOld, rc5CarrierFramed},
        {"no edges: the closing marker alone", "idle 50000\n", 10000000, 0, kNew,
         [](const Items&) { return Items{}; }},
        {"a method value neither numbering knows decodes nothing", "idle 5000\nframe 14 0C\nidle 20000\n",
         10000000, 3, kOld, [](const Items&) { return Items{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // line() has already recorded the failure, and m_encoded doesn't describe this case, so
        // only this row is left out.
        if (!line(c.script))
            continue;
        const Items expected = c.expected(m_encoded);
        const Items got = decode(c.sampleRate, c.methodWord, c.flags);
        // Two half-bits of 899 against 889 us at most, and a carrier period.
        const int64_t slack = c.sampleRate / 40000 + c.sampleRate / 36000;
        // The slack is 250 + 277 = 527 samples at 10 MHz and 25 + 27 = 52 at 1 MHz, well under a
        // half-bit of 8990 or 899. An item placed a whole half-bit off still fails.
        EXPECT_TRUE(rc5Alike(expected, got, slack))
            << "expected " << rc5ItemsText(expected) << "\n     got " << rc5ItemsText(got);
    }
}

namespace {

// The common form into which both decoders' output is brought, so that whole lists can be compared
// with ==.
struct Rc5Frame {
    uint32_t toggle = 0, address = 0, command = 0; // command of seven bits in extended mode
    bool operator==(const Rc5Frame& o) const {
        return toggle == o.toggle && address == o.address && command == o.command;
    }
};

// Groups items into frames: an S1 item opens one, later fields go into the newest, and whatever
// comes before the first S1 is skipped. The S2 item has to come before its command, since in
// extended mode an S2 of 0 adds 64 to it: 0x0C becomes 0x4C.
std::vector<Rc5Frame> rc5FramesOf(const Items& items, bool extended) {
    std::vector<Rc5Frame> frames;
    uint32_t s2 = 1;
    for (const auto& i : items) {
        const uint32_t c = i.second;
        if (c & kS1)
            frames.emplace_back();
        else if (frames.empty())
            continue;
        else if (c & kS2)
            s2 = c & 1;
        else if (c & kToggle)
            frames.back().toggle = c & 1;
        else if (c & kAddress)
            frames.back().address = c & 0x1F;
        else if (c & kCommand)
            frames.back().command = (c & 0x3F) | (extended && !s2 ? 64 : 0);
    }
    return frames;
}

// sigrok-cli's ir_rc5 fields of an active-high envelope VCD.
bool rc5SigrokFrames(const QString& vcd, bool extended, std::vector<Rc5Frame>* frames) {
    // Frames are appended and the list isn't cleared, so the caller passes an empty one. A run
    // that takes over 120 seconds or ends with a non-zero exit code counts as failed.
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")),
            {"-i", vcd, "-I", "vcd", "-P",
             QStringLiteral("ir_rc5:ir=rc5:polarity=active-high:protocol=%1")
                 .arg(extended ? "extended" : "standard"),
             "-A", "ir_rc5=fields"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    const QRegularExpression number(QStringLiteral(": (\\d+)"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // Cuts off the label before the first ": ", so the field name stands at the start of the
        // text. The pattern then takes the first number after the next ": ", so "Address: 20
        // (name)" gives 20; a field without a number gives 0.
        const QString text = l.section(QStringLiteral(": "), 1);
        const QRegularExpressionMatch m = number.match(text);
        const uint32_t n = m.hasMatch() ? m.captured(1).toUInt() : 0;
        if (text.startsWith(QLatin1String("Startbit1")))
            frames->emplace_back();
        else if (frames->empty())
            continue;
        else if (text.startsWith(QLatin1String("Togglebit")))
            frames->back().toggle = n;
        else if (text.startsWith(QLatin1String("Address")))
            frames->back().address = n;
        else if (text.startsWith(QLatin1String("Command")))
            frames->back().command = n;
    }
    return true;
}

} // namespace

TEST_F(Rc5Decode, AgreesWithSigrok) {
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    // Every fourth frame with a 150-us spike somewhere past its toggle bit:
    // sigrok-cli drops such a frame, ours is an error item.
    std::mt19937 rng(342);
    // The generator has a fixed seed and is reduced with % instead of a library distribution, so
    // each run builds the same traffic.
    std::ostringstream script;
    script << "rate 1000000\nidle 3000\n";
    for (int i = 0; i < 40; ++i) {
        script << "frame toggle=" << (i & 1);
        // Hits i = 3, 7 and so on up to 39, which is 10 of the 40 frames. A frame has 14 bits or
        // 28 half-bits, numbered from 0; 6 + rng() % 22 gives 6 to 27, from the first half of the
        // address to the last half of the command.
        if (i % 4 == 3)
            script << " spike=" << 6 + rng() % 22 << ":150";
        // Address and command are written in hex as the script expects, the idle time in decimal.
        // Commands cover seven bits, so both values of S2 occur, and the gaps run from 20000 to
        // 89999 us.
        script << " " << std::hex << (rng() % 32) << " " << (rng() % 128) << std::dec << "\nidle "
               << 20000 + rng() % 70000 << "\n";
    }
    QTemporaryDir dir;
    const QString vcd = dir.filePath("traffic.vcd");
    ASSERT_TRUE(line(script.str(), vcd));
    // One capture and one VCD serve both modes. decode() rebuilds the context each time, so the
    // extended flag of one pass can't reach the other.
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        std::vector<Rc5Frame> theirs;
        ASSERT_TRUE(rc5SigrokFrames(vcd, extended, &theirs));
        const std::vector<Rc5Frame> ours = rc5FramesOf(
            decode(1000000, 0, kFlagValid | kFlagNewNumbering | (extended ? kFlagExtended : 0)), extended);
        // 40 frames less the 10 with a spike. Checking the count on its own keeps two equally
        // short lists from passing as agreement.
        ASSERT_EQ(ours.size(), 30u);
        EXPECT_TRUE(ours == theirs) << theirs.size() << " frames from sigrok-cli";
    }
}
