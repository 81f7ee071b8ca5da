// The PECI report over hand-made items: both layouts, the temperature base and
// its change, completion and revision texts, WrPkgConfig information rows,
// bad FCS pairs and their reset, and the low-rate header-only report.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/peci/VkPECI.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace peci;

namespace {

uint32_t WB(uint32_t j, uint32_t command, uint32_t b) {
    return kWriteByte | j << 16 | command << 8 | b;
}
uint32_t RB(uint32_t y, uint32_t command, uint32_t b) {
    return kReadByte | y << 16 | command << 8 | b;
}
uint32_t FCS(uint32_t kind, bool good, uint32_t f) {
    return kind | uint32_t(good) << 8 | f;
}

class PeciReport : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::squareWave(0, 2, 10);
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "PECITEST");
        m_ctx.displayRadix = 0; // hexadecimal
        fakehost::reportPieces().clear();
        m_dec.codes.reset();
        m_dec.positions.reset();
        setRate(2000000);
        m_t = 100;
    }
    void setRate(double r) {
        int64_t bits;
        memcpy(&bits, &r, sizeof bits);
        m_dec.rates.reset();
        m_dec.rates.append(bits);
    }
    void item(uint32_t code) {
        m_dec.positions.append(m_t);
        m_dec.codes.append(code);
        m_t += 100;
    }
    // A message: address 0x30, lengths, write bytes, write FCS, read bytes, read FCS.
    void message(std::vector<uint32_t> write, std::vector<uint32_t> read, bool goodWrite = true,
                 bool goodRead = true) {
        item(kAddress | 0x30);
        item(kWriteLength | uint32_t(write.size()));
        item(kReadLength | uint32_t(read.size()));
        const uint32_t cmd = write.empty() ? 0 : write[0];
        for (size_t j = 0; j < write.size(); ++j)
            item(WB(uint32_t(j), cmd, write[j]));
        item(FCS(write.empty() ? kPingFcs : kWriteFcs, goodWrite, 0x5A));
        if (write.empty())
            return;
        for (size_t y = 0; y < read.size(); ++y)
            item(RB(uint32_t(y), cmd, read[y]));
        item(FCS(kReadFcs, goodRead, 0xA5));
    }
    // The report lines, header first.
    std::vector<std::string> lines(bool advance) {
        m_ctx.settingWords[kWordOption] = advance ? int32_t(kOptionAdvanceReport) : 0;
        item(kIdle);
        m_dec.codes.finish();
        m_dec.positions.finish();
        m_dec.buildReport(&m_ctx, m_dec.codes.count() + 1);
        return fakehost::reportLines();
    }
    static bool has(const std::vector<std::string>& ls, const std::string& s) {
        for (const auto& l : ls)
            if (l.find(s) != std::string::npos)
                return true;
        return false;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkPECI m_dec;
    int64_t m_t = 0;
};

// GetTemp at the default base, a RdPkgConfig of Index 16 that moves the base
// to 90, a bad Ping FCS, GetDIB, WrPkgConfig (full and short), RdIAMSR and a
// RdPCIConfig with a bad read FCS.
#define MIXED_TRAFFIC()                                                                                      \
    message({0x01}, {0xC0, 0xFF});                                                                           \
    message({0xA1, 0x00, 16, 0, 0}, {0x40, 0x00, 0x00, 90, 0x00});                                           \
    message({0x01}, {0x00, 0x00});                                                                           \
    message({}, {}, false);                                                                                  \
    message({0xF7}, {0x00, 0x34, 0, 0, 0, 0, 0, 0});                                                         \
    message({0xA5, 0x00, 20, 0, 0, 0x15, 0, 0, 0, 0x77}, {0x40});                                            \
    message({0xA5, 0x00, 25, 0, 0, 0x12, 0x77}, {0x80});                                                     \
    message({0xB1, 0x00, 0x00, 0x01, 0x04}, {0x82, 1, 2, 3, 4, 5, 6, 7, 8});                                 \
    message({0x61, 0x00, 1, 2, 3, 4}, {0x40, 9, 8, 7, 6}, true, false)

TEST_F(PeciReport, NormalLayoutOneRowPerMessage) {
    MIXED_TRAFFIC();
    const auto ls = lines(false);
    ASSERT_EQ(ls.size(), 10u);
    EXPECT_NE(ls[0].find("||Clock,Addr(h),WrLen,RdLen,Command(h),Write Data(h),FCS(Wr)(h),Read Data(h),"
                         "FCS(Rd)(h),Information"),
              std::string::npos);
    const char* const rows[] = {
        "@100,\"30\",\"1\",\"2\",\"GetTemp(01)\",\" \",\"5A\",\"C0 FF\",\"A5\",\"Data rate:2MHz; Temp.:99\"",
        "@900,\"30\",\"5\",\"5\",\"RdPkgConfig(A1)\",\"00 10 00 00\",\"5A\",\"40 00 00 5A 00\",\"A5\",\" \"",
        "@2400,\"30\",\"1\",\"2\",\"GetTemp(01)\",\" \",\"5A\",\"00 00\",\"A5\",\"Temp.:90\"",
        "@3200,\"30\",\"0\",\"0\",\" \",\" \",\"5A (Error)\",\" \",\" \",\" \"",
        "@3600,\"30\",\"1\",\"8\",\"GetDIB(F7)\",\" \",\"5A\",\"00 34 00 00 00 00 00 00\",\"A5\",\" \"",
    };
    for (size_t r = 0; r < 5; ++r)
        EXPECT_NE(ls[r + 1].find(rows[r]), std::string::npos) << ls[r + 1];
    // The bad FCS turns its cell to pair 10; the next row is back on pair 5.
    const std::string pairsOk = ls[1].substr(0, ls[1].find("|@", 2));
    EXPECT_NE(ls[4].substr(0, pairsOk.size()), pairsOk);
    EXPECT_EQ(ls[5].substr(0, pairsOk.size()), pairsOk);
    EXPECT_NE(ls[9].find("\"A5 (Error)\""), std::string::npos);
    // Other command codes read as two hex digits.
    EXPECT_EQ(std::string(commandName(0xC1, true)), "RdEndPointConfig(C1)");
    EXPECT_EQ(commandName(0xC1, false), nullptr);
}

TEST_F(PeciReport, AdvanceLayoutOneRowPerField) {
    MIXED_TRAFFIC();
    const auto ls = lines(true);
    EXPECT_NE(ls[0].find("||Clock,Field,Data(h),Status,Information"), std::string::npos);
    const char* const expected[] = {
        "@100,\"Client Address\",\"30\",\" \",\"Data rate:2MHz\"",
        "@700,\"Temp[15:8]\",\"FF\",\" \",\"Temperature:99\"",
        "@1500,\"Parameter(MSB)\",\"00 00\"",
        "@1800,\"Completion Code\",\"40\",\"Command passed, data is vaild.\"",
        "@1900,\"Data(MSB)\",\"00 5A 00 00\",\" \",\"Temperature Target Read\"",
        "@3000,\"Temp[15:8]\",\"00\",\" \",\"Temperature:90\"",
        "\"FCS\",\"5A\",\"Error\"",
        "\"Revision Number\",\"34\",\" \",\"Ping, GetDIB, GetTemp, RdPkgConfig, WrPkgConfig, RdIAMSR, "
        "RdPCIConfigLocal, WrPCIConfigLocal, RdPCIConfig\"",
        // WrPkgConfig of 10 bytes: data, AW FCS and the information rows on the data's time.
        "@5800,\"Data\",\"00 00 00 15\"",
        "@5800,\"AW FCS\",\"77\"",
        "@5800,\" \",\" \",\" \",\"Throttling Status and Log: 1\"",
        "@5800,\" \",\" \",\" \",\"PROCHOT# Status and Log: 1\"",
        "@5800,\" \",\" \",\" \",\"Critical Status and Log: 1\"",
        // Of 7 bytes: its one data byte and its AW FCS still get rows.
        "@7400,\"Data\",\"12\"",
        "@7400,\"AW FCS\",\"77\"",
        "\"Completion Code\",\"80\",\"Response timeout, The processor is not able to generate",
        "\"MSR Address(MSB)\",\"04 01\",\" \",\"MC0_STATUS\"",
        "\"Completion Code\",\"82\",\"The processor hardware resources required",
        "\"Data(MSB)\",\"08 07 06 05 04 03 02 01\"",
        "\"PCI Conf. Addr.\",\"03 02 01\"",
        "\"FCS\",\"A5\",\"Error\"",
    };
    for (const char* e : expected)
        EXPECT_TRUE(has(ls, e)) << e;
    // A completion code of 0x82 has no text for RdPkgConfig.
    EXPECT_EQ(completionText(0x82, 0xA1), nullptr);
    EXPECT_NE(completionText(0x82, 0xE5), nullptr);
}

// A RdPkgConfig reply of eight data bytes still shows its first four, at the
// fourth; a reply of one data byte shows it at once.
TEST_F(PeciReport, RdPkgConfigDataRowsOfEveryReplyLength) {
    message({0xA1, 0x00, 9, 0, 0}, {0x40, 1, 2, 3, 4, 5, 6, 7, 8});
    message({0xA1, 0x00, 2, 0, 0}, {0x40, 0x77});
    const auto ls = lines(true);
    EXPECT_TRUE(has(ls, "\"Data(MSB)\",\"04 03 02 01\",\" \",\"Per Core DTS Temperature Read\""));
    EXPECT_TRUE(has(ls, "\"Data(MSB)\",\"77\",\" \",\"Package Temperature Read\""));
}

// The register name comes from the address bytes, whatever the radix.
TEST_F(PeciReport, MachineCheckNamesInEveryRadix) {
    const struct {
        uint32_t address;
        const char* name;
    } names[] = {{0x280, "MC0_CTL2"},   {0x28A, "MC10_CTL2"}, {0x28B, "Reserved"},  {0x400, "MC0_CTL"},
                 {0x401, "MC0_STATUS"}, {0x42A, "MC10_ADDR"}, {0x42B, "MC10_MISC"}, {0x42C, "Reserved"}};
    for (const auto& n : names)
        EXPECT_EQ(machineCheckName(n.address), n.name) << n.address;
    for (uint32_t radix : {0u, 1u, 2u, 3u}) {
        fakehost::reportPieces().clear();
        m_dec.codes.reset();
        m_dec.positions.reset();
        m_ctx.displayRadix = radix;
        message({0xB1, 0x00, 0x00, 0x01, 0x04}, {0x40, 1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_TRUE(has(lines(true), "MC0_STATUS")) << radix;
    }
}

TEST_F(PeciReport, RateRulesAndTheNoReportFlag) {
    const struct {
        double rate;
        const char* text;
    } rates[] = {{12500, "Data rate:12.5KHz"},
                 {2000000, "Data rate:2MHz"},
                 {1250000, "Data rate:1.2MHz"},
                 {2000, "Data rate:2KHz"}};
    for (const auto& r : rates)
        EXPECT_EQ(dataRateText(r.rate), r.text) << r.rate;
    // 900 bit/s: the header alone.
    setRate(900);
    message({0x01}, {0xC0, 0xFF});
    EXPECT_EQ(lines(false).size(), 1u);
    // Display flag 0x200: no report at all.
    fakehost::reportPieces().clear();
    setRate(2000000);
    m_ctx.displayFlags = 0x200;
    EXPECT_TRUE(lines(false).empty());
}

TEST_F(PeciReport, ColumnTextAndWidthsFollowTheMode) {
    char text[256];
    for (bool adv : {false, true}) {
        m_ctx.settingWords[kWordOption] = adv ? int32_t(kOptionAdvanceReport) : 0;
        ASSERT_EQ(reportColumnText(&m_ctx, text, sizeof text), 1);
        EXPECT_STREQ(text, adv ? "Clock,Field,Data(h),Status,Information"
                               : "Clock,Addr(h),WrLen,RdLen,Command(h),Write Data(h),FCS(Wr)(h),Read Data(h),"
                                 "FCS(Rd)(h),Information");
        setColumnWidths(&m_ctx);
        const std::vector<uint32_t> want =
            adv ? std::vector<uint32_t>{200, 200, 150, 600, 0}
                : std::vector<uint32_t>{60, 70, 70, 120, 190, 75, 190, 75, 400, 0};
        EXPECT_EQ(std::vector<uint32_t>(columnWidthTable(), columnWidthTable() + want.size()), want);
    }
    // The curly quotes of index 5 are UTF-8.
    EXPECT_EQ(std::string(packageIndexName(5)), "\xE2\x80\x9CWake on PECI\xE2\x80\x9D Mode bit Write / Read");
    EXPECT_EQ(std::string(packageIndexName(1)), "");
}

} // namespace
