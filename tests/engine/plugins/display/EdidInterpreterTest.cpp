/*
 * Feeds made-up DDC transfers to the interpreter and checks the report rows that come out. Most
 * tests write an offset to 0xA0, read bytes from 0xA1 and look up cells by row label or position
 * through the EdidWalkTest fixture. They vary the fields of the block, the start and length of the
 * read, the device address, the segment and the abort flag. The bit field test at the end calls
 * its function directly, without a stream or a report.
 */
#include "EdidWalkKit.h"

#include <string>
#include <vector>

namespace {

using ddctest::BaseFields;
using Rows = std::vector<fakehost::ReportRow>;

// One changed field and the row it should give. change edits the default fields before the block
// is built; a null change asks for a spoilt checksum instead. name only appears in the failure
// message.
struct BaseFieldCase {
    const char* name;
    void (*change)(BaseFields&);
    const char* label;
    const char* value;
};

// An empty lambda keeps the defaults. The expected values follow from the raw bytes: year 30 is
// 1990 + 30 = 2020, gamma 120 is (120 + 100) / 100 = 2.20, landscape 79 is (79 + 99) / 100 = 1.78,
// and red x 655 is 655 / 1024 = 0.6396484.
const BaseFieldCase kBaseFieldCases[] = {
    {"maker", [](BaseFields&) {}, "ID Manufacturer Name", "ABC"},
    {"product", [](BaseFields&) {}, "ID Product Code", "12 34h"},
    {"serial", [](BaseFields&) {}, "ID Serial Number", "12 34 56 78h"},
    {"week and year", [](BaseFields&) {}, "Week and Year of Manufacture or Model Year",
     "Manufacture Year = 2020, Weeks 12"},
    {"week 0", [](BaseFields& f) { f.week = 0; }, "Week and Year of Manufacture or Model Year",
     "Manufacture Year = 2020"},
    {"model year", [](BaseFields& f) { f.week = 255; }, "Week and Year of Manufacture or Model Year",
     "Model Year = 2020"},
    {"size", [](BaseFields&) {}, "Horizontal and Vertical Screen Size or Aspect Ratio",
     "Horizontal Screen Size = 52 cm , Vertical Screen Size = 29 cm"},
    {"size unknown", [](BaseFields& f) { f.widthCm = f.heightCm = 0; },
     "Horizontal and Vertical Screen Size or Aspect Ratio",
     "The screen size or aspect ratio are unknown or undefined"},
    {"landscape", [](BaseFields& f) { f.widthCm = 79, f.heightCm = 0; },
     "Horizontal and Vertical Screen Size or Aspect Ratio", "Aspect Ratio (Landscape) = 1.78 : 1AR"},
    {"gamma", [](BaseFields&) {}, "Display Transfer Characteristics (GAMMA)", "GAMMA = 2.20"},
    {"gamma elsewhere", [](BaseFields& f) { f.gamma = 255; }, "Display Transfer Characteristics (GAMMA)",
     "GAMMA value is stored in an extension block"},
    {"red", [](BaseFields&) {}, "    Red_x, Red_y", "0.6396484, 0.3300781"},
    {"name", [](BaseFields&) {}, "Product Name", "Test Monitor."},
    {"checksum", [](BaseFields&) {}, "CheckSum", "79h"},
    {"checksum wrong", nullptr, "CheckSum", "78h, Error!"},
};

TEST_F(EdidWalkTest, BaseBlockFieldsOfAReadFromOffsetZero) {
    for (const BaseFieldCase& c : kBaseFieldCases) {
        BaseFields f;
        if (c.change)
            c.change(f);
        // The checksum is computed here, after the field change, so each changed block is still
        // valid. Flipping the lowest bit afterwards turns 79h into the 78h of the last case.
        std::vector<uint8_t> b = ddctest::baseBlock(f);
        if (!c.change)
            b[127] ^= 1; // the one case without a field change spoils the sum
        const Rows rows = walkBlock(b);
        EXPECT_EQ(valueOf(rows, c.label), c.value) << c.name;
    }
}

TEST_F(EdidWalkTest, SectionRowsCarryTheirOffsetAndTheFirstByteTime) {
    ddctest::Stream s;
    s.write(0xA0, {0});
    s.read(0xA1, ddctest::baseBlock(BaseFields()));
    const Rows rows = walk(s);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(cell(rows[0], 2), "Offset(00h)");
    EXPECT_EQ(cell(rows[1], 2), "0x00");
    EXPECT_EQ(cell(rows[1], 4), "Header");
    EXPECT_EQ(cell(rows[1], 5), "00 FF FF FF FF FF FF 00h");
    // The offset write takes items 0 to 4 (START, ACK, data, ACK, STOP) and the read's START and
    // ACK are 5 and 6. With three slots an item the index is 21, and at 10 a step the time is 70.
    EXPECT_EQ(rows[1].time, s.positions[3 * 7]); // item 7: the read's first data byte
    EXPECT_EQ(cell(rows.back(), 2), "0x7F");
    EXPECT_EQ(m_result, int(rows.size()));
}

// A block read in two transfers is checked over its whole 128 bytes.
TEST_F(EdidWalkTest, BlockReadInTwoTransfersKeepsItsChecksum) {
    const std::vector<uint8_t> b = ddctest::baseBlock(BaseFields());
    ddctest::Stream s;
    s.write(0xA0, {0});
    s.read(0xA1, std::vector<uint8_t>(b.begin(), b.begin() + 54));
    // No offset is written before this read, so the walk has to carry on at 54 by itself.
    // Otherwise the name at 72 and the checksum at 127 would be taken for other bytes.
    s.read(0xA1, std::vector<uint8_t>(b.begin() + 54, b.end()));
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "CheckSum"), "79h");
    EXPECT_EQ(valueOf(rows, "Product Name"), "Test Monitor.");
}

TEST_F(EdidWalkTest, OffsetWithoutASectionAndCurrentAddressReadsShowRawBytes) {
    const std::vector<uint8_t> b = ddctest::baseBlock(BaseFields());
    ddctest::Stream s;
    s.write(0xA0, {1});
    // Nine bytes, 1 to 9: seven without a section start, then just the two that the manufacturer
    // name needs.
    s.read(0xA1, std::vector<uint8_t>(b.begin() + 1, b.begin() + 10));
    Rows rows = walk(s);
    ASSERT_GE(rows.size(), 3u);
    // Bytes 1-7 up to the next section, then the section at 8.
    EXPECT_EQ(cell(rows[1], 5), "FF FF FF FF FF FF 00h");
    EXPECT_EQ(cell(rows[2], 4), "ID Manufacturer Name");

    ddctest::Stream current;
    // Without an offset write there is no offset row and no section to match, so the nine bytes
    // come out raw, eight to a row.
    current.read(0xA1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    rows = walk(current);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cell(rows[0], 5), "01 02 03 04 05 06 07 08h");
    EXPECT_EQ(cell(rows[1], 5), "09h");
}

TEST_F(EdidWalkTest, ASectionCutShortWritesNoFieldRows) {
    const std::vector<uint8_t> b = ddctest::baseBlock(BaseFields());
    ddctest::Stream s;
    s.write(0xA0, {0x36});
    // Ten of the 18 bytes of the detailed timing at 0x36, so its fields cannot all be read.
    s.read(0xA1, std::vector<uint8_t>(b.begin() + 0x36, b.begin() + 0x36 + 10));
    const Rows rows = walk(s);
    EXPECT_EQ(countLabel(rows, "Pixel clock"), 0);
    EXPECT_EQ(m_result, 1); // the offset row alone
}

TEST_F(EdidWalkTest, OtherAddressesAreNotInterpreted) {
    ddctest::Stream s;
    s.write(0x84, {0x12, 0x34});
    const Rows rows = walk(s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cell(rows[0], 4), "Not HDMI DDC(EDID) Address");
}

TEST_F(EdidWalkTest, SegmentPointerChoosesTheBlock) {
    // Segment 1, offset 0x80: block 3, an extension of an unknown tag read
    // with the base table.
    ddctest::Stream s;
    s.write(0x60, {1});
    // A segment spans 256 bytes, or two blocks, so segment 1 with offset 0x80 is block 2 * 1 + 1 =
    // 3. The segment goes first, since the offset counts within it.
    s.write(0xA0, {0x80});
    s.read(0xA1, ddctest::baseBlock(BaseFields()));
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "EDID Segment Reg"), "01h");
    EXPECT_EQ(valueOf(rows, "ID Manufacturer Name"), "ABC");
}

TEST_F(EdidWalkTest, AbortStopsTheWalk) {
    // SetUp gave the context the address of this flag, so setting it before the walk is enough to
    // keep every row out.
    m_abort = 1;
    EXPECT_TRUE(walkBlock(ddctest::baseBlock(BaseFields())).empty());
}

TEST(EdidBitField, ReadsOneOrTwoBytesAndRefusesNull) {
    const unsigned char bytes[2] = {0xA5, 0x3C};
    // Bits are counted from bit 7 of the first byte.
    const EdidFieldRecord low = {nullptr, nullptr, 4, 4, nullptr, 0, 0, 0};
    // Eight bits from bit 4 straddle both bytes: the low half of 0xA5 and the high half of 0x3C
    // make 0x53. The record above takes four bits from the same place, giving 5.
    const EdidFieldRecord across = {nullptr, nullptr, 8, 4, nullptr, 0, 0, 0};
    unsigned char v = 0;
    EXPECT_EQ(edid::readEdidBitField(bytes, 2, &v, &low), 1);
    EXPECT_EQ(v, 0x5);
    EXPECT_EQ(edid::readEdidBitField(bytes, 2, &v, &across), 1);
    EXPECT_EQ(v, 0x53);
    // One pointer is null at a time while the others stay valid, so each refusal is tested on its
    // own.
    EXPECT_EQ(edid::readEdidBitField(nullptr, 2, &v, &low), 0);
    EXPECT_EQ(edid::readEdidBitField(bytes, 2, nullptr, &low), 0);
    EXPECT_EQ(edid::readEdidBitField(bytes, 2, &v, nullptr), 0);
}

} // namespace
