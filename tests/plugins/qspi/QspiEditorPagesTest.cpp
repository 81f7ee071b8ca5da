// What the configuration editor's pages show and store, without a window:
// the image page from VqQSPI.txt and a stored block, the user page from
// QSPI_Params.csv and from a block of each form, the stage descriptions and
// flow, the CMD count and preset, and Save's checks as one table of row sets
// with the words of both forms.
#include "plugins/qspi/QspiEditorPages.h"
#include "plugins/qspi/QspiSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace qspi {
namespace {

// Returns the path as a std::string that the caller must keep, since the readers take its c_str.
// The QFile closes on return, so the text is on disk by then.
std::string pagesFile(const QTemporaryDir& dir, const char* name, const char* text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path.toStdString();
}

// The arguments follow the cell order of a command row: label, value, then the bit lengths of Cmd,
// Addr, Dummy and Data.
CommandRow pagesRow(const char* label, const char* value, const char* c, const char* a, const char* d,
                    const char* data) {
    CommandRow r;
    const char* cells[6] = {label, value, c, a, d, data};
    for (int i = 0; i < 6; ++i)
        r.cells[i] = cells[i];
    return r;
}

// A page whose id and stages pass Save's checks, so a refusal in the table below comes from the
// command rows. "Format1" is accepted as mapping 1 and shows as "1" once it has been stored.
UserPage pagesPage(std::vector<CommandRow> rows) {
    UserPage p;
    p.idText = "3";
    p.rows = std::move(rows);
    const char* const stages[4][5] = {{"Cmd", "1", "1", "SDR", "2"},
                                      {"Addr", "2", "1", "SDR", "2"},
                                      {"Dummy", "3", "1", "SDR", "2"},
                                      {"Data", "4", "4", "DDR", "Format1"}};
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 5; ++c)
            p.stages[s].cells[c] = stages[s][c];
    return p;
}

TEST(QspiEditorPages, ImagePageFromFileAndBlock) {
    QTemporaryDir dir;
    const std::string both =
        pagesFile(dir, "a.txt", "#CMD:2C\n#cmd: 3C \n#RGB666\n#RGB565\n#RGB_ORDER: bgr\n");
    // The second #CMD line fills CMD 2, and lower case and blanks around the value do no harm.
    // Width, height and address bytes are not in the file and take the defaults 368, 448 and 3.
    ImagePage p = imagePageFromFile(both.c_str());
    EXPECT_EQ(p.cmd1, "2C");
    EXPECT_EQ(p.cmd2, "3C");
    EXPECT_TRUE(p.cmdMode);
    EXPECT_EQ(p.rgbFormat, 1); // RGB565 wins over RGB666
    EXPECT_EQ(p.rgbOrder, 5);  // BGR, case ignored
    EXPECT_EQ(p.width, "368");
    EXPECT_EQ(p.height, "448");
    EXPECT_EQ(p.addressBytes, "3");

    const std::string sync = pagesFile(
        dir, "b.txt", "#VSYNC:AABB\n#HSYNC_AUTO_LINE: 1\n#RGB_ORDER:XYZ\n#WIDTH:10\n#CMD:2C\n#CMD:3C\n");
    // The page goes to VSYNC / HSYNC mode here although there is no #HSYNC line and two #CMD lines
    // follow.
    p = imagePageFromFile(sync.c_str());
    EXPECT_FALSE(p.cmdMode);
    EXPECT_TRUE(p.hsyncAuto);
    EXPECT_EQ(p.rgbOrder, 1); // no item matches: RBG
    EXPECT_EQ(p.width, "10");
    EXPECT_EQ(imagePageFromFile((dir.path() + "/missing.txt").toUtf8().constData()).rgbOrder, 1);

    // A valid block in CMD mode without bit 12: CMD 2 empty; the sync edits keep the file.
    uint32_t words[kWordCount] = {};
    writeBuiltInBlock(words);
    // From bit 7 five address bytes, from bit 4 RGB order 3, from bit 2 format 2; bit 1 is the
    // HSYNC auto line, and the clear bit 0 means CMD mode.
    words[kImageFlagsWord] = 5u << 7 | 3u << 4 | 2u << 2 | 2u;
    words[kImageWidthWord] = 240;
    words[kImageHeightWord] = 320;
    words[kImageCommand1Word] = 0x0A1;
    // Bit 12 says whether a second command exists. With it clear this B2 is not shown, so CMD 2
    // comes out empty.
    words[kImageCommand2Word] = 0xB2;
    // The block counts as valid only with a matching checksum, so it has to be computed again
    // after each change of the words.
    words[27] = blockChecksum(words, 27);
    applyBlockToImagePage(words, &p);
    EXPECT_TRUE(p.cmdMode);
    EXPECT_EQ(p.cmd1, "A1");
    EXPECT_EQ(p.cmd2, "");
    EXPECT_EQ(p.vsync, "AABB");
    EXPECT_TRUE(p.hsyncAuto);
    EXPECT_EQ(p.rgbFormat, 2);
    EXPECT_EQ(p.rgbOrder, 3);
    EXPECT_EQ(p.width, "240");
    EXPECT_EQ(p.addressBytes, "5");
    words[kImageFlagsWord] |= 1u; // VSYNC / HSYNC mode, now with a stale checksum: ignored
    applyBlockToImagePage(words, &p);
    EXPECT_TRUE(p.cmdMode);
    words[27] = blockChecksum(words, 27);
    applyBlockToImagePage(words, &p);
    // The same two command words now go to VSYNC and HSYNC, because bit 0 is set and the checksum
    // fits again.
    EXPECT_FALSE(p.cmdMode);
    EXPECT_EQ(p.vsync, "A1");
    EXPECT_EQ(p.hsync, "B2");
}

TEST(QspiEditorPages, UserPageFromParamsFile) {
    QTemporaryDir dir;
    const std::string csv = pagesFile(dir, "QSPI_Params.csv",
                                      "[Type],5,\n"
                                      "[Name],READ,\n[Value],03,\n[Byte Size],1,3,x,End\n"
                                      "[Name],FAST,\n[Value],0B,\n[Byte Size],1,-2\n"
                                      "[Name],,\n[Name],LOST\n"
                                      "[Table],Cmd,,Dummy\n[Color],7\n[Width],1,2\n[SDR/DDR],SDR,DDR\n"
                                      "[MSB/LSB],LSB,MSB,LSB\n[SignificantBit],LSB,LSB\n");
    // Sizes are bytes and cells are bits, so 1 and 3 become 8 and 24, while "x" and -2 become 0.
    // FAST lists two sizes; its Dummy and Data cells are copied from the first row.
    const UserPage p = userPageFromFile(csv.c_str());
    EXPECT_EQ(p.idText, "5");
    ASSERT_EQ(p.rows.size(), 2u); // the rows stop at the first empty label
    const char* const row0[6] = {"READ", "03", "8", "24", "0", "End"};
    const char* const row1[6] = {"FAST", "0B", "8", "0", "0", "End"}; // missing cells from row 0
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(p.rows[0].cells[c], row0[c]) << c;
        EXPECT_EQ(p.rows[1].cells[c], row1[c]) << c;
    }
    // Empty or missing cells get defaults: stage_N as label, N + 1 as colour, SDR as rate. The
    // mapping joins two rows: LSB/LSB is 1, MSB/LSB is 4, LSB with none is 3, and none at all is
    // 2.
    const char* const stages[4][5] = {{"Cmd", "7", "1", "SDR", "1"},
                                      {"stage_1", "2", "2", "DDR", "4"},
                                      {"Dummy", "3", "1", "SDR", "3"},
                                      {"stage_3", "4", "2", "SDR", "2"}};
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(p.stages[s].cells[c], stages[s][c]) << s << "," << c;

    const UserPage none = userPageFromFile((dir.path() + "/none.csv").toUtf8().constData());
    ASSERT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.rows[0].cells[0], "label_0");
    EXPECT_EQ(none.rows[0].cells[1], "");
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ(none.rows[0].cells[c], "0");
    EXPECT_EQ(none.idText, "0");
    EXPECT_EQ(none.stages[3].cells[2], "2");
}

TEST(QspiEditorPages, StageDescriptionsAndFlow) {
    struct Case {
        const char* bits;
        const char* lines;
        const char* text;
    };
    // Edges are bits divided by lines, rounded down: 24 / 4 = 6 and 12 / 8 = 1. With End they are
    // counted per byte, 8 / lines, and a line count of 3 drops that part. Twelve bits are
    // described here although Save refuses them.
    const Case cases[] = {
        {"0", "1", "Skip (0 bit)"},
        {"00", "1", "Invalid"},
        {"End", "3", "Until CS HIGH"},
        {"end", "1", "Until CS HIGH; 1 I/O line; 8 CLK edges/byte (auto)"},
        {"End", "8", "Until CS HIGH; 8 I/O lines; 1 CLK edge/byte (auto)"},
        {"24", "4", "24 bits; 6 CLK edges; 4 I/O lines"},
        {"12", "8", "12 bits; 1 CLK edges; 8 I/O lines"},
        {"8", "1", "8 bits; 8 CLK edges; 1 I/O line"},
        {"16", "3", "Invalid"},
        {"x", "1", "Invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeStage(c.bits, c.lines), c.text) << c.bits << "/" << c.lines;

    UserPage p =
        pagesPage({pagesRow("a", "1", "8", "24", "0", "End"), pagesRow("b", "", "16", "0", "0", "8")});
    std::string results[kProfileStages];
    // Row index 1 is shown as CMD #2. Stages go two to a line, so line breaks follow Addr and Data
    // alone. The results array receives the bare descriptions without stage names.
    EXPECT_EQ(stageFlowText(p, 1, results),
              "Stage Flow for CMD #2 (shared Stage header)\r\nCS LOW\r\n"
              "  ->  Cmd     : 16 bits; 16 CLK edges; 1 I/O line"
              "  ->  Addr    : Skip (0 bit)\r\n"
              "  ->  Dummy   : Skip (0 bit)"
              "  ->  Data    : 8 bits; 2 CLK edges; 4 I/O lines\r\n  ->  CS HIGH");
    EXPECT_EQ(results[3], "8 bits; 2 CLK edges; 4 I/O lines");

    setCommandCount(&p, 20);
    ASSERT_EQ(p.rows.size(), 16u);
    EXPECT_EQ(p.rows[15].cells[0], "label_15");
    EXPECT_EQ(p.rows[15].cells[1], "");
    EXPECT_EQ(p.rows[15].cells[5], "8"); // the last row's lengths
    // The count is held between 1 and 16, so a page keeps at least one row for the next growth to
    // copy its lengths from.
    setCommandCount(&p, 0);
    EXPECT_EQ(p.rows.size(), 1u);
    applyPreset(&p, 0);
    EXPECT_EQ(p.rows[0].cells[2], "32");
    EXPECT_EQ(p.rows[0].cells[5], "End");
    EXPECT_EQ(p.stages[3].cells[0], "stage_3");
    EXPECT_EQ(p.stages[3].cells[2], "4");
    EXPECT_EQ(p.stages[3].cells[4], "1");
}

TEST(QspiEditorPages, SaveChecksInRuleOrder) {
    struct Case {
        const char* name;
        std::vector<CommandRow> rows;
        const char* message; // null: stored
    };
    // A label made of blanks and commas counts as empty. A value longer than eight digits or with
    // a character that is not hexadecimal gets this same message.
    const char* const kLabel = "Each CMD requires a Report Label and an optional hexadecimal Command Value.";
    // The blank value is the fallback row. It must be last, and a single row may be blank.
    const char* const kBlank = "Only one blank Command Value is allowed, and it must be the last CMD row.";
    const char* const kParse = "CMD Stage Bit Length must be 0 (Skip), a positive multiple of 8, or End.";
    // End after End passes, because it does not make a later stage active. Command End followed by
    // 24 bits gets this message and not the length one, so this check comes first.
    const char* const kAfterEnd = "An active Stage cannot follow End. Set every later Stage to 0 (Skip).";
    // A command of 40 bits is too long, and End is not a finite length even when the stages after
    // it are all 0 or End.
    const char* const kLength =
        "Every CMD row must use a finite Command length from 8 to 32 bits, including the blank fallback row.";
    const char* const kFit = "Command Value does not fit in its Command Bit Length.";
    // Values and lengths are compared as numbers: 0A in 8 bits equals A in 08 bits, but differs
    // from A in 16 bits.
    const char* const kUnique = "Command Value and Command Bit Length must be unique for each CMD row.";
    // The limits apply from the sixth row on. Five rows with 248 data bits are stored, while a
    // sixth row of 248 bits is refused.
    const char* const kCount =
        "Up to 16 CMD definitions are supported. CMD 6-16 require Command Value 00-FF and "
        "each fixed Stage length to be 0-240 bits (or End).";
    // The rows get the values 1 to n, so the uniqueness check passes, and the last row alone
    // carries the data length under test.
    auto many = [](int n, const char* lastData) {
        std::vector<CommandRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(
                pagesRow("r", std::to_string(i + 1).c_str(), "8", "8", "0", i == n - 1 ? lastData : "8"));
        return rows;
    };
    const std::vector<Case> cases = {
        {"one blank value on the last row", {pagesRow("a", "", "8", "0", "0", "End")}, nullptr},
        {"two blank values",
         {pagesRow("a", "", "8", "0", "0", "8"), pagesRow("b", "", "8", "0", "0", "8")},
         kBlank},
        {"a blank value on row 1 of 3",
         {pagesRow("a", "1", "8", "0", "0", "8"), pagesRow("b", "", "8", "0", "0", "8"),
          pagesRow("c", "3", "8", "0", "0", "8")},
         kBlank},
        {"no label", {pagesRow(" , ", "1", "8", "0", "0", "8")}, kLabel},
        {"a value of nine digits", {pagesRow("a", "123456789", "32", "0", "0", "8")}, kLabel},
        {"a value that is not hex", {pagesRow("a", "1G", "8", "0", "0", "8")}, kLabel},
        {"a cell of 12 bits", {pagesRow("a", "1", "8", "12", "0", "8")}, kParse},
        {"Command End, the rest 0 or End", {pagesRow("a", "1", "End", "0", "End", "0")}, kLength},
        {"Command End with a later stage of 24", {pagesRow("a", "1", "End", "24", "0", "0")}, kAfterEnd},
        {"Address End, then Data 8", {pagesRow("a", "1", "8", "End", "0", "8")}, kAfterEnd},
        {"Dummy End after Address End", {pagesRow("a", "1", "8", "End", "End", "0")}, nullptr},
        {"a command of 40 bits", {pagesRow("a", "1", "40", "0", "0", "8")}, kLength},
        {"1FF in 8 bits", {pagesRow("a", "1FF", "8", "0", "0", "8")}, kFit},
        {"FFFFFFFF in 32 bits", {pagesRow("a", "FFFFFFFF", "32", "0", "0", "8")}, nullptr},
        {"0A and A in 8 and 08 bits",
         {pagesRow("a", "0A", "8", "0", "0", "8"), pagesRow("b", "A", "08", "0", "0", "8")},
         kUnique},
        {"0A and A in 8 and 16 bits",
         {pagesRow("a", "0A", "8", "0", "0", "8"), pagesRow("b", "A", "16", "0", "0", "8")},
         nullptr},
        {"six compact rows", many(6, "End"), nullptr},
        {"a sixth row of 248 data bits", many(6, "248"), kCount},
        {"five rows, one not compact", many(5, "248"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t words[kWordCount];
        // Each word gets its own pattern, so a write to the wrong place or a partial write before
        // a refusal shows in the comparison.
        for (int i = 0; i < kWordCount; ++i)
            words[i] = 0xA0A0A000u + uint32_t(i);
        uint32_t before[kWordCount];
        std::memcpy(before, words, sizeof words);
        const char* message = nullptr;
        const bool stored = storeUserFormat(pagesPage(c.rows), words, &message);
        EXPECT_EQ(stored, c.message == nullptr);
        if (c.message) {
            EXPECT_STREQ(message, c.message);
            EXPECT_EQ(std::memcmp(words, before, sizeof words), 0);
        } else {
            EXPECT_TRUE(isFormatBlockValid(words));
            EXPECT_EQ(words[0], before[0]); // range, options and colours untouched
            EXPECT_EQ(words[2], before[2]);
        }
    }
    UserPage bad = pagesPage({pagesRow("a", "1", "8", "0", "0", "8")});
    bad.idText = "16";
    const char* message = nullptr;
    uint32_t words[kWordCount] = {};
    EXPECT_FALSE(storeUserFormat(bad, words, &message));
    EXPECT_STREQ(message, "Profile ID must be 0 to 15.");
    bad.idText = "3";
    // Three I/O lines are refused although the Dummy length of the row is 0: the shared stage rows
    // are checked even where the stage is skipped.
    bad.stages[2].cells[2] = "3";
    EXPECT_FALSE(storeUserFormat(bad, words, &message));
    EXPECT_STREQ(message,
                 "Shared Stage rows require Color ID 0-15, I/O Lines 1/2/4/8, Rate SDR/DDR and Mapping 1-4.");
}

TEST(QspiEditorPages, StoredWordsOfBothFormsShowAgain) {
    // Compact: two rows; the block of the built-in defaults when the copy had none.
    UserPage page =
        pagesPage({pagesRow("a", "9F", "8", "0", "0", "End"), pagesRow("b", "", "8", "24", "8", "240")});
    uint32_t words[kWordCount] = {};
    words[1] = 0x1234;
    // The zeroed copy has no valid block, so the store first puts the built-in one in place and
    // then writes the format over it. Word 1 lies outside the block and stays.
    ASSERT_TRUE(storeUserFormat(page, words, nullptr));
    EXPECT_EQ(words[1], 0x1234u);
    EXPECT_EQ(words[kBlockMagicWord], kBlockMagic);
    EXPECT_EQ(words[kImageWidthWord], 368u); // the built-in image words
    // The top bits 0xE0000000 mark the compact form. Below them are 4 stages, 2 commands from bit
    // 5 and profile 3 from bit 10.
    EXPECT_EQ(words[kFormatHeaderWord], 0xE0000004u | 2u << 5 | 3u << 10);
    EXPECT_EQ(words[10], makeStageWord(0, 1, 8, 0, 1, false, false, false));
    EXPECT_EQ(words[13], makeStageWord(3, 4, 2, 0, 4, true, true, true));
    // One word a row: value in bits 0-7, 0x200 for a value present, then five-bit byte counts from
    // bits 10, 15, 20 and 25. 31 stands for End, so the longest fixed length is 30 bytes, or 240
    // bits.
    EXPECT_EQ(words[14], 0x9Fu | 0x200u | 1u << 10 | 31u << 25);
    EXPECT_EQ(words[15], 1u << 10 | 3u << 15 | 1u << 20 | 30u << 25);
    EXPECT_EQ(words[31], blockChecksum(words, 31));
    UserPage shown;
    // The block holds no texts, so labels come back as label_N and stage_N.
    applyBlockToUserPage(words, &shown);
    EXPECT_EQ(shown.idText, "3");
    ASSERT_EQ(shown.rows.size(), 2u);
    const char* const r0[6] = {"label_0", "9F", "8", "0", "0", "End"};
    const char* const r1[6] = {"label_1", "", "8", "24", "8", "240"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(shown.rows[0].cells[c], r0[c]);
        EXPECT_EQ(shown.rows[1].cells[c], r1[c]);
    }
    EXPECT_EQ(shown.stages[3].cells[0], "stage_3");
    EXPECT_EQ(shown.stages[3].cells[1], "4");
    EXPECT_EQ(shown.stages[3].cells[2], "4");
    EXPECT_EQ(shown.stages[3].cells[3], "DDR");
    EXPECT_EQ(shown.stages[3].cells[4], "1");

    // Three words a row: a value of 1234.
    page = pagesPage({pagesRow("a", "1234", "16", "24", "0", "End"), pagesRow("b", "", "8", "0", "0", "8")});
    // 1234 does not fit in the compact form's eight value bits, so the whole table takes three
    // words a row: flag, value and lengths. The second row then starts at word 17.
    ASSERT_TRUE(storeUserFormat(page, words, nullptr));
    EXPECT_EQ(words[kFormatHeaderWord], 0xC0000004u | 2u << 5 | 3u << 10);
    EXPECT_EQ(words[14], 0x200u);
    EXPECT_EQ(words[15], 0x1234u);
    // Each length is a whole byte here: 16 bits is 2, 24 bits is 3, and End is 255.
    EXPECT_EQ(words[16], 2u | 3u << 8 | 0u << 16 | 255u << 24);
    EXPECT_EQ(words[17], 0u);
    EXPECT_EQ(words[19], 1u | 1u << 24);
    applyBlockToUserPage(words, &shown);
    EXPECT_EQ(shown.rows[0].cells[1], "1234");
    EXPECT_EQ(shown.rows[0].cells[3], "24");
    EXPECT_EQ(shown.rows[0].cells[5], "End");
    EXPECT_EQ(shown.rows[1].cells[1], "");

    // The older forms: two words a command with shared lengths, and one command.
    uint32_t old[kWordCount] = {};
    writeBuiltInBlock(old);
    // This form counts the commands from bit 5 and has no profile id there, so the page shows 0.
    // Each command takes two words from word 10, which puts the stages at 10 + 2 x 2 = 14.
    old[kFormatHeaderWord] = 0x80000000u | 2u << 5 | 2u; // two stages
    old[10] = 0x200;
    old[11] = 0x6B;
    old[12] = 0;
    old[13] = 0;
    old[14] = makeStageWord(0, 5, 8, 1, 1, false, false, false);
    // The lengths sit in the stage words and hold for both rows: byte size 1 shows as 8 and 255 as
    // End.
    old[15] = makeStageWord(1, 6, 2, 255, 4, false, true, false);
    old[27] = blockChecksum(old, 27);
    applyBlockToUserPage(old, &shown);
    EXPECT_EQ(shown.idText, "0");
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0].cells[1], "6B");
    EXPECT_EQ(shown.rows[1].cells[1], "");
    EXPECT_EQ(shown.rows[1].cells[2], "8");
    EXPECT_EQ(shown.rows[1].cells[3], "End");
    EXPECT_EQ(shown.rows[1].cells[4], "0"); // past the stage count
    EXPECT_EQ(shown.stages[1].cells[1], "6");
    EXPECT_EQ(shown.stages[1].cells[4], "3");
    // With a single command, bits from 5 up hold the profile id and not a count. 0x4000 says that
    // word 10 carries a value, and the stages start at word 11.
    old[kFormatHeaderWord] = 0x4000u | 7u << 5 | 1u;
    old[10] = 0x9F;
    old[11] = makeStageWord(0, 2, 8, 1, 1, false, false, false);
    old[27] = blockChecksum(old, 27);
    applyBlockToUserPage(old, &shown);
    EXPECT_EQ(shown.idText, "7");
    ASSERT_EQ(shown.rows.size(), 1u);
    EXPECT_EQ(shown.rows[0].cells[1], "9F");
    EXPECT_EQ(shown.rows[0].cells[2], "8");
}

} // namespace
} // namespace qspi
