// The APML report through Analysis on crafted buses: the rows of SB-TSI
// register reads and writes by register kind, SB-RMI register accesses,
// each mailbox command with its status, byte counts, PEC rows and a
// transaction to another device; row times and value colours.
#include "ApmlPlugin.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ReportCells = std::vector<std::vector<std::string>>;
// Bits of settings word 2, passed as a case's options.
constexpr uint32_t kReportEightBit = 1, kReportPec = 2;

// SB-TSI at 0x4C (wire bytes 98/99), SB-RMI at 0x3C (78/79).
I2cBus& tsiWrite(I2cBus& b, uint8_t reg, uint8_t v) {
    return b.start().byte(0x98, 0).byte(reg, 0).byte(v, 0).stop();
}
// The register goes out in a write segment and the value comes back after a repeated START, with
// its byte not acknowledged because it is the last.
I2cBus& tsiRead(I2cBus& b, uint8_t reg, uint8_t v) {
    return b.start().byte(0x98, 0).byte(reg, 0).start().byte(0x99, 0).byte(v, 1).stop();
}
I2cBus& rmiRead(I2cBus& b, uint8_t reg, uint8_t v) {
    return b.start().byte(0x78, 0).byte(reg, 0).start().byte(0x79, 0).byte(v, 1).stop();
}
// A mailbox command: the block write of `write` after the command format,
// a repeated START and the block read of `read`.
I2cBus& mailbox(I2cBus& b, uint8_t format, std::vector<uint8_t> write, std::vector<uint8_t> read) {
    // The count is the length of the vector, so these commands always carry a right count. Seven
    // bytes after format 0x73 go out as 78 73 07 and then the seven.
    b.start().byte(0x78, 0).byte(format, 0).byte(uint8_t(write.size()), 0);
    for (uint8_t v : write)
        b.byte(v, 0);
    // No STOP comes before this START, so the reply belongs to the same transaction as the
    // command. The first byte read is the count, and the status comes after it as the first
    // element of read.
    b.start().byte(0x79, 0).byte(uint8_t(read.size()), 0);
    for (size_t i = 0; i < read.size(); ++i)
        b.byte(read[i], i + 1 == read.size() ? 1 : 0);
    return b.stop();
}

// The address rows that open the two segments of an SB-RMI access, with the 7-bit address; under
// 8-bit addressing the cell shows 78 or 79, so these two do not fit there.
const std::vector<std::string> kRmiWrite = {"SB-RMI(3C)", "", "Write Address"};
const std::vector<std::string> kRmiRead = {"SB-RMI(3C)", "", "Read Address"};

struct ReportCase {
    const char* name;
    uint32_t options; // settings word 2
    std::function<void(I2cBus&)> bus;
    ReportCells rows;
};

class ApmlReport : public ApmlPluginTest {
protected:
    // The base SetUp clears the report name, so the name and the callback are set after it; the
    // order must stay.
    void SetUp() override {
        ApmlPluginTest::SetUp();
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "ApmlReportTest");
        m_ctx.displayRadix = 0; // hexadecimal
    }
    // Decodes one bus and returns the cells of the report's rows without their times and colours.
    // The items are kept in m_items so that positionOf() can look up the times that the rows
    // should show.
    ReportCells report(uint32_t options, const std::function<void(I2cBus&)>& build) {
        I2cBus b;
        build(b);
        b.install();
        m_ctx.settingWords[2] = int32_t(options);
        m_items = decode();
        ReportCells out;
        for (const ReportRow& r : rows())
            out.push_back(r.cells);
        return out;
    }
    // The position of the nth item whose code masked by `mask` is `code`.
    int64_t positionOf(uint32_t code, int nth = 0, uint32_t mask = 0xFFFFFFFFu) const {
        // nth is counted down only on a matching item, because && stops before the decrement
        // otherwise. With nth = 1 the first match is passed over and the second returned; -1 means
        // there were too few, which is no valid time.
        for (const Item& i : m_items)
            if ((i.code & mask) == code && nth-- == 0)
                return i.pos;
        return -1;
    }
    std::vector<Item> m_items;
};

// Expected texts for each register kind. In these cases a read repeats the device in its data row
// while a write leaves that cell empty, and further fields of the same byte get rows with only a
// description.
TEST_F(ApmlReport, SbTsiRegisterRows) {
    const ReportCase cases[] = {
        {"read byte of the temperature",
         0,
         [](I2cBus& b) { tsiRead(b, 0x01, 0x2D); },
         {{"SB-TSI(4C)", "SBTSI_x01(01)", "CPU Temperature High Byte Register"},
          {"SB-TSI(4C)", "CpuTempInt(2D)", "CPU Integer temp. 45"}}},
        {"status: a row and an info row",
         0,
         [](I2cBus& b) { tsiWrite(b, 0x02, 0x08); },
         {{"SB-TSI(4C)", "SBTSI_x02(02)", "Status Register"},
          {"", "TempAlert(08)", "TempLowAlert:CPU temperature is greater than the low temperature threshold"},
          {"", "", "TempHighAlert:CPU temperature is less than the high temperature threshold"}}},
        {"configuration: a row and three info rows",
         0,
         [](I2cBus& b) { tsiWrite(b, 0x09, 0xE2); },
         {{"SB-TSI(4C)", "SBTSI_x09(09)", "Configuration Register"},
          {"", "AraDis/ReadOrder/RunStop/AlertMask(E2)", "AraDis:ARA response disabled"},
          {"", "", "ReadOrder:Reading SBTSI_x10 causes the state of SBTSI_x01 to be latched"},
          {"", "", "RunStop:Updates to SBTSI_x01 and SBTSI_x10 and the alert comparisons are disabled"},
          {"", "", "AlertMask:ALERT_L pin disabled and does not assert"}}},
        {"update rate, the last and a reserved one",
         0,
         [](I2cBus& b) {
             // 0x0A is the highest rate with a text, 64Hz, and 0x0B the first value past it.
             tsiWrite(b, 0x04, 0x0A);
             tsiWrite(b, 0x04, 0x0B);
         },
         {{"SB-TSI(4C)", "SBTSI_x04(04)", "Update Rate Register"},
          {"", "UpRate(0A)", "64Hz"},
          {"SB-TSI(4C)", "SBTSI_x04(04)", "Update Rate Register"},
          {"", "UpRate(0B)", "Reserved"}}},
        {"signed offset and decimal threshold",
         0,
         [](I2cBus& b) {
             // The offset is a signed byte, so 0xFE reads as -2 and not 254.
             tsiWrite(b, 0x11, 0xFE);
             // The fraction sits in the top three bits in steps of 0.125: 0x60 is binary 011
             // there, and 3 x 0.125 = 0.375.
             tsiWrite(b, 0x13, 0x60);
         },
         {{"SB-TSI(4C)", "SBTSI_x11(11)", "CPU Temperature Offset High Byte Register"},
          {"", "CpuTempIntOff(FE)", "CPU temp. integer offset -2"},
          {"SB-TSI(4C)", "SBTSI_x13(13)", "High Temperature Threshold Low Byte Register"},
          {"", "HiTempDec(60)", "High tempe. decimal threshold 0.375000"}}},
        {"timeout, alert threshold, alert configuration, manufacturer",
         0,
         [](I2cBus& b) {
             // The sample count is the value plus one: 0 gives "1 Sample" and 3 gives "4 Samples",
             // singular and plural both covered.
             tsiWrite(b, 0x22, 0x80);
             tsiWrite(b, 0x32, 0x00);
             tsiWrite(b, 0x32, 0x03);
             tsiWrite(b, 0xBF, 0x01);
             tsiWrite(b, 0xFE, 0x1A);
         },
         {{"SB-TSI(4C)", "SBTSI_x22(22)", "Timeout Configuration Register"},
          {"", "TimeoutEn(80)", "SMBus defined timeout support enabled"},
          {"SB-TSI(4C)", "SBTSI_x32(32)", "Alert Threshold Register"},
          {"", "AlertThr(00)", "1 Sample"},
          {"SB-TSI(4C)", "SBTSI_x32(32)", "Alert Threshold Register"},
          {"", "AlertThr(03)", "4 Samples"},
          {"SB-TSI(4C)", "SBTSI_xBF(BF)", "Alert Configuration Register"},
          {"", "AlCompEn(01)", "SBTSI_x02[TempHighAlert] and SBTSI_x02[TempLowAlert] are read only"},
          {"SB-TSI(4C)", "SBTSI_xFE(FE)", "Manufacure ID Register"},
          {"", "ManId(1A)", "1A"}}},
        {"P-state limit: only after revision 2",
         0,
         [](I2cBus& b) {
             // The same write twice with a read of the revision register between. The first has no
             // description; the second does, because the report remembers the revision value 2
             // from the earlier transaction. Changing the order of the three changes the result.
             tsiWrite(b, 0x2F, 0x31);
             tsiRead(b, 0xFF, 0x02);
             tsiWrite(b, 0x2F, 0x31);
         },
         {{"SB-TSI(4C)", "SBTSI_x2F(2F)", "Pstate Limit Register"},
          {"", "PstateLmtEn/PstateLmt(31)", ""},
          {"SB-TSI(4C)", "SBTSI_xFF(FF)", "SB-TSI Revision Register"},
          {"SB-TSI(4C)", "SbtsiRev(02)", "Family 12h. Family 14h Models 00h - 1Fh"},
          {"SB-TSI(4C)", "SBTSI_x2F(2F)", "Pstate Limit Register"},
          {"", "PstateLmtEn/PstateLmt(31)",
           "PstateLmtEn:The P-state of all cores is limited to SBTSI_x2F[PstateLmt] = 3"},
          {"", "",
           "PstateLmt:Specifies the P-state limit of all cores when activated by SBTSI_x2F[PstateLmtEn] = "
           "1"}}},
        {"send byte sets the pointer, receive byte reads its register",
         0,
         [](I2cBus& b) {
             // The second transaction names no register at all. Its text comes from the pointer
             // 0x10 left by the first, so the report has to keep that pointer past a STOP. 0xA0 is
             // binary 101 in the top bits, 5 x 0.125 = 0.625.
             b.start().byte(0x98, 0).byte(0x10, 0).stop();
             b.start().byte(0x99, 0).byte(0xA0, 1).stop();
         },
         {{"SB-TSI(4C)", "SBTSI_x10(10)", "CPU Temperature Low Byte Register"},
          {"SB-TSI(4C)", "CpuTempDec(A0)", "Decimal CPU temp. value 0.625000"}}},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(report(c.options, c.bus), c.rows) << c.name;
}

TEST_F(ApmlReport, SbRmiRegisterRows) {
    // Both low bits of 0x03 are set. SB-RMI joins the two texts with a semicolon in one row, where
    // the SB-TSI status register uses a row for each.
    const std::string bothAlerts =
        "AlertSts:Alert event present in one of the SB-RMI 1[F:0];SwAlertSts:Software generated alert event";
    const ReportCase cases[] = {
        {"status register read",
         0,
         [](I2cBus& b) { rmiRead(b, 0x02, 0x03); },
         {kRmiWrite,
          {"", "x02 Stat Reg.(02)", "SB-RMI 02 Status Register"},
          kRmiRead,
          {"", "Data Byte(03)", bothAlerts}}},
        {"8-bit addressing shows the wire byte and its direction",
         kReportEightBit,
         [](I2cBus& b) { rmiRead(b, 0x02, 0x03); },
         {{"SB-RMI(78)", "", "Write Address"},
          {"", "x02 Stat Reg.(02)", "SB-RMI 02 Status Register"},
          {"SB-RMI(79)", "", "Read Address"},
          {"", "Data Byte(03)", bothAlerts}}},
        {"an address cut off before its R/W item still has its row",
         0,
         [](I2cBus& b) {
             // Sends the eight address bits, highest first, without the acknowledge clock that
             // byte() would add, and goes straight to the STOP. The row must appear even so, with
             // the direction already known from the eighth bit.
             b.start();
             for (int i = 7; i >= 0; --i)
                 b.bit((0x78 >> i) & 1);
             b.stop();
         },
         {kRmiWrite}},
        {"control register write: a row and five info rows",
         0,
         [](I2cBus& b) { b.start().byte(0x78, 0).byte(0x01, 0).byte(0x8B, 0).stop(); },
         {kRmiWrite,
          {"", "x01 Ctrol Reg.(01)", "SB-RMI 01 Control Register"},
          {"", "Data Byte(8B)", "AlertMask:Disable Alert_L"},
          {"", "", "AraDis:Enable ARA response sending"},
          {"", "", "TimeoutDis:"},
          {"", "", "BlkRWEn:Block Rd/Wr protocol to access SB-RMI[4F:10]"},
          {"", "", "SwAlertMask:Enable Alert_L when SB-RMI 02SeAlertSts is set"},
          {"", "", "PECEn:Enable intermediate PEC"}}},
        {"core lists, read size, core number",
         0,
         [](I2cBus& b) {
             // Bit n of this register stands for core 8 + n, so 0x81, with bits 0 and 7 set, names
             // cores 8 and 15.
             rmiRead(b, 0x05, 0x81);
             // The size is shown in hexadecimal like the other values, so "20 byte(s)" means 32.
             // 0x21 is one more and already reads as reserved.
             rmiRead(b, 0x03, 0x20);
             rmiRead(b, 0x03, 0x21);
             rmiRead(b, 0x41, 0x05);
         },
         {kRmiWrite,
          {"", "x05 Core En Status Reg. 1(05)", "SB-RMI 05 Core Enable Status Register 1"},
          kRmiRead,
          {"", "Data Byte(81)", "CoreEnStat:core 8/core 15 are(is) enabled"},
          kRmiWrite,
          {"", "x03 Rd Size Reg.(03)", "SB-RMI 03 Read Size Register"},
          kRmiRead,
          {"", "Data Byte(20)", "RdSize:20 byte(s)"},
          kRmiWrite,
          {"", "x03 Rd Size Reg.(03)", "SB-RMI 03 Read Size Register"},
          kRmiRead,
          {"", "Data Byte(21)", "RdSize:Reserved"},
          kRmiWrite,
          {"", "x41 RMI Core Number(41)", "SB-RMI 41 RMI Core Number"},
          kRmiRead,
          {"", "Data Byte(05)", "CoreNum:core 5"}}},
        {"alert status, inbound message (its own spelling) and an unnamed register",
         0,
         [](I2cBus& b) {
             // Three shapes of data row: registers 0x10 and 0x3C number their data byte as "Data
             // Byte1", while 0x08 has no name, so its row holds just the value in brackets and an
             // empty description.
             rmiRead(b, 0x10, 0x01);
             rmiRead(b, 0x3C, 0x7E);
             rmiRead(b, 0x08, 0x00);
         },
         {kRmiWrite,
          {"", "x10 Alert Stat Reg.(10)", "SB-RMI 10 Alert Status Register"},
          kRmiRead,
          {"", "Data Byte1(01)", "MceStat:MCE occurred on core 0"},
          kRmiWrite,
          {"", "x3C Inbound Mess Reg.(3C)", "SB-RMI 3C Inbound Messaeg Register"},
          kRmiRead,
          {"", "Data Byte1(7E)", "InBndMsg"},
          kRmiWrite,
          {"", "(08)", ""},
          kRmiRead,
          {"", "Data Byte(00)", ""}}},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(report(c.options, c.bus), c.rows) << c.name;
}

// Follows complete mailbox commands, where the meaning of a byte depends on its place, on the
// command format and on the command byte inside the block. The reply's texts depend on the command
// that came before it.
TEST_F(ApmlReport, MailboxCommandsByteByByte) {
    // Read register and read CPUID share format 0x73, so this row cannot tell which one it is; the
    // second data byte, 0x86 or 0x91, decides.
    const std::vector<std::string> readCpuidFormat = {"", "Rd CPUID/Read Reg. Command Fmt.(73)",
                                                      "Read CPUID/Read Register Command Format"};
    // Format 0x71 is shared as well: here the first data byte decides, 0x87 for a register write
    // and 0x81 for a load address.
    const std::vector<std::string> writeFormat = {"", "Wr Reg./Load Addr Cmd Fmt.(71)",
                                                  "Write Register/Load Address Command Format"};
    const ReportCase cases[] = {
        {"read register",
         0,
         [](I2cBus& b) {
             // The four address bytes arrive lowest first, so 10 20 30 C0 is address 0xC0302010.
             // In the reply the first byte after the count is the status, and only the next one is
             // RdData1.
             mailbox(b, 0x73, {0x08, 0x86, 0x00, 0x10, 0x20, 0x30, 0xC0}, {0x00, 0x11, 0x22, 0x33, 0x44});
         },
         {kRmiWrite,
          readCpuidFormat,
          {"", "Write Data Length(07)", "07 byte(s) returned"},
          {"", "WrData1(08)", "08 byte(s) to read from register"},
          {"", "WrData2(86)", "Read Register Command"},
          {"", "WrData3(00)", "Core 0 to access"},
          {"", "WrData4(10)", "Register Address[7:0]"},
          {"", "WrData5(20)", "Register Address[15:8]"},
          {"", "WrData6(30)", "Register Address[23:16]"},
          {"", "WrData7(C0)", "Register Address[31:24]"},
          kRmiRead,
          {"", "Read Data Length(05)", "05 byte(s) returned"},
          {"", "Status(00)", "Success"},
          {"", "RdData1(11)", "Register Data[7:0]"},
          {"", "RdData2(22)", "Register Data[15:8] Optional"},
          {"", "RdData3(33)", "Register Data[23:16] Optional"},
          {"", "RdData4(44)", "Register Data[31:24] Optional"}}},
        {"read CPUID",
         0,
         [](I2cBus& b) {
             // The core number sits above bit 0, so 0x02 means core 1. This command has an eighth
             // byte, which picks the register pair returned; the reply's rows name both possible
             // registers of a pair.
             mailbox(b, 0x73, {0x08, 0x91, 0x02, 0x01, 0x00, 0x00, 0x80, 0x01},
                     {0x11, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
         },
         {kRmiWrite,
          readCpuidFormat,
          {"", "Write Data Length(08)", "08 byte(s) returned"},
          {"", "WrData1(08)", "08 byte(s) to read from register"},
          {"", "WrData2(91)", "Read CPUID Command"},
          {"", "WrData3(02)", "Core 1 to access"},
          {"", "WrData4(01)", "CPUID function[7:0]"},
          {"", "WrData5(00)", "CPUID function[15:8]"},
          {"", "WrData6(00)", "CPUID function[23:16]"},
          {"", "WrData7(80)", "CPUID function[31:24]"},
          {"", "WrData8(01)", "Return edx:ecx"},
          kRmiRead,
          {"", "Read Data Length(06)", "06 byte(s) returned"},
          {"", "Status(11)", "Command Timeout"},
          {"", "RdData1(AA)", "eax or ecx[7:0]"},
          {"", "RdData2(BB)", "eax or ecx[15:8]"},
          {"", "RdData3(CC)", "eax or ecx[23:16]"},
          {"", "RdData4(DD)", "eax or ecx[31:24]"},
          {"", "RdData5(EE)", "ebx or edx[7:0]"}}},
        {"write register",
         0,
         [](I2cBus& b) {
             // The longest write in the table: the command, the core byte and eight data bytes
             // make a count of 10, shown as 0A. The byte numbers in the rows are decimal, so the
             // last one is WrData10.
             mailbox(b, 0x71, {0x87, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}, {0x40});
         },
         {kRmiWrite,
          writeFormat,
          {"", "Write Data Length(0A)", "0A byte(s) returned"},
          {"", "WrData1(87)", "Write Register Command"},
          {"", "WrData2(00)", "Bits[4:1] select core;Core 0 to access"},
          {"", "WrData3(01)", "Register Data[7:0]"},
          {"", "WrData4(02)", "Register Data[15:8] Optional"},
          {"", "WrData5(03)", "Register Data[23:16] Optional"},
          {"", "WrData6(04)", "Register Data[31:24] Optional"},
          {"", "WrData7(05)", "Register Data[39:32] Optional"},
          {"", "WrData8(06)", "Register Data[47:40] Optional"},
          {"", "WrData9(07)", "Register Data[55:48] Optional"},
          {"", "WrData10(08)", "Register Data[63:56] Optional"},
          kRmiRead,
          {"", "Read Data Length(01)", "01 byte(s) returned"},
          {"", "Status(40)", "Unknown Command Format"}}},
        {"read data and status",
         0,
         [](I2cBus& b) {
             // A single byte that gives the number of bytes to read. With count 1 this block is as
             // short as a word write, and format 0x72 alone makes it a block.
             mailbox(b, 0x72, {0x02}, {0x45, 0xDE, 0xAD});
         },
         {kRmiWrite,
          {"", "Rd Data/Status Cmd Fmt.(72)", "Read Data/Status Command Format"},
          {"", "Write Data Length(01)", "01 byte(s) returned"},
          {"", "WrData1(02)", "02 byte(s) to read from register"},
          kRmiRead,
          {"", "Read Data Length(03)", "03 byte(s) returned"},
          {"", "Status(45)", "Unsupported Command"},
          {"", "RdData1(DE)", "Register Data[7:0] Optional"},
          {"", "RdData2(AD)", "Register Data[15:8] Optional"}}},
        {"load address",
         0,
         [](I2cBus& b) {
             // Bit 0 of the second byte is set, so the text names all cores where the register
             // write above, with 0x00, names core 0.
             mailbox(b, 0x71, {0x81, 0x01, 0xA0, 0xA1, 0xA2, 0xA3}, {0x2A});
         },
         {kRmiWrite,
          writeFormat,
          {"", "Write Data Length(06)", "06 byte(s) returned"},
          {"", "WrData1(81)", "Load Address Command"},
          {"", "WrData2(01)", "Load address command targets all cores;"},
          {"", "WrData3(A0)", "Register Address[7:0]"},
          {"", "WrData4(A1)", "Register Address[15:8]"},
          {"", "WrData5(A2)", "Register Address[23:16]"},
          {"", "WrData6(A3)", "Register Address[31:24]"},
          kRmiRead,
          {"", "Read Data Length(01)", "01 byte(s) returned"},
          {"", "Status(2A)", "Interface Busy"}}},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(report(c.options, c.bus), c.rows) << c.name;
}

// Byte counts, PEC rows and a device that is neither SB-RMI nor SB-TSI. The last case checks that
// a result in one transaction affects the ones after it.
TEST_F(ApmlReport, CountsPecAndOtherDevices) {
    const uint8_t good = apmltest::pec({0x78, 0x40, 0x01});
    // The expected cell is built from the computed PEC, padded to two digits as the report prints
    // it: a PEC of 5 would read "PEC(05)".
    const std::string goodText = "PEC(" + std::string(good < 16 ? "0" : "") + [&] {
        char t[8];
        snprintf(t, sizeof t, "%X", good);
        return std::string(t);
    }() + ")";
    const uint8_t tsiGood = apmltest::pec({0x98, 0x07, 0x50});
    const ReportCase cases[] = {
        // Before any SB-RMI command chooses, counts read in register mode.
        {"block write to another device, count right and wrong",
         0,
         [](I2cBus& b) {
             // For another device the report shows just the count row of each block write; the
             // command and the three data bytes have no rows.
             b.start()
                 .byte(0xA0, 0)
                 .byte(0x30, 0)
                 .byte(0x03, 0)
                 .byte(0x0A, 0)
                 .byte(0x0B, 0)
                 .byte(0x0C, 0)
                 .stop();
             // Count 4 over three data bytes, which turns the description into the invalid text.
             b.start()
                 .byte(0xA0, 0)
                 .byte(0x30, 0)
                 .byte(0x04, 0)
                 .byte(0x0A, 0)
                 .byte(0x0B, 0)
                 .byte(0x0C, 0)
                 .stop();
         },
         {{"", "Byte Count(03)", "03 byte(s) returned"}, {"", "Byte Count(04)", "Invalid Byte Count: 04"}}},
        {"another device without a count: one empty row",
         0,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x11, 0).stop(); },
         {{"", "", ""}}},
        {"SB-RMI PEC good and bad",
         kReportPec,
         [&](I2cBus& b) {
             // The second transaction keeps the PEC byte of the first but sends data 0x00 instead
             // of 0x01, so the byte no longer fits. Both rows show the same value, since it is the
             // byte on the wire, and only the description differs.
             b.start().byte(0x78, 0).byte(0x40, 0).byte(0x01, 0).byte(good, 0).stop();
             b.start().byte(0x78, 0).byte(0x40, 0).byte(0x00, 0).byte(good, 0).stop();
         },
         {kRmiWrite,
          {"", "x40 Sw Interrupt Reg.(40)", "SB-RMI 40 Software Interrupt Register"},
          {"", "Data Byte(01)", "SwInt:Processor interrupt generated"},
          {"", goodText, ""},
          kRmiWrite,
          {"", "x40 Sw Interrupt Reg.(40)", "SB-RMI 40 Software Interrupt Register"},
          {"", "Data Byte(00)", "SwInt"},
          {"", goodText, "Invalid PEC"}}},
        // A bad PEC on SB-TSI ends the register texts for the rest of the report.
        {"SB-TSI PEC",
         kReportPec,
         [&](I2cBus& b) {
             // The first and third transactions are identical and both have a right PEC, yet the
             // third has lost its data row: that is the lasting effect of the bad one between
             // them. A right PEC on SB-TSI has no row of its own.
             b.start().byte(0x98, 0).byte(0x07, 0).byte(0x50, 0).byte(tsiGood, 0).stop();
             b.start().byte(0x98, 0).byte(0x07, 0).byte(0x50, 0).byte(tsiGood ^ 1, 0).stop();
             b.start().byte(0x98, 0).byte(0x07, 0).byte(0x50, 0).byte(tsiGood, 0).stop();
         },
         {{"SB-TSI(4C)", "SBTSI_x07(07)", "High Temperature Threshold High Byte Register"},
          {"", "HiTempInt(50)", "High temperature integer threshold 80"},
          {"SB-TSI(4C)", "SBTSI_x07(07)", "High Temperature Threshold High Byte Register"},
          {"", "", "PEC is not supported by SB-TSI"},
          {"SB-TSI(4C)", "SBTSI_x07(07)", "High Temperature Threshold High Byte Register"}}},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(report(c.options, c.bus), c.rows) << c.name;
}

// Puts one transaction of each device kind on a single bus, because each kind takes its row times
// and value colours from a different place.
TEST_F(ApmlReport, HeaderTimesAndValueColours) {
    // Each colour nibble n holds palette index 8 + n.
    m_ctx.settingWords[1] = int32_t(0xEDCBA98u);
    report(0, [](I2cBus& b) {
        b.start().byte(0xA0, 0).byte(0x11, 0).stop();
        tsiWrite(b, 0x01, 0x2D);
        rmiRead(b, 0x02, 0x03);
    });
    EXPECT_NE(header().find("Clock,Address,Value,Description"), std::string::npos) << header();
    const std::vector<ReportRow> r = rows();
    // One row for the other device, two for the SB-TSI write and four for the SB-RMI read:
    // address, register, address again and data. The indexes below rest on this order.
    ASSERT_EQ(r.size(), 7u);
    constexpr uint32_t S = 0x40000000;
    // The other device's row holds its START time; the SB-TSI command row
    // too, its data row the data byte's; SB-RMI rows their items'.
    EXPECT_EQ(r[0].time, positionOf(S, 0));
    // The second START on the bus opens the SB-TSI write, hence index 1.
    EXPECT_EQ(r[1].time, positionOf(S, 1));
    // The mask keeps the data bit and the byte and drops the tags, so the item is found whichever
    // register set bits it carries.
    EXPECT_EQ(r[2].time, positionOf(0x00020000u | 0x2D, 0, 0x000200FFu));
    EXPECT_EQ(r[3].time, positionOf(0x02000078u, 0));
    EXPECT_EQ(r[4].time, positionOf(0x01000002u | apmltest::RMI));
    // Column codes: two characters a column after "01"; pair p reads
    // 2 + 2p and 3 + 2p. Address pair 1, Description pair 7; Value pair 0
    // at an SB-TSI command, 6 at its data, 1 at an SB-RMI address.
    const auto pairOf = [](const ReportRow& row, int column) {
        // The digits go on past 9 with letters, so pair 6 is 14 and 15, written "EF", and pair 7
        // is 16 and 17, written "GH". Column 1 is Value and begins at character 4 of the string.
        return row.colours.substr(2 + 2 * column, 2);
    };
    EXPECT_EQ(pairOf(r[0], 0), "45");
    EXPECT_EQ(pairOf(r[0], 2), "GH");
    EXPECT_EQ(pairOf(r[0], 1), "EF");
    EXPECT_EQ(pairOf(r[1], 1), "23");
    EXPECT_EQ(pairOf(r[2], 1), "EF");
    EXPECT_EQ(pairOf(r[3], 1), "45");
    // Row 6 is the data byte of the SB-RMI read, which has the same value pair as the SB-TSI data
    // in row 2.
    EXPECT_EQ(pairOf(r[6], 1), "EF");
}

} // namespace
