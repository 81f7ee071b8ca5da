#include "EdidWalkKit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<fakehost::ReportRow>;

struct KsvCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* value;
};

TEST_F(EdidWalkTest, KsvRowsCheckTheirTwentyOnes) {
    const KsvCase cases[] = {
        {"twenty ones", {0xFF, 0xFF, 0x0F, 0x00, 0x00}, "FF FF 0F 00 00h"},
        {"nineteen ones", {0xFF, 0xFF, 0x07, 0x00, 0x00}, "FF FF 07 00 00h  KSV Invalid!"},
    };
    for (const KsvCase& c : cases) {
        ddctest::Stream s;
        s.write(0x74, {0x00});
        s.read(0x75, c.bytes);
        const Rows rows = walk(s);
        EXPECT_EQ(valueOf(rows, "HDCP Receiver KSV(Bksv, Rd)"), c.value) << c.name;
        EXPECT_EQ(valueOf(rows, "HDCP Offset = 00h"), "") << c.name;
    }
    // The transmitter's KSV is written with its offset.
    ddctest::Stream s;
    s.write(0x74, {0x10, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F});
    EXPECT_EQ(valueOf(walk(s), "HDCP Transmitter KSV(Aksv, Wr)"), "0F 0F 0F 0F 0Fh");
}

TEST_F(EdidWalkTest, BcapsAndBstatusFieldRows) {
    // Bcaps 0xE3: HDMI reserved, repeater, FIFO ready, 1.1 features, fast
    // re-authentication; Bstatus 0x1283: device count 3, max devices
    // exceeded, depth 2, HDMI mode.
    ddctest::Stream s;
    s.write(0x74, {0x40});
    s.read(0x75, {0xE3, 0x83, 0x12});
    const Rows rows = walk(s);
    const struct {
        const char* label;
        const char* value;
    } expected[] = {{"Bcaps(Rd)", ""},
                    {"    HDMI_RESERVED", "1"},
                    {"    HDCP Repeater capability", "1"},
                    {"    KSV FIFO ready", "1"},
                    {"    FAST", "0"},
                    {"    Reserved, 2Bits", "0"},
                    {"    1.1_FEATURES", "1"},
                    {"    FAST_REAUTHENTICATION", "1"},
                    {"Bstatus(Rd)", ""},
                    {"    HDMI_MODE", "1"},
                    {"    MAX_CASCADE_EXCEEDED", "0"},
                    {"    DEPTH", "2"},
                    {".  MAX_DEVS_EXCEEDED", "1"}, // the tab of its label is written as the report's "."
                    {"    DEVICE_COUNT", "3"}};
    for (const auto& e : expected)
        EXPECT_EQ(valueOf(rows, e.label), e.value) << e.label;
    EXPECT_EQ(valueOf(rows, "    HDMI_RESERVED", 1), "0"); // Bstatus bit 13
}

TEST_F(EdidWalkTest, HdcpOffsetsWithoutARegisterAndForgottenOffsets) {
    ddctest::Stream s;
    s.write(0x74, {0x50});
    s.read(0x75, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The offset is forgotten after the read: a second read has none.
    s.read(0x75, {0x11});
    const Rows rows = walk(s);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(cell(rows[0], 4), "HDCP Offset = 50h");
    EXPECT_EQ(cell(rows[1], 5), "Reserved: 01 02 03 04 05 06 07 08");
    EXPECT_EQ(cell(rows[2], 5), "Reserved: 09");
    EXPECT_EQ(cell(rows[3], 4), "Not HDMI DDC(EDID) Address");

    // Port 1 has no Bcaps: its 0x40 is reserved.
    ddctest::Stream port1;
    port1.write(0x76, {0x40});
    port1.read(0x77, {0xE3});
    EXPECT_EQ(cell(walk(port1).back(), 5), "Reserved: E3");
}

TEST_F(EdidWalkTest, ARunOfRegistersAndTheDebugRegister) {
    ddctest::Stream s;
    s.write(0x74, {0x08});
    s.read(0x75, {0x34, 0x12, 0x5A});
    s.write(0x74, {0xC0});
    std::vector<uint8_t> debug(64);
    for (int i = 0; i < 64; ++i)
        debug[size_t(i)] = uint8_t(i);
    s.read(0x75, debug);
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "Link verification response(Ri', Rd)"), "1234h");
    EXPECT_EQ(valueOf(rows, "Enhanced Link Verification Response(Pj', Rd)"), "5Ah");
    EXPECT_EQ(valueOf(rows, "Debug Reg"), "0001020304050607h");
    EXPECT_EQ(cell(rows.back(), 5), "38393A3B3C3D3E3Fh");
}

// A byte is acknowledged as expected with an ACK, and the last byte of a
// read with the master's NAK before the STOP; the value column shows the
// section's failed pair otherwise, the address column the address's.
TEST_F(EdidWalkTest, UnexpectedAcknowledgesMarkTheirSection) {
    const std::vector<uint8_t> b = ddctest::baseBlock(ddctest::BaseFields());
    ddctest::Stream s;
    s.write(0xA0, {0x08});
    s.start(0xA1);
    for (int i = 8; i < 12; ++i)
        s.byte(b[size_t(i)], i != 9 && i != 11); // a NAK inside the manufacturer name, the last byte's
    s.stop();
    // A write's last byte is acknowledged as every other.
    s.write(0x74, {0x10, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F});
    // A device that does not answer its address.
    s.item(edid::kDdcStart, 0x74);
    s.item(edid::kDdcAck, 1);
    s.stop();
    edid::EdidColumns columns;
    columns.address = 0;
    const Rows rows = walk(s, columns);
    EXPECT_EQ(pairOf(rowOf(rows, "ID Manufacturer Name"), 5), columns.valueFailedPair);
    EXPECT_EQ(pairOf(rowOf(rows, "ID Product Code"), 5), columns.valuePair);
    EXPECT_EQ(pairOf(rowOf(rows, "HDCP Transmitter KSV(Aksv, Wr)"), 5), columns.valuePair);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(cell(rows[0], 0), "A0");
    EXPECT_EQ(pairOf(rows[0], 0), columns.addressPair);
    EXPECT_EQ(cell(rows.back(), 0), "74(HDCP)");
    EXPECT_EQ(pairOf(rows.back(), 0), columns.addressFailedPair);
}

// Block 1 of the stream: an extension after a base block read at once.
std::vector<uint8_t> extensionBlock(std::vector<uint8_t> head, uint8_t fill = 0) {
    head.resize(128, fill);
    ddctest::setChecksum(head);
    return head;
}

TEST_F(EdidWalkTest, VtbExtensionRepeatsItsCountedSections) {
    std::vector<uint8_t> head = {0x10, 0x01, 1, 2, 3};
    const std::vector<uint8_t> base = ddctest::baseBlock(ddctest::BaseFields());
    head.insert(head.end(), base.begin() + 54, base.begin() + 72); // one detailed timing
    head.insert(head.end(), {0x38, 0x11, 0x08, 0x70, 0x22, 0x12}); // two CVT codes
    head.insert(head.end(), {0xD1, 0xC0, 0x81, 0x80, 0x45, 0x40}); // three standard timings
    head.push_back(0x5A);                                          // an unused byte that is not 0
    const std::vector<uint8_t> block = extensionBlock(head);
    ddctest::Stream s;
    s.write(0xA0, {0x80});
    s.read(0xA1, block);
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "VTB-EXT block"), "10h");
    EXPECT_EQ(valueOf(rows, "Detailed Timing Blocks"), "1");
    EXPECT_EQ(valueOf(rows, "Coordinated Video Timings (CVT) Descriptions"), "2");
    EXPECT_EQ(valueOf(rows, "Standard Timings Descriptions"), "3");
    EXPECT_EQ(countLabel(rows, "Pixel clock"), 1);
    EXPECT_EQ(valueOf(rows, "Horizontal Addressable Video"), "1920 pixels");
    EXPECT_EQ(countLabel(rows, "Coordinated Video Timing Descriptor"), 2);
    EXPECT_EQ(valueOf(rows, "Coordinated Video Timing Descriptor", 1), "70 22 12h");
    EXPECT_EQ(countLabel(rows, "Standard Timing Descriptor"), 3);
    EXPECT_EQ(valueOf(rows, "    Horizontal addressable pixels", 0), "1920");
    EXPECT_EQ(valueOf(rows, "    Field Refresh Rate", 2), "60 Hz");
    // 122 data bytes less 18, 6 and 6.
    EXPECT_EQ(countLabel(rows, "Unused Byte"), 92);
    EXPECT_EQ(valueOf(rows, "Unused Byte"), "Unused Byte access, Value(5Ah)");
    EXPECT_EQ(valueOf(rows, "Unused Byte", 1), "00");
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%02Xh", block[127]);
    EXPECT_EQ(valueOf(rows, "CheckSum"), checksum);
    EXPECT_EQ(cell(rows.back(), 4), "CheckSum");
}

TEST_F(EdidWalkTest, VtbCountsBeyondTheBlockAreCutToWhatFits) {
    // Ten detailed timings would take 180 bytes: six fit, two bytes stay unused.
    const std::vector<uint8_t> block = extensionBlock({0x10, 0x01, 10, 5, 5});
    ddctest::Stream s;
    s.write(0xA0, {0x80});
    s.read(0xA1, block);
    const Rows rows = walk(s);
    EXPECT_EQ(countLabel(rows, "Detailed Timing Blocks"), 1 + 6);
    EXPECT_EQ(countLabel(rows, "Coordinated Video Timing Descriptor"), 4);
    EXPECT_EQ(countLabel(rows, "Standard Timing Descriptor"), 1);
    EXPECT_EQ(countLabel(rows, "Unused Byte"), 0);
    EXPECT_EQ(cell(rows.back(), 4), "CheckSum");
}

TEST_F(EdidWalkTest, LocalizedStringExtension) {
    std::vector<uint8_t> head = {0x50, 0x01, 0x02, 0x51, 1, 1, 0x65, 0x6E, 0x03, 0x48, 4, 5, 3};
    for (const char* p = "ACMEModelS/N"; *p; ++p)
        head.push_back(uint8_t(*p));
    const std::vector<uint8_t> block = extensionBlock(head);
    ddctest::Stream s;
    s.write(0xA0, {0x80});
    s.read(0xA1, block);
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "LS-EXT block"), "50h");
    EXPECT_EQ(valueOf(rows, "Unicode Transformation Format type"), "UTF 16BE");
    EXPECT_EQ(valueOf(rows, "Language ID Structure"), std::to_string(0x65 * 256 + 0x6E));
    EXPECT_EQ(valueOf(rows, "ISO 3166-3 Numeric-3 code"), "840");
    EXPECT_EQ(valueOf(rows, "Manufacturer string"), "ACME");
    EXPECT_EQ(valueOf(rows, "Model string"), "Model");
    EXPECT_EQ(valueOf(rows, "Serial Number string"), "S/N");
    EXPECT_EQ(countLabel(rows, "Unused Byte"), 114 - 12);
    EXPECT_EQ(cell(rows.back(), 4), "CheckSum");
}

TEST_F(EdidWalkTest, LocalizedStringLengthsStayWithinTheBlock) {
    const std::vector<uint8_t> block = extensionBlock({0x50, 1, 0, 0, 1, 0, 0, 0, 0, 0, 200, 200, 0}, 'x');
    ddctest::Stream s;
    s.write(0xA0, {0x80});
    s.read(0xA1, block);
    const Rows rows = walk(s);
    EXPECT_EQ(valueOf(rows, "Manufacturer string"), std::string(114, 'x'));
    EXPECT_EQ(countLabel(rows, "Model string"), 0);
    EXPECT_EQ(cell(rows.back(), 4), "CheckSum");
}

} // namespace
