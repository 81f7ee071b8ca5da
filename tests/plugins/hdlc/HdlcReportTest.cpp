// The HDLC report over blocks the frame parser turns into codes: U-, S- and
// I-frames, long information fields, the no-report flag; and over codes of a
// frame that breaks off without its closing flag.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace hdlc;

namespace {

// Checks the rows the HDLC report writes, without decoding a waveform. One helper appends bytes as
// entries, lets parseBlock turn them into codes and collects what buildReport sends to the fake
// host; the last test skips the parser and adds the codes itself. Bytes are stored with their bits
// reversed, so this function mirrors the low eight bits of each one first: 0x03 becomes 0xC0.
// Positions are ends: an item starts where the one before it ended, so a 0 goes into the positions
// ahead of the first item.
uint32_t hdlcReportReverse(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> i) & 1u) << (7 - i);
    return r;
}

// Report rows of one block of shown bytes (Order LSB: stored reversed)
// between idle markers, 10 samples a byte.
std::vector<fakehost::ReportRow> hdlcReport(const std::vector<uint32_t>& shown, uint32_t displayFlags = 0,
                                            uint32_t options = 0) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    // The bytes under test do not come from this wave: decode() is not called, and the entries are
    // appended by hand below.
    fakehost::squareWave(0, 2, 100000);
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[0] = 0x02000000;
    ctx.settingWords[1] = int32_t(kDefaultColours);
    // The bit rate sits from bit 4 up, which leaves the low four bits for the frame options.
    ctx.settingWords[2] = int32_t(9600u << 4 | options);
    ctx.displayFlags = displayFlags;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDLCTEST");
    fakehost::reportPieces().clear();
    // The result is dropped on purpose: rows left by an earlier call would otherwise be counted
    // with this one's.
    fakehost::takeReportRows();
    VkHDLC dec;
    dec.context = &ctx;
    dec.codes.reset();
    dec.positions.reset();
    dec.positions.append(0);
    // The leading idle ends at 10, so byte k, counted from 0, covers 10 + 10k to 20 + 10k. The row
    // times expected below follow from this.
    int64_t at = 10;
    dec.appendEntry(kEntryIdle, 0, at);
    for (uint32_t b : shown)
        dec.appendEntry(kEntryData, hdlcReportReverse(b), at += 10);
    dec.appendEntry(kEntryIdle, 0, at += 10);
    dec.parseBlock();
    dec.addItem(at + 10, kEntryIdle);
    dec.codes.finish();
    dec.positions.finish();
    dec.buildReport(&ctx, dec.itemCount());
    return fakehost::takeReportRows();
}

// One frame and its expected rows. The controlPair member is the colour or text pair index the
// report gives the control cell, which differs with the kind of frame.
struct HdlcRowCase {
    const char* name;
    std::vector<uint32_t> bytes;
    std::vector<std::vector<std::string>> rows; // the 13 cells of each row
    int controlPair;
};

// The bit groups are printed lowest bit first. Control 0x3F is 0011 1111: bits 0-1 give U(11),
// bits 2-3 give 11, bit 4 gives 1 and bits 5-7 give 100, which together name SABM. In 0x25 bits
// 0-1 read 10 for an S-frame, bits 2-3 read 10 for RNR and bits 5-7 read 100.
TEST(HdlcReport, FrameRows) {
    const HdlcRowCase cases[] = {
        {"U-frame SABM",
         {0x7E, 0x7E, 0x03, 0x3F, 0xF1, 0xF2, 0x7E},
         {{"7E x 2", "03", "3F", "U(11)", "", "SABM(11)", "1", "", "100", "", "F1F2", "7E", ""}},
         7},
        {"U-frame UI",
         {0x7E, 0x03, 0x03, 0xF1, 0xF2, 0x7E},
         {{"7E x 1", "03", "03", "U(11)", "", "UI(00)", "0", "", "UI(000)", "", "F1F2", "7E", ""}},
         7},
        {"U-frame of an unknown modifier",
         {0x7E, 0x03, 0xFF, 0xF1, 0xF2, 0x7E},
         {{"7E x 1", "03", "FF", "U(11)", "", "11", "1", "", "111", "", "F1F2", "7E", ""}},
         2},
        {"S-frame RNR, bad closing flag",
         {0x7E, 0x01, 0x25, 0xF1, 0xF2, 0x7F},
         {{"7E x 1", "01", "25", "S(10)", "", "RNR(10)", "0", "100", "", "", "F1F2", "NG(7F)", ""}},
         6},
        {"I-frame with data",
         {0x7E, 0x01, 0x10, 0xAA, 0xBB, 0xF1, 0xF2, 0x7E},
         {{"7E x 1", "01", "10", "I(0)", "000", "", "1", "000", "", "AA BB ", "F1F2", "7E", ""}},
         5},
    };
    for (const HdlcRowCase& t : cases) {
        SCOPED_TRACE(t.name);
        const std::vector<fakehost::ReportRow> rows = hdlcReport(t.bytes);
        ASSERT_EQ(rows.size(), t.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            // The 13 HDLC cells are counted from the end of the row, so cells that the report puts
            // in front of them do not matter.
            std::vector<std::string> cells(rows[r].cells.end() - 13, rows[r].cells.end());
            EXPECT_EQ(cells, t.rows[r]);
            // Index 2 of the last 13 is the control cell.
            EXPECT_EQ(rows[r].pairs[rows[r].pairs.size() - 13 + 2], t.controlPair);
        }
    }
}

// Two-byte address and control, a four-byte FCS and a run of flags past nine:
// the widths of the hex cells and the flag count.
TEST(HdlcReport, WideFieldsAndLongFlagRuns) {
    std::vector<uint32_t> frame(12, 0x7E);
    frame.insert(frame.end(), {0x12, 0x34, 0x10, 0x22, 0xAA, 0xA1, 0xB2, 0xC3, 0xD4, 0x7E});
    // Options 1, 2 and 8 together widen address, control and FCS. Of the ten bytes after the first
    // twelve flags, two go to the address, two to the control field, one to the information, four
    // to the FCS and one is the closing flag.
    const std::vector<fakehost::ReportRow> rows = hdlcReport(frame, 0, 1 | 2 | 8);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> cells(rows[0].cells.end() - 13, rows[0].cells.end());
    EXPECT_EQ(cells[0], "7E x 12");
    EXPECT_EQ(cells[1], "1234");
    EXPECT_EQ(cells[2], "1022");
    EXPECT_EQ(cells[9], "AA ");
    EXPECT_EQ(cells[10], "A1B2C3D4");
    EXPECT_EQ(cells[11], "7E");
}

TEST(HdlcReport, LongInformationFieldsAndBrokenFrames) {
    std::vector<uint32_t> frame = {0x7E, 0x01, 0x10};
    // Forty information bytes at 16 a row give rows of 16, 16 and 8.
    for (int i = 0; i < 40; ++i)
        frame.push_back(uint32_t(i));
    frame.insert(frame.end(), {0xF1, 0xF2, 0x7E});
    std::vector<fakehost::ReportRow> rows = hdlcReport(frame);
    ASSERT_EQ(rows.size(), 3u);
    // A row's time is the start of its first byte.
    EXPECT_EQ(rows[1].time, 10 + 10 * (3 + 16));
    // Three bytes stand before the information and 32 of its bytes fill the first two rows, so
    // this row starts at 10 + 350 = 360.
    EXPECT_EQ(rows[2].time, 10 + 10 * (3 + 32));
    EXPECT_EQ(rows[2].cells.back(), "");
    EXPECT_EQ(rows[2].cells[rows[2].cells.size() - 3], "F1F2");

    // Exactly 16 information bytes are the boundary: the first row is full, and the FCS and
    // closing flag still get a second row. Its information cell is empty and it repeats the first
    // row's time, having no information byte to take one from.
    frame = {0x7E, 0x01, 0x10};
    for (int i = 0; i < 16; ++i)
        frame.push_back(uint32_t(i));
    frame.insert(frame.end(), {0xF1, 0xF2, 0x7E});
    rows = hdlcReport(frame);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].time, rows[0].time);
    EXPECT_EQ(rows[1].cells[rows[1].cells.size() - 4], "");

    // With display flag 0x200 set, a complete frame yields no rows.
    EXPECT_TRUE(hdlcReport({0x7E, 0x01, 0x10, 0xF1, 0xF2, 0x7E}, 0x200).empty());
}

// A frame cut after its FCS bytes, as codes: the row is written at the next
// idle code, with no Flag End; the next frame's row starts afresh.
TEST(HdlcReport, FrameWithoutItsClosingFlagIsWrittenAtTheIdle) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::squareWave(0, 2, 100000);
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[0] = 0x02000000;
    ctx.settingWords[1] = int32_t(kDefaultColours);
    ctx.settingWords[2] = int32_t(9600u << 4);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDLCTEST");
    fakehost::reportPieces().clear();
    fakehost::takeReportRows();
    VkHDLC dec;
    dec.context = &ctx;
    dec.codes.reset();
    dec.positions.reset();
    dec.positions.append(0);
    int64_t at = 0;
    // Builds one code: the reversed byte in bits 0-7, the index from bit 8, the frame type from
    // bit 20 and the role from bit 24. A shown 0x10 is thus stored as 0x08.
    auto data = [&](uint32_t role, uint32_t index, uint32_t frame, uint32_t shown) {
        dec.addItem(at += 10, kEntryData | hdlcReportReverse(shown) | index << 8 | frame << 20 | role << 24);
    };
    // Starts with an idle code, so the second call also supplies the idle that ends the cut frame
    // of the first. Flag and address carry no frame type, because the control byte is what sets
    // it.
    auto frame = [&](bool closed) {
        dec.addItem(at += 10, kEntryIdle);
        data(kRoleFlag, 1, kFrameNone, 0x7E);
        data(kRoleAddress, 1, kFrameNone, 0x01);
        data(kRoleControl, 1, kFrameI, 0x10);
        data(kRoleInfo, 1, kFrameI, 0xAA);
        data(kRoleFcs16, 1, kFrameI, 0xF1);
        data(kRoleFcs16, 2, kFrameI, 0xF2);
        if (closed)
            data(kRoleClosing, 3, kFrameI, 0x7E);
    };
    frame(false);
    frame(true);
    dec.addItem(at += 10, kEntryIdle);
    dec.codes.finish();
    dec.positions.finish();
    dec.buildReport(&ctx, dec.itemCount());
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string> cut = {"7E x 1", "01", "10",  "I(0)", "000", "", "1",
                                          "000",    "",   "AA ", "F1F2", "",    ""};
    // The two rows may differ in the closing flag cell only; anything carried over from the cut
    // frame would show up here.
    std::vector<std::string> closed = cut;
    closed[11] = "7E";
    EXPECT_EQ(std::vector<std::string>(rows[0].cells.end() - 13, rows[0].cells.end()), cut);
    EXPECT_EQ(std::vector<std::string>(rows[1].cells.end() - 13, rows[1].cells.end()), closed);
    // The first idle covers 0 to 10, so the opening flag, and with it the row, starts at 10.
    EXPECT_EQ(rows[0].time, 10);
}

} // namespace
