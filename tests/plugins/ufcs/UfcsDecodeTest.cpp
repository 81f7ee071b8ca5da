// The UFCS decoder over two-direction lines of the python3 encoder: message
// assembly, pauses on either side of the message gap, short messages, the
// byte past the message buffer, glitches, the range end and idle-low lines,
// and each line's bytes against sigrok-cli's uart decoder.
#include "UfcsKit.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/ufcs/VkUFCS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace ufcstest;

namespace {

struct UfcsDecodeCase {
    const char* name;
    const char* args;
    const char* slot0;
    const char* slot1;
};

// Every message follows an IDLE at its first start edge. The capture ends 1 ms after the last token unless it
// says otherwise; the range end closes what is open and puts the IDLE codes there.
const UfcsDecodeCase kUfcsDecodeCases[] = {
    // Stop bit and next start bit adjacent throughout.
    {"Ping", "idle:100 tx:AA,00,08,00,5C", "I S H1=00 H2=08 C=00 K=5C I I", "I I"},
    {"PingFromRx", "idle:100 rx:AA,00,08,00,5C", "I I", "I S H1=00 H2=08 C=00 K=5C I I"},
    // Rx takes the bit time found on Tx; its glitch lies past the window
    // that the pause before its message measures the bit time in.
    {"StartBitGlitch", "idle:100 tx:AA,00,08,00,5C idle:700 rx:AA,00,09,08,08,00,01,02,03,04,05,06g,07,5A",
     "I S H1=00 H2=08 C=00 K=5C I I",
     "I S H1=00 H2=09 D0=08 D1=08 D2=00 D3=01 D4=02 D5=03 D6=04 D7=05 D8=06 D9=07 K=5A I I"},
    // 400 us between frames keeps the stop points 487 us apart; 450 us, 537 us.
    {"PauseBelowGap", "idle:100 tx+400:AA,00,08,00,5C", "I S H1=00 H2=08 C=00 K=5C I I", "I I"},
    {"PauseAboveGap", "idle:100 tx+450:AA,00,08,00,5C", "I S I I I I I I", "I I"},
    {"ThreeBytes", "idle:100 tx:AA,00,08", "I S H1=00 K=08 I I", "I I"},
    {"TwoBytes", "idle:100 tx:AA,00", "I S H1=00 I I", "I I"},
    {"NoSync", "idle:100 tx:55,00,08 idle:800 tx:AA,00,08,00,5C", "I I I I S H1=00 H2=08 C=00 K=5C I I",
     "I I"},
    {"DataMessage", "idle:100 tx:AA,00,09,08,02,10,27,5A", "I S H1=00 H2=09 D0=08 D1=02 D2=10 D3=27 K=5A I I",
     "I I"},
    {"UserMessage", "idle:100 rx:AA,00,0A,12,34,01,77,3C", "I I",
     "I S H1=00 H2=0A U0=12 U1=34 U2=01 U3=77 K=3C I I"},
    {"ControlWithMore", "idle:100 tx:AA,00,08,01,02,03", "I S H1=00 H2=08 C=01 R1=02 K=03 I I", "I I"},
    {"ReservedType", "idle:100 tx:AA,00,0B,01,02,03", "I S H1=00 H2=0B R0=01 R1=02 K=03 I I", "I I"},
    {"BothDirections", "idle:100 tx:AA,00,08,00,5C idle:200 rx:AA,20,08,01,C3",
     "I S H1=00 H2=08 C=00 K=5C I I", "I S H1=20 H2=08 C=01 K=C3 I I"},
    // Kinds of one direction do not reach the other.
    {"KindsPerDirection", "idle:100 tx:AA,00,09,08 idle:200 rx:AA,00,08,05,06 idle:200 tx:AA,00,0A,01",
     "I S H1=00 H2=09 K=08 I S H1=00 H2=0A K=01 I I", "I S H1=00 H2=08 C=05 K=06 I I"},
    {"RangeEndCloses", "idle:100 tx:AA,00,08,00,5C end:100", "I S H1=00 H2=08 C=00 K=5C I", "I I"},
    // Detection reads a line as idle high first: the Tx header is one that
    // the idle-high reading of this idle-low line finds errors in.
    {"IdleLow", "idlelow idle:100 tx:AA,F0,08,00,5C idle:300 rx:AA,00,08,01,C3",
     "I S H1=F0 H2=08 C=00 K=5C I I", "I S H1=00 H2=08 C=01 K=C3 I I"},
};

class UfcsDecode : public ::testing::TestWithParam<UfcsDecodeCase> {};

TEST_P(UfcsDecode, Messages) {
    const UfcsDecodeCase& c = GetParam();
    ASSERT_TRUE(install(c.args));
    const Decoded d = decode();
    EXPECT_EQ(describe(d.slot[0]), c.slot0);
    EXPECT_EQ(describe(d.slot[1]), c.slot1);
    EXPECT_EQ(d.count, int32_t(d.slot[0].size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, UfcsDecode, ::testing::ValuesIn(kUfcsDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines on channels apart and in the other order read as on 0 and 1.
TEST(UfcsDecodeChannels, LinesApartAndSwapped) {
    ASSERT_TRUE(install("idle:100 tx:AA,00,08,00,5C idle:200 rx:AA,20,08,01,C3"));
    for (fakehost::Change& c : fakehost::capture().changes)
        c.levels = (c.levels & 1u) << 5 | (c.levels & 2u) << 1;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord);
    ctx.roleChannels[0] = 5;
    ctx.roleChannels[1] = 2;
    VkUFCS d;
    d.run(&ctx);
    std::vector<Item> slot[2];
    for (int s = 0; s < 2; ++s)
        for (int64_t i = 0; i < d.slotCodes(s).count(); ++i)
            slot[s].push_back({d.slotPositions(s).at(i), d.slotCodes(s).at(i)});
    EXPECT_EQ(describe(slot[0]), "I S H1=00 H2=08 C=00 K=5C I I");
    EXPECT_EQ(describe(slot[1]), "I S H1=20 H2=08 C=01 K=C3 I I");
}

} // namespace

namespace {

// A message longer than the buffer keeps every byte: the 513th to 515th
// follow the first 512 as payload, and only the last is its CRC.
TEST(UfcsDecodeBuffer, BytesPastTheBufferStayInTheMessage) {
    std::string bytes = "AA,00,09,FF,00";
    for (int i = 5; i < 515; ++i) {
        char b[8];
        snprintf(b, sizeof b, ",%02X", (i * 7) & 0x7F);
        bytes += b;
    }
    ASSERT_TRUE(install("idle:100 tx:" + bytes));
    const Decoded d = decode();
    const std::vector<Item>& s = d.slot[0];
    ASSERT_EQ(s.size(), 1u + 515u + 2u) << describe(s);
    EXPECT_EQ(s[1].code, ufcs::kSync);
    EXPECT_EQ(s[4].code, ufcs::kData | 0xFFu);
    EXPECT_EQ(s[511].code, ufcs::kData | 507u << 8 | ((510 * 7) & 0x7Fu)); // index 507, read modulo 256
    EXPECT_EQ(s[512].code, ufcs::kData | 508u << 8 | ((511 * 7) & 0x7Fu));
    EXPECT_EQ(s[513].code, ufcs::kData | 509u << 8 | ((512 * 7) & 0x7Fu)); // the 513th byte
    EXPECT_EQ(s[514].code, ufcs::kData | 510u << 8 | ((513 * 7) & 0x7Fu));
    EXPECT_EQ(s[515].code, ufcs::kCrc | ((514 * 7) & 0x7Fu));
    const double bit = double(kRate) / 115200;
    EXPECT_GT(double(s[513].pos), 1000 + 512 * 10 * bit);
    EXPECT_LT(double(s[513].pos), 1000 + 513 * 10 * bit);
    EXPECT_EQ(s[516].code, ufcs::kIdle);
}

// A byte's code stands at its stop sample point (start edge + 9.8 bit times
// of 0.9984 of the measured period),
// the IDLE before a message at the start edge of its SYNC.
TEST(UfcsDecodePositions, StopSamplePointsAndStartEdges) {
    ASSERT_TRUE(install("idle:100 tx:AA,00,08,00,5C"));
    const Decoded d = decode();
    ASSERT_EQ(d.slot[0].size(), 8u);
    const double bit = double(kRate) / 115200;
    EXPECT_EQ(d.slot[0][0].pos, 1000);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(double(d.slot[0][size_t(k) + 1].pos),
                    std::round(1000 + 10 * k * bit) + 9.8 * 0.9984 * bit, 1.5)
            << k;
    EXPECT_EQ(d.slot[0][6].pos, fakehost::capture().tail);
}

// Each line's edges (position, level), both idle high.
using LineEdges = std::vector<std::pair<int64_t, int>>[2];

// The 8N1 frames of `values` on `line` from t on, `bit` samples a bit.
void addBytes(LineEdges& edges, int line, double t, double bit, std::initializer_list<uint32_t> values) {
    for (uint32_t value : values) {
        for (int k = 0; k < 10; ++k) {
            const int level = k == 0 ? 0 : k == 9 ? 1 : int(value >> (k - 1)) & 1;
            if (edges[line].empty() ? level == 0 : edges[line].back().second != level)
                edges[line].push_back({int64_t(t + k * bit), level});
        }
        t += 10 * bit;
    }
}

// Both lines' edges as the capture (channels 0 and 1), 2 ms of idle after.
void installLines(const LineEdges& edges) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.assign(1, {0, 3});
    size_t i[2] = {0, 0};
    uint64_t levels = 3;
    while (i[0] < edges[0].size() || i[1] < edges[1].size()) {
        const int line = i[1] == edges[1].size() ||
                                 (i[0] < edges[0].size() && edges[0][i[0]].first <= edges[1][i[1]].first)
                             ? 0
                             : 1;
        const auto& e = edges[line][i[line]++];
        levels = e.second ? levels | (1u << line) : levels & ~(1u << line);
        if (c.changes.back().position == e.first)
            c.changes.back().levels = levels;
        else
            c.changes.push_back({e.first, levels});
    }
    c.tail = c.changes.back().position + 20000;
}

// One bit time serves both lines: a pause on Tx that measures a slower
// rate just after an Rx byte's start edge (Rx itself short of a pause)
// samples that byte's bits at the new time too.
TEST(UfcsDecodeRates, PauseOnOneLineRetimesTheOtherLinesByte) {
    LineEdges edges;
    const auto bytes = [&](int line, double t, double bit, std::initializer_list<uint32_t> values) {
        addBytes(edges, line, t, bit, values);
    };
    const double fast = double(kRate) / 115200, slow = double(kRate) / 57600;
    bytes(0, 1000, fast, {0xAA, 0x00, 0x08, 0x00, 0x5C});
    const double rxStart = 1000 + 50 * fast + 10000;
    bytes(1, rxStart, fast, {0xAA, 0x00, 0x08, 0x00, 0x5C});
    // 300 us on: short of a pause on Rx, the slower bytes keep the bit time.
    const double rxSlow = rxStart + 50 * fast + 3000;
    bytes(1, rxSlow, slow, {0x5A});
    bytes(0, rxSlow + 0.3 * slow, slow, {0xAA, 0x20, 0x08, 0x01, 0xC3});
    installLines(edges);
    const Decoded d = decode();
    EXPECT_EQ(describe(d.slot[0]), "I S H1=00 H2=08 C=00 K=5C I S H1=20 H2=08 C=01 K=C3 I I");
    // The 5A stays in Rx's message (no pause between) and reads right only at the slower time.
    EXPECT_EQ(describe(d.slot[1]), "I S H1=00 H2=08 C=00 R1=5C K=5A I I");
}

// A pause window whose first change is the other line's (Rx's last stop
// bit rising just after Tx's start edge), Tx's flips after it: that change
// is no distance of Tx's, and the bit time stays that of the bytes.
TEST(UfcsDecodeRates, OtherLinesChangeOpensThePauseWindow) {
    const double bit = double(kRate) / 115200;
    LineEdges edges;
    addBytes(edges, 0, 1000, bit, {0xAA, 0x00, 0x08, 0x00, 0x5C});
    const double rxStart = 1000 + 50 * bit + 10000;
    addBytes(edges, 1, rxStart, bit, {0xAA, 0x00, 0x08, 0x00, 0x5C});
    addBytes(edges, 0, rxStart + 48.7 * bit, bit, {0xAA, 0x20, 0x08, 0x01, 0xC3, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55});
    installLines(edges);
    const Decoded d = decode();
    EXPECT_EQ(describe(d.slot[0]),
              "I S H1=00 H2=08 C=00 K=5C I S H1=20 H2=08 C=01 R1=C3 R2=55 R3=55 R4=55 R5=55 R6=55 K=55 I I");
    EXPECT_EQ(describe(d.slot[1]), "I S H1=00 H2=08 C=00 K=5C I I");
}

// The bit time a pause measures over its window takes the line's first flip
// past the window's end when another change comes after the line's last
// flip before that end: an unwatched channel's (which the host names) or
// the other line's. Here the window's flips lie two bits or more apart and
// that flip is one bit on: without the change the two-bit distance stands
// and the ping after the window reads wrong.
TEST(UfcsDecodeRates, AnotherChangeBeforeTheWindowEnd) {
    const double bit = double(kRate) / 57600, t0 = 20000;
    const int64_t limit = int64_t(t0) + kRate * 624 / 1000000;
    std::vector<std::pair<int64_t, int>> tx; // position, level
    double t = t0;
    for (uint32_t value : {0xCCu, 0xCCu, 0xCCu, 0xECu, 0xAAu, 0x00u, 0x08u, 0x00u, 0x5Cu}) {
        for (int k = 0; k < 10; ++k) {
            const int level = k == 0 ? 0 : k == 9 ? 1 : int(value >> (k - 1)) & 1;
            if (tx.empty() ? level == 0 : tx.back().second != level)
                tx.push_back({int64_t(t + k * bit), level});
        }
        t += 10 * bit;
    }
    // The window ends between EC's flips at bits 5 and 6 (3 frames and 5.94 bits on).
    const int64_t lastBelow = int64_t(t0 + 35 * bit), pastLimit = int64_t(t0 + 36 * bit);
    ASSERT_LT(lastBelow, limit);
    ASSERT_GT(pastLimit, limit);
    // `other`: the levels the change flips (channel 2, or Rx on channel 1), 0 for none.
    const auto run = [&](uint64_t other) {
        fakehost::Capture& c = fakehost::capture();
        c.changes.assign(1, {0, 3});
        uint64_t levels = 3;
        for (const auto& e : tx) {
            if (other && e.first > lastBelow && c.changes.back().position <= lastBelow) {
                levels ^= other;
                c.changes.push_back({lastBelow + 20, levels});
            }
            levels = e.second ? levels | 1 : levels & ~uint64_t(1);
            c.changes.push_back({e.first, levels});
        }
        c.tail = c.changes.back().position + 20000;
        return describe(decode().slot[0]);
    };
    EXPECT_EQ(run(4), "I I I I I S H1=00 H2=08 C=00 K=5C I I");
    EXPECT_EQ(run(2), "I I I I I S H1=00 H2=08 C=00 K=5C I I");
    EXPECT_EQ(run(0), "I I I I I I I"); // no SYNC read at the two-bit time
}

// Distances longer than the pause measuring's lookup table reaches (22
// kbit/s at 2 GHz) join a cluster as the shorter ones do: the SYNC's last
// one-bit flip comes a sample late, and the mean of its six one-bit
// distances times the message and so the SYNC's stop sample point.
TEST(UfcsDecodeRates, LongDistancesShareACluster) {
    constexpr int64_t rate = 2000000000;
    const double bit = 90000, start = 3000000;
    std::vector<std::pair<int64_t, int>> tx; // position, level
    double t = start;
    for (uint32_t value : {0xAAu, 0x00u, 0x08u, 0x00u, 0x5Cu}) {
        for (int k = 0; k < 10; ++k) {
            const int level = k == 0 ? 0 : k == 9 ? 1 : int(value >> (k - 1)) & 1;
            if (tx.empty() ? level == 0 : tx.back().second != level)
                tx.push_back({int64_t(t + k * bit), level});
        }
        t += 10 * bit;
    }
    tx[7].first += 1; // the SYNC's flip at 8 bits
    fakehost::Capture& c = fakehost::capture();
    c.changes.assign(1, {0, 3});
    for (const auto& e : tx)
        c.changes.push_back({e.first, e.second ? 3u : 2u});
    c.tail = c.changes.back().position + 4000000;
    const Decoded d = decode(rate);
    ASSERT_EQ(describe(d.slot[0]), "I S H1=00 H2=08 C=00 K=5C I I");
    const double v = 0.9984 * (540001.0 / 6.0);
    EXPECT_EQ(d.slot[0][1].pos, int64_t(start + 9.8 * v));
}

// The quick set-up's 50 MHz with the dialog's defaults.
TEST(UfcsDecodeRates, DefaultsAtTheQuickSetRate) {
    ASSERT_TRUE(install("--rate 50000000 idle:100 tx:AA,00,09,08,02,10,27,5A idle:300 rx:AA,00,08,01,C3"));
    const Decoded d = decode(50000000);
    EXPECT_EQ(describe(d.slot[0]), "I S H1=00 H2=09 D0=08 D1=02 D2=10 D3=27 K=5A I I");
    EXPECT_EQ(describe(d.slot[1]), "I S H1=00 H2=08 C=01 K=C3 I I");
}

// A sample rate of 0 is a settings error and a quiet capture gives no
// bytes: neither divides by zero or reads an endless rate.
TEST(UfcsDecodeRates, NoRateAndQuietLines) {
    ASSERT_TRUE(install("idle:100 tx:AA,00,08,00,5C"));
    Decoded d = decode(0);
    EXPECT_EQ(d.count, 0);
    EXPECT_TRUE(d.slot[0].empty() && d.slot[1].empty());
    ASSERT_TRUE(install("idle:3000"));
    d = decode();
    EXPECT_EQ(d.count, 0);
    EXPECT_TRUE(d.slot[0].empty() && d.slot[1].empty());
}

// The host's abort word stops the decode; a range of two markers decodes
// only what lies between them.
TEST(UfcsDecodeRange, AbortAndMarkers) {
    ASSERT_TRUE(install("idle:100 tx:AA,00,08,00,5C idle:800 tx:AA,20,08,01,C3"));
    EXPECT_EQ(decode(kRate, 0, true).count, 0);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord);
    ctx.PositionTable[2] = 7000; // marker A, between the messages
    ctx.PositionTable[3] = 100;  // marker B, before both: the two are swapped
    ctx.settingWords[ufcs::kWordRange] = 2 | 3 << 4;
    VkUFCS dec;
    ASSERT_GT(dec.run(&ctx), 0);
    std::vector<Item> items;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        items.push_back({dec.positions.at(i), dec.codes.at(i)});
    EXPECT_EQ(describe(items), "I S H1=00 H2=08 C=00 K=5C I");
}

// An abort in the middle of the lines keeps the messages decoded before it:
// items assembled in batches are not lost with the batch left open. The
// host raises the abort word when the walk passes the middle the second
// time: the first is the line detection's.
int32_t* g_abortWhenPast = nullptr;
int64_t g_abortPosition = 0, g_lastAsked = 0;
int g_passes = 0;
int64_t abortingState(int64_t position, uint8_t state[16]) {
    if (g_lastAsked <= g_abortPosition && position > g_abortPosition && ++g_passes == 2 && g_abortWhenPast)
        *g_abortWhenPast = 1;
    g_lastAsked = position;
    return fakehost::sampleState(position, state);
}

TEST(UfcsDecodeRange, AbortKeepsTheMessagesBeforeIt) {
    std::string args = "idle:100";
    for (int i = 0; i < 40; ++i)
        args += " tx:AA,00,08,00,5C idle:800";
    ASSERT_TRUE(install(args));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord);
    ctx.sampleStateCallback = abortingState;
    g_abortWhenPast = &abortWord;
    g_abortPosition = fakehost::capture().tail / 2;
    g_lastAsked = 0;
    g_passes = 0;
    VkUFCS dec;
    dec.run(&ctx);
    g_abortWhenPast = nullptr;
    ASSERT_EQ(abortWord, 1);
    std::vector<Item> items;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        items.push_back({dec.positions.at(i), dec.codes.at(i)});
    // Some messages are whole, the capture's second half is not there.
    const std::string message = "I S H1=00 H2=08 C=00 K=5C";
    const std::string got = describe(items);
    ASSERT_EQ(got.compare(0, message.size(), message), 0) << got;
    size_t whole = 0;
    for (size_t at = got.find(message); at != std::string::npos; at = got.find(message, at + 1))
        ++whole;
    EXPECT_GE(whole, 5u) << got;
    EXPECT_LT(whole, 40u) << got;
}

struct UfcsSigrokByte {
    int64_t start;
    uint32_t value;
};

// sigrok-cli's uart decoder (8N1 at the encoder's baud) over one signal.
bool ufcsSigrokBytes(const std::string& vcd, const char* signal, std::vector<UfcsSigrokByte>* out) {
    const std::string cmd = "sigrok-cli -i '" + vcd + "' -I vcd -P uart:rx=" + signal +
                            ":baudrate=115200 -A uart=rx-data --protocol-decoder-samplenum 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return false;
    char line[256];
    while (fgets(line, sizeof line, p.get())) {
        long long a = 0, b = 0;
        unsigned v = 0;
        if (sscanf(line, "%lld-%lld uart-1: %x", &a, &b, &v) == 3)
            out->push_back({a, v});
    }
    return true;
}

// Random messages of both directions: each line's message bytes are the bytes
// sigrok-cli's uart decoder reads on it, each within the frame it found.
TEST(UfcsDecodeOracle, AgreesWithSigrokUart) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const std::string vcd =
            "/tmp/ufcs_sigrok_" + std::to_string(getpid()) + "_" + std::to_string(seed) + ".vcd";
        ASSERT_TRUE(writeVcd(vcd, "idle:1000 random:" + std::to_string(seed) + ":40"));
        ASSERT_TRUE(loadVcd(vcd));
        std::vector<UfcsSigrokByte> theirs[2];
        ASSERT_TRUE(ufcsSigrokBytes(vcd, "tx", &theirs[0]));
        ASSERT_TRUE(ufcsSigrokBytes(vcd, "rx", &theirs[1]));
        unlink(vcd.c_str());
        const Decoded d = decode();
        size_t total = 0;
        for (int s = 0; s < 2; ++s) {
            std::vector<Item> ours;
            for (const Item& i : d.slot[s])
                if (i.code != ufcs::kIdle)
                    ours.push_back(i);
            ASSERT_EQ(ours.size(), theirs[s].size()) << s;
            total += ours.size();
            const double bit = double(kRate) / 115200;
            for (size_t k = 0; k < ours.size(); ++k) {
                ASSERT_EQ(ours[k].code & 0xFFu, theirs[s][k].value) << s << " byte " << k;
                // sigrok marks the data bits from the first one on.
                const double start = double(theirs[s][k].start) - bit;
                ASSERT_NEAR(double(ours[k].pos), start + 9.8 * 0.9984 * bit, 4.0) << s << " byte " << k;
            }
        }
        EXPECT_GT(total, 200u);
    }
}

} // namespace
