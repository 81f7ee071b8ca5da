// Register texts, the report rows from hand-made detail codes (through the
// fake host's report callback: cells, times and colour pairs) and the item
// texts of DataConv.
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireRegisterTexts.h"
#include "tests/plugins/soundwire/SoundWireBus.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Checks the text side of the decoder at three levels: descriptions of single registers, whole
// report rows, and the short or long text of one item. Register tests pass an access to the
// describer and compare its name and field lines, including what it remembers from earlier
// accesses. Report tests build detail codes by hand, add them to a decoder, let it write through a
// report writer, and read the rows back from the fake host's shared store. The last test decodes
// an encoded bus instead, so that codes made by the decoder take the same path.
struct Described {
    std::string name;
    Strings lines;
};

// Splits the address as the describer wants it: the whole, the part above the low byte and the low
// byte, so 0x0322 is passed with 3 and 0x22. Only the returned number of lines is copied, which
// lets a test compare the count and the texts in one step.
Described describe(SoundWireRegisterTexts& t, int device, int access, uint32_t address, uint32_t data) {
    char name[SoundWireRegisterTexts::kTextSize];
    char lines[SoundWireRegisterTexts::kMaxLines][SoundWireRegisterTexts::kTextSize] = {};
    const int n = t.describe(device, access, address, address >> 8, address & 0xFF, data, name, lines);
    Described d{name, {}};
    for (int i = 0; i < n; ++i)
        d.lines.push_back(lines[i]);
    return d;
}

} // namespace

TEST(SoundWireRegisterTexts, NamesAndFieldLinesOfEveryBlock) {
    // Fields are cut from the data byte. Frame control 0x19 is 00011 001: row control 3 (64 rows)
    // and column control 1 (4 columns). HCtrl 0x21 gives start 2 and stop 1. Word length is stored
    // less one, so 0x17 = 23 reads as 24. High byte 0x0F addresses all data ports and gives the
    // AllDP names.
    const struct {
        // Access 0 is a read and 1 a write, and the same address can differ between them: 0x0000
        // is a status when read and a clear when written. Access 2 is neither and gives an empty
        // name without lines.
        int device, access;
        uint32_t address, data;
        const char* name;
        // In the order in which the describer gives them; an empty list means that the register is
        // named but has no fields to show.
        Strings lines;
    } cases[] = {
        {1,
         0,
         0x0000,
         0xEF,
         "DP0_IntStat(0000h)",
         {"IntStat ImpDef: 7(Optional)", "SDCA Cascade: 1", "IntStat BRA Failure: 1(Optional)",
          "IntStat Port Ready: 1", "IntStat Test Fail: 1"}},
        {1,
         1,
         0x0000,
         0x01,
         "DP0_IntClear(0000h)",
         {"IntClear ImpDef: 0(Optional)", "IntClear BRA Failure: 0(Optional)", "IntClear Port Ready: 0",
          "IntClear Test Fail: 1"}},
        {1, 2, 0x0000, 0x01, "", {}},
        {1, 1, 0x0003, 0x17, "DP0_BlockCtrl1(0003h)", {"WordLength: 24"}},
        {1, 1, 0x0004, 0x01, "DP0_PrepareStatus(0004h)", {}},
        {1, 0, 0x0004, 0x01, "DP0_PrepareStatus(0004h)", {"N-Finished Channel 1: 1"}},
        {1, 1, 0x0036, 0x21, "DP0_HCtrl_Bank_1(0036h)", {"HStart : 2", "HStop : 1"}},
        {1, 1, 0x0031, 0x21, "DP0_Reserved(0031h)", {}},
        {1,
         0,
         0x0040,
         0x09,
         "SCP_IntStat_1(0040h)",
         {"SCP2 Cascade: 0", "Port 3 Cascade: 0", "Port 2 Cascade: 0", "Port 1 Cascade: 0",
          "Port 0 Cascade: 1", "IntStat ImpDef1(Optional): 0", "IntStat Bus Clash: 0", "IntStat Parity: 1"}},
        {1,
         1,
         0x0040,
         0x02,
         "SCP_IntClear_1(0040h)",
         {"IntClear ImpDef1(Optional): 0", "IntClear Bus Clash: 1", "IntClear Parity: 0"}},
        {2,
         0,
         0x0043,
         0x09,
         "SCP_IntStat_3(0043h)",
         {"Port 14 Cascade: 1", "Port 13 Cascade: 0", "Port 12 Cascade: 0", "Port 11 Cascade: 1"}},
        {2, 0, 0x0047, 0x20, "", {}},
        {2, 1, 0x0047, 0x20, "SCP_High-PHY_Check(0047h)", {"High-PHY_NotOK: 1"}},
        {2, 1, 0x0046, 0x25, "SCP_DevNumber(0046h)", {"Group_Id: Group13(2)", "Device Number: 5"}},
        {2,
         1,
         0x004D,
         0x04,
         "SCP_BusClock_Base(004Dh)",
         {"Base Clock Freq: 22.5792 MHz(Relates to 44.1 kHz)(4h)"}},
        {2, 0, 0x0050, 0x25, "SCP_DevId_0(0050h)", {"Soundwire v1.1(2h)", "UniqueId: 5"}},
        // Versions past the table read as value 0's text.
        {2, 0, 0x0050, 0x90, "SCP_DevId_0(0050h)", {"Soundwire vUnknown(9h)", "UniqueId: 0"}},
        {2,
         1,
         0x005B,
         0x41,
         "SCP_SDCA_IntClear4(005Bh)",
         {"IntClear SDCA_30: 1", "IntClear SDCA_29: 0", "IntClear SDCA_28: 0", "IntClear SDCA_27: 0",
          "IntClear SDCA_26: 0", "IntClear SDCA_25: 0", "IntClear SDCA_24: 1"}},
        {2,
         1,
         0x0060,
         0x19,
         "SCP_Frame_Ctrl_Bank_0(0060h)",
         {"Row Ctrl: 3(Row size: 64)", "Column Ctrl: 1(Column size: 4)"}},
        {2, 0, 0x0060, 0x19, "SCP_Frame_Ctrl_Bank_0(0060h)", {}},
        {2,
         1,
         0x0071,
         0xA7,
         "SCP_Next_Frame_Bank_1(0071h)",
         {"Row Ctrl: 20(Row size: 72)", "Column Ctrl: 7(Column size: 16)"}},
        {2, 1, 0x0072, 0x03, "SCP_Clock_Scale_Bank_1(0072h)", {"Clock Scale: 4(3h)"}},
        {2,
         0,
         0x0075,
         0xD3,
         "SCP_PhyOutStat_2(0075h)",
         {"SlewTime_Stat_2: 3", "DriveStrength_Stat_2: 2", "CapLoad_Stat_2: 3"}},
        {2, 1, 0x00E4, 0x7F, "Implementation_Defined_Bank0(00E4h)", {"127"}},
        {2, 1, 0x0065, 0x7F, "Reserved(0065h)", {}},
        {3,
         0,
         0x0300,
         0x82,
         "DP3_IntStat(0300h)",
         {"IntStat ImpDef3: 1(Optional)", "IntStat ImpDef2: 0(Optional)", "IntStat ImpDef1: 0(Optional)",
          "IntStat Port Ready: 1", "IntStat Test Fail: 0"}},
        {3,
         1,
         0x0302,
         0x2D,
         "DP3_PortCtrl(0302h)",
         {"Port Direction: 1", "Next InvertBank: 0", "PortDataMode: Static_1(3)",
          "PortFlowMode(Optional): Tx-Controlled(1)"}},
        {3,
         1,
         0x0F02,
         0x2D,
         "AllDP_PortCtrl(0F02h)",
         {"Port Direction: 1", "Next InvertBank: 0", "PortDataMode: 3", "PortFlowMode(Optional): 1"}},
        {3,
         1,
         0x0A20,
         0x81,
         "DP10_ChannelEn_Bank_0(0A20h)",
         {"Enable Channel 8: 1", "Enable Channel 7: 0", "Enable Channel 6: 0", "Enable Channel 5: 0",
          "Enable Channel 4: 0", "Enable Channel 3: 0", "Enable Channel 2: 0", "Enable Channel 1: 1"}},
        {3,
         0,
         0x0E04,
         0x03,
         "DP14_PrepareStatus(0E04h)",
         {"14-Finished Channel 8(Optional): 0", "14-Finished Channel 7(Optional): 0",
          "14-Finished Channel 6(Optional): 0", "14-Finished Channel 5(Optional): 0",
          "14-Finished Channel 4(Optional): 0", "14-Finished Channel 3(Optional): 0",
          "14-Finished Channel 2(Optional): 1", "14-Finished Channel 1: 1"}},
        {3, 1, 0x0327, 0x01, "DP3_Block_Ctrl_3(0327h)", {"Block Packing Mode : Block-per-Channel(1)"}},
        {3, 1, 0x0F37, 0x00, "AllDP_Block_Ctrl_Bank_1(0F37h)", {"Block Packing Mode : Block-per-Port(0)"}},
        {3, 1, 0x0F31, 0x80, "AllDP_BlockCtrl2_Bank_1(0F31h)", {"Block Group Control: 1"}},
        {3, 1, 0x03F1, 0x05, "DP3_Implementation_Defined_Bank1(03F1h)", {"5"}},
        {3, 1, 0x0310, 0x05, "DP3_Reserved(0310h)", {}},
        {3, 1, 0x1234, 0x05, "Extended Device Class Information(00001234h)", {"Class Info: 05h"}},
        {3, 1, 0x1900, 0x05, "Reserved(00001900h)", {"Reserved: 05h"}},
        {3, 1, 0x7000, 0x05, "Implementation-defined usage 56KB(00007000h)", {"Implementation-defined: 05h"}},
        {3, 1, 0x8010, 0x05, "Implementation-defined usage 56KB(00008010h)", {"Data: 05h"}},
        {14, 1, 0x004E, 0x06, "MCP_TestPHY(004Eh)", {"PHY Test Control: M_LowHigh(6)"}},
        {14, 0, 0x0040, 0x06, "MCP_Reserved(0040h)", {"Reserved: 6"}},
        {14, 1, 0x3000, 0x9A, "MCP_Implementation-defined(3000h)", {"Data: 154"}},
    };
    // One describer serves all cases, so what it remembers passes from one to the next. A new case
    // that writes a page register or half of a sample interval can change the texts of later cases
    // for the same device.
    SoundWireRegisterTexts t;
    for (const auto& c : cases) {
        const Described d = describe(t, c.device, c.access, c.address, c.data);
        EXPECT_EQ(d.name, c.name) << std::hex << c.address;
        // The vectors are compared whole, so a line too many fails just like a wrong text.
        EXPECT_EQ(d.lines, c.lines) << c.name;
    }
}

TEST(SoundWireRegisterTexts, MemoryCombinesRegistersAndCarriesOver) {
    SoundWireRegisterTexts t;
    // A sample interval from its two bytes, per device, port and bank.
    describe(t, 1, 1, 0x0322, 0x7F);
    // The interval is stored less one across two registers: 0x01 × 256 + 0x7F + 1 = 384.
    EXPECT_EQ(describe(t, 1, 1, 0x0323, 0x01).lines,
              (Strings{"Sample Interval High: 1", "Sample Interval: 384"}));
    EXPECT_EQ(describe(t, 2, 1, 0x0323, 0x01).lines[1], "Sample Interval: 257"); // no low byte seen: 0
    EXPECT_EQ(describe(t, 1, 1, 0x0333, 0x01).lines[1], "Sample Interval: 257"); // bank 1 apart
    EXPECT_EQ(describe(t, 1, 1, 0x0333, 0x01).name, "DP3_SampleCtrl2_Bank_1(0333h)");
    // A write to the AllDP address reaches every port. Port 7 was not written itself, yet its high
    // byte 0 now gives 0 × 256 + 16 + 1 = 17.
    describe(t, 1, 1, 0x0F32, 0x10); // AllDP: ports 1 to 15 of bank 1
    EXPECT_EQ(describe(t, 1, 1, 0x0733, 0x00).lines[1], "Sample Interval: 17");
    // The AllDP address keeps a value of its own too: 1 × 256 + 16 + 1 = 273.
    EXPECT_EQ(describe(t, 1, 1, 0x0F33, 0x01).lines[1], "Sample Interval: 273");
    // Identifiers: remembered on reads only.
    describe(t, 4, 0, 0x0051, 0x02);
    // A write with another value, which must not be kept: if it were, the identifier below would
    // read 0934h instead of 0234h.
    describe(t, 4, 1, 0x0051, 0x09);
    EXPECT_EQ(describe(t, 4, 0, 0x0052, 0x34).lines,
              (Strings{"MIPI Manufacturer ID (LSB): 34h", "MIPI Manufacturer ID: 0234h"}));
    // Paged addresses need both pages.
    describe(t, 5, 1, 0x0048, 0x01);
    // With the second page still unwritten, the address stays as it is on the bus.
    EXPECT_EQ(describe(t, 5, 1, 0x8010, 0x00).name, "Implementation-defined usage 56KB(00008010h)");
    describe(t, 5, 1, 0x0049, 0x02);
    // The first page is shifted by 23 and the second by 15, above the low 15 bits of the address:
    // 0x01 << 23 | 0x02 << 15 | 0x0010 = 0x00810010.
    EXPECT_EQ(describe(t, 5, 1, 0x8010, 0x00).name, "Implementation-defined usage 1023.96MB(00810010h)");
    describe(t, 6, 1, 0x0048, 0x80);
    describe(t, 6, 1, 0x0049, 0x00);
    // 0x80 << 23 = 0x40000000. A second page of 0 does no harm as long as it was written and the
    // first is not 0.
    EXPECT_EQ(describe(t, 6, 0, 0x8000, 0x07).name, "SoundWire Device Class for Audio Controls(40000000h)");
    EXPECT_EQ(describe(t, 6, 0, 0x8000, 0x07).lines, (Strings{"Defined in: 07h"}));
    describe(t, 7, 1, 0x0048, 0x00);
    describe(t, 7, 1, 0x0049, 0x00);
    // Both pages are written but 0, and the address is then named as if there were no paging.
    EXPECT_EQ(describe(t, 7, 0, 0x8123, 0x07).name, "Implementation-defined usage 56KB(00008123h)");

    // The decoder keeps its memory from one report to the next; clear() empties it.
    VkSoundWire d;
    describe(d.registerTexts, 1, 1, 0x0322, 0x7F);
    // The low byte kept from the call before gives 0 × 256 + 0x7F + 1 = 128. After clear() the
    // same access has nothing but its own 0, and the result is 1.
    EXPECT_EQ(describe(d.registerTexts, 1, 1, 0x0323, 0x00).lines[1], "Sample Interval: 128");
    d.registerTexts.clear();
    EXPECT_EQ(describe(d.registerTexts, 1, 1, 0x0323, 0x00).lines[1], "Sample Interval: 1");
}

namespace {

using Cells = std::vector<std::string>;
using fakehost::ReportRow;

// The two arguments of one addDetail call, so that a frame can be written down, cut short or
// joined to others as a plain list.
struct Detail {
    uint32_t code;
    int64_t position;
};

// The report of hand-made detail codes.
std::vector<ReportRow> reportOf(const std::vector<Detail>& details, uint32_t optionBits,
                                VkSoundWire* decoder = nullptr) {
    // Built even when the caller brings a decoder, because the record with the settings always
    // comes from it.
    swtest::SwBus bus;
    VkSoundWire& d = decoder ? *decoder : bus.decoder;
    // Added to the options already in the record, so a test names only the bits it is about.
    bus.ctx.settingWords[soundwire::kOptions] |= int32_t(optionBits);
    bus.ctx.PositionTable[0] = 1000000;
    bus.ctx.reportTextCallback = fakehost::reportText;
    // Clears only the two detail lists, so a decoder passed in keeps its other state, such as
    // written port files and WAV failures, for the report.
    d.detailCodes.reset();
    d.detailPositions.reset();
    for (const Detail& x : details)
        d.addDetail(x.code, x.position);
    // The store is shared by all reports, and rows of an earlier one would otherwise be mixed in.
    fakehost::reportPieces().clear();
    paReportWriter w;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(w.open(&bus.ctx, 100, false));
    d.buildReportRows(&w, &bus.ctx);
    // The report is ended before the rows are taken, so they are those of a complete report.
    w.finish();
    return fakehost::takeReportRows();
}

// One row: its column and text, and the colour of that cell.
struct Want {
    int column;
    std::string text;
    int pair;
};

void expectRows(const std::vector<ReportRow>& rows, const std::vector<std::vector<Want>>& want,
                int64_t time) {
    // Stops this helper on a different row count, so that want[r] is not read past its end. The
    // caller goes on, since the return leaves only the helper.
    ASSERT_EQ(rows.size(), want.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        Cells cells(7);
        // Cells that a test does not name are expected empty and in colour pair 7. Stray text or
        // colour in another column therefore fails too.
        std::vector<int> pairs(7, 7);
        for (const Want& w : want[r]) {
            cells[size_t(w.column)] = w.text;
            pairs[size_t(w.column)] = w.pair;
        }
        EXPECT_EQ(rows[r].cells, cells) << "row " << r;
        EXPECT_EQ(rows[r].pairs, pairs) << "row " << r;
        // All rows of a frame carry the one position given to its codes.
        EXPECT_EQ(rows[r].time, time) << "row " << r;
    }
}

// The control-word codes of one frame at `at`, in the decoder's order.
std::vector<Detail> frame(int64_t at, uint32_t opcode, uint32_t device, uint32_t address, uint32_t data,
                          uint32_t parity, uint32_t nak, uint32_t ack, uint32_t dyn = 5) {
    using namespace soundwire;
    // Bit 0 of the parity value is the bit shown as PAR. A value of 3 passes, while 1 shows the
    // same PAR but counts as an error. The response adds NAK × 2 + ACK: 0 is ignored, 1 is OK and
    // 2 has failed. The frame end comes last, so a test that adds more codes to the frame removes
    // it first.
    return {{code(kPreq, 0), at},
            {code(kOpcode, opcode), at},
            {code(kDeviceAddress, device), at},
            {code(kRegisterAddress, address), at},
            {code(kStaticSync, 0xB1), at},
            {code(kPhySync, 0), at},
            {code(kRegisterData, data), at},
            {code(kDynamicSync, dyn), at},
            {code(kParity, parity), at},
            {code(kNak, nak), at},
            {code(kAck, ack), at},
            {kResponse + nak * 2 + ack, at},
            {kFrameEnd, at}};
}

std::vector<Detail> pingFrame(int64_t at) {
    using namespace soundwire;
    // Ping frames carry bus requests and device states where Read and Write have a device, an
    // address and data, so these codes differ from those of frame().
    std::vector<Detail> f = {{code(kPreq, 1), at}, {code(kOpcode, 0), at}, {code(kReserved, 1), at},
                             {code(kSsp, 1), at},  {code(kBreq, 1), at},   {code(kBrel, 0), at}};
    // Runs from device 11 down to 0, since the status codes start with the one for device 11. The
    // value is the number modulo 4, so all four states occur: device 0 gives 0, 1 gives 1 and 11
    // gives 3.
    for (int p = 11; p >= 0; --p)
        f.push_back({code(kStatus11 + 11 - uint32_t(p), uint32_t(p % 4)), at});
    // The same closing order as in frame(), without register data. Static sync 0x42 is wrong on
    // purpose, and the bare response code means that nobody answered.
    for (const Detail& x : std::vector<Detail>{{code(kStaticSync, 0x42), at},
                                               {code(kPhySync, 1), at},
                                               {code(kDynamicSync, 0), at},
                                               {code(kParity, 0), at},
                                               {code(kNak, 0), at},
                                               {code(kAck, 0), at},
                                               {kResponse, at},
                                               {kFrameEnd, at}})
        f.push_back(x);
    return f;
}

} // namespace

TEST(SoundWireReport, FrameRowsFromDetailCodes) {
    {
        SCOPED_TRACE("an acknowledged broadcast Write of frame control, parity as expected");
        // Thirteen codes become nine rows. Opcode and dynamic sync share the first row, the
        // register texts add the two field rows, and parity, NAK and ACK are gathered in the last
        // one. No row is expected for the PHY sync, unlike in a Ping frame.
        expectRows(reportOf(frame(500, 3, 15, 0x0060, 0x19, 3, 0, 1), 0),
                   {{{0, "Write(3h)", 0}, {1, "13 (5h)", 10}},
                    {{2, "Ping Req: 0", 4}},
                    {{2, "Static Sync: OK", 11}},
                    {{2, "All Device (Fh)", 13}},
                    {{2, "SCP_Frame_Ctrl_Bank_0(0060h)", 9}},
                    {{4, "19h", 5}},
                    {{4, "Row Ctrl: 3(Row size: 64)", 1}},
                    {{4, "Column Ctrl: 1(Column size: 4)", 1}},
                    {{2, "Command_OK( PAR: 1, NAK: 0, ACK: 1)", 11}}},
                   500);
    }
    {
        SCOPED_TRACE("a Read whose parity differs, failed");
        const std::vector<ReportRow> rows = reportOf(frame(700, 2, 3, 0x0046, 0x05, 1, 1, 0), 0);
        // Fatal, because the checks below index into the rows.
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[3].cells[2], "Device_3 (3h)");
        EXPECT_EQ(rows.back().cells[2], "Command_Failed( PAR: 1, NAK: 1, ACK: 0)");
        EXPECT_EQ(rows.back().pairs[2], 14);
        // The parity error does not get a row of its own but fills the last cell of the response
        // row, in the same colour.
        EXPECT_EQ(rows.back().cells[6], "Parity Error");
        EXPECT_EQ(rows.back().pairs[6], 14);
    }
    {
        SCOPED_TRACE("a Ping frame: bus state, a wrong sync byte and twelve peripherals");
        const std::vector<ReportRow> rows = reportOf(pingFrame(900), 0);
        // Eight rows for the frame itself and twelve for the devices.
        ASSERT_EQ(rows.size(), 20u);
        EXPECT_EQ(rows[0].cells[0], "Ping(0h)");
        EXPECT_EQ(rows[2].cells[2], "Reserved: 1h");
        EXPECT_EQ(rows[3].cells[2], "Stream Synchronization Point: 1");
        EXPECT_EQ(rows[4].cells[2], "Monitor Request (BREQ: 1h, BREL: 0h)");
        EXPECT_EQ(rows[5].cells[2], "PHY Sync: High");
        EXPECT_EQ(rows[6].cells[2], "Static Sync: Error(42h)");
        EXPECT_EQ(rows[6].pairs[2], 14);
        EXPECT_EQ(rows[7].cells[2], "Command_Ignored( PAR: 0, NAK: 0, ACK: 0)");
        // The report lists device 0 first, although the codes arrive with device 11 first.
        EXPECT_EQ(rows[8].cells[3], "Slv_Stat_00: None Device(00b)");
        EXPECT_EQ(rows[9].cells[3], "Slv_Stat_01: Attach_OK(01b)");
        EXPECT_EQ(rows[19].cells[3], "Slv_Stat_11: Reserved(11b)");
    }
    {
        SCOPED_TRACE("Hide all Ping OpCode: only Ping frames give no rows");
        std::vector<Detail> d = pingFrame(100);
        // Two Ping frames in one list, so the count of 40 below is twice the 20 rows of one.
        for (const Detail& x : pingFrame(200))
            d.push_back(x);
        EXPECT_TRUE(reportOf(d, soundwire::kHidePing).empty());
        EXPECT_EQ(reportOf(d, 0).size(), 40u);
    }
    {
        SCOPED_TRACE("the packet table; 0 rows and columns read as 256 and 16");
        std::vector<Detail> d = frame(300, 3, 1, 0x0100, 0, 3, 0, 1);
        // Takes the frame end off, because the table codes belong to the frame and follow its
        // control word.
        d.pop_back();
        // Each table row is a header and a word of bits. The header holds the row count from bit
        // 16, the column count from bit 12 and the row's number from bit 8. The highest used bit
        // is the first column: 0x2 with two columns prints 1 0, and 0x1 prints 0 1.
        d.push_back({0xFF000000u | 48u << 16 | 2u << 12, 300});
        d.push_back({0x2, 300});
        d.push_back({0xFF000100u | 48u << 16 | 2u << 12, 300});
        d.push_back({0x1, 300});
        const std::vector<ReportRow> rows = reportOf(d, soundwire::kPacketTable);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[rows.size() - 3].cells[6], "000: 1 0 ");
        EXPECT_EQ(rows[rows.size() - 2].cells[6], "001: 0 1 ");
        EXPECT_EQ(rows.back().cells[6], "Frame size: 48 * 2 ");
        // Drops both header and word pairs, leaving the control word for the wide table.
        d.resize(d.size() - 4);
        // The header has 8 bits for rows and 4 for columns, so 256 and 16 do not fit and are
        // stored as 0.
        d.push_back({0xFF000000u, 300});
        d.push_back({0x8001, 300});
        const std::vector<ReportRow> wide = reportOf(d, soundwire::kPacketTable);
        EXPECT_EQ(wide[wide.size() - 2].cells[6], "000: 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 ");
        EXPECT_EQ(wide.back().cells[6], "Frame size: 256 * 16 ");
    }
}

TEST(SoundWireReport, PayloadAndFlowControlRows) {
    using namespace soundwire;
    // Port 18 (bank 0, device 1, port 2): 24 bits, Tx-controlled; port 217
    // (bank 1, device 1, port 9): 8 bits.
    const uint32_t a = 18, b = 217;
    std::vector<Detail> d = frame(400, 0, 0, 0, 0, 0, 0, 0);
    // Removes the frame end so that the payload codes fall inside the frame; the list below brings
    // its own.
    d.resize(d.size() - 1);
    // A port starts with a header holding the rate and a format code holding the word length, and
    // its samples follow. A sample code carries port × 8 + channel above 16 data bits, so 18 × 8 +
    // 3 is channel index 3, shown as CH4. A 24-bit sample takes two codes, upper part first: 0xAB
    // and 0xCDEF give ABCDEF. Eight bits fit in one.
    const std::vector<Detail> payload = {
        {kPortHeaderCode | 1u << 24 | 1u << 20 | 48000, 400},
        {kPortFormatCode | a << 15 | 0x100 | 24, 400},
        {0xA1000000u | a << 15 | 1, 400},
        {kSampleCode | (a * 8) << 16 | 0xAB, 400},
        {kSampleCode | (a * 8) << 16 | 0xCDEF, 400},
        {kSampleCode | (a * 8 + 3) << 16 | 0x12, 400},
        {kSampleCode | (a * 8 + 3) << 16 | 0x3456, 400},
        {kPortHeaderCode | 2u << 24 | 3u << 20 | 16000, 400},
        {kPortFormatCode | b << 15 | 8, 400},
        {kSampleCode | (b * 8 + 7) << 16 | 0x7F, 400},
        {kFrameEnd, 400},
    };
    d.insert(d.end(), payload.begin(), payload.end());
    const std::vector<ReportRow> rows = reportOf(d, kPayload);
    ASSERT_GE(rows.size(), 4u);
    // The payload gives the last four rows: one for the ready bit, two samples of port 18 and one
    // of port 217.
    const ReportRow* r = &rows[rows.size() - 4];
    EXPECT_EQ(r[0].cells[5], "TXReady: 1");
    EXPECT_EQ(r[1].cells[5], "Bank0 Device1 DP2 CH1: ABCDEFh");
    EXPECT_EQ(r[1].cells[6], "Audio Frequency: 48000Hz, 24-bit");
    EXPECT_EQ(r[2].cells[5], "Bank0 Device1 DP2 CH4: 123456h");
    // The rate and width stand only beside the first sample after a port's header.
    EXPECT_EQ(r[2].cells[6], "");
    EXPECT_EQ(r[3].cells[5], "Bank1 Device1 DP9 CH8: 7Fh");
    EXPECT_EQ(r[3].cells[6], "Audio Frequency: 16000Hz, 8-bit");
    EXPECT_EQ(r[3].pairs[5], 2);
    // Without payload extraction the same codes give no payload rows.
    EXPECT_EQ(reportOf(d, 0).size(), rows.size() - 4);
}

TEST(SoundWireReport, LiveModeRowWhenAudioIsAsked) {
    swtest::SwBus bus;
    bus.ctx.reportTextCallback = fakehost::reportText;
    bus.ctx.PositionTable[0] = 1000000;
    // Marks the host as live; the audio setting alone then decides whether the notice appears.
    bus.ctx.streamWord = 1;
    for (const Detail& x : frame(500, 3, 1, 0x0100, 0, 3, 0, 1))
        bus.decoder.addDetail(x.code, x.position);
    // Both rounds use the same decoder and the same codes, so building a report must not use up
    // the detail lists.
    for (const bool asked : {false, true}) {
        bus.ctx.settingWords[soundwire::kAudioSelection] = asked ? int32_t(soundwire::kPlayback) : 0;
        fakehost::reportPieces().clear();
        paReportWriter w;
        ASSERT_TRUE(w.open(&bus.ctx, 100, false));
        bus.decoder.buildReportRows(&w, &bus.ctx);
        w.finish();
        const std::vector<ReportRow> rows = fakehost::takeReportRows();
        ASSERT_FALSE(rows.empty());
        // Compared with the flag itself, so the notice is required in one round and forbidden in
        // the other.
        EXPECT_EQ(rows[0].cells[6] == vqplugin::liveModeNotice(), asked);
        EXPECT_EQ(rows.back().cells[2], "Command_OK( PAR: 1, NAK: 0, ACK: 1)");
    }
}

TEST(SoundWireReport, DeletesThePortFilesAndReportsUnsavedWav) {
    QTemporaryDir dir;
    const std::string work = dir.path().toStdString() + "/";
    // The port file is written to the working directory, which must therefore be set before
    // writePortFile. It is kept in a store outside the decoder and reset at the end.
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, work.c_str());
    VkSoundWire d;
    SoundWirePort p;
    // One channel with one sample is enough to get a file.
    p.channelList = {0};
    p.sampleValues = {1};
    p.samplePositions = {1};
    ASSERT_TRUE(d.writePortFile(p));
    // The name is copied now, because the report empties the list and the file could not be looked
    // up afterwards.
    const std::string file = d.writtenPortFiles[0];
    d.wavFailures = {"Cannot create WAV file x.WAV"};
    // Without detail codes the only row left is the WAV message, so the count of 1 shows that
    // nothing else is reported.
    const std::vector<ReportRow> rows = reportOf({}, 0, &d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[6], "Cannot create WAV file x.WAV");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_TRUE(d.writtenPortFiles.empty());
    vqplugin::resetMsgStore();
}

TEST(SoundWireDataConv, LongShortAndGroupTexts) {
    using namespace soundwire;
    // The short text of an opcode ends in a blank, which parts it from the next text when several
    // codes are joined. The response code is accepted with an empty text, which is different from
    // a code that is turned down.
    const struct {
        uint32_t code;
        const char *longText, *shortText;
        int colour;
    } cases[] = {
        {code(kPreq, 1), "PREQ: 1", "1", 6},
        {code(kOpcode, 0), "Ping (0)", "Ping ", 2},
        {code(kOpcode, 2), "RD (2)", "RD ", 3},
        {code(kOpcode, 3), "WR (3)", "WR ", 4},
        {code(kOpcode, 5), "Reserved (5)", "Reserved ", 0},
        {code(kReserved, 699050), "Reserved: 699050", "699050", 0},
        {code(kSsp, 1), "SSP: 1", "1", 10},
        {code(kBreq, 0), "BREQ: 0", "0", 6},
        {code(kBrel, 1), "BREL: 1", "1", 6},
        {code(kStaticSync, 0xB1), "Static: OK(B1h)", "OK", 11},
        {code(kStaticSync, 0x42), "Static: Error(42h)", "Err", 14},
        {code(kPhySync, 1), "PHY: 1", "1", 7},
        {code(kDynamicSync, 5), "Dynamic: 13(5h)", "13", 9},
        {code(kStatus11, 2), "Slv_Stat_11:2", "2", 13},
        {code(kStatus11 + 11, 1), "Slv_Stat_00:1", "1", 13},
        {code(kDeviceAddress, 11), "DevAddr: Bh", "Bh", 5},
        {kResponse + 1, "", "", 15},
        {kNoSync, "NONE SYNC", "NONE SYNC", 0},
        {code(kRegisterData, 0x5A), "RegData: 5Ah", "5Ah", 10},
        {code(kRegisterAddress, 0x60), "RegAddr: 0060h", "0060h", 12},
        {code(kParity, 3), "PAR: 1", "1", 1},
        {code(kNak, 1), "NAK: 1", "1", 1},
        {code(kAck, 0), "ACK: 0", "0", 1},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    char text[64];
    for (const auto& c : cases) {
        for (const bool shortTexts : {false, true}) {
            // This display flag alone selects the short form; the colour must be the same in both.
            ctx.displayFlags = shortTexts ? 0x400 : 0;
            // Old content shows that the buffer is really written, which matters for the response
            // code, whose text is empty.
            strcpy(text, "old");
            EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), 1) << std::hex << c.code;
            EXPECT_STREQ(text, shortTexts ? c.shortText : c.longText) << std::hex << c.code;
            EXPECT_EQ(ctx.colourValid, 24u);
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
        }
    }
    ctx.displayFlags = 0;
    // The idle code has no text: the call returns 0 and marks the colours as not valid, although
    // the calls before had set them.
    EXPECT_EQ(dataConv(&ctx, 0, text, sizeof text), 0);
    EXPECT_EQ(ctx.colourValid, 0u);
    EXPECT_EQ(dataConv(&ctx, 0x1F000018, text, sizeof text), 0);

    // Group records: codes in order, no more than the count.
    DataConvCodeList list = {};
    list.count = 3;
    list.codes[0] = code(kDeviceAddress, 2);
    list.codes[1] = code(kRegisterAddress, 0x322);
    list.codes[2] = code(kRegisterData, 0x7F);
    list.codes[3] = 0; // past the count: an idle code would end the text
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST | 0x400;
    // With the list flag set, the code argument is the address of a list rather than a code, hence
    // the cast to a 64-bit integer.
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "2h0322h7Fh");
    // The colour is that of the last code in the list, here the register data.
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(10));
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    // The long form does not join the texts but gives only that of the last code.
    EXPECT_STREQ(text, "RegData: 7Fh");
    list.codes[0] = code(kOpcode, 3);
    list.codes[1] = code(kPreq, 1);
    list.count = 2;
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST | 0x400;
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "WR 1");
    list.count = 40;
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 0); // the idle code at 3
    list.count = 0;
    // An empty list is turned down like an idle code.
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 0);
}

TEST(SoundWireReport, PayloadRowsOfADecodedBus) {
    // 24-bit samples of two channels on column 1, decoded, then reported.
    swtest::SwExpected want;
    ASSERT_TRUE(
        swtest::encodeScene("{\"frames\":[{},{},{},{},{}],\"ports\":[{\"dev\":1,\"dp\":2,\"hstart\":1,"
                            "\"hstop\":1,\"interval\":96,\"wl\":24,\"channels\":[0,1],\"rate\":48000}]}",
                            &want));
    QTemporaryDir dir;
    const std::string work = dir.path().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, work.c_str());
    swtest::SwBus bus;
    // An unsigned view of the setting words, so that the fields can be shifted in without sign
    // trouble.
    uint32_t* w = reinterpret_cast<uint32_t*>(bus.ctx.settingWords);
    w[soundwire::kOptions] |= soundwire::kPayload;
    // The settings below have to match the encoded scene by hand: port 2 here, then device 1,
    // interval 96 with start and stop column 1, word length 24 and channel mask 3 for channels 0
    // and 1. The old port number is cleared first, because an OR would mix the two.
    w[soundwire::kPdmRateAndPort] = (w[soundwire::kPdmRateAndPort] & ~0xF0000u) | 2u << 16;
    w[soundwire::kAudioSelection] = 1u << 8;
    w[soundwire::kPortTiming] = 96u << 12 | 1u << 8 | 1u << 4;
    w[soundwire::kPortLayout] = 24u << 24 | 3u << 16;
    // Decoding also writes the port file, so the working directory is set before this call.
    ASSERT_TRUE(bus.decoder.decodeRange(&bus.ctx));
    ASSERT_EQ(bus.decoder.writtenPortFiles.size(), 1u);
    bus.ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    paReportWriter writer;
    ASSERT_TRUE(writer.open(&bus.ctx, 100, false));
    bus.decoder.buildReportRows(&writer, &bus.ctx);
    writer.finish();
    std::vector<std::string> payload;
    // Control word rows leave the payload cell empty and are skipped, so only sample rows are left
    // to count.
    for (const ReportRow& r : fakehost::takeReportRows())
        if (!r.cells[5].empty())
            payload.push_back(r.cells[5] + "|" + r.cells[6]);
    const std::vector<int64_t>& values = want.values[0];
    ASSERT_EQ(payload.size(), values.size());
    // The samples of the two channels alternate: index 0 is CH1, 1 is CH2 and 2 is CH1 again. The
    // rate is expected beside CH1 only, as the first sample after each port header. The
    // hexadecimal value has no leading zeros.
    for (size_t i = 0; i < values.size(); ++i) {
        char text[96];
        snprintf(text, sizeof text, "Bank0 Device1 DP2 CH%d: %Xh|%s", int(i % 2) + 1, unsigned(values[i]),
                 i % 2 == 0 ? "Audio Frequency: 48000Hz, 24-bit" : "");
        EXPECT_EQ(payload[i], text) << i;
    }
    // The report pass took the port file away.
    EXPECT_TRUE(bus.decoder.writtenPortFiles.empty());
    vqplugin::resetMsgStore();
}
