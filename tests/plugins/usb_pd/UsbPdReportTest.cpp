// The USB PD report pass over hand-made items, its rows byte for byte as
// the host reads them; the header fields and message-type names.
#include "engine/plugins/PluginInterface.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdReport.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "plugins/usb_pd/VkUSB_PD.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using PdItems = std::vector<std::pair<int64_t, uint32_t>>;

// A packet's items as the decoder commits them, 10 samples apart.
struct PdPacket {
    PdItems items;
    int64_t at;
    explicit PdPacket(int64_t start, uint32_t sop = usb_pd::kSop) : at(start) {
        add(usb_pd::kCodePreamble);
        add(usb_pd::kCodeOrderedSet | sop);
    }
    PdPacket& add(uint32_t code) {
        items.push_back({at, code});
        at += 10;
        return *this;
    }
    PdPacket& header(uint32_t h) { return add(usb_pd::kCodeHeader | h); }
    // An object travels as two items, low half first. Object 1 with value 0x0801912C gives a data
    // item holding 0x912C, then one flagged as the upper half that holds the object number and
    // 0x0801. The number is thus known only with the second item.
    PdPacket& object(uint32_t n, uint32_t v) {
        add(usb_pd::kCodeData | (v & 0xFFFF));
        return add(usb_pd::kCodeData | usb_pd::kUpperHalf | n << usb_pd::kObjectNumberShift | v >> 16);
    }
    // Bytes from index padFrom on are committed as padding instead of payload. The default of 1000
    // lies beyond any payload used here, so without an argument nothing is padding.
    PdPacket& bytes(const std::vector<uint8_t>& b, size_t padFrom = 1000) {
        for (size_t i = 0; i < b.size(); ++i)
            add((i >= padFrom ? usb_pd::kCodePadding : usb_pd::kCodeByte) | b[i]);
        return *this;
    }
    // The CRC halves are fixed numbers that are never worked out from the packet. Good or bad is
    // told by the item code alone, so a test picks the outcome with the argument.
    PdPacket& end(bool goodCrc = true) {
        const uint32_t crc = goodCrc ? usb_pd::kCodeCrc : usb_pd::kCodeBadCrc;
        add(crc | 0x1234);
        add(crc | usb_pd::kUpperHalf | 0x5678);
        return add(usb_pd::kCodeEop);
    }
};

// Strings packets together without sorting or shifting them. The caller has to start each packet
// after the end of the one before, because report() takes the last item as the end of the range.
PdItems pdJoin(std::initializer_list<PdItems> parts) {
    PdItems all;
    for (const PdItems& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Base of the three kinds of test here: whole messages, single object decoders, and vendor
// messages with a definitions file. The output pieces of the fake host are shared by all of them,
// so they are emptied before each test and after each report.
class UsbPdReport : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // Starts from the plug-in's own defaults; sample rate, callback and report name are then
        // set on top, so this call has to come before them.
        usb_pd::setDefaults(&m_ctx);
        m_ctx.sampleRate = 50000000;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "PDTEST");
        fakehost::reportPieces().clear();
    }
    // The report lines of the items (header first), the idle item closing them.
    std::vector<std::string> report(PdItems items, std::vector<double> rates = {600.0},
                                    uint32_t options = 0) {
        usb_pd::UsbPdSettings s(&m_ctx);
        // Both options are set on every call, on or off. The context lives for the whole test, so
        // an option from an earlier report would otherwise carry over into the next one.
        s.setOption(usb_pd::kOptionDetailReport, options & usb_pd::kOptionDetailReport);
        s.setOption(usb_pd::kOptionVdm, options & usb_pd::kOptionVdm);
        m_dec.resetArrays();
        // Ends the last message 10 samples after its last item. An empty list gets its idle item
        // at sample 0, which also keeps the back() call below valid.
        items.push_back({items.empty() ? 0 : items.back().first + 10, usb_pd::kCodeIdle});
        for (const auto& [p, c] : items)
            m_dec.addItem(p, c);
        // Both arrays are finished after the last addItem() and before buildReport() reads them.
        m_dec.codes.finish();
        m_dec.positions.finish();
        m_dec.bitRates.reset();
        // In kilobits per second before any halving: the usual 600 is reported as 300.00Kbps.
        for (double r : rates)
            m_dec.bitRates.appendDouble(r);
        m_dec.rangeStart = 0;
        m_dec.rangeEnd = items.back().first;
        m_dec.buildReport(&m_ctx, m_dec.itemCount());
        std::vector<std::string> lines = fakehost::reportLines();
        fakehost::reportPieces().clear();
        // An aborted report may give no lines at all, so the header is removed only if there is
        // something to remove.
        if (!lines.empty())
            lines.erase(lines.begin());
        return lines;
    }

    VkUSB_PD m_dec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Puts the lines into one string, since GoogleTest prints a line-by-line difference when two
// strings of several lines do not match.
std::string pdJoined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

struct PdReportCase {
    const char* name;
    PdItems items;
    std::vector<double> rates;
    uint32_t options;
    std::vector<std::string> lines;
};

// Compares complete rows, colour prefix and blank cells included, so a change of a single column
// shows up here. The later tests read single cells only. A time is the SOP's for the first row of
// a message and that of the data item concerned for a continuation row.
TEST_F(UsbPdReport, RowsAsTheHostReadsThem) {
    using namespace usb_pd;
    // Header 0x3161 reads as three objects, message ID 0, source, revision 2.0, DFP and type 1. In
    // 0x0801912C the low ten bits are 0x12C, 300 steps of 10 mA or 3.00 A, and the next ten are
    // 0x64, 100 steps of 50 mV or 5.00 V. The SOP is at 110 and the upper half of object 2 at 160,
    // which are the times of rows one and two.
    PdPacket caps(100);
    caps.header(0x3161).object(1, 0x0801912C).object(2, 0x0002D12C).object(3, 0x0003C0C8).end();
    PdPacket hardReset(100, kHardReset), cableReset(300, kCableReset);
    PdPacket cut(100);
    // The error item takes the place of CRC and EOP, so the row keeps its decoded header but ends
    // in "Invalid EOP", and no bit rate is given.
    cut.header(0x0041).add(kCodeError);
    PdPacket good(100), good2(400);
    good.header(0x0041).end();
    good2.header(0x0241).end();
    // On SOP' header bit 8 tells the cable plug from the port and the role column stays blank:
    // 0x0141 has it set, 0x1061 has it clear. Source Capabilities has no business on SOP', so its
    // row carries the signalling warning while its object is still decoded.
    PdPacket goodPrime(700, kSopPrime), capsPrime(1000, kSopPrime);
    goodPrime.header(0x0141).end();
    capsPrime.header(0x1061).object(1, 0x0801912C).end();
    // Security_Request, chunked, data size 30: chunk 0 carries 26 bytes.
    std::vector<uint8_t> payload;
    // The 26 bytes need two rows of at most 16 bytes. Payload starts at sample 140, so byte 16,
    // the first of the second row, is at 300, the time of that row.
    for (int i = 0; i < 26; ++i)
        payload.push_back(uint8_t(i));
    PdPacket chunked(100);
    // Extended header 0x801E has the chunked bit set, chunk number 0 and a data size of 0x1E,
    // which is 30. That is over the 26 bytes one chunk can hold, and the size field alone sets off
    // the warning on the first row.
    chunked.header(0xF088).add(kCodeExtendedHeader | 0x801E).bytes(payload).end();
    PdPacket badCrc(100);
    // With a bad CRC the row is stamped at 140, the upper half of the CRC, and not at the SOP. The
    // raw header is shown, but neither type nor roles are named from it.
    badCrc.header(0x0041).end(false);

    // The bit rate stands in the last row of the first message: the third row for the three PDOs,
    // the second for the chunked payload. In the case with two rates 250.5 is printed as it is and
    // the second rate never appears.
    const PdReportCase cases[] = {
        {"a Hard Reset and a Cable Reset",
         pdJoin({hardReset.items, cableReset.items}),
         {600.0},
         0,
         {"|@0123QRQRQRQRQRQRQRQRQRQRQR|@110,\"Hard Reset\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\" \",\" \",\" \"",
          "|@0123QRQRQRQRQRQRQRQRQRQRQR|@310,\"Cable Reset\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\" \",\" \",\" \""}},
        {"Source_Capabilities of three PDOs",
         caps.items,
         {600.0},
         0,
         {"|@01234545454545454545UV67QR|@110,\"SOP\",\"3161\",\"Source "
          "Capabilities\",\"DFP(SRC->SNK)/SRC\",\" \",\"2.0\",\"0\",\"3\",\"N\",\" \",\"0801912C ; Fixed "
          "supply;Voltage(5.00V);Max.Current(3.00A)\",\" \"",
          "|@01234545454545454545UV67QR|@160,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\"0002D12C ; Fixed supply;Voltage(9.00V);Max.Current(3.00A)\",\" \"",
          "|@01234545454545454545UV67QR|@180,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\"0003C0C8 ; Fixed supply;Voltage(12.00V);Max.Current(2.00A)\",\"Bit Rate:300.00Kbps;\""}},
        {"a message cut after its header",
         cut.items,
         {600.0},
         0,
         {"|@01234545ST4545454545UV67OP|@110,\"SOP\",\"0041\",\"GoodCRC\",\"UFP(SNK->SRC)/SNK\",\" "
          "\",\"2.0\",\"0\",\"0\",\"N\",\" \",\" \",\"Invalid EOP\""}},
        {"the bit rate on the first message only, not halved up to 400",
         pdJoin({good.items, good2.items}),
         {250.5, 600.0},
         0,
         {"|@01234545ST4545454545UV67QR|@110,\"SOP\",\"0041\",\"GoodCRC\",\"UFP(SNK->SRC)/SNK\",\" "
          "\",\"2.0\",\"0\",\"0\",\"N\",\" \",\" \",\"Bit Rate:250.50Kbps;\"",
          "|@01234545ST4545454545UV67OP|@410,\"SOP\",\"0241\",\"GoodCRC\",\"UFP(SNK->SRC)/SNK\",\" "
          "\",\"2.0\",\"1\",\"0\",\"N\",\" \",\" \",\" \""}},
        {"signalling on SOP'",
         pdJoin({good.items, goodPrime.items, capsPrime.items}),
         {600.0},
         0,
         {"|@01234545ST4545454545UV67QR|@110,\"SOP\",\"0041\",\"GoodCRC\",\"UFP(SNK->SRC)/SNK\",\" "
          "\",\"2.0\",\"0\",\"0\",\"N\",\" \",\" \",\"Bit Rate:300.00Kbps;\"",
          "|@01234545454545454545UV67OP|@710,\"SOP'\",\"0141\",\"GoodCRC\",\" \",\"Cable Plug or "
          "VPD\",\"2.0\",\"0\",\"0\",\"N\",\" \",\" \",\" \"",
          "|@01234545454545454545UV67OP|@1010,\"SOP'\",\"1061\",\"Source Capabilities\",\" \",\"DFP or "
          "UFP\",\"2.0\",\"0\",\"1\",\"N\",\" \",\"0801912C ; Fixed "
          "supply;Voltage(5.00V);Max.Current(3.00A)\",\"Invalid Signaling(HDR);\""}},
        {"the chunk-size warning",
         chunked.items,
         {600.0},
         0,
         {"|@012345UVST45454545STUV67OP|@110,\"SOP\",\"F088\",\"Security_Request\",\"UFP(SNK->SRC)/SNK\",\" "
          "\",\"3.0\",\"0\",\"7\",\"Y\",\"Chunked(1)/Number(0)/Request(0)/Size(30)\",\"SRQDB:00 01 02 03 04 "
          "05 06 07 08 09 0A 0B 0C 0D 0E 0F \",\"Warning: Chunk size exceeds 26 bytes(Chunked)\"",
          "|@01234545454545454545UV67QR|@300,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\"SRQDB:10 11 12 13 14 15 16 17 18 19 \",\"Bit Rate:300.00Kbps;\""}},
        {"a bad CRC",
         badCrc.items,
         {600.0},
         0,
         {"|@01234545454545454545UV67OP|@140,\" \",\"0041\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" "
          "\",\" \",\"InValid CRC;\""}},
    };
    for (const PdReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pdJoined(report(c.items, c.rates, c.options)), pdJoined(c.lines));
    }
}

// Feeds the lines back to the fake host with their line ends, because report() has already taken
// them out, and lets it split them into cells. A cell that holds a single blank in the raw row
// compares as an empty string here.
std::vector<fakehost::ReportRow> pdRowsOf(const std::vector<std::string>& lines) {
    fakehost::reportPieces().clear();
    for (const std::string& l : lines)
        fakehost::reportPieces().push_back(l + "\r\n");
    return fakehost::takeReportRows();
}

// One message header and the cells expected from it. The header value has to agree with the
// objects field, since the packet is built from both.
struct PdHeaderCase {
    const char* name;
    uint32_t sop;
    uint32_t header;
    int objects; // data objects, or payload bytes of an extended message
    const char* type;
    const char* roles;
    const char* cablePlug;
    const char* revision;
    const char* extended;
};

// Checks how one header word turns into cells. The type number alone does not name a message:
// revision, object count and extended bit decide which list applies, and the SOP kind decides
// between roles and cable plug.
TEST_F(UsbPdReport, HeaderFieldsAndMessageTypeNames) {
    using namespace usb_pd;
    // Type 13 is "Soft Reset" in 0x016D, whose object count is 0, and "Reserved(0_1101)" in
    // 0x104D, whose count is 1; the bracket holds the type in binary. 0x9086 has revision bits 10,
    // which is 3.0, so its bit 15 counts as extended. 0x8041 has revision bits 01, so the same bit
    // is ignored and it remains a GoodCRC.
    const PdHeaderCase cases[] = {
        {"extended type 6 of a 3.0 header", kSop, 0x9086, 2, "Get_Manufactures_Info", "UFP(SNK->SRC)/SNK", "",
         "3.0", "Y"},
        {"type 13 without objects", kSop, 0x016D, 0, "Soft Reset", "DFP(SRC->SNK)/SRC", "", "2.0", "N"},
        {"type 13 with an object", kSop, 0x104D, 1, "Reserved(0_1101)", "UFP(SNK->SRC)/SNK", "", "2.0", "N"},
        {"SOP': the cable plug, no roles", kSopPrime, 0x0041, 0, "GoodCRC", "", "DFP or UFP", "2.0", "N"},
        {"SOP'': the cable plug", kSopDoublePrime, 0x0141, 0, "GoodCRC", "", "Cable Plug or VPD", "2.0", "N"},
        {"a debug kind: neither roles nor cable plug", kSopPrimeDebug, 0x0141, 0, "GoodCRC", "", "", "2.0",
         "N"},
        {"bit 15 of a 2.0 header is no extended bit", kSop, 0x8041, 0, "GoodCRC", "UFP(SNK->SRC)/SNK", "",
         "2.0", "N"},
        {"the reserved revision", kSop, 0x00C3, 0, "Accept", "UFP(SNK->SRC)/SNK", "", "Reserved(11b)", "N"},
        {"a 1.0 data message", kSop, 0x1003, 1, "BIST", "UFP(SNK->SRC)/SNK", "", "1.0", "N"},
    };
    for (const PdHeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdPacket p(100, c.sop);
        p.header(c.header);
        // Bit 15 means an extended message only for revision field 2, which is 3.0. The packet has
        // to be built by the same rule the report applies: payload bytes for 0x9086, ordinary
        // objects or none for 0x8041.
        if (c.header & 0x8000 && ((c.header >> 6) & 3) == 2)
            p.add(kCodeExtendedHeader | uint32_t(c.objects))
                .bytes(std::vector<uint8_t>(size_t(c.objects), 0x5A));
        else
            for (int k = 0; k < c.objects; ++k)
                p.object(uint32_t(k + 1), 0x50000000u);
        p.end();
        const std::vector<fakehost::ReportRow> rows = pdRowsOf(report(p.items));
        // Fatal, because the next line reads the first row; the cell count is checked in the same
        // way before the cells are indexed.
        ASSERT_FALSE(rows.empty());
        const std::vector<std::string>& cells = rows[0].cells;
        ASSERT_EQ(cells.size(), 12u);
        EXPECT_EQ(cells[kColMessageType], c.type);
        EXPECT_EQ(cells[kColRoles], c.roles);
        EXPECT_EQ(cells[kColCablePlug], c.cablePlug);
        EXPECT_EQ(cells[kColRevision], c.revision);
        EXPECT_EQ(cells[kColExtended], c.extended);
    }
}

// In detail one fixed PDO fills nine rows. The first shares its row with the header cells, the
// others repeat the time 110 and fill the object column alone, except that the last one also
// carries the bit rate.
TEST_F(UsbPdReport, DetailRowsContinueWithTheObjectColumnOnly) {
    PdPacket caps(100);
    caps.header(0x1161).object(1, 0x0801912C).end();
    const std::vector<fakehost::ReportRow> rows =
        pdRowsOf(report(caps.items, {600.0}, usb_pd::kOptionDetailReport));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].cells[usb_pd::kColMessageType], "Source Capabilities");
    EXPECT_EQ(rows[0].cells[usb_pd::kColObjects], "Type = Fixed supply(0)");
    EXPECT_EQ(rows[0].cells[usb_pd::kColInformation], "");
    for (size_t r = 1; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].time, 110);
        for (int c = 0; c < 12; ++c)
            if (c != usb_pd::kColObjects && !(r + 1 == rows.size() && c == usb_pd::kColInformation))
                EXPECT_EQ(rows[r].cells[size_t(c)], "") << "column " << c;
    }
    EXPECT_EQ(rows.back().cells[usb_pd::kColObjects], "  0801912C ; Max.Current(3.00A, 12C)");
    EXPECT_EQ(rows.back().cells[usb_pd::kColInformation], "Bit Rate:300.00Kbps;");
}

// Two edge cases of the report loop: a stop requested before it starts, and a range with no
// length.
TEST_F(UsbPdReport, StopsAtTheAbortWordAndCopesWithARangeOfOneSample) {
    PdPacket good(0);
    good.header(0x0041).end();
    // The context was given the address of this word in SetUp(), so setting it is seen by the
    // report pass without another call. It must be 0 again before the second half.
    m_abort = 1;
    EXPECT_TRUE(report(good.items).empty());
    m_abort = 0;
    // Every item at one sample: no span to divide by.
    PdItems same = good.items;
    for (auto& item : same)
        item.first = 5;
    // This part fills the decoder by hand, since report() would put the idle item 10 samples later
    // and so give the range a length. Here items, start and end are all at sample 5.
    m_dec.resetArrays();
    for (const auto& [p, c] : same)
        m_dec.addItem(p, c);
    m_dec.addItem(5, usb_pd::kCodeIdle);
    m_dec.codes.finish();
    m_dec.positions.finish();
    m_dec.rangeStart = m_dec.rangeEnd = 5;
    m_dec.buildReport(&m_ctx, m_dec.itemCount());
    // The column header and the one GoodCRC row; report() is not used here, so the header has not
    // been removed.
    EXPECT_EQ(fakehost::reportLines().size(), 2u);
}

// A vendor-defined message as its objects, with the object cell expected in each of its rows.
struct PdVdmCase {
    const char* name;
    std::vector<uint32_t> objects; // the VDM header first
    uint32_t options;
    std::vector<std::string> cells; // column 10 of each row
};

// The number in front of a VDO depends on the command: Discover SVIDs starts at 0, Discover Modes
// and the others at 1. The cases also fix how an object is printed, with at least four hex digits
// and more where needed, so 1 gives 0001 and 0xAABBCCDD stays whole.
TEST_F(UsbPdReport, VendorDefinedObjectsNumberTheirVdos) {
    using namespace usb_pd;
    // 0xFF008042 reads as SVID FF00, bit 15 set for structured, command type 1 (ACK) and command
    // 2, Discover SVIDs. A Discover SVIDs object holds two SVIDs. The summary names the upper one,
    // so 0x12345678 gives SVID 1234, while detail gives a row for each half, as 1234FF01 shows.
    const PdVdmCase cases[] = {
        {"Discover SVIDs count from 0",
         {0xFF008042, 0xFF010000, 0x12345678},
         0,
         {"FF008042 ; SVID(PD SID=FF00);Structured VDM(1);Command Type(ACK);Command(Discover SVIDs)",
          "FF010000 ; VDO0(SVID:DisplayPort(FF01))", "12345678 ; VDO1(SVID:1234)"}},
        {"Discover SVIDs in detail: both halves",
         {0xFF008042, 0x1234FF01},
         kOptionDetailReport,
         {"SVID(PD SID=FF00)", "Structured VDM(1)", "Version 1.0(0)", "Object Position(0)",
          "Command Type(ACK, 1)", "FF008042 ; Command(Discover SVIDs, 02)", "VDO(SVID:1234)",
          "1234FF01 ; VDO(SVID:DisplayPort(FF01))"}},
        {"Discover Modes count from 1",
         {0x12348043, 0xAABBCCDD},
         0,
         {"12348043 ; SVID(1234);Structured VDM(1);Command Type(ACK);Command(Discover Modes)",
          "AABBCCDD ; Mode1(AABBCCDD)"}},
        {"other commands count from 1, with or without VDM",
         {0x12348044, 0xAABBCCDD, 0x00000001},
         kOptionVdm,
         {"12348044 ; SVID(1234);Structured VDM(1);Command Type(ACK);Command(Enter Mode)",
          "AABBCCDD ; VDO1(AABBCCDD)", "00000001 ; VDO2(0001)"}},
        {"an unstructured VDM",
         {0x12340002, 0x00000005},
         0,
         {"12340002 ; Vendor ID(VID=1234);Unstructured VDM(0)", "00000005 ; VDO1(0005)"}},
    };
    for (const PdVdmCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdPacket p(100);
        // Type 15 with revision 2.0, and the object count shifted into bits 12 to 14.
        p.header(uint32_t(c.objects.size()) << 12 | 0x004F);
        for (size_t k = 0; k < c.objects.size(); ++k)
            p.object(uint32_t(k + 1), c.objects[k]);
        p.end();
        std::vector<std::string> cells;
        // A row too short to have an object cell yields "?", so it turns up as a mismatch instead
        // of being read out of bounds.
        for (const fakehost::ReportRow& r : pdRowsOf(report(p.items, {600.0}, c.options)))
            cells.push_back(r.cells.size() > 10 ? r.cells[10] : "?");
        EXPECT_EQ(cells, c.cells);
    }
}

// EPR capabilities come as payload bytes, packed into power objects.
TEST_F(UsbPdReport, EprCapabilitiesFromPayloadBytes) {
    using namespace usb_pd;
    PdPacket source(100), sink(1000), request(2000);
    // Each group of four bytes is one power object, low byte first: 2C 91 01 08 becomes 0801912C.
    // The last two zeros are padding that fills the packet up: 2 header bytes and 10 more bytes
    // make three full objects, the count given in 0xB091.
    const std::vector<uint8_t> pdos = {0x2C, 0x91, 0x01, 0x08, 0x2C, 0xD1, 0x02, 0x00, 0x00, 0x00};
    source.header(0xB091).add(kCodeExtendedHeader | 0x8008).bytes(pdos, 8).end();
    // The same objects in a sink message read "Oper.Current" where the source message says
    // "Max.Current".
    sink.header(0xB092).add(kCodeExtendedHeader | 0x8008).bytes(pdos, 8).end();
    // A request chunk carries no objects.
    request.header(0x9091).add(kCodeExtendedHeader | 0x8400).bytes({0x00, 0x00}).end();
    std::vector<std::string> cells;
    for (const fakehost::ReportRow& r : pdRowsOf(report(pdJoin({source.items, sink.items, request.items}))))
        cells.push_back(r.cells[kColMessageType] + "|" + r.cells[kColObjects]);
    // The lone "|" after the two objects of a message is a row of its own in which both the type
    // and the object cell are empty.
    EXPECT_EQ(cells, (std::vector<std::string>{
                         "EPR_Source_Capabilities|0801912C ; Fixed supply;Voltage(5.00V);Max.Current(3.00A)",
                         "|0002D12C ; Fixed supply;Voltage(9.00V);Max.Current(3.00A)", "|",
                         "EPR_Sink_Capabilities|0801912C ; Fixed supply;Voltage(5.00V);Oper.Current(3.00A)",
                         "|0002D12C ; Fixed supply;Voltage(9.00V);Oper.Current(3.00A)", "|",
                         "EPR_Source_Capabilities|"}));
}

// The object decoders: column 10 of each row they write.
struct PdObjectCase {
    const char* name;
    std::function<void(uint32_t, usb_pd::MessageContext&, paReportWriter&)> decoder;
    uint32_t object;
    uint32_t messageType;
    bool revision30;
    bool detail;
    std::vector<std::string> rows;
    // Placed last with a default, so the tables can leave it out. It matters to requests alone: it
    // is copied into the context by the request test.
    bool avs = false;
};

// Runs one object decoder on a writer of its own, without items, headers or a report pass. What is
// tested is thus the text of the object column and the state a decoder leaves in the message
// context.
class UsbPdObjects : public UsbPdReport {
protected:
    // The context belongs to the caller. A test can therefore look at it afterwards, or pass it to
    // the next call to check what one object hands on to another.
    std::vector<std::string> decode(const PdObjectCase& c, usb_pd::MessageContext& mc) {
        mc.dataMessageType = c.messageType;
        mc.revision30 = c.revision30;
        mc.detailReport = c.detail;
        return decode([&](paReportWriter& w) { c.decoder(c.object, mc, w); });
    }
    std::vector<std::string> decode(const std::function<void(paReportWriter&)>& write) {
        fakehost::reportPieces().clear();
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 16, false));
        // Each colour pair is given a value before the first row, as the writer is used here
        // without the report pass that would otherwise set them.
        for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
            w.setColourPair(p, 0, 0xFFFFFF);
        vqplugin::reportDeclareColumns(&w, usb_pd::kReportColumns);
        write(w);
        // Ends the row the decoder has left open. A decoder starts new rows between its lines but
        // does not close the last one, which leaves room for the caller to add to it.
        w.writeRow();
        w.finish();
        std::vector<std::string> out;
        for (const fakehost::ReportRow& r : fakehost::takeReportRows())
            out.push_back(r.cells.size() > 10 ? r.cells[10] : "?");
        return out;
    }
};

// Gives a long text the form it has in a cell: line breaks become dots and the end is cut at
// kCellSize - 1 characters, the room a terminated string has in a cell.
std::string pdCut(std::string text) {
    for (char& ch : text)
        if (ch == '\n')
            ch = '.';
    return text.substr(0, paReportWriter::kCellSize - 1);
}

// Walks through the power object kinds in summary and detail. Message type 1 stands for a source
// and 4 for a sink, which changes the wording of the current or power field and, for fixed
// supplies, the meaning of several flag bits.
TEST_F(UsbPdObjects, PowerObjectsInBothFormsAndRevisions) {
    using namespace usb_pd;
    // Detail gives each number twice, scaled and as the raw field in hex: 064 is 100 steps of 50
    // mV, and 12C is 300 steps of 10 mA. Bit 27 is set in this object, hence Unconstrained
    // Power(1).
    const std::vector<std::string> fixedRev2 = {"Type = Fixed supply(0)",
                                                "  Dual-Role Power(0)",
                                                "  USB Suspend Supported(0)",
                                                "  Unconstrained Power(1)",
                                                "  USB Communications Capable(0)",
                                                "  Dual-Role Data(0)",
                                                "  Peak Current(0)",
                                                "  Voltage(5.00V, 064)",
                                                "  0801912C ; Max.Current(3.00A, 12C)"};
    // In 0x7FF007FF the maximum voltage field is 1023, or 51.15 V, the minimum is 1, or 0.05 V,
    // and the power is 1023 quarters of a watt, or 255.75 W. PPS has coarser steps: in 0xC9A4213C
    // the fields D2, 21 and 3C give 210 x 100 mV, 33 x 100 mV and 60 x 50 mA. An object of 0 is
    // shown as empty in both forms, whatever kind its type bits would mean.
    const PdObjectCase cases[] = {
        {"fixed source, summary",
         decodeFixedPdo,
         0x0801912C,
         1,
         false,
         false,
         {"0801912C ; Fixed supply;Voltage(5.00V);Max.Current(3.00A)"}},
        {"fixed sink, summary",
         decodeFixedPdo,
         0x0801912C,
         4,
         true,
         false,
         {"0801912C ; Fixed supply;Voltage(5.00V);Oper.Current(3.00A)"}},
        {"fixed source, 2.0 detail", decodeFixedPdo, 0x0801912C, 1, false, true, fixedRev2},
        {"fixed source, 3.0 detail: unchunked 1, EPR 0",
         decodeFixedPdo,
         0x0901912C,
         1,
         true,
         true,
         {"Type = Fixed supply(0)", "  Dual-Role Power(0)", "  USB Suspend Supported(0)",
          "  Unconstrained Power(1)", "  USB Communications Capable(0)", "  Dual-Role Data(0)",
          "  Unchunked Extended Messages Supported(1)", "  EPR Mode Capable(0)", "  Peak Current(0)",
          "  Voltage(5.00V, 064)", "  0901912C ; Max.Current(3.00A, 12C)"}},
        {"fixed sink, 3.0 detail: fast role swap",
         decodeFixedPdo,
         0x3901912C,
         4,
         true,
         true,
         {"Type = Fixed supply(0)", "  Dual-Role Power(1)", "  Higher Capability(1)",
          "  Unconstrained Power(1)", "  USB Communications Capable(0)", "  Dual-Role Data(0)",
          "  Fast Role Swap(1.5A @ 5V, 2)", "  Voltage(5.00V, 064)",
          "  3901912C ; Oper.Current(3.00A, 12C)"}},
        {"fixed source, summary: hundredths below one and next to a half",
         decodeFixedPdo,
         0x00000C07,
         1,
         false,
         false,
         {"00000C07 ; Fixed supply;Voltage(0.15V);Max.Current(0.07A)"}},
        {"battery source, summary: the largest fields and quarters of a watt",
         decodeBatteryPdo,
         0x7FF007FF,
         1,
         false,
         false,
         {"7FF007FF ; Battery Type;Max.Voltage(51.15V);Min.Voltage(0.05V);Max.Power(255.75W)"}},
        {"an empty PDO, summary", decodeFixedPdo, 0, 1, false, false, {"00000000 ; NULL(Empty)"}},
        {"an empty PDO, detail", decodeFixedPdo, 0, 1, true, true, {"00000000 ; NULL(Empty)"}},
        {"battery source, summary",
         decodeBatteryPdo,
         0x5A4190C8,
         1,
         false,
         false,
         {"5A4190C8 ; Battery Type;Max.Voltage(21.00V);Min.Voltage(5.00V);Max.Power(50.00W)"}},
        {"battery sink, detail",
         decodeBatteryPdo,
         0x5A4190C8,
         4,
         true,
         true,
         {"Type = Battery(1)", "  Max.Voltage(21.00V, 1A4)", "  Min.Voltage(5.00V, 064)",
          "  5A4190C8 ; Operational Power(50.00W, 0C8)"}},
        {"variable sink, summary",
         decodeVariablePdo,
         0x9A419096,
         4,
         false,
         false,
         {"9A419096 ; Variable Supply Type;Max.Voltage(21.00V);Min.Voltage(5.00V);Oper.Current(1.50A)"}},
        {"variable source, detail: its minimum voltage",
         decodeVariablePdo,
         0x9A419096,
         1,
         false,
         true,
         {"Type = Variable Supply(non-Battery, 2)", "  Max.Voltage(21.00V, 1A4)", "  Min.Voltage(5.00V, 064)",
          "  9A419096 ; Max.Current(1.50A, 096)"}},
        {"PPS, summary",
         decodeApdo,
         0xC9A4213C,
         1,
         true,
         false,
         {"C9A4213C ; SPR Programmable Power Supply Type(APDO);Power Limit(1);Max.Voltage(21.00V);"
          "Min.Voltage(3.30V);Max.Current(3.00A)"}},
        {"PPS, detail",
         decodeApdo,
         0xC9A4213C,
         1,
         true,
         true,
         {"Augmented Power Data Object (APDO, 3)", "  Type = SPR Programmable Power Supply(0)",
          "  PPS Power Limited(1)", "  Max.Voltage(21.00V, D2)", "  Min.Voltage(3.30V, 21)",
          "  Max.Current(3.00A, 3C)", "C9A4213C"}},
        {"EPR AVS, summary",
         decodeApdo,
         0xD7C0968C,
         1,
         true,
         false,
         {"D7C0968C ; EPR Adjust Voltage Supply Type(APDO);Peak Current(1);Max.Voltage(48.00V);"
          "Min.Voltage(15.00V);PDP(140W)"}},
        {"EPR AVS, detail: the peak-current text cut at the cell",
         decodeApdo,
         0xD7C0968C,
         1,
         true,
         true,
         {"Augmented Power Data Object (APDO, 3)", "  Type = EPR Adjust Voltage Supply(1)",
          pdCut("  Peak Current:\n   1. Peak current equals 150% IOC for 1ms @ 5% duty cycle (low current "
                "equals "
                "97% IOC for 19ms)\n   2. Peak current equals 125% IOC for 2ms @ 10% duty cycle (low current "
                "equals 97% IOC for 18ms)\n   3. Peak current equals 110% IOC for 10ms @ 50% duty cycle (low "
                "current equals 90% IOC for 10ms)\n   (1)"),
          "  Max.Voltage(48.00V, 1E0)", "  Min.Voltage(15.00V, 96)", "  PDP(140W, 8C)", "D7C0968C"}},
        {"SPR AVS, summary",
         decodeApdo,
         0xE004B0FA,
         1,
         true,
         false,
         {"E004B0FA ; SPR Adjustable Voltage Supply Type(APDO);Peak Current(0);(9~15V)Max.Current(3.00A);"
          "(15~20V)Max.Current(2.50A)"}},
        {"SPR AVS, detail",
         decodeApdo,
         0xE004B0FA,
         1,
         false,
         true,
         {"Augmented Power Data Object (APDO, 3)", "  Type = SPR Adjustable Voltage Supply(2)",
          "  Peak Current:.  Peak current equals IOC (default) or look at extended Source capabilities.   "
          "(0)",
          "  For 9V~15V Range Maximum Current(3.00A, 12C)", "  For 15V~20V Range Maximum Current(2.50A, 0FA)",
          "E004B0FA"}},
        {"a reserved APDO, summary",
         decodeApdo,
         0xF1234567,
         1,
         true,
         false,
         {"F1234567 ; Reserved Type(APDO);Reserved(1234567)"}},
        {"a reserved APDO, detail",
         decodeApdo,
         0xF1234567,
         1,
         true,
         true,
         {"Augmented Power Data Object (APDO, 3)", "  Type = Reserved(3)",
          " F1234567 ; Reserved Type(APDO);Reserved(1234567)"}},
    };
    for (const PdObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case, so that the AVS flag or a PDO recorded by one object does
        // not reach the next.
        MessageContext mc;
        EXPECT_EQ(decode(c, mc), c.rows);
    }
    // The AVS kinds set the flag a following request reads; PPS clears it.
    MessageContext mc;
    for (const auto& [object, avs] : std::vector<std::pair<uint32_t, bool>>{
             {0xD7C0968C, true}, {0xC9A4213C, false}, {0xE004B0FA, true}, {0xF1234567, false}}) {
        decode(PdObjectCase{"flag", decodeApdo, object, 1, true, false, {}}, mc);
        EXPECT_EQ(mc.avsFlag, avs) << std::hex << object;
    }
}

// A request does not say what kind it is. Its top four bits give the position of a power object in
// the last capabilities, and the kind recorded there decides how the remaining bits are read.
TEST_F(UsbPdObjects, RequestsByTheKindOfTheSelectedObject) {
    using namespace usb_pd;
    // 0x3001F428 asks for position 3. Its voltage field is 0xFA, 250 steps: of 20 mV for a
    // programmable supply, so 5.00 V, and of 25 mV for AVS in a 3.0 message, so 6.25 V. The
    // current field 0x28 is 40 steps of 50 mA, or 2.00 A. Position 5 is past the three recorded
    // objects and is read as a fixed supply.
    const PdObjectCase cases[] = {
        {"fixed, summary",
         decodeRequest,
         0x1602592C,
         2,
         false,
         false,
         {"1602592C ; Fixed and Variable Type;Oper.Current(1.50A);Max.Current(3.00A)"}},
        {"fixed, 3.0 detail",
         decodeRequest,
         0x1602592C,
         2,
         true,
         true,
         {"Type = Fixed and Variable", "  Object position(1)", "  GiveBack flag(0)",
          "  Capability Mismatch(1)", "  USB Communications Capable(1)", "  No USB Suspend(0)",
          "  Unchunked Extended Messages Supported(0)", "  EPR Mode Capable(0)", "  Oper.Current(1.50A, 096)",
          "  1602592C ; Max.Current(3.00A, 12C)"}},
        {"battery",
         decodeRequest,
         0x2000A050,
         2,
         false,
         false,
         {"2000A050 ; Battery Type;Oper.Power(10.00W);Max.Power(20.00W)"}},
        {"battery, 2.0 detail",
         decodeRequest,
         0x2800A050,
         2,
         false,
         true,
         {"Type = Battery", "  Object position(2)", "  GiveBack flag(1)", "  Capability Mismatch(0)",
          "  USB Communications Capable(0)", "  No USB Suspend(0)", "  Oper.Power(10.00W, 028)",
          "  2800A050 ; Max.Power(20.00W, 050)"}},
        {"programmable",
         decodeRequest,
         0x3001F428,
         2,
         false,
         false,
         {"3001F428 ; Programmable Type;Output Volt.(5.00V);Operating Current(2.00A)"}},
        {"AVS",
         decodeRequest,
         0x3001F428,
         2,
         true,
         false,
         {"3001F428 ; AVS Type;Output Volt.(6.25V);Operating Current(2.00A)"},
         true},
        {"programmable, detail: mismatch from bit 26, USB from bit 25",
         decodeRequest,
         0x3401F428,
         2,
         false,
         true,
         {"Type = Programmable", "  Object position(3)", "  Capability Mismatch(1)",
          "  USB Communications Capable(0)", "  No USB Suspend(0)", "  Output Volt.(5.00V, 0FA)",
          "  3401F428 ; Operating Current(2.00A, 28)"}},
        {"AVS of a 2.0 message, detail: 20 mV steps",
         decodeRequest,
         0x3201F428,
         2,
         false,
         true,
         {"Type = AVS", "  Object position(3)", "  Capability Mismatch(0)", "  USB Communications Capable(1)",
          "  No USB Suspend(0)", "  Output Volt.(5.00V, 0FA)", "  3201F428 ; Operating Current(2.00A, 28)"},
         true},
        {"a position past the recorded count",
         decodeRequest,
         0x5002592C,
         2,
         false,
         false,
         {"5002592C ; Fixed and Variable Type;Oper.Current(1.50A);Max.Current(3.00A)"}},
        {"position 0: the object decoded last (battery)",
         decodeRequest,
         0x0000A050,
         2,
         false,
         false,
         {"0000A050 ; Battery Type;Oper.Power(10.00W);Max.Power(20.00W)"}},
    };
    for (const PdObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageContext mc;
        // The order makes the positions: 1 is fixed, 2 is battery, 3 is augmented.
        mc.recordPdo(kPdoFixed);
        mc.recordPdo(kPdoBattery);
        mc.recordPdo(kPdoAugmented);
        // Position 0 falls back to this kind. Recording left the augmented kind here, so it is set
        // to battery by hand to let the position 0 case differ from a request for position 3.
        mc.lastPdoKind = kPdoBattery;
        mc.avsFlag = c.avs;
        EXPECT_EQ(decode(c, mc), c.rows);
    }
}

// The count stops at 7 however many objects follow, yet the kind of the last object is still
// noted. After eleven objects position 7 is therefore one of the batteries, and position 0 gives
// the augmented one that came last.
TEST_F(UsbPdObjects, PdoListKeepsItsEightEntriesAndRestartsAfterItsReset) {
    usb_pd::MessageContext mc;
    for (int i = 0; i < 11; ++i) // an EPR list of eleven objects
        mc.recordPdo(i == 10 ? usb_pd::kPdoAugmented : usb_pd::kPdoBattery);
    EXPECT_EQ(mc.pdoCount, 7);
    EXPECT_EQ(mc.selectedPdoKind(7), usb_pd::kPdoBattery);
    EXPECT_EQ(mc.selectedPdoKind(0), usb_pd::kPdoAugmented);
    // The flag by itself empties nothing. The next recordPdo() acts on it and starts again at
    // position 1, after which position 2 reads -1 although an older entry had been stored there.
    mc.pdoListReset = true;
    mc.recordPdo(usb_pd::kPdoVariable);
    EXPECT_EQ(mc.pdoCount, 1);
    EXPECT_EQ(mc.selectedPdoKind(1), usb_pd::kPdoVariable);
    EXPECT_EQ(mc.selectedPdoKind(2), -1);
}

// The objects of this message come in pairs, a request and then a copy of the power object it
// refers to. Nothing in the bits tells them apart, so the decoder goes by turn and keeps its place
// in the context. That is why one context serves all three calls.
TEST_F(UsbPdObjects, EprRequestPairsARequestWithItsPowerObject) {
    usb_pd::MessageContext mc;
    // Gives position 1, which both requests name, a fixed supply to refer to.
    mc.recordPdo(usb_pd::kPdoFixed);
    mc.dataMessageType = 9;
    std::vector<std::string> rows;
    for (uint32_t o : {0x1602592Cu, 0x0801912Cu, 0x1602592Cu}) {
        const std::vector<std::string> r =
            decode([&](paReportWriter& w) { usb_pd::decodeEprRequest(o, mc, w); });
        rows.insert(rows.end(), r.begin(), r.end());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1602592C ; Fixed and Variable Type;Oper.Current(1.50A);Max.Current(3.00A)",
                        "0801912C ; Fixed supply;Voltage(5.00V);Max.Current(3.00A)",
                        "1602592C ; Fixed and Variable Type;Oper.Current(1.50A);Max.Current(3.00A)"}));
    // After the third object a request is open again and its power object is due next.
    EXPECT_EQ(mc.eprRequestObject, 1u);
}

// Covers the remaining object kinds. Several of them change with the revision or with another
// field of the same object, so the cases come in pairs that differ in just that.
TEST_F(UsbPdObjects, TheOtherDataObjects) {
    using namespace usb_pd;
    const auto alert = [](uint32_t o, MessageContext& mc, paReportWriter& w) { decodeAlert(o, mc, w); };
    // Battery capacity is in tenths of a WH: 0x0123 is 291, or 29.1, while 0x0064 is printed as
    // "10 WH" without a decimal, and FFFF means unknown. Alert type 0x0A has bits 1 and 3 set, so
    // two events are named. In EPR_Mode the top byte is the action and the next byte the data, and
    // the action decides the text: F0 is a sink PDP after Enter, 01 a cause after Enter Failed.
    // Source_Info prints its PDP bytes in hex, so 64 there is 100.
    const PdObjectCase cases[] = {
        {"BIST 3.0, carrier",
         decodeBist,
         0x50000000,
         3,
         true,
         false,
         {"50000000 ; BIST Type;BIST Carrier Mode(5)"}},
        {"BIST 3.0, mode 12", decodeBist, 0xC0000000, 3, true, false, {"C0000000 ; BIST Type;Reserved(12)"}},
        {"BIST 3.0, detail",
         decodeBist,
         0x80000000,
         3,
         true,
         true,
         {"Type = BIST", "80000000 ; BIST Test Data(8)"}},
        {"BIST 2.0, counters",
         decodeBist,
         0x20000010,
         3,
         false,
         false,
         {"20000010 ; BIST Type;Returned BIST Counters;BISTErrorCounter(16)"}},
        {"BIST 2.0, eye pattern",
         decodeBist,
         0x70000000,
         3,
         false,
         false,
         {"70000000 ; BIST Type;BIST Eye Pattern"}},
        {"BIST 2.0, mode 12", decodeBist, 0xC0000000, 3, false, false, {"C0000000 ; BIST Type;Reserved"}},
        {"BIST 2.0, mode 12, detail",
         decodeBist,
         0xC0000000,
         3,
         false,
         true,
         {"Type = BIST", "C0000000 ; Reserved"}},
        {"BIST 2.0, counters, detail",
         decodeBist,
         0x20000010,
         3,
         false,
         true,
         {"Type = BIST", "Returned BIST Counters(2)", "20000010 ; BISTErrorCounter(16)"}},
        {"BIST 2.0, eye pattern, detail",
         decodeBist,
         0x70000000,
         3,
         false,
         true,
         {"Type = BIST", "BIST Eye Pattern(7)"}},
        {"battery status, unknown capacity",
         decodeBsdo,
         0xFFFF0600,
         5,
         true,
         false,
         {"FFFF0600 ; BSDO;Battery's SOC(unknown WH);Battery Info(Battery is Discharging)"}},
        {"battery status, unknown capacity, detail",
         decodeBsdo,
         0xFFFF0600,
         5,
         true,
         true,
         {"BSDO", "Battery Present Capacity(unknown WH, FFFF)",
          "FFFF0600 ; Battery Info(Battery is Discharging, 2)"}},
        {"battery status, invalid reference",
         decodeBsdo,
         0x01230100,
         5,
         false,
         false,
         {"01230100 ; BSDO;Battery's SOC(29.1 WH);Battery Info(Invalid Battery reference)"}},
        {"battery status, no battery info",
         decodeBsdo,
         0x00640000,
         5,
         false,
         false,
         {"00640000 ; BSDO;Battery's SOC(10 WH);Battery Info()"}},
        {"alert", alert, 0x0A310003, 6, false, false, {"0A310003 ; Fixed Batteries(3);Hot Swap(1)"}},
        {"alert, detail",
         alert,
         0x0A310003,
         6,
         true,
         true,
         {"ADO", "Type of Alert(Alert:Battery Status Change;OTP event;, 0A)", "Fixed Batteries(3)",
          "Hot Swappable Batteries(1)", "0A310003 ; Extended Alert Event Type(Power button release, 3)"}},
        {"alert, a reserved event",
         alert,
         0x00000009,
         6,
         true,
         true,
         {"ADO", "Type of Alert(Alert:, 00)", "Fixed Batteries(0)", "Hot Swappable Batteries(0)",
          "00000009 ; Extended Alert Event Type(Resrv, 9)"}},
        {"country info request",
         decodeCountryInfoRequest,
         0x55530000,
         7,
         false,
         true,
         {"55530000 ; Country Code:55530000"}},
        {"Enter_USB",
         decodeEudo,
         0x246CA000,
         8,
         true,
         false,
         {"246CA000 ; EUDO;USB Mode(USB4);Cable Speed(USB4 Gen3)"}},
        {"Enter_USB, detail",
         decodeEudo,
         0x246CA000,
         8,
         true,
         true,
         {"EUDO", "USB Mode(USB4, 2)", "USB4 DRD(1)", "USB3 DRD(0)", "Cable Speed(USB4 Gen3, 3)",
          "Cable Type(Active Re-timer, 1)", "Cable Current(3A, 2)", "PCIe Support(0)", "DP Support(1)",
          "TBT Support(0)", "246CA000 ; Host Support(1)"}},
        {"Enter_USB, mode 7",
         decodeEudo,
         0x70000000,
         8,
         true,
         false,
         {"70000000 ; EUDO;USB Mode(Resreved);Cable Speed(USB2.0 only)"}},
        {"EPR_Mode, enter failed",
         decodeEprMode,
         0x04010000,
         10,
         true,
         true,
         {"04010000 ; EPRMDO: Action(Enter Failed, 04); Data(Cable not EPR capable, 01)"}},
        {"EPR_Mode, enter",
         decodeEprMode,
         0x01F00000,
         10,
         true,
         false,
         {"01F00000 ; EPRMDO: Action(Enter, 01); Data(EPR Sink PDP, F0)"}},
        {"EPR_Mode, no data text",
         decodeEprMode,
         0x02000000,
         10,
         true,
         false,
         {"02000000 ; EPRMDO: Action(Enter Ack, 02); Data(00)"}},
        {"EPR_Mode, a reserved action",
         decodeEprMode,
         0x09060000,
         10,
         true,
         false,
         {"09060000 ; EPRMDO: Action(Resrv, 09); Data(06)"}},
        {"Source_Info",
         decodeSourceInfo,
         0x80644B32,
         11,
         true,
         false,
         {"80644B32 ; Source_Info;Port Type(Assured Capacity, 1);Port Max. PDP(64)"}},
        {"Source_Info, detail",
         decodeSourceInfo,
         0x00644B32,
         11,
         true,
         true,
         {"Source_Info", "Port Type(Shared Capacity, 0)", "Port Max. PDP(64)", "Port Present PDP(4B)",
          "00644B32 ; Port Report PDP(32)"}},
        {"Revision", decodeRevision, 0x32100000, 12, true, true, {"32100000 ; Revision 3.2, Version 1.0"}},
    };
    for (const PdObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageContext mc;
        EXPECT_EQ(decode(c, mc), c.rows);
    }
}

// Column 10 of every row of one vendor-defined message, and its last
// information cell.
struct PdVdmMessage {
    uint32_t sop;
    uint32_t header; // message header; its object count is set from the objects
    std::vector<uint32_t> objects;
};

// What one message left in the report: the object cell of each of its rows and the information
// cell of its last row.
struct PdVdmCells {
    std::vector<std::string> cells;
    std::string info;
};

// Adds a definitions file in a folder of its own and a way to report several vendor messages in
// one go, with the rows sorted back to the message they came from.
class UsbPdVdm : public UsbPdReport {
protected:
    // The message store outlives the fixture, while the folder is deleted with it. Without this a
    // later test would be pointed at a folder that no longer exists.
    void TearDown() override { vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, ""); }
    // The definitions file the report pass reads.
    void useDefinitions(const QByteArray& text) {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(m_dir.filePath("USBPD_VDM.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closing flushes the text to disk, since the report pass opens the file by its path.
        f.close();
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, (m_dir.path() + "/").toUtf8().constData());
    }
    std::vector<PdVdmCells> run(const std::vector<PdVdmMessage>& messages, uint32_t options) {
        PdItems items;
        int64_t at = 100;
        for (const PdVdmMessage& m : messages) {
            PdPacket p(at, m.sop);
            // The count goes into bits 12 to 14, so a message can have at most 7 objects; 8 would
            // spill into bit 15, the extended bit.
            p.header(uint32_t(m.objects.size()) << 12 | m.header);
            for (size_t k = 0; k < m.objects.size(); ++k)
                p.object(uint32_t(k + 1), m.objects[k]);
            p.end();
            items.insert(items.end(), p.items.begin(), p.items.end());
            // Leaves a gap of 100 samples, so that positions keep rising from one message to the
            // next.
            at = p.at + 100;
        }
        std::vector<PdVdmCells> out;
        std::vector<fakehost::ReportRow> rows = pdRowsOf(report(items, {600.0}, options));
        // Each message starts with a row whose header cell is filled.
        for (const fakehost::ReportRow& r : rows) {
            if (r.cells.size() < 12)
                continue;
            // The second condition makes sure there is an entry for the lines below even if the
            // first row had an empty header cell.
            if (!r.cells[kColHeaderCell].empty() || out.empty())
                out.push_back({});
            out.back().cells.push_back(r.cells[10]);
            // Each row overwrites the value, so the last row's cell is what remains. The bit rate
            // and the signalling warning of a message are written there.
            out.back().info = r.cells[11];
        }
        return out;
    }
    static constexpr size_t kColHeaderCell = 1;
    QTemporaryDir m_dir;
};

// A message with its expected object cells. The information cell is compared only where the case
// is about signalling.
struct PdVdmHeaderCase {
    const char* name;
    PdVdmMessage message;
    uint32_t options;
    std::vector<std::string> cells;
    const char* info; // null: not checked
};

// Each marker line opens a section and the same line again closes it. Definition 1 names SVID 1234
// and command 10 (hex) and describes VDO 1: its low byte 5A is "Button A", and the entry with a
// blank value fits any object. Definition 2 has a single header entry and no command.
const QByteArray kPdVdmFixture =
    "##VDM 1\n#Header\nBits<31:16>,1234,Acme\nBits<4:0>,10,Press\n#Header\n"
    "#VDO 1\nVDO<7:0>,5A,Button A\nVDO<31:0>, ,Raw\n#VDO 1\n##VDM 1\n"
    "##VDM 2\n#Header\nBits<31:16>,5678,Solo\n#Header\n#VDO 1\n#VDO 1\n##VDM 2\n";

// Four ways to name a vendor message are checked against each other: plain standard text, the
// built-in DisplayPort texts, names from the definitions file, and messages refused for the SOP
// they came on.
TEST_F(UsbPdVdm, HeadersSummaryDetailCustomAndRefused) {
    using namespace usb_pd;
    useDefinitions(kPdVdmFixture);
    const uint32_t detail = kOptionDetailReport, vdm = kOptionVdm;
    // 0x12348050 carries command 10 hex. With the VDM option it becomes "Press", and VDO 5A
    // matches two entries, giving "Button A;Raw;". Without the option the standard list supplies
    // the command name and the VDO text is missing. Command 11 hex has no entry, so the SVID is
    // still named but the VDO gets no text. In the DisplayPort status 0x9A bit 7 is set and bit 6
    // clear, so HPD is high and no exit is requested.
    const PdVdmHeaderCase cases[] = {
        {"unstructured, summary",
         {kSop, 0x004F, {0x12347ABC}},
         0,
         {"12347ABC ; Vendor ID(VID=1234);Unstructured VDM(0)"},
         nullptr},
        {"unstructured, detail",
         {kSop, 0x004F, {0x12347ABC}},
         detail,
         {"Vendor ID(VID=1234)", "Unstructured VDM(0)", "12347ABC ; Available for Vendor Use(7ABC)"},
         nullptr},
        {"DisplayPort status update, summary",
         {kSop, 0x004F, {0xFF018110, 0x0000009A}},
         0,
         {"FF018110 ; SVID(FF01;DisplayPort);Structured VDM;Command Type(REQ);Command(DisplayPort Status "
          "Update)",
          "0000009A ; IRQ_HPD(0);HPD State(High);Exit DisplayPort(N)"},
         nullptr},
        {"DisplayPort status, detail",
         {kSop, 0x004F, {0xFF018110, 0x0000017A}},
         detail,
         {"Standard or Vendor ID(FF01;DisplayPort)", "VDM Type=Structured VDM(1)",
          "Structured VDM Version(0)", "Object Position(1)", "Command Type(REQ, 0)",
          "FF018110 ; Command(DisplayPort Status Update, 10)", "IRQ_HPD(1)", "HPD State(Low, 0)",
          "Exit DisplayPort Mode Request(Y, 1)", "USB Configuration Request(Switch USB Config, 1)",
          "Multi-function Preferred(Y, 1)", "DisplayPort adapter enabled(Y, 1)",
          "Power Low(Normally/Disabled, 0)", "0000017A ; DFP_D/UFP_D Connected(UFP_D, 2)"},
         nullptr},
        {"DisplayPort configure: pin C, then a pin set that names none",
         {kSop, 0x004F, {0xFF018151, 0x00000406, 0x00000300}},
         detail,
         {"Standard or Vendor ID(FF01;DisplayPort)", "VDM Type=Structured VDM(1)",
          "Structured VDM Version(0)", "Object Position(1)", "Command Type(ACK, 1)",
          "FF018151 ; Command(DisplayPort Configure, 11)", "Config UFP_U Pin Assignment(C, 04)",
          "Signaling for Transport of DisplayPort Protocol(DP v1.3, 1)",
          "00000406 ; Select Configuration(UFP_U as UFP_D, 2)", "Config UFP_U Pin Assignment(Resrv, 03)",
          "Signaling for Transport of DisplayPort Protocol(Unspecified, 0)",
          "00000300 ; Select Configuration(USB, 0)"},
         nullptr},
        {"DisplayPort capabilities of Discover Modes: DFP_D 21h is F",
         {kSop, 0x004F, {0xFF018143, 0x000421C7}},
         detail,
         {"Standard or Vendor ID(FF01;DisplayPort)", "VDM Type=Structured VDM(1)",
          "Structured VDM Version(0)", "Object Position(1)", "Command Type(ACK, 1)",
          "FF018143 ; Command(Discover Modes, 03)", "UFP_D Pin Assignments Supported(C, 04)",
          "DFP_D Pin Assignments Supported(F, 21)", "USB r2.0 Signalling(Not Required, 1)",
          "Receptacle Indication(Type-C Receptacle)", "Signalling for Transport of DisplayPort(DP v1.3, 1)",
          "000421C7 ; Port Capability(UFP_D/DFP_D, 3)"},
         nullptr},
        {"DisplayPort capabilities, summary",
         {kSop, 0x004F, {0xFF018143, 0x00000008}},
         0,
         {"FF018143 ; SVID(FF01;DisplayPort);Structured VDM;Command Type(ACK);Command(Discover Modes)",
          "00000008 ; USB r2.0(Required);Receptacle(Type-C Plug);Signalling(USB Gen 2);Capability(Resrv)"},
         nullptr},
        {"custom SVID and command names with VDO texts",
         {kSop, 0x004F, {0x12348050, 0x0000005A, 0x00000001}},
         vdm,
         {"12348050 ; SVID(1234;Acme);Structured VDM;Command Type(ACK);Command(Press)",
          "0000005A ; VDO1(005A):Button A;Raw;", "00000001 ; VDO2(0001)"},
         nullptr},
        {"custom names in detail",
         {kSop, 0x004F, {0x12348050}},
         vdm | detail,
         {"SVID(1234;Acme)", "Structured VDM(1)", "Version(0)", "Object Position(0)", "Command Type(ACK, 1)",
          "12348050 ; Command(Press)"},
         nullptr},
        {"custom SVID, standard command; no command entry: no VDO text",
         {kSop, 0x004F, {0x12348051, 0x0000005A}},
         vdm,
         {"12348051 ; SVID(1234;Acme);Structured VDM;Command Type(ACK);Command(DisplayPort Configure)",
          "0000005A ; VDO1(005A)"},
         nullptr},
        {"the custom names need the VDM option",
         {kSop, 0x004F, {0x12348050, 0x0000005A}},
         0,
         {"12348050 ; SVID(1234);Structured VDM(1);Command Type(ACK);Command(DisplayPort Status Update)",
          "0000005A ; VDO1(005A)"},
         nullptr},
        {"a one-entry definition never matches",
         {kSop, 0x004F, {0x56788043}},
         vdm,
         {"56788043 ; SVID(5678);Structured VDM(1);Command Type(ACK);Command(Discover Modes)"},
         nullptr},
        {"standard detail names the version",
         {kSop, 0x008F, {0xFF00A041}},
         detail,
         {"SVID(PD SID=FF00)", "Structured VDM(1)", "Version 2.0(1)", "Object Position(0)",
          "Command Type(ACK, 1)", "FF00A041 ; Command(Discover Identity, 01)"},
         nullptr},
        {"Discover Identity on SOP'' is refused",
         {kSopDoublePrime, 0x008F, {0xFF008001}},
         0,
         {"FF008001 ; SVID(PD SID=FF00);Structured VDM(1);Command Type(REQ);Command(Discover Identity)"},
         "Invalid Signaling(VDM HDR);"},
        {"Attention on SOP' is refused",
         {kSopPrime, 0x008F, {0xFF018006}},
         0,
         {"FF018006 ; SVID(FF01;DisplayPort);Structured VDM;Command Type(REQ);Command(Attention)"},
         "Invalid Signaling(VDM HDR);"},
        {"Discover Identity on SOP' passes",
         {kSopPrime, 0x008F, {0xFF008001}},
         0,
         {"FF008001 ; SVID(PD SID=FF00);Structured VDM(1);Command Type(REQ);Command(Discover Identity)"},
         "Bit Rate:300.00Kbps;"},
    };
    for (const PdVdmHeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PdVdmCells> got = run({c.message}, c.options);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].cells, c.cells);
        // A null pointer stands for "not checked"; an expected empty cell would have to be given
        // as "".
        if (c.info)
            EXPECT_EQ(got[0].info, c.info);
    }
}

// Every distinct SVID a report matched counts for the VDO texts, up to 64.
TEST_F(UsbPdVdm, MatchedSvidListKeepsItsBound) {
    using namespace usb_pd;
    QByteArray svids;
    // The SVIDs run from 100 to 140 in hex and are written without a leading zero, which the
    // reader has to match with the 16-bit value in the message.
    for (int i = 0; i < 65; ++i)
        svids += "Bits<31:16>," + QByteArray::number(0x100 + i, 16) + ",S\n";
    useDefinitions("##VDM 1\n#Header\nBits<4:0>,4,Enter\n" + svids +
                   "#Header\n#VDO 1\nVDO<31:0>, ,any\n#VDO 1\n##VDM 1\n");
    std::vector<PdVdmMessage> messages;
    // Each message brings a new SVID, in the order of the file. The first 64 fill the list, and
    // number 65, SVID 0140, finds it full.
    for (uint32_t i = 0; i < 65; ++i)
        messages.push_back({kSop, 0x004F, {(0x100 + i) << 16 | 0x8044, 1}});
    // The first SVID again: still remembered, not counted twice.
    messages.push_back({kSop, 0x004F, {0x01008044, 1}});
    const std::vector<PdVdmCells> got = run(messages, kOptionVdm);
    ASSERT_EQ(got.size(), 66u);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(got[i].cells.size(), 2u);
        // Only the message with index 64 lacks the text ":any;". Its SVID is still named from the
        // file, because naming looks at the definitions and not at the list.
        EXPECT_EQ(got[i].cells[1], i == 64 ? "00000001 ; VDO1(0001)" : "00000001 ; VDO1(0001):any;");
    }
    EXPECT_EQ(got[64].cells[0], "01408044 ; SVID(0140;S);Structured VDM;Command Type(ACK);Command(Enter)");
}

// In detail a fixed number of rows comes before the part a case is about, and "from" skips these.
struct PdIdentityCase {
    const char* name;
    PdVdmMessage message;
    uint32_t options;
    size_t from; // the rows before are not compared
    std::vector<std::string> cells;
};

// The ID header decides how the objects after the product VDO are read. Product type, revision and
// SOP kind all take part, so the same position may hold a UFP, DFP, cable, AMA or VPD VDO.
TEST_F(UsbPdVdm, DiscoverIdentityByProductTypeAndRevision) {
    using namespace usb_pd;
    const uint32_t detail = kOptionDetailReport;
    // A detailed vendor header takes 6 rows. In 3.0 the ID header adds 7, XID 1 and the product 2,
    // so the cable VDO starts at row 16. In 2.0 the ID header has no DFP type and no connector
    // type, so it starts at 14. The passive cable 0x120A2252 has bits 6 and 5 at 10, which is 5A.
    // In the active cable 0x006D18AB bit 4 is clear, so VBus does not pass through and its current
    // field gets no row.
    const PdIdentityCase cases[] = {
        {"3.0 hub that is a DFP: UFP VDO, pad, DFP VDO",
         {kSop, 0x008F, {0xFF008041, 0xC8C01234, 0x00000042, 0xABCD0100, 0x05000002, 0x00000000, 0x03000005}},
         0,
         0,
         {"FF008041 ; SVID(PD SID=FF00);Structured VDM(1);Command Type(ACK);Command(Discover Identity)",
          "C8C01234h ; UFP Product Type(PDUSB Hub);DFP Product Type(PDUSB Hub);USB Vendor ID(1234)",
          "00000042h ; XID(00000042)", "ABCD0100h ; USB Product ID(ABCD);bcdDevice(0100)",
          "05000002h ; UFP VDO1;Device Capability(USB2.0 USB3.2 );USB Highest Speed(USB3.2/USB4 Gen2)",
          "00000000h ; Pad VDO(00000000)", "03000005h ; DFP VDO;Host Capability(USB2.0 USB3.2 )"}},
        {"3.0 host, not a UFP: its VDO 3 is a DFP VDO; the product VDO shows the object twice",
         {kSop, 0x008F, {0xFF00A041, 0x816005AC, 0x0000000A, 0x12340001, 0x04400002}},
         detail,
         6,
         {"USB Host(1)", "USB Device(0)", "UFP Product Type(Not a UFP, 0)", "Modal Operation(0)",
          "DFP Product Type(PDUSB Host, 2)", "Connectort Type(USB Type-C Plug, 3)",
          "816005ACh ; USB Vendor ID(5AC)", "0000000Ah ; XID(0000000A)", "USB Product ID(1234)",
          "12340001h ; 12340001 ; bcdDevice(0001)", "DFP VDO", "Host Capability(USB4 , 4h)",
          "Connector Type_Legacy(1h)", "04400002h ; Port Number(2h)"}},
        {"3.0 passive cable: 5A, no VBus thru cable row",
         {kSopPrime, 0x018F, {0xFF008041, 0x18001234, 0, 0, 0x120A2252}},
         detail,
         6,
         {"USB Host(0)",
          "USB Device(0)",
          "Cable Plug/VPD Product Type(Passive Cable, 3)",
          "Modal Operation(0)",
          "DFP Product Type(Undefined, 0)",
          "Connectort Type(Resrv, 0)",
          "18001234h ; USB Vendor ID(1234)",
          "00000000h ; XID(00000000)",
          "USB Product ID(0000)",
          "00000000h ; 00000000 ; bcdDevice(0000)",
          "Cable VDO",
          "HW Version(1h)",
          "Firmware Version(2h)",
          "VDO Version(1.0, 0h)",
          "Type-C Captive(USB Type C, 2h)",
          "EPR Capable(EPR Capable, 1h)",
          "Cable Latency(<10ns (~1m), 1h)",
          "Cable Termination Type(VCONN not required, 0h)",
          "Maximum VBus Voltage(30V, 1h)",
          "VBus Current Handling Capability(5A, 2h)",
          "120A2252h ; USB Speed Support(USB3.2/USB4 Gen2, 2h)"}},
        {"3.0 active cable: bit 4 clear, no VBus current row",
         {kSopPrime, 0x018F, {0xFF008041, 0x20001234, 0, 0, 0x006D18AB}},
         detail,
         16,
         {"Cable VDO", "HW Version(0h)", "Firmware Version(0h)", "VDO Version(1.3, 3h)",
          "Type-C Captive(Captive, 3h)", "EPR Capable(Not EPR Capable, 0h)",
          "Cable Latency(1000ns (~100m), 8h)", "Cable Termination Type(Both ends Active,VCONN required, 3h)",
          "Maximum VBus Voltage(20V, 0h)", "SBU Supported(Yes, 0h)", "SBU Type(Active, 1h)",
          "VBus thru cable(No, 0h)", "SOP''(1h)", "006D18ABh ; USB Speed Support(USB4 Gen3, 3h)"}},
        {"3.0 active cable in summary: both cable VDOs",
         {kSopPrime, 0x018F, {0xFF008041, 0x20001234, 0, 0, 0x00080003, 0x55000100}},
         0,
         1,
         {"20001234h ; Cable Plug/VPD Product Type(Active Cable);DFP Product Type(Undefined);USB Vendor "
          "ID(1234)",
          "00000000h ; XID(00000000)", "00000000h ; USB Product ID(0000);bcdDevice(0000)",
          "00080003h ; Cable VDO;USB Captive(USB Type C);USB Speed Support(USB4 Gen3)",
          "55000100h ; Cable VDO;Max.Temperature(55h);USB4 Support(No)"}},
        {"2.0 passive cable in detail: direction and VBus thru rows",
         {kSopPrime, 0x014F, {0xFF008041, 0x18001234, 0, 0, 0x00040692}},
         detail,
         14,
         {"Cable VDO", "HW Version(0h)", "Firmware Version(0h)", "Type-C Captive(USB to Type B, 1h)",
          "Cable Latency(Reserved, 0h)", "Cable Termination Type(VCONN not required, 0h)",
          "SSTX1 Dir(Configurable, 1h)", "SSTX2 Dir(Configurable, 1h)", "SSRX1 Dir(Fixed, 0h)",
          "SSRX2 Dir(Configurable, 1h)", "VBus Current Handling Capability(Reserved, 0h)",
          "VBus thru cable(Yes, 1h)", "00040692h ; USB Speed Support(USB3.1 Gen1 and Gen2, 2h)"}},
        {"2.0 alternate mode adapter",
         {kSop, 0x004F, {0xFF008041, 0x28001234, 0, 0, 0x00000041}},
         0,
         1,
         {"28001234h ; UFP Product Type(Alternate Mode Adapter(AMA));USB Vendor ID(1234)",
          "00000000h ; XID(00000000)", "00000000h ; USB Product ID(0000);bcdDevice(0000)",
          "00000041h ; AMA VDO;Vconn Power(2W);USB Support(USB3.1 Gen1 and USB2.0)"}},
        {"2.0 hub: no UFP VDO before 3.0",
         {kSop, 0x004F, {0xFF008041, 0x08001234, 0, 0, 0x05000002}},
         0,
         1,
         {"08001234h ; UFP Product Type(PDUSB Hub);USB Vendor ID(1234)", "00000000h ; XID(00000000)",
          "00000000h ; USB Product ID(0000);bcdDevice(0000)", "05000002h ; "}},
        {"3.0 VPD: ground impedance 9 has no row",
         {kSopPrime, 0x018F, {0xFF008041, 0x30001234, 0, 0, 0x0000C513}},
         detail,
         16,
         {"VPD VDO", "HW Version(0h)", "Firmware Version(0h)", "VDO Version(1.0,0h)",
          "Maximum VBus Voltage(30V, 1h)", "Charge Through Current Support(5A, 1h)",
          "VBus Impedance(20m ohm)", "0000C513h ; Charge Through Support(1h)"}},
    };
    for (const PdIdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PdVdmCells> got = run({c.message}, c.options);
        ASSERT_EQ(got.size(), 1u);
        // Guards the iterator sum on the next line, which would run past the end if fewer rows
        // came than the case skips.
        ASSERT_GE(got[0].cells.size(), c.from);
        EXPECT_EQ(std::vector<std::string>(got[0].cells.begin() + long(c.from), got[0].cells.end()), c.cells);
    }
}

// An extended message given by its type and payload. Size field and object count are worked out
// from the payload in the test, so a case cannot contradict itself.
struct PdBlockCase {
    const char* name;
    uint32_t sop, type;
    std::vector<uint8_t> payload; // the data size is its length
    std::vector<std::string> cells;
};

// Column 10 of each row of one extended message's payload.
TEST_F(UsbPdReport, ExtendedBlocksShortAndFull) {
    using namespace usb_pd;
    // Country_Info starts with a two-byte code and two further bytes before its data. Its first
    // row takes 13 data bytes, 04 to 10 in hex, and the rest go to a second row, while
    // Security_Request breaks after 16.
    std::vector<uint8_t> twenty, countryFull = {0x55, 0x53, 0, 0};
    for (uint8_t i = 0; i < 20; ++i)
        twenty.push_back(i);
    for (uint8_t i = 4; i < 20; ++i)
        countryFull.push_back(i);
    // Fields of two or more bytes come low byte first: 34 12 is VID 1234, and F4 01 is 500 steps
    // of 20 mV, or 10.00 V. The bytes 1A 29 form 0x291A: overload 26 is shown as the 250% limit,
    // period 8 x 20 ms is 160 ms, and duty 5 x 5% is 25%. Temperature 0 means not supported and
    // 0x30 is 48 degrees. On SOP' the Status message has a shorter layout, so its second byte is
    // read as flags.
    const PdBlockCase cases[] = {
        {"Get_Battery_Status",
         kSop,
         4,
         {0x21},
         {"Offset0:Battery Status Ref=Fixed Batteries(1);Hot Swappable Batteries(2)"}},
        {"Get_Battery_Cap",
         kSop,
         3,
         {0x12},
         {"Offset0:Battery Cap Ref=Fixed Batteries(2);Hot Swappable Batteries(1)"}},
        {"Status, full",
         kSop,
         2,
         {0x00, 0x1E, 0x21, 0x1A, 0x04, 0x3E, 0x0B},
         {"Offset0:Internal Temp=Feature not supported",
          "Offset1:Present Input=External Power;AC;Internal Power from Battery;Internal Power from "
          "non-Battery",
          "Offset2:Present Battery Input=Hot Swappable Battery(2);Fixed Battery(1)",
          "Offset3:Event Flags;OCP event=1;OTP event=0;OVP event=1;CF mode",
          "Offset4:Temperature Status=Warning",
          "Offset5:Power Status=Cable supported current(1);Insufficient power(1);Insufficient external "
          "power(1);Event flags(1);Temperature(1)",
          "Offset6:Power Status Change=New Power State(S3, 3);New Power State Indicator(On LED, 1)"}},
        {"Status, short",
         kSop,
         2,
         {0x30, 0x02},
         {"Offset0:Internal Temp=48 degree C", "Offset1:Present Input=External Power;DC;"}},
        {"Status on SOP': temperature and flags only",
         kSopPrime,
         2,
         {0x30, 0x01, 0x05, 0x06},
         {"Offset0:Internal Temp=48 degree C", "Offset1:Flags=Thermal Shutdown", ""}},
        {"Country_Info, short",
         kSop,
         13,
         {0x55, 0x53, 0x00, 0x00, 0xAA, 0xBB},
         {"Offset0:Country Code=5355", "Offset4:Country Specific Data=AABB "}},
        {"Country_Info, full: no byte lost at the 16th",
         kSop,
         13,
         countryFull,
         {"Offset0:Country Code=5355", "Offset4:Country Specific Data=0405060708090A0B0C0D0E0F10 ",
          "111213 "}},
        {"Country_Codes",
         kSop,
         14,
         {0x02, 0x00, 0x55, 0x53, 0x44, 0x45},
         {"Offset0:Number of country codes=2", "Offset2:Country Code=55534445 "}},
        {"Security_Request longer than one row",
         kSop,
         8,
         twenty,
         {"SRQDB:00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ", "SRQDB:10 11 12 13 "}},
        {"PPS_Status, full",
         kSop,
         12,
         {0xF4, 0x01, 0x3C, 0x0C},
         {"Offset0:Output Voltage=10.00 V", "Offset2:Output Current=3.00 A",
          "Offset3:Real Time Flags=PTF:Warning;Current Foldback mode"}},
        {"PPS_Status, unknown voltage", kSop, 12, {0xFF, 0xFF, 0xFF, 0x02}, {"FF", "FF", "02"}},
        {"PPS_Status, current not supported",
         kSop,
         12,
         {0x00, 0x00, 0xFF},
         {"Offset0:Output Voltage=0.00 V", "Offset2:Output Current=Not Support(FF)"}},
        {"Manufacturer_Info with its terminator; later bytes write nothing",
         kSop,
         7,
         {0x34, 0x12, 0x78, 0x56, 'A', 'c', 'm', 'e', 0, 'x'},
         {"Offset0:VID=1234", "Offset2:PID=5678", "Offset4:Manufacturer String=Acme", ""}},
        {"Manufacturer_Info without terminator",
         kSop,
         7,
         {0x34, 0x12, 0x78, 0x56, 'A', 'c'},
         {"Offset0:VID=1234", "Offset2:PID=5678", "Offset4:Manufacturer String=Ac"}},
        {"Get_Manufacturer_Info of a battery",
         kSop,
         6,
         {0x01, 0x21},
         {"Offset0:Manufacturer Info Target=Battery",
          "Offset1:Manufacturer Info Ref=Fixed Batteries(1);Hot Swappable Batteries(2)"}},
        {"Get_Manufacturer_Info of a port",
         kSop,
         6,
         {0x00, 0x21},
         {"Offset0:Manufacturer Info Target=Port/Cable Plug", "Offset1:Manufacturer Info Ref=Reserved"}},
        {"Source_Capabilities_Extended, full",
         kSop,
         1,
         {0x34, 0x12, 0x78, 0x56, 0xEF, 0xBE, 0xAD, 0xDE, 0x01, 0x02, 0x04, 0x03, 0x05,
          0x02, 0x1A, 0x29, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x07, 0x21, 0x64, 0x8C},
         {"Offset0:VID=1234", "Offset2:PID=5678", "Offset4:XID=DEADBEEF", "Offset8:FW Version=01",
          "Offset9:HW Version=02", "Offset10:Voltage Regulation=90% IoC;150mA/us Load Step",
          "Offset11:Holdup Time=3 ms", "Offset12:Compliance=LPS set(1) PS1(0) PS2 set(1)",
          "Offset13:Touch Current=EPS(0) GND pin supported(1) GND(0)",
          "Offset14:Peak Current1=250% overload;160 ms overload period;25% Duty Cycle;Voltage droop(0)",
          "Offset16:Peak Current2=0% overload;0 ms overload period;0% Duty Cycle;Voltage droop(0)",
          "Offset18:Peak Current3=250% overload;1260 ms overload period;75% Duty Cycle;5% voltage droop on "
          "VBUS(1)",
          "Offset20:Touch Temp=TS1",
          "Offset21:Source Inputs=Ext supply(1);UnConstrained(1);Internal Battery(1)",
          "Offset22:Batteries=2 Batteries Slot;1 Fixed Batteries", "Offset23:SPR PDP=100",
          "Offset24:EPR PDP=140"}},
        {"Sink_Capabilities_Extended, short: only the bytes given",
         kSop,
         15,
         {0x34, 0x12, 0x78},
         {"Offset0:VID=1234", ""}},
        {"Battery_Capabilities",
         kSop,
         5,
         {0x34, 0x12, 0x78, 0x56, 0x64, 0x00, 0xFF, 0xFF, 0x01},
         {"Offset0:VID=1234", "Offset2:PID=5678", "Offset4:Battery Design Capacity=10.0 WH",
          "Offset6:Battery Last Full Charge Capacity=last full charge capacity unknown",
          "Offset8:Battery Type=Invalid Battery reference"}},
        {"Extended_Control", kSop, 16, {0x03, 0x00}, {"Offset0:Type=EPR_KeepAlive(3)", "Offset1:Data=00"}},
        {"Vendor_Defined_Extended",
         kSop,
         30,
         {0x02, 0x00, 0x34, 0x12, 0xAA},
         {"VDM Header/VID(1234)/Unstructured VDM(0)", "VDEDB(AA)"}},
    };
    for (const PdBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t size = uint32_t(c.payload.size());
        // Objects needed for the payload and the 2-byte extended header, rounded up to whole
        // groups of four: 20 bytes give 25 / 4 = 6. The field has three bits, hence the limit of
        // 7.
        const uint32_t count = std::min<uint32_t>(7, (size + 2 + 3) / 4);
        PdPacket p(100, c.sop);
        // 0x8080 is the extended bit with revision 3.0. On a cable SOP bit 8 marks the cable plug
        // as sender. The extended header is the bare size, so the chunked bit is clear and the
        // whole payload counts as one piece.
        p.header(0x8080 | count << 12 | (c.sop == kSop ? 0 : 0x100) | c.type)
            .add(kCodeExtendedHeader | size)
            .bytes(c.payload)
            .end();
        std::vector<std::string> cells;
        for (const fakehost::ReportRow& r : pdRowsOf(report(p.items)))
            cells.push_back(r.cells.size() > 10 ? r.cells[10] : "?");
        EXPECT_EQ(cells, c.cells);
    }
}

} // namespace
