/*
 * Feeds DPCD address and value pairs to dpaux::DpcdDescription and compares the report text that
 * comes out with literal rows. The fixture sends the bytes through a paReportWriter into the fake
 * host, then reads the rows back and cuts them down to their description columns. A table drives
 * the main test: each case selects versions and a coding, describes its bytes as one report and
 * says which part of the output is compared. One description object serves the whole table, so
 * what a case leaves behind matters to the next. A second test checks that a coding written in one
 * report still holds in the next.
 */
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
        // The piece list belongs to the fake host, not to this fixture, so text left by an earlier
        // test would otherwise turn up among the rows read back.
        fakehost::reportPieces().clear();
    }
    // Runs the bytes as one report and returns one string a row, in output order. startReport()
    // comes before the first byte because some descriptions depend on bytes seen earlier in the
    // same report. Versions and coding are not set here: they come from the caller's last
    // select(), or from a write to 00108h after it.
    std::vector<std::string> describe(const DpcdBytes& bytes) {
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 1000, false));
        // Six names give the columns 0 to 5, so that the two read back below exist.
        for (int c = 0; c < 6; ++c)
            w.setColumnName(c, "c");
        w.writeHeader();
        m_description.startReport();
        for (const auto& b : bytes)
            m_description.describeByte(w, b.first, b.second, 7);
        w.finish();
        std::vector<std::string> out;
        for (const auto& r : fakehost::takeReportRows()) {
            // A row with fewer than five cells becomes an empty string instead of being dropped,
            // so the row numbers used by the cases still match the report. Leading spaces are kept
            // and are part of the comparison.
            std::string t = r.cells.size() > 4 ? r.cells[4] : std::string();
            // An empty column 5 adds no separator: "   [7:0]MAX_LINK_RATE: 0Ah" with
            // "2.7Gbps/lane" is joined by " | ", while "00002h MAX_LANE_COUNT" stays bare.
            if (r.cells.size() > 5 && !r.cells[5].empty())
                t += " | " + r.cells[5];
            out.push_back(t);
        }
        return out;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    // Lives for a whole test, so it carries its state through every describe() call made there.
    dpaux::DpcdDescription m_description;
};

// One case: the selection, the bytes described in one report (address,
// value), and the rows expected from row `from` on (kDpcdExact: exactly
// these rows; kDpcdLast: the last rows).
constexpr int kDpcdExact = -1;
constexpr int kDpcdLast = -2;

struct DpcdCase {
    const char* name;
    // The selection handed to select(). dp and edp are version masks; with both 0 no field matches
    // and only the register row is written, as in "link rate no version". In coding, 1 stands for
    // 8b/10b, 2 for 128b/132b and 3 for both, which can write a field twice when each coding has
    // its own entry.
    uint32_t dp, edp, coding;
    // Order matters, as a byte can change how later ones read. In "coding switch" 02216h gives
    // only its name until 00108h is written with 2. After that 84h has bit 7 set, so the unit is 1
    // ms and the low bits 4 give (4 + 1) * 1 = 5 ms, while 04h gives (4 + 1) * 2 = 10 ms.
    DpcdBytes bytes;
    // Zero or more is an index into the rows of the whole report, counted over all its bytes. A
    // plain -1 in the table is kDpcdExact. Use a start row or kDpcdLast when a case is about some
    // rows only, since the others are then left unchecked.
    int from;
    // Numbers in these texts are converted values, with the raw one in brackets: for 00741h, 128
    // gives 128 * 100 / 255 = 50.20 %, and for 0006Ch, 2 gives 2 * 320 = 640.
    std::vector<std::string> rows;
};

// The dash is spelled as its UTF-8 bytes, so the expected text does not depend on the encoding the
// compiler assumes for the source.
const char kBerEven[] = "Even n values \xE2\x80\x93 Minimal BER level contour supported is 1E^(-9 + n / 2)";
// A hex escape swallows every hex digit that follows it, so the space after \x97 is needed to keep
// the 1 of "1E" out of it. Case "02307h" uses both texts: 32h has 2 in the low nibble, which
// expects the even text, and 3 in the high one, which expects the odd text.
const char kBerOdd[] =
    "Odd n values \xE2\x80\x93 Maximum BER level contour supported is 3 \xC3\x97 1E(-9 + (n "
    "\xE2\x88\x92 1) / 2)";

// DP masks: 1.0 1, 1.4 32, 1.4a 64, 2.0 128, 2.1 256; eDP 1.4b 16.
const DpcdCase kDpcdCases[] = {
    // The register row and its fields.
    {"revision",
     64,
     0,
     1,
     {{0x00000, 0x14}},
     -1,
     {"00000h DPCD_REV", "   [7:0]Revision Number: 14h | DPCD r1.4"}},
    {"no row above FFFFFh", 64, 0, 1, {{0x100000, 0x14}}, kDpcdExact, {}},
    {"lane count",
     64,
     0,
     1,
     {{0x00002, 0x04}},
     -1,
     {"00002h MAX_LANE_COUNT", "   [4:0]MAX_LANE_COUNT: 04h | 4 lanes (Lanes 0, 1, 2, and 3)",
      "   [5]POST_LT_ADJ_REQ_SUPPORTED: 0 | Post-Link Training Adjust Request is not supported",
      "   [6]TPS3_SUPPORTED: 0 | TPS3 is not supported",
      "   [7]ENHANCED_FRAME_CAP: 0 | Enhanced Framing symbol sequence for BS and BR is not supported"}},

    // Version and coding sets: 00001h has a field for DP up to 2.0 and eDP,
    // and one for DP 2.1 in each coding.
    {"link rate DP 1.4a",
     64,
     0,
     1,
     {{0x00001, 0x0A}},
     -1,
     {"00001h MAX_LINK_RATE", "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane"}},
    {"link rate DP 2.1, both codings",
     256,
     0,
     3,
     {{0x00001, 0x0A}},
     -1,
     {"00001h MAX_LINK_RATE", "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane",
      "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane"}},
    {"link rate DP 2.1, 8b/10b",
     256,
     0,
     1,
     {{0x00001, 0x0A}},
     kDpcdExact,
     {"00001h MAX_LINK_RATE", "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane"}},
    {"link rate eDP 1.4b",
     16,
     16,
     1,
     {{0x00001, 0x0A}},
     kDpcdExact,
     {"00001h MAX_LINK_RATE", "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane"}},
    {"link rate eDP 1.4b, 128b/132b",
     0,
     16,
     2,
     {{0x00001, 0x0A}},
     -1,
     {"00001h MAX_LINK_RATE", "   [7:0]MAX_LINK_RATE: 0Ah | 2.7Gbps/lane"}},
    {"link rate no version", 0, 0, 1, {{0x00001, 0x0A}}, kDpcdExact, {"00001h MAX_LINK_RATE"}},
    {"record of DP 2.1",
     256,
     0,
     1,
     {{0xF0017, 0}},
     0,
     {"F0017h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER11"}},
    {"record of DP 1.4", 32, 0, 1, {{0xF0017, 0}}, 0, {"F0017h LINK_QUAL_LANE2_SET_PHY_REPEATER1"}},

    // Writing 00108h switches the field set of the bytes after it; the
    // interval of 02216h counts in the unit of its own bit 7.
    {"coding switch",
     128,
     0,
     1,
     {{0x02216, 0x84}, {0x00108, 2}, {0x02216, 0x84}, {0x02216, 0x04}},
     -1,
     {"02216h 128b/132b_TRAINING_AUX_RD_INTERVAL", "00108h MAIN_CTRL_CHANNEL_CODING_SET",
      "   [7:0]DP Link Layer: 02h | 128b / 132b", "02216h 128b/132b_TRAINING_AUX_RD_INTERVAL",
      "   [6:0]128b/132b_TRAINING_AUX_RD_INTERVAL: 5 ms (04h)",
      "   [7]128b132b_DP_TRAINING_AUX_RD_INTERVAL_UNIT: 1 | 1 ms",
      "02216h 128b/132b_TRAINING_AUX_RD_INTERVAL", "   [6:0]128b/132b_TRAINING_AUX_RD_INTERVAL: 10 ms (04h)",
      "   [7]128b132b_DP_TRAINING_AUX_RD_INTERVAL_UNIT: 0 | 2 ms"}},

    // Downstream layout from bits 1-0 of 00080h (two of its fields shown).
    {"layout none",
     64,
     0,
     1,
     {{0x00080, 0x00}, {0x00084, 0x03}},
     -1,
     {"00080h DFPX_CAP", "   [2:0]DFPX_TYPE: 0 | DisplayPort", "   [3]DFPX_HDP: 0 | DFP is not HPD-aware"}},
    {"layout 0",
     64,
     0,
     1,
     {{0x00080, 0x01}, {0x00084, 0x03}},
     3,
     {"00084h For Analog VGA DFP1", "   [1:0]Maximum Pixel Rate1: 24 MP/s (3)"}},
    {"layout 2",
     64,
     0,
     1,
     {{0x00080, 0x03}, {0x00081, 10}},
     3,
     {"00081h For HDMI DFP0", "   [7:0]Maximum TMDS Character Clock Rate0: 25.00 MHz (10)"}},
    {"layout 0 at a report's start", 64, 0, 1, {{0x00081, 3}}, 0, {"00081h For Analog VGA DFP0"}},

    // HDCP registers of several bytes: the index in the name and before the value.
    {"HDCP indexes",
     64,
     0,
     1,
     {{0x68000, 0xA0}, {0x68004, 0xA4}, {0x68005, 0x55}},
     -1,
     {"68000h Bksv1", "   [7:0]: [1]A0h", "68004h Bksv5", "   [7:0]: [5]A4h", "68005h R0'1",
      "   [7:0]: [1]55h"}},

    // PHY repeater groups, converted as the first repeater's registers.
    {"repeater 1",
     256,
     0,
     1,
     {{0xF0019, 2}},
     -1,
     {"F0019h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER11",
      "   [5:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER11: 78 mV (02h)"}},
    {"repeater 3",
     256,
     0,
     1,
     {{0xF00B9, 2}},
     -1,
     {"F00B9h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER13",
      "   [5:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER13: 78 mV (02h)"}},
    {"repeater 8",
     256,
     0,
     1,
     {{0xF024B, 5}},
     -1,
     {"F024Bh RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER18", "   [4:0]MAXIMUM_TIME_OFFSET8: 0.25 UI (05h)"}},
    {"past the repeaters", 256, 0, 1, {{0xF0299, 2}}, 0, {"F0299h FEC_ERROR_COUNT_PHY_REPEATER2"}},

    // Margin state: the last margin-control register described.
    {"margin status alone", 256, 0, 1, {{0x0230C, 1}}, 1, {"   [1:0]MARGIN_STATUS: 1"}},
    {"margin status HW",
     256,
     0,
     1,
     {{0x02308, 0}, {0x02309, 0}, {0x0230C, 1}},
     kDpcdLast,
     {"0230Ch RX_LANE_MARGINING_STATUS",
      "   [1:0]MARGIN_STATUS: Busy executing the requested HW margin test. (1)"}},
    {"margin status SW",
     256,
     0,
     1,
     {{0x0230A, 0}, {0x0230C, 3}},
     kDpcdLast,
     {"0230Ch RX_LANE_MARGINING_STATUS", "   [1:0]MARGIN_STATUS: Command completed with error(s). (3)"}},

    // Each conversion.
    {"00009h", 64, 0, 1, {{0x00009, 3}}, 1, {"   [7:0]BUFFER_SIZE: 128 (3)"}},
    {"00063h", 64, 0, 1, {{0x00063, 9}}, 1, {"   [7:0]Buffer Size (in blocks): 10 (9)"}},
    {"00741h",
     0,
     16,
     1,
     {{0x00741, 128}},
     -1,
     {"00741h REGIONAL_BACKLIGHT_BRIGHTNESS_",
      "   [7:0]Region Index Offset+0 Backlight Brightness: 50.20 % brightness (128)"}},
    {"00742h", 0, 16, 1, {{0x00742, 255}}, 0, {"00742h REGIONAL_BACKLIGHT_BRIGHTNESS_"}},
    {"0006Ch", 64, 0, 1, {{0x0006C, 2}}, 1, {"   [7:0]DSC Max Slice Width: MaxSliceWidth = 640 (02h)"}},
    {"00095h", 256, 0, 1, {{0x00095, 4}}, 1, {"   [7:0]Each Rate Buffer Size, in Units of Blocks: 5 (4)"}},
    {"0009Bh", 256, 0, 1, {{0x0009B, 2}}, 1, {"   [7:0]MaxSliceWidth: 640 (2)"}},
    {"000A2h", 128, 0, 1, {{0x000A2, 3}}, 1, {"   [7:0]MaximumLineBufferWidth: 960 (03h)"}},
    {"000A0h 0", 128, 0, 1, {{0x000A0, 0}}, 1, {"   [7:0]: Parse the DSC peak throughput Mode 0 (00h)"}},
    {"000A1h 0", 128, 0, 1, {{0x000A1, 0}}, 1, {"   [7:0]: Parse the DSC peak throughput Mode 1 (00h)"}},
    {"000A0h 1", 128, 0, 1, {{0x000A0, 1}}, 1, {"   [7:0]: 680 MP/s (01h)"}},
    {"000A1h 4", 128, 0, 1, {{0x000A1, 4}}, 1, {"   [7:0]: 800 MP/s (04h)"}},
    {"0010Fh",
     64,
     0,
     1,
     {{0x0010F, 3}},
     1,
     {"   [7:0]LINK_SQUARE_PATTERN_num_+_1: 4 1s followed by 4 0s (03h)"}},
    {"00732h", 0, 16, 1, {{0x00732, 6}}, 1, {"   [4:0]The percentage value: 30 % (06h)"}},
    {"02209h", 64, 0, 1, {{0x02209, 1}}, 1, {"   [7:0]BUFFER_SIZE: 64 bytes/lane (01h)"}},
    {"02302h", 256, 0, 1, {{0x02302, 3}}, 1, {"   [5:0]MAXIMUM_VOLTAGE_OFFSET_MANDATORY_RANGE: 80 mV (03h)"}},
    {"02304h", 256, 0, 1, {{0x02304, 10}}, 1, {"   [7:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE: 94 mV (0Ah)"}},
    {"02304h reserved",
     256,
     0,
     1,
     {{0x02304, 200}},
     1,
     {"   [7:0]MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE: > 0xC8 (RESERVED) (C8h)"}},
    {"02306h", 256, 0, 1, {{0x02306, 5}}, 1, {"   [4:0]MAXIMUM_TIME_OFFSET: 0.25 UI (05h)"}},
    {"02307h",
     256,
     0,
     1,
     {{0x02307, 0x32}},
     1,
     {std::string("   [3:0]MINIMUM_BER_LEVEL_CONTOUR_SUPPORT: ") + kBerEven + " (2)",
      std::string("   [7:4]MAXIMUM_BER_LEVEL_CONTOUR_SUPPORT: ") + kBerOdd + " (3)"}},
    {"02309h reserved", 256, 0, 1, {{0x02309, 12}}, 1, {"   [3:0]BER_LEVEL_CONTOUR: > 0xC (RESERVED) (C)"}},
    {"0230Bh",
     256,
     0,
     1,
     {{0x0230B, 1}},
     1,
     {"   [0]VOLTAGE_OFFSET/TIME_OFFSET: Sets the number of voltage/timing margin offset steps (1)"}},
    {"E002Ah", 256, 0, 1, {{0xE002A, 5}}, 1, {"   [7:0]: 50 us (05h)"}},

    // The plug-in's spelling of the shared value texts.
    {"right single quotation mark",
     64,
     0,
     2,
     {{0x00204, 2}},
     2,
     {"   [1]POST_LT_ADJ_REQ_IN_PROGRESS: 1 | Don\xE2\x80\x99t care"}},
};

TEST_F(DpcdDescriptionTest, DescribesByTheTable) {
    for (const DpcdCase& c : kDpcdCases) {
        // Selecting again for every case keeps them independent: "coding switch" starts with
        // coding 1 and ends with 2, which would otherwise carry over into the case after it.
        m_description.select(c.dp, c.edp, c.coding);
        const auto rows = describe(c.bytes);
        // Comparing whole vectors also catches surplus rows, and it lets an empty list state that
        // nothing may be written, as for address 100000h.
        if (c.from == kDpcdExact) {
            EXPECT_EQ(rows, c.rows) << c.name;
            continue;
        }
        // This has to stop the test, because the code below indexes rows without a check and
        // subtracts unsigned sizes, which would wrap if the report were too short. kDpcdLast
        // counts as 0 here, as a cast of -2 to size_t would be huge. In "layout 0" the start 3
        // plus 2 rows asks for at least 5: three from 00080h and two from 00084h.
        ASSERT_GE(rows.size(), size_t(c.from == kDpcdLast ? 0 : c.from) + c.rows.size()) << c.name;
        // For kDpcdLast the start is counted back from the end, so a margin case need not know how
        // many rows its control registers wrote before the status row.
        const size_t from = c.from == kDpcdLast ? rows.size() - c.rows.size() : size_t(c.from);
        for (size_t k = 0; k < c.rows.size(); ++k)
            EXPECT_EQ(rows[from + k], c.rows[k]) << c.name << ", row " << from + k;
    }
}

// Each describe() call starts a new report, so the second check shows two things at once:
// startReport() does not bring back the coding given to select(), and a value that names no coding
// leaves the last one in force.
TEST_F(DpcdDescriptionTest, CodingWrittenStaysSelected) {
    m_description.select(128, 0, 1);
    // The rows are ignored; only the effect on the selector counts.
    describe({{0x00108, 2}});
    EXPECT_EQ(m_description.codingSelector(), 2u);
    describe({{0x00108, 7}}); // no coding: the selector stays
    EXPECT_EQ(m_description.codingSelector(), 2u);
}

} // namespace
