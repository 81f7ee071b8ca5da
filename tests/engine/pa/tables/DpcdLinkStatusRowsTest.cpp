// The DPCD rows of link configuration (00100h-001FFh) and of link and sink
// status and automated test (00200h-002FFh): accesses as the DisplayPort AUX
// decoder makes them, the lists and records these rows share, and which
// addresses have rows.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V = std::vector<std::string>;
// S and E fill the two test columns of the case table; each row gives both, in one order or the
// other. The order changes the result under eDP: 00205h with value 01h under eDP 1.4 is expected
// to list three status fields for S, E but only its heading for E, S. The DP cases here all keep
// the order S, E, so a new eDP case needs more thought about these columns than a new DP one.
constexpr DpcdTest S = DpcdTest::S;
constexpr DpcdTest E = DpcdTest::E;

// The expected lists fix the output format. The first string is the address in five hex digits and
// the register name; each further string is a field's bits, name, value and, where one exists,
// text. Fields of up to four bits show one hex digit (F for 1111b), wider ones two digits and an h
// (01h), and the refresh numerator is decimal (3Ch gives 60). A heading alone means the row exists
// but no field applies, as for 00116h under DP 1.4a; an empty list means the address has no row. A
// value past the end of its text list prints bare, which differs from one whose text is RESERVED.
TEST(DpcdLinkStatusRows, Accesses) {
    // By the case names, dp(0) to dp(8) run from DP 1.0 through 1.1a, 1.2, 1.2a, 1.3, 1.4, 1.4a
    // and 2.0 to 2.1, and a second argument of 1 selects 128b/132b; edp(0), edp(2) and edp(5) are
    // eDP 1.2, 1.4 and 1.5. One value can split differently by version: 07h at 00102h is 3 and 1
    // in two 2-bit fields under DP 1.1a, a single 3 under DP 1.2 and a 4-bit 7 under DP 1.4a.
    // Adjacent literals with no comma between them form one expected line, so a comma lost between
    // two entries would merge two fields into one string.
    const DpcdAccessCase cases[] = {
        // Rate codes: the capability texts up to DP 2.1 8b/10b, UHBR codes
        // under DP 2.1 128b/132b.
        {"UHBR rate under DP 2.1 128b/132b", 0x00100, dp(8, 1), 0x01, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=01h 10Gbps/lane(UHBR10)"}},
        {"UHBR code under DP 2.1 8b/10b", 0x00100, dp(8), 0x01, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=01h RESERVED"}},
        {"HBR under DP 2.1 8b/10b", 0x00100, dp(8), 0x0A, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=0Ah 2.7Gbps/lane"}},
        {"HBR under DP 1.0", 0x00100, dp(0), 0x0A, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=0Ah 2.7Gbps/lane"}},
        {"one rate field under eDP 1.2", 0x00100, edp(0), 0x14, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=14h 5.4Gbps/lane"}},
        {"and one under eDP 1.5", 0x00100, edp(5), 0x1E, S, E,
         V{"00100h LINK_BW_SET", "7:0 MAX_LINK_RATE=1Eh 8.1Gbps/lane"}},
        {"test rate: the 00100h UHBR list", 0x00219, dp(8, 1), 0x01, S, E,
         V{"00219h TEST_LINK_RATE", "7:0 TEST_LINK_RATE=01h 10Gbps/lane(UHBR10)"}},
        {"test rate under DP 2.1 8b/10b", 0x00219, dp(8), 0x0A, S, E,
         V{"00219h TEST_LINK_RATE", "7:0 TEST_LINK_RATE=0Ah 2.7Gbps/lane (HBR)"}},
        {"test rate under DP 1.4", 0x00219, dp(5), 0x0A, S, E,
         V{"00219h TEST_LINK_RATE", "7:0 TEST_LINK_RATE=0Ah 2.7Gbps/lane (HBR)"}},

        // Training pattern and drive levels by version and coding.
        {"two 2-bit fields under DP 1.1a", 0x00102, dp(1), 0x07, S, E,
         V{"00102h TRAINING_PATTERN_SET", "1:0 TRAINING_PATTERN_SELECT=3 RESERVED",
           "3:2 LINK_QUAL_PATTERN_SET=1 D10.2 test pattern (unscrambled) transmitted"}},
        {"one 2-bit field under DP 1.2", 0x00102, dp(2), 0x07, S, E,
         V{"00102h TRAINING_PATTERN_SET", "1:0 TRAINING_PATTERN_SELECT=3 Link Training Pattern Sequence 3"}},
        {"TPS4 and three fields under DP 1.4a", 0x00102, dp(6), 0x07, S, E,
         V{"00102h TRAINING_PATTERN_SET", "3:0 TRAINING_PATTERN_SELECT=7 Link Training Pattern Sequence 4",
           "4 RECOVERED_CLOCK_OUT_EN=0 Recovered clock output from a test pad of DPRX is not enabled",
           "5 SCRAMBLING_DISABLE=0 DPTX scrambles data symbols before transmission",
           "7:6 SYMBOL_ERROR_COUNT_SEL=0 Count Disparity and Illegal Symbol errors"}},
        {"128b/132b patterns under DP 2.1", 0x00102, dp(8, 1), 0x33, S, E,
         V{"00102h TRAINING_PATTERN_SET",
           "3:0 TRAINING_PATTERN_SELECT=3 128b132b_DP_TPS2_CDS (Clock and Data Switch).",
           "4 RECOVERED_CLOCK_OUT_EN=1 Recovered clock output from a test pad of DPRX enabled",
           "5 SCRAMBLING_DISABLE=1 DPTX disables scrambler and transmits all symbols without scrambling",
           "7:6 SYMBOL_ERROR_COUNT_SEL=0 Count Disparity and Illegal Symbol errors"}},
        {"drive levels under 8b/10b", 0x00103, dp(8), 0x3F, S, E,
         V{"00103h TRAINING_LANE0_SET", "1:0 VOLTAGE SWING SET=3 Voltage swing level 3",
           "2 MAX_SWING_REACHED=1", "4:3 PRE-EMPHASIS_SET=3 Pre-emphasis level 3",
           "5 MAX_PRE-EMPHASIS_REACHED=1"}},
        {"only the preset under 128b/132b, lane 3", 0x00106, dp(8, 1), 0x3F, S, E,
         V{"00106h TRAINING_LANE3_SET", "3:0 TX_FFE_PRESET_VALUE=F"}},
        {"requested levels under 8b/10b", 0x00207, dp(6), 0xE4, S, E,
         V{"00207h ADJUST_REQUEST_LANE2_3", "1:0 VOLTAGE_SWING_LANE0=0 Level 0",
           "3:2 PRE-EMPHASIS_LANE0=1 Level 1", "5:4 VOLTAGE_SWING_LANE1=2 Level 2",
           "7:6 PRE-EMPHASIS_LANE1=3 Level 3"}},
        {"requested presets under 128b/132b", 0x00206, dp(8, 1), 0x21, S, E,
         V{"00206h ADJUST_REQUEST_LANE0_1", "3:0 TX_FFE_PRESET_VALUE_LANE0=1",
           "7:4 TX_FFE_PRESET_VALUE_LANE1=2"}},
        {"post-LT adjust under 8b/10b", 0x00204, dp(6), 0x02, S, E,
         V{"00204h LANE_ALIGN_STATUS_UPDATED", "0 INTERLANE_ALIGN_DONE=0",
           "1 POST_LT_ADJ_REQ_IN_PROGRESS=1 DPRX is conducting the POST_LT_ADJ_REQ sequence",
           "6 DOWNSTREAM_PORT_STATUS_CHANGED=0", "7 LINK_STATUS_UPDATED=0"}},
        {"0020Eh as 00204h, DP 2.1 128b/132b", 0x0020E, dp(8, 1), 0x00, S, E,
         V{"0020Eh LANE_ALIGN_STATUS_UPDATED", "0 INTERLANE_ALIGN_DONE=0",
           "1 POST_LT_ADJ_REQ_IN_PROGRESS=0 Don't care",
           "2 128b132b_DP_DPRX_EQ_INTERLANE_ALIGN_DONE=0 Link Training Concurrent flow is in-progress "
           "\xE2\x80\x93or\xE2\x80\x93 not running.",
           "3 128b132b_DP_DPRX_CDS_INTERLANE_ALIGN_DONE=0 Clock and Data Switch flow is in-progress "
           "\xE2\x80\x93or\xE2\x80\x93 not running.",
           "4 128b132b_DP_LT_FAILED=0 Link Training did not fail.", "6 DOWNSTREAM_PORT_STATUS_CHANGED=0",
           "7 LINK_STATUS_UPDATED=0"}},
        {"link quality code past the 8 texts of DP 1.4a", 0x0010B, dp(6), 0x48, S, E,
         V{"0010Bh LINK_QUAL_LANE0_SET", "6:0 LINK_QUAL_PATTERN_SET=48h"}},
        {"0010Bh keeps its one record under DP 2.1", 0x0010B, dp(8), 0xC8, S, E,
         V{"0010Bh LINK_QUAL_LANE0_SET",
           "6:0 LINK_QUAL_PATTERN_SET=48h Square Sequence pattern with Preshoot and De-emphasis enabled.",
           "7 LTTPR CLOCK SWITCH link qual test SET=1 D10.2 test pattern transmitted"}},
        {"PHY pattern list of DP 1.1a to 2.0", 0x00248, dp(1), 0x05, S, E,
         V{"00248h LINK_QUAL_PATTERN_SELECT", "6:0 LINK_QUAL_PATTERN_SEL=05h CP2520 Pattern 1"}},
        {"PHY pattern list of DP 2.1, bit 7 past its text", 0x00248, dp(8, 1), 0xC8, S, E,
         V{"00248h LINK_QUAL_PATTERN_SELECT",
           "6:0 LINK_QUAL_PATTERN_SEL=48h Square Sequence pattern with Preshoot and De-emphasis enabled.",
           "7 LTTPR CLOCK SWITCH link qual test SEL=1"}},

        // Fields of one DP version only.
        {"bit 3 only under DP 1.0", 0x00107, dp(0), 0x08, S, E,
         V{"00107h DOWNSPREAD_CTRL", "3 MODULATION_FREQ=1 33kHz",
           "4 SPREAD_AMP=0 Main-Link signal is not down-spread"}},
        {"no bit 6 under DP 1.4a", 0x00107, dp(6), 0xC0, S, E,
         V{"00107h DOWNSPREAD_CTRL", "4 SPREAD_AMP=0 Main-Link signal is not down-spread",
           "7 MSA_TIMING_PAR_IGNORE_EN=1 Source device may send invalid data for the above-mentioned MSA "
           "timing "
           "parameters"}},
        {"the DP 2.1 bits 6 and 7", 0x00107, dp(8), 0xC0, S, E,
         V{"00107h DOWNSPREAD_CTRL",
           "6 FIXED_VTOTAL_AS_SDP_EN_IN_PR_ACTIVE=1 Adaptive-Sync is enabled by the Source device.",
           "7 MSA_TIMING_PAR_IGNORE_EN=1 Source device may transmit invalid data for the above-mentioned MSA "
           "timing "
           "parameters."}},
        {"a DP 2.1 bit in an eDP register", 0x00116, dp(8), 0x0F, S, E,
         V{"00116h RECEIVER ADVANCED LINK POWER MANAGEMENT CONFIGURATION",
           "3 Period of tESTABLISH Period=1 Inform the Sink device that there are no LTTPRs "}},
        {"and nothing under DP 1.4a", 0x00116, dp(6), 0x0F, S, E,
         V{"00116h RECEIVER ADVANCED LINK POWER MANAGEMENT CONFIGURATION"}},
        {"the DP 2.1 running indicator", 0x00280, dp(8), 0x07, S, E,
         V{"00280h FEC_STATUS", "0 FEC_DECODE_EN_DETECTED=1 Detected", "1 FEC_DECODE_DIS_DETECTED=1 Detected",
           "2 FEC_RUNNING_INDICATOR=1 FEC is running"}},
        {"test request fields before DP 1.1a", 0x00218, dp(0), 0x7F, S, E, V{"00218h TEST_REQUEST"}},

        // Two-record rows: each version range, and none applying.
        {"FAUX under DP 1.2", 0x00280, dp(2), 0x87, S, E,
         V{"00280h FAUX_FORWARD_CHANNEL_STATUS", "0 FAUX_FORWARD_CHANNEL_SYMBOL_LOCK_DONE=1",
           "2:1 FAUX_FORWARD_CHANNEL_VOLTAGE_SWING_ADJ_REQ=3 Level 3",
           "4:3 FAUX_FORWARD_CHANNEL_PRE-EMPHASIS_ADJ_REQ=0 Level 0",
           "7 FAUX_FORWARD_CHANNEL_SQUELCH_THRESHOLD_DONE=1 FEC is running"}},
        {"FEC status under DP 1.4", 0x00280, dp(5), 0x07, S, E,
         V{"00280h FEC_STATUS", "0 FEC_DECODE_EN_DETECTED=1 Detected",
           "1 FEC_DECODE_DIS_DETECTED=1 Detected"}},
        {"no record under DP 1.3: the first, no field", 0x00280, dp(4), 0x07, S, E,
         V{"00280h FAUX_FORWARD_CHANNEL_STATUS"}},
        {"FEC count low byte under DP 1.4a", 0x00281, dp(6), 0x5A, S, E,
         V{"00281h FEC_ERROR_COUNT", "7:0 FEC_ERROR_COUNT [7:0]=5Ah"}},
        {"FAUX drive under DP 1.2a", 0x00281, dp(3), 0x1B, S, E,
         V{"00281h FAUX_BACK_CHANNEL_DRIVE_SET", "1:0 FAUX_BACK_CHANNEL_VOLTAGE SWING SET=3 Level 3",
           "2 FAUX_BACK_CHANNEL_MAX_SWING_REACHED=0", "4:3 FAUX_BACK_CHANNEL_PRE-EMPHASIS_SET=3 Level 3",
           "5 FAUX_BACK_CHANNEL_MAX_PRE-EMPHASIS_REACHED=0"}},
        {"FEC count high byte under DP 2.0", 0x00282, dp(7), 0x85, S, E,
         V{"00282h FEC_ERROR_COUNT", "6:0 FEC_ERROR_COUNT [14:8]=05h", "7 FEC_ERROR_COUNT_VALID=1 Valid"}},
        {"no record of 00282h under DP 1.0", 0x00282, dp(0), 0x85, S, E,
         V{"00282h FAUX_BACK_CHANNEL_SYMBOL ERROR COUNT_CONTROL"}},
        {"TEST_SINK_MISC under DP 1.4a", 0x00246, dp(6), 0x25, S, E,
         V{"00246h TEST_SINK_MISC", "3:0 TEST_CRC_COUNT=5",
           "5 TEST_CRC_SUPPORTED=1 Sink device supports CRC"}},
        {"MSO_1 under DP 2.1", 0x00246, dp(8), 0x25, S, E,
         V{"00246h TEST_SINK_MISC_MSO_1", "3:0 TEST_CRC_COUNT=5",
           "5 TEST_CRC_SUPPORTED=1 Sink device supports CRC"}},
        {"DSC CRC byte under DP 1.4a", 0x00263, dp(6), 0x12, S, E,
         V{"00263h DSC_CRC_0", "7:0 CRC_VALUE15:8=12h"}},
        {"and under DP 2.1", 0x00267, dp(8), 0x12, S, E,
         V{"00267h DSC_CRC_2_MSO_1", "7:0 CRC_VALUE15:8=12h"}},
        {"no DSC CRC record under DP 1.2", 0x00263, dp(2), 0x12, S, E, V{"00263h DSC_CRC_0"}},
        {"the first DSC CRC row from DP 1.2", 0x00262, dp(2), 0x12, S, E,
         V{"00262h DSC_CRC_0", "7:0 CRC_VALUE7:0=12h"}},

        // eDP selections through tests E and S.
        {"DSC CRC under eDP 1.4: first record, no field", 0x00262, edp(2), 0x12, S, E, V{"00262h DSC_CRC_0"}},
        {"test E heads it alike", 0x00262, edp(2), 0x12, E, S, V{"00262h DSC_CRC_0"}},
        {"DSC CRC under eDP 1.5", 0x00266, edp(5), 0x12, S, E,
         V{"00266h DSC_CRC_2_MSO_1", "7:0 CRC_VALUE7:0=12h"}},
        {"00246h under eDP 1.5", 0x00246, edp(5), 0x10, S, E,
         V{"00246h TEST_SINK_MISC_MSO_1", "3:0 TEST_CRC_COUNT=0",
           "5 TEST_CRC_SUPPORTED=0 Sink device does not support CRC"}},
        {"00246h under eDP 1.4 by either test", 0x00246, edp(2), 0x10, E, S, V{"00246h TEST_SINK_MISC"}},
        {"DP fields under eDP 1.5, test E", 0x00107, edp(5), 0x40, S, E,
         V{"00107h DOWNSPREAD_CTRL", "4 SPREAD_AMP=0 Main-Link signal is not down-spread",
           "6 ADAPTIVE_SYNC_SDP_EN=1 Adaptive-Sync is enabled by the Source device..",
           "7 MSA_TIMING_PAR_IGNORE_EN=0 Source device sends valid data for MSA timing parameters"}},
        {"only the eDP fields, test S", 0x00107, edp(5), 0x40, E, S,
         V{"00107h DOWNSPREAD_CTRL",
           "6 ADAPTIVE_SYNC_SDP_EN=1 Adaptive-Sync is enabled by the Source device..",
           "7 MSA_TIMING_PAR_IGNORE_EN=0 Source device sends valid data for MSA timing parameters"}},
        {"status fields pass test E under eDP 1.4", 0x00205, edp(2), 0x01, S, E,
         V{"00205h SINK_STATUS", "0 RECEIVE_PORT_0_STATUS=1 Sink device is in synchronization",
           "1 RECEIVE_PORT_1_STATUS=0 Sink device is out of synchronization",
           "2 STREAM_REGENERATION_STATUS=0 Stream is not being regenerated"}},
        {"and fail test S", 0x00205, edp(2), 0x01, E, S, V{"00205h SINK_STATUS"}},
        {"frame sync configuration under eDP 1.4", 0x00117, edp(2), 0x01, S, E,
         V{"00117h SINK DEVICE AUX_FRAME_SYNC CONFIGURATION",
           "0 AUX_FRAME_SYNC Enable=1 AUX_FRAME_SYNC is enabled",
           "1 IRQ_HPD Enable=0 IRQ_HPD is not enabled (default)"}},
        {"the valid bit of the frame sync value", 0x0015C, edp(3), 0x03, S, E,
         V{"0015Ch AUX_FRAME_SYNC VALUE", "0 AUX_FRAME_SYNC Valid=1 AUX_FRAME_SYNC value is valid",
           "7:1 TX_VBE_MASTER_VALUE [7:1]=01h"}},
        {"and its value-0 text", 0x0015C, edp(5), 0x00, S, E,
         V{"0015Ch AUX_FRAME_SYNC VALUE", "0 AUX_FRAME_SYNC Valid=0 AUX_FRAME_SYNC value is not valid",
           "7:1 TX_VBE_MASTER_VALUE [7:1]=00h"}},
        {"link rate status under eDP 1.5, test S", 0x0020C, edp(5), 0x03, E, S,
         V{"0020Ch DSC STATUS",
           "0 Link Rate Set Status=1 Sink device is using the value programmed in the LINK_RATE_SET field in "
           "the "
           "LINK_RATE_SET register (DPCD 00115h[2:0]).",
           "1 Link Rate Set Status Valid=1 DPCD 0020Ch[0] is valid."}},

        // A coding mask of 15 acts as both codings.
        {"coding mask 15 under 8b/10b", 0x0024B, dp(8), 0xFF, S, E,
         V{"0024Bh HBR2_COMPLIANCE_SCRAMBLER_RESET", "7:0 HBR2_COMPLIANCE_SCRAMBLER_RESET [15:8]=FFh"}},
        {"and under 128b/132b", 0x0024B, dp(8, 1), 0xFF, S, E,
         V{"0024Bh HBR2_COMPLIANCE_SCRAMBLER_RESET", "7:0 HBR2_COMPLIANCE_SCRAMBLER_RESET [15:8]=FFh"}},

        // Values beyond their lists, and other value forms.
        {"lane count 4", 0x00101, dp(6), 0x84, S, E,
         V{"00101h LANE_COUNT_SET", "4:0 LANE_COUNT_SET=04h 4 lanes", "5 POST_LT_ADJ_REQ_GRANTED=0",
           "7 ENHANCED_FRAME_EN=1 Enhanced Framing symbol sequence for BS and BR is enabled"}},
        {"lane count past its 16 texts, 128b/132b", 0x00101, dp(8, 1), 0x1F, S, E,
         V{"00101h LANE_COUNT_SET", "4:0 LANE_COUNT_SET=1Fh", "5 POST_LT_ADJ_REQ_GRANTED=0",
           "7 ENHANCED_FRAME_EN=0 Enhanced Framing symbol sequence is not enabled"}},
        {"test lane count 4", 0x00220, dp(6), 0x04, S, E,
         V{"00220h TEST_LANE_COUNT", "4:0 TEST_LANE_COUNT=04h Four lanes"}},
        {"test lane count 3", 0x00220, dp(6), 0x03, S, E,
         V{"00220h TEST_LANE_COUNT", "4:0 TEST_LANE_COUNT=03h RESERVED"}},
        {"test lane count past its list", 0x00220, dp(6), 0x10, S, E,
         V{"00220h TEST_LANE_COUNT", "4:0 TEST_LANE_COUNT=10h"}},
        {"error count select past its 4 texts", 0x00120, dp(5), 0x2F, S, E,
         V{"00120h FEC_CONFIGURATION", "0 FEC_READY=1 Ready", "3:1 FEC_ERROR_COUNT_SEL=7",
           "5:4 LANE_SELECT=2 Lane 2"}},
        {"ARP value past its one empty text", 0x001B9, dp(8), 0x01, S, E,
         V{"001B9h ARP_t2_MAX", "7:0 VALUE7:0=01h"}},
        {"granularity 64 and a text for every value", 0x001B1, dp(8), 0x78, S, E,
         V{"001B1h PANEL REPLAY ENABLE AND CONFIGURATION 2",
           "0 SINK REFRESH RATE UNLOCK GRANTED=0 Sink device shall use the coasting VTotal value",
           "2 SU Y GRANULARITY EXTENDED VALUE ENABLE=0 Source device shall use the Y granularity value",
           "6:3 SU Y GRANULARITY EXTENDED VALUE SELECTION=F 64",
           "7 SELECTIVE UPDATE REGION SCAN LINE CAPTURE INDICATION=0 Sink device shall capture the SU "
           "region"}},
        {"a computed-text field shows its value", 0x0010F, dp(8), 0x05, S, E,
         V{"0010Fh LINK_SQUARE_PATTERN_num_+_1", "7:0 LINK_SQUARE_PATTERN_num_+_1=05h"}},
        {"decimal refresh numerator", 0x00234, dp(6), 0x3C, S, E,
         V{"00234h TEST_REFRESH_RATE_NUMERATOR", "7:0 TEST_REFRESH_RATE_NUMERATOR=60"}},
        {"en dashes of 00110h", 0x00110, dp(8), 0x00, S, E,
         V{"00110h CABLE_ATTRIBUTES_UPDATED_BY_DPTX",
           "1:0 UHBR10_20 Capability=0 Not UHBRx-capable \xE2\x80\x93or\xE2\x80\x93 capability is unknown "
           "(default).",
           "2 UHBR13.5 Capability=0 Not UHBR13.5-capable \xE2\x80\x93or\xE2\x80\x93 capability is unknown "
           "(default).",
           "5:3 Cable Type=0 Cable type is unknown"}},

        // Addresses between rows.
        {"0011Ch", 0x0011C, dp(8), 0x00, S, E, V{}},
        {"00153h", 0x00153, dp(8), 0x00, S, E, V{}},
        {"001FFh", 0x001FF, dp(8), 0x00, S, E, V{}},
        {"0021Ah", 0x0021A, dp(8), 0x00, S, E, V{}},
        {"00247h", 0x00247, dp(8), 0x00, S, E, V{}},
        {"00249h", 0x00249, dp(8), 0x00, S, E, V{}},
        {"002C2h", 0x002C2, dp(8), 0x00, S, E, V{}},
    };
    // Comparing whole vectors checks the number and order of the lines as well as their wording,
    // so an extra field fails just as a missing one does. EXPECT_EQ lets the loop go on after a
    // mismatch, and because all cases fail at this same place, the streamed name is what tells
    // them apart. Values with distinct parts make mix-ups visible: E4h at 00207h is 11 10 01 00 in
    // binary, so its four 2-bit fields read 0, 1, 2 and 3 from the lowest bits up, and two swapped
    // fields could not give the same lines.
    for (const DpcdAccessCase& c : cases)
        EXPECT_EQ(c.expected, describe(c)) << c.name;
}

// The comparisons here are of pointers, apart from one string check: rows must use the very same
// array, and a copy with equal contents would fail. This keeps a correction to one list in force
// for each row that shares it. Giving one of these rows a list of its own, even for a good reason,
// means changing the matching line here.
TEST(DpcdLinkStatusRows, SharedListsAndRecords) {
    // The result is dereferenced at once by the callers below, so this test may use only addresses
    // that have rows; RowsOfTheRanges shows which those are for 00100h to 002FFh.
    auto row = [](uint32_t a) { return dpcdFindRow(a); };
    // Gives the start of the row's field list. The list holds the records for all versions and
    // codings, not just those that apply to one link, so an index into it is a position in the
    // table and not a line number in the output of an access.
    auto fields = [&](uint32_t a) { return row(a)->fields; };
    // The four lane registers 00103h to 00106h share one field list, so the access cases for lane
    // 0 under 8b/10b and lane 3 under 128b/132b exercise the same records. On failure the address
    // is printed in decimal: 00104h appears as 260.
    for (uint32_t a : {0x00104u, 0x00105u, 0x00106u})
        EXPECT_EQ(fields(0x00103), fields(a)) << a;
    // The same holds for the link quality registers of the four lanes, where the access cases use
    // 0010Bh alone.
    for (uint32_t a : {0x0010Cu, 0x0010Du, 0x0010Eu})
        EXPECT_EQ(fields(0x0010B), fields(a)) << a;
    // Because the list is shared, the field names are too: the access case for 00207h expects
    // LANE0 and LANE1 in its field lines under a heading that says LANE2_3. Only the heading comes
    // from the row's own record.
    EXPECT_EQ(fields(0x00206), fields(0x00207));
    // The six registers 00240h to 00245h form three pairs. The even addresses share one list and
    // the odd addresses, in the next loop, another.
    for (uint32_t a : {0x00242u, 0x00244u})
        EXPECT_EQ(fields(0x00240), fields(a)) << a;
    for (uint32_t a : {0x00243u, 0x00245u})
        EXPECT_EQ(fields(0x00241), fields(a)) << a;
    // 00262h is left out of these three comparisons because its field starts at an earlier
    // version: under DP 1.2 the access cases expect a CRC line for 00262h but only a heading for
    // 00263h. The other five rows alternate between two lists, one for the odd addresses and one
    // for the even.
    EXPECT_EQ(fields(0x00263), fields(0x00265));
    EXPECT_EQ(fields(0x00263), fields(0x00267));
    EXPECT_EQ(fields(0x00264), fields(0x00266));

    // 0020Dh and 0020Eh are 00203h and 00204h in everything; the upper bytes
    // of TX_GTC_VALUE use one record.
    EXPECT_EQ(fields(0x00203), fields(0x0020D));
    EXPECT_EQ(fields(0x00204), fields(0x0020E));
    // Sharing the fields alone would still allow different headings. With the records shared as
    // well, the name is the same and only the printed address differs, as the 0020Eh access case
    // shows.
    EXPECT_EQ(row(0x00203)->records, row(0x0020D)->records);
    EXPECT_EQ(row(0x00204)->records, row(0x0020E)->records);
    EXPECT_EQ(row(0x00155)->records, row(0x00156)->records);
    EXPECT_EQ(row(0x00155)->records, row(0x00157)->records);
    // Without this check the two lines above would also pass if all four bytes from 00154h used
    // one record. The lowest byte must keep its own.
    EXPECT_NE(row(0x00154)->records, row(0x00155)->records);

    // Text lists shared with the capability rows and across the two ranges.
    const DpcdValueTexts* capabilityRates = fields(0x00001)[0].texts;
    // The first three rate records of 00100h must use the capability list itself. The row holds at
    // least four such records, yet each access case shows one rate line, since version and coding
    // pick the record that applies.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(capabilityRates, fields(0x00100)[i].texts) << i;
    // The fourth record of 00100h and the third of 00219h share the list that is apart from the
    // capability rates. The 128b/132b cases show its effect: 01h reads 10Gbps/lane(UHBR10) at both
    // addresses.
    EXPECT_EQ(fields(0x00100)[3].texts, fields(0x00219)[2].texts);
    EXPECT_EQ(fields(0x00219)[0].texts, fields(0x00219)[1].texts);
    // These two lists must stay separate because their wording differs: 0Ah is "2.7Gbps/lane" at
    // 00100h but "2.7Gbps/lane (HBR)" at 00219h. Merging them would change the output of one of
    // the two registers.
    EXPECT_NE(capabilityRates, fields(0x00219)[0].texts);
    EXPECT_EQ(fields(0x00101)[0].texts, fields(0x00101)[1].texts);
    // One Not enabled/Enabled list for the enable bits.
    const DpcdValueTexts* enabled = fields(0x00160)[0].texts;
    // This one compares characters, not pointers. It anchors the checks that follow, which by
    // themselves prove only that the rows agree on some list, not that it is the one with this
    // wording.
    EXPECT_STREQ("Enabled", enabled[1].text);
    EXPECT_EQ(enabled, fields(0x00160)[1].texts);
    // All eight records at positions 0 to 7 of 00161h are checked, so a field inserted among them
    // with another list would fail here, with its position in the message.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(enabled, fields(0x00161)[i].texts) << i;
    EXPECT_EQ(enabled, fields(0x001B0)[0].texts);
    EXPECT_EQ(enabled, fields(0x001B8)[0].texts);
    EXPECT_EQ(enabled, fields(0x001B8)[1].texts);
    // Seven rows, 00274h to 0027Ah, are held against 00273h. Only the text list of the first field
    // is compared, so the rows may still have field lists of their own.
    for (uint32_t a = 0x00274; a <= 0x0027A; ++a)
        EXPECT_EQ(fields(0x00273)[0].texts, fields(a)[0].texts) << a;
    // Here it is the second record, at index 1, that shares its texts across the four odd
    // addresses 00211h to 00217h. Adding a record ahead of it would shift the index and call for a
    // change here.
    for (uint32_t a : {0x00213u, 0x00215u, 0x00217u})
        EXPECT_EQ(fields(0x00211)[1].texts, fields(a)[1].texts) << a;
    EXPECT_EQ(fields(0x00280)[4].texts, fields(0x00280)[5].texts);
    // A list of one empty text is the shared empty row of the end records.
    const DpcdFieldRecord* arp = fields(0x001B9);
    // Index 1 is the record after the single field that 001B9h shows. Since the list has one
    // entry, a value of 1 is already past it, which is why the access case with 01h expects "=01h"
    // and nothing after it.
    EXPECT_EQ(arp[1].texts, arp[0].texts);
    // This line and the next reach into the 00200h range while arp belongs to the 00100h range, so
    // they prove one shared object for both ranges and not one for each.
    EXPECT_EQ(arp[0].texts, fields(0x00206)[4].texts);
    EXPECT_EQ(arp[0].texts, fields(0x00248)[2].texts);
}

// The expected addresses are worked out from the gaps between rows and then compared with what the
// table lists. A missing row, an extra one, a duplicate or one out of order each makes the two
// vectors differ. A row added to or removed from these ranges therefore needs a change to the gaps
// and to the totals below.
TEST(DpcdLinkStatusRows, RowsOfTheRanges) {
    struct Gap {
        // Both ends belong to the gap, so a single address without a row has first equal to last,
        // as for 247h.
        uint32_t first, last;
    };
    // No gap crosses from one range into the other: 1C3h to 1FFh stops at the boundary. The gaps
    // below 200h cover 201 of 256 addresses and leave 55; those from 200h up cover 163 and leave
    // 93. These are the two numbers summed in the size check.
    const Gap gaps[] = {{0x11C, 0x11F}, {0x122, 0x153}, {0x162, 0x16F}, {0x171, 0x19F}, {0x1A2, 0x1AF},
                        {0x1B2, 0x1B7}, {0x1BB, 0x1BF}, {0x1C3, 0x1FF}, {0x21A, 0x21F}, {0x235, 0x23F},
                        {0x247, 0x247}, {0x249, 0x249}, {0x24C, 0x24F}, {0x25C, 0x25F}, {0x268, 0x26F},
                        {0x27B, 0x27F}, {0x283, 0x2BF}, {0x2C2, 0x2FF}};
    std::vector<uint32_t> expected;
    // Going upward matters, because the vector comparison is sensitive to order and the table is
    // expected to list its rows by address.
    for (uint32_t a = 0x100; a <= 0x2FF; ++a) {
        bool inGap = false;
        for (const Gap& g : gaps)
            inGap = inGap || (a >= g.first && a <= g.last);
        if (!inGap)
            expected.push_back(a);
    }
    // Listed once each, in address order; two records only where a second
    // name exists.
    std::vector<uint32_t> listed, twoRecords;
    // The table is walked directly instead of looking up each address, since a lookup could not
    // reveal a row listed twice or out of place.
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    for (int i = 0; i < dpcdRowCount(); ++i) {
        // The table also holds rows outside these ranges, such as the capability row 00001h used
        // above, so they are skipped. These bounds must match those of the loop that builds the
        // expected addresses.
        if (rows[i].address < 0x100 || rows[i].address > 0x2FF)
            continue;
        listed.push_back(rows[i].address);
        // A second record gives the row another name for other versions: 00246h is TEST_SINK_MISC
        // under DP 1.4a and TEST_SINK_MISC_MSO_1 under DP 2.1. Rows are collected in table order,
        // which the literal list below relies on.
        if (rows[i].recordCount == 2)
            twoRecords.push_back(rows[i].address);
    }
    // The total is written out as a check on the gap list itself. If a gap and the table were
    // changed together by mistake, the comparison of addresses would still pass but this one would
    // not. Keeping the sum in two parts shows which range a change belongs to.
    EXPECT_EQ(55u + 93u, expected.size());
    EXPECT_EQ(expected, listed);
    // The outer parentheses are needed because the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    EXPECT_EQ((std::vector<uint32_t>{0x246, 0x262, 0x263, 0x264, 0x265, 0x266, 0x267, 0x280, 0x281, 0x282}),
              twoRecords);
    // A listing names each row by its first record.
    EXPECT_STREQ("FAUX_FORWARD_CHANNEL_STATUS", dpcdFindRow(0x280)->records[0].name);
}

} // namespace
