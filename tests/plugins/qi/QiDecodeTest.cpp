// The Qi decoder over lines of the python3 encoder: the decode paths as one
// table of named cases, the interval histogram, the host's abort, the quick
// set-up's rate, and random traffic against sigrok-cli's qi decoder.
#include "QiKit.h"
#include "engine/protocols/qi/QiVocabulary.h"
#include "plugins/qi/VkQi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace qi;
using namespace qitest;

namespace {

// The items of a well-formed packet: its bytes, the checksum ("C") or a bad
// one ("X" with the byte sent), then the Idle after it.
std::string qiPacketNames(const std::vector<int>& bytes, int badChecksum = -1) {
    char b[40];
    std::string s = "PRE";
    int cs = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(b, sizeof b, " s0 %c%02X p1 t1", i == 0 ? 'H' : 'M', bytes[i]);
        s += b;
        cs ^= bytes[i];
    }
    if (badChecksum >= 0)
        snprintf(b, sizeof b, " s0 X%02X p1 t1 I", badChecksum);
    else
        snprintf(b, sizeof b, " s0 C%02X p1 t1 I", cs);
    return s + b;
}

// A packet with `header` and message bytes 0x11, 0x22, ... as encoder tokens
// and as the items it gives.
struct QiPacket {
    std::string tokens;
    std::string names;
};
QiPacket qiLengthClass(int header) {
    std::vector<int> bytes = {header};
    char b[8];
    std::string tokens = "idle:1000 packet:";
    snprintf(b, sizeof b, "%02X", header);
    tokens += b;
    for (int i = 0; i < messageLength(uint8_t(header)); ++i) {
        bytes.push_back((0x11 * (i + 1)) & 0xFF);
        snprintf(b, sizeof b, ",%02X", bytes.back());
        tokens += b;
    }
    return {tokens, "I " + qiPacketNames(bytes) + " |"};
}

struct QiCase {
    const char* name;
    std::string tokens;
    std::string expected;
};

} // namespace

TEST(QiDecode, Table) {
    const std::string ss = qiPacketNames({0x01, 0x80});
    const QiCase cases[] = {
        {"quiet line: half-bit time 0, Idle only", "idle:20000", "I |"},
        {"signal strength", "idle:1000 packet:01,80", "I " + ss + " |"},
        {"two packets", "idle:1000 packet:01,80 idle:2000 packet:02,01",
         "I " + ss + " " + qiPacketNames({0x02, 0x01}) + " |"},
        // Three one bits are six short intervals: no preamble. Four are eight.
        {"six short intervals are no preamble",
         "idle:1000 packet:01,80 pre:3 byte:01 byte:80 byte:81 end idle:5000", "I " + ss + " |"},
        {"eight short intervals are one",
         "idle:1000 packet:01,80 pre:4 byte:01 byte:80 byte:81 end idle:5000", "I " + ss + " " + ss + " |"},
        {"a glitch after an edge does not split the interval",
         "idle:1000 pre:11 byte:01 glitch:20 byte:80 byte:81 end idle:5000", "I " + ss + " |"},
        {"a silence inside a packet ends it", "idle:1000 pre:11 byte:51 byte:01 idle:3000 packet:01,80",
         "I PRE s0 H51 p1 t1 s0 M01 p1 t1 I " + ss + " |"},
        // 0x80 bit by bit: start 0, data 0000000 1, parity 0, stop 1.
        {"glitches inside a byte's bits do not split them",
         "idle:1000 pre:11 byte:01 bits:0 bits:00 glitch:20 bits:0 bits:0000 glitch:20 bits:1 glitch:20 bits:0 "
         "glitch:20 bits:1 byte:81 end idle:5000",
         "I " + ss + " |"},
        {"a silence inside a byte ends the packet", "idle:1000 pre:11 byte:51 bits:0101 idle:3000 packet:01,80",
         "I PRE s0 H51 p1 t1 s0 I " + ss + " |"},
        {"wrong start bit", "idle:1000 pre:11 byte:01 byte:80:S byte:81 end idle:5000",
         "I PRE s0 H01 p1 t1 s1 M80 p1 t1 s0 C81 p1 t1 I |"},
        {"wrong parity bit", "idle:1000 pre:11 byte:01 byte:80:P byte:81 end idle:5000",
         "I PRE s0 H01 p1 t1 s0 M80 p0 t1 s0 C81 p1 t1 I |"},
        {"wrong stop bit", "idle:1000 pre:11 byte:01 byte:80:T byte:81 end idle:5000",
         "I PRE s0 H01 p1 t1 s0 M80 p1 t0 s0 C81 p1 t1 I |"},
        // Three message bytes: the errors are in bytes that are not the message's last.
        {"wrong stop and parity bits inside a message",
         "idle:1000 pre:11 byte:30 byte:11:T byte:22:P byte:33 byte:30 end idle:5000",
         "I PRE s0 H30 p1 t1 s0 M11 p1 t0 s0 M22 p0 t1 s0 M33 p1 t1 s0 C30 p1 t1 I |"},
        {"bad checksum", "idle:1000 packet:01,80:55", "I " + qiPacketNames({0x01, 0x80}, 0x55) + " |"},
        {"the capture ends inside a packet", "idle:1000 pre:11 byte:01 byte:80",
         "I PRE s0 H01 p1 t1 s0 M80 p1 t1 |"},
    };
    for (const QiCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(install(c.tokens));
        const std::vector<Item> items = decodeCapture();
        EXPECT_EQ(itemNames(items), c.expected);
        ASSERT_FALSE(items.empty());
        // The lone closing code stands at the range end.
        EXPECT_EQ(items.back().pos, fakehost::capture().tail);
        for (size_t i = 1; i < items.size(); ++i)
            ASSERT_LE(items[i - 1].pos, items[i].pos) << i;
    }
}

// Every length class by its header byte: 1, 5, 7, 8, 12, 20 and 24 message bytes.
TEST(QiDecode, MessageLengthClasses) {
    for (int header : {0x01, 0x51, 0x71, 0x81, 0xA4, 0xE2, 0xF2}) {
        SCOPED_TRACE(header);
        const QiPacket p = qiLengthClass(header);
        ASSERT_TRUE(install(p.tokens));
        EXPECT_EQ(itemNames(decodeCapture()), p.names);
    }
}

// Where the items of a packet stand: the preamble at its first edge, a
// byte at its data bit 0, the start, parity and stop bits at their starts.
TEST(QiDecode, Positions) {
    ASSERT_TRUE(install("idle:1000 packet:01,80"));
    const std::vector<Item> items = decodeCapture();
    ASSERT_GE(items.size(), 12u);
    const int64_t t = kHalfBit, pre = 1000, header = pre + 11 * 2 * t;
    EXPECT_EQ(items[0].pos, 0);
    EXPECT_EQ(items[2].pos, pre);                  // Preamble
    EXPECT_EQ(items[4].pos, header);               // Start
    EXPECT_EQ(items[6].pos, header + 2 * t);       // Header
    EXPECT_EQ(items[8].pos, header + 9 * 2 * t);   // Parity
    EXPECT_EQ(items[10].pos, header + 10 * 2 * t); // Stop
    EXPECT_EQ(items[12].pos, header + 11 * 2 * t); // the next Start
}

TEST(QiDecode, HistogramTable) {
    struct Case {
        const char* name;
        std::vector<int64_t> intervals;
        int32_t expected;
    };
    std::vector<int64_t> many;
    for (int k = 0; k < 50; ++k)
        many.push_back(int64_t(10) << k);
    for (int k = 0; k < 100; ++k)
        many.push_back(7); // a 51st cluster is never opened
    const Case cases[] = {
        {"none", {}, 0},
        // Averaged in integers as they come: 250, 252, then 249.
        {"the most frequent interval wins", {500, 250, 250, 500, 250, 260, 240}, 249},
        {"intervals of one cluster are averaged", {100, 110, 90, 104}, 101},
        // 100 cannot join 120 (exactly 1.2 apart), but the clusters merge.
        {"neighbouring clusters merge", {120, 120, 100, 100, 100, 100}, 106},
        {"fifty clusters at most", many, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dominantInterval(c.intervals.data(), int(c.intervals.size())), c.expected);
    }
}

TEST(QiDecode, AbortGivesNothing) {
    ASSERT_TRUE(install("idle:1000 packet:01,80"));
    EXPECT_TRUE(decodeCapture(0, kRate, true).empty());
}

// The quick set-up proposes 10 MHz: the defaults decode there as at 1 MHz.
TEST(QiDecode, QuickSetRate) {
    ASSERT_TRUE(install("rate:10000000 idle:1000 packet:51,11,22,33,44,55 idle:2000 packet:01,80"));
    const std::vector<Item> items = decodeCapture(0, 10000000);
    EXPECT_EQ(itemNames(items), "I " + qiPacketNames({0x51, 0x11, 0x22, 0x33, 0x44, 0x55}) + " " +
                                    qiPacketNames({0x01, 0x80}) + " |");
}

namespace {

// Byte values (hex, lower case) at their data bit 0, each packet's checksum
// verdict after its bytes.
struct QiEvent {
    int64_t pos;
    std::string text;
    bool operator==(const QiEvent& o) const { return pos == o.pos && text == o.text; }
};

bool qiSigrok(const std::string& vcd, std::vector<QiEvent>* out) {
    const std::string cmd = "sigrok-cli -i '" + vcd +
                            "' -I vcd -P qi -A qi=bytes-data:packets-checksum-ok:packets-checksum-err "
                            "--protocol-decoder-samplenum";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return false;
    char line[512];
    while (fgets(line, sizeof line, p.get())) {
        long long a = 0, b = 0;
        char text[256] = {};
        if (sscanf(line, "%lld-%lld qi-1: %255[^\n]", &a, &b, text) != 3)
            continue;
        const std::string t = text;
        if (t == "Checksum OK" || t == "Checksum error")
            out->push_back({-1, t == "Checksum OK" ? "OK" : "ERR"});
        else
            out->push_back({a, t});
    }
    return true;
}

} // namespace

// Random packets of every length class, some with a bad checksum, read by
// sigrok-cli's qi decoder and by ours: the same bytes at the same samples
// and the same checksum verdicts.
TEST(QiDecode, AgreesWithSigrok) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const std::string vcd =
            "/tmp/qi_sigrok_" + std::to_string(getpid()) + "_" + std::to_string(seed) + ".vcd";
        ASSERT_TRUE(writeVcd(vcd, "idle:2000 random:" + std::to_string(seed) + ":40"));
        ASSERT_TRUE(loadVcd(vcd));
        std::vector<QiEvent> theirs;
        ASSERT_TRUE(qiSigrok(vcd, &theirs));
        unlink(vcd.c_str());
        std::vector<QiEvent> ours;
        const std::vector<Item> items = decodeCapture();
        char b[8];
        for (size_t i = 0; i + 1 < items.size(); i += 2) {
            const uint32_t type = items[i].code;
            if (type < kHeader || type > kCheckSumError)
                continue;
            snprintf(b, sizeof b, "%02x", items[i + 1].code);
            ours.push_back({items[i].pos, b});
            if (type == kCheckSum || type == kCheckSumError)
                ours.push_back({-1, type == kCheckSum ? "OK" : "ERR"});
        }
        ASSERT_GT(theirs.size(), 200u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], theirs[i]) << i << ": " << ours[i].pos << " " << ours[i].text << " vs "
                                          << theirs[i].pos << " " << theirs[i].text;
    }
}
