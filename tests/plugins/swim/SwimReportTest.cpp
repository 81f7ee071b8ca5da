// The SWIM report: transaction rows, continuation rows and the register
// descriptions of the encoder's transactions.
#include "SwimPlugin.h"

using namespace swimtest;

namespace {

// A row as "<colour pair of each column> <cells joined by |>".
std::string swimRowText(const fakehost::ReportRow& r) {
    // One digit per column, which holds for colour pairs 0 to 9. Fourteen cells give thirteen
    // bars, so an empty cell still shows its place.
    std::string pairs, cells;
    for (int p : r.pairs)
        pairs += char('0' + p);
    for (size_t i = 0; i < r.cells.size(); ++i)
        cells += (i ? "|" : "") + r.cells[i];
    return pairs + " " + cells;
}

// The legend stands in the last column. Its pair 6 is the one a byte with a parity error takes,
// and its star the one put after a value without an acknowledge: in the "nack_parity" row below,
// 12* has pair 5 and 34 has pair 6.
const char* const kLegendRows[] = {"88888888888886 |||||||||||||Parity Error",
                                   "88888888888888 |||||||||||||* = NACK / No ACK"};

// `name` only labels a failure. `traffic` is the encoder's case name, so several entries can share
// one line, as the two "registers" entries do with different `detail`.
struct SwimReportCase {
    const char* name;
    const char* traffic;
    bool detail;
    std::vector<std::string> rows; // after the two legend rows
};

// Thirteen bars put the text appended to either prefix into the fourteenth cell. A register's name
// has pair 4 there, its fields pair 8.
const std::string kName = "88888888888884 |||||||||||||";
const std::string kField = "88888888888888 |||||||||||||";

// The cells of a transaction row are command, byte count, three address bytes, eight data bytes
// and the description. "WOTF(2)|1|00|7F|99|20" writes one byte, 0x20, to 0x007F99. Field rows
// follow from the data: the 0x38 read there has bits 5, 4 and 3 set, hence SWBKE, SWBKF and STALL
// at 1 and FLUSH at 0. In DM_CR1 the same 0x38 gives bits 5:1 as 28 and bits 5:3 as 7. Fields that
// overlap each get a row.
const SwimReportCase kSwimReports[] = {
    {"write and read of one register, read-only fields only for the read",
     "registers",
     true,
     {"44444588888888 WOTF(2)|1|00|7F|99|20||||||||", kName + "DM control/status register 2 (DM_CSR2)",
      kField +
          "[5]SWBKE = 1, DM does not generate any event when NOP(SW BRK) instruction is fetched by the CPU",
      kField + "[0]FLUSH = 0, Default status", "44444588888888 ROTF(1)|1|00|7F|99|38||||||||",
      kName + "DM control/status register 2 (DM_CSR2)",
      kField +
          "[5]SWBKE = 1, DM does not generate any event when NOP(SW BRK) instruction is fetched by the CPU",
      kField + "[4]SWBKF = 1, Software break instruction detected. This bit is cleared when the STALL bit is "
               "cleared",
      kField + "[3]STALL = 1, CPU is stalled", kField + "[0]FLUSH = 0, Default status",
      // 0x7FB2: the low byte needs bits 7 and 4 only.
      "44444588888888 WOTF(2)|1|00|7F|B2|12||||||||", kName + "DM breakpoint register 1 low byte (DM_BKR1L)",
      kField + "[7:0]BK1[7:0] = 18, ", "44444588888888 WOTF(2)|1|00|7F|9B|FF||||||||", kName + "Reserved",
      "44444588888888 WOTF(2)|1|00|7F|96|38||||||||", kName + "DM control register 1 (DM_CR1)",
      kField + "[7]WDGOFF = 0, Watchdog counters are not stopped while the CPU is stalled by DM",
      kField + "[5:1]BREAK CONDITIONS = 28, 0 Data Write in Stack on @<=BK1 / Instruction fetch on @=BK2",
      kField + "[5:3]BC = 7, ", kField + "[2]BIR = 0, No break on data read",
      kField + "[1]BIW = 0, No break on data write", "44444588888888 WOTF(2)|1|00|7F|80|A0||||||||",
      kName + "SWIM control status register (SWIM_CSR)",
      kField + "[7]SAFE_MASK = 1, Internal reset sources are masked",
      kField + "[5]SWIM_DM = 1, The whole memory range can be accessed with the ROTF and WOTF commands. The "
               "SRST command generates a reset.",
      kField + "[4]HS = 0, Low speed bit format",
      kField + "[3]OSCOFF = 0, HSI oscillator remains ON in Halt mode",
      kField + "[2]RST = 0, SWIM is not reset when a SRST command occurs",
      kField + "[0]PRI = 0, Non-intrusive access by the SWIM to system resources (low priority)",
      "44444588888888 WOTF(2)|1|00|50|CD|01||||||||", kName + "SWIM clock control register (CLK_SWIMCCR)",
      kField + "[0]SWIMCLK = 1, SWIM clock is not divided by 2 (not recommended as communication is less "
               "reliable)",
      // The last transaction: no register at 0x0050CE.
      "44444588888888 WOTF(2)|1|00|50|CE|01||||||||"}},
    {"without Detail Report, the transactions alone",
     "registers",
     false,
     {"44444588888888 WOTF(2)|1|00|7F|99|20||||||||", "44444588888888 ROTF(1)|1|00|7F|99|38||||||||",
      "44444588888888 WOTF(2)|1|00|7F|B2|12||||||||", "44444588888888 WOTF(2)|1|00|7F|9B|FF||||||||",
      "44444588888888 WOTF(2)|1|00|7F|96|38||||||||", "44444588888888 WOTF(2)|1|00|7F|80|A0||||||||",
      "44444588888888 WOTF(2)|1|00|50|CD|01||||||||", "44444588888888 WOTF(2)|1|00|50|CE|01||||||||"}},
    {"nine data bytes: a continuation row",
     "nine",
     true,
     {"44444555555558 ROTF(1)|9|00|80|00|B0|B1|B2|B3|B4|B5|B6|B7|", "88888588888888 |||||B8||||||||"}},
    {"a missing acknowledge, a NACK and a parity error",
     "nack_parity",
     true,
     {"44444568888888 WOTF(2*)|2|00|01|00|12*|34|||||||"}},
    {"a transaction without data is described on the value 0",
     "no_data",
     true,
     {"44444888888888 WOTF(2)|0|00|7F|80|||||||||", kName + "SWIM control status register (SWIM_CSR)",
      kField + "[7]SAFE_MASK = 0, Internal reset sources are not masked",
      kField +
          "[5]SWIM_DM = 0, The SWIM can access only the SWIM_CSR register. The SWIM reset command has no "
          "effect.",
      kField + "[4]HS = 0, Low speed bit format",
      kField + "[3]OSCOFF = 0, HSI oscillator remains ON in Halt mode",
      kField + "[2]RST = 0, SWIM is not reset when a SRST command occurs",
      kField + "[0]PRI = 0, Non-intrusive access by the SWIM to system resources (low priority)"}},
};

} // namespace

// Runs each table entry through the plug-in and compares texts, colours and times. For the times,
// a description row is known by its empty first and sixth cells. A continuation row has an empty
// first cell too, but data in the sixth, so it is passed over and may have a time of its own.
TEST_F(SwimPluginTest, ReportRowsAndRegisterDescriptions) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    for (const SwimReportCase& c : kSwimReports) {
        SCOPED_TRACE(c.name);
        // at() throws for a name the encoder didn't write, so a misspelt `traffic` can't pass
        // unnoticed. The capture must be installed before reportOf(), which decodes whatever the
        // fake host holds.
        cases.at(c.traffic).install();
        const std::vector<fakehost::ReportRow> rows = reportOf(c.detail);
        std::vector<std::string> got;
        for (const auto& r : rows)
            got.push_back(swimRowText(r));
        // Has to be fatal: the two legend checks and `got.begin() + 2` need at least two rows.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], kLegendRows[0]);
        EXPECT_EQ(got[1], kLegendRows[1]);
        EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.end()), c.rows);
        // The legend comes before the traffic, at time 0.
        EXPECT_EQ(rows[0].time, 0);
        // A description row has the time of its transaction's (last) row.
        for (size_t i = 3; i < rows.size(); ++i)
            if (rows[i].cells.size() > 13 && rows[i].cells[0].empty() && rows[i].cells[5].empty())
                EXPECT_EQ(rows[i].time, rows[i - 1].time) << i;
    }
}

// The continuation row stands at the ninth byte's time; the first at the command's.
TEST_F(SwimPluginTest, ContinuationRowTakesTheNinthBytesTime) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    const SwimCase& c = cases.at("nine");
    c.install();
    // The expected times come from the encoder's items, not from the decoder's output, so a shift
    // in the decoder can't hide itself.
    std::vector<int64_t> dataValues;
    int64_t command = -1;
    for (const SwimItem& i : c.items) {
        // The mask keeps the kind of byte (bits 26-31) and the part of its frame (bits 20-23) and
        // drops the value. The header, parity and acknowledge items of the same byte therefore
        // don't match, and each data byte adds one position.
        if ((i.code & 0xFCF00000u) == (kData | kVal))
            dataValues.push_back(i.pos);
        if ((i.code & 0xFCF00000u) == (kCmd | kVal))
            command = i.pos;
    }
    // Fatal because dataValues[8] is read below.
    ASSERT_EQ(dataValues.size(), 9u);
    const auto rows = reportOf(true);
    // Two legend rows, the row with the first eight data bytes, and the continuation row with the
    // ninth.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].time, command);
    EXPECT_EQ(rows[3].time, dataValues[8]);
}

// One item gives no report, not even its header; the display flags' "no
// report" bit keeps the host's previous one.
TEST_F(SwimPluginTest, NoReportForOneItemOrWhenTheHostAsksForNone) {
    SwimLine line;
    line.bits({0, 1, 1, 1, 1, 1, 1}); // a malformed frame: one idle mark
    line.install();
    int32_t count = -1;
    decodeAll(&count);
    // Shows that the decoder did append an item, so the empty report below comes from the rule for
    // a single item and not from an empty result.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fakehost::joinedReport(), "");

    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    cases.at("registers").install();
    // The traffic is one that gives a full report otherwise, so this bit alone accounts for the
    // missing one.
    m_ctx.displayFlags |= 0x200u;
    // decodeAll() empties the collected pieces before the analysis, so what is checked afterwards
    // can only come from this run.
    decodeAll(&count);
    // The bit holds back the report only; the items are still decoded.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
    m_ctx.displayFlags &= ~0x200u;
}

// The transactions agree with the python reading of the same lines, which
// cuts frames and bits by its own rules (malformed frames left out: their
// effect on what follows is the decoder's own rule).
TEST_F(SwimPluginTest, TransactionsAgreeWithAnIndependentReading) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    // Counts the rows expected over all cases, for the floor checked at the end.
    int compared = 0;
    for (const auto& named : cases) {
        if (named.first == "malformed")
            continue;
        SCOPED_TRACE(named.first);
        named.second.install();
        // Detail is off because the python rows hold transactions only; register descriptions
        // would have no partner there.
        const std::vector<fakehost::ReportRow> rows = reportOf(false);
        std::vector<std::string> got;
        // Skips the two legend rows. With no report at all the loop doesn't run, and `got` stays
        // empty to match a case without rows.
        for (size_t i = 2; i < rows.size(); ++i) {
            std::string cells;
            for (size_t c = 0; c < rows[i].cells.size(); ++c)
                cells += (c ? "|" : "") + rows[i].cells[c];
            // Cells only: the python reading knows no colour pairs, so swimRowText() wouldn't fit
            // here.
            got.push_back(cells);
        }
        EXPECT_EQ(got, named.second.rows);
        compared += int(named.second.rows.size());
    }
    // Without this floor the test would pass on cases whose row lists are all empty, as two empty
    // vectors compare equal.
    EXPECT_GE(compared, 15);
}
