// The DPCD rows of the extended receiver capability and the receiver lane
// margining: which rows are the receiver capability rows' objects, the masks
// of the two ranges, and accesses as the DisplayPort AUX decoder makes them.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks the DPCD table rows at 02200h to 02FFFh: the copy of the receiver capability, the DSC and
// test pattern bytes, and the lane margining registers. Four helpers carry the tests: row() and
// field() find table objects and report a failure when one is absent, texts() turns a value list
// into strings so that content can be compared apart from identity, and body() decodes an access
// and removes the address. The tests then look at shared pointers, at masks, at decoded accesses,
// at names and texts that follow a formula, and at the exact set of addresses. They share no
// state, so their order does not matter.
const DpcdRegisterEntry& row(uint32_t address) {
    const DpcdRegisterEntry* r = dpcdFindRow(address);
    // This failure is not fatal, because a function that returns a value cannot use an ASSERT. The
    // caller goes on with the empty row below, and the test is already marked as failed.
    EXPECT_TRUE(r) << std::hex << address;
    // The entry is static because the function returns a reference, which has to stay valid after
    // the call.
    static const DpcdRegisterEntry none = {};
    return r ? *r : none;
}

// A field is told apart by its register and bits, not by its name.
const DpcdFieldRecord* field(uint32_t address, int msb, int lsb) {
    // The null check comes first because the empty row from row() has no field list. For a real
    // row the loop stops at the end record.
    for (const DpcdFieldRecord* f = row(address).fields; f && !dpcdIsEndRecord(*f); ++f)
        if (f->msb == msb && f->lsb == lsb)
            return f;
    // A missing field is reported here with its address and bits, and the caller receives null.
    // Callers therefore test the pointer or assert on it before they read through it.
    ADD_FAILURE() << std::hex << address << " bits " << std::dec << msb << ":" << lsb;
    return nullptr;
}

// Comparing two texts pointers only tells whether they are the same list. Copying the strings out
// lets a test say that two separate lists have equal content. A null field gives an empty vector.
std::vector<std::string> texts(const DpcdFieldRecord* f) {
    std::vector<std::string> out;
    for (int i = 0; f && i < f->textCount; ++i)
        out.push_back(f->texts[i].text);
    return out;
}

// The description without its address: what a mirror must share with its base.
std::vector<std::string> body(uint32_t address, const DpcdSelection& s, uint32_t data,
                              DpcdTest recordTest = DpcdTest::S) {
    // The field test is fixed to E, while the caller can choose the test for the register record.
    std::vector<std::string> out = describe(address, s, data, recordTest, DpcdTest::E);
    if (!out.empty())
        out.front().erase(0, 7);
    return out;
}

// Pointer equality shows where the table reuses an object, and inequality shows where it
// deliberately must not. A reused object passes any change on to each row that points to it, so a
// change to a base capability row can also alter the row 2200h above it.
TEST(DpcdExtendedCapabilityMarginingRows, SharedObjects) {
    // The mirror heads every byte with the base register's records.
    for (uint32_t lo = 0x00; lo <= 0x0F; ++lo) {
        SCOPED_TRACE(lo);
        // The register record, and with it the name, is shared for all sixteen bytes. What may
        // differ between a base byte and its copy is the field list.
        EXPECT_EQ(row(lo).records, row(0x02200 + lo).records);
        // Offset 0 alone shares its fields as well. The other bytes have lists of their own
        // because the copies may hold for fewer versions: 02201h, for example, yields only its
        // head under dp(3) and its field from dp(4) on.
        if (lo == 0)
            EXPECT_EQ(row(0x00000).fields, row(0x02200).fields);
        else
            EXPECT_NE(row(lo).fields, row(0x02200 + lo).fields);
    }
    // These two lines put the second receive port on the field lists of the first. The register
    // names stay separate, which is why 0220Bh prints RECEIVE_PORT1_CAP_1 above a plain
    // BUFFER_SIZE field.
    EXPECT_EQ(row(0x02208).fields, row(0x0220A).fields);
    EXPECT_EQ(row(0x02209).fields, row(0x0220B).fields);
    // The DSC block past 02260h is the base DSC block.
    EXPECT_NE(row(0x00060).records, row(0x02260).records);
    // The loop starts at 61h because 02260h has its own record, limited to 128b/132b as the mask
    // test below requires. The fifteen rows after it share both the records and the fields.
    for (uint32_t lo = 0x61; lo <= 0x6F; ++lo) {
        SCOPED_TRACE(lo);
        EXPECT_EQ(row(lo).records, row(0x02200 + lo).records);
        EXPECT_EQ(row(lo).fields, row(0x02200 + lo).fields);
    }
    // One register record for the 33 pattern bytes, each its own field.
    for (uint32_t a = 0x02231; a <= 0x02250; ++a) {
        SCOPED_TRACE(a);
        // The name TEST_264BIT_CUSTOM_PATTERN is the same for each byte, so one record is enough.
        // The field name contains the bit range and therefore has to differ per row.
        EXPECT_EQ(row(0x02230).records, row(a).records);
        EXPECT_NE(row(0x02230).fields, row(a).fields);
    }
    // The run ends at 02250h, and the register after it starts a record of its own.
    EXPECT_NE(row(0x02230).records, row(0x02251).records);

    // One "Not supported" / "Supported" list for the Adaptive-Sync and UHBR
    // rate bits; other bits of the range with equal texts keep their own.
    const DpcdFieldRecord* adaptiveSync = field(0x02214, 0, 0);
    // A fatal check is possible here because the test body returns nothing. It stops the test
    // before the pointer is read in the lines that follow.
    ASSERT_TRUE(adaptiveSync);
    EXPECT_EQ(2, adaptiveSync->textCount);
    // The list names five more bits: two in 02214h and the three UHBR rate bits in 02215h. Bit 1
    // of 02214h is absent because it has no text for value 1, as the DP 2.1 access case shows.
    for (const DpcdFieldRecord* f : {field(0x02214, 2, 2), field(0x02214, 4, 4), field(0x02215, 0, 0),
                                     field(0x02215, 1, 1), field(0x02215, 2, 2)})
        EXPECT_TRUE(f && f->texts == adaptiveSync->texts);
    EXPECT_NE(adaptiveSync->texts, field(0x02210, 0, 0)->texts);

    // Margining rows under one register name still own their objects.
    std::set<const void*> seen;
    // Records and field lists go into one set as plain addresses, and insert() reports false for
    // an address that is already there. The 23 rows must therefore bring 46 different objects, so
    // no margining row shares either part with another.
    for (uint32_t a = 0x02300; a <= 0x02316; ++a) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(seen.insert(row(a).records).second);
        EXPECT_TRUE(seen.insert(row(a).fields).second);
    }
    // 0230Ah bits 3:1 carries the lane texts of 02308h in a list of its own.
    const DpcdFieldRecord* hw = field(0x02308, 3, 1);
    // The field has to be found by its bits. In 0230Ah the name
    // ENABLE_OPTIONAL_VOLTAGE_OFFSET_RANGE appears both at bits 3:1 and at bit 5, so a search by
    // name would be ambiguous.
    const DpcdFieldRecord* sw = field(0x0230A, 3, 1);
    ASSERT_TRUE(hw && sw);
    // The first comparison is by address and the second by content: two lists that read the same
    // but can be changed independently.
    EXPECT_NE(hw->texts, sw->texts);
    EXPECT_EQ(texts(hw), texts(sw));
}

// Decodes the same data at a base address and at its copy and expects equal lines once the address
// is removed. The sharing test proves that the rows use the same objects; this one proves that the
// decoder also treats both addresses alike.
TEST(DpcdExtendedCapabilityMarginingRows, MirrorsDecodeAsTheirBase) {
    // The selections lie on both sides of DP 1.3, where the narrower copies begin, and add
    // 128b/132b coding and the lowest and highest eDP version used in these tests.
    const DpcdSelection selections[] = {dp(0), dp(3), dp(4), dp(8, 1), edp(0), edp(5)};
    // The offsets are ones whose field list is shared with the base. Offsets 01h to 0Fh would not
    // fit here, since their copies have field lists of their own and can yield fewer lines in
    // early versions.
    for (uint32_t lo : {0x00u, 0x61u, 0x62u, 0x64u, 0x67u, 0x68u, 0x6Du, 0x6Eu, 0x6Fu})
        for (const DpcdSelection& s : selections)
            for (uint32_t data : {0x00u, 0x12u, 0xA5u, 0xFFu}) {
                // The hex setting stays in force for the rest of the message, so offset, data and
                // version number all print in hex.
                SCOPED_TRACE(testing::Message() << std::hex << lo << " " << data << " dp " << s.dp);
                EXPECT_EQ(body(lo, s, data), body(0x02200 + lo, s, data));
                // The second pass changes only the test applied to the register record, so the
                // equality is shown for both ways of matching it.
                EXPECT_EQ(body(lo, s, data, DpcdTest::E), body(0x02200 + lo, s, data, DpcdTest::E));
            }
}

// Holds the margining rows to exact masks, and the extended capability rows to their coding mask
// alone. The DP and eDP masks of the latter differ from row to row: 02267h gives a field under eDP
// 1.4 but not under DP 2.1, while the pattern bytes begin at DP 2.0.
TEST(DpcdExtendedCapabilityMarginingRows, MasksOfTheRanges) {
    // These registers hold only under 128b/132b. The UHBR rates at 02215h show it: under dp(8, 0)
    // the access yields just the head, under dp(8, 1) it lists the three rate bits.
    const std::set<uint32_t> coding2 = {0x02215, 0x02216, 0x02217, 0x02260};
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const DpcdRegisterEntry& r = rows[i];
        const bool extended = r.address >= 0x02200 && r.address <= 0x022FF;
        const bool margining = r.address >= 0x02300 && r.address <= 0x02FFF;
        if (!extended && !margining)
            continue;
        SCOPED_TRACE(r.address);
        // Each row in both ranges has exactly one register record, which is why looking at
        // records[0] below is enough.
        EXPECT_EQ(1u, r.recordCount);
        auto check = [&](uint32_t dpMask, uint32_t edpMask, uint32_t coding) {
            if (margining) {
                // 100h is bit 8 alone, which is DP 2.1. Under dp(7) a margining register thus
                // decodes to its head without fields.
                EXPECT_EQ(0x100u, dpMask);
                // No eDP version is named either. The access to 02309h under eDP 1.5 yields no
                // field even with test E, so falling back on the DP mask does not help when that
                // mask holds DP 2.1 alone.
                EXPECT_EQ(0u, edpMask);
                EXPECT_EQ(3u, coding);
            } else {
                // count() is 1 for an address in the set and 0 otherwise, which selects mask 2 or
                // mask 3. The same value is required of the register record and of each field in
                // the row.
                EXPECT_EQ(coding2.count(r.address) ? 2u : 3u, coding);
            }
        };
        check(r.records[0].dpMask, r.records[0].edpMask, r.records[0].codingMask);
        for (const DpcdFieldRecord* f = r.fields; !dpcdIsEndRecord(*f); ++f)
            check(f->dpMask, f->edpMask, f->codingMask);
    }
}

// Decodes one access per case and compares all lines, head first. The cases are grouped by what
// makes a row unusual: masks narrower than the register's, values without a text of their own,
// rows bound to one coding, eDP-only fields, repeated names, and two decoders in one byte.
TEST(DpcdExtendedCapabilityMarginingRows, Accesses) {
    using V = std::vector<std::string>;
    const DpcdTest S = DpcdTest::S, E = DpcdTest::E;
    // A value past the texts is handled per field: 1Fh at 02201h reads RESERVED, while lane count
    // 12h at 02202h prints the number alone. Unassigned bits vanish: data 69h at 02260h is
    // 01101001 in binary, giving 1 for bits 0 and 3, 0 for bits 1 and 2, and 3 for bits 7:5, while
    // bit 4 belongs to no field. At 0220Ch only a single set bit has a name, so 10h is 400 kbps
    // but 18h, with two bits set, is RESERVED.
    const DpcdAccessCase cases[] = {
        // Fields narrower than their register: from DP 1.3 only.
        {"link rate before DP 1.3: head only", 0x02201, dp(3), 0x1E, S, E, V{"02201h MAX_LINK_RATE"}},
        {"link rate from DP 1.3", 0x02201, dp(4), 0x1E, S, E,
         V{"02201h MAX_LINK_RATE", "7:0 =1Eh 8.1Gbps/lane(HBR3)"}},
        {"link rate not named", 0x02201, dp(8), 0x1F, S, E, V{"02201h MAX_LINK_RATE", "7:0 =1Fh RESERVED"}},
        {"port count before DP 1.3", 0x02207, dp(2), 0xC2, S, E, V{"02207h DOWN_STREAM_PORT_COUNT"}},
        {"coding under DP 1.4: no 128b/132b bit", 0x02206, dp(5), 0x03, S, E,
         V{"02206h MAIN_LINK_CHANNEL_CODING", "0 8b/10b_SUPPORTED=1 Supported"}},
        {"coding under DP 2.0", 0x02206, dp(7), 0x03, S, E,
         V{"02206h MAIN_LINK_CHANNEL_CODING", "0 8b/10b_SUPPORTED=1 Supported",
           "1 128b/132b_SUPPORTED=1 Supported"}},
        {"lane count past its 16 texts", 0x02202, dp(8), 0x92, S, E,
         V{"02202h MAX_LANE_COUNT", "4:0 MAX_LANE_COUNT=12h",
           "5 POST_LT_ADJ_REQ_SUPPORTED=0 POST_LT_ADJ_REQ sequence is not supported",
           "6 TPS3_SUPPORTED=0 TPS3 is not supported",
           "7 ENHANCED_FRAME_CAP=1 Enhanced Framing symbol sequence for BS and SR control link symbol "
           "sequences is supported"}},
        {"extended field present", 0x0220E, dp(4), 0x84, S, E,
         V{"0220Eh TRAINING_AUX_RD_INTERVAL",
           "6:0 TRAINING_AUX_RD_INTERVAL=04h CR_DONE=100us / CH_EQ_DONE=16ms",
           "7 EXTENDED_RECEIVER_CAPABILITY_FIELD_PRESENT=1 Present at DPCD 02200h through 022FFh."}},
        {"second port on the first port's fields", 0x0220B, dp(6), 0x40, S, E,
         V{"0220Bh RECEIVE_PORT1_CAP_1", "7:0 BUFFER_SIZE=40h"}},
        // Bytes where only single bits have names.
        {"one speed bit", 0x0220C, dp(4), 0x10, S, E,
         V{"0220Ch I2C Speed Control Capabilities Bit Map", "7:0 =10h 400 kbps"}},
        {"two speed bits", 0x0220C, dp(4), 0x18, S, E,
         V{"0220Ch I2C Speed Control Capabilities Bit Map", "7:0 =18h RESERVED"}},
        {"bit 7 alone", 0x0220C, dp(4), 0x80, S, E,
         V{"0220Ch I2C Speed Control Capabilities Bit Map", "7:0 =80h RESERVED"}},
        {"50 kbps at bit 6", 0x0220C, dp(8), 0x40, S, E,
         V{"0220Ch I2C Speed Control Capabilities Bit Map", "7:0 =40h 50 kbps"}},
        // Texts with a trailing blank and with multi-byte characters.
        {"power caps", 0x02204, dp(4), 0x61, S, E,
         V{"02204h NORP & DP_PWR_VOLTAGE_CAP", "0 NORP=1 Two or more receiver ports",
           "5 5V_DP_PWR_CAP=1 Downstream device is capable of producing +4.9 to +5.5 V ",
           "6 12V_DP_PWR_CAP=1 Downstream device is capable of producing +12 V \u00b110%",
           "7 18V_DP_PWR_CAP=0 Downstream device is not capable of producing +18 V \u00b110%"}},
        // DP 2.1 alone within a DP 1.4a register.
        {"Adaptive-Sync under DP 2.0", 0x02214, dp(7), 0x17, S, E,
         V{"02214h ADAPTIVE_SYNC_CAPABILITY", "0 ADAPTIVE_SYNC_SDP_SUPPORTED=1 Supported"}},
        {"Adaptive-Sync under DP 2.1", 0x02214, dp(8), 0x17, S, E,
         V{"02214h ADAPTIVE_SYNC_CAPABILITY", "0 ADAPTIVE_SYNC_SDP_SUPPORTED=1 Supported",
           "1 AS_SDP_FIRST_HALF_LINE_OR_3840_PIXEL_CYCLE_WINDOW_NOT_SUPPORTED=1",
           "2 FAVT_PAYLOAD_FIELDS_PARSING_SUPPORTED=1 Supported",
           "4 VSC_EXT_SDP_FRAMEWORK_VERSION_1_SUPPORTED=1 Supported"}},
        {"chaining count in decimal", 0x02212, dp(5), 0xC8, S, E,
         V{"02212h VSC_EXT_VESA_SDP_MAX_CHAINING", "7:0 VSC_EXT_VESA_SDP_MAX_CHAINING_COUNT=200"}},
        // Rows of coding mask 2 under each coding.
        {"UHBR rates under 8b/10b", 0x02215, dp(8, 0), 0x07, S, E, V{"02215h 128b132b_SUPPORTED_LINK_RATES"}},
        {"UHBR rates under 128b/132b", 0x02215, dp(8, 1), 0x05, S, E,
         V{"02215h 128b132b_SUPPORTED_LINK_RATES", "0 10Gbps per Lane Support=1 Supported",
           "1 20Gbps per Lane Support=0 Not supported", "2 13.5Gbps per Lane Support=1 Supported"}},
        {"UHBR interval under 128b/132b", 0x02216, dp(7, 1), 0x85, S, E,
         V{"02216h 128b/132b_TRAINING_AUX_RD_INTERVAL", "6:0 128b/132b_TRAINING_AUX_RD_INTERVAL=05h",
           "7 128b132b_DP_TRAINING_AUX_RD_INTERVAL_UNIT=1 1 ms"}},
        {"cable attributes under DP 2.0", 0x02217, dp(7, 1), 0x0E, S, E,
         V{"02217h 128b/CABLE_ATTRIBUTES_UPDATED_BY_DPRX"}},
        {"cable attributes under DP 2.1", 0x02217, dp(8, 1), 0x1E, S, E,
         V{"02217h 128b/CABLE_ATTRIBUTES_UPDATED_BY_DPRX",
           "1:0 UHBR10_20 Capability=2 UHBR10- and UHBR20-capable",
           "2 UHBR13.5 Capability=1 UHBR13.5-capable.", "5:3 Cable Type=3 Active Re-timer cable."}},
        {"cable attributes under 8b/10b", 0x02217, dp(8, 0), 0x1E, S, E,
         V{"02217h 128b/CABLE_ATTRIBUTES_UPDATED_BY_DPRX"}},
        {"DSC decoders under 8b/10b", 0x02260, dp(8, 0), 0x61, S, E,
         V{"02260h DSC SUPPORT AND DSC DECODER COUNT"}},
        {"DSC decoders under 128b/132b", 0x02260, dp(8, 1), 0x69, S, E,
         V{"02260h DSC SUPPORT AND DSC DECODER COUNT", "0 DSC Support=1 Supported",
           "1 DSC Pass-through Support=0 Not supported",
           "2 Dynamic PPS Update Support \u2013 Compressed-to-Compressed=0 Not supported",
           "3 Dynamic PPS Update Support \u2013 Uncompressed-to/from-Compressed=1 Supported",
           "7:5 DSC Decoder Count=3"}},
        // eDP-only rows and DP 2.1 rows that eDP 1.5 shares.
        {"eDP-only DSC bits per pixel under DP 2.1", 0x02267, dp(8), 0xFF, S, E,
         V{"02267h MAXIMUM bits_per_pixel SUPPORTED BY THE DECOMPRESSOR"}},
        {"eDP-only DSC bits per pixel under eDP 1.4", 0x02267, edp(2), 0xC0, S, S,
         V{"02267h MAXIMUM bits_per_pixel SUPPORTED BY THE DECOMPRESSOR", "7:0 bits_per_pixel[7:0]=C0h"}},
        {"eDP-only DSC bits per pixel under eDP 1.2", 0x02268, edp(0), 0xA3, S, S,
         V{"02268h MAXIMUM bits_per_pixel SUPPORTED BY THE DECOMPRESSOR"}},
        {"eDP configuration under eDP 1.5", 0x0220D, edp(5), 0x09, S, E,
         V{"0220Dh eDP_CONFIGURATION_CAP",
           "0 ALTERNATE_SCRAMBLER_RESET_CAPABLE=1 This is an eDP device that may use the eDP alternate "
           "scrambler reset value of FFFEh.",
           "3 DPCD_DISPLAY_CONTROL_CAPABLE=1 Display Control registers located within the eDP-specific range "
           "of DPCD 00700h through 0074Fh are enabled."}},
        {"eDP configuration, empty text of 00h", 0x0220D, dp(4), 0x00, S, E,
         V{"0220Dh eDP_CONFIGURATION_CAP", "0 ALTERNATE_SCRAMBLER_RESET_CAPABLE=0",
           "3 DPCD_DISPLAY_CONTROL_CAPABLE=0"}},
        {"eDP configuration under eDP 1.4, test S", 0x0220D, edp(2), 0x09, S, S,
         V{"0220Dh eDP_CONFIGURATION_CAP"}},
        {"color format change under eDP 1.5, test S", 0x02219, edp(5), 0x01, S, S,
         V{"02219h DYNAMIC_COLOR_FORMAT_SUPPORT",
           "0 0 FRAME_SYNCHRONOUS_COLOR_FORMAT_SUPPORTED=1 Sink device pixel processing shall change to the "
           "new setting"}},
        {"color format change under eDP 1.4b, test S", 0x02219, edp(4), 0x01, S, S,
         V{"02219h DYNAMIC_COLOR_FORMAT_SUPPORT"}},
        // The pattern bytes: one register name, the field tells the bits.
        {"first pattern byte", 0x02230, dp(8), 0xA5, S, E,
         V{"02230h TEST_264BIT_CUSTOM_PATTERN", "7:0 TEST_264BIT_CUSTOM_PATTERN_VALUE7:0=A5h"}},
        {"last pattern byte", 0x02250, dp(7), 0x01, S, E,
         V{"02250h TEST_264BIT_CUSTOM_PATTERN", "7:0 TEST_264BIT_CUSTOM_PATTERN_VALUE263:256=01h"}},
        {"pattern byte before DP 2.0", 0x0223F, dp(6), 0x01, S, E, V{"0223Fh TEST_264BIT_CUSTOM_PATTERN"}},
        {"continuous pattern for 60 s", 0x02252, dp(7), 0x05, S, E,
         V{"02252h CONTINUOUS_264BIT_PATTERN_FROM_DPRX_AUX_CH_CTRL",
           "0 CONTINUOUS_264BIT_PATTERN_FROM_DPRX_AUX_CH_EN=1 Enable continuous transmission of the 80-bit "
           "pattern programmed",
           "2:1 DURATION_CTRL=2 60sec"}},
        // Aggregation of two decoders in one byte.
        {"decoders 2 and 3", 0x02271, dp(8), 0x65, S, E,
         V{"02271h DSC_MAX_SLICE_COUNT_AND_AGGREGATION_1",
           "0 DSC Decoder 2 Maximum Slice Count=1 Four slices",
           "3:1 DSC Decoder 2 Aggregation Support=2 Aggregation with the other DSC decoder(s) is not "
           "supported",
           "4 DSC Decoder 3 Maximum Slice Count=0 Two slices",
           "7:5 DSC Decoder 3 Aggregation Support=3 Aggregation with the other DSC decoder(s) is not "
           "supported"}},
        {"decoder 1 aggregating with decoder 0", 0x02270, dp(8), 0x10, S, E,
         V{"02270h DSC_MAX_SLICE_COUNT_AND_AGGREGATION_0", "0 DSC Decoder 0 Maximum Slice Count=0 Two slices",
           "3:1 DSC Decoder 0 Aggregation Support=0 Aggregation with the other DSC decoder(s) is not "
           "supported",
           "4 DSC Decoder 1 Maximum Slice Count=1 Four slices",
           "7:5 DSC Decoder 1 Aggregation Support=0 Aggregation with the DSC decoder N is supported"}},

        // Margining capability, control and status: DP 2.1 only, either coding.
        {"capability under DP 2.0", 0x02300, dp(7, 1), 0xFF, S, E, V{"02300h RX_LANE_MARGINING_CAPABILITY"}},
        {"capability under DP 2.1", 0x02300, dp(8, 0), 0xB7, S, E,
         V{"02300h RX_LANE_MARGINING_CAPABILITY",
           "1:0 RECEIVER_LANE_MARGINING_MODES=3 HW and SW modes are both supported.",
           "2 MULTI-LANE_MARGINING=1 All active lanes may be tested simultaneously.",
           "4:3 INDEPENDENT_HIGH_LOW_VOLTAGE_MARGIN=2 DPRX returns both the high and low voltage margins.",
           "5 TIME_MARGINING_CAPABILITY=1 Time Margining is supported",
           "6 DESTRUCTIVE_TIME_MARGINING=0 Non-destructive (shall not cause bit errors on the link).",
           "7 MARGIN_ALL_RATES=1 RX Lane Margining is available for all DPRX-supported bit rates."}},
        {"BER contours", 0x02307, dp(8, 1), 0x92, S, E,
         V{"02307h RX_LANE_MARGINING_CAPABILITY", "3:0 MINIMUM_BER_LEVEL_CONTOUR_SUPPORT=2",
           "7:4 MAXIMUM_BER_LEVEL_CONTOUR_SUPPORT=9"}},
        {"HW test on all lanes", 0x02308, dp(8, 1), 0x3F, S, E,
         V{"02308h RX_HW_LANE_MARGINING_CONTROL", "0 HW_TEST_START=1 Initiate a new margin test",
           "3:1 HW_MODE_LANE_SELECT=7 Test runs on all active lanes.",
           "4 HW_MODE_VOLTAGE_OR_TIMING_TEST=1 Perform a Timing Margin test",
           "5 HW_MODE_MARGIN_DIRECTION=1 Enables the High Voltage / Right Timing Margin test."}},
        {"HW lane select reserved", 0x02308, dp(8, 0), 0x0A, S, E,
         V{"02308h RX_HW_LANE_MARGINING_CONTROL", "0 HW_TEST_START=0 Do not initiate a new margin test.",
           "3:1 HW_MODE_LANE_SELECT=5 RESERVED",
           "4 HW_MODE_VOLTAGE_OR_TIMING_TEST=0 Perform a Voltage Margin test",
           "5 HW_MODE_MARGIN_DIRECTION=0 Enables the Low Voltage / Left Timing Margin test."}},
        {"HW control under DP 2.0", 0x02308, dp(7, 0), 0x3F, S, E, V{"02308h RX_HW_LANE_MARGINING_CONTROL"}},
        {"HW control under eDP 1.5", 0x02309, edp(5), 0x1F, S, E, V{"02309h RX_HW_LANE_MARGINING_CONTROL"}},
        {"SW control: names repeat, texts differ", 0x0230A, dp(8), 0x87, S, E,
         V{"0230Ah RX_SW_LANE_MARGINING_CONTROL", "0 BER_LEVEL_CONTOUR=1 Initiate a new SW margin command.",
           "3:1 ENABLE_OPTIONAL_VOLTAGE_OFFSET_RANGE=3 Lane 3.",
           "4 BER_LEVEL_CONTOUR=0 Perform a Voltage Margin test",
           "5 ENABLE_OPTIONAL_VOLTAGE_OFFSET_RANGE=0 Enables the Low Voltage / Left Timing Margin test.",
           "7:6 SW_MODE_RX_LANE_MARGINING_ERROR_COUNTER=2 Start error counter, continuing from last value."}},
        {"SW control under DP 1.4a", 0x0230A, dp(6), 0x87, S, E, V{"0230Ah RX_SW_LANE_MARGINING_CONTROL"}},
        {"SW offset and range", 0x0230B, dp(8), 0x81, S, E,
         V{"0230Bh RX_SW_LANE_MARGINING_CONTROL", "0 VOLTAGE_OFFSET/TIME_OFFSET=1",
           "7 ENABLE_OPTIONAL_VOLTAGE_OFFSET_RANGE=1 Enables the optional DPRX extended voltage margin "
           "offset "
           "range"}},
        {"status", 0x0230C, dp(8), 0xFE, S, E, V{"0230Ch RX_LANE_MARGINING_STATUS", "1:0 MARGIN_STATUS=2"}},
        {"status under DP 2.0", 0x0230C, dp(7), 0x02, S, E, V{"0230Ch RX_LANE_MARGINING_STATUS"}},
        {"high/right margin of lane 2", 0x02311, dp(8), 0xFF, S, E,
         V{"02311h RX_HW_LANE_MARGINING_RESULTS", "6:0 HIGH_RIGHT_MARGIN_LANE2=7Fh",
           "7 HIGH_RIGHT_MARGIN_EXCEEDS_MAX_OFFSET_LANE2=1 High voltage/Right timing margin exceed"}},
        {"low/left margin of lane 3", 0x02314, dp(8, 1), 0x05, S, E,
         V{"02314h RX_HW_LANE_MARGINING_RESULTS", "6:0 LOW_LEFT_MARGIN_LANE3=05h",
           "7 LOW_LEFT_MARGIN_EXCEEDS_MAX_OFFSET_LANE3=0 Low voltage/Left timing margin does not exceed"}},
        {"SW error counts, lanes 2 and 3", 0x02316, dp(8), 0x3C, S, E,
         V{"02316h RX_SW_MARGIN_ERR_LANE0_3", "3:0 RX_SW_MARGIN_ERR_LANE3=C",
           "7:4 RX_SW_MARGIN_ERR_LANE1=3"}},
    };
    // Each failure is reported under its case name and the loop continues, so one run shows all
    // the accesses that changed.
    for (const DpcdAccessCase& c : cases)
        EXPECT_EQ(c.expected, describe(c)) << c.name;
}

// Goes through all eight decoders and all eight values of their 3-bit fields, where the access
// cases above only sample a few. The text depends on whether the value equals the decoder's own
// number, so each decoder needs a list with the exception in a different place.
TEST(DpcdExtendedCapabilityMarginingRows, AggregationTextPerDecoder) {
    const std::string alone = "Aggregation with the other DSC decoder(s) is not supported";
    const std::string other = "Aggregation with the DSC decoder N is supported";
    for (int decoder = 0; decoder < 8; ++decoder) {
        // Two decoders share a byte, the even one in the low half and the odd one in the high
        // half. Decoder 5 is therefore at 02272h in bits 7:5, and decoder 4 at the same address in
        // bits 3:1.
        const uint32_t address = 0x02270 + decoder / 2;
        const int lsb = decoder % 2 ? 5 : 1;
        const DpcdFieldRecord* f = field(address, lsb + 2, lsb);
        // The field is read right below, so a missing one has to end the test here.
        ASSERT_TRUE(f);
        EXPECT_EQ("DSC Decoder " + std::to_string(decoder) + " Aggregation Support", f->name);
        // For decoder 5, value 5 must read as not supported and the other seven values as
        // supported. The access case for 02270h agrees: value 0 is not supported for decoder 0 but
        // supported for decoder 1.
        for (uint32_t v = 0; v < 8; ++v)
            EXPECT_EQ(int(v) == decoder ? alone : other, dpcdValueText(*f, v)) << decoder << " " << v;
    }
}

TEST(DpcdExtendedCapabilityMarginingRows, PatternFieldNames) {
    // 33 bytes of eight bits make up the 264 bits of the pattern.
    for (uint32_t i = 0; i < 33; ++i) {
        const DpcdRegisterEntry& r = row(0x02230 + i);
        SCOPED_TRACE(r.address);
        EXPECT_STREQ("TEST_264BIT_CUSTOM_PATTERN", r.records[0].name);
        // Byte i covers bits 8i+7 down to 8i. The first is named VALUE7:0, and the last, with i =
        // 32 at 02250h, is named VALUE263:256.
        const std::string name =
            "TEST_264BIT_CUSTOM_PATTERN_VALUE" + std::to_string(8 * i + 7) + ":" + std::to_string(8 * i);
        EXPECT_EQ(name, r.fields[0].name);
        // The end record must follow at once, so each pattern byte has exactly one field.
        EXPECT_TRUE(dpcdIsEndRecord(r.fields[1]));
    }
}

// Fixes the complete set of rows from 02200h up to 02FFFh. The other tests visit chosen addresses
// or whatever rows exist, so this is the one that notices an added or lost row.
TEST(DpcdExtendedCapabilityMarginingRows, RowsOfTheRanges) {
    std::vector<uint32_t> listed;
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    for (int i = 0; i < dpcdRowCount(); ++i)
        if (rows[i].address >= 0x02200 && rows[i].address <= 0x02FFF)
            listed.push_back(rows[i].address);
    // The list is built in ascending order to match the table's own, since comparing vectors
    // checks the order too.
    std::vector<uint32_t> expected;
    // The condition keeps 104 addresses: 26 up to 02219h, 35 for the pattern and its controls, 20
    // for DSC and 23 for margining. A row above 02316h would still be collected in listed and make
    // the comparison fail.
    for (uint32_t a = 0x02200; a <= 0x02316; ++a)
        if (a <= 0x02219 || (a >= 0x02230 && a <= 0x02252) || (a >= 0x02260 && a <= 0x02273) || a >= 0x02300)
            expected.push_back(a);
    EXPECT_EQ(expected, listed);
    // The samples are the addresses at the edges of each gap, where a block that is one row too
    // long would show first. An absent row gives an empty result, unlike a row whose masks do not
    // match, which still gives its head.
    for (uint32_t a : {0x0221Au, 0x0222Fu, 0x02253u, 0x0225Fu, 0x02274u, 0x022FFu, 0x02317u, 0x02FFFu})
        EXPECT_TRUE(describe(a, dp(8, 1), 0xFF).empty()) << std::hex << a;
}

} // namespace
