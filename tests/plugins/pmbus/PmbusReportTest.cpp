// The report pass: one row per transaction segment, data in rows of four,
// the interpretation in "Information", split at each "/".
#include "PmbusPlugin.h"

using namespace pmbustest;

namespace {

// Builds bus traffic with I2cBus, decodes it and compares the report rows cell by cell. The bus
// must be installed before decode(), and header() and rows() then give what that decode reported.
// Expected rows come from row(), which names the filled cells and leaves the others empty, so a
// text in a wrong column fails as well. The cases cover the state kept between transactions, long
// data, interpretations that need several rows, and the wider layout with PEC.
class PmbusReport : public PmbusPluginTest {};

// Column indexes of the layout without PEC.
enum {
    // Indexes count from Status because the Clock column is held apart, in ReportRow::time. With
    // PEC two more columns stand between D3 Ack and Stop, so Stop, Ascii and Info move up by 2 and
    // these names no longer fit them.
    Status,
    Address,
    ReadWrite,
    Ack,
    Command,
    CmdAck,
    D0,
    D0Ack,
    D1,
    D1Ack,
    D2,
    D2Ack,
    D3,
    D3Ack,
    Stop,
    Ascii,
    Info
};

using Cells = std::vector<std::string>;

// Cells not named in the set stay empty strings and are compared too. The count must equal the
// number of columns without Clock, 17 in the layout without PEC.
Cells row(std::initializer_list<std::pair<int, const char*>> set, int count = 17) {
    Cells c(static_cast<size_t>(count));
    for (const auto& s : set)
        c[size_t(s.first)] = s.second;
    return c;
}

TEST_F(PmbusReport, ReadVoutAfterVoutModeShowsTheVoltage) {
    I2cBus bus;
    // 0xB4 and 0xB5 are address 0x5A with the write and the read bit. The second argument of
    // byte() is the acknowledge bit: 0 reports "A", 1 reports "N".
    bus.start().byte(0xB4, 0).byte(0x20, 0).start().byte(0xB5, 0).byte(0x17, 1).stop();
    // Taken before the next start() so that it marks the START edge, which is the time the row
    // must carry.
    const int64_t second = bus.now();
    bus.start().byte(0xB4, 0).byte(0x8B, 0).start().byte(0xB5, 0).byte(0x0D, 0).byte(0x02, 1).stop();
    bus.start().byte(0xB4, 0).byte(0x8B, 0).start().byte(0xB5, 0).byte(0x0D, 0).byte(0x02, 1).stop();
    bus.install();
    ASSERT_FALSE(decode().empty());
    EXPECT_EQ(header().find("Clock,Status,Address(7b)") != std::string::npos, true) << header();
    const std::vector<ReportRow> r = rows();
    // Three transactions of two segments each, since a repeated start opens a new row.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].cells, row({{Status, "Start"},
                               {Address, "5A "},
                               {ReadWrite, "Write"},
                               {Ack, "A"},
                               {Command, "VOUT_MODE (20)"},
                               {CmdAck, "A"}}));
    EXPECT_EQ(r[1].cells, row({{Status, "Re-start"},
                               {Address, "5A "},
                               {ReadWrite, "Read"},
                               {Ack, "A"},
                               {D0, "17"},
                               {D0Ack, "N"},
                               {Stop, "P"},
                               {Ascii, "."},
                               {Info, "Mode:ULINEAR16; Exponent(17)"}}));
    EXPECT_EQ(r[2].time, second); // the START of the second transaction
    EXPECT_EQ(r[2].cells[Command], "READ_VOUT (8B)");
    // Data comes low byte first: 0x020D is 525. The low five bits of mode 0x17 are -9 in two's
    // complement, and 525 / 512 = 1.025, shown as 1.03 V.
    EXPECT_EQ(r[3].cells, row({{Status, "Re-start"},
                               {Address, "5A "},
                               {ReadWrite, "Read"},
                               {Ack, "A"},
                               {D0, "0D"},
                               {D0Ack, "A"},
                               {D1, "02"},
                               {D1Ack, "N"},
                               {Stop, "P"},
                               {Ascii, ".."},
                               {Info, "Voltage(1.03 V)"}}));
    // The mode is used up by the first READ_VOUT.
    EXPECT_EQ(r[5].cells[Info], "");
    EXPECT_EQ(r[5].cells[Stop], "P");
}

TEST_F(PmbusReport, SixDataBytesTakeTwoRows) {
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0xB0, 0);
    for (uint8_t b : {0x41, 0x42, 0x43, 0x44, 0x45, 0x46})
        bus.byte(b, 0);
    bus.stop();
    bus.install();
    ASSERT_FALSE(decode().empty());
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].cells, row({{Status, "Start"},
                               {Address, "5A "},
                               {ReadWrite, "Write"},
                               {Ack, "A"},
                               {Command, "USER_DATA_00 (B0)"},
                               {CmdAck, "A"},
                               {D0, "41"},
                               {D0Ack, "A"},
                               {D1, "42"},
                               {D1Ack, "A"},
                               {D2, "43"},
                               {D2Ack, "A"},
                               {D3, "44"},
                               {D3Ack, "A"}}));
    // The second row repeats neither status, address nor command. Stop and the ASCII text of all
    // six bytes stand on this last row.
    EXPECT_EQ(r[1].cells,
              row({{D0, "45"}, {D0Ack, "A"}, {D1, "46"}, {D1Ack, "A"}, {Stop, "P"}, {Ascii, "ABCDEF"}}));
    EXPECT_GT(r[1].time, r[0].time);
}

TEST_F(PmbusReport, StatusBitsSplitIntoRows) {
    I2cBus bus;
    // STATUS_CML with bits 7 and 0: both texts end in "/" and get a second one.
    bus.start().byte(0xB4, 0).byte(0x7E, 0).start().byte(0xB5, 0).byte(0x81, 1).stop();
    bus.install();
    ASSERT_FALSE(decode().empty());
    const std::vector<ReportRow> r = rows();
    // One row for the write segment, then two for each of the two texts: splitting at the closing
    // "/" leaves an empty piece that still takes a row.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].cells[Info], "Invalid Or Unsupported Command Received");
    EXPECT_EQ(r[1].cells[Stop], "P");
    EXPECT_EQ(r[2].cells, row({}));
    EXPECT_EQ(r[3].cells, row({{Info, "Other Memory Or Logic Fault has occurred [3]"}}));
    EXPECT_EQ(r[4].cells, row({}));
}

TEST_F(PmbusReport, PecAndEightBitLayout) {
    m_ctx.settingsFlags |= 0x02 | 0x04;
    // The PEC runs over the address byte with its write bit, the command and the data. The line
    // below sends it with all bits inverted, so it can never match.
    const uint8_t p = pec({0xB4, 0x01, 0x80});
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0x01, 0).byte(0x80, 0).byte(uint8_t(p ^ 0xFF), 1).stop();
    bus.install();
    ASSERT_FALSE(decode().empty());
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    // Written by index because the enum describes the layout without PEC: here 14 and 15 are PEC
    // and PEC Ack, and Information is 18.
    Cells want(19, std::string());
    want[0] = "Start";
    want[1] = "B4 ";
    want[2] = "Wr ";
    want[3] = "A";
    want[4] = "OPERATION (01)";
    want[5] = "A";
    want[6] = "80";
    want[7] = "A";
    char bad[16];
    snprintf(bad, sizeof bad, "%02X error", unsigned(p ^ 0xFF));
    want[14] = bad;
    want[15] = "N";
    want[16] = "P";
    want[17] = ".";
    // OPERATION 0x80 gives three pieces: bit 7 is set, bits 5:4 are 0 and bit 1 is 0. Each takes a
    // row, the first beside the telegram's own cells.
    want[18] = "b[7]:Output ON";
    EXPECT_EQ(r[0].cells, want);
    EXPECT_EQ(r[1].cells[18], "b[5:4]:Nominal output voltage is set by VOUT_COMMAND");
    EXPECT_EQ(r[2].cells[18], "b[1]:Nominal output voltage is not updated");
}

} // namespace
