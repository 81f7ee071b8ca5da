// The DPCD rows of the device-specific fields and SET_POWER, the eDP display
// control and the event status indicators: which rows are one object, and
// accesses as the DisplayPort AUX decoder makes them.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the DPCD table rows at 00300h to 007FFh and 02000h to 021FFh in four ways: which rows
// point at the same objects, which version and coding masks they carry, what text an access to
// them decodes to, and which addresses have a row at all. The sharing test fetches single rows
// with row() and compares pointers, while the mask and address tests walk the whole table through
// dpcdRowsInOrder() and dpcdRowCount(). The access test goes through describe(), so it covers
// lookup, mask choice, bit extraction and value texts in one pass. The tests keep no state between
// them and can run in any order.
TEST(DpcdDeviceEdpEventRows, SharedObjects) {
    // The sink and branch blocks are the source block under other addresses.
    for (uint32_t lo = 0; lo <= 0x0B; ++lo) {
        // The trace is added to each failure message inside this scope and prints the offset in
        // decimal, so offset 0Bh shows up as 11.
        SCOPED_TRACE(lo);
        for (uint32_t block : {0x400u, 0x500u}) {
            // Both sides are pointers, so this compares identity and not content. A block with
            // equal text but its own copy of the records would fail.
            EXPECT_EQ(row(0x300 + lo).records, row(block + lo).records);
            EXPECT_EQ(row(0x300 + lo).fields, row(block + lo).fields);
        }
    }
    // The three OUI bytes share one field list. Together with the loop above this makes nine rows
    // on one list, three in each of the three blocks.
    for (uint32_t a : {0x00301u, 0x00302u})
        EXPECT_EQ(row(0x00300).fields, row(a).fields);
    // The six bytes of the identification string, 00303h to 00308h, are tied to the first of them.
    // The bytes from 00309h on are left out because their fields differ: 00309h, for instance,
    // splits into two revision nibbles.
    for (uint32_t a = 0x00304; a <= 0x00308; ++a)
        EXPECT_EQ(row(0x00303).fields, row(a).fields);
    // Sharing a field list does not imply sharing the register record. Both of these rows print
    // IEEE_OUI, yet each has a record of its own.
    EXPECT_NE(row(0x00300).records, row(0x00301).records);

    // The further DSC streams: one field list, each its own register name.
    EXPECT_EQ(row(0x02013).fields, row(0x02014).fields);
    // With the line before, this puts 02013h, 02014h and 02015h on one list. The main stream at
    // 02011h could not join them, since its bit 0 is spelled "RC Buffer Under-run" and theirs "RC
    // Buffer Underrun".
    EXPECT_EQ(row(0x02013).fields, row(0x02015).fields);
    // The register name sits in the record, so rows with different names need different records
    // even when the fields are the same object.
    EXPECT_NE(row(0x02013).records, row(0x02014).records);

    // One text list for the two receive ports, one for the backlight enables.
    EXPECT_EQ(row(0x0200F).fields[0].texts, row(0x0200F).fields[1].texts);
    // The indexes count fields in list order, not bits. In 00701h the two agree for the first
    // entries, so fields[1] and fields[2] are bits 1 and 2. A field inserted before them would
    // shift what these lines compare.
    EXPECT_EQ(row(0x00701).fields[1].texts, row(0x00701).fields[2].texts);
    EXPECT_EQ(row(0x00701).fields[1].texts, row(0x00702).fields[1].texts);

    // Equal register records written out per row stay records of their own.
    EXPECT_NE(row(0x0072B).records, row(0x0072C).records);
    EXPECT_NE(row(0x0072E).records, row(0x0072F).records);
    EXPECT_NE(row(0x02008).records, row(0x0200A).records);

    // A list of one empty text is the shared empty row.
    EXPECT_EQ(emptyRow(), row(0x00733).fields[0].texts);
    // The count stays 1 although the text is empty. Value 0 therefore finds a text with nothing in
    // it and value 1Fh finds none, and the access cases below show that both print the bare
    // number.
    EXPECT_EQ(1, row(0x00733).fields[0].textCount);
    EXPECT_EQ(emptyRow(), row(0x02026).fields[1].texts);
}

// Walks the whole table and checks the masks on the register records and on the fields alike. In a
// version mask, bit n stands for the version that dp(n) or edp(n) selects, so the accepted masks
// state the first version in which an entry is valid. If the ranges held no rows this would pass
// without checking anything; RowsOfTheRanges is what pins down that they are there.
TEST(DpcdDeviceEdpEventRows, MasksOfTheRanges) {
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const DpcdRegisterEntry& r = rows[i];
        // SET_POWER at 00600h falls into this half, so it is held to the DP-only masks like the
        // identification blocks.
        const bool device = r.address >= 0x00300 && r.address <= 0x006FF;
        const bool edp = r.address >= 0x00700 && r.address <= 0x007FF;
        // Rows of other ranges are skipped, and that includes the event status rows from 02002h
        // on, whose masks vary from field to field and are covered by the access cases instead.
        if (!device && !edp)
            continue;
        SCOPED_TRACE(r.address);
        // One check serves both record kinds, because register records and field records carry the
        // same three masks. It captures by reference so that it can read the kind of range the
        // current row belongs to.
        auto check = [&](uint32_t dpMask, uint32_t edpMask, uint32_t coding) {
            // Bit 0 of the coding mask is 8b/10b and bit 1 is 128b/132b, so 3 means that the entry
            // holds under either link coding.
            EXPECT_EQ(3u, coding);
            if (device) {
                // With no eDP bit set, a field here can match an eDP version only through the
                // field test E, which falls back on the DP mask. The two eDP 1.2 cases for 00600h
                // show the difference: test E yields the field and test S yields the head alone.
                EXPECT_EQ(0u, edpMask);
                // 1FEh sets bits 1 to 8, which is DP 1.1a onwards, and 1FCh drops bit 1 as well.
                // This is why the OUI bytes have a field under dp(1) while the identification
                // string at 00303h has none there.
                EXPECT_TRUE(dpMask == 0x1FE || dpMask == 0x1FC);
            } else {
                EXPECT_EQ(0u, dpMask);
                // 7Fh sets bits 0 to 6, so such an entry is valid from eDP 1.2 on. 7Ch starts at
                // bit 2, which is eDP 1.4: 00704h shows its region fields under edp(2) but not
                // under edp(1).
                EXPECT_TRUE(edpMask == 0x7F || edpMask == 0x7C);
            }
        };
        // Register records are counted by recordCount, while the field list below has no count and
        // ends at an end record.
        for (uint32_t j = 0; j < r.recordCount; ++j)
            check(r.records[j].dpMask, r.records[j].edpMask, r.records[j].codingMask);
        // The first record is tested before any count is known, so each row in these ranges must
        // have a field list, if only one that starts with its end record.
        for (const DpcdFieldRecord* f = r.fields; !dpcdIsEndRecord(*f); ++f)
            check(f->dpMask, f->edpMask, f->codingMask);
    }
}

// Decodes single accesses and compares the complete output. The first expected line is the head,
// made of the address and the register name, and each following line is one field with its bits,
// name, value and text. The head appears even when the masks leave no field, so a vector of one
// string means that the row was found but nothing in it applies to the chosen version.
TEST(DpcdDeviceEdpEventRows, Accesses) {
    using V = std::vector<std::string>;
    // Short names for the two mask tests keep each case readable as a table row. The first one in
    // a case applies to the register record and the second to the fields.
    const DpcdTest S = DpcdTest::S, E = DpcdTest::E;
    // Each case gives a name, address, version, data byte, the two tests and the expected lines.
    // Data FAh at 00600h is 11111010 in binary; its low three bits are 2, which reads as D3, and
    // the upper five belong to no field and are dropped. The number format belongs to the field
    // and not to its width: bits 7:4 print as A for data A7h at 00409h, but as 12 for data C3h at
    // 00704h.
    const DpcdAccessCase cases[] = {
        // Identification blocks.
        {"sink OUI byte", 0x00401, dp(2), 0x4A, S, E, V{"00401h IEEE_OUI", "7:0 IEEE_OUI=4Ah"}},
        {"branch OUI byte", 0x00501, dp(2), 0x4A, S, E, V{"00501h IEEE_OUI", "7:0 IEEE_OUI=4Ah"}},
        {"identification string byte", 0x00405, dp(8), 0x41, S, E,
         V{"00405h Device Identification String", "7:0 Device Identification String=41h"}},
        {"source revision nibbles", 0x00309, dp(5), 0x23, S, E,
         V{"00309h Device Identification String", "3:0 Hardware Minor Revision=3",
           "7:4 Hardware Major Revision=2"}},
        {"sink revision nibbles", 0x00409, dp(5), 0xA7, S, E,
         V{"00409h Device Identification String", "3:0 Hardware Minor Revision=7",
           "7:4 Hardware Major Revision=A"}},
        {"branch revision nibbles", 0x00509, dp(5), 0x10, S, E,
         V{"00509h Device Identification String", "3:0 Hardware Minor Revision=0",
           "7:4 Hardware Major Revision=1"}},
        {"firmware minor", 0x0050B, dp(5), 0x99, S, E,
         V{"0050Bh Firmware/Software Minor Revision", "7:0 Firmware/Software Minor Revision=99h"}},
        {"DP 1.0: head only", 0x00300, dp(0), 0x12, S, E, V{"00300h IEEE_OUI"}},
        {"DP 1.1a: OUI fields", 0x00500, dp(1), 0x12, S, E, V{"00500h IEEE_OUI", "7:0 IEEE_OUI=12h"}},
        {"DP 1.1a: no identification field", 0x00303, dp(1), 0x41, S, E,
         V{"00303h Device Identification String"}},
        // SET_POWER.
        {"D0", 0x00600, dp(2), 0x01, S, E,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE", "2:0 SET_POWER_STATE=1 Set local Sink device and all "
                                                    "downstream Sink devices to D0 (normal operation mode)"}},
        {"D3, bits 7:3 in no field", 0x00600, dp(8), 0xFA, S, E,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE", "2:0 SET_POWER_STATE=2 Set local Sink device and all "
                                                    "downstream Sink devices to D3 (power-down mode)"}},
        {"Main-Link D3", 0x00600, dp(1), 0x05, S, E,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE",
           "2:0 SET_POWER_STATE=5 Set Main-Link for local Sink device and all "
           "downstream Sink devices to D3 (power-down mode)"}},
        {"reserved value", 0x00600, dp(1), 0x04, S, E,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE", "2:0 SET_POWER_STATE=4 RESERVED"}},
        {"eDP 1.2, test E: the DP mask stands in", 0x00600, edp(0), 0x07, S, E,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE", "2:0 SET_POWER_STATE=7 RESERVED"}},
        {"eDP 1.2, test S: no field", 0x00600, edp(0), 0x07, E, S,
         V{"00600h SET_POWER & SET_DP_PWR_VOLTAGE"}},
        // eDP display control.
        {"eDP-only under DP 2.1", 0x00700, dp(8), 0x00, S, E, V{"00700h EDP_DPCD_REV"}},
        {"revision under eDP 1.2", 0x00700, edp(0), 0x00, S, E,
         V{"00700h EDP_DPCD_REV", "7:0 EDP_DPCD_REV=00h eDP v1.1 or lower"}},
        {"revision past the named ones", 0x00700, edp(5), 0x06, S, E,
         V{"00700h EDP_DPCD_REV", "7:0 EDP_DPCD_REV=06h RESERVED"}},
        {"regions before eDP 1.4", 0x00704, edp(1), 0xC3, S, E, V{"00704h EDP_GENERAL_CAPABILITY_3"}},
        {"regions from eDP 1.4", 0x00704, edp(2), 0xC3, S, E,
         V{"00704h EDP_GENERAL_CAPABILITY_3", "3:0 X_REGION_CAP=3", "7:4 Y_REGION_CAP=12"}},
        {"regional brightness in decimal under eDP 1.5", 0x00741, edp(5), 0xC8, S, E,
         V{"00741h REGIONAL_BACKLIGHT_BRIGHTNESS_", "7:0 Region Index Offset+0 Backlight Brightness=200"}},
        {"bits 6:4 of the display control in no field", 0x00720, edp(3), 0x71, S, E,
         V{"00720h EDP_DISPLAY_CONTROL", "0 BACKLIGHT_ENABLE=1 Enable the display backlight",
           "1 BLACK_VIDEO_ENABLE=0 Power-on default value", "2 FRC_ENABLE=0 Power-on default value",
           "3 COLOR_ENGINE_ENABLE=0 Power-on default value",
           "7 VBLANK_BACKLIGHT_UPDATE_ENABLE=0 Power-on default value"}},
        {"the shared backlight enable text", 0x00701, edp(4), 0x06, S, E,
         V{"00701h EDP_GENERAL_CAPABILITY_1",
           "0 TCON_BACKLIGHT_ADJUSTMENT_CAPABLE=0 Indicates that the BL_PWM_DIM eDP connector pin directly "
           "controls the backlight controller (the TCON is bypassed)",
           "1 BACKLIGHT_PIN_ENABLE_CAPABLE=1 Sink device supports display backlight enable",
           "2 BACKLIGHT_AUX_ENABLE_CAPABLEE=1 Sink device supports display backlight enable",
           "3 PANEL_SELF_TEST_PIN_ENABLE_CAPABLE=0", "4 PANEL_SELF_TEST_AUX_ENABLE_CAPABLE=0",
           "5 FRC_ENABLE_CAPABLE=0", "6 COLOR_ENGINE_CAPABLE=0",
           "7 SET_POWER_CAPABLE=0 SET_POWER_STATE field in the SET_POWER & SET_DP_PWR_VOLTAGE register has "
           "no "
           "effect on the panel"}},
        {"brightness MSB", 0x00722, edp(2), 0x80, S, E,
         V{"00722h EDP_BACKLIGHT_BRIGHTNESS", "7:0 EDP_BACKLIGHT_BRIGHTNESS_MSB=80h"}},
        {"brightness LSB under the same name", 0x00723, edp(2), 0x01, S, E,
         V{"00723h EDP_BACKLIGHT_BRIGHTNESS", "7:0 EDP_BACKLIGHT_BRIGHTNESS_LSB=01h"}},
        {"fault text", 0x00727, edp(0), 0xFD, S, E,
         V{"00727h EDP_BACKLIGHT_CONTROL_STATUS", "1:0 Fault Condition=1 A backlight fault condition"}},
        {"fault value past two texts", 0x00727, edp(0), 0x02, S, E,
         V{"00727h EDP_BACKLIGHT_CONTROL_STATUS", "1:0 Fault Condition=2"}},
        {"one empty text: 00h", 0x00733, edp(0), 0x00, S, E,
         V{"00733h EDP_DBC_MAXIMUM_BRIGHTNESS_SET", "4:0 The percentage value=00h"}},
        {"one empty text: past it", 0x00733, edp(0), 0xFF, S, E,
         V{"00733h EDP_DBC_MAXIMUM_BRIGHTNESS_SET", "4:0 The percentage value=1Fh"}},
        {"frequency limit LSB", 0x0072F, edp(1), 0xFF, S, E,
         V{"0072Fh EDP_BACKLIGHT_FREQ_CAP_MAX", "1:0 EDP_BACKLIGHT_FREQ_CAP_MAX_LSB [1:0]=3"}},
        // Event status indicators.
        {"test request up to DP 2.0", 0x02003, dp(7), 0x02, S, E,
         V{"02003h DEVICE_SERVICE_IRQ_VECTOR_ESI0", "0 REMOTE_CONTROL_COMMAND_PENDING=0",
           "1 AUTOMATED_TEST_REQUEST=1 Source device must read DPCD Addresses 00218h through 002BFh for the "
           "requested link test",
           "2 CP_IRQ=0", "3 MCCS_IRQ=0", "4 DOWN_REQ_MSG_RDY=0", "5 UP_REQ_MSG_RDY=0",
           "6 SINK_SPECIFIC_IRQ=0"}},
        {"no test request under DP 2.1", 0x02003, dp(8), 0x82, S, E,
         V{"02003h DEVICE_SERVICE_IRQ_VECTOR_ESI0", "0 REMOTE_CONTROL_COMMAND_PENDING=0", "2 CP_IRQ=0",
           "3 MCCS_IRQ=0", "4 DOWN_REQ_MSG_RDY=0", "5 UP_REQ_MSG_RDY=0", "6 SINK_SPECIFIC_IRQ=0"}},
        {"tunneling IRQ under DP 2.1", 0x02005, dp(8), 0xE0, S, E,
         V{"02005h LINK_SERVICE_IRQ_VECTOR_ESI0", "0 RX_CAP_CHANGED=0", "1 LINK_STATUS_CHANGED=0",
           "2 STREAM_STATUS_CHANGED=0", "3 HDMI_LINK_STATUS_CHANGED=0", "4 CONNECTED_OFF_ENTRY_REQUESTED=0",
           "5 DP_TUNNELING_IRQ=1 Upstream device shall read the DP_TUNNELING_STATUS register"}},
        {"no tunneling IRQ under eDP 1.5, test E", 0x02005, edp(5), 0x21, S, E,
         V{"02005h LINK_SERVICE_IRQ_VECTOR_ESI0",
           "0 RX_CAP_CHANGED=1 Upstream device must read the Receiver Capability field",
           "1 LINK_STATUS_CHANGED=0", "2 STREAM_STATUS_CHANGED=0", "3 HDMI_LINK_STATUS_CHANGED=0",
           "4 CONNECTED_OFF_ENTRY_REQUESTED=0"}},
        {"sink count under eDP 1.3, test E", 0x02002, edp(1), 0xC5, S, E,
         V{"02002h SINK_COUNT_ESI", "5:0 SINK_COUNT [5:0]=05h", "6 CP_READY=1 Sink devices are CP-capable",
           "7 SINK_COUNT [7]=1"}},
        {"sink count under eDP 1.3, test S", 0x02002, edp(1), 0xC5, E, S, V{"02002h SINK_COUNT_ESI"}},
        {"PSR state with its en dash", 0x02008, dp(8), 0x01, S, E,
         V{"02008h SINK DEVICE PANEL SELF REFRESH STATUS",
           "2:0 SINK DEVICE SELF REFRESH STATUS=1 PSR_State 1: Sink device Transition to PSR active \u2013 "
           "capture "
           "and display"}},
        {"PSR internal error", 0x02008, edp(2), 0xFF, S, E,
         V{"02008h SINK DEVICE PANEL SELF REFRESH STATUS",
           "2:0 SINK DEVICE SELF REFRESH STATUS=7 SINK DEVICE "
           "INTERNAL ERROR"}},
        {"PSR status before DP 2.1", 0x02008, dp(7), 0x01, S, E,
         V{"02008h SINK DEVICE PANEL SELF REFRESH STATUS"}},
        {"re-sync counts reserved", 0x02009, dp(8), 0x9F, S, E,
         V{"02009h SINK DEVICE PANEL SELF REFRESH STATUS", "3:0 Max Re-sync Frame Count=F RESERVED",
           "7:4 Last Actual Synchronization Latency in Sink=9 RESERVED"}},
        {"more than eight frames", 0x02009, dp(8), 0x08, S, E,
         V{"02009h SINK DEVICE PANEL SELF REFRESH STATUS",
           "3:0 Max Re-sync Frame Count=8 Maximum number of frames for the Sink device to synchronize is "
           "more "
           "than 8 frames",
           "7:4 Last Actual Synchronization Latency in Sink=0 Synchronized to the 1st frame received"}},
        {"both receive ports on one text list", 0x0200F, dp(2), 0x02, S, E,
         V{"0200Fh SINK_STATUS_ESI", "0 RECEIVE_PORT_0_STATUS=0 Sink device is out of synchronization",
           "1 RECEIVE_PORT_1_STATUS=1 Sink device is in synchronization"}},
        {"third DSC stream reads as the second", 0x02014, dp(8), 0x05, S, E,
         V{"02014h DSC_STATUS_MSO_3", "0 RC Buffer Underrun=1 Buffer under-run",
           "1 RC Buffer Overflow=0 No error", "2 Chunk Length Error=1 Chunk Length error"}},
        {"main DSC stream under DP 2.0", 0x02011, dp(7), 0x02, S, E,
         V{"02011h SINK_STATUS_ESI", "0 RC Buffer Under-run=0 No error",
           "1 RC Buffer Overflow=1 Buffer overflow", "2 Chunk Length Error=0 No error"}},
        {"PR errors under eDP 1.5, test E", 0x02020, edp(5), 0x0F, S, E,
         V{"02020h PANEL REPLAY ERROR STATUS", "0 ACTIVE FRAME CRC ERROR=1 Active Frame CRC mismatch.",
           "1 RFB STORAGE ERROR=1 Internal error.", "2 VSC SDP for PR UNCORRECTABLE ERROR=1 VSC SDP error.",
           "3 ADAPTIVE SYNC SDP MISSING AND NOT DISABLED=1 Adaptive-Sync SDP v2 is missing and not "
           "disabled"}},
        {"PR errors under eDP 1.5, test S", 0x02020, edp(5), 0x00, E, S,
         V{"02020h PANEL REPLAY ERROR STATUS", "2 VSC SDP for PR UNCORRECTABLE ERROR=0 No VSC SDP error.",
           "3 ADAPTIVE SYNC SDP MISSING AND NOT DISABLED=0"}},
        {"PR errors under eDP 1.4", 0x02020, edp(2), 0x0F, S, E, V{"02020h PANEL REPLAY ERROR STATUS"}},
        {"PR state alone under DP 2.0", 0x02022, dp(7), 0x3F, S, E,
         V{"02022h SINK DEVICE PR AND FRAME LOCK STATUS",
           "2:0 ACTIVE FRAME CRC ERROR=7 DP Sink device internal error"}},
        {"PR state and frame lock under eDP 1.5", 0x02022, edp(5), 0x29, S, E,
         V{"02022h SINK DEVICE PR AND FRAME LOCK STATUS", "2:0 ACTIVE FRAME CRC ERROR=1 RESERVED",
           "4:3 SINK FRAME LOCKED=1 Sink device is coasting, using the VTotal target.",
           "5 SINK FRAME LOCKED STATUS VALID=1 DPCD 02022h[4:3] is valid"}},
        {"divider valid flag with texts", 0x02025, dp(8), 0x85, S, E,
         V{"02025h SINK DEVICE PR AND FRAME LOCK STATUS", "6:0 DIVIDER=05h",
           "7 INVALID=1 Invalid DPCD 02025h[6:0] value (default)."}},
        {"its twin past one empty text", 0x02026, dp(8), 0x85, S, E,
         V{"02026h SINK DEVICE PR AND FRAME LOCK STATUS", "6:0 DIVIDER=05h", "7 INVALID=1"}},
    };
    // The vectors are compared whole, so a missing line, an extra line or a changed order fails
    // the case. EXPECT_EQ lets the loop go on after a failure, and the case name tells which
    // access went wrong.
    for (const DpcdAccessCase& c : cases)
        EXPECT_EQ(c.expected, describe(c)) << c.name;
}

// Pins down the exact set of addresses in both ranges, so that a row which was added, lost or
// listed twice is noticed even if no other test touches it.
TEST(DpcdDeviceEdpEventRows, RowsOfTheRanges) {
    std::vector<uint32_t> listed;
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const uint32_t a = rows[i].address;
        // The bounds are wider than the outermost expected rows. A stray row at 007FFh or 02000h
        // would thus be listed and break the comparison.
        if ((a >= 0x00300 && a <= 0x007FF) || (a >= 0x02000 && a <= 0x021FF))
            listed.push_back(a);
    }
    // Addresses are appended in ascending order, because the vector comparison below also checks
    // the order in which the table lists its rows.
    std::vector<uint32_t> expected;
    // Each block contributes twelve rows, offsets 00h to 0Bh, which makes 36.
    for (uint32_t block : {0x300u, 0x400u, 0x500u})
        for (uint32_t a = block; a <= block + 0x0B; ++a)
            expected.push_back(a);
    expected.push_back(0x00600);
    // This leaves 24 rows: five at 00700h to 00704h and 19 from 00720h on. The second group is
    // 00720h to 00728h, 0072Ah to 0072Fh, 00732h, 00733h, 00740h and 00741h.
    for (uint32_t a = 0x00700; a <= 0x00741; ++a)
        if (a <= 0x00704 ||
            (a >= 0x00720 && a != 0x00729 && a != 0x00730 && a != 0x00731 && !(a >= 0x00734 && a <= 0x0073F)))
            expected.push_back(a);
    // This adds 25 rows: 02002h to 02015h without a gap, then 02020h, 02022h and 02024h to 02026h.
    for (uint32_t a = 0x02002; a <= 0x02026; ++a)
        if (a <= 0x02015 || a == 0x02020 || a == 0x02022 || a >= 0x02024)
            expected.push_back(a);
    EXPECT_EQ(expected, listed);
    // Addresses between the rows yield no description.
    for (uint32_t a :
         {0x0030Cu, 0x003FFu, 0x0040Cu, 0x0050Cu, 0x00601u, 0x006FFu, 0x00705u, 0x0071Fu, 0x00729u, 0x00730u,
          0x00742u, 0x007FFu, 0x02000u, 0x02001u, 0x02016u, 0x02021u, 0x02023u, 0x02027u, 0x021FFu})
        EXPECT_TRUE(describe(a, dp(8), 0xFF).empty()) << std::hex << a;
}

} // namespace
