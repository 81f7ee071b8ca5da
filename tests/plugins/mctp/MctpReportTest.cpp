// The MCTP report pass over crafted MCTP items: header cells and their
// annotations, body rows of 16 bytes with the PEC on the last, the wrong-PEC
// form, the OEM row, and no report while display flag 0x200 is set.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>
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
    // A packet whose message fields are given as (key, value) items at byte
    // indexes 9, 10, ...; a good PEC ends it.
    void message(int64_t at, uint32_t type, const std::vector<std::pair<uint32_t, uint32_t>>& fields) {
        item(at, 0x40, 0x70 << 1, 1);
        item(at, 0x4B, type, 8);
        int32_t index = 9;
        for (const auto& [key, value] : fields)
            item(at, key, value, index++);
        item(at, 0x4D, 0x11, index);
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

// The column-14 texts of the rows after each packet's first row.
std::vector<std::string> detailCells(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& r : rows(text)) {
        const size_t start = r.find(kBlank14);
        const size_t end = r.rfind("\",\"");
        if (start != std::string::npos && end != std::string::npos && end > start)
            out.push_back(r.substr(start + kBlank14.size() + 1, end - start - kBlank14.size() - 1));
    }
    return out;
}

// Detail lines of message fields: the position text, the field's name, its
// value and the value's long name, from the row's table or the special
// lookups and fallbacks, for the message types whose advanced decode is on.
TEST_F(MctpReport_, DetailLinesNameTheMessageFields) {
    mctp::MctpSettingsView view(&m_params);
    for (int k : {0, 1, 2, 4, 5})
        view.setMessageTypeDecode(k, true);
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<std::pair<uint32_t, uint32_t>> fields;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"control request, table names and command-code fallbacks",
         0x00,
         {{0x60, 1}, {0x63, 5}, {0x64, 0x02}, {0x64, 0xF2}, {0x64, 0x30}},
         {"3[7]: Request = 1", "4[4-0]: Instance ID = 05", "5[7-0]: Command Code = 02 (Get Endpoint ID)",
          "6[7-0]: Command Code = F2 (Transport Specific)", "7[7-0]: Command Code = 30 (Reserved)"}},
        {"control completion codes: table, special, command-specific, reserved",
         0x00,
         {{0x65, 0x01}, {0x65, 0x0480}, {0x65, 0x0980}, {0x65, 0x0381}, {0x65, 0x07}},
         {"3[7-0]: Completion Code = 01 (General Error)",
          "4[7-0]: Completion Code = 80 (message type number not supported)",
          "5[7-0]: Completion Code = 80 (insufficient space in routing table)",
          "6[7-0]: Completion Code = 81 (COMMAND_SPECIFIC)", "7[7-0]: Completion Code = 07 (Reserved)"}},
        {"PLDM command named by the type before it",
         0x01,
         {{0x75, 0x02}, {0x76, 0x11}},
         {"3[5-0]: PLDM Type = 02 (PLDM for Platform Monitoring and Control)",
          "4[7-0]: Command Code = 11 (GetSensorReading)"}},
        {"NC-SI response type and response codes",
         0x02,
         {{0x84, 0x83}, {0x9A, 0x8001}, {0x9A, 0x0000}, {0x9A, 0x0123}},
         {"3[7-0]: Control Packet Type = 83 (Enable Channel)",
          "4[7-0]: Response Code = 01 (OEM/Vendor Response)",
          "5[7-0]: Response Code = 00 (Command Completed)", "6[7-0]: Response Code = 23"}},
        {"NVMe-MI opcode outside the table gets the table's fallback",
         0x04,
         {{0xBD, 0xC5}},
         {"3[7-0]: Opcode = C5 (Vendor Specific)"}},
        {"CXL FM API opcode from the swapped 16-bit value, decoded whatever the settings",
         0x07,
         {{0x7CD, 0x0100}},
         {"3[7-0]: Command Set (Opcode[15:8]) = 00 (Identify (Generic Component 0001h))"}},
        {"SPDM CHALLENGE: header and body rows",
         0x05,
         {{0xB3, 0x12}, {0xB4, 0x02}, {0xB5, 0x83}, {0x183B8, 0x00}, {0x283B8, 0x01}, {0x383B8, 0xAA}},
         {"3[7-0]: SPDM Version = 12 (SPDM 1.2)", "4[3-0]: SPDM Minor Version[3:0] = 2",
          "5[7-0]: Request Response Code = 83 (CHALLENGE request)", "6[7-0]: Param1 = 00",
          "7[7-0]: Param2 = 01", "8[7-0]: Nonce[0] = AA"}},
        {"Ethernet with its advanced decode off: no detail line", 0x03, {{0xA0, 0x12}}, {}},
    };
    int64_t at = 100;
    for (const Case& c : cases) {
        m_dec.message(at, c.type, c.fields);
        at += 100;
        EXPECT_EQ(detailCells(report()), c.lines) << c.name;
        m_dec.mctpCodes().reset();
        m_dec.mctpPositions().reset();
    }
}

// The body bytes rebuilt from the fields still show when no detail line is
// made, and one packet gives at most 64 detail lines, all at its time.
TEST_F(MctpReport_, DetailLinesAreCappedPerPacket) {
    std::vector<std::pair<uint32_t, uint32_t>> payload;
    for (uint32_t i = 0; i < 70; ++i)
        payload.push_back({0x8D2, i});
    m_dec.message(500, 0x08, payload);
    m_dec.message(600, 0x03, {{0xA0, 0x12}, {0xA1, 0x84}});
    const std::vector<std::string> r = rows(report());
    ASSERT_EQ(r.size(), 5u + 64u + 1u);
    for (size_t i = 0; i < 5 + 64; ++i)
        EXPECT_EQ(r[i].substr(0, 5), "@500,") << i;
    EXPECT_NE(r[5].find("\"3[7-0]: Payload = 00\""), std::string::npos) << r[5];
    EXPECT_NE(r[68].find("\"66[7-0]: Payload = 3F\""), std::string::npos) << r[68];
    EXPECT_NE(r[69].find("\"12 84\""), std::string::npos) << r[69];
}

// The colour pair of every column of each row line, from the line's codes.
std::vector<std::vector<int>> rowPairs(const std::string& text) {
    std::vector<std::vector<int>> out;
    size_t at = 0;
    while ((at = text.find("|@01", at)) != std::string::npos) {
        std::vector<int> pairs;
        for (size_t c = at + 4; c + 1 < text.size() && text[c] != '|'; c += 2) {
            const char k = text[c];
            pairs.push_back(((k <= '9' ? k - '0' : k - 'A' + 10) - 2) / 2);
        }
        out.push_back(pairs);
        at += 4;
    }
    return out;
}

// Column colours come from the settings' colour indexes: the address, the
// transport columns, the message columns by message type (type 6 takes the
// hidden index 8, types past 8 the SPDM one) and the PEC's own pairs.
TEST_F(MctpReport_, ColumnColoursFollowTheSettings) {
    mctp::MctpSettingsView view(&m_params);
    for (int i = 0; i < mctp::kColourCount; ++i)
        view.setColourIndex(i, (i + 3) % 16); // c[i] = i + 3
    m_dec.packet(100, 0x10, 1, 0x00, {0x01}, 0x4D, 0x01);
    m_dec.packet(200, 0x10, 1, 0x06, {0x01}, 0x4D, 0x01);
    m_dec.packet(300, 0x10, 1, 0x09, {0x01}, 0x4E, 0x0102);
    m_dec.packet(400, 0x10, 1, 0x7E, {0x01}, 0x4D, 0x01);
    const std::vector<std::vector<int>> p = rowPairs(report());
    ASSERT_EQ(p.size(), 4u);
    const int message[4] = {5, 11, 10, 10}; // c[2], c[8], c[7], c[7]
    const int pec[4] = {11, 11, 14, 11};
    for (size_t r = 0; r < 4; ++r) {
        ASSERT_EQ(p[r].size(), 16u);
        std::vector<int> expect(16, 4);
        expect[0] = 3;
        expect[12] = expect[13] = expect[14] = message[r];
        expect[15] = pec[r];
        EXPECT_EQ(p[r], expect) << "packet " << r;
    }
}

} // namespace
