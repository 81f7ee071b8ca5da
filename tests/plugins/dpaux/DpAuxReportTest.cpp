// The AUX report builder over hand-made item runs (the decoder's item codes),
// through a report writer on the fake host's callback: transaction rows and
// their data rates, DPCD rows of native writes, sideband requests and
// replies, EDID blocks collected from I2C-over-AUX reads, HPD and power rows.
#include "DpAuxCodes.h"
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/dpaux/DpAuxReport.h"
#include "plugins/dpaux/DpcdDescription.h"
#include "plugins/dpaux/VkDPAuxCh.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/engine/plugins/display/DdcStream.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<fakehost::ReportRow>;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kRate20 = 20 * 16; // a bit period of 20.0 samples

// Items of whole transactions, in the order the decoder gives them.
struct AuxItems {
    // Each entry pairs a sample position with an item code, and report() feeds them to the builder
    // in this order.
    std::vector<std::pair<int64_t, uint32_t>> items;
    int64_t t = 100;
    void put(uint32_t code) { items.push_back({t++, code}); }
    // Opens a transaction with a sync item (kind 3) and a sync end item (kind 4). The bit period
    // travels in the sync end, in sixteenths style: whole samples times 16 plus tenths. The jump
    // of 100 keeps each transaction's start apart from the last item of the one before.
    void head(bool request, uint32_t period) {
        t += 100;
        put(f(3, request ? REQ : 0, 0));
        put(f(4, request ? REQ : 0, period));
    }
    void bytes(const Bytes& b) {
        for (size_t i = 0; i < b.size(); ++i)
            put(byteItem(int(i), b[i]));
    }
    void stop(bool request, uint32_t error = 0) { put(f(2, request ? REQ : 0, error)); }
    // The items follow the order command 8, address, length, data, stop. The length field holds
    // the byte count less one, so b must not be empty: a size of 0 would wrap to the largest
    // 32-bit value.
    AuxItems& nativeWrite(uint32_t address, const Bytes& b, uint32_t period = kRate20) {
        head(true, period);
        put(f(6, REQ, 8));
        put(f(7, REQ, address));
        put(f(8, REQ, uint32_t(b.size() - 1)));
        bytes(b);
        stop(true);
        return *this;
    }
    // A read request carries a length but no data; the bytes come from the reply() chained after
    // it. As with a write, n must be at least 1.
    AuxItems& nativeRead(uint32_t address, int n, uint32_t period = kRate20) {
        head(true, period);
        put(f(6, REQ, 9));
        put(f(7, REQ, address));
        put(f(8, REQ, uint32_t(n - 1)));
        stop(true);
        return *this;
    }
    // A reply has neither address nor length items, so its meaning depends on the request put
    // before it. Command 0 is an acknowledge, and an empty b gives the bare acknowledge that
    // follows a write.
    AuxItems& reply(const Bytes& b, bool i2c = false, uint32_t period = kRate20) {
        head(false, period);
        put(f(6, i2c ? I2C : 0, 0));
        bytes(b);
        stop(false);
        return *this;
    }
    // An I2C-over-AUX request: COMM, the address, LEN for `n` bytes (none for
    // an address-only request) and the bytes written.
    AuxItems& i2cRequest(uint32_t comm, uint32_t address, int n, const Bytes& b = {}) {
        head(true, kRate20);
        put(f(6, REQ | I2C, comm));
        put(f(7, REQ | I2C, address));
        if (n > 0)
            put(f(8, REQ | I2C, uint32_t(n - 1)));
        bytes(b);
        stop(true);
        return *this;
    }
};

class DpAuxReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // At 20 MHz the default period of 20.0 samples gives 20000000 / 20 = 1.00 MHz, the rate
        // the transaction tests expect.
        m_ctx.sampleRate = 20000000;
        m_ctx.displayRadix = VQ_RADIX_HEX;
        m_ctx.settingWords[0] = 0x03000000;
        m_ctx.reportTextCallback = fakehost::reportText;
        std::strcpy(m_ctx.reportName, "AUXREPORT");
        // The host's collected output is reached through free functions and not held by the
        // fixture, so whatever an earlier test left there is dropped before this one starts.
        fakehost::reportPieces().clear();
        (void)fakehost::takeReportRows();
    }
    // Rebuilds the whole setting word from its base value, so a second call replaces the earlier
    // option bits and does not add to them.
    void options(uint32_t bits) { m_ctx.settingWords[0] = int32_t(0x03000000u | bits); }
    // Runs one complete report: open the writer, start the builder, feed the items, finish the
    // writer, then collect the rows. The builder is new on each call, while m_dpcd and m_edid
    // belong to the fixture and serve all reports of a test.
    Rows report(const AuxItems& a) {
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 10000, false));
        dpaux::AuxReport r(m_dpcd, m_edid);
        r.start(w, &m_ctx, int64_t(a.items.size()) + 1);
        for (const auto& i : a.items)
            r.item(i.first, i.second);
        w.finish();
        return fakehost::takeReportRows();
    }
    // Rows written by one plain description, for comparison.
    template <class Fill> Rows written(Fill fill) {
        // Gives the reference rows that a report's description rows are compared with. The columns
        // need names and the header must be written before fill adds rows. Setting the plug-in's
        // own colour pairs lets the HPD and power tests check colours through this path too.
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 10000, false));
        for (int c = 0; c < 8; ++c)
            w.setColumnName(c, "c");
        dpaux::setReportPairs(w);
        w.writeHeader();
        fill(w);
        w.finish();
        return fakehost::takeReportRows();
    }
    // A column the row does not have reads as empty text, so a short row fails a comparison and is
    // not read past its end.
    static std::string cell(const fakehost::ReportRow& r, int c) {
        return c < int(r.cells.size()) ? r.cells[size_t(c)] : std::string();
    }
    // Columns 4 and 5 of rows from `from`, "name=value" ("name" alone when 5 is empty).
    static std::vector<std::string> described(const Rows& rows, size_t from, size_t to = size_t(-1)) {
        // Both ends are bounded by the number of rows: a report shorter than expected gives a
        // shorter list, and the caller's equality check fails with both lists printed. For
        // instance, from = 1 leaves out the transaction's own row.
        std::vector<std::string> out;
        for (size_t i = from; i < rows.size() && i < to; ++i)
            out.push_back(cell(rows[i], 5).empty() ? cell(rows[i], 4)
                                                   : cell(rows[i], 4) + "=" + cell(rows[i], 5));
        return out;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    dpaux::DpcdDescription m_dpcd;
    edid::EdidInterpreter m_edid;
};

TEST_F(DpAuxReportTest, TransactionRowsCarryTheirFieldsAndColours) {
    AuxItems a;
    a.nativeRead(0x00100, 2).reply({0x0A, 0x84});
    // Built item by item because nativeWrite() closes with an error value of 0, and this row needs
    // a stop that carries 1.
    a.head(true, kRate20);
    a.put(f(6, REQ, 8));
    a.put(f(7, REQ, 0x00200));
    a.put(f(8, REQ, 0));
    a.bytes({0x55});
    a.stop(true, 1); // a Stop with an error value
    const Rows rows = report(a);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(
        std::vector<std::string>({"Request", "Native Read (9)", "00100", "2", "", "", "Tx: 1.00 MHz", ""}),
        std::vector<std::string>(rows[0].cells.begin(), rows[0].cells.begin() + 8));
    EXPECT_EQ("Reply", cell(rows[1], 0));
    EXPECT_EQ("AUX ACK (0)", cell(rows[1], 1));
    EXPECT_EQ("0A 84", cell(rows[1], 4));
    EXPECT_EQ("Rx: 1.00 MHz", cell(rows[1], 6));
    EXPECT_EQ("Native Write (8)", cell(rows[2], 1));
    EXPECT_EQ("Error", cell(rows[2], 7));
    // Request side colour 0, reply side colour 1, the other columns their own.
    ASSERT_GE(rows[1].pairs.size(), 8u);
    EXPECT_EQ(std::vector<int>({0, 2, 3, 4, 4, 7, 7, 7}),
              std::vector<int>(rows[0].pairs.begin(), rows[0].pairs.begin() + 8));
    EXPECT_EQ(1, rows[1].pairs[0]);
}

TEST_F(DpAuxReportTest, DataTextStopsGrowingPastFortyNineCharacters) {
    // Binary bytes of eight characters: the sixth starts at 45, the seventh would at 54.
    m_ctx.displayRadix = VQ_RADIX_BIN;
    AuxItems a;
    // The same sixteen bytes in hex would take 16 x 3 - 1 = 47 characters and fit; binary text is
    // what reaches the limit.
    a.nativeRead(0x00000, 16).reply(Bytes(16, 0xA5));
    const Rows rows = report(a);
    ASSERT_EQ(2u, rows.size());
    const std::string data = cell(rows[1], 4);
    // Six bytes and five spaces make 6 x 8 + 5 = 53 characters. The length is therefore tested
    // before a byte is added, and the last byte is written whole even though it passes 49.
    EXPECT_EQ(6, std::count(data.begin(), data.end(), ' ') + 1) << data;
    EXPECT_GT(data.size(), 49u);
}

TEST_F(DpAuxReportTest, DataRateShowsOnlyWhenThePeriodMovesMoreThanTenPercent) {
    struct Step {
        bool request;
        uint32_t period; // whole x 16 + tenths
        const char* rate;
    };
    // Each period is compared with the last one shown for its own direction, not the last one
    // seen. After 18.0 is shown, 19.8 stays silent and does not become the reference: 20.3 is then
    // measured against 18.0 and shown, though against 19.8 it would be within the limit. The late
    // reply at 40.0 stays silent because the requests in between do not touch the reply side. The
    // last step is 0.2 samples, so 20 MHz / 0.2 = 100 MHz.
    const Step steps[] = {
        {true, 20 * 16, "Tx: 1.00 MHz"}, // the first of a direction
        {false, 40 * 16, "Rx: 500.00 KHz"},
        {true, 20 * 16, ""},                   // same period
        {true, 18 * 16 + 2, ""},               // 20 / 18.2 = 1.099
        {true, 18 * 16, "Tx: 1.11 MHz"},       // 20 / 18 = 1.11
        {true, 19 * 16 + 8, ""},               // 18 / 19.8 = 0.909
        {true, 20 * 16 + 3, "Tx: 985.22 KHz"}, // 18 / 20.3 = 0.887
        {false, 40 * 16, ""},
        {true, 0, ""}, // no period: nothing to time
        {true, 2, "Tx: 100.00 MHz"},
    };
    AuxItems a;
    for (const Step& s : steps) {
        a.head(s.request, s.period);
        a.put(f(6, s.request ? REQ : 0, s.request ? 9 : 0));
        a.stop(s.request);
    }
    const Rows rows = report(a);
    // Checked with an assertion because the loop below uses the row number as an index into steps.
    ASSERT_EQ(std::size(steps), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(steps[i].rate, cell(rows[i], 6)) << i;
}

TEST_F(DpAuxReportTest, NativeWriteIsDescribedByteByByte) {
    options(dpaux::kOptionShowDpcd);
    AuxItems a;
    a.nativeWrite(0x00100, {0x14, 0x84});
    const Rows rows = report(a);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ("00100", cell(rows[0], 2));
    EXPECT_EQ("14 84", cell(rows[0], 4));
    // m_dpcd has just described the same bytes inside report(), so it is started again before it
    // gives the reference rows.
    m_dpcd.startReport();
    // The report is expected to count the address up by one for each data byte, so the second
    // byte, 84h, belongs to 00101h.
    const Rows alone = written([&](paReportWriter& w) {
        m_dpcd.describeByte(w, 0x00100, 0x14, 0);
        m_dpcd.describeByte(w, 0x00101, 0x84, 0);
    });
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(described(alone, 0), described(rows, 1));
    // Description rows carry the time of their transaction, down to the last one.
    EXPECT_EQ(rows[0].time, rows.back().time);
}

TEST_F(DpAuxReportTest, WithoutShowOptionsEachTransactionIsOneRow) {
    // The list holds what sets off extra rows in the tests below once an option is on: a plain
    // DPCD write, a sideband request at 01000h, a reply read at 01400h, a later write, and an I2C
    // read. Five requests and five replies make the ten rows.
    AuxItems a;
    a.nativeWrite(0x00100, {0x14, 0x84}).reply({});
    a.nativeWrite(0x01000, {0x10, 0x02, 0xC0, 0x01, 0x00}).reply({});
    a.nativeRead(0x01400, 4).reply({0x10, 0x02, 0xC0, 0x01});
    a.nativeWrite(0x02003, {0x10}).reply({});
    a.i2cRequest(1, 0x50, 16).reply({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, true);
    EXPECT_EQ(10u, report(a).size());
    // Show EDID alone leaves native transactions at one row each.
    options(dpaux::kOptionShowEdid);
    // The I2C reply holds just the eight header bytes, far short of a 128-byte block, so it adds
    // no EDID rows even with the option on.
    EXPECT_EQ(10u, report(a).size());
}

// A down request: LCT 1, body length 9, REMOTE_DPCD_READ of 3 bytes.
const Bytes kDpcdReadRequest = {0x10, 0x09, 0xC3, 0x20, 0x10, 0x01, 0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x5A};
// These eleven rows come from the first three bytes, 10 09 C3. The nibbles of 10h are the two link
// counts, 09h gives the body length with the broadcast and path bits clear, and C3h has its two
// top bits set for start and end of message, with 3 in the low nibble as the CRC. Other tests rely
// on the count of eleven to find where the body starts.
const std::vector<std::string> kRequestHeader = {"===== Sideband_MSG_Header() =====",
                                                 "Link_Count_Total=1",
                                                 "Link_Count_Remaining=0",
                                                 "Broadcast_Message=0",
                                                 "Path_Message=0",
                                                 "Sideband_MSG_Body_Length=9",
                                                 "Start_Of_Message Transaction=1",
                                                 "End_Of_Message Transaction=1",
                                                 "zero=0",
                                                 "Message_Sequence_No=0",
                                                 "Sideband_MSG_Header_CRC=3"};

TEST_F(DpAuxReportTest, SidebandRequestAtTheMailbox) {
    options(dpaux::kOptionShowDpcd);
    AuxItems a;
    // The body length of 9 runs from the identifier 20h to the CRC 5Ah, both included. In the byte
    // after the identifier, 10h, the high nibble is port 1 and the low nibble is the top of the
    // address, so 0, 01 and 00 make 00100.
    a.nativeWrite(0x01000, kDpcdReadRequest);
    const Rows rows = report(a);
    // The texts are compared exactly, and request and reply titles are not the same: the request's
    // body title ends in four equals signs and the reply's in five, and the header titles are
    // spelled differently as well. The two lists of expected rows cannot share them.
    std::vector<std::string> expected = kRequestHeader;
    for (const char* s : {"===== Sideband_MSG_Body() ====", "=== Sideband_MSG_Data",
                          "= Request_Identifier=REMOTE_DPCD_READ (20h)", "= Request Data()", "Port_Number=1",
                          "DPCD_Address=00100", "Number_Of_Bytes_To_Read=03", "DPCD_Byte_Read[0]=AA",
                          "DPCD_Byte_Read[1]=BB", "DPCD_Byte_Read[2]=CC", "=== Sideband_MSG_Data_CRC=5A"})
        expected.push_back(s);
    EXPECT_EQ(expected, described(rows, 1));
}

TEST_F(DpAuxReportTest, SidebandRequestHeadersAndShortBodies) {
    options(dpaux::kOptionShowDpcd);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> rows; // from the first row after the transaction's
        // Counted after the transaction's row. With a link count of 1 the header takes offsets 0
        // to 10, and the body title, data title and identifier take 11 to 13, so 14 is the first
        // row of the request data.
        size_t from;
    };
    // The third case claims a body of 20h = 32 bytes but brings four: the identifier, the port
    // byte 30h and two bytes of the GUID, whose other fourteen places print as XX. In the last
    // case the sink 7 fills only the high nibble of 70h; the low nibble is reported as zeros, so
    // that the CRC is read from the next whole byte, 99h.
    const std::vector<Case> cases = {
        {"LCT 3: two relative addresses from byte 1's nibbles",
         {0x30, 0x45, 0x02, 0xC0, 0x14, 0x00},
         {"===== Sideband_MSG_Header() =====", "Link_Count_Total=3", "Link_Count_Remaining=0",
          "Relative_Address[0]=4", "Relative_Address[1]=5", "Broadcast_Message=0"},
         0},
        {"an unknown identifier: header rows only",
         {0x10, 0x02, 0xC0, 0x7E, 0x00},
         {"Sideband_MSG_Header_CRC=0"},
         10},
        {"bytes missing: XX in the identifier, the walk ends, the CRC not there",
         {0x10, 0x20, 0xC0, 0x02, 0x30, 0x01, 0x02},
         {"= Request Data()", "Port_Number=3", "zeros=0",
          "Global_Unique_Identifier=01 02 XX XX XX XX XX XX XX XX XX XX XX XX XX XX ",
          "=== Sideband_MSG_Data_CRC=XX"},
         14},
        {"padding up to the byte boundary",
         {0x10, 0x07, 0xC0, 0x11, 0x21, 0x05, 0x00, 0x40, 0x70, 0x99},
         {"Payload_Bandwidth_Number=0040", "SDP_Stream_Sink[0]=7", "zeros=0", "=== Sideband_MSG_Data_CRC=99"},
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxItems a;
        a.nativeWrite(0x01000, c.bytes);
        // The slice is as long as the expected list, so each case compares just the rows it is
        // about and not those after them.
        const std::vector<std::string> got = described(report(a), 1 + c.from, 1 + c.from + c.rows.size());
        EXPECT_EQ(c.rows, got);
    }
}

// A LINK_ADDRESS reply: two ports, the first an input port. Header 3 bytes,
// body 24: identifier, GUID, ports, 2 + 3 group bytes, CRC.
Bytes linkAddressReply() {
    Bytes b = {0x10, 0x18, 0xC5, 0x01};
    for (int i = 0; i < 16; ++i)
        b.push_back(uint8_t(0xA0 + i));
    // 02h is the port count. Port 0 takes two bytes: 90h is input, type 1, port 0, and C0h sets
    // the messaging and plug bits. Port 1 takes three: 31h is output, type 3, port 1, E0h adds the
    // legacy plug bit, and 21h gives two streams and one sink. 77h is the CRC. The body is 1 + 16
    // + 1 + 2 + 3 + 1 = 24 = 18h bytes.
    for (uint8_t x : {0x02, 0x90, 0xC0, 0x31, 0xE0, 0x21, 0x77})
        b.push_back(x);
    return b;
}
// Tests index into this list, so its order and length matter. Entries 0 to 4 are titles, reply
// type and identifier, and entry 14 is the first row of the second port, where the test of the cut
// reply splits it. The first index in brackets is the port.
const std::vector<std::string> kLinkAddressBody = {
    "===== Sideband_MSG_Body() =====",
    "=== Sideband_MSG_Data",
    "= Reply_Type=0",
    "= Request_Identifier=LINK_ADDRESS (1)",
    "= Reply_Data()",
    "Global_Unique_Identifier=A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF ",
    "zeros=0",
    "Number_Of_ Ports=2",
    "Input_Port[0][0]=1",
    "Peer_Device_Type[0][0]=1",
    "Port_Number[0][0]=0",
    "Messaging_Capability_Status[0][0]=1",
    "DisplayPort_Device_Plug_Status[0][0]=1",
    "zeros[0][0]=0",
    "Input_Port[1][0]=0",
    "Peer_Device_Type[1][0]=3",
    "Port_Number[1][0]=1",
    "Messaging_Capability_Status[1][0]=1",
    "DisplayPort_Device_Plug_Status[1][0]=1",
    "Legacy_Device_Plug_Status[1][0]=1",
    "zeros[1][0]=0",
    "Number_SDP_Streams[1][0]=2",
    "Number_SDP_Stream_Sinks[1][0]=1",
    "=== Sideband_MSG_Data_CRC=77"};

TEST_F(DpAuxReportTest, SidebandReplyReadInChunksIsDescribedAtTheNextWrite) {
    options(dpaux::kOptionShowDpcd);
    const Bytes reply = linkAddressReply();
    AuxItems a;
    a.nativeWrite(0x01000, {0x10, 0x02, 0xC0, 0x01, 0x00}).reply({});
    a.nativeRead(0x01400, 16).reply(Bytes(reply.begin(), reply.begin() + 16));
    a.nativeRead(0x01410, 11).reply(Bytes(reply.begin() + 16, reply.end()));
    // This write sets off the description. The 27 reply bytes, read as 16 and 11, are only
    // gathered until then, so the sideband rows come after both reads and before the row of the
    // write itself.
    a.nativeWrite(0x02003, {0x10});
    const Rows rows = report(a);
    // Rows: request, its 15 sideband rows, its reply, two reads and their replies.
    const size_t at = 1 + 16 + 1 + 4;
    ASSERT_GT(rows.size(), at + 11 + kLinkAddressBody.size());
    EXPECT_EQ("===== Sideband MSG Header =====", cell(rows[at], 4));
    // The length is printed in hex, so 18 stands for 24 bytes. It is the sixth header row, after
    // the title, two link counts, broadcast and path.
    EXPECT_EQ("Sideband_MSG_Body_Length=18", described(rows, at + 5, at + 6)[0]);
    EXPECT_EQ(kLinkAddressBody, described(rows, at + 11, at + 11 + kLinkAddressBody.size()));
    // Then the write's own row, set again, and its DPCD description.
    const fakehost::ReportRow& write = rows[at + 11 + kLinkAddressBody.size()];
    EXPECT_EQ("Request", cell(write, 0));
    EXPECT_EQ("Native Write (8)", cell(write, 1));
    EXPECT_EQ("02003", cell(write, 2));
    EXPECT_EQ("10", cell(write, 4));
}

TEST_F(DpAuxReportTest, SidebandReplyCutByAWriteGoesOnWithTheNextChunk) {
    options(dpaux::kOptionShowDpcd);
    const Bytes reply = linkAddressReply();
    AuxItems a;
    // The first 23 bytes, a write in between, then the rest.
    a.nativeRead(0x01400, 16).reply(Bytes(reply.begin(), reply.begin() + 16));
    // Header 3, identifier 1, GUID 16, port count 1 and the first port's 2 bytes make 23, so the
    // cut falls exactly between the two ports. The read that resumes starts at 01400h + 23 =
    // 01417h and brings the last four bytes.
    a.nativeRead(0x01410, 7).reply(Bytes(reply.begin() + 16, reply.begin() + 23));
    // Any description of the gathered reply is expected at a native write, and this address shows
    // that it need not lie in a sideband range.
    a.nativeWrite(0x00600, {0x01});
    a.nativeRead(0x01417, 4).reply(Bytes(reply.begin() + 23, reply.end()));
    a.nativeWrite(0x00600, {0x01});
    const Rows rows = report(a);
    std::vector<std::string> texts = described(rows, 0);
    // Text that is not found gives texts.size(). Absence can thus be tested by comparing with the
    // size, and a failed search passed on as the next start finds nothing either. Results used as
    // an index are asserted to be below the size first.
    auto find = [&](const std::string& t, size_t from = 0) {
        for (size_t i = from; i < texts.size(); ++i)
            if (texts[i] == t)
                return i;
        return texts.size();
    };
    // The first walk stops after the first port: the second one's bytes have not come.
    const size_t firstBody = find("===== Sideband_MSG_Body() =====");
    const size_t stop = find("zeros[0][0]=0", firstBody);
    ASSERT_LT(stop, texts.size());
    EXPECT_NE("Input_Port[1][0]=0", texts[stop + 1]);
    const size_t second = find("===== Sideband_MSG_Body() =====", stop);
    ASSERT_LT(second, texts.size());
    // The expression becomes 0, which a list with rows in it cannot have as its size, when the CRC
    // row turns up before the second body title. Otherwise both sides are equal and the check
    // passes.
    EXPECT_EQ(texts.size(), find("=== Sideband_MSG_Data_CRC=77", firstBody) < second ? 0u : texts.size())
        << "no CRC before the message is whole";
    // The rest: no new header, the stored identifier, the walk from where it stopped.
    EXPECT_EQ(texts.size(), find("===== Sideband MSG Header =====", stop));
    EXPECT_EQ("= Request_Identifier=LINK_ADDRESS (1)", texts[second + 3]);
    // After the five title rows the second walk goes straight on with port 1. The GUID, the port
    // count and port 0 were reported the first time and must not appear again, which is why the
    // expected rows start at entry 14.
    const std::vector<std::string> rest(kLinkAddressBody.begin() + 14, kLinkAddressBody.end());
    ASSERT_GE(texts.size(), second + 5 + rest.size());
    EXPECT_EQ(rest, std::vector<std::string>(texts.begin() + long(second + 5),
                                             texts.begin() + long(second + 5 + rest.size())));
}

TEST_F(DpAuxReportTest, NakReplyAndUnknownReplyIdentifier) {
    options(dpaux::kOptionShowDpcd);
    // A NAK of REMOTE_DPCD_READ: GUID, reason 3, data 0.
    Bytes nak = {0x10, 0x14, 0xC0, 0xA0};
    for (int i = 0; i < 16; ++i)
        nak.push_back(uint8_t(i));
    // Reason, data and CRC complete the body: 1 + 16 + 1 + 1 + 1 = 20 = 14h bytes. In the
    // identifier byte A0h the top bit is the reply type, 1 for a NAK, and the other seven bits are
    // the request's identifier, 20h.
    for (uint8_t x : {0x03, 0x00, 0x42})
        nak.push_back(x);
    AuxItems a;
    a.nativeRead(0x01400, int(nak.size())).reply(nak);
    a.nativeWrite(0x00600, {0x01});
    // The top bit of 55h is clear, so this reply counts as an acknowledge and the whole value is
    // looked up as the identifier. It needs a write of its own after it, since a reply is
    // described only then.
    a.nativeRead(0x01400, 5).reply({0x10, 0x02, 0xC0, 0x55, 0x11});
    a.nativeWrite(0x00600, {0x01});
    const std::vector<std::string> t = described(report(a), 0);
    auto has = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
    EXPECT_TRUE(has("= Reply_Type=1"));
    EXPECT_TRUE(has("= Request_Identifier=NACK (20)"));
    EXPECT_TRUE(has("Reason_For_NAK=03"));
    EXPECT_TRUE(has("=== Sideband_MSG_Data_CRC=42"));
    // An identifier no reply row has: the unnamed last row, no fields.
    EXPECT_TRUE(has("= Request_Identifier= (55)"));
    EXPECT_TRUE(has("=== Sideband_MSG_Data_CRC=11"));
}

TEST_F(DpAuxReportTest, ReplyBufferKeepsSixtyFourBytes) {
    options(dpaux::kOptionShowDpcd);
    // A REMOTE_DPCD_READ reply claiming 60 bytes: the buffer keeps 64 of the 70 read.
    Bytes r = {0x10, 0x3F, 0xC0, 0x20, 0x01, 60};
    for (int i = 0; i < 64; ++i)
        r.push_back(uint8_t(i));
    AuxItems a;
    // The last request still asks for 16 bytes but its reply brings the 6 that are left; the min
    // keeps the range inside r.
    for (size_t k = 0; k < r.size(); k += 16)
        a.nativeRead(0x01400 + uint32_t(k), 16)
            .reply(Bytes(r.begin() + long(k), r.begin() + long(std::min(r.size(), k + 16))));
    a.nativeWrite(0x00600, {0x01});
    const std::vector<std::string> t = described(report(a), 0);
    auto count = [&](const std::string& prefix) {
        int n = 0;
        for (const std::string& s : t)
            n += s.compare(0, prefix.size(), prefix) == 0;
        return n;
    };
    // 64 - 6 bytes held after Number_Of_Bytes_Read; the rest waits for more.
    EXPECT_EQ(58, count("Data_Read["));
    // A reply with bytes missing stops without a CRC row, so that a later chunk can go on from
    // there. This differs from a request, where the missing bytes and the CRC are printed as XX.
    EXPECT_EQ(0, count("=== Sideband_MSG_Data_CRC"));
}

// edid-decode's "Manufacturer" and "Model" of a block.
std::pair<std::string, std::string> edidDecodeIds(const Bytes& block) {
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size()));
    // The data must have left the file object's buffer before another process opens the file by
    // name. The object stays alive until the function returns, because the temporary file is
    // removed with it.
    file.flush();
    QProcess p;
    p.start(QStringLiteral("edid-decode"), {file.fileName()});
    if (!p.waitForFinished(10000))
        return {};
    std::string maker, model;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QByteArray t = line.trimmed();
        // The offsets 14 and 7 are the lengths of the two labels with their colon and space. Only
        // the first match of each is kept, so a later line with the same label does not replace
        // it.
        if (t.startsWith("Manufacturer: ") && maker.empty())
            maker = t.mid(14).toStdString();
        if (t.startsWith("Model: ") && model.empty())
            model = t.mid(7).toStdString();
    }
    return {maker, model};
}

TEST_F(DpAuxReportTest, EdidReadInI2cChunksIsReportedOnceWhole) {
    options(dpaux::kOptionShowEdid);
    ddctest::BaseFields fields;
    fields.maker[0] = 'D', fields.maker[1] = 'E', fields.maker[2] = 'L';
    fields.product = 0x4321;
    const Bytes block = ddctest::baseBlock(fields);
    Bytes stream = {0x11, 0x22, 0x33}; // three bytes before the header
    stream.insert(stream.end(), block.begin(), block.end());
    AuxItems a;
    a.i2cRequest(4, 0x50, 1, {0x00}).reply({}, true); // offset 0, MOT
    size_t chunks = 0;
    // The stream is 3 + 128 = 131 bytes, which takes nine reads, the last bringing three bytes.
    // Because of the shift the block is complete only with that ninth reply, so any rows written
    // too early would land before the expected position.
    for (size_t k = 0; k < stream.size(); k += 16, ++chunks)
        a.i2cRequest(5, 0x50, 16)
            .reply(Bytes(stream.begin() + long(k), stream.begin() + long(std::min(stream.size(), k + 16))),
                   true);
    const Rows rows = report(a);
    const size_t transactions = 2 + 2 * chunks;
    ASSERT_GT(rows.size(), transactions + 8);
    // The block follows the last reply only: eight rows of sixteen bytes, then the fields.
    const size_t at = transactions;
    // The three maker letters pack into 10 AC at five bits each, and the product 4321h is stored
    // low byte first as 21 43. Twelve bytes of hex text take 12 x 3 - 1 = 35 characters; a full
    // row of sixteen takes 47.
    EXPECT_EQ("00 FF FF FF FF FF FF 00 10 AC 21 43", cell(rows[at], 5).substr(0, 35));
    for (size_t r = 0; r < 8; ++r)
        EXPECT_EQ(47u, cell(rows[at + r], 5).size()) << r;
    const Rows alone = written([&](paReportWriter& w) {
        edid::EdidColumns columns;
        edid::EdidInterpreter other;
        // A separate interpreter gives the reference rows, so nothing m_edid may have kept from
        // the report can affect them.
        other.walkBlock(block.data(), w, columns, &m_ctx);
    });
    EXPECT_EQ(described(alone, 0), described(rows, at + 8));
    for (size_t i = at; i < rows.size(); ++i)
        EXPECT_EQ(7, rows[i].pairs[5]) << i;
    // The skip comes after the checks that need no outside tool, so those still run where the tool
    // is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("edid-decode")).isEmpty())
        GTEST_SKIP() << "edid-decode is not installed";
    const auto theirs = edidDecodeIds(block);
    auto valueOf = [&](const std::string& label) {
        for (const auto& r : rows)
            if (cell(r, 4) == label)
                return cell(r, 5);
        return std::string("<none>");
    };
    EXPECT_EQ(theirs.first, valueOf("ID Manufacturer Name"));
    std::string code = valueOf("ID Product Code");
    // The report shows the code as hex with spaces between bytes, while the tool prints a decimal
    // number. Without the spaces 4321h reads as 17185, and the two can be compared as numbers.
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
    EXPECT_EQ(std::stoul(theirs.second), std::stoul(code, nullptr, 16)) << code;
}

TEST_F(DpAuxReportTest, EdidBufferKeepsItsFirst144Bytes) {
    options(dpaux::kOptionShowEdid);
    const Bytes block = ddctest::baseBlock(ddctest::BaseFields());
    // One long reply: five bytes before the header, the block, 67 bytes after.
    Bytes stream(5, 0x11);
    stream.insert(stream.end(), block.begin(), block.end());
    // The header starts after five bytes, so the block ends at byte 133, inside the 144 kept. The
    // 56 bytes beyond the limit must neither disturb the block nor add rows of their own.
    stream.resize(200, 0x22);
    AuxItems a;
    a.i2cRequest(5, 0x50, 200).reply(stream, true);
    const Rows rows = report(a);
    ASSERT_GT(rows.size(), 2u + 8u);
    EXPECT_EQ("00 FF FF FF FF FF FF 00", cell(rows[2], 5).substr(0, 23));
    const Rows alone = written([&](paReportWriter& w) {
        edid::EdidInterpreter other;
        other.walkBlock(block.data(), w, edid::EdidColumns(), &m_ctx);
    });
    EXPECT_EQ(described(alone, 0), described(rows, 2 + 8));
}

TEST_F(DpAuxReportTest, HpdAndPowerRows) {
    // At 1 MHz a sample lasts 1 us. The low bits of an IRQ code are its width in samples, and the
    // unit follows that count and not the duration: 500 samples are 500 us but print as 500000.000
    // ns, while 1500 samples print in us.
    m_ctx.sampleRate = 1000000;
    const Rows hpd = written([&](paReportWriter& w) {
        dpaux::hpdRow(w, &m_ctx, 10, dpaux::kHpdPlug);
        dpaux::hpdRow(w, &m_ctx, 20, dpaux::kHpdUnplug);
        dpaux::hpdRow(w, &m_ctx, 30, dpaux::kHpdIrq | 500);  // 500 samples: ns
        dpaux::hpdRow(w, &m_ctx, 40, dpaux::kHpdIrq | 1500); // us from 1e3 samples
        dpaux::hpdRow(w, &m_ctx, 50, 1);                     // idle: no row
    });
    ASSERT_EQ(4u, hpd.size());
    EXPECT_EQ("Hot Plug/Replug Event", cell(hpd[0], 0));
    EXPECT_EQ(11, hpd[0].pairs[0]);
    EXPECT_EQ("Hot Unplug Event", cell(hpd[1], 0));
    EXPECT_EQ(6, hpd[1].pairs[0]);
    EXPECT_EQ(7, hpd[1].pairs[1]);
    EXPECT_EQ("HPD IRQ Event", cell(hpd[2], 0));
    EXPECT_EQ("500000.000 ns", cell(hpd[2], 1));
    EXPECT_EQ("1500.000 us", cell(hpd[3], 1));
    EXPECT_EQ(5, hpd[3].pairs[0]);
    EXPECT_EQ(5, hpd[3].pairs[1]);
    EXPECT_EQ(30, hpd[2].time);
    // A rate of 0 cannot be divided by, so the row is still written but with a text in place of
    // the width.
    m_ctx.sampleRate = 0;
    const Rows noRate =
        written([&](paReportWriter& w) { dpaux::hpdRow(w, &m_ctx, 30, dpaux::kHpdIrq | 500); });
    ASSERT_EQ(1u, noRate.size());
    EXPECT_EQ("no sample rate", cell(noRate[0], 1));

    const Rows power = written([&](paReportWriter& w) {
        dpaux::powerRow(w, 1, dpaux::kPowerOn);
        dpaux::powerRow(w, 2, dpaux::kPowerOff);
        // A code that is neither power on nor power off gives no row, hence two rows from three
        // calls.
        dpaux::powerRow(w, 3, 0x10000000u);
    });
    ASSERT_EQ(2u, power.size());
    EXPECT_EQ("Power On", cell(power[0], 0));
    EXPECT_EQ(11, power[0].pairs[0]);
    EXPECT_EQ("Power Off", cell(power[1], 0));
    EXPECT_EQ(6, power[1].pairs[0]);
}

} // namespace
