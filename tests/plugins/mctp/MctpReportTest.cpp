// The MCTP report pass over crafted MCTP items: header cells and their
// annotations, body rows of 16 bytes with the PEC on the last, the wrong-PEC
// form, the OEM row, and no report while display flag 0x200 is set.
#include "plugins/framework/DecodeParams.h"
#include "plugins/framework/Gen2Helpers.h"
#include "plugins/framework/PluginInterface.h"
#include "plugins/framework/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"
#include "tests/plugins/framework/FakeHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class ItemFeeder : public cVqMCTPAnalysis {
public:
    void item(int64_t position, uint32_t key, uint32_t value, int32_t index = 0) {
        emitMctpItem(position, key, 0, value, index);
    }
    // A packet: address 0x70 write, header fields, message type, body, PEC.
    void packet(int64_t at, uint32_t deid, uint32_t version, uint32_t type, const std::vector<uint8_t>& body,
                uint32_t pecKey, uint32_t pec) {
        item(at, 0x40, 0x70 << 1);
        item(at + 1, 0x58, 0x0F);
        item(at + 2, 0x59, uint32_t(body.size() + 6));
        item(at + 3, 0x5A, 0x21);
        item(at + 4, 0x42, version);
        item(at + 5, 0x43, deid);
        item(at + 6, 0x44, 0xFF);
        item(at + 7, 0x45, 1);
        item(at + 8, 0x46, 1);
        item(at + 9, 0x47, 0);
        item(at + 10, 0x48, 1);
        item(at + 11, 0x49, 2);
        item(at + 12, 0x4A, 0);
        item(at + 13, 0x4B, type);
        for (size_t i = 0; i < body.size(); ++i)
            item(at + 14 + int64_t(i), 0x4C, body[i]);
        item(at + 14 + int64_t(body.size()), pecKey, pec);
    }
};

class MctpReport_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.toUtf8().constData());
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "MCTPTEST");
        m_ctx.displayRadix = VQ_RADIX_HEX;
        vqplugin::setCurrentContext(&m_ctx);
        memset(&m_params, 0, sizeof m_params);
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        vqplugin::setCurrentContext(nullptr);
        vqplugin::resetMsgStore();
    }
    std::string report() {
        m_dec.runReport(&m_params);
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            all += p;
        fakehost::reportPieces().clear();
        return all;
    }
    QTemporaryDir m_dir;
    QString m_wd;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    ItemFeeder m_dec;
};

// The data part of each row line ("@time,cells"), without the header line
// and the colour codes.
std::vector<std::string> rows(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = text.find("|@", at)) != std::string::npos) {
        const size_t data = text.find("|@", at + 2);
        const size_t end = text.find('\n', at);
        if (data != std::string::npos && data < end)
            out.push_back(text.substr(data + 1, end - data - 1 - (text[end - 1] == '\r')));
        at = end;
    }
    return out;
}

const std::string kBlank14 = R"x(," "," "," "," "," "," "," "," "," "," "," "," "," "," ",)x";

TEST_F(MctpReport_, PacketRowsOfCraftedItems) {
    std::vector<uint8_t> forty(40), sixteen(16);
    for (size_t i = 0; i < forty.size(); ++i)
        forty[i] = uint8_t(i);
    for (size_t i = 0; i < sixteen.size(); ++i)
        sixteen[i] = uint8_t(0xA0 + i);
    // 40 bytes: rows of 16, 16 and 8, the PEC on the last; broadcast
    // destination, wrong header version, wrong PEC.
    m_dec.packet(100, 0xFF, 2, 0x7E, forty, 0x4E, 0x1234);
    // 16 bytes: one body row that also holds the (good) PEC; null and
    // reserved destinations, a source of 0xFF without annotation.
    m_dec.packet(200, 0x00, 1, 0x00, sixteen, 0x4D, 0x5A);
    m_dec.packet(300, 0x05, 1, 0x09, {0x01}, 0x4D, 0x66);
    const std::string text = report();
    const std::vector<std::string> expect = {
        R"x(@100,"70(WR)","0F","2E","21","2 (invalid!)","FF (Broadcast)","FF","1","1","0","1","2","0","Vendor PCI(7E)","00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"," ")x",
        "@100" + kBlank14 + R"x("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"," ")x",
        "@100" + kBlank14 + R"x("20 21 22 23 24 25 26 27","12(expect:34)")x",
        R"x(@200,"70(WR)","0F","16","21","1","00 (Null EID)","FF","1","1","0","1","2","0","MCTP Control(00)","A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF","5A")x",
        R"x(@300,"70(WR)","0F","07","21","1","05 (Reserved)","FF","1","1","0","1","2","0","PCIe-MI(09)","01","66")x",
    };
    EXPECT_EQ(rows(text), expect) << text;
}

TEST_F(MctpReport_, OemRowFollowsThePecRow) {
    QFile f(m_wd + mctp::kOemFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VPCI:0x8086, Flags, 2, 4, 4\r\nVPCI:0x8086, Enable, 2, 0, 1\r\n");
    f.close();
    m_dec.buildDeviceTypeTable(&m_params);
    m_dec.packet(100, 0x10, 1, 0x7E, {0x80, 0x86, 0x35}, 0x4D, 0x01);
    m_dec.packet(200, 0x10, 1, 0x7E, {0x10, 0x86, 0x35}, 0x4D, 0x02); // other vendor: no row
    const std::vector<std::string> r = rows(report());
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1], "@100" + kBlank14 + R"x("OEM[ Flags:3 Enable:1 ]"," ")x");
    EXPECT_EQ(r[2].substr(0, 5), "@200,");
}

TEST_F(MctpReport_, NoReportWhenFlaggedOffOrWithoutItems) {
    EXPECT_EQ(report(), ""); // no MCTP item
    m_dec.packet(100, 0x10, 1, 0x00, {0x01}, 0x4D, 0x01);
    m_params.displayFlags = 0x200;
    EXPECT_EQ(report(), "");
    m_params.displayFlags = 0;
    EXPECT_EQ(rows(report()).size(), 1u);
}

} // namespace
