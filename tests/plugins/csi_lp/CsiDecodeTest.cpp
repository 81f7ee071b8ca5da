// The MIPI CSI plug-in through its exports, over CSI-2 traffic on the D-PHY
// lines that tests/fixtures/plugins/dsi_lp/dsi_dphy.py writes (no Debian
// sigrok decoder reads CSI-2): the HS clock's held edges, bytes that begin
// on a rising edge, the CSI-2 data types and packet kinds, the lane texts,
// the report and the plug-in's names.
#include "tests/plugins/dsi_lp/DphyPluginTest.h"

#include <QStringList>

namespace {

using dphytest::ANY;
using dphytest::D;
using dphytest::HS;
using dphytest::Item;
using dphytest::kHsFlags;
using dphytest::lanes;
using dphytest::lpdt;

class CsiDecode : public dphytest::PluginTest {
protected:
    CsiDecode() : PluginTest("VqMipiCSILP64") {}
};

// The ECCs of the headers below, from the encoder's parity equations.
constexpr uint32_t kEcc081234 = 0x30, kEcc020500 = 0x32, kEcc0F0102 = 0x27, kEcc100200 = 0x0F,
                   kEcc2A0100 = 0x0A, kEcc000100 = 0x1A, kEcc2A0200 = 0x0C;

TEST_F(CsiDecode, TransmissionsDecodeToTheirItems) {
    const std::vector<Item> hsShort = {{9 | HS, 0x1D},       {1 | HS, 0x08}, {3 | HS, 0x12}, {3 | HS, 0x34},
                                       {4 | HS, kEcc081234}, {6 | HS, ANY},  {7, 0}};
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        std::vector<Item> want;
    } cases[] = {
        {"HS one lane", "hs 1 | short 08 12 34\n", 1, kHsFlags, hsShort},
        {"a one-sample spike on the HS clock gives no bit", "hs 1 spike | short 08 12 34\n", 1, kHsFlags,
         hsShort},
        // The leader's ninth bit puts every byte's first bit on a falling edge:
        // each byte starts a bit late, so the DI is 02 >> 1 with 05's first bit on top.
        {"a byte whose first edge falls waits for a rising one",
         "hs 1 late | short 02 05 00\n",
         1,
         kHsFlags,
         {{9 | HS, 0x1D},
          {1 | HS, 0x81},
          {3 | HS, 0x02},
          {3 | HS, 0x00},
          {21 | HS, ANY},
          {6 | HS, ANY},
          {7, 0}}},
        {"two short packets in one HS transmission: 0x08 ends nothing",
         "hs 1 | short 08 12 34 | short 02 05 00\n",
         1,
         kHsFlags,
         {{9 | HS, 0x1D},
          {1 | HS, 0x08},
          {3 | HS, 0x12},
          {3 | HS, 0x34},
          {4 | HS, kEcc081234},
          {1 | HS, 0x02},
          {3 | HS, 0x05},
          {3 | HS, 0x00},
          {4 | HS, kEcc020500},
          {6 | HS, ANY},
          {7, 0}}},
        {"two short packets in one LPDT transmission", "lpdt | short 08 12 34 | short 02 05 00\n", 1, 1,
         lpdt({{1, 0x08},
               {3, 0x12},
               {3, 0x34},
               {4, kEcc081234},
               {1, 0x02},
               {3, 0x05},
               {3, 0x00},
               {4, kEcc020500}})},
        {"0x0F is the last short type", "lpdt | short 0F 01 02\n", 1, 1,
         lpdt({{1, 0x0F}, {3, 0x01}, {3, 0x02}, {4, kEcc0F0102}})},
        {"0x10 (Null) is the first long type", "lpdt | long 10 AABB\n", 1, 1,
         lpdt({{1, 0x10}, {2, 2}, {4, kEcc100200}, {3, 0xAA}, {3, 0xBB}, {5, 0xA96F}})},
        {"an unknown data type: raw bytes to Stop", "lpdt | raw 131122\n", 1, 1,
         lpdt({{1, 0x13}, {17, 0x11}, {17, 0x22}})},
        {"a wrong checksum", "lpdt | long 2A 55 crc=1234\n", 1, 1,
         lpdt({{1, 0x2A}, {2, 1}, {4, kEcc2A0100}, {3, 0x55}, {22, 0x1234 | 0x0AAFu << 16}})},
        {"the peripheral reads the same table", "bta done\nlpdt | short 00 01 00\n", 1, 1,
         std::vector<Item>{{12, 0}, {6 | D, 1}, {7 | D, 0}} +
             lpdt({{1 | D, 0x00}, {3 | D, 0x01}, {3 | D, 0x00}, {4 | D, kEcc000100}}, D)},
        {"HS two lanes, long packet",
         "hs 2 | long 2A 0102\n",
         0x11,
         kHsFlags,
         {{9 | HS, 0x1D1D},
          {lanes({1, 2}), 0x022A},
          {lanes({2, 4}), kEcc2A0200 << 8},
          {lanes({3, 3}), 0x0201},
          {lanes({5, 5}), 0xCA72},
          {lanes({6, 6}), ANY},
          {7, 0}}},
        {"a lane field past four lanes decodes four",
         "hs 4 | short 08 12 34\n",
         0x71,
         kHsFlags,
         {{9 | HS, 0x1D1D1D1D}, {lanes({1, 3, 3, 4}), 0x30341208}, {lanes({6, 6, 6, 6}), ANY}, {7, 0}}},
        {"a stamp below the dialog's: no HS group",
         "hs 1 | short 08 12 34\n",
         1,
         0x1 | 0x2 | 0x190,
         {{8, 0}, {7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        EXPECT_EQ(c.want, decode(c.mode, c.flags));
    }
}

// The spike and the late leader are real: the DSI rules read those lines otherwise.
TEST_F(CsiDecode, TheClockRulesAreCsiOwn) {
    PluginLibrary dsiLib("VqMipiDsiLP64.so");
    ASSERT_TRUE(dsiLib.load()) << dsiLib.error();
    auto dsiAnalysis = dsiLib.fn<PFN_Analysis>("Analysis");
    ASSERT_TRUE(dsiAnalysis);
    line("hs 1 spike | short 08 12 34\n");
    const std::vector<Item> spiked = decodeWith(dsiAnalysis, 1, kHsFlags);
    ASSERT_GE(spiked.size(), 2u);
    EXPECT_FALSE(Item({1 | HS, 0x08}) == spiked[1]) << "the spike is a DSI bit";
    EXPECT_NE(decode(1, kHsFlags), spiked);
    line("hs 1 late | short 02 05 00\n");
    const std::vector<Item> late = decodeWith(dsiAnalysis, 1, kHsFlags);
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(Item({1 | HS, 0x02}), late[1]) << "any edge begins a DSI byte";
}

// A host of 128 channels that puts the line of role r on channel
// g_roleChannels[r]; a channel c + 64 in use leaves channel c a decoy, the
// line inverted.
int32_t g_roleChannels[7];
int64_t movedState(int64_t position, uint8_t state[16]) {
    uint8_t lines[16];
    const int64_t next = fakehost::sampleState(position, lines);
    memset(state, 0, 16);
    for (int r = 0; r < 7; ++r) {
        const int c = g_roleChannels[r];
        const int level = lines[0] >> r & 1;
        state[c >> 3] |= uint8_t(level << (c & 7));
        if (c >= 64)
            state[(c - 64) >> 3] |= uint8_t((level ^ 1) << (c & 7));
    }
    return next;
}
int64_t movedChange(int64_t position, const uint8_t mask[16], uint8_t state[16], int64_t* passed) {
    return fakehost::changeByStates(movedState, position, mask, state, passed);
}

// HS lines read from the state's high half, or lanes apart, decode as the
// first seven channels do.
TEST_F(CsiDecode, HsLinesAnywhereInTheState) {
    line("hs 4 spike | long 2A 0102\n");
    const std::vector<Item> plain = decode(0x31, kHsFlags);
    const std::vector<int64_t> at = m_positions;
    ASSERT_GE(plain.size(), 4u);
    struct Case {
        const char* name;
        int32_t roles[7];
    } cases[] = {
        {"all lines in the high half", {64, 65, 66, 67, 68, 69, 70}},
        {"the clock in the high half", {0, 1, 66, 3, 4, 5, 6}},
        {"lanes in both halves", {0, 1, 2, 3, 68, 5, 70}},
    };
    m_sampleState = movedState;
    m_sampleChange = movedChange;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.roles, c.roles + 7, g_roleChannels);
        std::copy(c.roles, c.roles + 7, m_roles);
        EXPECT_EQ(plain, decode(0x31, kHsFlags));
        EXPECT_EQ(at, m_positions);
    }
}

// A one-sample spike on the HS clock anywhere in a long burst, between a
// lane change and the clock edge after it, is passed over: the items and
// their positions are those of the plain line, wherever the spike falls in
// the decoder's reads ahead (the last change of one included).
TEST_F(CsiDecode, ClockSpikesAnywhereInALongBurstArePassedOver) {
    std::string hex;
    for (int i = 0; i < 120; ++i)
        hex += "0123456789ABCDEF"[(i * 5) % 16], hex += "FEDCBA9876543210"[(i * 11) % 16];
    line("hs 2 | long 2A " + hex + "\n");
    // Twice the time scale: room for a spike of one sample between changes.
    std::vector<fakehost::Change> plain = fakehost::capture().changes;
    for (fakehost::Change& c : plain)
        c.position *= 2;
    fakehost::capture().tail *= 2;
    fakehost::capture().changes = plain;
    const std::vector<Item> want = decode(0x11, kHsFlags);
    const std::vector<int64_t> wantAt = m_positions;
    ASSERT_GT(want.size(), 60u);
    int spikes = 0;
    for (size_t i = 1; i + 1 < plain.size(); ++i) {
        // A lane change with the clock as it was and the next change two samples on or more.
        if (((plain[i].levels ^ plain[i - 1].levels) & 4) != 0 || (plain[i].levels & 3) != 0 ||
            plain[i + 1].position - plain[i].position < 3)
            continue;
        std::vector<fakehost::Change>& c = fakehost::capture().changes;
        c = plain;
        const int64_t t = plain[i].position + 1;
        c.insert(c.begin() + long(i) + 1, {{t, plain[i].levels ^ 4}, {t + 1, plain[i].levels}});
        EXPECT_EQ(want, decode(0x11, kHsFlags)) << "a spike at " << t;
        EXPECT_EQ(wantAt, m_positions) << "a spike at " << t;
        ++spikes;
    }
    EXPECT_GT(spikes, 300);
}

TEST_F(CsiDecode, DataConvShowsLaneZeroOfAnHsItem) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    ctx.displayRadix = VQ_RADIX_ASCII; // shown as hexadecimal
    ctx.settingWords[2] = 0x75643210;
    auto text = [&](uint32_t mode, uint32_t word, uint32_t value, int32_t* result = nullptr) {
        ctx.settingWords[0] = int32_t(mode);
        DataConvCodeList list = {2, {word, value}};
        char t[64] = "x";
        const int32_t r = dataConv(&ctx, uint64_t(uintptr_t(&list)), t, sizeof t);
        if (result)
            *result = r;
        return std::string(t);
    };
    text(1, 3, 0xAA); // an LP data item: colour nibble 6
    const auto dataColours = std::make_pair(ctx.textColour, ctx.backColour);
    struct Case {
        uint32_t mode, word, value;
        const char* text;
    } cases[] = {
        {0x31, lanes({3, 3, 3, 3}), 0x44332211, "11 "},
        {0x31, lanes({1, 3, 3, 4}), 0x1C002905, "05 "},
        {0x11, lanes({22, 22}), 0x1234, "34 "},
        {0xF0, 17 | HS, 0x5A, "5A "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t result = 0;
        EXPECT_EQ(c.text, text(c.mode, c.word, c.value, &result));
        EXPECT_EQ(1, result);
        EXPECT_EQ(dataColours, std::make_pair(ctx.textColour, ctx.backColour)) << "colour nibble 6";
    }
    EXPECT_EQ("HS Sync 1D", text(0x31, 9 | HS, 0x1D1D1D1D));
    EXPECT_NE(dataColours, std::make_pair(ctx.textColour, ctx.backColour)) << "colour nibble 0";
    EXPECT_EQ("DI 2A", text(1, 1, 0x2A));
    EXPECT_EQ("CRC 1234", text(1, 22, 0x0AAF1234));
    int32_t result = 1;
    EXPECT_EQ("Idle", text(1, 7, 0, &result));
    EXPECT_EQ(0, result);
}

// A report data row as cells from "Mode" on (its first cell is the time).
QStringList csiCells(const std::string& row) {
    QStringList cells = QString::fromStdString(row).split(QLatin1Char(','));
    return cells.mid(1);
}

TEST_F(CsiDecode, ReportRows) {
    enum { kDtCol = 3, kWcCol = 4, kDcsCol = 5, kD0 = 6, kEccCol = 14, kCrcCol = 15, kTypeCol = 16 };
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        std::vector<std::pair<int, const char*>> cells;
        size_t row = 0;
    } cases[] = {
        {"a wrong checksum: the CRC cell only, no \"CRC Error\"",
         "lpdt | long 2A 55 crc=1234\n",
         1,
         1,
         {{kDtCol, "RAW8 (2A)"},
          {kD0, "55"},
          {kCrcCol, "1234 (Expect:0AAF)"},
          {kTypeCol, "Host processor to peripheral"}}},
        {"a wrong checksum in HS",
         "hs 2 | long 2A 0102 crc=1234\n",
         0x11,
         kHsFlags,
         {{kDtCol, "RAW8 (2A)"}, {kCrcCol, "1234"}, {kTypeCol, "Host processor to peripheral"}}},
        {"four lanes fill four data columns",
         "hs 4 | long 2A 11223344\n",
         0x31,
         kHsFlags,
         {{kWcCol, "0004"}, {kD0, "11"}, {kD0 + 1, "22"}, {kD0 + 2, "33"}, {kD0 + 3, "44"}}},
        {"the peripheral's types from the same table, no DCS column",
         "bta done\nlpdt | short 00 01 00\n",
         1 | 2,
         1,
         {{kDtCol, "Frame Start Code (00)"}, {kDcsCol, ""}, {kTypeCol, "Peripheral to host processor"}},
         1},
        {"a reserved type", "lpdt | raw 131122\n", 1, 1, {{kDtCol, "Reserved (13)"}, {kD0, "11"}}},
        {"the trailing space of a name",
         "lpdt | long 1C 00\n",
         1,
         1,
         {{kDtCol, "YUV420 8-bit (Chroma Shifted Pixel Sampling)  (1C)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        decode(c.mode, c.flags, 200000000, 0, true);
        const std::vector<std::string> rows = reportRows();
        ASSERT_GT(rows.size(), c.row) << ::testing::PrintToString(dphytest::reportLines());
        const QStringList cells = csiCells(rows[c.row]);
        ASSERT_EQ(18, cells.size()) << rows[c.row];
        for (const auto& cell : c.cells)
            EXPECT_EQ(cell.second, cells[cell.first].trimmed().toStdString()) << "column " << cell.first;
    }
}

TEST_F(CsiDecode, Names) {
    auto displayName = m_lib.fn<PFN_GetDisplayName>("GetDisplayName");
    auto info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(displayName && info);
    char name[32];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(1, displayName(name));
    EXPECT_STREQ("MIPI CSI(C/D-PHY LP)", name);
    PluginInfo pi;
    std::memset(&pi, 0xAB, sizeof pi);
    EXPECT_EQ(1, info(&pi));
    EXPECT_STREQ("MIPI CSI", pi.name);
    EXPECT_EQ(0x400000DCu, pi.flags);
    EXPECT_EQ(7u, pi.roleCount);
    EXPECT_EQ(-1, pi.channelCount2);
}

} // namespace
