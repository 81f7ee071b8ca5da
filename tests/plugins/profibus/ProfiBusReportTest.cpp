// The PROFIBUS item texts and report over crafted result codes: DataConv as
// one table, the report as one table of telegrams (function codes, FCS and
// SD2 length checks, start delimiters, unknown reasons, bit-rate texts), and
// the DSAP/SSAP service rows the decoder itself never produces.
#include "engine/plugins/PluginInterface.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace profibus;

namespace {

// One report row: its Frame and Information cells and their colour pairs.
std::vector<std::string> reportRows() {
    std::vector<std::string> out;
    // The colour digits run on past F, one letter per value, and pair n is written as 2n + 2: '2'
    // gives 0, 'M' stands for 22 and gives 10, 'O' stands for 24 and gives 11.
    auto pairOf = [](char c) { return ((c <= '9' ? c - '0' : c - 'A' + 10) - 2) / 2; };
    for (const std::string& s : fakehost::reportPieces()) {
        if (s.rfind("|@", 0) != 0)
            continue;
        // The search starts at 2 to step past the mark that opens the row. The second mark leads
        // the sample position, which runs up to the next comma.
        const size_t second = s.find("|@", 2);
        std::string row = std::to_string(pairOf(s[4])) + "/" + std::to_string(pairOf(s[6])) + " @" +
                          s.substr(second + 2, s.find(',', second) - second - 2);
        size_t p = s.find(',', second);
        // Each turn takes one quoted cell: p stands on the comma, skips it and the opening quote,
        // copies up to the closing quote and steps behind it. The loop ends at the first character
        // that is no comma.
        while (p < s.size() && s[p] == ',') {
            std::string cell;
            for (p += 2; p < s.size() && s[p] != '"'; ++p) {
                // An escaped character is copied without its backslash, so an escaped quote does
                // not end the cell.
                if (s[p] == '\\')
                    ++p;
                cell += s[p];
            }
            ++p;
            // A cell of a single space counts as empty, which is why expected rows can end in "|
            // ".
            row += " | " + (cell == " " ? std::string() : cell);
        }
        out.push_back(row);
    }
    return out;
}

// One line per row lets a single EXPECT_EQ compare the number, order and text of the rows, with
// gtest printing the difference line by line.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& r : v)
        s += r + "\n";
    return s;
}

class ProfiBusReport : public ::testing::Test {
protected:
    void SetUp() override {
        // The line has one level from sample 0 on. Most tests here do not decode it but hand their
        // codes straight to the analyser.
        fakehost::capture().changes = {{0, 1}};
        fakehost::capture().tail = 100000;
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        ctx.reportTextCallback = fakehost::reportText;
    }
    // The report of the codes, item i starting at 10 (i + 1).
    std::vector<std::string> report(const std::vector<uint32_t>& codes, double bitRate = 1500000) {
        // The analyser is shared by the calls within one test, so the codes and positions of the
        // previous call have to go first.
        d.resetArrays();
        // There is one position more than there are codes, since an item ends where the next one
        // starts: two codes give 10, 20 and 30.
        d.positions.append(10);
        for (size_t i = 0; i < codes.size(); ++i) {
            d.codes.append(codes[i]);
            d.positions.append(int64_t(10 * (i + 2)));
        }
        ProfiBusCharFormat f = {bitRate, 1, 8, 2, 1, 0};
        d.setFormat(f);
        // Rows of an earlier report would otherwise be read again as part of this one.
        fakehost::reportPieces().clear();
        d.buildReport(&ctx, int64_t(codes.size()));
        return reportRows();
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    cVqProfiBusAnalysis d;
};

// A code is a telegram type, a field and the byte's value or-ed together, with error flags on top
// where a case needs them.
constexpr uint32_t T1 = kTypeSD1, T2 = kTypeSD2, T3 = kTypeSD3, T4 = kTypeSD4;

} // namespace

TEST_F(ProfiBusReport, DataConvTextsAndColours) {
    // The order of the cases matters. The DSAP and SSAP labels follow bit 7 of the DA and SA
    // converted before them: DA 02 has it clear, so 3D comes bare, while SA 81 has it set, so 3E
    // comes with its name. Moving either address row can change the later results.
    struct Case {
        const char* name;
        uint32_t code;
        // Values are padded to the width of a byte in binary, so 5 gives 00000101; octal 6D is
        // 155, from 1 * 64 + 5 * 8 + 5.
        uint32_t radix;
        const char* text; // null: no text (0)
        int palette;
    } const cases[] = {
        {"idle", kIdle, VQ_RADIX_HEX, nullptr, 0},
        {"SD1 hex", T1 | kSD | 0x10, VQ_RADIX_HEX, "SD1 10", 0},
        {"SD2 decimal", T2 | kSD | 0x68, VQ_RADIX_DEC, "SD2 104", 0},
        {"SD3", T3 | kSD | 0xA2, VQ_RADIX_HEX, "SD3 A2", 0},
        {"SD4", T4 | kSD | 0xDC, VQ_RADIX_HEX, "SD4 DC", 0},
        {"SC", kTypeSC | kSD | 0xE5, VQ_RADIX_HEX, "SC E5", 0},
        {"LE binary", T2 | kLE | 0x05, VQ_RADIX_BIN, "LE 00000101", 2},
        {"DA", T1 | kDA | 0x02, VQ_RADIX_HEX, "DA 02", 3},
        {"SA", T1 | kSA | 0x81, VQ_RADIX_HEX, "SA 81", 4},
        {"FC octal", T1 | kFC | 0x6D, VQ_RADIX_OCT, "FC 155", 5},
        {"DSAP after a DA without bit 7", T2 | kDSAP | 0x3D, VQ_RADIX_HEX, "3D", 6},
        {"SSAP after an SA with bit 7", T2 | kSSAP | 0x3E, VQ_RADIX_HEX, "SSAP 3E", 7},
        {"DU, ASCII radix as hexadecimal", T2 | kDU | 0x41, VQ_RADIX_ASCII, "DU 41", 8},
        {"FCS with a parity error", T1 | kFCS | 0x70 | kParityError, VQ_RADIX_HEX, "FCS 70", 9},
        {"ED", T1 | kED | 0x16, VQ_RADIX_HEX, "ED 16", 10},
        {"unknown", kUnknown | kBadEnd, VQ_RADIX_HEX, "Unknown", 15},
        {"a type without a field", T1 | 0x12, VQ_RADIX_HEX, nullptr, 0},
    };
    // Palette index of each slot: SD 0 .. ED 10 (slot DSAP 6, SSAP 7, DU 8, FCS 9, ED 10).
    ctx.settingWords[kWordRangeColours] = int32_t(0x32000000u);
    // Every slot from LE to ED gets a different nibble, so a slot read from the wrong place shows
    // as a wrong colour. LE and DA take 2 and 3 from the top byte of the range word; SA to ED take
    // 4 to A from the low nibble of this word upwards. Unknown expects 15, which neither word
    // contains.
    ctx.settingWords[kWordColours] = int32_t(0x0A987654u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[64];
        // The filler leaves no zero byte in the buffer, so the terminator EXPECT_STREQ relies on
        // has to come from dataConv.
        memset(text, '#', sizeof text);
        ctx.displayRadix = c.radix;
        // Cleared for each case, so that 24 afterwards comes from this call and a case without
        // text can show that it left the colours alone.
        ctx.colourValid = 0;
        const int32_t r = dataConv(&ctx, c.code, text, sizeof text);
        if (!c.text) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(ctx.colourValid, 0u);
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.colourValid, 24u);
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
    }
    // "SD1 10" needs seven bytes with its terminator. Four bytes keep "SD1" and the terminator,
    // and the call still reports success.
    char small[4];
    EXPECT_EQ(dataConv(&ctx, T1 | kSD | 0x10, small, sizeof small), 1);
    EXPECT_STREQ(small, "SD1") << "cut to the caller's buffer";
    char columns[64];
    // The column titles need no context. The last two name the cells that reportRows prints.
    EXPECT_EQ(reportColumnText(nullptr, columns, sizeof columns), 1);
    EXPECT_STREQ(columns, "Clock,Frame,Information");
}

TEST_F(ProfiBusReport, TelegramRows) {
    // Unknown items carry one reason even when several flags are set. 0x02000000 wins over
    // kBadEnd, kBadEnd and 0x00400000 win over kStopError, and kStopError wins over kParityError.
    // With no flag the cell is empty, except when the item is the whole report: then it reads "Can
    // NOT Identify the Packet" with the baud rate, whatever its flags.
    struct Case {
        const char* name;
        // The FCS is the byte sum from DA up to the FCS: 02 + 01 + 6D = 70 is good, while 01 + 02
        // + 08 = 0B does not match 00. In the SD2 case the sum 0E is right, but DA, SA, FC and two
        // DU make five bytes against an LE of 6, so the FCS row reports the length.
        std::vector<uint32_t> codes;
        // The rate goes into the first start delimiter row only. The unit changes above 1000, not
        // at it: 1000 gives "1000 Hz" and 1000.5 gives "1.00 KHz".
        double bitRate;
        // A start delimiter is described only while no telegram is open, so the second 68 of an
        // SD2 has an empty cell; ED, SC and an unknown item close the telegram. The SA row already
        // looks at the FC behind it: 6D has bit 0x40 and gives "(Request)", 08 gives "(Response)",
        // and 05, which has no function text, gives neither.
        std::vector<std::string> rows;
    } const cases[] = {
        {"SD1 request with a good FCS",
         {kIdle, T1 | kSD | 0x10, T1 | kDA | 0x02, T1 | kSA | 0x01, T1 | kFC | 0x6D, T1 | kFCS | 0x70,
          T1 | kED | 0x16, kIdle},
         1500000,
         {"0/10 @20 | SD1 (10) | Start Delimiter; Baud Rate: 1.50 MHz", "2/10 @30 | DA (02) | ",
          "3/10 @40 | SA (01) | Addr 01 -> 02 (Request)",
          "4/10 @50 | FC (6D) | SRD high (Send and Request Data with acknowledge)", "8/10 @60 | FCS (70) | ",
          "9/10 @70 | ED (16) | End Delimiter"}},
        {"SD1 response, bad FCS, second telegram",
         {T1 | kSD | 0x10, T1 | kDA | 0x01, T1 | kSA | 0x02, T1 | kFC | 0x08, T1 | kFCS | 0x00,
          T1 | kED | 0x16, T1 | kSD | 0x10, T1 | kDA | 0x01, T1 | kSA | 0x02, T1 | kFC | 0x05},
         187500,
         {"0/10 @10 | SD1 (10) | Start Delimiter; Baud Rate: 187.50 KHz", "2/10 @20 | DA (01) | ",
          "3/10 @30 | SA (02) | Addr 02 -> 01 (Response)",
          "4/10 @40 | FC (08) | Response FDL/FMA1/2 Data low and Send Data OK)",
          "8/11 @50 | FCS (00) | Error FCS!", "9/10 @60 | ED (16) | End Delimiter",
          "0/10 @70 | SD1 (10) | Start Delimiter", "2/10 @80 | DA (01) | ",
          "3/10 @90 | SA (02) | Addr 02 -> 01", "4/10 @100 | FC (05) | "}},
        {"SD2 whose LE disagrees with its bytes",
         {T2 | kSD | 0x68, T2 | kLE | 0x06, T2 | kLE | 0x06, T2 | kSD | 0x68, T2 | kDA | 0x02,
          T2 | kSA | 0x01, T2 | kFC | 0x08, T2 | kDU | 0x01, T2 | kDU | 0x02, T2 | kFCS | 0x0E,
          T2 | kED | 0x16},
         9600,
         {"0/10 @10 | SD2 (68) | Start Delimiter; Baud Rate: 9.60 KHz", "1/10 @20 | LE (06) | Datalen 06",
          "1/10 @30 | LE (06) | Datalen 06", "0/10 @40 | SD2 (68) | ", "2/10 @50 | DA (02) | ",
          "3/10 @60 | SA (01) | Addr 01 -> 02 (Response)",
          "4/10 @70 | FC (08) | Response FDL/FMA1/2 Data low and Send Data OK)", "7/10 @80 | DU (01) | ",
          "7/10 @90 | DU (02) | ", "8/11 @100 | FCS (0E) | Invalid SD2 LE!",
          "9/10 @110 | ED (16) | End Delimiter"}},
        {"SD4 keeps the start flag; SC clears it",
         {T4 | kSD | 0xDC, T4 | kDA | 0x02, T4 | kSA | 0x01, T1 | kSD | 0x10, kTypeSC | kSD | 0xE5,
          T1 | kSD | 0x10},
         1000,
         {"0/10 @10 | SD4 (DC) | Start Delimiter; Baud Rate: 1000 Hz", "2/10 @20 | DA (02) | ",
          "3/10 @30 | SA (01) | Addr 01 -> 02", "0/10 @40 | SD1 (10) | ", "0/10 @50 | SC (E5) | ",
          "0/10 @60 | SD1 (10) | Start Delimiter"}},
        {"a start delimiter item of another byte has no row",
         {T1 | kSD | 0x11, kTypeSC | kSD | 0xE5},
         1000.5,
         {"0/10 @20 | SC (E5) | "}},
        {"unknown reasons in their order",
         {kUnknown | kBadEnd | kStopError, kUnknown | kStopError | kParityError, kUnknown | kParityError,
          kUnknown | 0x02000000u | kBadEnd, kUnknown | 0x00400000u | kStopError, kUnknown | 0x00040000u,
          kUnknown},
         1500000,
         {"11/11 @10 | Unknown (--) | Can NOT Identify the Packet!",
          "11/11 @20 | Unknown (--) | Error End Bit!", "11/11 @30 | Unknown (--) | Error Parity!",
          "11/11 @40 | Unknown (--) | Lost ED Frame!", "11/11 @50 | Unknown (--) | Error Start Bit!",
          "11/11 @60 | Unknown (--) | Invalid SD2!", "11/11 @70 | Unknown (--) | "}},
        {"an unknown item after an SD1 resets the start flag",
         {T1 | kSD | 0x10, kUnknown, T1 | kSD | 0x10},
         1500000,
         {"0/10 @10 | SD1 (10) | Start Delimiter; Baud Rate: 1.50 MHz", "11/11 @20 | Unknown (--) | ",
          "0/10 @30 | SD1 (10) | Start Delimiter"}},
        {"a lone unknown item",
         {kUnknown | kBadEnd},
         1000.5,
         {"11/11 @10 | Unknown (--) | Can NOT Identify the Packet; Baud Rate: 1.00 KHz"}},
        {"a lone unknown item at 12 Mbit/s",
         {kUnknown},
         12000000,
         {"11/11 @10 | Unknown (--) | Can NOT Identify the Packet; Baud Rate: 12.00 MHz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Idle items and a start delimiter with a foreign byte must be absent here, which a
        // comparison of the whole list also checks.
        EXPECT_EQ(joined(report(c.codes, c.bitRate)), joined(c.rows));
    }
}

// The services of a (DSAP, SSAP) pair name the DSAP, the SSAP's addresses,
// each DU byte by its index and the first listed bit set in it.
TEST_F(ProfiBusReport, ServiceRowsOfCraftedDsapAndSsap) {
    // DSAP 61 is 3D and SSAP 62 is 3E. DA 82 and SA 81 have bit 7 set, so both rows keep their
    // labels. There is no FCS item, so its sum and length checks play no part.
    const std::vector<uint32_t> setPrm = {T2 | kSD | 0x68, T2 | kDA | 0x82, T2 | kSA | 0x81, T2 | kFC | 0x5D,
                                          T2 | kDSAP | 61, T2 | kSSAP | 62, T2 | kDU | 0x88, T2 | kDU | 0x01,
                                          T2 | kDU | 0x02, T2 | kDU | 0x03, T2 | kDU | 0x04, T2 | kDU | 0x05,
                                          T2 | kDU | 0x06, T2 | kDU | 0x07, T2 | kDU | 0x08, T2 | kED | 0x16};
    const std::vector<std::string> rows = report(setPrm);
    // Sixteen codes give seventeen rows, because DU 88 adds one for its bit. From rows[7] on, a
    // row's index is thus one more than its item's.
    ASSERT_EQ(rows.size(), 17u) << joined(rows);
    EXPECT_EQ(rows[4], "5/10 @50 | DSAP (3D) | Set_Prm");
    EXPECT_EQ(rows[5], "6/10 @60 | SSAP (3E) | Addr 3E -> 3D");
    EXPECT_EQ(rows[6], "7/10 @70 | DU (88) | Station_status");
    // 88 has bits 7 and 3 set, yet one bit row follows. It repeats the position and leaves the
    // Frame cell empty.
    EXPECT_EQ(rows[7], "7/10 @70 |  | WD_ON") << "the first listed bit set";
    EXPECT_EQ(rows[8], "7/10 @80 | DU (01) | WD_Fact_1");
    EXPECT_EQ(rows[14], "7/10 @140 | DU (07) | User_Prm_Data");
    EXPECT_EQ(rows[15], "7/10 @150 | DU (08) | User_Prm_Data") << "the last text past the list";

    // A DA and SA without bit 7: bare values; a global control stops at its two texts.
    const std::vector<std::string> control =
        report({T2 | kSD | 0x68, T2 | kDA | 0x02, T2 | kSA | 0x01, T2 | kFC | 0x5D, T2 | kDSAP | 58,
                T2 | kSSAP | 62, T2 | kDU | 0x14, T2 | kDU | 0x00, T2 | kDU | 0x00, T2 | kED | 0x16});
    // Ten codes give ten rows: the bits set in 14 add none, unlike those of the Set_Prm byte
    // above.
    ASSERT_EQ(control.size(), 10u) << joined(control);
    EXPECT_EQ(control[4], "5/10 @50 | 3A | Global_Control");
    EXPECT_EQ(control[5], "6/10 @60 | 3E | Addr 3E -> 3A");
    EXPECT_EQ(control[6], "7/10 @70 | DU (14) | Control_Command To Be Executed");
    EXPECT_EQ(control[7], "7/10 @80 | DU (00) | Group_Select or Group_Ident Number");
    // The third byte has no text, where Set_Prm repeats its last one past the end of the list.
    EXPECT_EQ(control[8], "7/10 @90 | DU (00) | ");

    // Diagnosis bytes of indexes 0 to 2; an unlisted pair has no SSAP text.
    const std::vector<std::string> diag =
        report({T2 | kDSAP | 62, T2 | kSSAP | 60, T2 | kDU | 0x06, T2 | kDU | 0x04, T2 | kDU | 0x80,
                T2 | kED | 0x16, T2 | kDSAP | 0, T2 | kSSAP | 1});
    // The DSAP row is named by the DSAP alone, but the DU texts follow the pair. In 06 bits 1 and
    // 2 are set and one is named; 04 in the second byte adds no bit row.
    EXPECT_EQ(joined(diag),
              joined({"5/10 @10 | 3E | Chk_Cfg", "6/10 @20 | 3C | Addr 3C -> 3E",
                      "7/10 @30 | DU (06) | Station_status_1", "7/10 @30 |  | Diag.Station_Not_Ready",
                      "7/10 @40 | DU (04) | Station_status_2", "7/10 @50 | DU (80) | Station_status_3",
                      "7/10 @50 |  | Diag.Ext_Diag_Overflow", "9/10 @60 | ED (16) | End Delimiter",
                      "5/10 @70 | 00 | Write_Read_Data", "6/10 @80 | 01 | "}));
}

TEST_F(ProfiBusReport, TheFunctionTablesHoldTheirGaps) {
    EXPECT_STREQ(functionText(0x40 | 9), "Request FDL Status With Reply");
    EXPECT_STREQ(functionText(9), "ACK Negative (No response FDL/FMA1/2 Data & Send Data OK)");
    // Codes without an entry give null rather than an empty string, so a caller has to test the
    // result before using it.
    EXPECT_EQ(functionText(0x40 | 0), nullptr);
    EXPECT_EQ(functionText(4), nullptr);
    EXPECT_STREQ(functionText(0x4F), "Request LSAP Status With Reply");
    EXPECT_EQ(serviceName(63), nullptr);
}

// A decode without a bit time says so in the report's one row.
TEST_F(ProfiBusReport, ASettingsErrorIsReported) {
    // SetUp has already prepared the context for a line without edges. This capture has a low
    // pulse from 500 to 700, and the context, its defaults and its callback are set up again for
    // it.
    fakehost::capture().changes = {{0, 1}, {500, 0}, {700, 1}};
    fakehost::capture().tail = 5000;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.reportTextCallback = fakehost::reportText;
    ctx.settingsFlags = 0; // the typed rate
    ctx.settingWords[kWordBitRate] = 0;
    d.resetArrays();
    d.decode(&ctx);
    // An assertion, since the row expected below exists only for a decode that ended in this
    // error.
    ASSERT_TRUE(d.settingsError());
    fakehost::reportPieces().clear();
    d.buildReport(&ctx, d.codes.count());
    EXPECT_EQ(joined(reportRows()), "11/11 @0 |  | " + std::string(settingsErrorText()) + "\n");
}
