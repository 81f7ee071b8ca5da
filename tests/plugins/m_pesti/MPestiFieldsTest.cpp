// The field texts of discovery-payload and virtual-wire bytes as one table:
// values, masked fields, meanings that hang on the device class and on the
// lane width read before, and the record the header bytes fill.
#include "plugins/m_pesti/MPestiFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mpesti;

namespace {

// Feeds single payload bytes to the field routines, each taking a byte, a text slot and a
// PayloadInfo record. Some routines store facts in that record, and others choose their wording
// from facts already in it, so a test either presets the record or calls the routines in payload
// order. One test compares fixed texts, one follows the record as it fills, and the last holds the
// line-by-line routines to the same text and the same record changes.
struct FieldCase {
    const char* name;
    FieldText routine;
    int32_t byte;
    // Put into the record before the call, in place of the bytes that would have set them. The
    // lane width is the 3-bit code, not a lane count: 4 stands for x16.
    int32_t deviceClass, laneWidth;
    const char* text;
};

// A row passes only when the whole text matches, including bit-range labels, spacing and the
// newline after the last field. Rows that share a routine and a byte but differ in class or lane
// width show which meanings depend on the record.
TEST(MPestiFields, TextsOfEachByte) {
    // Most values are shifted down to bit 0, but some stay in place: 0xE3 gives AFU = E0h (0xE3 &
    // 0xE0) beside a count of 3 (0xE3 & 0x1F), and 0xE6 gives SMB_MUX_PRES = 2h from bit 1. Bits
    // can also steer each other's wording: in 0x87, bits 4:1 are 3 and bit 0 is 1, giving
    // "Fourth", while 0xA4 has bit 0 clear and reads "NA, Direct" whatever its order value of 2.
    // Order 15, from 0x1F, gets no bracketed name.
    const FieldCase cases[] = {
        {"version", kHeaderFields[0], 0x01, 0, 0, "[7:0]    PAYLOAD_VERSION = 01h\n"},
        {"class 0", kHeaderFields[1], 0x00, 0, 0, "[7:0]    DEVICE_CLASS = 00h(CEM Riser/Interposer)\n"},
        {"class other", kHeaderFields[1], 0x03, 0, 0, "[7:0]    DEVICE_CLASS = 03h(Reserved)\n"},
        {"payload size", kHeaderFields[2], 0x05, 0, 0, "[7:0]    STATIC_PAYLOAD_SIZE = 05h (40 bytes)\n"},
        {"virtual-wire counts", kHeaderFields[3], 0x21, 0, 0,
         "[7:4]    NUM_VIRTUAL_WIRE_OUTPUT BYTES = 2h (2 bytes)\n"
         "[3:0]    NUM_VIRTUAL_WIRE_INPUT BYTES = 1h (1 bytes)\n"},
        {"device id high", kHeaderFields[4], 0x12, 0, 0, "[15:8]   DEVICE_ID = 12h\n"},
        {"wires", kHeaderFields[9], 0x2D, 0, 0,
         "[7:4]    NUM_DST_WIRES = 2h (2 CBL_PRES Signals)\n[3]      AFU = 1b\n"
         "[2:0]    NUM_PICPWR_DST_WIRES = 5h\n"},
        {"endpoint count, AFU masked", kHeaderFields[10], 0xE3, 0, 0,
         "[7:5]    AFU = E0h\n[4:0]    NUM_EP_DESCRIPTORS = 03h (3 slots)\n"},
        {"endpoint byte 0", kEndpointFields[0], 0xE6, 0, 0,
         "[7:5]    SMB_UP_CH = 7h (D4B Connector)\n[4:2]    SMB_MUX_DCH = 1h (downstream channel 1)\n"
         "[1]      SMB_MUX_PRES = 2h (MUX exist)\n[0]      EP_PRES = 0h (Absent)\n"},
        {"endpoint byte 0, no mux", kEndpointFields[0], 0x01, 0, 0,
         "[7:5]    SMB_UP_CH = 0h (D1A Connector)\n[4:2]    SMB_MUX_DCH = 0h (NA, No Mux)\n"
         "[1]      SMB_MUX_PRES = 0h (No Mux)\n[0]      EP_PRES = 1h (Present)\n"},
        {"endpoint type", kEndpointFields[1], 0x29, 0, 0,
         "[7:5]    EP_TYPE = 1h (Embeded (Device Down) End Point)\n[4:2]    PICPWR_DST_INDEX = 2h (P_D2 "
         "power)\n"
         "[1]      AFU = 0h\n[0]      HOT_PLUG = 1h (HP Available)\n"},
        {"endpoint type under another class", kEndpointFields[1], 0x02, 1, 0,
         "[7:5]    EP_TYPE = 0h (AFU)\n[4:2]    PICPWR_DST_INDEX = 0h (No Discoverable Power)\n"
         "[1]      AFU = 1h\n[0]      HOT_PLUG = 0h (Not HP)\n"},
        {"lane width, ordinal", kEndpointFields[2], 0x87, 0, 0,
         "[7:5]    EP_LANE_WIDTH = 4h (x16 EP)\n[4:1]    INDIRECT_DISC_ORDER = 3h (Fourth)\n"
         "[0]      INDIRECT = 1h (Downstream of a PCIe switch)\n"},
        {"direct", kEndpointFields[2], 0xA4, 0, 0,
         "[7:5]    EP_LANE_WIDTH = 5h (Reserved EP)\n[4:1]    INDIRECT_DISC_ORDER = 2h (NA, Direct)\n"
         "[0]      INDIRECT = 0h (Direct)\n"},
        {"order 15 without a name", kEndpointFields[2], 0x1F, 0, 0,
         "[7:5]    EP_LANE_WIDTH = 0h (x1 EP)\n[4:1]    INDIRECT_DISC_ORDER = Fh\n"
         "[0]      INDIRECT = 1h (Downstream of a PCIe switch)\n"},
        {"destination A", kEndpointFields[3], 0xB3, 0, 0,
         "[7]      AFU = 80h\n[6:4]    DST_INDEX_A = 3h (Destination 2B)\n"
         "[3:0]    EP_LANE_OFFSET_A = 3h (Lane 3 Dest. to EP Lane 0)\n"},
        {"lane offset B at x16", kEndpointFields[4], 0x25, 0, 4,
         "[7]      AFU = 0h\n[6:4]    DST_INDEX_B = 2h (Destination 2A)\n"
         "[3:0]    EP_LANE_OFFSET_B = 5h (Lane 5 Dest. to EP Lane 0)\n"},
        {"lane offset B otherwise", kEndpointFields[4], 0x25, 0, 3,
         "[7]      AFU = 0h\n[6:4]    DST_INDEX_B = 2h (Destination 2A)\n[3:0]    EP_LANE_OFFSET_B = 5h "
         "(Reserved)\n"},
        {"destination wires 0", kDestWireFields[0], 0xA5, 0, 0,
         "[7]      P_D4 = 1h (Valid)\n[6]      P_D3 = 0h (NA)\n[5]      P_D2 = 1h (Valid)\n"
         "[4]      P_D1 = 0h (NA)\n[3]      COMM_SRC_TYPE = 0h (High Speed I/O)\n"
         "[2:0]    COMM_SRC_INDEX = 5h (D3B Connector)\n"},
        {"destination wires 1", kDestWireFields[1], 0x81, 0, 0,
         "[7]      M_D4B = 1h (Valid)\n[6]      M_D4A = 0h (NA)\n[5]      M_D3B = 0h (NA)\n"
         "[4]      M_D3A = 0h (NA)\n[3]      M_D2B = 0h (NA)\n[2]      M_D2A = 0h (NA)\n"
         "[1]      M_D1B = 0h (NA)\n[0]      M_D1A = 1h (Valid)\n"},
        {"virtual-wire input, class 0", vwInputField, 0x0E, 0, 0,
         "[7:2]    AFU = 03h\n[1]      S0_RUN = 1h (Running at S0)\n[0]      PWR_BRK = 0h (De-assert)\n"},
        {"virtual-wire input, other class", vwInputField, 0x0E, 2, 0, "[7:0]    VWOut_0 = 0Eh\n"},
        {"virtual-wire output, class 0", vwOutputField, 0x0B, 0, 0,
         "[7:1]    AFU = 05h\n[0]      WAKE = 1h (Assert)\n"},
        {"virtual-wire output, other class", vwOutputField, 0x0B, 1, 0, "[7:0]    VWIN_0 = 0Bh\n"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each row keeps facts stored by one routine from changing the text of
        // the next.
        PayloadInfo info;
        info.deviceClass = c.deviceClass;
        info.laneWidthCode = c.laneWidth;
        char slot[kFieldSlot];
        // The fill leaves no zero byte in the slot, so the comparison holds only if the routine
        // writes its own terminator.
        std::memset(slot, 'x', sizeof slot);
        ASSERT_TRUE(c.routine(c.byte, slot, &info));
        EXPECT_EQ(std::string(slot), c.text);
    }
}

TEST(MPestiFields, HeaderBytesFillThePayloadRecord) {
    // One record serves all the calls below; the checks read what has gathered in it.
    PayloadInfo info;
    char slot[kFieldSlot];
    // The index is both the byte's offset in the header and the routine's place in kHeaderFields.
    // Byte 2 holds 5 units of 8, so 40 bytes; byte 3, 0x21, splits into 2 outputs and 1 input;
    // byte 10, 0x43, counts 3 endpoints because only its low five bits are used (0x43 & 0x1F).
    const int32_t bytes[12] = {0x01, 0x02, 0x05, 0x21, 0, 0, 0, 0, 0, 0, 0x43, 0};
    for (int n = 0; n < 12; ++n)
        ASSERT_TRUE(kHeaderFields[n](bytes[n], slot, &info));
    EXPECT_EQ(info.deviceClass, 2);
    EXPECT_EQ(info.payloadSize, 40);
    EXPECT_EQ(info.vwOutputCount, 2);
    EXPECT_EQ(info.vwInputCount, 1);
    EXPECT_EQ(info.endpointCount, 3);
    // The lane width comes from an endpoint byte, not from the header: 0x60 >> 5 is 3.
    ASSERT_TRUE(kEndpointFields[2](0x60, slot, &info));
    EXPECT_EQ(info.laneWidthCode, 3);
}

// The report's row-a-line form of each field against its slot text split at
// "\n", for every byte under each payload fact the texts read, with the
// record left alike.
TEST(MPestiFields, LinesMatchTheSlotTexts) {
    // Both members must describe the same field, since their outputs are compared directly.
    struct Pair {
        FieldText text;
        FieldLinesOf lines;
    };
    // The order of the pushes gives the field number in a failure trace: 0 to 11 header, 12 to 16
    // endpoint, 17 and 18 destination wires, 19 virtual-wire input, 20 output.
    std::vector<Pair> fields;
    for (int n = 0; n < 12; ++n)
        fields.push_back({kHeaderFields[n], kHeaderLines[n]});
    for (int n = 0; n < 5; ++n)
        fields.push_back({kEndpointFields[n], kEndpointLines[n]});
    for (int n = 0; n < 2; ++n)
        fields.push_back({kDestWireFields[n], kDestWireLines[n]});
    fields.push_back({vwInputField, vwInputLines});
    fields.push_back({vwOutputField, vwOutputLines});
    // The brace lists fill members in declaration order, so reordering PayloadInfo changes what
    // these facts mean.
    const PayloadInfo facts[] = {{}, {0, 0, 0, 0, 3, 4}, {0, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 1, 2}};
    // 21 fields, 4 records and 7 values make 588 combinations. 0x1FE and -1 lie outside a byte,
    // and both forms must still agree on them.
    for (size_t f = 0; f < fields.size(); ++f)
        for (const PayloadInfo& fact : facts)
            for (int32_t b : {0, 1, 0x5A, 0xA5, 0xFF, 0x1FE, -1}) {
                SCOPED_TRACE(testing::Message() << "field " << f << " byte " << b << " class "
                                                << fact.deviceClass << " lanes " << fact.laneWidthCode);
                // Each form gets its own copy, so neither sees what the other stored and the two
                // can be compared afterwards.
                PayloadInfo a = fact, l = fact;
                char slot[kFieldSlot];
                ASSERT_TRUE(fields[f].text(b, slot, &a));
                const FieldLines got = fields[f].lines(b, &l);
                // Checked before the lines are read; a result that does not fit ends the test
                // here.
                ASSERT_TRUE(got.fits);
                std::string joined;
                // The lines lie back to back in one buffer, each with its own terminator, so the
                // next begins one past the current line's length.
                const char* line = got.lines;
                ASSERT_NE(got.lengths, nullptr);
                for (int k = 0; k < got.count; ++k) {
                    // The report hands each line over by this length.
                    EXPECT_EQ(size_t(got.lengths[k]), std::strlen(line)) << "line " << k;
                    joined += line;
                    // The slot text ends its last line with a newline too, so one is added after
                    // each line, not just between them.
                    joined += '\n';
                    line += std::strlen(line) + 1;
                }
                EXPECT_EQ(joined, slot);
                // Catches a line routine that prints the right text but stores a different fact,
                // such as another payload size. Comparing whole records also covers members added
                // later.
                EXPECT_EQ(std::memcmp(&a, &l, sizeof a), 0);
            }
}

} // namespace
