// The CEC decoder over lines of the python3 encoder: the decode paths as
// one table of named cases, the append rule, the host's abort, and random
// traffic against sigrok-cli's cec decoder.
#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace cec;
using namespace cectest;

namespace {

// Codes as short names: I Idle, S Start, Bxxx Block, E EOM, A ACK, U Unknown, T terminator.
std::string cecNames(const std::vector<Item>& items) {
    std::string s;
    char b[16];
    for (const Item& i : items) {
        const uint32_t v = i.code & 0xFFFFFFu;
        if (i.code == kTerminator)
            snprintf(b, sizeof b, "T");
        else if ((i.code & kKindMask) == kIdle)
            snprintf(b, sizeof b, "I");
        else if ((i.code & kKindMask) == kStart)
            snprintf(b, sizeof b, "S");
        else if ((i.code & kKindMask) == kBlock)
            snprintf(b, sizeof b, "B%X", v);
        else if ((i.code & kKindMask) == kEom)
            snprintf(b, sizeof b, "E%u", v);
        else if ((i.code & kKindMask) == kAck)
            snprintf(b, sizeof b, "A%u", v);
        else if ((i.code & kKindMask) == kUnknown)
            snprintf(b, sizeof b, "U%u", v);
        else
            snprintf(b, sizeof b, "?%08X", i.code);
        s += s.empty() ? "" : " ";
        s += b;
    }
    return s;
}

// A header block 0x40 with EOM 1 and ACK 0 bit by bit after a start bit of
// the given times, so that only the start bit decides.
std::string cecStartThenPoll(int low, int total) {
    std::string s = "idle:1000 start:" + std::to_string(low) + ":" + std::to_string(total);
    for (int b : {0, 1, 0, 0, 0, 0, 0, 0, 1, 0})
        s += " bit:" + std::to_string(b);
    return s + " idle:5000";
}

struct CecCase {
    const char* name;
    std::string tokens;
    uint32_t format;
    const char* expected;
};

} // namespace

TEST(CecDecode, Table) {
    const uint32_t adv = kAdvancedFlag | 0x228530u, def = 0x228530u;
    const std::string eightBits = " bit:0 bit:1 bit:0 bit:0 bit:0 bit:0 bit:0 bit:0";
    const CecCase cases[] = {
        {"no transitions", "idle:20000", def, "I U0 T"},
        {"poll then idle", "idle:1000 frame:40", def, "I S B140 E1 A0 I T"},
        {"poll, advanced", "idle:1000 frame:40", adv, "I S B140 E1 A0 I T"},
        {"broadcast Standby, default", "idle:1000 frame:4F,36:11", def, "I S B14F E0 A0 B36 E1 A0 I T"},
        {"broadcast refused, default", "idle:1000 frame:4F,36:10", def, "I S B14F E0 A0 B36 E1 A1 I T"},
        {"unregistered initiator to the TV, default", "idle:1000 frame:F0,36:00", def,
         "I S B1F0 E0 A0 B36 E1 A0 I T"},
        {"unregistered initiator to the TV, advanced", "idle:1000 frame:F0,36:00", adv,
         "I S B1F0 E0 A0 B236 E1 A0 I T"},
        {"broadcast Standby, advanced", "idle:1000 frame:4F,36:11", adv, "I S B14F E0 A0 B236 E1 A0 I T"},
        {"broadcast refused, advanced", "idle:1000 frame:4F,36:10", adv, "I S B14F E0 A0 B236 E1 A1 I T"},
        {"data byte not acknowledged", "idle:1000 frame:40,04,05:001", adv,
         "I S B140 E0 A0 B204 E0 A0 B5 E1 A1 I T"},
        {"two frames", "idle:1000 frame:40,04 idle:3000 frame:04,8F", def,
         "I S B140 E0 A0 B4 E1 A0 I S B104 E0 A0 B8F E1 A0 I T"},
        {"no EOM", "idle:1000 noeom:40,04,05 idle:5000", def, "I S B140 E0 A0 B4 E0 A0 B5 E0 A0 I T"},
        // The capture ends inside the last ACK bit: the EOM bit has no end.
        {"no EOM, capture cut in the ACK bit", "idle:1000 noeom:40,04", def, "I S B140 E0 A0 B4 U1 U0 T"},
        {"first bit off its window", "idle:1000 start bit:0:1500:3000" + eightBits + " idle:5000", def,
         "I S U1 U0 T"},
        {"bit off its window in a block", "idle:1000 start bit:0 bit:1 bit:0:1500:3000 bit:0 idle:5000", def,
         "I S U2 U0 T"},
        {"EOM off its window", "idle:1000 start" + eightBits + " bit:1:600:3000 bit:0 idle:5000", def,
         "I S B140 U1 U0 T"},
        // A block bit at either edge of the bit window (2.05 to 2.75 ms) and just past it.
        {"a block bit of 2.75 ms",
         "idle:1000 start bit:0 bit:1:600:2750" + eightBits.substr(12) + " bit:1 bit:0 idle:5000", def,
         "I S B140 E1 A0 I T"},
        {"a block bit of 2.05 ms",
         "idle:1000 start bit:0 bit:1:600:2050" + eightBits.substr(12) + " bit:1 bit:0 idle:5000", def,
         "I S B140 E1 A0 I T"},
        {"a block bit of 2.751 ms",
         "idle:1000 start bit:0 bit:1:600:2751" + eightBits.substr(12) + " bit:1 bit:0 idle:5000", def,
         "I S U2 U0 T"},
        {"a block bit of 2.049 ms",
         "idle:1000 start bit:0 bit:1:600:2049" + eightBits.substr(12) + " bit:1 bit:0 idle:5000", def,
         "I S U2 U0 T"},
        {"an EOM bit of 2.751 ms", "idle:1000 start" + eightBits + " bit:1:600:2751 bit:0 idle:5000", def,
         "I S B140 U1 U0 T"},
        {"start bit alone", "idle:1000 start bit:1 idle:5000", def, "I S U2 U0 T"},
        {"start low 3.7, total 4.5", cecStartThenPoll(3700, 4500), def, "I S B140 E1 A0 I T"},
        {"start low at 3.5", cecStartThenPoll(3500, 4500), def, "I S B140 E1 A0 I T"},
        {"start low at 3.9", cecStartThenPoll(3900, 4500), def, "I S B140 E1 A0 I T"},
        {"start total at 4.3", cecStartThenPoll(3700, 4300), def, "I S B140 E1 A0 I T"},
        {"start total at 4.7", cecStartThenPoll(3700, 4700), def, "I S B140 E1 A0 I T"},
        {"start low 3.45", cecStartThenPoll(3450, 4500), def, "I U0 T"},
        {"start low 3.499", cecStartThenPoll(3499, 4500), def, "I U0 T"},
        {"start low 3.901", cecStartThenPoll(3901, 4500), def, "I U0 T"},
        {"start total 4.299", cecStartThenPoll(3700, 4299), def, "I U0 T"},
        {"start total 4.701", cecStartThenPoll(3700, 4701), def, "I U0 T"},
        {"start total 4.8", cecStartThenPoll(3700, 4800), def, "I U0 T"},
    };
    for (const CecCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(install(c.tokens));
        EXPECT_EQ(cecNames(decodeCapture(c.format)), c.expected);
    }
}

// The positions of a poll: each item at its bit, the idle 2.75 ms after the
// ACK bit's start, the terminator at the capture's last sample.
TEST(CecDecode, PollPositions) {
    ASSERT_TRUE(install("idle:1000 frame:40"));
    const std::vector<Item> items = decodeCapture(0);
    const int64_t expected[] = {
        0, 1000, 5500, 5500 + 8 * 2400, 5500 + 9 * 2400, 5500 + 9 * 2400 + 2750, fakehost::capture().tail};
    ASSERT_EQ(items.size(), 7u) << describe(items);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].pos, expected[i]) << i;
    // Without transitions the Unknown stands at sample 0.
    ASSERT_TRUE(install("idle:20000"));
    EXPECT_EQ(describe(decodeCapture(0)), "0:08000000 0:04000000 20010:FFFFFFFF ");
}

// An item equal to its kind alone (value 0) is not repeated; values 1 and 2
// and the terminator always are.
TEST(CecDecode, AppendRuleMergesOnlyValueZero) {
    VqCEC_Analysis d;
    d.resetArrays();
    const struct {
        uint32_t kind;
        int32_t value;
    } steps[] = {{kUnknown, 1}, {kUnknown, 1}, {kUnknown, 2}, {kUnknown, 2},  {kUnknown, 0},
                 {kUnknown, 0}, {kIdle, 0},    {kIdle, 0},    {kUnknown, -1}, {kUnknown, -1}};
    for (int i = 0; i < 10; ++i)
        d.appendItem(i, steps[i].kind, steps[i].value);
    std::vector<Item> items;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        items.push_back({d.positions.at(i), d.codes.at(i)});
    EXPECT_EQ(describe(items), "0:04000001 1:04000001 2:04000002 3:04000002 4:04000000 6:08000000 "
                               "8:FFFFFFFF 9:FFFFFFFF ");
    // Emptied arrays hold nothing to merge with, whatever came last before.
    d.appendItem(10, kIdle, 0);
    d.resetArrays();
    d.appendItem(11, kIdle, 0);
    ASSERT_EQ(d.codes.count(), 1);
    EXPECT_EQ(d.positions.at(0), 11);
}

// The decode itself stops on the host's abort and publishes nothing.
TEST(CecDecode, AbortStopsTheDecode) {
    ASSERT_TRUE(install("idle:1000 frame:40,04 frame:4F,36"));
    EXPECT_TRUE(decodeCapture(0, true).empty());
    EXPECT_FALSE(decodeCapture(0, false).empty());
}

namespace {

struct CecEvent {
    int64_t pos;
    std::string what;
    bool operator==(const CecEvent& o) const { return pos == o.pos && what == o.what; }
};

std::ostream& operator<<(std::ostream& os, const CecEvent& e) {
    return os << e.pos << " " << e.what;
}

bool cecSigrok(const std::string& vcd, std::vector<CecEvent>* out) {
    const std::string cmd = "sigrok-cli -i '" + vcd + "' -I vcd -P cec:cec=cec --protocol-decoder-samplenum";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return false;
    char line[512];
    while (fgets(line, sizeof line, p.get())) {
        long long a = 0, b = 0;
        char text[256] = {};
        if (sscanf(line, "%lld-%lld cec-1: %255[^\n]", &a, &b, text) != 3)
            continue;
        const std::string t = text;
        if (t == "ST")
            out->push_back({a, "S"});
        else if (t.rfind("0x", 0) == 0)
            out->push_back({a, "B" + t.substr(2)});
        else if (t == "EOM=Y" || t == "EOM=N")
            out->push_back({a, t == "EOM=Y" ? "E1" : "E0"});
        else if (t == "ACK" || t == "NACK")
            out->push_back({a, t == "ACK" ? "A0" : "A1"});
    }
    return true;
}

} // namespace

// Random polls, direct and broadcast frames, some refused, some from the
// unregistered initiator 15, read by sigrok-cli's cec decoder and by ours in
// both report formats: the same start bits, bytes, EOM and ACK bits at the
// same samples.
TEST(CecDecode, AgreesWithSigrok) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (int seed : {1, 2, 3}) {
        const uint32_t format = seed == 2 ? kAdvancedFlag : 0;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " format " << format);
        const std::string vcd =
            "/tmp/cec_sigrok_" + std::to_string(getpid()) + "_" + std::to_string(seed) + ".vcd";
        ASSERT_TRUE(writeVcd(vcd, "idle:2000 random:" + std::to_string(seed) + ":40"));
        ASSERT_TRUE(loadVcd(vcd));
        std::vector<CecEvent> theirs;
        ASSERT_TRUE(cecSigrok(vcd, &theirs));
        unlink(vcd.c_str());
        std::vector<CecEvent> ours;
        char b[16];
        for (const Item& i : decodeCapture(format)) {
            const uint32_t kind = i.code & kKindMask;
            if (i.code == kTerminator || kind == kIdle || kind == kUnknown)
                continue;
            if (kind == kStart) {
                ours.push_back({i.pos, "S"});
                continue;
            }
            snprintf(b, sizeof b,
                     kind == kBlock ? "B%02x"
                     : kind == kEom ? "E%u"
                                    : "A%u",
                     kind == kBlock ? i.code & 0xFFu : i.code & 3u);
            ours.push_back({i.pos, b});
        }
        ASSERT_GT(theirs.size(), 200u);
        size_t k = 0;
        while (k < ours.size() && k < theirs.size() && ours[k] == theirs[k])
            ++k;
        EXPECT_EQ(k, theirs.size()) << "first difference at " << k;
        EXPECT_EQ(ours.size(), theirs.size());
        if (k < ours.size() && k < theirs.size()) {
            EXPECT_EQ(ours[k], theirs[k]);
        }
    }
}
