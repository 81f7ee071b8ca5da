// The configuration editor's data helpers as tables: bit lengths and length
// codes, mappings, the compact-form test, cleaning and splitting, key lookup,
// the preview, the UTF-8 limits, the profile of the page and block validity.
#include "plugins/qspi/QspiEditorData.h"
#include "plugins/qspi/QspiSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace qspi {
namespace {

// A length code is the number of bits divided by 8, with 255 reserved for "End". Parsing is strict
// about what it accepts, while the way back gives a text for codes that parsing cannot produce.
TEST(QspiEditorData, BitLengthsAndLengthCodes) {
    struct Case {
        const char* text;
        bool ok;
        int code;
    };
    // 240 / 8 = 30, and 1016 / 8 = 127 is the largest code; 1024 would give 128 and is refused. 12
    // is not a whole number of bytes. Outer blanks and letter case do not matter, but "Ends" shows
    // that the whole word has to match.
    const Case cases[] = {{"0", true, 0},     {"240", true, 30},  {"1016", true, 127}, {"1024", false, 0},
                          {"12", false, 0},   {" end ", true, 255}, {"END", true, 255}, {"-8", false, 0},
                          {"8.0", false, 0},  {"", false, 0},     {"Ends", false, 0},  {" 16 ", true, 2}};
    for (const Case& c : cases) {
        // No valid code is -1, so a success that leaves the output unwritten is caught.
        int code = -1;
        EXPECT_EQ(parseBitLength(c.text, &code), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
        }
    }
    // Up to 127 the text is the code times 8, as in 3 * 8 = 24. Codes 128, 129 and 254 lie between
    // that range and "End" and read as "0".
    const std::pair<int, const char*> texts[] = {{255, "End"}, {254, "0"}, {129, "0"}, {3, "24"},
                                                 {0, "0"},     {128, "0"}, {127, "1016"}};
    for (const auto& t : texts)
        EXPECT_EQ(lengthCodeText(t.first), t.second) << t.first;
}

TEST(QspiEditorData, MappingsAndHex) {
    // The first flag is true for mappings 1 and 3, whose previews further down begin with the low
    // bits of the byte; 2 and 4 begin with the high bits.
    EXPECT_EQ(mappingText(true, true), "1");
    EXPECT_EQ(mappingText(false, false), "2");
    EXPECT_EQ(mappingText(true, false), "3");
    EXPECT_EQ(mappingText(false, true), "4");
    struct Case {
        const char* text;
        int value; // 0: does not parse
    };
    // The word "Format" is optional, in either case and with or without a blank. Exactly one digit
    // from 1 to 4 must follow, so "12" and "2x" fail on the character after a valid digit.
    const Case cases[] = {{"1", 1}, {" 4 ", 4}, {"Format 3", 3}, {"format2", 2}, {"5", 0},
                          {"0", 0}, {"Format", 0}, {"12", 0},     {"2x", 0},     {"", 0}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(parseMapping(c.text, &v), c.value != 0) << c.text;
        if (c.value) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_TRUE(isHexText("0"));
    // Eight digits are the most that fit, and a "0x" prefix is refused because x is no hex digit.
    EXPECT_TRUE(isHexText("DeadBeef"));
    EXPECT_FALSE(isHexText(""));
    EXPECT_FALSE(isHexText("123456789"));
    EXPECT_FALSE(isHexText("0x1"));
}

// Builds a row with a fixed label, the command value in cell 1 and the four stage lengths in cells
// 2 to 5, the data length last.
CommandRow cmdRow(const char* value, const char* a, const char* b, const char* c, const char* d) {
    CommandRow r;
    r.cells[0] = "Read";
    r.cells[1] = value;
    r.cells[2] = a;
    r.cells[3] = b;
    r.cells[4] = c;
    r.cells[5] = d;
    return r;
}

TEST(QspiEditorData, CompactForm) {
    struct Case {
        const char* value;
        const char* data;
        bool fits;
    };
    // The compact form is narrower than the parsers: 248 is a valid bit length (code 31) but above
    // the limit of 240, and "100" is valid hex but above FF. An empty command value fits.
    const Case cases[] = {{"EB", "End", true}, {"", "240", true},    {" ff ", "0", true}, {"100", "End", false},
                          {"03", "248", false}, {"zz", "8", false}, {"03", "12", false}};
    for (const Case& c : cases)
        EXPECT_EQ(fitsCompactForm({cmdRow(c.value, "8", "24", "0", c.data)}), c.fits) << c.value << " " << c.data;
    EXPECT_FALSE(fitsCompactForm({}));
    // Sixteen copies of a row that fits, so the failure with one more can come from the count
    // alone.
    std::vector<CommandRow> rows(16, cmdRow("03", "8", "24", "0", "End"));
    EXPECT_TRUE(fitsCompactForm(rows));
    rows.push_back(rows[0]);
    EXPECT_FALSE(fitsCompactForm(rows));
}

TEST(QspiEditorData, CleaningAndSplitting) {
    EXPECT_EQ(cleanListText(" ,,8, "), "8");
    EXPECT_EQ(cleanListText(" , a , "), "a");
    EXPECT_EQ(cleanListText("  "), "");
    EXPECT_TRUE(splitListText(" ,, ").empty());
    // The empty part between the two inner commas is kept, so "c" stays the fourth part; the empty
    // ends are dropped.
    const std::vector<std::string> parts = splitListText(",a, b ,,c,");
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(splitListText("x"), std::vector<std::string>{"x"});
}

TEST(QspiEditorData, KeyLookup) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = (dir.path() + "/VqQSPI.txt").toUtf8();
    QFile f(QString::fromUtf8(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lines mix CRLF and LF endings, indentation, trailing blanks and letter case. The lookup
    // has to see through all of these to count two #CMD: entries.
    f.write("#CMD:02\r\n  #cmd: 32 \n\t#Auto\t\nWIDTH=320\n");
    f.close();
    EXPECT_EQ(readKeyValue(path.constData(), "#CMD:", 0), "02");
    EXPECT_EQ(readKeyValue(path.constData(), "#CMD:", 1), "32");
    // An index past the last match gives the same empty text as a missing file, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(readKeyValue(path.constData(), "#CMD:", 2), "");
    EXPECT_EQ(readKeyValue(path.constData(), "width=", 0), "320");
    EXPECT_TRUE(hasKeyLine(path.constData(), "#AUTO"));
    EXPECT_FALSE(hasKeyLine(path.constData(), "#CMD")); // a prefix is not the whole line
    const QByteArray missing = (dir.path() + "/none.txt").toUtf8();
    EXPECT_EQ(readKeyValue(missing.constData(), "#CMD:", 0), "");
    EXPECT_FALSE(hasKeyLine(missing.constData(), "#AUTO"));
}

TEST(QspiEditorData, PreviewForEachLineCountAndMapping) {
    // A byte takes 8 / lines clock edges. In mapping 1 line n carries bit lines * edge + n, so D1
    // at edge 1 shows 4 * 1 + 1 = b5.
    EXPECT_EQ(bitMappingPreview("Data", 1, 4), "Data - Bit Mapping 1  (4 I/O lines, 2 CLK edges/byte)\r\n\r\n"
                                               "CLK :  0  1\r\nD0  :  b0  b4\r\nD1  :  b1  b5\r\n"
                                               "D2  :  b2  b6\r\nD3  :  b3  b7");
    // Mapping 2 counts down from the top bit: D1 at edge 2 shows 7 - 2 * 2 - 1 = b2.
    EXPECT_EQ(bitMappingPreview("A", 2, 2), "A - Bit Mapping 2  (2 I/O lines, 4 CLK edges/byte)\r\n\r\n"
                                            "CLK :  0  1  2  3\r\nD0  :  b7  b5  b3  b1\r\nD1  :  b6  b4  b2  b0");
    // Mapping 3 takes the low pair first but puts its higher bit on D0, so D1 at edge 1 shows b2.
    EXPECT_EQ(bitMappingPreview("A", 3, 2), "A - Bit Mapping 3  (2 I/O lines, 4 CLK edges/byte)\r\n\r\n"
                                            "CLK :  0  1  2  3\r\nD0  :  b1  b3  b5  b7\r\nD1  :  b0  b2  b4  b6");
    EXPECT_EQ(bitMappingPreview("A", 4, 1), "A - Bit Mapping 4  (1 I/O line, 8 CLK edges/byte)\r\n\r\n"
                                            "CLK :  0  1  2  3  4  5  6  7\r\nD0  :  b7  b6  b5  b4  b3  b2  b1  b0");
    const std::string eight = bitMappingPreview("C", 1, 8);
    EXPECT_NE(eight.find("(8 I/O lines, 1 CLK edge/byte)"), std::string::npos);
    EXPECT_NE(eight.find("\r\nD7  :  b7"), std::string::npos);
    EXPECT_EQ(eight.find("D8"), std::string::npos);
    // The mapping is wrong in the first two pairs and the line count in the last two. Zero lines
    // also have no edge count, as that is 8 / lines.
    for (const auto& bad : {std::make_pair(0, 4), std::make_pair(5, 4), std::make_pair(1, 3), std::make_pair(1, 0)})
        EXPECT_EQ(bitMappingPreview("S", bad.first, bad.second),
                  "S - Bit Mapping Preview\r\nSelect mapping 1-4 and I/O Lines 1/2/4/8.");
    EXPECT_EQ(capacityLine(3), "3 / 16 CMD rows; Compact: value 00-FF, fixed Stage 0-240 bits/End");
}

TEST(QspiEditorData, Utf8Limits) {
    char buf[16];
    // Two bytes for the first character, one for x and the terminator make exactly 4. The x also
    // ends the hex escape, as it is no hex digit.
    EXPECT_TRUE(toUtf8("\xC3\xA4x", buf, 4));
    EXPECT_STREQ(buf, "\xC3\xA4x");
    EXPECT_FALSE(toUtf8("\xC3\xA4x", buf, 3)); // no room for the terminator
    EXPECT_FALSE(toUtf8("a", nullptr, 4));
    EXPECT_FALSE(toUtf8("\xFF", buf, 16));
    char big[256];
    EXPECT_TRUE(toUtf8(std::string(63, 'a'), big, 64));
    // Refused by the limit of 63 characters, since the buffer has ample room.
    EXPECT_FALSE(toUtf8(std::string(64, 'a'), big, 256));
    EXPECT_EQ(fromUtf8("Read \xE2\x82\xAC"), "Read \xE2\x82\xAC");
    // A cut-off sequence gives an empty text and not the part that could be read; the texts that
    // are too long below are treated alike.
    EXPECT_EQ(fromUtf8("\xC3"), "");
    EXPECT_EQ(fromUtf8(std::string(64, 'b').c_str()), "");
    // 43 three-byte characters: within 63 characters but past 127 bytes.
    std::string wide;
    for (int i = 0; i < 43; ++i)
        wide += "\xE2\x82\xAC";
    // 43 * 3 = 129 bytes, so the byte limit applies although the character limit does not.
    EXPECT_EQ(fromUtf8(wide.c_str()), "");
    EXPECT_EQ(fromUtf8(nullptr), "");
}

TEST(QspiEditorData, ProfileOfThePage) {
    StageRow stages[kProfileStages];
    for (int s = 0; s < kProfileStages; ++s) {
        // The blank and the comma have to be cleaned off for the label to come out as "Stage1".
        stages[s].cells[0] = " Stage" + std::to_string(s) + ",";
        // Cell 1 becomes the colour id, so stage 2 gets 2 + 5 = 7. Cell 2 is the line count, cell
        // 3 the rate and cell 4 the mapping.
        stages[s].cells[1] = std::to_string(s + 5);
        stages[s].cells[2] = s == 3 ? "4" : "x";
        stages[s].cells[3] = "SDR";
        stages[s].cells[4] = "7";
    }
    std::vector<CommandRow> rows = {cmdRow(" EB ", "8", "24", "8", "End"), cmdRow("", "8", "0", "0", "End")};
    QSPIUserProfile p;
    // 15 is the highest profile id accepted, with blanks around it; 16 and -1 are refused below.
    ASSERT_TRUE(buildProfileFromPage(" 15 ", rows, stages, &p));
    EXPECT_EQ(p.profileId, 15);
    EXPECT_EQ(p.commandCount, 2);
    EXPECT_STREQ(p.commands[0].commandValue, "EB");
    EXPECT_STREQ(p.commands[0].dummyBits, "8");
    EXPECT_STREQ(p.commands[1].commandValue, "");
    EXPECT_STREQ(p.commands[2].reportLabel, "label_2"); // rows past the count keep the defaults
    EXPECT_STREQ(p.stageLabels[1], "Stage1");
    EXPECT_EQ(p.stageColorIds[2], 7);
    EXPECT_EQ(p.stageIoLines[0], 0); // as the decimal conversion gives it
    EXPECT_EQ(p.stageIoLines[3], 4);
    EXPECT_EQ(p.stageMappings[0], 7); // not range-checked here
    EXPECT_STREQ(p.stageRates[0], "SDR");

    QSPIUserProfile untouched;
    // A byte pattern fills the whole struct, so the comparison at the end shows a write by one of
    // the refused calls, even a partial one.
    std::memset(&untouched, 0x5A, sizeof untouched);
    QSPIUserProfile q = untouched;
    EXPECT_FALSE(buildProfileFromPage("16", rows, stages, &q));
    EXPECT_FALSE(buildProfileFromPage("-1", rows, stages, &q));
    EXPECT_FALSE(buildProfileFromPage("0", {}, stages, &q));
    EXPECT_FALSE(buildProfileFromPage("0", std::vector<CommandRow>(17, rows[0]), stages, &q));
    std::vector<CommandRow> longValue = rows;
    longValue[1].cells[1] = std::string(16, 'A'); // 16 bytes and no room for the terminator
    EXPECT_FALSE(buildProfileFromPage("0", longValue, stages, &q));
    StageRow longRate[kProfileStages] = {stages[0], stages[1], stages[2], stages[3]};
    // The fault sits in the third stage, after good commands and two good stages, so work done up
    // to that point must not reach the output.
    longRate[2].cells[3] = "12345678";
    EXPECT_FALSE(buildProfileFromPage("0", rows, longRate, &q));
    EXPECT_EQ(std::memcmp(&q, &untouched, sizeof q), 0);
}

TEST(QspiEditorData, BlockValidityWithEitherChecksumWord) {
    uint32_t words[kWordCount] = {};
    writeBuiltInBlock(words);
    EXPECT_TRUE(isFormatBlockValid(words));
    EXPECT_FALSE(isFormatBlockValid(nullptr));
    // Bit 30 of the header word selects the longer block, which moves the checksum from word 27 to
    // word 31.
    for (const bool wide : {false, true}) {
        uint32_t w[kWordCount] = {};
        writeBuiltInBlock(w);
        if (wide)
            w[kFormatHeaderWord] |= 1u << 30;
        const int sum = wide ? 31 : 27;
        // Setting the header bit changes a word of the block, so the checksum is computed again
        // and stored at its new place.
        w[sum] = blockChecksum(w, sum);
        EXPECT_TRUE(isFormatBlockValid(w)) << wide;
        // This is the last word before the checksum, 26 or 30, so a sum that stops one word early
        // is noticed.
        w[sum - 1] ^= 1; // a word the checksum covers
        EXPECT_FALSE(isFormatBlockValid(w)) << wide;
        // The bit is flipped back first, so that the magic word is the one thing wrong in the next
        // check.
        w[sum - 1] ^= 1;
        w[kBlockMagicWord] ^= 1;
        EXPECT_FALSE(isFormatBlockValid(w)) << wide;
    }
}

} // namespace
} // namespace qspi
