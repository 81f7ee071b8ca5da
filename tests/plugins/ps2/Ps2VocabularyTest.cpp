// The PS/2 name tables: their sizes, published codes in table order, the
// break codes each set derives, and what no row holds.
#include "engine/protocols/ps2/Ps2Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using ps2::NameTable;

// Pins the PS/2 name tables by row count, by uniqueness of codes and names, and by lookups that
// must hit or miss. Tables are reached through nameTable() by enumerator or through keyTable() by
// set index and make or break, and lookupName() then searches the table it is given. The tests
// share no state and need no order.
TEST(Ps2Vocabulary, TablesHoldTheirRows) {
    const struct {
        NameTable table;
        int rows;
    } kSizes[] = {
        {NameTable::KeyboardCommands, 17}, {NameTable::MouseCommands, 16},   {NameTable::MouseTypes, 3},
        {NameTable::MouseSampleRates, 7},  {NameTable::MouseResolutions, 4}, {NameTable::RepeatRates, 31},
        {NameTable::MakeSet1, 125},        {NameTable::MakeSet2, 125},       {NameTable::MakeSet3, 104},
        {NameTable::BreakSet1, 124},       {NameTable::BreakSet2, 124},      {NameTable::BreakSet3, 104}};
    for (const auto& s : kSizes) {
        SCOPED_TRACE(int(s.table));
        EXPECT_EQ(ps2::tableRows(ps2::nameTable(s.table)), s.rows);
    }
    // Sets 1 and 2 name each key once and give each code once.
    for (NameTable t :
         {NameTable::MakeSet1, NameTable::MakeSet2, NameTable::BreakSet1, NameTable::BreakSet2}) {
        // A repeated code or name would leave its set smaller than the row count. Set 3 is left
        // out because some of its keys share a code, such as 0x4A.
        std::set<uint64_t> codes;
        std::set<std::string> names;
        const ps2::NameEntry* e = ps2::nameTable(t);
        for (int i = 0; i < ps2::tableRows(e); ++i) {
            codes.insert(e[i].code);
            names.insert(e[i].name);
        }
        EXPECT_EQ(int(codes.size()), ps2::tableRows(e)) << int(t);
        EXPECT_EQ(int(names.size()), ps2::tableRows(e)) << int(t);
    }
}

// A key's bytes are packed with the first one sent in the highest place, so E0 2A E0 37 becomes
// 0xE02AE037. Set 1 break codes add 0x80 to the key byte (1D gives 9D), and set 2 puts F0 before
// it (E0 75 gives E0 F0 75). Print Screen also releases its two parts in reverse order.
TEST(Ps2Vocabulary, LookupsByCode) {
    const struct {
        int set; // 0 = another table, then `table`
        bool breakCode;
        NameTable table;
        // Needs 64 bits because the set 2 code of Pause is eight bytes long.
        uint64_t code;
        const char* name;
    } kLookups[] = {
        {1, false, {}, 0x01, "Escape"},
        {1, false, {}, 0x1C, "Enter"},
        {1, false, {}, 0x58, "F12"},
        {1, false, {}, 0xE01D, "Right Ctrl"},
        {1, false, {}, 0xE022, "(Multimedia) Play"},
        {1, false, {}, 0xE02AE037, "Print Screen"},
        {1, false, {}, 0xE11D45E19DC5ull, "Pause"},
        {1, true, {}, 0x81, "Escape"},
        {1, true, {}, 0xE09D, "Right Ctrl"},
        {1, true, {}, 0xE0B7E0AA, "Print Screen"},
        {2, false, {}, 0x1C, "A"},
        {2, false, {}, 0x76, "Escape"},
        {2, false, {}, 0x83, "F7"},
        {2, false, {}, 0xE075, "Up Arrow"},
        {2, false, {}, 0xE034, "(Multimedia) Play / Pause"},
        {2, false, {}, 0xE012E07C, "Print Screen"},
        {2, false, {}, 0xE11477E1F014F077ull, "Pause"},
        {2, true, {}, 0xF01C, "A"},
        {2, true, {}, 0xE0F075, "Up Arrow"},
        {2, true, {}, 0xE0F07CE0F012ull, "Print Screen"},
        {3, false, {}, 0x1C, "A"},
        {3, false, {}, 0x8B, "Left Windows"},
        {3, false, {}, 0x62, "Pause"},
        {3, false, {}, 0x69, "keypad 1"},
        {3, false, {}, 0x4A, "Keypad /"}, // shared with "/": the earlier row names it
        {3, false, {}, 0x4E, "-"},        // shared with "Keypad -"
        {3, true, {}, 0xF04A, "Keypad /"},
        {3, true, {}, 0xF04E, "-"},
        {3, true, {}, 0xF062, "Pause"},
        {0, false, NameTable::KeyboardCommands, 0xFC, "Set Sepcific Key to Make / Release"},
        {0, false, NameTable::MouseCommands, 0xE6, "Set Scalling 1:1"},
        {0, false, NameTable::MouseTypes, 0x03, "Scroll Mouse"},
        {0, false, NameTable::MouseSampleRates, 200, "200"},
        {0, false, NameTable::MouseResolutions, 3, "8 counts/mm"},
        {0, false, NameTable::RepeatRates, 0x14, "5.0"},
        {0, false, NameTable::RepeatRates, 0x16, "4.3"},
    };
    for (const auto& l : kLookups) {
        // Sets are numbered from 1 here but from 0 in keyTable(), so set 2 asks for index 1. With
        // set 0 the breakCode field plays no part.
        const ps2::NameEntry* table = l.set ? ps2::keyTable(l.set - 1, l.breakCode) : ps2::nameTable(l.table);
        // Starting from null makes the string comparison fail if a lookup leaves the pointer
        // unset.
        const char* text = nullptr;
        EXPECT_TRUE(ps2::lookupName(table, l.code, &text)) << std::hex << l.code;
        EXPECT_STREQ(text, l.name) << std::hex << l.code;
    }
}

// A miss returns false but still fills in a printable text, so a caller may show the name without
// testing the result. The first row falls in a hole of the table: 0x14 and 0x16 have repeat rates,
// 0x15 has none.
TEST(Ps2Vocabulary, CodesNoRowHolds) {
    const struct {
        const ps2::NameEntry* table;
        uint64_t code;
    } kMisses[] = {
        {ps2::nameTable(NameTable::RepeatRates), 0x15},
        {ps2::keyTable(0, true), 0xE11D45E19DC5ull}, // Pause has no break code
        {ps2::keyTable(1, true), 0xE11477E1F014F077ull},
        {ps2::keyTable(2, false), 0xE075},            // no extended keys in set 3
        {ps2::keyTable(1, false), 0xE0F075E0F075ull}, // more than one key
        {ps2::nameTable(NameTable::KeyboardCommands), 0xEC},
    };
    for (const auto& m : kMisses) {
        const char* text = nullptr;
        EXPECT_FALSE(ps2::lookupName(m.table, m.code, &text)) << std::hex << m.code;
        EXPECT_STREQ(text, "Not in Table");
    }
    // Indices 0 to 2 are the three sets; the first one past them gives null instead of a table.
    EXPECT_EQ(ps2::keyTable(3, false), nullptr);
}
