// The report: transaction rows, the register filter, the bit breakdowns and
// the MEM-AP trackers, over decoded lines.
#include "SwdPlugin.h"

#include <cstring>

namespace {

constexpr uint32_t kMemApBits = 0u << 16 | 1u << 19; // MEM-AP, AP bit display on
constexpr uint32_t kBase = 0xE00FF000u;

class SwdReportTest : public SwdPluginTest {
protected:
    std::vector<ReportRow> report(const swdtest::SwdLine& l, uint32_t option, uint32_t mask = 0x1FFFFF) {
        l.install();
        strcpy(m_ctx.reportName, "SwdTestReport");
        m_ctx.settingWords[0] = int32_t((option & ~(1u << 25)) | ((mask >> 20) & 1) << 25);
        m_ctx.settingWords[2] = int32_t((uint32_t(m_ctx.settingWords[2]) & 0xFFF) | (mask & 0xFFFFF) << 12);
        decodeItems();
        return rows();
    }
    // The Data cells of the rows, the Information cell after a '|' where it has one.
    static std::vector<std::string> cells(const std::vector<ReportRow>& rows) {
        std::vector<std::string> out;
        for (const ReportRow& r : rows) {
            std::string s = r.cells.size() > 4 ? r.cells[4] : "";
            if (r.cells.size() > 5 && !r.cells[5].empty())
                s += "|" + r.cells[5];
            if (r.cells.size() > 6 && !r.cells[6].empty())
                s += "|" + r.cells[6];
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(SwdReportTest, TransactionRowAndHeader) {
    swdtest::SwdLine l;
    l.rest(100).lineReset().idle(2);
    const int r = l.next();
    l.transaction(0, 1, 0, 4, 0x0BB11477).idle(2).transaction(1, 0, 4, 2, 0).idle(3);
    const auto rows = report(l, 0x02820000u);
    EXPECT_NE(header().find("Select"), std::string::npos);
    EXPECT_NE(header().find("Error Message"), std::string::npos);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, l.falls[r]);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"DP", "Read", "IDCODE Register           (0)", "OK",
                                                       "0B B1 14 77", "", ""}));
    // An AP write while the bank is unknown, answered WAIT.
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"AP", "Write", "4", "Wait", "", "", ""}));
    // With no bit display the Data and Information columns are 180 and 1 wide.
    PluginInfo info;
    getPluginInfo(&info);
    EXPECT_EQ(info.columnWidths[4], 180u);
    EXPECT_EQ(info.columnWidths[5], 1u);
    report(l, 0x02820000u | 1u << 15);
    EXPECT_EQ(info.columnWidths[4], 280u);
    EXPECT_EQ(info.columnWidths[5], 250u);
}

TEST_F(SwdReportTest, FilterMaskAndParityErrors) {
    swdtest::SwdLine l;
    l.rest(100).idle(2);
    l.transaction(0, 1, 0, 4, 0x0BB11477, true).idle(2); // IDCODE with a parity error
    l.transaction(0, 1, 0xC, 4, 0x12345678).idle(2);     // RDBUFF
    auto rows = report(l, 0x02820000u);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[6], "Data Parity Error Detected!!");
    EXPECT_EQ(rows[1].cells[6], "");

    // Mask bit 9 is DP RDBUFF, bit 3 DP IDCODE.
    rows = report(l, 0x02820000u, 0x1FFFFF & ~(1u << 9));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[2].substr(0, 15), "IDCODE Register");
    rows = report(l, 0x02820000u, 0x1FFFFF & ~(1u << 3));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[2].substr(0, 15), "RDBUFF Register");
    EXPECT_EQ(rows[0].cells[6], ""); // the hidden error leaves no message
}

TEST_F(SwdReportTest, PendingApReadsBreakDownWithTheNextData) {
    swdtest::SwdLine l;
    l.rest(100).idle(2);
    l.transaction(0, 0, 8, 4, 0x00000000).idle(2);  // SELECT bank 0
    l.transaction(1, 1, 0x0, 4, 0xDEADBEEF).idle(2); // CSW read: its data come later
    l.transaction(1, 1, 0x0, 4, 0x23000052).idle(2); // CSW again: the first one's data
    l.transaction(0, 1, 0xC, 4, 0x00000012).idle(2); // RDBUFF: the second one's data
    const auto data = cells(report(l, 0x02820000u & ~(3u << 16) | kMemApBits));
    const std::vector<std::string> expected = {
        "00 00 00 00",
        "DE AD BE EF",
        "23 00 00 52",
        "DbgSwEnable [31]                0",
        "Prot [30:24]                    23",
        "SPIDEN [23]                     0",
        "Mode [11:08]                    0",
        "TrInProg [7]                    0",
        "DeviceEn [6]                    1",
        "AddrInc [5:4}                   1",
        "Size [2:0]                      2",
        "00 00 00 12",
        "DbgSwEnable [31]                0",
        "Prot [30:24]                    00",
        "SPIDEN [23]                     0",
        "Mode [11:08]                    0",
        "TrInProg [7]                    0",
        "DeviceEn [6]                    0",
        "AddrInc [5:4}                   1",
        "Size [2:0]                      2",
    };
    EXPECT_EQ(data, expected);
}

TEST_F(SwdReportTest, RomTableTrackers) {
    swdtest::SwdLine l;
    l.rest(100).idle(2);
    l.transaction(0, 0, 8, 4, 0x000000F0).idle(2);      // SELECT bank F
    l.transaction(1, 1, 0x8, 4, 0).idle(2);             // BASE read
    l.transaction(0, 1, 0xC, 4, kBase | 3).idle(2);     // RDBUFF: BASE
    l.transaction(0, 0, 8, 4, 0x00000000).idle(2);      // SELECT bank 0
    l.transaction(1, 0, 0x4, 4, kBase + 0xFF0).idle(2); // TAR
    l.transaction(1, 0, 0x4, 4, kBase + 0xFF4).idle(2); // TAR
    l.transaction(1, 1, 0xC, 4, 0).idle(2);             // DRW read
    l.transaction(0, 1, 0xC, 4, 0x00000010).idle(2);    // RDBUFF: Component ID1
    const auto rows = report(l, (0x02820000u & ~(3u << 16)) | kMemApBits);
    const std::vector<std::string> expected = {
        "00 00 00 F0",
        "00 00 00 00",
        "E0 0F F0 03",
        "BASEADDR [31:12]                E00FF",
        "Format [1]                      1",
        "Entry present [0]               1",
        "00 00 00 00",
        "E0 0F FF F0|Component ID registers",
        "E0 0F FF F4",
        "00 00 00 00",
        "00 00 00 10|Access Component ID1 Register",
        "Component Class [7:4]           1",
        "Preamble [3:0]                  0",
        "Class : ROM Table",
    };
    EXPECT_EQ(cells(rows), expected);
    // The transaction row names the AP register.
    EXPECT_EQ(rows[1].cells[2], "BASE Register             (8)");
    // Bit rows carry the transaction's time.
    EXPECT_EQ(rows[11].time, rows[10].time);
}

TEST_F(SwdReportTest, ByteLanesAndHiddenTarWrites) {
    swdtest::SwdLine l;
    l.rest(100).idle(2);
    l.transaction(0, 0, 8, 4, 0).idle(2);               // SELECT bank 0
    l.transaction(1, 0, 0x4, 4, 0x20000000).idle(2);    // TAR
    l.transaction(1, 0, 0xC, 4, 0x11223344).idle(2);    // DRW write
    // Access size 8 (bits 22-23 clear), endian 0, byte lanes on; TAR hidden.
    const uint32_t option = (0x02820000u & ~(3u << 16) & ~(3u << 22)) | kMemApBits | 1u << 24;
    const uint32_t mask = 0x1FFFFF & ~(1u << 11);
    const std::vector<std::string> expected = {
        "00 00 00 00",
        "11 22 33 44|TAR Address = 20000000",
        "Big-Endian",
        "44  Access to 20000000",
        "33  Access to 20000001",
        "22  Access to 20000002",
        "11  Access to 20000003",
    };
    EXPECT_EQ(cells(report(l, option, mask)), expected);

    // 16 bits, little-endian: the upper half first.
    const std::vector<std::string> little = {
        "00 00 00 00",
        "11 22 33 44|TAR Address = 20000000",
        "Little-Endian",
        "1122  Access to 20000000",
        "3344  Access to 20000002",
    };
    EXPECT_EQ(cells(report(l, option | 1u << 22 | 1u << 18, mask)), little);
}

TEST_F(SwdReportTest, StreamModeReportHasItsHeader) {
    swdtest::SwdLine l;
    l.rest(100).idle(2).transaction(0, 1, 0, 4, 0x0BB11477).idle(2);
    l.install();
    fakehost::StreamHost host;
    HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.sizes[0], 8);
    EXPECT_EQ(host.sizes[1], 4);
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.streams[0].size(), host.streams[1].size());
    EXPECT_EQ(host.streams[1].size() % 3, 1u);
    EXPECT_EQ(host.streams[1].back(), 12);
    fakehost::reportPieces().clear();
    strcpy(m_ctx.reportName, "SwdStream");
    m_ctx.streamWord = 1;
    m_abort = 0;
    ASSERT_EQ(reportProc(&m_ctx, &table), 1);
    // Only the header is checked: a host stream offers its newest element alone.
    EXPECT_NE(header().find("Select"), std::string::npos);
}

} // namespace
