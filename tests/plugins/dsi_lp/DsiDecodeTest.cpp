// The MIPI DSI plug-in through its exports, loaded from plugin/x64 as the host
// loads it, over D-PHY lines that tests/fixtures/plugins/dsi_lp/dsi_dphy.py
// writes (its checksums from python3-crcmod, its ECC from the parity
// equations): one table over escape mode, turnarounds, LPDT and HS packets,
// the glitch rule, the lane counts, the marks at Stop and the one-channel mode.
#include "tests/plugins/dsi_lp/DphyPluginTest.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using dphytest::ANY;
using dphytest::contains;
using dphytest::D;
using dphytest::HS;
using dphytest::Item;
using dphytest::kHsFlags;
using dphytest::lanes;
using dphytest::lpdt;
using dphytest::reportLines;

class DsiDecode : public dphytest::PluginTest {
protected:
    DsiDecode() : PluginTest("VqMipiDsiLP64") {}
};

const Item kEnd[] = {{6, 1}, {7, 0}}; // Mark-1 then LP-11 after the last byte

TEST_F(DsiDecode, TransmissionsDecodeToTheirItems) {
    const uint32_t ecc0529 = 0x1C; // the ECC of 05 29 00
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        int64_t rate;
        std::vector<Item> want;
        bool prefix;
        uint32_t range;
    } cases[] = {
        {"escape entry and ULPS", "esc 1E\n", 1, 1, 200000000, {{11, 0}, {16, 0x1E}, kEnd[0], kEnd[1]}},
        {"an undefined escape command", "esc 55\n", 1, 1, 200000000, {{11, 0}, {15, 0x55}, kEnd[0], kEnd[1]}},
        {"LPDT short packet with DCS display", "lpdt | short 05 29 00\n", 3, 1, 200000000,
         lpdt({{1, 0x05}, {23, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"LPDT short packet, DCS display off", "lpdt | short 05 29 00\n", 1, 1, 200000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"range selectors past the table count as the whole capture", "lpdt | short 05 29 00\n", 1, 1,
         200000000, lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}}), false, 0xFF},
        {"a wrong ECC", "lpdt | short 05 29 00 ecc=00\n", 1, 1, 200000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {21, 0x00 | ecc0529 << 8}})},
        {"long packet of word count 0", "lpdt | long 29\n", 1, 1, 200000000,
         lpdt({{1, 0x29}, {2, 0}, {4, 0x1C}, {5, 0xFFFF}})},
        {"DCS long write", "lpdt | long 39 2C0102\n", 3, 1, 200000000,
         lpdt({{1, 0x39}, {2, 3}, {4, ANY}, {23, 0x2C}, {3, 1}, {3, 2}, {5, ANY}})},
        {"a wrong checksum", "lpdt | long 29 AA crc=1234\n", 1, 1, 200000000,
         lpdt({{1, 0x29}, {2, 1}, {4, ANY}, {3, 0xAA}, {22, ANY}})},
        {"EoTp: the next DI is idle, its bytes still decoded", "lpdt | eotp | short 05 29 00\n", 1, 1,
         200000000,
         lpdt({{1, 0x08}, {3, 0x0F}, {3, 0x0F}, {4, ANY}, {7, 0}, {3, 0x29}, {3, 0}, {4, ecc0529}})},
        {"an unknown data type: raw bytes to Stop", "lpdt | raw 3F1122\n", 1, 1, 200000000,
         lpdt({{1, 0x3F}, {17, 0x11}, {17, 0x22}})},
        {"packet decoding off", "lpdt | short 05 29 00\n", 0, 1, 200000000,
         lpdt({{17, 0x05}, {17, 0x29}, {17, 0x00}, {17, ecc0529}})},
        {"turnaround completed: the peripheral's types", "bta done\nlpdt | short 02 00 00\n", 1, 1, 200000000,
         std::vector<Item>{{12, 0}, {6 | D, 1}, {7 | D, 0}} +
             lpdt({{1 | D, 0x02}, {3 | D, 0}, {3 | D, 0}, {4 | D, 0x0B}}, D)},
        {"turnaround not completed",
         "bta\nesc 1E\n",
         1,
         1,
         200000000,
         {{24, 0}, {7, 0}, {11, 0}, {16, 0x1E}, kEnd[0], kEnd[1]}},
        {"a one-sample spike at 100 MHz is skipped", "lpdt spike | short 05 29 00\n", 1, 1, 100000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"below 100 MHz the spike is a symbol",
         "lpdt spike | short 05 29 00\n",
         1,
         1,
         99999999,
         {{11, 0}, {15, 0xF0}},
         true},
        {"HS with the HS group off: start of HS, no bytes",
         "hs 1 | short 05 29 00\n",
         1,
         1,
         200000000,
         {{8, 0}, {7, 0}}},
        {"HS with a stamp below the dialog's: the group counts as off",
         "hs 1 | short 05 29 00\n",
         1,
         0x1 | 0x2 | 0x190,
         200000000,
         {{8, 0}, {7, 0}}},
        {"HS one lane",
         "hs 1 | short 05 29 00\n",
         1,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D},
          {1 | HS, 0x05},
          {3 | HS, 0x29},
          {3 | HS, 0x00},
          {4 | HS, ecc0529},
          {6 | HS, 0x0F},
          {7, 0}}},
        {"HS four lanes",
         "hs 4 | short 05 29 00\n",
         0x31,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D1D},
          {lanes({1, 3, 3, 4}), 0x1C002905},
          {lanes({6, 6, 6, 6}), 0x0F0F0F0F},
          {7, 0}}},
        {"a lane field past four lanes decodes four",
         "hs 4 | short 05 29 00\n",
         0x71,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D1D},
          {lanes({1, 3, 3, 4}), 0x1C002905},
          {lanes({6, 6, 6, 6}), 0x0F0F0F0F},
          {7, 0}}},
        {"HS two lanes, long packet",
         "hs 2 | long 29 0102\n",
         0x11,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D},
          {lanes({1, 2}), 0x0229},
          {lanes({2, 4}), ANY},
          {lanes({3, 3}), 0x0201},
          {lanes({5, 5}), ANY},
          {lanes({6, 6}), ANY},
          {7, 0}}},
        {"HS three lanes, wrong checksum",
         "hs 3 | long 29 0102 crc=1234\n",
         0x21,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D},
          {lanes({1, 2, 2}), 0x000229},
          {lanes({4, 3, 3}), ANY},
          {lanes({22, 22, 1}), 0xFF1234}, // lane 2's trailer read as the next header
          {lanes({6, 6, 6}), 0x0F0F0F},
          {7, 0}}},
        {"one-channel HS mode",
         "one | raw 5AC3\n",
         0xF0,
         1,
         200000000,
         {{9 | HS, 0x1D}, {17 | HS, 0x5A}, {17 | HS, 0xC3}, {6 | HS, ANY}, {7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        std::vector<Item> got = decode(c.mode, c.flags, c.rate, c.range);
        if (c.prefix && got.size() > c.want.size())
            got.resize(c.want.size());
        EXPECT_EQ(c.want, got);
    }
}

// A one-channel HS request that meets the capture's end, no HS bit after
// it, ends the decode. The search for the first high bit once took the
// failed step's -1 for its end and sent the decode back to the range start,
// over and over; the host here aborts it past a budget of reads far above
// what the decode needs.
TEST_F(DsiDecode, OneChannelRequestAtTheCaptureEndEndsTheDecode) {
    line("one | raw 5AC3\n");
    fakehost::Capture& c = fakehost::capture();
    const int64_t t = c.tail;
    c.changes.push_back({t, 2});      // LP-01
    c.changes.push_back({t + 20, 0}); // LP-00, then nothing more
    c.tail = t + 40;
    static int32_t* abortWord;
    static int reads;
    abortWord = &m_abort;
    reads = 0;
    m_sampleState = [](int64_t position, uint8_t state[16]) {
        if (++reads > 1000000)
            *abortWord = 1;
        return fakehost::sampleState(position, state);
    };
    const std::vector<Item> got = decode(0xF0);
    EXPECT_EQ(0, m_abort) << "the host had to abort the decode";
    m_abort = 0;
    const std::vector<Item> want = {{9 | HS, 0x1D}, {17 | HS, 0x5A}, {17 | HS, 0xC3}, {6 | HS, ANY}, {7, 0}};
    EXPECT_EQ(want, got);
}

// Always-HS bursts in one-channel mode, the second entered from LP-11
// straight to LP-00: each is sampled on a grid of its own. The second took
// the grid of the first, behind it, found the Stop before it and went back
// into it for ever; at a period under four samples the window of its first
// sample also reaches the Stop it began after. As above, the host aborts a
// decode past a budget of reads.
TEST_F(DsiDecode, AlwaysHsOneChannelBurstsSampleOnTheirOwnGrid) {
    static int32_t* abortWord;
    static int reads;
    abortWord = &m_abort;
    m_sampleState = [](int64_t position, uint8_t state[16]) {
        if (++reads > 1000000)
            *abortWord = 1;
        return fakehost::sampleState(position, state);
    };
    fakehost::Capture& c = fakehost::capture();
    const auto set = [&c](int64_t t, uint64_t levels) {
        if (c.changes.empty() || c.changes.back().levels != levels)
            c.changes.push_back({t, levels});
    };
    // The sync byte, 5A C3 and three trailer bits on channel 2 from LP-00.
    const auto burst = [&](int64_t& t, int period, bool request) {
        set(t, 3);
        t += 100;
        if (request) {
            set(t, 2); // LP-01
            t += 20;
            set(t, 0);
            t += 1100;
        }
        std::vector<int> bits = {0, 0, 0, 1, 1, 1, 0, 1};
        for (int b : {0x5A, 0xC3})
            for (int i = 0; i < 8; ++i)
                bits.push_back(b >> i & 1);
        bits.insert(bits.end(), 3, 0);
        for (int b : bits) {
            set(t, uint64_t(b) << 2);
            t += period;
        }
        set(t, 3);
        t += 200;
    };
    // At 3 samples a bit the five-sample vote cannot read the bits: the decode need only end.
    const std::vector<Item> one = {{9 | HS, 0x1D}, {17 | HS, 0x5A}, {17 | HS, 0xC3}, {6 | HS, ANY}, {7, 0}};
    for (int period : {10, 3}) {
        SCOPED_TRACE(period);
        c.changes.clear();
        int64_t t = 0;
        burst(t, period, true);
        burst(t, period, false);
        c.tail = t;
        reads = 0;
        const std::vector<Item> got = decode(0x1F0, kHsFlags);
        EXPECT_EQ(0, m_abort) << "the host had to abort the decode";
        m_abort = 0;
        if (period == 10) {
            EXPECT_EQ(one + one, got);
        }
    }
}

TEST_F(DsiDecode, ItemsSitAtTheirEdges) {
    line("lpdt | short 05 29 00\n");
    const std::vector<Item> got = decode(1);
    ASSERT_GE(m_positions.size(), 3u);
    EXPECT_EQ(120, m_positions[0]) << "escape entry at the LP-10 edge";
    EXPECT_EQ(200, m_positions[1]) << "the command at its first pulse";
    for (size_t i = 1; i < m_positions.size(); ++i)
        EXPECT_LT(m_positions[i - 1], m_positions[i]);
}

// A one-sample spike in any LP-00 of a long LPDT transmission past its
// escape entry (read in Stop, where the filter is off) is passed over as the
// glitch filter asks, wherever the decoder's batches of changes begin and
// end (whole batches with the HS group off, a byte's worth with it on): the
// items and their positions are those of the plain line.
TEST_F(DsiDecode, SpikesAnywhereInALongPacketArePassedOver) {
    std::string payload;
    for (int i = 0; i < 40; ++i)
        payload += "0123456789ABCDEF"[(i * 7) % 16], payload += "FEDCBA9876543210"[(i * 3) % 16];
    line("lpdt | long 29 " + payload + "\n");
    const std::vector<fakehost::Change> plain = fakehost::capture().changes;
    for (uint16_t flags : {uint16_t(1), uint16_t(kHsFlags)}) {
        SCOPED_TRACE(flags);
        fakehost::capture().changes = plain;
        const std::vector<Item> want = decode(1, flags);
        const std::vector<int64_t> wantAt = m_positions;
        ASSERT_GT(want.size(), 40u);
        for (size_t i = 1; i + 1 < plain.size(); ++i) {
            if ((plain[i].levels & 3) != 0 || plain[i + 1].position - plain[i].position < 4 ||
                plain[i].position < wantAt[1])
                continue;
            // One sample or two after the LP-00 change: either change of the spike may end a batch.
            for (int64_t after : {1, 2}) {
                std::vector<fakehost::Change>& c = fakehost::capture().changes;
                c = plain;
                const int64_t t = plain[i].position + after;
                c.insert(c.begin() + long(i) + 1, {{t, plain[i].levels | 1}, {t + 1, plain[i].levels}});
                EXPECT_EQ(want, decode(1, flags)) << "a spike at " << t;
                EXPECT_EQ(wantAt, m_positions) << "a spike at " << t;
            }
        }
    }
}

TEST_F(DsiDecode, DataConvTextsAndColours) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    ctx.displayRadix = VQ_RADIX_ASCII; // shown as hexadecimal
    ctx.settingWords[2] = 0x75643210;
    struct Case {
        uint32_t mode, word, value;
        const char* text;
        int palette; // -1: colours 0
        int32_t result;
    } cases[] = {
        {1, 1, 0x05, "DI 05", 3, 1},
        {1, 2, 0x0003, "WC 0003", 4, 1},
        {1, 3, 0xAA, "AA", 5, 1},
        {1, 4, 0x1C, "ECC 1C", 11, 1},
        {1, 5, 0xFFFF, "CRC FFFF", 11, 1},
        {1, 6, 1, "Mark-1", 7, 1},
        {1, 7, 0, "Idle", 15, 0},
        {1, 7 | D, 0, "Idle", 15, 0},
        {1, 8, 0, "SOT(HS)", 0, 1},
        {1, 11, 0, "ESC Mode", 1, 1},
        {1, 12, 0, "BTA", 1, 1},
        {1, 13, 0x62, "RAR", 2, 1},
        {1, 14, 0xE1, "LPDT", 2, 1},
        {1, 15, 0x55, "Undefined 55", 2, 1},
        {1, 16, 0x1E, "ULPS", 2, 1},
        {1, 17, 0x42, "42", 14, 1},
        {0, 17, 0x42, "42", 5, 1},
        {1, 18, 0x5D, "TE", 2, 1},
        {1, 19, 0x21, "ACK", 2, 1},
        {1, 21, 0x1C00, "ECC 00", 14, 1},
        {1, 22, 0x05D71234, "CRC 1234", 14, 1},
        {3, 23, 0x29, "29", 6, 1},
        {1, 24, 0, "BTA (N)", 1, 1},
        {1, 9 | HS, 0x1D1D, "HS Sync 1D", 0, 1},
        {0x11, lanes({3, 3}), 0x3412, "12 34 ", 5, 1},
        {0x31, lanes({1, 3, 3, 4}), 0x1C002905, "05 29 00 1C ", 5, 1},
        {0x11, lanes({21, 21}), 0x0000, "00 00 ", 5, 1},
        {0xF0, 17 | HS, 0x5A, "5A ", 5, 1},
    };
    std::map<int, std::pair<uint32_t, uint32_t>> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.settingWords[0] = int32_t(c.mode);
        DataConvCodeList list = {2, {c.word, c.value}};
        char text[64] = "x";
        EXPECT_EQ(c.result, dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(24u, ctx.colourValid);
        // One palette index, one pair of colours: the same every time it is met.
        const auto seen = colours.emplace(c.palette, std::make_pair(ctx.textColour, ctx.backColour));
        EXPECT_EQ(seen.first->second, std::make_pair(ctx.textColour, ctx.backColour)) << c.palette;
    }
    std::set<uint32_t> backs;
    for (const auto& e : colours)
        backs.insert(e.second.second);
    EXPECT_EQ(colours.size(), backs.size()) << "each palette index its own background";
    // Without a code group: no text, no colours.
    ctx.displayFlags = 0;
    char text[16] = "x";
    dataConv(&ctx, 0x1, text, sizeof text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(0u, ctx.textColour);
    EXPECT_EQ(0u, ctx.backColour);
}

TEST_F(DsiDecode, ReportColumnTextStopsBeforeANameThatDoesNotFit) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.settingWords[0] = 1;
    char text[512];
    EXPECT_EQ(1, columns(&ctx, text, sizeof text));
    EXPECT_STREQ("clock,Mode,Action,VC,DT,WC,DCS,D0,D1,D2,D3,D4,D5,D6,D7,ECC,CRC,Transaction Type,STOP",
                 text);
    ctx.settingWords[0] = 0;
    columns(&ctx, text, sizeof text);
    EXPECT_STREQ("clock,Mode,Action,D0,D1,D2,D3,D4,D5,D6,D7", text);
    for (int size : {1, 5, 6, 11, 12, 13}) {
        columns(&ctx, text, size);
        EXPECT_LT(strlen(text), size_t(size)) << size;
    }
    columns(&ctx, text, 12);
    EXPECT_STREQ("clock,Mode", text);
    columns(&ctx, text, 10);
    EXPECT_STREQ("clock", text);
}

TEST_F(DsiDecode, DefaultSettingsWords) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.settingsFlags = 0x2;
    ctx.roleChannels[2] = 9;
    EXPECT_EQ(1, defaults(&ctx));
    EXPECT_EQ(0x75643210, ctx.settingWords[2]);
    EXPECT_EQ(1, ctx.settingWords[0]);
    EXPECT_EQ(0, ctx.settingWords[1]);
    EXPECT_EQ(0, ctx.roleChannels[0]);
    EXPECT_EQ(1, ctx.roleChannels[1]);
    EXPECT_EQ(9, ctx.roleChannels[2]) << "other roles unchanged";
    EXPECT_EQ(0x3, ctx.settingsFlags) << "saved; the HS group as it was";
    EXPECT_EQ(2, ctx.roleCount);
    EXPECT_EQ(1, ctx.dialogResult);
}

TEST_F(DsiDecode, ReportRows) {
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        std::vector<std::vector<const char*>> rows; // parts each row holds, after the header
    } cases[] = {
        {"a long LPDT packet over two rows",
         "lpdt | long 29 000102030405060708090A0B\n",
         1,
         1,
         {{"LP_ESC", "LPDT", "Generic Long Write (29)", "000C", ",00,01,02,03,04,05,06,07,"},
          {",08,09,0A,0B,", "Mark-1"}}},
        {"DCS names with DCS display",
         "lpdt | long 39 2C0102\n",
         3,
         1,
         {{"write_memory_start(2C)", ",01,02,"}}},
        {"no DCS names without it", "lpdt | long 39 2C0102\n", 1, 1, {{",2C,01,02,"}}},
        {"a checksum error", "lpdt | long 29 AA crc=1234\n", 1, 1, {{"1234 (Expect:", "CRC Error"}}},
        {"an uncompleted turnaround",
         "bta\nesc 1E\n",
         1,
         1,
         {{"LP_BTA", "***Not Complete***"}, {"LP_ESC", "ULPS"}}},
        {"packet decoding off", "lpdt | short 05 29 00\n", 0, 1, {{"LP_ESC", "LPDT", ",05,29,00,1C"}}},
        {"HS rows",
         "hs 2 | long 29 0102\n",
         0x11,
         kHsFlags,
         {{"HS", "Generic Long Write (29)", "0002", ",01,02,"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        decode(c.mode, c.flags, 200000000, 0, true);
        const std::vector<std::string> lines = reportLines();
        std::vector<std::string> rows; // the data rows, their quotes dropped
        for (std::string l : lines) {
            if (l.rfind("|@", 0) != 0)
                continue;
            l.erase(std::remove(l.begin(), l.end(), '"'), l.end());
            rows.push_back(l);
        }
        ASSERT_GE(rows.size(), c.rows.size()) << ::testing::PrintToString(lines);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (const char* part : c.rows[r])
                EXPECT_TRUE(contains(rows[r], part)) << part << " in " << rows[r];
    }
}

} // namespace

namespace {

// "Invert Waveform": every line inverted, HS clock and lanes too, decodes as
// the plain lines do (edges of either direction sample the HS lanes).
// A packet far longer than the decoder reads ahead at a time, on every lane
// count: its payload comes out whole, each byte once and in order, and the
// checksum over it is right, wherever groups of samples straddle a read.
TEST_F(DsiDecode, LongHsPacketsComeOutWhole) {
    std::string hex;
    std::vector<uint32_t> payload;
    for (int i = 0; i < 301; ++i) {
        const uint32_t b = uint32_t(i * 37 + 11) & 0xFF;
        payload.push_back(b);
        hex += "0123456789ABCDEF"[b >> 4], hex += "0123456789ABCDEF"[b & 15];
    }
    for (int lanesUsed = 1; lanesUsed <= 4; ++lanesUsed) {
        SCOPED_TRACE(lanesUsed);
        line("hs " + std::to_string(lanesUsed) + " | long 29 " + hex + "\n");
        const std::vector<Item> got = decode(0x1 | uint32_t(lanesUsed - 1) << 4, kHsFlags);
        std::vector<uint32_t> data;
        int checksums = 0, wrong = 0;
        for (const Item& item : got)
            for (int j = 0; j < lanesUsed && (item.code & HS); ++j) {
                const uint32_t code = item.code >> (5 * j) & 0x1F;
                data.insert(data.end(), code == 3 ? 1 : 0, item.value >> (8 * j) & 0xFF);
                checksums += code == 5;
                wrong += code == 22;
            }
        EXPECT_EQ(payload, data);
        EXPECT_EQ(2, checksums);
        EXPECT_EQ(0, wrong);
        for (size_t i = 1; i < m_positions.size(); ++i)
            ASSERT_LT(m_positions[i - 1], m_positions[i]) << i;
    }
}

// The host's answer at the first position asked in a decode.
int64_t g_firstAsked = -1;
int64_t firstAskedState(int64_t position, uint8_t state[16]) {
    if (g_firstAsked < 0)
        g_firstAsked = position;
    return fakehost::sampleState(position, state);
}

// A decode reads from its range start: it once sought where the decode
// before it had ended first, a walk over the whole capture for a host that
// steps through its records.
TEST_F(DsiDecode, ADecodeFirstAsksForItsRangeStart) {
    line("lpdt | short 05 29 00\n"
         "hs 2 | long 29 0102\n");
    m_sampleState = firstAskedState;
    m_sampleChange = nullptr;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_firstAsked = -1;
        ASSERT_GE(decode(0x11, kHsFlags).size(), 8u);
        EXPECT_EQ(1, g_firstAsked);
    }
}

TEST_F(DsiDecode, InvertedLinesDecodeAsThePlainOnes) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"lpdt | short 05 29 00\n", 1}, {"hs 2 | long 29 0102\n", 0x11}, {"hs 4 | short 05 29 00\n", 0x31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        line(c.first);
        const std::vector<Item> plain = decode(c.second, kHsFlags);
        ASSERT_GE(plain.size(), 4u);
        for (fakehost::Change& change : fakehost::capture().changes)
            change.levels ^= 0x7F;
        EXPECT_EQ(plain, decode(c.second | 0x200, kHsFlags));
    }
}

} // namespace
