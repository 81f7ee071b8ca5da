// The texts and colours of the MCTP items, in the full and the short form:
// framing keys, field-table keys with their value tables and special keys,
// the bus items the decoder keeps, and the texts of a decoded capture
// through the DataConv export.
#include "I3cBus.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kShortForm = 0x400;

class MctpItemText : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        vqplugin::fromContext(&m_ctx, &m_params);
        mctp::MctpSettingsView view(&m_params);
        view.loadDefaults();
        // Colour groups 0-4 of the keys as 1-5, and the address slot 2.
        for (int g = 0; g < 5; ++g)
            view.setColourIndex(g, g + 1);
        vqplugin::setCurrentContext(&m_ctx);
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    // The text and colour of an item of key and value (four codes).
    std::pair<std::string, int> text(uint32_t key, uint32_t value, bool shortForm, uint32_t error = 0) {
        m_params.displayFlags = shortForm ? kShortForm : 0;
        const DataConvCodeList item = {
            4, {0x01000000u | key, 0x02000000u | error, 0x04000000u, 0x08000000u | value}};
        char out[128] = "unchanged";
        int32_t colour = -1;
        EXPECT_EQ(m_dec.itemText(&m_params, &item, out, int32_t(sizeof out), &colour), 1);
        return {out, colour};
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    cVqMCTPAnalysis m_dec;
};

TEST_F(MctpItemText, KeysInBothFormsWithTheirColours) {
    struct Case {
        uint32_t key, value;
        const char* full;
        const char* brief;
        int colour;
    };
    const Case cases[] = {
        // Bus items the decoder keeps, and the raw byte.
        {1, 0, "Idle", "Idle", 15},
        {10, 0x3B, "Address 1D", "1D", 3},
        {255, 0xA5, "A5", "A5", 7},
        // Binding and transport headers.
        {64, 0x3B, "RD 1D (3B)", "3B", 1},
        {65, 0, "Reserved: 0", "0", 2},
        {66, 1, "Ver: 1", "1", 2},
        {66, 2, "Ver: 2 (invalid!)", "2", 2},
        {67, 0, "Dest EID: 00 (Null EID)", "0", 2},
        {67, 5, "Dest EID: 05 (Reserved)", "5", 2},
        {67, 0xFF, "Dest EID: FF (Broadcast)", "FF", 2},
        {67, 0x1D, "Dest EID: 1D", "1D", 2},
        {68, 0, "Src EID: 00 (Null EID)", "0", 2},
        {68, 0xFF, "Src EID: FF", "FF", 2},
        {69, 1, "Start(1)", "1", 2},
        {70, 0, "Middle(0)", "0", 2},
        {71, 2, "Pkt.Seq: 2", "2", 2},
        {71, 3u << 9 | 0x100 | 1, "Pkt.Seq: 1 (OoS, exp 3)", "1!", 2},
        {72, 1, "TO:Requester(1)", "1", 2},
        {75, 4, "NVMe Management(04)", "4", 2},
        {75, 0x42, "Reserved(42)", "42", 2},
        {76, 0x3C, "Data: 3C", "3C", 11},
        {77, 0x3C, "PEC:3C", "3C", 11},
        {78, 0x3C00 | 0x11, "PEC_ERR:3C", "3C", 14},
        {88, 0x0F, "CMD: 0F (MCTP)", "F", 2},
        {88, 0x0E, "CMD: 0E (!=0Fh)", "E", 2},
        {89, 9, "Bytes: 9 (to-but-excl-PEC)", "9", 2},
        {89, 7u << 9 | 0x100 | 9, "Bytes: 9 (MISMATCH, actual 7)", "9!", 14},
        {90, 0x21, "Src Slave Addr: 10 (bit0=1 MCTP)", "21", 2},
        {90, 0x20, "Src Slave Addr: 10 (bit0=0 !MCTP(IPMI/IPMB))", "20", 2},
        // Control messages.
        {96, 1, "Request(1)", "1", 3},
        {100, 4, "GetMCTPVersionSupport(04)", "4", 3},
        {100, 0x20, "Reserved(20)", "20", 3},
        {100, 0xF3, "Transport Specific(F3)", "F3", 3},
        {101, 2, "ERROR_INVALID_DATA: 02", "2", 3},
        {101, 0x10, "Reserved: 10", "10", 3},
        {101, 0x0480, "message type number not supported: 80", "80", 3},
        {101, 0x0980, "insufficient space in routing table: 80", "80", 3},
        {101, 0x0180, "COMMAND_SPECIFIC: 80", "80", 3},
        // PLDM header.
        {117, 5, "Firmware Update(05)", "5", 4},
        {117, 9, "PLDM Type(09)", "9", 4},
        {119, 0x0380, "Complete: 80 (INVALID_DATA_TRANSFER_HANDLE)", "80", 4},
        {119, 0x0100, "Complete: 00", "0", 4},
        {50, 0x07, "07", "07", 1},
        // Field-table keys: a 2-bit field in and out of its table, a field
        // with a fallback text, the illegal endpoint ID, a key of two rows.
        {0x165, 1, "Rejected: 1", "1", 5},
        {0x165, 2, "EID assignment status: 2(Not in table)", "2", 5},
        {0xBA, 3, "NMIMT: 03(Reserved)", "03", 5},
        {0xBA, 0x0C, "NMIMT: 0C(Reserved)", "0C", 5},
        {0x10164, 0, "Endpoint ID: 00 (illegal)", "00", 5},
        {0x10164, 0xFF, "Endpoint ID: FF (illegal)", "FF", 5},
        {0x10164, 0x0A, "Endpoint ID: 0A", "0A", 5},
        {0xBB, 1, "Reserved: 01", "01", 5},
        // NC-SI packet types, response and reason codes.
        {0x84, 0x8A, "Get Link Status: 8A (Rsp)", "8A", 5},
        {0x84, 0x0A, "Get Link Status: 0A", "0A", 5},
        {0x84, 0xFF, "AEN: FF", "FF", 5},
        {0x84, 0x7F, "Control Packet Type: 7F(Not in table)", "7F", 5},
        {0x9A, 0x0001, "COMMAND_FAILED: 01", "01", 5},
        {0x9A, 0x8000, "OEM/Vendor Response: 00", "00", 5},
        {0x9A, 0x0010, "Response Code: 10(Not in table)", "10", 5},
        {0x9C, 0x0901, "Set Link Host OS/Driver Conflict: 01", "01", 5},
        {0x9C, 0x0002, "PARAMETER_IS_INVALID: 02", "02", 5},
        {0x9C, 0x1234, "Reason Code: 34(Not in table)", "34", 5},
        // SPDM rows.
        {0xB3, 0x12, "SPDM 1.2: 12", "12", 5},
        {0xB5, 0x83, "CHALLENGE: 83", "83", 5},
        {0x17FB8, 0x42, "ResponseNotReady: 42", "42", 5},
        {0x100BE, 0x44, "SessionID[7:0]: 44", "44", 5},
        // CXL opcodes and return codes.
        {0x7CD, 0x0051, "IdentifySwitchDevice: 51", "51", 5},
        {0x7CD, 0x0099, "Command Set (Opcode[15:8]): 99", "99", 5},
        {0x188D0, 0x0200, "InvalidInput: 00", "00", 5},
        {0x188D0, 0x7777, "Return Code[15:8]: 77", "77", 5},
    };
    for (const Case& c : cases) {
        const auto full = text(c.key, c.value, false);
        EXPECT_EQ(full.first, c.full) << std::hex << c.key << " " << c.value;
        EXPECT_EQ(full.second, c.colour) << std::hex << c.key << " " << c.value;
        EXPECT_EQ(text(c.key, c.value, true).first, c.brief) << std::hex << c.key << " " << c.value;
    }
}

TEST_F(MctpItemText, RecordsAndBuffersAreReadWithinTheirBounds) {
    // A key no row has leaves the text as given; the colour is still set.
    EXPECT_EQ(text(0x123456, 1, false), std::make_pair(std::string("unchanged"), 5));
    // An I3C address with an error takes the error colour.
    EXPECT_EQ(text(11, 0x3B, false, 1), std::make_pair(std::string("Address 1D"), 14));
    // A record shorter than four codes reads the value as 0.
    const DataConvCodeList shortRecord = {2, {0x01000000u | 67, 0x02000000u, 0x04000000u, 0x080000FFu}};
    char out[8];
    int32_t colour = -1;
    m_dec.itemText(&m_params, &shortRecord, out, int32_t(sizeof out), &colour);
    EXPECT_STREQ(out, "Dest EI") << "the null EID, cut at the buffer";
    m_params.displayFlags = 0;
    char tiny[1] = {'x'};
    const DataConvCodeList item = {4, {0x01000000u | 67, 0, 0, 0x08000000u}};
    m_dec.itemText(&m_params, &item, tiny, 1, &colour);
    EXPECT_EQ(tiny[0], '\0');
}

// A decoded SMBus capture: every item's text as the decode list shows it.
TEST_F(MctpItemText, DecodeListTextsOfAControlExchange) {
    QTemporaryDir dir;
    const std::string wd = QDir(dir.path()).absolutePath().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    // Get MCTP Version Support (04h) for type 0 from EID 08h at 2Dh to EID
    // 09h at 2Ch (control endpoints by the built-in list), then the response
    // with completion 80h.
    const std::vector<std::vector<uint8_t>> transfers = {
        {0x58, 0x0F, 0x09, 0x5B, 0x01, 0x09, 0x08, 0xC8, 0x00, 0x80, 0x04, 0x00},
        {0x5A, 0x0F, 0x09, 0x59, 0x01, 0x08, 0x09, 0xC0, 0x00, 0x00, 0x04, 0x80},
    };
    mctptest::I3cBus bus;
    for (auto t : transfers) {
        uint8_t pec = 0;
        for (uint8_t b : t)
            pec = mctp::pecStep(pec, b);
        t.push_back(pec);
        bus.start();
        for (uint8_t b : t)
            bus.byte(b, 0);
        bus.stop();
    }
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleChannels[1] = 1;
    vqplugin::fromContext(&m_ctx, &m_params);
    mctp::MctpSettingsView(&m_params).loadDefaults();
    vqplugin::setCurrentContext(&m_ctx);
    int64_t* positions = nullptr;
    uint32_t* codes = nullptr;
    const int32_t n = m_dec.analysis(&m_params, &positions, &codes);
    ASSERT_GT(n, 0);
    m_params.displayFlags = 0;
    std::string texts;
    for (int32_t i = 0; i + 3 < n; i += 4) {
        const DataConvCodeList item = {4, {codes[i], codes[i + 1], codes[i + 2], codes[i + 3]}};
        char out[96] = "";
        int32_t colour = -1;
        m_dec.itemText(&m_params, &item, out, int32_t(sizeof out), &colour);
        texts += std::string(out) + "|";
    }
    EXPECT_EQ(texts, "WR 2C (58)|CMD: 0F (MCTP)|Bytes: 9 (to-but-excl-PEC)|Src Slave Addr: 2D (bit0=1 MCTP)|"
                     "Reserved: 0|Ver: 1|Dest EID: 09|Src EID: 08|Start(1)|End(1)|Pkt.Seq: 0|"
                     "TO:Requester(1)|MsgTag: 0|IC: 0|MCTP Control(00)|Request(1)|Non-datagram(0)|"
                     "Reserved: 0|Instance: 0|GetMCTPVersionSupport(04)|MCTP Control: 00|PEC:29|Idle|"
                     "WR 2D (5A)|CMD: 0F (MCTP)|Bytes: 9 (to-but-excl-PEC)|Src Slave Addr: 2C (bit0=1 MCTP)|"
                     "Reserved: 0|Ver: 1|Dest EID: 08|Src EID: 09|Start(1)|End(1)|Pkt.Seq: 0|"
                     "TO:Responder(0)|MsgTag: 0|IC: 0|MCTP Control(00)|Response(0)|Non-datagram(0)|"
                     "Reserved: 0|Instance: 0|GetMCTPVersionSupport(04)|"
                     "message type number not supported: 80|PEC:0C|Idle|");
}

} // namespace
