// The transaction report on small buses: EDID reads from offset 0 and through
// the segment pointer, current-address and segment-pointer reads, a non-DDC
// address, HDCP registers and the statistics pass.
#include "DdcTestKit.h"
#include "tests/engine/plugins/display/DdcStream.h"

#include <string>
#include <vector>

namespace {

using DdcRows = std::vector<fakehost::ReportRow>;

// Builds a small I2C bus in each test, installs it as the capture, calls report() and checks the
// rows it returns. Columns 0 to 3 hold the address, the offset or kind of read, the label and the
// value. Most checks search by label or text; fixed row indexes are used where the position itself
// is being tested. A bus has to be installed before report(), and a later install() supplies the
// next report.
class DdcReport : public DdcDecoderTest {
protected:
    // A write of `bytes` to 7-bit address `address`, a repeated start and a
    // read of `reply` (the last byte NACKed), then a stop.
    static void writeThenRead(I2cBus& b, uint8_t address, const std::vector<uint8_t>& bytes,
                              const std::vector<uint8_t>& reply) {
        b.start().byte(uint8_t(address << 1), 0);
        for (uint8_t v : bytes)
            b.byte(v, 0);
        // There is no stop before this start, so the offset just written still belongs to the
        // read.
        b.start().byte(uint8_t(address << 1 | 1), 0);
        for (size_t i = 0; i < reply.size(); ++i)
            b.byte(reply[i], i + 1 == reply.size());
        b.stop().wait(20);
    }
    // nth counts down only on rows whose label matches, because && stops earlier otherwise: nth =
    // 1 skips the first match and returns the second.
    static std::string valueOf(const DdcRows& rows, const std::string& label, int nth = 0) {
        for (const auto& r : rows)
            if (cell(r, 2) == label && nth-- == 0)
                return cell(r, 3);
        return "<none>";
    }
    // The whole cell has to match, not a part of it. The result is -1 when no row does, so callers
    // check for that before indexing.
    static int rowWith(const DdcRows& rows, int column, const std::string& text) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (cell(rows[i], column) == text)
                return int(i);
        return -1;
    }
};

TEST_F(DdcReport, BaseBlockSequentialRead) {
    std::vector<uint8_t> block = ddctest::baseBlock(ddctest::BaseFields());
    I2cBus bus;
    writeThenRead(bus, 0x50, {0x00}, block);
    bus.install();
    const DdcRows rows = report();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(cell(rows[0], 0), "50(EDID)");
    EXPECT_EQ(cell(rows[0], 1), "Sequential Read");
    // Row 0 is the address of the offset write and row 1 the offset, which makes row 2 the address
    // row of the read.
    EXPECT_EQ(rowWith(rows, 1, "Offset(00h)"), 1);
    EXPECT_EQ(cell(rows[2], 0), "50(EDID)");
    EXPECT_EQ(cell(rows[2], 1), "") << "a read after its offset is no current-address read";
    EXPECT_EQ(valueOf(rows, "ID Manufacturer Name"), "ABC");
    EXPECT_EQ(valueOf(rows, "Product Name"), "Test Monitor.");
    // This value follows from the default BaseFields. Changing any default there changes the
    // checksum here and in the statistics test.
    EXPECT_EQ(valueOf(rows, "CheckSum"), "79h");
    // The header's row sits at the first data byte's first bit.
    const int header = rowWith(rows, 2, "Header");
    ASSERT_GE(header, 0);
    EXPECT_GT(rows[size_t(header)].time, rows[2].time);

    // A byte changed on the way: the checksum shows its error form.
    block[20] ^= 0x01;
    // One flipped bit means the 128 bytes no longer sum to 0 modulo 256, while the stored checksum
    // byte stays as it was.
    I2cBus bad;
    writeThenRead(bad, 0x50, {0x00}, block);
    bad.install();
    EXPECT_NE(valueOf(report(), "CheckSum").find("Error!"), std::string::npos);
}

// A read from a non-zero offset follows its sections: the offset moves on
// as each is taken.
TEST_F(DdcReport, ReadFromAnOffsetFollowsItsSections) {
    const std::vector<uint8_t> block = ddctest::baseBlock(ddctest::BaseFields());
    I2cBus bus;
    // Bytes 8 to 17 cover whole sections: manufacturer (8-9), product code (10-11), serial
    // (12-15), week and year (16-17). The last section shows up only if the offset moved on
    // correctly past the earlier ones.
    writeThenRead(bus, 0x50, {0x08}, std::vector<uint8_t>(block.begin() + 8, block.begin() + 18));
    bus.install();
    const DdcRows rows = report();
    EXPECT_EQ(valueOf(rows, "ID Manufacturer Name"), "ABC");
    EXPECT_NE(valueOf(rows, "ID Product Code"), "<none>");
    EXPECT_NE(valueOf(rows, "ID Serial Number"), "<none>");
    EXPECT_EQ(valueOf(rows, "Week and Year of Manufacture or Model Year"), "Manufacture Year = 2020, Weeks 12");
}

TEST_F(DdcReport, SegmentPointerAndExtensionBlock) {
    std::vector<uint8_t> ext(128, 0);
    ext[0] = 0x10; // VTB
    ext[1] = 0x01;
    // Has to come after the other bytes are set, since the checksum is computed over them.
    ddctest::setChecksum(ext);
    I2cBus bus;
    // 0x60 is the write form of address 0x30, and 0x01 selects segment 1. No stop follows, so the
    // EDID transfer continues the same transaction; segment 1 with offset 80h is byte 384, the
    // start of block 3.
    bus.start().byte(0x60, 0).byte(0x01, 0);
    writeThenRead(bus, 0x50, {0x80}, ext);
    bus.install();
    const DdcRows rows = report();
    EXPECT_EQ(valueOf(rows, "EDID Segment Reg"), "01h");
    EXPECT_GE(rowWith(rows, 1, "Offset(80h)"), 0);
    EXPECT_EQ(valueOf(rows, "VTB-EXT block"), "10h");
}

TEST_F(DdcReport, AddressRowsOfOtherReads) {
    const struct {
        const char* name;
        std::function<void(I2cBus&)> build;
        int column;
        const char* text;
        bool dataRows;
    } cases[] = {
        {"current-address read",
         [](I2cBus& b) { b.start().byte(0xA1, 0).byte(0x12, 0).byte(0x34, 1).stop(); }, 1, "Current Addr Read",
         true},
        {"segment-pointer read", [](I2cBus& b) { b.start().byte(0x61, 0).byte(0x00, 1).stop(); }, 2,
         "Error !! EDID Segment Reg is Write Only!", false},
        {"non-DDC address", [](I2cBus& b) { b.start().byte(0x84, 0).byte(0x55, 0).stop(); }, 2,
         "Not HDMI DDC(EDID) Address", false},
        {"HDCP read with no offset", [](I2cBus& b) { b.start().byte(0x75, 0).byte(0x55, 1).stop(); }, 2,
         "Not HDMI DDC(EDID) Address", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        I2cBus bus;
        c.build(bus);
        bus.install();
        const DdcRows rows = report();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(cell(rows[0], c.column), c.text);
        // The error cases end at their address row. The current-address read adds one row that
        // carries both of its bytes.
        EXPECT_EQ(rows.size(), c.dataRows ? 2u : 1u);
        if (c.dataRows) {
            EXPECT_EQ(cell(rows[1], 3), "12 34h") << "raw bytes: the offset is unknown";
        }
    }
    // Address 0x42 in the address column as its seven bits.
    I2cBus bus;
    // The byte on the wire is 0x84; without its direction bit it is address 0x42. No data byte is
    // needed for the address row to appear.
    bus.start().byte(0x84, 0).stop();
    bus.install();
    EXPECT_EQ(cell(report().at(0), 0), "42");
}

TEST_F(DdcReport, HdcpRegistersOnBothPorts) {
    I2cBus bus;
    // 0xE3 is 1110 0011 in binary. Bit 6 is set, which is the repeater bit expected as "1" below.
    writeThenRead(bus, 0x3A, {0x40}, {0xE3});
    writeThenRead(bus, 0x3B, {0x00}, {0xFF, 0xFF, 0x0F, 0x00, 0x00});
    bus.install();
    const DdcRows rows = report();
    EXPECT_EQ(cell(rows.at(0), 0), "3A(HDCP)");
    EXPECT_GE(rowWith(rows, 2, "HDCP Offset = 40h"), 0);
    // The leading spaces are part of the label, as the lookup compares whole cells.
    EXPECT_EQ(valueOf(rows, "    HDCP Repeater capability"), "1");
    EXPECT_GE(rowWith(rows, 0, "3B(HDCP)"), 0);
    // The second port's transfer shows its own offset 00h, not the 40h written on the first port.
    EXPECT_GE(rowWith(rows, 2, "HDCP Offset = 00h"), 0);
    EXPECT_EQ(valueOf(rows, "HDCP Receiver KSV(Bksv, Rd)"), "FF FF 0F 00 00h");
}

TEST_F(DdcReport, NackedAddressTakesTheFailedPair) {
    I2cBus bus;
    // The second argument of 1 leaves the address byte unacknowledged.
    bus.start().byte(0xA0, 1).stop();
    bus.install();
    const DdcRows rows = report();
    ASSERT_FALSE(rows.empty());
    ASSERT_FALSE(rows[0].pairs.empty());
    // pairs is indexed by column, so entry 0 is the colour pair of the address cell.
    EXPECT_EQ(rows[0].pairs[0], 4);
}

TEST_F(DdcReport, StatisticsFlagOneChangedByte) {
    std::vector<uint8_t> block = ddctest::baseBlock(ddctest::BaseFields());
    I2cBus bus;
    writeThenRead(bus, 0x50, {0x00}, block);
    block[30] = uint8_t(block[30] + 1);
    // The checksum byte is not recomputed for the second read. Byte 30 is thus the only difference
    // between the two blocks.
    writeThenRead(bus, 0x50, {0x00}, block);
    bus.install();
    m_ctx.settingWords[ddc::kWordRange] = int32_t(ddc::kRangeStatistics);
    const DdcRows rows = report();
    int pairsFound = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (cell(rows[i], 2) == "Data Duplicate") {
            ++pairsFound;
            // The statistics pass gives the offset in decimal, unlike the hexadecimal
            // "Offset(80h)" of the transaction rows.
            EXPECT_EQ(cell(rows[i], 1), "Offset 30");
            // block already holds the raised value here, so the old one is one less.
            EXPECT_EQ(cell(rows[i], 3), "Old Value " + std::to_string(block[30] - 1));
            ASSERT_LT(i + 1, rows.size());
            EXPECT_EQ(cell(rows[i + 1], 3), "New Value " + std::to_string(block[30]));
            EXPECT_GT(rows[i + 1].time, rows[i].time);
        }
    // The 127 equal bytes must add no row, so exactly one pair is expected.
    EXPECT_EQ(pairsFound, 1);
    // The first match is the unchanged first read, which is why the plain form is expected
    // although the second read's checksum no longer fits.
    EXPECT_EQ(valueOf(rows, "CheckSum"), "79h") << "the transaction pass follows";
}

} // namespace
