// The DPCD rows of the protocol converter and DSC encoder override, touch,
// HDCP, USB4 tunneling and MyDP power capability: which rows are one object,
// the masks of the ranges, and accesses as the DisplayPort AUX decoder makes
// them.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(DpcdConverterTunnelingRows, SharedObjects) {
    // Each CEC message buffer: sixteen rows over one register record and one field list.
    for (uint32_t buffer : {0x03010u, 0x03020u})
        for (uint32_t a = buffer + 1; a < buffer + 16; ++a) {
            SCOPED_TRACE(a);
            EXPECT_EQ(row(buffer).records, row(a).records);
            EXPECT_EQ(row(buffer).fields, row(a).fields);
        }
    for (uint32_t a = 0x03038; a <= 0x0303A; ++a) {
        EXPECT_EQ(row(0x03037).fields, row(a).fields);
        EXPECT_NE(row(0x03037).records, row(a).records);
    }
    EXPECT_EQ(row(0x03031).fields, row(0x03032).fields);
    EXPECT_EQ(row(0x03031).fields, row(0x03033).fields);
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(row(0x0300E).fields[0].texts, row(0x0300E).fields[b].texts);
        EXPECT_EQ(row(0x0300E).fields[0].texts, row(0x0300F).fields[b].texts);
    }
    EXPECT_EQ(row(0x03051).fields[0].texts, row(0x03052).fields[0].texts);
    // Bits 4 to 6 of 03052h are its fields 3 to 5.
    EXPECT_EQ(row(0x03052).fields[3].texts, row(0x03052).fields[4].texts);
    EXPECT_EQ(row(0x03052).fields[3].texts, row(0x03052).fields[5].texts);
    EXPECT_NE(row(0x03052).fields[0].texts, row(0x03052).fields[3].texts);

    // Touch: the MSB and LSB lists, one record over 60009h-6000Bh and one over 6000Fh-6001Ch.
    for (uint32_t a : {0x60002u, 0x60004u, 0x60008u, 0x6000Eu, 0x6001Du})
        EXPECT_EQ(row(0x60000).fields, row(a).fields);
    for (uint32_t a : {0x60003u, 0x60005u, 0x6000Au, 0x6001Cu, 0x6001Eu})
        EXPECT_EQ(row(0x60001).fields, row(a).fields);
    EXPECT_NE(row(0x60001).fields, row(0x6000B).fields);
    EXPECT_EQ(row(0x60009).records, row(0x6000A).records);
    EXPECT_EQ(row(0x60009).records, row(0x6000B).records);
    for (uint32_t a = 0x60010; a <= 0x6001C; ++a)
        EXPECT_EQ(row(0x6000F).records, row(a).records);
    for (uint32_t a = 0x6000F; a <= 0x6001B; ++a)
        EXPECT_EQ(row(0x60009).fields, row(a).fields);
    EXPECT_NE(row(0x60008).records, row(0x60009).records);

    for (uint32_t a : {0x68005u, 0x68007u, 0x6800Cu, 0x68014u, 0x68018u, 0x6801Cu, 0x68020u, 0x68024u,
                       0x6802Cu, 0x6803Cu, 0x680C0u})
        EXPECT_EQ(row(0x68000).fields, row(a).fields);

    // The custom identification string shares its record; the adapter's rows carry their own flags.
    for (uint32_t a = 0xE0104; a <= 0xE0108; ++a) {
        EXPECT_EQ(row(0xE0103).records, row(a).records);
        EXPECT_EQ(row(0xE0103).fields, row(a).fields);
        EXPECT_EQ(row(0xE0003).fields, row(a - 0x100).fields);
        EXPECT_NE(row(0xE0003).records, row(a - 0x100).records);
    }
    EXPECT_EQ(row(0xE0031).fields, row(0xE010A).fields);
    EXPECT_EQ(row(0xE0031).fields, row(0xE010B).fields);
    // The tunnel's channel-coding and rate bits read the Adaptive-Sync list.
    EXPECT_EQ(row(0x02214).fields[0].texts, row(0xE002B).fields[0].texts);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(row(0xE002B).fields[0].texts, row(0xE002C).fields[b].texts);
    EXPECT_EQ(emptyRow(), row(0xE000E).fields[0].texts);
    EXPECT_EQ(emptyRow(), row(0xE000F).fields[0].texts);
}

TEST(DpcdConverterTunnelingRows, MasksOfTheRanges) {
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    int seen = 0;
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const DpcdRegisterEntry& r = rows[i];
        const uint32_t a = r.address;
        std::vector<uint32_t> dpMasks;
        uint32_t edpMask = 0;
        if (a >= 0x03000 && a <= 0x031FF)
            dpMasks = {0x1F0, 0x1E0, 0xF0, 0x100};
        else if (a >= 0x60000 && a <= 0x67FFF)
            dpMasks = {0}, edpMask = 0x7C;
        else if (a >= 0x68000 && a <= 0x6FFFF)
            dpMasks = {0x1FF};
        else if (a >= 0xE0000 && a <= 0xE000B)
            dpMasks = {0x1C0};
        else if (a == 0xE000D)
            dpMasks = {0x180, 0x100};
        else if (a >= 0xE000E && a <= 0xEFFFF)
            dpMasks = {0x100};
        else
            continue;
        ++seen;
        SCOPED_TRACE(a);
        auto check = [&](uint32_t dp, uint32_t edp, uint32_t coding) {
            EXPECT_EQ(3u, coding);
            EXPECT_EQ(edpMask, edp);
            EXPECT_NE(dpMasks.end(), std::find(dpMasks.begin(), dpMasks.end(), dp)) << std::hex << dp;
        };
        EXPECT_EQ(1u, r.recordCount);
        check(r.records[0].dpMask, r.records[0].edpMask, r.records[0].codingMask);
        for (const DpcdFieldRecord* f = r.fields; !dpcdIsEndRecord(*f); ++f)
            check(f->dpMask, f->edpMask, f->codingMask);
    }
    EXPECT_LT(0, seen);
}

TEST(DpcdConverterTunnelingRows, AddressesBetweenRowsHaveNoRow) {
    for (uint32_t a :
         {0x03005u, 0x0300Du, 0x03035u, 0x0303Du, 0x0304Fu, 0x0305Cu, 0x03101u, 0x03184u, 0x0318Au,
          0x031FFu, 0x6001Fu, 0x67FFFu, 0x68001u, 0x68004u, 0x68006u, 0x6802Du, 0x6803Du, 0x680C1u,
          0xE000Cu, 0xE0026u, 0xE002Eu, 0xE0034u, 0xE010Cu, 0xFFF00u, 0xFFF02u}) {
        EXPECT_EQ(nullptr, dpcdFindRow(a)) << std::hex << a;
        EXPECT_EQ(nullptr, dpcdFindRowLinear(a)) << std::hex << a;
    }
}

TEST(DpcdConverterTunnelingRows, Accesses) {
    using V = std::vector<std::string>;
    const DpcdTest S = DpcdTest::S, E = DpcdTest::E;
    const DpcdAccessCase cases[] = {
        // CEC tunneling and its message buffers.
        {"capability", 0x03000, dp(4), 0x05, S, E,
         V{"03000h CEC_TUNNELING_CAPABILITY", "0 CEC_TUNNELING_CAPABLE=1", "1 CEC_SNOOPING_CAPABLE=0",
           "2 CEC_MULTIPLE_LA_CAPABLE=1"}},
        {"control", 0x03001, dp(8), 0x02, S, E,
         V{"03001h CEC_TUNNELING_CONTROL", "0 CEC_TUNNELING_ENABLE=0",
           "1 CEC_SNOOPING_ENABLE=1 Receive all CEC messages"}},
        {"receive information in decimal", 0x03002, dp(5), 0x9C, S, E,
         V{"03002h CEC_RX_MESSAGE_INFO", "3:0 CEC_RX_MESSAGE_LEN=12", "4 CEC_RX_MESSAGE_HPD_STATE=1",
           "5 CEC_RX_MESSAGE_HPD_LOST=0", "6 CEC_RX_MESSAGE_ACKED=0", "7 CEC_RX_MESSAGE_ENDED=1"}},
        {"transmit information", 0x03003, dp(6), 0x2F, S, E,
         V{"03003h CEC_TX_MESSAGE_INFO", "3:0 CEC_TX_MESSAGE_LEN=15", "6:4 CEC_TX_RETRY_COUNT=2",
           "7 CEC_TX_MESSAGE_SEND / CEC_TXMESSAGE_BUFFER_UNAVAILABLE=0"}},
        {"logical address 15", 0x0300F, dp(8), 0x80, S, E,
         V{"0300Fh CEC_LOGICAL_ADDRESS_MASK",
           "0 Logical Address 8=0 Do not act as a Follower for Logical Address",
           "1 Logical Address 9=0 Do not act as a Follower for Logical Address",
           "2 Logical Address 10=0 Do not act as a Follower for Logical Address",
           "3 Logical Address 11=0 Do not act as a Follower for Logical Address",
           "4 Logical Address 12=0 Do not act as a Follower for Logical Address",
           "5 Logical Address 13=0 Do not act as a Follower for Logical Address",
           "6 Logical Address 14=0 Do not act as a Follower for Logical Address",
           "7 Logical Address 15=1 Act as a Follower for Logical Address"}},
        {"first receive byte", 0x03010, dp(4), 0x44, S, E,
         V{"03010h CEC_RX_MESSAGE_BUFFER", "7:0 CEC_RX_MESSAGE_BUFFER=44h"}},
        {"last receive byte", 0x0301F, dp(8), 0xFF, S, E,
         V{"0301Fh CEC_RX_MESSAGE_BUFFER", "7:0 CEC_RX_MESSAGE_BUFFER=FFh"}},
        {"last transmit byte", 0x0302F, dp(7), 0x04, S, E,
         V{"0302Fh CEC_TX_MESSAGE_BUFFER", "7:0 CEC_TX_MESSAGE_BUFFER=04h"}},
        {"buffer before DP 1.3", 0x03020, dp(3), 0x04, S, E, V{"03020h CEC_TX_MESSAGE_BUFFER"}},
        // Fields with mark 1: the condition at 01h, the empty text at 00h.
        {"HDMI channel 1 errors", 0x03032, dp(4), 0x02, S, E,
         V{"03032h DOWNSTREAM_HDMI_ERROR_STATUS_CH1", "0 =0", "1 =1 More than 10 errors since the last read",
           "2 =0"}},
        {"HDMI link mode and trained bandwidth", 0x03036, dp(8), 0x09, S, E,
         V{"03036h HDMI_LINK_CONFIG_STATUS", "0 HDMI Link Config=1 FRL mode.", "1 =0", "2 =0",
           "3 =1 1 to 24 Gbps", "4 =0", "5 =0", "6 =0",
           "7 FRL_LINK_TRAINING_COMPLETED=0 FRL link training is not complete."}},
        {"FRL lane error range", 0x03038, dp(8), 0x03, S, E,
         V{"03038h DOWNSTREAM_LINK_ERROR_STATUS_FRL_LN1",
           "2:0 ERROR_COUNT_RANGE_INDICATION=3 More than 100 errors since the last read."}},
        {"FRL lane error range past the texts", 0x0303A, dp(8), 0x05, S, E,
         V{"0303Ah DOWNSTREAM_LINK_ERROR_STATUS_FRL_LN3", "2:0 ERROR_COUNT_RANGE_INDICATION=5"}},
        {"FRL lane error range at 00h", 0x03037, dp(8), 0x00, S, E,
         V{"03037h DOWNSTREAM_LINK_ERROR_STATUS_FRL_LN0", "2:0 ERROR_COUNT_RANGE_INDICATION=0"}},
        {"FRL bandwidth mask", 0x0305B, dp(8), 0x41, S, E,
         V{"0305Bh FRL_LINK_CONFIGURATION_2", "0 FRL_HDMI_ENCODED_LINK_BW_MASK=1 1 to 9 Gbps (default).",
           "1 FRL_HDMI_ENCODED_LINK_BW_MASK=0", "2 FRL_HDMI_ENCODED_LINK_BW_MASK=0",
           "3 FRL_HDMI_ENCODED_LINK_BW_MASK=0", "4 FRL_HDMI_ENCODED_LINK_BW_MASK=0",
           "5 FRL_HDMI_ENCODED_LINK_BW_MASK=0", "6 FRL_LINKTRAIN_CONTROL=1 Extended link training"}},
        {"tunneling status", 0xE0025, dp(8), 0x04, S, E,
         V{"E0025h DP_TUNNELING_STATUS", "0 BW_Request_Failed=0", "1 BW_Request_Succeeded=0",
           "2 Estimated_BW_Changed=1 DPCD E0023h has changed", "3 BW_Allocation_Capability_Changed=0",
           "4 Exit_Discovery_Mode=0"}},
        // Fields of a narrower version set than their register.
        {"control 2 under DP 2.0", 0x03052, dp(7), 0x7F, S, E,
         V{"03052h PROTOCOL_CONVERTER_CONTROL_2", "0 CONVERSION_TO_YCBCR422_ENABLE=1 Enable"}},
        {"control 2 under DP 2.1", 0x03052, dp(8), 0x16, S, E,
         V{"03052h PROTOCOL_CONVERTER_CONTROL_2", "0 CONVERSION_TO_YCBCR422_ENABLE=0 Disable",
           "1 DSC_ENCODER_ENABLE=1 DSC v1.2a (or higher) encoder is enabled.",
           "3:2 DSC_ENCODER_PPS_CONFIGURATION=1 DSC encoder PPS override is enabled through PPS override "
           "DPCD "
           "registers.",
           "4 RGB601_TO_YCBCR601_CONVERSION_ENABLE=1 Enabled",
           "5 RGB709_TO_YCBCR709_CONVERSION_ENABLE=0 Disabled.",
           "6 RGBBT2020_TO_YCBCRBT2020_CONVERSION_ENABLE=0 Disabled."}},
        {"FRL configuration under DP 1.4", 0x0305A, dp(5), 0xFF, S, E, V{"0305Ah FRL_LINK_CONFIGURATION_1"}},
        {"FRL configuration under DP 2.1", 0x0305A, dp(8), 0xA3, S, E,
         V{"0305Ah FRL_LINK_CONFIGURATION_1", "2:0 FRL_MAXIMUM_ENCODED_LINK_BW_ENABLE=3 24 Gbps",
           "3 SOURCE_CONTROLLED_MODE_ENABLE=0 Autonomous mode of operation (default)",
           "4 CONCURRENT_LINK_BRINGUP_SEQUENCE_ENABLE=0 Disable (default)",
           "5 LINK_FRL_MODE_ENABLE=1 FRL mode of operation",
           "6 HDMI_TX_STATUS_IRQ_HPD_CONFIG=0 Disable IRQ_HPD (default)",
           "7 HDMI_LINK_ENABLE=1 HDMI link enable."}},
        {"sink bit depths end with DP 2.0", 0x03034, dp(8), 0x07, S, E,
         V{"03034h HDMI_SINK_YCBCR420_COMPONENT_BIT_DEPTH_SUPPORT"}},
        {"sink bit depths under DP 2.0", 0x03034, dp(7), 0x02, S, E,
         V{"03034h HDMI_SINK_YCBCR420_COMPONENT_BIT_DEPTH_SUPPORT",
           "0 10bpc_Supported=0 10bpc is not supported", "1 12bpc_Supported=1 12bpc is supported",
           "2 16bpc_Supported=0 16bpc is not supported"}},
        {"tunneling capabilities under DP 2.0", 0xE000D, dp(7), 0xC1, S, E,
         V{"E000Dh DP_TUNNELING_CAPABILITIES", "0 DP_Tunneling_Support=1 Tunnel",
           "6 Panel_Replay_Tunneling_Optimization_Support=1 Supported"}},
        {"tunneling capabilities under DP 2.1", 0xE000D, dp(8), 0x80, S, E,
         V{"E000Dh DP_TUNNELING_CAPABILITIES", "0 DP_Tunneling_Support=0 LTTPR re-timer (default).",
           "6 Panel_Replay_Tunneling_Optimization_Support=0 Not supported (default).",
           "7 DP_IN_BW_Allocation_Mode_Support=1 Supported"}},
        {"MyDP power field under DP 1.0", 0xFFF01, dp(0), 0x12, S, E, V{"FFF01h MyDP_POWR_CAP", "7:0 =12h"}},
        {"MyDP power field under eDP 1.4", 0xFFF01, edp(2), 0x12, S, E,
         V{"FFF01h MyDP_POWR_CAP", "7:0 =12h"}},
        {"MyDP power field under eDP 1.3", 0xFFF01, edp(1), 0x12, S, E, V{"FFF01h MyDP_POWR_CAP"}},
        // Touch rows: eDP 1.4 and later only.
        {"touch under DP 2.1", 0x60006, dp(8), 0x8D, S, E, V{"60006h TOUCH_CAPABILITY"}},
        {"touch under eDP 1.3", 0x60006, edp(1), 0x8D, S, E, V{"60006h TOUCH_CAPABILITY"}},
        {"touch under eDP 1.4", 0x60006, edp(2), 0x8D, S, E,
         V{"60006h TOUCH_CAPABILITY", "0 TOUCH_SUPPORTED=1 Sink device supports Touch",
           "1 eKBM_SUPPORTED=0 Sink device does not support embedded functions", "6:2 MIN_IDLE_RATE=3",
           "7 100US_GRANULARITY_EN=1 Unit of measure is in 100us units"}},
        {"vendor LSB under eDP 1.5", 0x60001, edp(5), 0x3C, S, E, V{"60001h VENDOR_ID", "7:0 LSB=3Ch"}},
        {"idle rate byte", 0x60015, edp(3), 0x07, S, E, V{"60015h IDLE_RATES", "7:0 =07h"}},
        {"status text as stored", 0x60007, edp(4), 0x20, S, E,
         V{"60007h TOUCH_STATUS", "0 INPUT_REPORT_AVAILABLE=0 Input Report is not yet available",
           "1 FEATURE_REPORT_AVAILABLE=0 Feature Report is not yet available",
           "2 OUTPUT_REPORT_READ=0 Touch Sink device has not read the Output Report",
           "3 FEATURE_REPORT_READ=0 Touch Sink device has not read the Feature Report",
           "4 BUFFER_OVERFLOW_ERROR=0 No error",
           "5 CONFIGURE_TOUCH_PROCESSED=1 Command issued in the COFIGURE_TOUCH register have been processed",
           "6 CONFIGURE_eKBM_PROCESSED=0 CONFIGURE_eKBM register commands are still being processed"}},
        // Identification bytes of the two tunneling blocks decode alike.
        {"adapter hardware revision", 0xE0009, dp(8), 0x21, S, E,
         V{"E0009h DP IN Adapter-specific Field Hardware Revision", "3:0 Hardware Minor Revision=1",
           "7:4 Hardware Major Revision=2"}},
        {"custom hardware revision", 0xE0109, dp(8), 0x21, S, E,
         V{"E0109h Custom Tunneling-Specific Field Hardware Revision", "3:0 Hardware Minor Revision=1",
           "7:4 Hardware Major Revision=2"}},
        {"adapter revision before DP 1.4a", 0xE0009, dp(5), 0x21, S, E,
         V{"E0009h DP IN Adapter-specific Field Hardware Revision"}},
        {"custom revision under DP 2.0", 0xE0109, dp(7), 0x21, S, E,
         V{"E0109h Custom Tunneling-Specific Field Hardware Revision"}},
        {"custom string byte", 0xE0106, dp(8), 0x41, S, E,
         V{"E0106h Custom Tunneling-Specific Field Device Identification String",
           "7:0 Custom Tunneling-Specific Field Device Identification String=41h"}},
        {"custom OUI with its leading blank", 0xE0102, dp(8), 0x1B, S, E,
         V{"E0102h Custom Tunneling-Specific Field IEEE_OUI", "7:0  Third two hex digits.=1Bh"}},
        {"adapter firmware major", 0xE000A, dp(6), 0x02, S, E,
         V{"E000Ah DP IN Adapter-specific Field Firmware Software Major Revision",
           "7:0 DP IN Adapter-specific Field Firmware Software Major Revision=02h"}},
        {"custom firmware minor", 0xE010B, dp(8), 0x02, S, E,
         V{"E010Bh Custom Tunneling-Specific Field Firmware Software Minor Revision", "7:0 =02h"}},
        // Flags with an empty value-0 text, link rates and lane counts.
        {"adapter number 0", 0xE000E, dp(8), 0x00, S, E,
         V{"E000Eh DP_IN_ADAPTER_INFO", "0 DP_IN_Adapter_Number=0"}},
        {"adapter number 1 has no text", 0xE000E, dp(8), 0x01, S, E,
         V{"E000Eh DP_IN_ADAPTER_INFO", "0 DP_IN_Adapter_Number=1"}},
        {"driver ID 1 has no text", 0xE000F, dp(8), 0xFF, S, E,
         V{"E000Fh USB4_DRIVER_ID", "0 USB4_Driver_ID=1"}},
        {"topology level 1 at bit 0", 0xE001C, dp(8), 0x03, S, E,
         V{"E001Ch USB4_ROUTER_TOPOLOGY_ID", "0 Level 1 Lane Adapter Number=1"}},
        {"HBR3 rate", 0xE0028, dp(8), 0x1E, S, E,
         V{"E0028h DP_TUNNELING_MAX_LINK_RATE", "7:0 =1Eh 8.1Gbps/lane(HBR3)"}},
        {"rate after HBR3", 0xE0028, dp(8), 0x1F, S, E,
         V{"E0028h DP_TUNNELING_MAX_LINK_RATE", "7:0 =1Fh RESERVED"}},
        {"one lane with its leading blank", 0xE0029, dp(8), 0x01, S, E,
         V{"E0029h DP_TUNNELING_MAX_LANE_COUNT", "7:0 =01h  One lane (Lane 0 only)."}},
        {"four lanes", 0xE0029, dp(8), 0x04, S, E,
         V{"E0029h DP_TUNNELING_MAX_LANE_COUNT", "7:0 =04h Four lanes (Lanes 0, 1, 2, and 3)"}},
        {"bandwidth allocation control", 0xE0030, dp(8), 0x80, S, E,
         V{"E0030h DP_BW_ALLOCATION_CONTROL",
           "6 Unmask_BW_Allocation_IRQ=0 IRQ_HPD shall not be generated (default).",
           "7 DP_Display_Driver_BW_Allocation_Mode_Enable=1 Enabled"}},
        // HDCP registers: one row at the first byte.
        {"Bksv first byte", 0x68000, dp(0), 0xA5, S, E, V{"68000h Bksv", "7:0 =A5h"}},
        {"inside Bksv", 0x68001, dp(8), 0xA5, S, E, V{}},
        {"inside An", 0x68013, dp(8), 0xA5, S, E, V{}},
        {"KSV FIFO", 0x6802C, dp(4), 0x10, S, E, V{"6802Ch KSV FIFO", "7:0 =10h"}},
        {"inside the KSV FIFO", 0x6802D, dp(4), 0x10, S, E, V{}},
        {"second Binfo byte", 0x6802B, dp(2), 0x5B, S, E,
         V{"6802Bh Binfo", "2:0 DEPTH=3", "3 MAX_CASCADE_EXVEEDED=1", "7:4 Rsvd=5"}},
        {"device count", 0x6802A, dp(2), 0x85, S, E,
         V{"6802Ah Binfo", "6:0 DEVICE_COUNT=05h", "7 MAX_DEVS_EXCEEDED=1"}},
        // DSC encoder override: whole bytes but the bits-per-pixel high part.
        {"slice height high byte", 0x03181, dp(8), 0xAB, S, E,
         V{"03181h DSC_ENCODER_SLICE_HEIGHT_OVERRIDE", "7:0 SLICE_HEIGHT15:8=ABh"}},
        {"bits per pixel high bits", 0x03189, dp(8), 0xFF, S, E,
         V{"03189h DSC_ENCODER_BPP_OVERRIDE", "1:0 BPP9:8=3"}},
        {"override buffer", 0x03100, dp(8), 0xFF, S, E,
         V{"03100h DSC_ENCODER_PPS_CONFIGURATION_OVERRIDE_BUFFER", "0 FRL_HDMI_ENCODED_LINK_BW_MASK=1"}},
        {"sync width and polarity", 0x03059, dp(5), 0x85, S, E,
         V{"03059h OUTPUT_HSP_HSW", "6:0 OUTPUT_HSP_HSW [14:8]=05h", "7 OUTPUT_HSP=1 Negative pulse"}},
        {"FRL training status", 0x0303C, dp(8), 0x87, S, E,
         V{"0303Ch FRL_LINK_TRAINING_STATUS", "0 FRL_LT_IN_PROGRESS_STATUS=1 Link training is in progress",
           "3:1 FRL_LT_LINK_CONFIG_IN_PROGRESS=3 24 Gbps",
           "7 AUTONOMOUS_MODE_RULES_AWARE=1 Rules are followed"}},
    };
    for (const DpcdAccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, describe(c));
    }
}

} // namespace
