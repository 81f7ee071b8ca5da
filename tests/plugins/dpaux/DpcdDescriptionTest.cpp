#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/dpaux/DpcdDescription.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using DpcdBytes = std::vector<std::pair<uint32_t, uint8_t>>;

// The texts of the rows a run of described bytes writes: column 4, and
// column 5 after " | " where it holds one.
class DpcdDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        std::strcpy(m_ctx.reportName, "DPCDTEST");
        fakehost::reportPieces().clear();
    }
    std::vector<std::string> describe(const DpcdBytes& bytes) {
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 1000, false));
        for (int c = 0; c < 6; ++c)
            w.setColumnName(c, "c");
        w.writeHeader();
        m_description.startReport();
        for (const auto& b : bytes)
            m_description.describeByte(w, b.first, b.second, 7);
        w.finish();
        std::vector<std::string> out;
        for (const auto& r : fakehost::takeReportRows()) {
            std::string t = r.cells.size() > 4 ? r.cells[4] : std::string();
            if (r.cells.size() > 5 && !r.cells[5].empty())
                t += " | " + r.cells[5];
            out.push_back(t);
        }
        return out;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    dpaux::DpcdDescription m_description;
};

TEST_F(DpcdDescriptionTest, RevisionRowAndItsField) {
    m_description.select(64, 0, 1);
    const auto rows = describe({{0x00000, 0x14}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "00000h DPCD_REV");
    EXPECT_EQ(rows[1], "   [7:0]Revision Number: 14h | DPCD r1.4");
    EXPECT_TRUE(describe({{0x100000, 0x14}}).empty());
}

struct DpcdSetCase {
    const char* name;
    uint32_t dp, edp, coding;
    std::vector<std::string> rows;
};

// Fields and register records chosen by version and coding.
TEST_F(DpcdDescriptionTest, VersionAndCodingSetsChooseFieldsAndNames) {
    const DpcdSetCase lane[] = {
        {"DP 1.4a",
         64,
         0,
         1,
         {"00002h MAX_LANE_COUNT", "   [4:0]MAX_LANE_COUNT: 04h | 4 lanes (Lanes 0, 1, 2, and 3)",
          "   [5]POST_LT_ADJ_REQ_SUPPORTED: 0 | Post-Link Training Adjust Request is not supported",
          "   [6]TPS3_SUPPORTED: 0 | TPS3 is not supported",
          "   [7]ENHANCED_FRAME_CAP: 0 | Enhanced Framing symbol sequence for BS and BR is not supported"}},
    };
    for (const DpcdSetCase& c : lane) {
        m_description.select(c.dp, c.edp, c.coding);
        EXPECT_EQ(describe({{0x00002, 0x04}}), c.rows) << c.name;
    }
    const struct {
        const char* name;
        uint32_t dp, edp, coding;
        size_t rows;
    } linkRate[] = {{"DP 1.4a", 64, 0, 1, 2},       {"DP 2.1 8b/10b", 256, 0, 1, 2},
                    {"DP 2.1 both", 256, 0, 3, 3},  {"eDP 1.4b", 16, 16, 1, 2},
                    {"eDP 128b/132b", 0, 16, 2, 2}, {"no version", 0, 0, 1, 1}};
    for (const auto& c : linkRate) {
        m_description.select(c.dp, c.edp, c.coding);
        EXPECT_EQ(describe({{0x00001, 0x0A}}).size(), c.rows) << c.name;
    }
    // A register of two records is named by the one of the chosen version.
    m_description.select(256, 0, 1);
    EXPECT_EQ(describe({{0xF0017, 0}}).front(), "F0017h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER11");
    m_description.select(32, 0, 1);
    EXPECT_EQ(describe({{0xF0017, 0}}).front(), "F0017h LINK_QUAL_LANE2_SET_PHY_REPEATER1");
}

TEST_F(DpcdDescriptionTest, WritingTheCodingSwitchesTheFieldSet) {
    m_description.select(128, 0, 1);
    const auto rows = describe({{0x02216, 0x84}, {0x00108, 2}, {0x02216, 0x84}, {0x02216, 0x04}});
    const std::vector<std::string> expected = {
        "02216h 128b/132b_TRAINING_AUX_RD_INTERVAL", // 8b/10b: no field applies
        "00108h MAIN_CTRL_CHANNEL_CODING_SET",
        "   [7:0]DP Link Layer: 02h | 128b / 132b",
        "02216h 128b/132b_TRAINING_AUX_RD_INTERVAL",
        "   [6:0]128b/132b_TRAINING_AUX_RD_INTERVAL: 5 ms (04h)",
        "   [7]128b132b_DP_TRAINING_AUX_RD_INTERVAL_UNIT: 1 | 1 ms",
        "02216h 128b/132b_TRAINING_AUX_RD_INTERVAL",
        "   [6:0]128b/132b_TRAINING_AUX_RD_INTERVAL: 10 ms (04h)",
        "   [7]128b132b_DP_TRAINING_AUX_RD_INTERVAL_UNIT: 0 | 2 ms"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(m_description.codingSelector(), 2u);
}

TEST_F(DpcdDescriptionTest, DownstreamLayoutFromRegister80) {
    m_description.select(64, 0, 1);
    // Bits 1-0 at 0: the downstream bytes are skipped.
    auto rows = describe({{0x00080, 0x00}, {0x00084, 0x03}});
    EXPECT_EQ(rows.size(), 3u); // 00080h and two of its fields
    EXPECT_EQ(rows.back(), "   [3]DFPX_HDP: 0 | DFP is not HPD-aware");
    // At 1: byte 84h is the second port's first byte, with the row of 81h.
    rows = describe({{0x00080, 0x01}, {0x00084, 0x03}});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "00084h For Analog VGA DFP1");
    EXPECT_EQ(rows[4], "   [1:0]Maximum Pixel Rate1: 24 MP/s (3)");
    // At 3: the third layout, row 87h for the first byte of a port.
    rows = describe({{0x00080, 0x03}, {0x00081, 10}});
    EXPECT_EQ(rows[3], "00081h For HDMI DFP0");
    EXPECT_EQ(rows[4], "   [7:0]Maximum TMDS Character Clock Rate0: 25.00 MHz (10)");
    // Each report starts again at layout 0.
    rows = describe({{0x00081, 3}});
    EXPECT_EQ(rows[0], "00081h For Analog VGA DFP0");
}

TEST_F(DpcdDescriptionTest, HdcpBytesShowTheirIndex) {
    m_description.select(64, 0, 1);
    const auto rows = describe({{0x68000, 0xA0}, {0x68004, 0xA4}, {0x68005, 0x55}});
    const std::vector<std::string> expected = {"68000h Bksv1",     "   [7:0]: [1]A0h", "68004h Bksv5",
                                               "   [7:0]: [5]A4h", "68005h R0'1",      "   [7:0]: [1]55h"};
    EXPECT_EQ(rows, expected);
}

TEST_F(DpcdDescriptionTest, RepeaterGroupsNumberTheirRegisters) {
    m_description.select(256, 0, 1);
    auto rows = describe({{0xF0019, 2}, {0xF0019 + 2 * 0x50, 2}, {0xF001B + 7 * 0x50, 5}});
    const std::vector<std::string> expected = {
        "F0019h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER11",
        "   [5:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER11: 78 mV (02h)",
        "F00B9h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER13",
        "   [5:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER13: 78 mV (02h)",
        "F024Bh RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER18",
        "   [4:0]MAXIMUM_TIME_OFFSET8: 0.25 UI (05h)"};
    EXPECT_EQ(rows, expected);
    // Past the eighth repeater a byte is no group's.
    rows = describe({{0xF0019 + 8 * 0x50, 2}});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "F0299h FEC_ERROR_COUNT_PHY_REPEATER2");
}

TEST_F(DpcdDescriptionTest, MarginStatusReadsTheLastMarginControl) {
    m_description.select(256, 0, 1);
    auto rows = describe({{0x0230C, 1}});
    EXPECT_EQ(rows.back(), "   [1:0]MARGIN_STATUS: 1");
    rows = describe({{0x02308, 0}, {0x02309, 0}, {0x0230C, 1}});
    EXPECT_EQ(rows.back(), "   [1:0]MARGIN_STATUS: Busy executing the requested HW margin test. (1)");
    rows = describe({{0x0230A, 0}, {0x0230C, 3}});
    EXPECT_EQ(rows.back(), "   [1:0]MARGIN_STATUS: Command completed with error(s). (3)");
}

struct DpcdConversionCase {
    uint32_t address;
    uint8_t value;
    uint32_t dp, edp, coding;
    int row; // of the rows the byte writes
    const char* text;
};

const DpcdConversionCase kDpcdConversions[] = {
    {0x00009, 3, 64, 0, 1, 1, "   [7:0]BUFFER_SIZE: 128 (3)"},
    {0x00063, 9, 64, 0, 1, 1, "   [7:0]Buffer Size (in blocks): 10 (9)"},
    {0x00741, 128, 0, 16, 1, 1,
     "   [7:0]Region Index Offset+0 Backlight Brightness: 50.20 % brightness (128)"},
    {0x0006C, 2, 64, 0, 1, 1, "   [7:0]DSC Max Slice Width: MaxSliceWidth = 640 (02h)"},
    {0x00095, 4, 256, 0, 1, 1, "   [7:0]Each Rate Buffer Size, in Units of Blocks: 5 (4)"},
    {0x0009B, 2, 256, 0, 1, 1, "   [7:0]MaxSliceWidth: 640 (2)"},
    {0x000A2, 3, 128, 0, 1, 1, "   [7:0]MaximumLineBufferWidth: 960 (03h)"},
    {0x000A0, 0, 128, 0, 1, 1, "   [7:0]: Parse the DSC peak throughput Mode 0 (00h)"},
    {0x000A1, 0, 128, 0, 1, 1, "   [7:0]: Parse the DSC peak throughput Mode 1 (00h)"},
    {0x000A0, 1, 128, 0, 1, 1, "   [7:0]: 680 MP/s (01h)"},
    {0x000A1, 4, 128, 0, 1, 1, "   [7:0]: 800 MP/s (04h)"},
    {0x0010F, 3, 64, 0, 1, 1, "   [7:0]LINK_SQUARE_PATTERN_num_+_1: 4 1s followed by 4 0s (03h)"},
    {0x00732, 6, 0, 16, 1, 1, "   [4:0]The percentage value: 30 % (06h)"},
    {0x02209, 1, 64, 0, 1, 1, "   [7:0]BUFFER_SIZE: 64 bytes/lane (01h)"},
    {0x02302, 3, 256, 0, 1, 1, "   [5:0]MAXIMUM_VOLTAGE_OFFSET_MANDATORY_RANGE: 80 mV (03h)"},
    {0x02304, 10, 256, 0, 1, 1, "   [7:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE: 94 mV (0Ah)"},
    {0x02304, 200, 256, 0, 1, 1, "   [7:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE: > 0xC8 (RESERVED) (C8h)"},
    {0x02306, 5, 256, 0, 1, 1, "   [4:0]MAXIMUM_TIME_OFFSET: 0.25 UI (05h)"},
    {0x02307, 0x32, 256, 0, 1, 1,
     "   [3:0]MINIMUM_BER_LEVEL_CONTOUR_SUPPORT: Even n values \xE2\x80\x93 Minimal BER level contour "
     "supported is "
     "1E^(-9 + n / 2) (2)"},
    {0x02307, 0x32, 256, 0, 1, 2,
     "   [7:4]MAXIMUM_BER_LEVEL_CONTOUR_SUPPORT: Odd n values \xE2\x80\x93 Maximum BER level contour "
     "supported is 3 "
     "\xC3\x97 1E(-9 + (n \xE2\x88\x92 1) / 2) (3)"},
    {0x02309, 12, 256, 0, 1, 1, "   [3:0]BER_LEVEL_CONTOUR: > 0xC (RESERVED) (C)"},
    {0x0230B, 1, 256, 0, 1, 1,
     "   [0]VOLTAGE_OFFSET/TIME_OFFSET: Sets the number of voltage/timing margin offset steps (1)"},
    {0x0E002A, 5, 256, 0, 1, 1, "   [7:0]: 50 us (05h)"},
    // The plug-in's spelling of the shared value texts.
    {0x00204, 2, 64, 0, 2, 2, "   [1]POST_LT_ADJ_REQ_IN_PROGRESS: 1 | Don\xE2\x80\x99t care"},
};

TEST_F(DpcdDescriptionTest, EachConversion) {
    for (const DpcdConversionCase& c : kDpcdConversions) {
        m_description.select(c.dp, c.edp, c.coding);
        const auto rows = describe({{c.address, c.value}});
        ASSERT_GT(rows.size(), size_t(c.row)) << std::hex << c.address;
        EXPECT_EQ(rows[size_t(c.row)], c.text) << std::hex << c.address;
    }
}

} // namespace
