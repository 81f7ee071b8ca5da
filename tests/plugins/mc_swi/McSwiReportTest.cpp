// Item texts and colours, the report's columns and its rows over generated traffic.
#include "McSwiPlugin.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

using namespace switest;

namespace {

// A result code and what the plug-in should make of it. The top two bits give the set, the low
// nibble of the top byte the kind, bits 16-23 the command row and the low byte the value.
// 0x471D001B is set 1, kind 7 (opcode), row 0x1D (29, Random), value 1B. In a data item the middle
// bits hold the index: 0x840012AB is byte 0x12 in set 0, so "D18: AB".
struct SwiTextCase {
    uint32_t code;
    const char* text;
    int colour; // palette index; -1: no colours, DataConv answers 0
};

// Colour word 0x52: set 0 in palette 2, set 1 in palette 5.
const SwiTextCase kSwiTextCases[] = {
    {0x4C000077u, "CMD:77", 5},         {0x8B000088u, "Transmit:88", 2},
    {0x4A0000BBu, "Idle:BB", 5},        {0x490000CCu, "Sleep:CC", 5},
    {0x4D00005Au, "Reserved:5A", 5},    {0x4E000000u, "Wake", 5},
    {0x481D0007u, "Len:7", 5},          {0x471D001Bu, "Opcode:Random(1B)", 5},
    {0x461D0000u, "Param1:00", 5},      {0x451D0000u, "Param2:00", 5},
    {0x46030001u, "Mode:01", 5},        // Counter
    {0x45030002u, "KeyID:02", 5},       // Counter
    {0x45140012u, "Summary CRC:12", 5}, // Lock
    {0x46230082u, "Zone Config:82", 5}, // Read
    {0x840012ABu, "D18: AB", 2},        {0x830000CDu, "CheckSum:CD", 11},
    {0x820000CDu, "CheckSum:CD", 14},   {0x04000712u, "D7: 12", 7}, // no set bits: the code's own colour
    {0x4F000000u, "Idle", -1},          {0x0F000000u, "Idle", -1},
};

} // namespace

TEST_F(McSwiPluginTest, ItemTextsAndColours) {
    for (const SwiTextCase& t : kSwiTextCases) {
        SCOPED_TRACE(t.text);
        // Neither expected answer is 99, so both branches below prove that the call wrote the
        // field.
        m_ctx.colourValid = 99;
        int32_t result = -1;
        EXPECT_EQ(text(t.code, &result), t.text);
        if (t.colour < 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(t.colour));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(t.colour));
        }
    }
    // The hexadecimal bytes stand whatever the radix.
    m_ctx.displayRadix = VQ_RADIX_DEC;
    EXPECT_EQ(text(0x4C000077u), "CMD:77");
}

TEST_F(McSwiPluginTest, ExportsAndColumns) {
    PluginInfo info;
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_STREQ(info.name, "MC_SWI");
    QuickSetInfo q = {};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.sampleRate, uint64_t(kRate));
    char name[32] = {};
    displayName(name);
    EXPECT_STREQ(name, "Microchip SWI");
    char buf[128] = {};
    m_ctx.roleChannels[0] = 3;
    // The 3 comes from roleChannels[0], set just above; the 5 passed in does not show in the text.
    channelName(&m_ctx, 5, buf, sizeof buf);
    EXPECT_STREQ(buf, "3 SWI");
    ASSERT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Clock,I/O Flag,Length(Dec),OpCode,Param1,Param2,D0,D1,D2,D3,D4,D5,D6,D7,CheckSum");
    EXPECT_EQ(strlen(buf), 80u);

    DecodeDataSetting d;
    // Filled with a pattern first, so a field that defaultSettings left alone could not pass as 0.
    memset(&d, 0x5A, sizeof d);
    defaultSettings(&d);
    EXPECT_EQ(d.roleCount, 1);
    EXPECT_EQ(d.roleChannels[0], 0);
    EXPECT_EQ(d.settingWords[0], 0);
    EXPECT_EQ(d.settingWords[1], 0);
    EXPECT_EQ(d.settingWords[2], 0x52);
}

// In a row, cells[0] is the I/O flag, 1 the length, 2 the opcode, 3 and 4 the parameters, 5 to 12
// the data and 13 the checksum. The Clock column is kept apart as `time`. The pairs use the same
// indexes.
TEST_F(McSwiPluginTest, ReportRowsPerFlag) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    const SwiCase& command = cases.at("command right CRC");
    command.install();
    // Called for the report it produces; the items are not needed here.
    decodeAll();
    std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // The wake has a row of its own, ahead of the packet's.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "Wake");
    const SwiSent& b6 = command.bytes[6];
    const SwiSent& b7 = command.bytes[7];
    char crc[16];
    // The blank after the second byte belongs to the cell, and the comparison is exact.
    snprintf(crc, sizeof crc, "%02X %02X ", b6.value, b7.value);
    const std::vector<std::string> random = {
        "CMD(77)", "7", "Random(1B)", "Param1(00)", "Param2(00 00)", "", "", "", "", "", "", "", "", crc};
    EXPECT_EQ(rows[1].time, command.bytes[0].start);
    EXPECT_EQ(rows[1].cells, random);
    EXPECT_EQ(rows[1].pairs[0], 1); // set 1
    EXPECT_EQ(rows[1].pairs[5], 2); // unused columns plain
    // Pair 3 marks a CRC that checked; the wrong-CRC case below expects 4 in the same cell.
    EXPECT_EQ(rows[1].pairs[13], 3);

    cases.at("command wrong CRC").install();
    decodeAll();
    rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].pairs[13], 4);

    // 35 response bytes: every byte kept, nine and more in continuation rows
    // at the transmit flag's time; then the idle flag's own row.
    const SwiCase& response = cases.at("response then idle");
    response.install();
    decodeAll();
    rows = fakehost::takeReportRows();
    // One wake row, five rows for the 35 bytes (four of 8 and one of 3) and one idle row.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].cells[0], "Transmit(88)");
    // The length counts itself and the CRC: 1 + 35 + 2 = 38.
    EXPECT_EQ(rows[1].cells[1], "38");
    std::vector<std::string> data;
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(rows[size_t(r)].time, response.bytes[0].start);
        // Collects the filled data cells in row order, so the check below also proves that no byte
        // was lost or swapped where one row continues in the next.
        for (int c = 5; c < 13; ++c)
            if (!rows[size_t(r)].cells[size_t(c)].empty())
                data.push_back(rows[size_t(r)].cells[size_t(c)]);
    }
    ASSERT_EQ(data.size(), 35u);
    for (int i = 0; i < 35; ++i) {
        char hex[4];
        // The generated payload counts up from 0x40, so the last of the 35 bytes is 0x62.
        snprintf(hex, sizeof hex, "%02X", 0x40 + i);
        EXPECT_EQ(data[size_t(i)], hex);
    }
    EXPECT_EQ(rows[1].pairs[5], 0); // the response in set 0
    // The checksum stands in the last continuation row, once all data is out, not beside the flag.
    EXPECT_FALSE(rows[5].cells[13].empty());
    EXPECT_EQ(rows[6].cells[0], "Idle(BB)");
    EXPECT_EQ(rows[6].time, response.bytes.back().start);

    // Display flag 0x200: no report, the items as before.
    const std::vector<SwiItem> before = decodeAll();
    fakehost::takeReportRows();
    m_ctx.displayFlags |= 0x200;
    EXPECT_EQ(decodeAll(), before);
    // decodeAll empties the pieces before it runs the analysis, so an empty list means that the
    // flagged decode wrote nothing.
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

// Stream mode: the items go to the host's streams, the report gives its header.
TEST_F(McSwiPluginTest, StreamModeFillsTheHostStreams) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    cases.at("command right CRC").install();
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    // The ordinary decode of the same capture serves as the reference for the streams.
    const std::vector<SwiItem> items = decodeAll();
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    // Bytes per element: 8 for a position in stream 0, 4 for a code in stream 1.
    EXPECT_EQ(host.sizes[0], 8);
    EXPECT_EQ(host.sizes[1], 4);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    // items includes the closing idle, so the streams must carry it too.
    ASSERT_EQ(host.streams[0].size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(host.streams[0][i], items[i].pos);
        EXPECT_EQ(uint32_t(host.streams[1][i]), items[i].code);
    }
    // Removes the report left by decodeAll; otherwise its header would satisfy the check below.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("CheckSum"), std::string::npos);
    m_ctx.streamWord = 0;
}
