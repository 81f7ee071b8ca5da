// The EDID description: hand-made base blocks walked into lines and compared
// with the text fixtures in edid_lines.txt, the decode routines on refused
// input, the walk's ends and failures on hand-made rows, and invariants of
// the constant tables.
#include "engine/protocols/edid/EdidSectionTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Block = std::vector<unsigned char>;

// Every character that is not a hex digit is dropped before the digits are paired, so spaces may
// stand anywhere, even inside a byte: "44502 04D" gives 44 50 20 4D. A single digit left over at
// the end is ignored.
std::vector<unsigned char> hex(const std::string& text) {
    std::vector<unsigned char> out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// A digital DisplayPort monitor: a 1920x1080 detailed timing, range limits,
// product name and serial number descriptors.
const char* const kBaseBlock = "00FFFFFFFFFFFF00 0443 3412 04030201 0C1E 0104 A5 3C22 78 3A"
                               "E091A3544C99260F5054 210800 D1C08180 010101010101010101010101"
                               "023A801871382D40582C450056502100001E"
                               "000000FD00384C1E5311000A202020202020"
                               "000000FC0044502 04D4F4E49544F520A2020"
                               "000000FF004131423243330A202020202020"
                               "00 00";

// The offset counts from the start of the block, so 0x36 + 17 is the last byte of the 18-byte
// descriptor that starts at 0x36.
struct Patch {
    int offset;
    const char* bytes;
};

// Patches go in one after another, so a later one wins where two overlap. The caller keeps offset
// plus byte count within the 128 bytes of the base block.
Block makeBlock(std::initializer_list<Patch> patches, bool fixChecksum = true) {
    Block b = hex(kBaseBlock);
    for (const Patch& p : patches) {
        const Block bytes = hex(p.bytes);
        std::copy(bytes.begin(), bytes.end(), b.begin() + p.offset);
    }
    if (fixChecksum) {
        // The last byte is chosen so that all 128 bytes add up to 0 modulo 256. A sum of 0x1234
        // ends in 0x34, so the checksum becomes 0xCC.
        unsigned sum = 0;
        for (int i = 0; i < 127; ++i)
            sum += b[size_t(i)];
        b[127] = static_cast<unsigned char>(-sum & 0xFF);
    }
    return b;
}

std::string render(const EdidLine& l) {
    return l.offset + "|" + l.label + "|" + l.value;
}

// The lines of rows first to last of a decoded block.
std::vector<std::string> sectionLines(const Block& block, int first, int last) {
    EdidDecodeState state;
    std::vector<EdidLine> lines;
    // The whole block is walked in one state even when a single row is wanted, and the slice is
    // cut out afterwards by the offset texts.
    EXPECT_TRUE(edidDecodeBlock(state, block.data(), int(block.size()), &lines));
    char from[8], to[8];
    // For row 15, which starts at 0x48, the slice opens at "0x48" and closes where row 16 starts.
    // The last row has no successor; "0x100" lies behind the block, so its slice runs to the final
    // line.
    std::snprintf(from, sizeof from, "0x%02X", unsigned(EdidSectionTable[first].firstByte));
    std::snprintf(to, sizeof to, "0x%02X",
                  last + 1 < kEdidSectionCount ? unsigned(EdidSectionTable[last + 1].firstByte) : 0x100u);
    std::vector<std::string> out;
    bool inside = false;
    for (const EdidLine& l : lines) {
        // Both checks come before the push, so the line that opens the first row is kept and the
        // one that opens the next row is left out. Lines with an empty offset in between stay with
        // the row they follow.
        if (l.offset == from)
            inside = true;
        if (l.offset == to)
            inside = false;
        if (inside)
            out.push_back(render(l));
    }
    return out;
}

// "## name" opens the lines of one case.
std::map<std::string, std::vector<std::string>> fixtures() {
    std::map<std::string, std::vector<std::string>> out;
    // A file that cannot be opened gives an empty map, and the walk test then stops at its first
    // case with "no fixture".
    std::ifstream in(EDID_FIXTURE);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0)
            name = line.substr(3);
        else if (!name.empty() && !line.empty())
            out[name].push_back(line);
    }
    return out;
}

// The name is also the key into the fixtures, so it must match the "## " heading exactly. Both
// rows are indexes into EdidSectionTable and both are included.
struct WalkCase {
    const char* name;
    Block block;
    int firstRow, lastRow;
    bool tail; // the fixture holds the last lines of the rows only
};

const int D2 = 0x48; // descriptor block 2

TEST(EdidDescription, BlocksWalkIntoTheFixtureLines) {
    // Patches at D2 start with three zero bytes and the tag, such as FD for range limits. In the
    // kHz clock case 63 00 is a little-endian 99 in units of 10 kHz, so 990 kHz, and 3F 0C splits
    // the vertical front porch into 3 above and 3 below: 3 * 16 + 3 = 51.
    const WalkCase cases[] = {
        {"digital", makeBlock({}), 0, 19, false},
        {"analog input", makeBlock({{0x14, "0E"}, {0x18, "0B"}}), 7, 10, false},
        {"model year, landscape, gamma in extension",
         makeBlock({{0x10, "FF1E"}, {0x15, "4F00"}, {0x17, "FF"}}), 4, 9, false},
        {"year only, portrait", makeBlock({{0x10, "001E"}, {0x15, "004F"}}), 4, 8, false},
        {"size unknown", makeBlock({{0x15, "0000"}}), 8, 8, false},
        {"detailed timing: kHz clock, 6-bit porch, analog sync",
         makeBlock({{0x36, "6300"}, {0x36 + 10, "3F0C"}, {0x36 + 17, "0C"}}), 14, 14, false},
        {"digital composite sync with serrations", makeBlock({{0x36 + 17, "14"}}), 14, 14, true},
        {"digital composite sync without serrations", makeBlock({{0x36 + 17, "10"}}), 14, 14, true},
        {"stereo 01b, bit 0 set", makeBlock({{0x36 + 17, "21"}}), 14, 14, true},
        {"stereo 10b, bit 0 clear", makeBlock({{0x36 + 17, "40"}}), 14, 14, true},
        {"range limits: secondary GTF, offsets",
         makeBlock({{D2, "000000FD 0E 384C1E53 11 02 00 1E 28 3412 20 1F"}}), 15, 15, false},
        {"range limits: CVT", makeBlock({{D2, "000000FD 00 384C1E53 11 04 41 0E 78 F8 18 F0 3C"}}), 15, 15,
         false},
        {"range limits only, offset error, clock 0",
         makeBlock({{D2, "000000FD 01 384C1E53 00 01 0A 202020202020"}}), 15, 15, false},
        {"range limits: reserved flags, zero rates",
         makeBlock({{D2, "000000FD 00 0000 1E53 11 05 0A 202020202020"}}), 15, 15, false},
        {"CVT codes 2 to 4 empty", makeBlock({{D2, "000000F8 00 01 1C 28 1A 00 00 00 00 00 00 00 00 00"}}),
         15, 15, false},
        {"CVT codes 2 and 4", makeBlock({{D2, "000000F8 00 01 1C 28 1A FF F4 7F 00 00 00 1C 28 01"}}), 15, 15,
         false},
        {"colour point", makeBlock({{D2, "000000FB 00 01 0C A0 50 4B 02 08 54 56 78 0A 20 20"}}), 15, 15,
         false},
        {"standard timing identifier", makeBlock({{D2, "000000FA 00 D1C0 8180 0101 0101 0101 3100 0A"}}), 15,
         15, false},
        {"colour management", makeBlock({{D2, "000000F9 00 03 1122 3344 5566 7788 99AA BBCC"}}), 15, 15,
         false},
        {"established timings III", makeBlock({{D2, "000000F7 00 0A F0 0F 80 01 C3 5F 000000000000"}}), 15,
         15, false},
        {"dummy", makeBlock({{D2, "00000010 00 0000000000000000000000000000"}}), 15, 15, false},
        {"manufacturer specified", makeBlock({{D2, "00000005 00 0102030405060708090A0B0C0D"}}), 15, 15,
         false},
        {"reserved tag", makeBlock({{D2, "00000011 00 0102030405060708090A0B0C0D"}}), 15, 15, false},
        {"data string", makeBlock({{D2, "000000FE 00 48656C6C6F7F80011F20414243"}}), 15, 15, false},
        {"wrong checksum", makeBlock({}, false), 19, 19, false},
    };
    const auto expected = fixtures();
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = sectionLines(c.block, c.firstRow, c.lastRow);
        const auto it = expected.find(c.name);
        // Filled before the tail is cut, so a failure message shows all lines of the rows.
        std::ostringstream actual;
        for (const std::string& l : lines)
            actual << l << "\n";
        ASSERT_NE(it, expected.end()) << "no fixture; the lines are:\n" << actual.str();
        // Keeps as many lines from the end as the fixture has: 20 lines against 3 lose the first
        // 17. A result shorter than the fixture is left alone and fails the comparison.
        if (c.tail && lines.size() > it->second.size())
            lines.erase(lines.begin(), lines.end() - long(it->second.size()));
        EXPECT_EQ(lines, it->second) << actual.str();
    }
}

TEST(EdidDescription, RoutinesRefuseMissingInputAndWrongWidthsWithoutText) {
    using R = EdidDecodeRoutine;
    // Widths are in bits. One is refused by the routine and one is accepted, so each refused call
    // below has just one wrong argument.
    struct Case {
        R routine;
        int badWidth;
        int goodWidth;
    };
    const Case cases[] = {
        {&EdidDecodeState::decodeManufacturerId, 15, 16}, {&EdidDecodeState::decodeManufactureDate, 8, 16},
        {&EdidDecodeState::decodeScreenSize, 17, 16},     {&EdidDecodeState::decodeGamma, 16, 8},
        {&EdidDecodeState::decodeChromaticity, 17, 10},   {&EdidDecodeState::decodeStandardTiming, 0, 8},
        {&EdidDecodeState::decodeDescriptorBlock, 0, 32}, {&EdidDecodeState::decodeRangeLimits, 0, 18},
        {&EdidDecodeState::decodeChecksum, 0, 8},
    };
    const unsigned char value[kEdidMaxValueBytes] = {0x04, 0x43, 0x10, 0x20, 0};
    for (const Case& c : cases) {
        EdidDecodeState state;
        state.callCount = 1;
        char text[kEdidTextSize];
        // Old text in the buffer shows that a refusal clears it, so that the text of an earlier
        // field cannot appear again.
        std::strcpy(text, "stale");
        EXPECT_EQ((state.*c.routine)(text, kEdidTextSize, value, c.badWidth), -1);
        EXPECT_STREQ(text, "");
        std::strcpy(text, "stale");
        EXPECT_EQ((state.*c.routine)(text, kEdidTextSize, nullptr, c.goodWidth), -1);
        EXPECT_STREQ(text, "");
        EXPECT_EQ((state.*c.routine)(nullptr, kEdidTextSize, value, c.goodWidth), -1);
        EXPECT_EQ((state.*c.routine)(text, -1, value, c.goodWidth), -1);
        // The accepted call comes last and shows that the -1 results above came from the wrong
        // argument. Any result from 0 up will do, because a routine may return a number of its
        // own, as decodeDescriptorBlock does with the kind.
        EXPECT_GE((state.*c.routine)(text, kEdidTextSize, value, c.goodWidth), 0);
    }
}

TEST(EdidDescription, RoutineTextStaysInsideASmallBuffer) {
    EdidDecodeState state;
    const unsigned char value[kEdidMaxValueBytes] = {0x3C, 0x22};
    char text[12];
    std::memset(text, 'x', sizeof text);
    // The routine is told 8 of the 12 bytes, which leaves room for 7 characters and the
    // terminator. Cutting the text is no error, so the result is still 0.
    EXPECT_EQ(state.decodeScreenSize(text, 8, value, 16), 0);
    EXPECT_STREQ(text, "Horizon");
    // The first byte past the stated size must still hold the fill.
    EXPECT_EQ(text[8], 'x');
}

TEST(EdidDescription, FractionsAreWrittenWithAPointInAnyLocale) {
    // When the locale is not installed, setlocale returns null and changes nothing, so the skip
    // needs no restore.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!german)
        GTEST_SKIP() << "no de_DE locale here";
    EdidDecodeState state;
    // The first byte holds the upper eight bits and the second the lower two: 0xA3 * 4 + 3 = 655,
    // and 655 / 1024 = 0.6396484.
    const unsigned char value[kEdidMaxValueBytes] = {0xA3, 0x03};
    char text[kEdidTextSize];
    state.decodeChromaticity(text, kEdidTextSize, value, 10);
    // The locale belongs to the whole process, so it is set back before the check; later tests
    // would otherwise run with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(text, "0.6396484");
}

TEST(EdidDescription, DescriptorKindsFollowTheTag) {
    // From 0xFF down to 0xF7 the kind is 0x100 minus the tag, so 0xF7 gives 9. Tags 0x00 and 0x0F
    // share kind 11, while 0x11 and 0xF6 fall to 12.
    const std::pair<int, int> tags[] = {{0xFF, 1},  {0xFE, 2},  {0xFD, 3},  {0xFC, 4}, {0xFB, 5},
                                        {0xFA, 6},  {0xF9, 7},  {0xF8, 8},  {0xF7, 9}, {0x10, 10},
                                        {0x00, 11}, {0x0F, 11}, {0x11, 12}, {0xF6, 12}};
    for (const auto& t : tags) {
        EdidDecodeState state;
        // The tag is the fourth byte. The first two stay zero, since a pixel clock there would
        // make the block a detailed timing.
        const unsigned char value[kEdidMaxValueBytes] = {0, 0, 0, static_cast<unsigned char>(t.first)};
        char text[kEdidTextSize];
        EXPECT_EQ(state.decodeDescriptorBlock(text, kEdidTextSize, value, 32), t.second) << t.first;
        EXPECT_EQ(state.descriptorKind, t.second);
    }
    EdidDecodeState timing;
    // A kind left over from an earlier descriptor. Clock bytes that are not zero must set it back
    // to 0, or whoever reads the state next would still see 5.
    timing.descriptorKind = 5;
    const unsigned char clock[kEdidMaxValueBytes] = {0x02, 0x3A};
    char text[kEdidTextSize];
    EXPECT_EQ(timing.decodeDescriptorBlock(text, kEdidTextSize, clock, 32), 0);
    EXPECT_EQ(timing.descriptorKind, 0);
}

// Hand-made rows over one byte section (byte 17h of the block, 0x78).
std::vector<EdidLine> walk(const EdidFieldRecord* list, EdidDecodeRoutine decode, bool* ok = nullptr) {
    EdidDecodeState state;
    Block block = makeBlock({});
    state.start(block.data());
    const EdidSectionEntry row = {0x17, 1, list, decode, 0, 0};
    // A line that was there before the walk lets the tests tell a section that drops its own lines
    // from one that clears the whole list.
    std::vector<EdidLine> lines = {{"", "earlier", "line"}};
    const bool result = edidWalkSection(state, row, &lines);
    if (ok)
        *ok = result;
    return lines;
}

TEST(EdidDescription, JumpsThatFindNoTargetEndTheSectionWithoutLines) {
    // None of these can be reached from the jump: 0 is what records without an id carry, 7 belongs
    // to a record in front of the jump, 99 is in no record, and 240 stands behind the end of the
    // list.
    const struct {
        const char* name;
        int target;
    } cases[] = {{"target 0", 0}, {"the first record", 7}, {"no such id", 99}, {"behind the list end", 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EdidFieldRecord list[] = {
            {"first", "%02Xh", 8, 0, nullptr, 0, 0, 7},
            {"jump", "%02Xh", 8, 0, nullptr, EDID_GO_ALWAYS, c.target, 0},
            {"skipped", "%02Xh", 8, 0, nullptr, 0, 0, 0},
            {nullptr, nullptr, kEdidEndList, 0, nullptr, 0, 0, 0},
            {"beyond", "%02Xh", 8, 0, nullptr, 0, 0, 240},
        };
        // Starts false and must come back true: a jump without a target is no failure. Even so,
        // the line of "first", walked before the jump, is dropped.
        bool ok = false;
        const std::vector<EdidLine> lines = walk(list, nullptr, &ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].label, "earlier");
    }
    // A target that exists is taken, and the line text is kept across a
    // label-less record.
    const EdidFieldRecord list[] = {
        {"first", "%02Xh", 8, 0, nullptr, EDID_GO_IF_VALUE, 240, 0},
        {"skipped", "%02Xh", 8, 0, nullptr, 0, 0, 0},
        {nullptr, nullptr, kEdidEndGroup, 0, nullptr, 0, 0, 0},
        {"taken", "%d", 4, 0, nullptr, 0, 0, 240},
        {nullptr, ".%d", 4, 4, nullptr, 0, 0, 0},
        {nullptr, nullptr, kEdidEndList, 0, nullptr, 0, 0, 0},
    };
    // 0x78 is not 0, so the first record jumps to 240, across "skipped" and the group end. Bits
    // count from the top of the byte: start 0 gives 7 and start 4 gives 8. The record without a
    // label adds ".8" to the text so far and yields another line under the same label.
    const std::vector<EdidLine> lines = walk(list, nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(render(lines[1]), "0x17|first|78h");
    EXPECT_EQ(render(lines[2]), "|taken|7");
    EXPECT_EQ(render(lines[3]), "|taken|7.8");
}

TEST(EdidDescription, AFailingRoutineEndsTheBlockAndItsSectionShowsNothing) {
    // The gamma routine wants 8 bits; a 4-bit field makes it fail.
    const EdidFieldRecord list[] = {
        {"shown", "%02Xh", 8, 0, nullptr, EDID_TEXT_ONLY, 0, 0},
        {"gamma", "%s", 4, 0, nullptr, 0, 0, 0},
        {nullptr, nullptr, kEdidEndList, 0, nullptr, 0, 0, 0},
    };
    // Starts true, so the false checked below must come from the walk.
    bool ok = true;
    const std::vector<EdidLine> lines = walk(list, &EdidDecodeState::decodeGamma, &ok);
    EXPECT_FALSE(ok);
    // "shown" stands in front of the failing record and still leaves no line behind.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].label, "earlier");

    EdidDecodeState state;
    std::vector<EdidLine> none;
    // One byte short of a block; the call after it has the right length but no data. Both must
    // fail without adding a line.
    const Block shortBlock(127, 0);
    EXPECT_FALSE(edidDecodeBlock(state, shortBlock.data(), 127, &none));
    EXPECT_FALSE(edidDecodeBlock(state, nullptr, 128, &none));
    EXPECT_TRUE(none.empty());
}

// "%%" prints a percent sign and takes no argument, so "%d %%" counts as 1. A null format counts
// as 0.
int conversions(const char* format) {
    int n = 0;
    for (const char* p = format; p && *p; ++p)
        if (*p == '%') {
            if (p[1] == '%')
                ++p;
            else
                ++n;
        }
    return n;
}

TEST(EdidDescription, TablesCoverTheBlockAndStayInsideTheirLists) {
    // The byte on which the following row has to start. A gap or an overlap between rows shows up
    // as a mismatch, and the final 128 proves that the whole block is covered.
    uint32_t next = 0;
    for (const EdidSectionEntry& row : EdidSectionTable) {
        SCOPED_TRACE(row.firstByte);
        EXPECT_EQ(row.firstByte, next);
        EXPECT_GE(row.byteCount, 1u);
        EXPECT_EQ(row.rowFlags, 0u);
        EXPECT_EQ(row.rowStep, 0);
        next = row.firstByte + row.byteCount;
        int end = 0;
        // The bound ends the search in a list that lacks its end record.
        while (row.fields[end].width != kEdidEndList)
            ASSERT_LT(++end, 1024);
        std::set<int> ids;
        for (int i = 0; i <= end; ++i) {
            const EdidFieldRecord& r = row.fields[i];
            // An id of 0 means none and may repeat. The others must be unique within a list,
            // because a jump finds its target by id.
            if (r.id) {
                EXPECT_TRUE(ids.insert(r.id).second) << "id " << r.id << " twice";
            }
        }
        for (int i = 0; i < end; ++i) {
            const EdidFieldRecord& r = row.fields[i];
            if (r.width < 0)
                continue;
            SCOPED_TRACE(i);
            EXPECT_LE(r.width, 8);
            // Bits are rounded up to whole bytes: 8 bits from bit 4 need (4 + 8 + 7) / 8 = 2
            // bytes, too many for a row of one.
            EXPECT_LE((r.startBit + r.width + 7) / 8, int(row.byteCount));
            EXPECT_LE(conversions(r.valueFormat), 1);
            // The kind of jump sits in the upper four bits, so flags in the lower four do not
            // disturb the comparison.
            const int kind = r.flags & 0xF0;
            if (kind == EDID_GO_IF_VALUE || kind == EDID_GO_IF_REMEMBERED || kind == EDID_GO_ALWAYS) {
                EXPECT_TRUE(ids.count(r.jumpTarget)) << "target " << r.jumpTarget;
                // The record itself is included, so a target has to stand strictly behind its
                // jump. A walk can then only move forward and comes to an end.
                for (int j = 0; j <= i; ++j)
                    EXPECT_NE(row.fields[j].id, r.jumpTarget) << "a jump back";
            }
        }
    }
    EXPECT_EQ(next, 128u);
    EXPECT_EQ(EdidSectionTable[14].fields, edidDescriptorList);
    EXPECT_EQ(EdidSectionTable[17].fields, edidDescriptorList);
}

} // namespace
