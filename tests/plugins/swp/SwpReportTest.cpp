// The SWP reports: frame rows of the MAC pass, frame rows and LPDU
// descriptions of the LLC pass, over the encoder's frames.
#include "SwpTestKit.h"

namespace {

// One expected report: the encoder case to decode, the pass to report it with, and its rows in
// order.
struct SwpReportCase {
    const char* name;
    const char* traffic;
    bool mac;
    std::vector<std::string> rows; // "<colour pair of each column> <cells joined by |>"
};

// A description fills the second column and leaves the others empty: "CMD: UA" becomes "3123 |CMD:
// UA||".
std::string swpDescribed(const char* text) {
    return std::string("3123 |") + text + "||";
}

// Sixteen bytes fit a row, so twenty take two, with the checksum on the last. The third colour
// digit belongs to the CRC16 column: the frame 59 AA has 2 there in the MAC pass and 4 in the LLC
// pass. Control bytes split into fields: 0x89 is 10 001 001, an I-frame with N(S) 1 and N(R) 1;
// 0xCA is 110 01 010, a REJ with N(R) 2. After a RSET with window 2, the payload 11 22 33 44 55 is
// grouped as 0x11, 0x2233, 0x4455, the odd byte first.
const SwpReportCase kSwpReports[] = {
    {"a frame of twenty bytes in two rows",
     "twenty_bytes",
     true,
     {"3123 S1|01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ||", "3123 |11 12 13 14 |EAD3|"}},
    {"the MAC pass: one row a frame, a failed CRC in the CRC16 pair",
     "llc",
     true,
     {"3123 S1|F9 02 03 |2BC2|", "3123 S2|E6 |9DE8|", "3123 S1|89 11 22 33 44 55 |BF42|", "3123 S1|CA |7806|",
      "3123 S2|60 03 |3B49|", "3123 S2|68 03 |B2E0|", "3123 S1|59 AA |A097|", "3123 S1|71 12 34 |FCFE|"}},
    {"the LLC pass: SHDLC, ACT and CLT descriptions, the window of a RSET",
     "llc",
     false,
     {"3123 S1|F9 02 03 |2BC2|", swpDescribed("SHDLC LPDU"), swpDescribed("U-Frames"),
      swpDescribed("CMD: REST"), swpDescribed("Window size: 2"),
      swpDescribed("Endpoint capabilities: Supported SREJ"), swpDescribed("Endpoint capabilities: 0x1"),
      "3123 S2|E6 |9DE8|", swpDescribed("SHDLC LPDU"), swpDescribed("U-Frames"), swpDescribed("CMD: UA"),
      "3123 S1|89 11 22 33 44 55 |BF42|", swpDescribed("SHDLC LPDU"), swpDescribed("I-Frames"),
      swpDescribed("N(S): 1"), swpDescribed("N(R): 1"), swpDescribed("HDLC PACKET: 0x11"),
      swpDescribed("HDLC PACKET: 0x2233"), swpDescribed("HDLC PACKET: 0x4455"), "3123 S1|CA |7806|",
      swpDescribed("SHDLC LPDU"), swpDescribed("S-Frames"), swpDescribed("TYPE: REJ (Reject)"),
      swpDescribed("N(R): 2"), "3123 S2|60 03 |3B49|", swpDescribed("ACT LPDU"),
      swpDescribed("INR(0): Contains the ACT_INFORMATION info"), swpDescribed("ACT_READY(000) from UICC"),
      swpDescribed("ACT_INFORMATION:"),
      // the rows' leading tab, a control byte, reaches the report as '.'
      swpDescribed(".Extended SWP bit durations up to 0.59us"),
      swpDescribed(".Extended SWP bit durations up to 10us"), "3123 S2|68 03 |B2E0|",
      swpDescribed("ACT LPDU"), swpDescribed("INR(1): ACT_INFORMATION field not available"),
      swpDescribed("ACT_READY(000) from UICC"), "3143 S1|59 AA |A097|", swpDescribed("CLT LPDU"),
      swpDescribed("CLT payload: Byte aligned"), swpDescribed("ADMIN_FIELD: CL_PROTO_INF(F)"),
      "3123 S1|71 12 34 |FCFE|", swpDescribed("ACT LPDU"),
      swpDescribed("FR(1): The UICC shall repeat the last ACT frame"),
      swpDescribed("ACT_SYNC(001): 0x1234")}},
    {"a group wider than four bytes shows every byte; a window of 0 groups nothing",
     "windows",
     false,
     {"3123 S1|F9 07 |D9BE|",
      swpDescribed("SHDLC LPDU"),
      swpDescribed("U-Frames"),
      swpDescribed("CMD: REST"),
      swpDescribed("Window size: 7"),
      "3123 S1|80 00 01 02 03 04 05 06 |248D|",
      swpDescribed("SHDLC LPDU"),
      swpDescribed("I-Frames"),
      swpDescribed("N(S): 0"),
      swpDescribed("N(R): 0"),
      swpDescribed("HDLC PACKET: 0x102030405"),
      "3123 S1|F9 00 |A959|",
      swpDescribed("SHDLC LPDU"),
      swpDescribed("U-Frames"),
      swpDescribed("CMD: REST"),
      swpDescribed("Window size: 0"),
      "3123 S1|80 11 |1988|",
      swpDescribed("SHDLC LPDU"),
      swpDescribed("I-Frames"),
      swpDescribed("N(S): 0"),
      swpDescribed("N(R): 0")}},
};

} // namespace

TEST_F(SwpPluginTest, ReportRowsOfBothPasses) {
    // The expected bytes are written in hexadecimal, so the radix is fixed before the loop.
    m_ctx.displayRadix = 0; // hexadecimal
    for (const SwpReportCase& c : kSwpReports) {
        SCOPED_TRACE(c.name);
        useCase(c.traffic);
        ASSERT_FALSE(HasFatalFailure());
        // The "llc" traffic holds frames on both lines; with one role its S2 rows would be
        // missing.
        useS2(true);
        // reportOf sets or clears the MAC bit itself, so the order of the MAC and LLC cases in the
        // table does not matter.
        EXPECT_EQ(reportOf(c.mac), c.rows);
    }
}

// Description rows carry the time of their frame; the header is the plug-in's.
TEST_F(SwpPluginTest, DescriptionRowsKeepTheFrameTime) {
    useCase("llc");
    ASSERT_FALSE(HasFatalFailure());
    useS2(true);
    // Bit 0x100 clear selects the LLC pass, the one that adds description rows.
    m_ctx.settingWords[0] &= ~0x100;
    decodeAll();
    EXPECT_NE(fakehost::joinedReport().find("Clock,Type,Payload,CRC16,Information"), std::string::npos);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // Seven rows make up the first frame: its own row and the six descriptions of the RSET, from
    // "SHDLC LPDU" to the second endpoint line.
    ASSERT_GE(rows.size(), 7u);
    std::string why;
    // The first item the encoder lists marks the start of the first frame; its position is the
    // time expected in all seven rows.
    const int64_t sof = swptest::generatedCases(&why).at("llc").items.front().pos;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[size_t(i)].time, sof) << i;
}

// No report when the display flags ask for none.
TEST_F(SwpPluginTest, NoReportWhenTheFlagsAskForNone) {
    useCase("llc");
    ASSERT_FALSE(HasFatalFailure());
    useS2(true);
    // Added to the flags already there, so the other display choices stay as they were.
    m_ctx.displayFlags |= 0x200;
    decodeAll();
    EXPECT_TRUE(fakehost::takeReportRows().empty());
    // The raw text is checked as well as the rows, so not even the column header may be written.
    EXPECT_TRUE(fakehost::joinedReport().empty());
}
