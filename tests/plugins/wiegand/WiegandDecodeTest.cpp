// The Wiegand decoder over lines of the python3 encoder: the decode paths
// as one table of named cases, positions, a train past the bit store, the
// host's abort and a rate of 0, and random traffic against sigrok-cli's
// wiegand decoder.
#include "WiegandKit.h"
#include "engine/plugins/DecodeMessage.h"
#include "plugins/wiegand/VkWiegand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace wiegand;
using namespace wiegandtest;

namespace {

struct WiegandCase {
    const char* name;
    std::string tokens;
    int64_t scale; // samples a microsecond
    const char* expected;
};

} // namespace

TEST(WiegandDecode, Table) {
    // 35 bits: bit 0, bytes 0x12 0x34 0x56 0x78, bit 33 = 1, bit 34.
    const std::string bits35 = "0"
                               "00010010"
                               "00110100"
                               "01010110"
                               "01111000"
                               "1"
                               "0";
    // 96 bits: 94 data bits, eleven bytes of 0xA5 and six bits 101101.
    std::string bits96 = "1";
    for (int i = 0; i < 11; ++i)
        bits96 += "10100101";
    bits96 += "101101"
              "0";
    // 32 data bits 0xDEADBEEF.
    const std::string bits32 = "11011110101011011011111011101111";
    const WiegandCase cases[] = {
        {"idle lines", "idle:20000", 1, "I I"},
        {"a valid 26-bit frame", "idle:1000 card:12:3456 idle:10000", 1, "I L0 D12 D34 D56 T0 I I"},
        {"a data bit of the first half flipped", "idle:1000 flip:12:3456:3 idle:10000", 1,
         "I L0! D32 D34 D56 T0 I I"},
        {"a data bit of the second half flipped", "idle:1000 flip:12:3456:20 idle:10000", 1,
         "I L0 D12 D34 D46 T0! I I"},
        {"the leading parity bit flipped", "idle:1000 flip:12:3456:0 idle:10000", 1,
         "I L1! D12 D34 D56 T0 I I"},
        {"35 bits: odd, both flagged, bit 33 alone", "idle:1000 bits:" + bits35 + " idle:10000", 1,
         "I L0! D12 D34 D56 D78 D01 T0! I I"},
        {"96 bits: longer than a row", "idle:1000 bits:" + bits96 + " idle:10000", 1,
         "I L1 DA5 DA5 DA5 DA5 DA5 DA5 DA5 DA5 DA5 DA5 DA5 D2D T0 I I"},
        {"two frames", "idle:1000 card:12:3456 idle:5000 card:FF:0001 idle:5000", 1,
         "I L0 D12 D34 D56 T0 I L0 DFF D00 D01 T0 I I"},
        {"a frame of one bit", "idle:1000 bits:1 idle:10000", 1, "I L1! T1! I I"},
        {"a frame of two bits", "idle:1000 bits:01 idle:10000", 1, "I L0 T1 I I"},
        // The capture ends 910 us after the last pulse, inside the frame.
        {"capture ending in a frame", "idle:1000 bits:0101010101", 1, "I L0! DAA D01 U"},
        // With 8k + 1 bits, cut at a whole byte, an idle item closes the data.
        {"capture ending in a frame of 9 bits", "idle:1000 bits:010101010", 1, "I L0! DAA I"},
        {"capture ending in a frame of 1 bit", "idle:1000 bits:1", 1, "I L1! I"},
        {"pulses of 50 us", "idle:1000 bits:0101:50:900 idle:10000", 1, "I L0! D02 T1 I I"},
        {"pulses of 15 and 481 us", "idle:1000 bits:0:15:900 bits:1:481:900 idle:10000", 1, "I U I I"},
        {"pulses of 16 and 480 us", "idle:1000 bits:0:16:900 bits:1:480:900 idle:10000", 1, "I L0 T1 I I"},
        {"a wide pulse inside a frame", "idle:1000 bits:0101 bits:1:600:900 bits:11 idle:10000", 1,
         "I L0! D05 U L1! T1 I I"},
        {"a 26-bit frame of 50-us pulses", "idle:1000 card:12:3456:50:2000 idle:10000", 1,
         "I L0 D12 D34 D56 T0 I I"},
        {"a 34-bit frame of 400-us pulses", "idle:1000 parity:" + bits32 + ":400:1600 idle:10000", 1,
         "I L1 DDE DAD DBE DEF T0 I I"},
        {"both lines low inside a frame", "idle:1000 bits:0101 both:100 idle:10000", 1, "I L0! D05 U I I"},
        {"both lines low, no frame", "idle:1000 both:100 idle:10000 both:100 idle:10000", 1, "I U I U I I"},
        {"gaps of 2.4 ms keep the frame", "idle:1000 bits:0001:100:2300 idle:10000", 1, "I L0 D00 T1 I I"},
        {"a rate above 1 GHz", "idle:1000 card:12:3456 idle:10000", 2000, "I L0 D12 D34 D56 T0 I I"},
    };
    for (const WiegandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(install(c.tokens, c.scale));
        EXPECT_EQ(names(decodeCapture(kRate * c.scale)), c.expected);
    }
}

// Each item of a frame stands at its first bit, the idle at the gap that
// ends the frame; the range's own idle items at sample 0 and at its end.
TEST(WiegandDecode, Positions) {
    ASSERT_TRUE(install("idle:1000 card:12:3456 idle:10000"));
    const std::vector<Item> items = decodeCapture();
    const int64_t expected[] = {0, 1000, 2000, 10000, 18000, 26000, 26100, fakehost::capture().tail};
    ASSERT_EQ(items.size(), 8u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].pos, expected[i]) << i;
}

// A train longer than the 1024-bit store: the store's bits are a broken
// frame, the bit after them starts the next one.
TEST(WiegandDecode, TrainPastTheStore) {
    std::string train(1030, '1');
    ASSERT_TRUE(install("idle:1000 bits:" + train + " idle:10000"));
    const std::vector<Item> items = decodeCapture();
    // I, the broken frame (leading, 127 bytes, 7 bits), U, the 6-bit frame
    // (leading, 4 bits, trailing), I, I.
    ASSERT_EQ(items.size(), 1u + 1 + 128 + 1 + 3 + 2);
    EXPECT_EQ(items[1].code, kLeadingParity | kParityFailed | 1u);
    EXPECT_EQ(items[2].code, kDataByte | 0xFFu);
    EXPECT_EQ(items[128].code, kDataByte | 126u << 8 | 0xFFu);
    EXPECT_EQ(items[129].code, kDataByte | 127u << 8 | 0x7Fu);
    EXPECT_EQ(items[130].code, kInvalid);
    EXPECT_EQ(items[130].pos, 1000 + 1024 * 1000);
    EXPECT_EQ(items[131].pos, 1000 + 1024 * 1000);
    EXPECT_EQ(names({items.begin() + 130, items.end()}), "U L1! D0F T1 I I");
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].pos, items[i].pos) << i;
}

// The host's abort, a rate of 0 and a channel outside the capture stop the
// decode with nothing kept; the last two are told to the user.
TEST(WiegandDecode, AbortRateZeroAndBadChannel) {
    static std::string told;
    vqplugin::setDecodeMessageHook(
        [](const char* title, const char* text) { told = std::string(title) + text; });
    ASSERT_TRUE(install("idle:1000 card:12:3456 idle:10000"));
    bool ok = true;
    told.clear();
    EXPECT_TRUE(decodeCapture(kRate, true, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(decodeCapture(0, false, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_NE(told.find("sample rate is 0"), std::string::npos) << told;
    told.clear();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord);
    ctx.roleChannels[1] = 128;
    VkWiegand d;
    EXPECT_FALSE(d.decodeRun(&ctx));
    EXPECT_EQ(d.codes.count(), 0);
    EXPECT_NE(told.find("not a channel of the capture"), std::string::npos) << told;
    vqplugin::setDecodeMessageHook(nullptr);
    EXPECT_EQ(decodeCapture(kRate, false, &ok).size(), 8u);
    EXPECT_TRUE(ok);
}

TEST(WiegandDecode, Limits) {
    struct {
        int64_t rate;
        Limits l;
    } const cases[] = {
        {1000000, {16, 480, 800, 2400}},
        {3000000, {48, 1441, 2402, 7207}}, // period 333 ns
        {1000000000, {16000, 480000, 800000, 2400000}},
        {2000000000, {32000, 960000, 1600000, 4800000}},
        {10000000000, {160000, 4800000, 8000000, 24000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        Limits l = {};
        ASSERT_TRUE(computeLimits(c.rate, &l));
        EXPECT_EQ(l.pulseMin, c.l.pulseMin);
        EXPECT_EQ(l.pulseMax, c.l.pulseMax);
        EXPECT_EQ(l.s800, c.l.s800);
        EXPECT_EQ(l.s2400, c.l.s2400);
    }
    Limits l = {};
    EXPECT_FALSE(computeLimits(0, &l));
}

namespace {

struct WiegandFrame {
    int64_t start;
    std::string bits;
    bool operator==(const WiegandFrame& o) const { return start == o.start && bits == o.bits; }
};

std::ostream& operator<<(std::ostream& os, const WiegandFrame& f) {
    return os << f.start << " " << f.bits;
}

bool wiegandSigrok(const std::string& vcd, std::vector<WiegandFrame>* out) {
    const std::string cmd = "sigrok-cli -i '" + vcd +
                            "' -I vcd -P wiegand:d0=d0:d1=d1 -A wiegand=state --protocol-decoder-samplenum";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return false;
    char line[2048];
    while (fgets(line, sizeof line, p.get())) {
        long long a = 0, b = 0;
        int n = 0;
        char bits[1100] = {};
        if (sscanf(line, "%lld-%lld wiegand-1: %d bits %1099s", &a, &b, &n, bits) == 4)
            out->push_back({a, bits});
    }
    return true;
}

} // namespace

// Random frames of 26 to 37 bits, some with a bit flipped, and frames of
// readers with short and with long pulses, read by sigrok-cli's wiegand
// decoder and by ours: the same frames at the same
// samples with the same bits, and our parity flags as the bits say.
TEST(WiegandDecode, AgreesWithSigrok) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    // Two runs of random traffic, then readers of 50-us and of 400-us pulses.
    const struct {
        std::string tokens;
        size_t frames;
    } scenes[] = {
        {"idle:2000 random:1:40 idle:10000", 40},
        {"idle:2000 random:2:40 idle:10000", 40},
        {"idle:2000 card:12:3456:50:2000 idle:10000 parity:11011110101011011011111011101111:400:1600 "
         "idle:10000",
         2},
    };
    for (size_t scene = 0; scene < 3; ++scene) {
        SCOPED_TRACE(scenes[scene].tokens);
        const std::string vcd =
            "/tmp/wiegand_sigrok_" + std::to_string(getpid()) + "_" + std::to_string(scene) + ".vcd";
        ASSERT_TRUE(writeVcd(vcd, scenes[scene].tokens));
        ASSERT_TRUE(loadVcd(vcd));
        std::vector<WiegandFrame> theirs;
        ASSERT_TRUE(wiegandSigrok(vcd, &theirs));
        unlink(vcd.c_str());
        ASSERT_EQ(theirs.size(), scenes[scene].frames);
        const std::vector<Item> items = decodeCapture();
        std::vector<WiegandFrame> ours;
        size_t k = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if ((items[i].code & ~(kParityFailed | 1u)) != kLeadingParity)
                continue;
            // The frame's bit count from the oracle tells how wide its last byte item is.
            const int n = k < theirs.size() ? int(theirs[k].bits.size()) : 0;
            const int rest = (n - 2) % 8;
            WiegandFrame f{items[i].pos, std::string(1, char('0' + (items[i].code & 1u)))};
            size_t j = i + 1;
            for (; j < items.size() && (items[j].code & 0xFFFF0000u) == kDataByte; ++j) {
                const bool last = j + 1 < items.size() && (items[j + 1].code & 0xFFFF0000u) != kDataByte;
                const int width = last && rest ? rest : 8;
                for (int b = width - 1; b >= 0; --b)
                    f.bits += char('0' + ((items[j].code >> b) & 1u));
            }
            ASSERT_LT(j, items.size());
            ASSERT_EQ(items[j].code & ~(kParityFailed | 1u), kTrailingParity);
            f.bits += char('0' + (items[j].code & 1u));
            if (k < theirs.size() && n == int(f.bits.size())) {
                // Even parity over the first half, odd over the second.
                const std::string& t = theirs[k].bits;
                const int first = int(std::count(t.begin(), t.begin() + n / 2, '1'));
                const int second = int(std::count(t.begin() + n / 2, t.end(), '1'));
                const bool leadFails = (n & 1) || (first & 1);
                const bool trailFails = (n & 1) || !(second & 1);
                EXPECT_EQ((items[i].code & kParityFailed) != 0, leadFails) << k;
                EXPECT_EQ((items[j].code & kParityFailed) != 0, trailFails) << k;
            }
            ours.push_back(f);
            ++k;
        }
        EXPECT_EQ(ours, theirs);
    }
}
