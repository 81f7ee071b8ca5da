// The main-link description has no reader, so these checks are structural:
// places against the folding and placement rules, no overlapping symbols,
// well-formed field lists and value-text arrays, and the table's slots.
#include "engine/pa/protocols/dpaux/MainLinkTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// These values are used both as lane counts and as indexes into a layout set's entries; entries 0
// and 3 hold no rows.
const int kLaneCounts[3] = {1, 2, 4};

// Collects pointers into the static table up to, but without, the end row. The layout must not be
// null and must be closed by a row whose lane is kMainLinkEndLane, or the walk runs off the array.
std::vector<const MainLinkByteRow*> rowsOf(const MainLinkByteRow* layout) {
    std::vector<const MainLinkByteRow*> rows;
    for (const MainLinkByteRow* r = layout; r->lane != kMainLinkEndLane; ++r)
        rows.push_back(r);
    return rows;
}

// Returns the closing row that rowsOf leaves out, so that its own contents can be checked.
const MainLinkByteRow* endOf(const MainLinkByteRow* layout) {
    while (layout->lane != kMainLinkEndLane)
        ++layout;
    return layout;
}

// Derives a row's width from its fields: the highest msbByte plus one. A row whose top field lies
// in byte 1 covers two symbols, and a row with an empty field list still counts as one.
int symbolsOf(const MainLinkByteRow& row) {
    int top = 0;
    for (const MainLinkFieldRecord* f = row.fields; f->endMark == 0; ++f)
        top = std::max<int>(top, f->msbByte);
    return top + 1;
}

// Finds the array by address, not by its texts, so two arrays with equal texts stay distinct. The
// -1 for an unregistered array can never equal the power of two that the caller expects.
int lengthOf(const char* const* texts) {
    for (const MainLinkTextArray& a : mainLinkValueTextArrays())
        if (a.texts == texts)
            return a.count;
    return -1;
}

// Works only for symbol rows that have a layout set, which among the SDP kinds means row 24 and
// up; for a row without one the layouts pointer is null. lanes must be 1, 2 or 4.
const MainLinkByteRow* sdpLayout(int symbolRow, int lanes) {
    return mainLinkSymbolTable()[symbolRow].layouts->entries[lanes].rows;
}

// Compares the whole name, so "DB1" does not find "DB16". Callers that do not test for null rely
// on the row being there.
const MainLinkByteRow* findRow(const MainLinkByteRow* layout, const char* name) {
    for (const MainLinkByteRow* r : rowsOf(layout))
        if (r->name == QLatin1String(name))
            return r;
    return nullptr;
}

} // namespace

TEST(MainLinkTables, NameListSlotsAndSymbolRows) {
    const QString* names = mainLinkSymbolNames();
    EXPECT_EQ(QStringLiteral("Fill S/E"), names[0]);
    EXPECT_EQ(QStringLiteral("[SS SS]"), names[12]);
    EXPECT_EQ(QStringLiteral("INFOFRAME(80h+Audio INFOFRAME Type)"), names[37]);
    EXPECT_EQ(QStringLiteral("DisplayPort RESERVED"), names[39]);
    EXPECT_EQ(QStringLiteral("Unknown"), names[40]);
    for (int i = 0; i < kMainLinkNamedSlots; ++i)
        EXPECT_FALSE(names[i].isEmpty()) << i;
    // Slots past the named ones must be null strings, not merely empty ones, so isNull is used
    // rather than isEmpty.
    for (int i = kMainLinkNamedSlots; i < kMainLinkNameSlots; ++i)
        EXPECT_TRUE(names[i].isNull()) << i;

    const MainLinkSymbolEntry* table = mainLinkSymbolTable();
    const MainLinkLayoutSet* sets = mainLinkLayoutSets();
    for (int i = 0; i < kMainLinkSymbolRows; ++i) {
        EXPECT_EQ(names[i], table[i].name) << i;
        // Equal data pointers show that both QStrings share one buffer; equal text alone would
        // also pass for two separate copies.
        EXPECT_EQ(names[i].constData(), table[i].name.constData())
            << "shares the name list's text, row " << i;
        // 41041h has bits 0, 6, 12 and 18 set, so the product repeats the row number in four
        // six-bit slots. Rows stay below 64, so no slot carries into the next. Row 39 (27h) gives
        // 9E79E7h.
        EXPECT_EQ(uint32_t(i) * 0x41041u, table[i].nameSlots) << i;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(uint32_t(i), (table[i].nameSlots >> (6 * slot)) & 0x3F);
        // Sets are packed without gaps: rows 18 and 19 use sets 0 and 1, and row 24 onwards uses
        // set 2 onwards, so row 31 uses set 9. The remaining rows must have a null pointer.
        const MainLinkLayoutSet* expected = nullptr;
        if (i == 18 || i == 19)
            expected = &sets[i - 18];
        else if (i >= 24)
            expected = &sets[i - 22];
        EXPECT_EQ(expected, table[i].layouts) << i;
        // Row 20 is left out because it has an SDP class, 7, although it has no layout set; the
        // list of numbers below covers it.
        if (i < 24 && i != 20) {
            EXPECT_EQ(-1, table[i].sdpClass) << i;
            EXPECT_EQ(-1, table[i].sdpVariant) << i;
        }
    }
    EXPECT_EQ(0x9E79E7u, table[39].nameSlots);

    struct Numbers {
        int row, sdpClass, sdpVariant;
    };
    const Numbers numbers[] = {{20, 7, -1}, {24, 0, 0}, {25, 1, 0}, {26, 2, 0}, {27, 2, 1},
                               {28, 4, 1},  {29, 5, 1}, {30, 5, 1}, {31, 7, 0}, {36, 7, 0},
                               {37, 8, 0},  {38, 9, 0}, {39, 10, 0}};
    for (const Numbers& n : numbers) {
        EXPECT_EQ(n.sdpClass, table[n.row].sdpClass) << n.row;
        EXPECT_EQ(n.sdpVariant, table[n.row].sdpVariant) << n.row;
    }
    // Kinds sharing a name differ in their layout sets.
    EXPECT_EQ(table[26].name, table[27].name);
    // The set holds addresses, so a count of six proves that rows 31 to 36, alike in name and
    // class, each point to a different layout set.
    std::set<const MainLinkLayoutSet*> vsc;
    for (int i = 31; i <= 36; ++i) {
        EXPECT_EQ(QStringLiteral("VSC SDP(07h)"), table[i].name);
        EXPECT_EQ(7, table[i].sdpClass);
        vsc.insert(table[i].layouts);
    }
    EXPECT_EQ(6u, vsc.size());
}

TEST(MainLinkTables, LayoutSetEntriesAndEndRows) {
    const MainLinkByteRow& end = mainLinkEndRow();
    EXPECT_EQ(kMainLinkEndLane, end.lane);
    EXPECT_EQ(0, end.position);
    EXPECT_EQ(nullptr, end.fields);
    EXPECT_EQ(1, end.wholeByte);
    EXPECT_TRUE(end.name.isNull());

    const MainLinkLayoutSet* sets = mainLinkLayoutSets();
    std::set<const MainLinkByteRow*> layouts;
    // Entry 5 closes the entry list by pointing at the shared end row, whereas a layout ends in a
    // closing row of its own. The two differ in their strings: null in the shared row, empty but
    // not null in the others.
    for (int s = 0; s < kMainLinkLayoutSets; ++s) {
        const MainLinkLayoutEntry* e = sets[s].entries;
        EXPECT_EQ(nullptr, e[0].rows);
        EXPECT_EQ(nullptr, e[3].rows);
        EXPECT_EQ(&end, e[5].rows);
        EXPECT_TRUE(e[5].label.isNull());
        for (int i = 0; i < 5; ++i) {
            // isEmpty is true for a null QString as well, so both checks are needed to pin down a
            // label that is empty but not null.
            EXPECT_FALSE(e[i].label.isNull()) << s;
            EXPECT_TRUE(e[i].label.isEmpty()) << s;
        }
        for (int lanes : kLaneCounts) {
            ASSERT_NE(nullptr, e[lanes].rows);
            layouts.insert(e[lanes].rows);
            const MainLinkByteRow* last = endOf(e[lanes].rows);
            EXPECT_EQ(0, last->position);
            EXPECT_EQ(nullptr, last->fields);
            EXPECT_FALSE(last->name.isNull());
            EXPECT_TRUE(last->name.isEmpty());
            // Closing rows follow their layout's kind: wholeByte is 0 in the first two sets and 1
            // in the SDP sets.
            EXPECT_EQ(s < 2 ? 0 : 1, last->wholeByte) << s;
        }
    }
    // 18 sets times three lane counts makes 54, so no two of them may share a layout array, even
    // where the contents are equal.
    EXPECT_EQ(54u, layouts.size());
}

// Every layout: rows on lanes that exist, and no symbol claimed twice.
TEST(MainLinkTables, NoTwoRowsOverlapAtAnyLaneCount) {
    const MainLinkLayoutSet* sets = mainLinkLayoutSets();
    for (int s = 0; s < kMainLinkLayoutSets; ++s)
        for (int lanes : kLaneCounts) {
            // Starts empty for each layout, since the same place may be used again at another lane
            // count or in another set.
            std::set<std::pair<int, int>> taken;
            for (const MainLinkByteRow* r : rowsOf(sets[s].entries[lanes].rows)) {
                EXPECT_LT(r->lane, lanes) << "set " << s;
                // A row claims one place per symbol, not just its first. The two-symbol HSP row at
                // position 7 takes 7 and 8, and a row starting at 8 on that lane would make
                // insert() report false.
                for (int k = 0; k < symbolsOf(*r); ++k)
                    EXPECT_TRUE(taken.insert({r->lane, r->position + k}).second)
                        << "set " << s << ", " << lanes << " lanes, lane " << r->lane << " position "
                        << r->position + k;
            }
        }
}

TEST(MainLinkTables, FieldListsAndValueTexts) {
    const MainLinkLayoutSet* sets = mainLinkLayoutSets();
    for (const MainLinkTextArray& a : mainLinkValueTextArrays())
        for (int v = 0; v < a.count; ++v)
            ASSERT_NE(nullptr, a.texts[v]);
    EXPECT_STREQ("", mainLinkEmptyTexts[0]);
    EXPECT_EQ(nullptr, mainLinkEmptyTexts[1]);

    for (int s = 0; s < kMainLinkLayoutSets; ++s)
        for (int lanes : kLaneCounts)
            for (const MainLinkByteRow* r : rowsOf(sets[s].entries[lanes].rows)) {
                // Declared outside the loop because the checks after it read the closing record on
                // which f stops.
                const MainLinkFieldRecord* f = r->fields;
                for (; f->endMark == 0; ++f) {
                    SCOPED_TRACE(std::string(f->name) + " in " + r->name.toStdString());
                    EXPECT_GE(f->msbByte, f->lsbByte);
                    EXPECT_TRUE(f->msbBit >= 0 && f->msbBit <= 7 && f->lsbBit >= 0 && f->lsbBit <= 7);
                    // Compares absolute bit numbers, as a field that crosses bytes may have msbBit
                    // below lsbBit: byte 1 bit 0 down to byte 0 bit 7 is 8 against 7 and is valid.
                    EXPECT_GE(8 * f->msbByte + f->msbBit, 8 * f->lsbByte + f->lsbBit);
                    if (!f->matchFlag) {
                        EXPECT_EQ(0u, f->matchValue);
                    }
                    // The cast matters where char is signed: a byte of 80h or more would be
                    // negative there and pass the comparison.
                    for (const char* c = f->name; *c; ++c)
                        EXPECT_LT(static_cast<unsigned char>(*c), 0x80u);
                    // The address of mainLinkEmptyTexts marks a field without value texts, so the
                    // length rule below does not apply to it.
                    if (f->valueTexts == mainLinkEmptyTexts)
                        continue;
                    EXPECT_EQ(f->msbByte, f->lsbByte);
                    // A value indexes its text array directly, so the array needs one text for
                    // each value the field can hold: bits 7:4 need 16, a full byte 256.
                    EXPECT_EQ(1 << (f->msbBit - f->lsbBit + 1), lengthOf(f->valueTexts));
                }
                EXPECT_EQ(-1, f->endMark);
                EXPECT_EQ(-1, f->msbByte);
                EXPECT_EQ(-1, f->lsbByte);
                EXPECT_EQ(-1, f->msbBit);
                EXPECT_EQ(-1, f->lsbBit);
                // The closing record has -1 in its position members and all bits set in the mask,
                // while the code and match members stay 0. A reader of the list should stop on
                // endMark and not on one of these.
                EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, f->valueMask);
                EXPECT_EQ(0u, f->displayCode);
                EXPECT_STREQ("", f->name);
                EXPECT_EQ(mainLinkEmptyTexts, f->valueTexts);
                EXPECT_EQ(0u, f->matchFlag);
                EXPECT_EQ(0u, f->matchValue);
            }

    // The three variants of a kind describe the same bytes with the same lists;
    // only the four-lane PSR layout has rows of its own.
    for (int s = 0; s < kMainLinkLayoutSets; ++s) {
        const auto one = rowsOf(sets[s].entries[1].rows);
        for (int lanes : {2, 4}) {
            // Set 9 belongs to symbol row 31. Its four-lane layout has 48 rows against 28 on one
            // lane, so a comparison by index would fail.
            if (s == 2 + 31 - 24 && lanes == 4)
                continue;
            auto other = rowsOf(sets[s].entries[lanes].rows);
            ASSERT_EQ(one.size(), other.size()) << s;
            // Brings the two-lane rows into one-lane order by looking up each row's field list. A
            // list unknown to the one-lane layout sorts to the end and then fails the comparison
            // below.
            if (s == 1 && lanes == 2) // the two-lane MSA lists lane 0 first
                std::stable_sort(other.begin(), other.end(),
                                 [&](const MainLinkByteRow* a, const MainLinkByteRow* b) {
                                     auto at = [&](const MainLinkByteRow* r) {
                                         for (size_t i = 0; i < one.size(); ++i)
                                             if (one[i]->fields == r->fields)
                                                 return i;
                                         return one.size();
                                     };
                                     return at(a) < at(b);
                                 });
            for (size_t i = 0; i < one.size(); ++i) {
                // Compares addresses: the lane variants must use the very same field list, not a
                // copy with equal contents.
                EXPECT_EQ(one[i]->fields, other[i]->fields) << s << " row " << i;
                EXPECT_EQ(one[i]->name, other[i]->name);
                EXPECT_EQ(one[i]->wholeByte, other[i]->wholeByte);
            }
        }
    }
}

TEST(MainLinkTables, BsDataAndMsaPlaces) {
    const MainLinkLayoutSet* sets = mainLinkLayoutSets();
    for (int lanes : kLaneCounts) {
        const auto rows = rowsOf(sets[0].entries[lanes].rows);
        ASSERT_EQ(3u, rows.size());
        // These three symbols stay on lane 0 at positions 0 to 2 whatever the lane count; more
        // lanes do not spread them.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(0, rows[i]->lane);
            EXPECT_EQ(i, rows[i]->position);
            EXPECT_EQ(0, rows[i]->wholeByte);
        }
        EXPECT_STREQ("HDCP SYNC DETECT", rows[0]->fields[0].name);
        EXPECT_EQ(5, rows[0]->fields[0].msbBit);
        EXPECT_STREQ("VerticalBlanking_Flag", rows[0]->fields[5].name);
        EXPECT_STREQ("Maud", rows[2]->fields[0].name);
    }
    // The contents are alike, yet each lane count still has an array of its own.
    EXPECT_NE(sets[0].entries[1].rows, sets[0].entries[2].rows);

    // The listed places: name, four lanes, two lanes, one lane.
    struct Place {
        const char* field;
        int l4, p4, l2, p2, p1;
    };
    // The columns follow from folding four lanes of nine symbols. On one lane the position is 9 *
    // l4 + p4: Hwidth gives 9 * 2 + 3 = 21. On two lanes the lane is l4 % 2 and the position p4 +
    // 9 * (l4 / 2): Hwidth lands on lane 0 at 12, Nvid on lane 1 at 12.
    const Place places[12] = {
        {"Mvid", 0, 0, 0, 0, 0},   {"Htotal", 0, 3, 0, 3, 3},   {"Vtotal", 0, 5, 0, 5, 5},
        {"HSP", 0, 7, 0, 7, 7},    {"Hstart", 1, 3, 1, 3, 12},  {"Vstart", 1, 5, 1, 5, 14},
        {"VSP", 1, 7, 1, 7, 16},   {"Hwidth", 2, 3, 0, 12, 21}, {"Vheight", 2, 5, 0, 14, 23},
        {"Nvid", 3, 3, 1, 12, 30}, {"MISC0", 3, 6, 1, 15, 33},  {"MISC1", 3, 7, 1, 16, 34},
    };
    // Two lanes list all of lane 0 before lane 1, so Hwidth and Vheight come ahead of Hstart.
    const char* twoLaneOrder[12] = {"Mvid",   "Htotal", "Vtotal", "HSP",  "Hwidth", "Vheight",
                                    "Hstart", "Vstart", "VSP",    "Nvid", "MISC0",  "MISC1"};
    const auto four = rowsOf(sets[1].entries[4].rows);
    const auto two = rowsOf(sets[1].entries[2].rows);
    const auto one = rowsOf(sets[1].entries[1].rows);
    ASSERT_EQ(12u, four.size());
    ASSERT_EQ(12u, two.size());
    ASSERT_EQ(12u, one.size());
    for (int i = 0; i < 12; ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(p.field);
        EXPECT_STREQ(p.field, four[i]->fields[0].name);
        EXPECT_STREQ(p.field, one[i]->fields[0].name);
        EXPECT_STREQ(twoLaneOrder[i], two[i]->fields[0].name);
        EXPECT_EQ(p.l4, four[i]->lane);
        EXPECT_EQ(p.p4, four[i]->position);
        EXPECT_EQ(0, one[i]->lane);
        EXPECT_EQ(p.p1, one[i]->position);
        // Searched by field name because index i means a different row in the two-lane order.
        const MainLinkByteRow* r2 = nullptr;
        for (const MainLinkByteRow* r : two)
            if (std::strcmp(r->fields[0].name, p.field) == 0)
                r2 = r;
        ASSERT_NE(nullptr, r2);
        EXPECT_EQ(p.l2, r2->lane);
        EXPECT_EQ(p.p2, r2->position);
    }
    // "HSP" is the top bit of the first of the row's two symbols.
    EXPECT_EQ(1, four[3]->fields[0].msbByte);
    EXPECT_EQ(7, four[3]->fields[0].lsbBit);
    EXPECT_EQ(1u, four[3]->fields[0].valueMask);
    EXPECT_STREQ("HSW", four[3]->fields[1].name);
    EXPECT_EQ(0x0Au, four[1]->fields[0].displayCode);
}

// Every SDP row checked against the places the rule lists, by byte.
TEST(MainLinkTables, SdpPlacementOverKindsAndLaneCounts) {
    // The listed places of header, data and parity bytes per lane count.
    auto headerPlace = [](int k, int lanes) { return std::make_pair(k % lanes, 2 * (k / lanes)); };
    // Data bytes travel in groups of four with a parity byte behind them, so groups on one lane
    // start five symbols apart. The first start skips header and parity: 8 symbols on one lane, 4
    // on two, 2 on four. Group 5 on four lanes is lane 1, position 2 + 5 * 1 = 7.
    auto groupStart = [](int g, int lanes) {
        const int start[3] = {8 + 5 * g, 4 + 5 * (g / 2), 2 + 5 * (g / 4)};
        return std::make_pair(g % lanes, start[lanes == 1 ? 0 : lanes == 2 ? 1 : 2]);
    };
    // Parity bytes 0 to 3 sit right behind their header bytes; from 4 on, each closes data group k
    // - 4. PB10 on one lane closes group 6: 8 + 30 + 4 = 42.
    auto parityPlace = [&](int k, int lanes) {
        if (k < 4) {
            auto p = headerPlace(k, lanes);
            return std::make_pair(p.first, p.second + 1);
        }
        auto p = groupStart(k - 4, lanes);
        return std::make_pair(p.first, p.second + 4);
    };

    struct Kind {
        int row, rows, rowsFourLanes;
    };
    // The second number differs from the first only for row 31, whose four-lane layout gives all
    // 32 data bytes a row: 4 header, 32 data and 12 parity rows make 48.
    const Kind kinds[] = {{24, 44, 44}, {25, 18, 18}, {26, 24, 24}, {27, 24, 24}, {28, 28, 28}, {29, 24, 24},
                          {30, 28, 28}, {31, 28, 48}, {32, 28, 28}, {33, 28, 28}, {34, 28, 28}, {35, 28, 28},
                          {36, 28, 28}, {37, 44, 44}, {38, 44, 44}, {39, 44, 44}};
    for (const Kind& kind : kinds)
        for (int lanes : kLaneCounts) {
            SCOPED_TRACE("symbol row " + std::to_string(kind.row) + ", lanes " + std::to_string(lanes));
            const auto rows = rowsOf(sdpLayout(kind.row, lanes));
            ASSERT_EQ(size_t(lanes == 4 ? kind.rowsFourLanes : kind.rows), rows.size());
            const bool psrFour = kind.row == 31 && lanes == 4;
            // Counts the audio channel rows met so far. Their place follows from their order in
            // the layout, not from their name, so this must restart at 0 for every layout.
            int channel = 0;
            for (size_t i = 0; i < rows.size(); ++i) {
                const MainLinkByteRow& r = *rows[i];
                const std::string name = r.name.toStdString();
                SCOPED_TRACE(name);
                std::pair<int, int> want;
                // This branch comes first because these data rows have descriptive names that the
                // prefix tests below would not recognise. Index 6 is data byte 2, which lands on
                // lane 0 at 2 + 2 = 4.
                if (psrFour && i >= 4 && i < 36) {
                    const int d = int(i) - 4;
                    auto g = groupStart(d / 4, lanes);
                    want = {g.first, g.second + d % 4};
                } else if (name.rfind("HB", 0) == 0) {
                    want = headerPlace(std::stoi(name.substr(2)), lanes);
                } else if (name.rfind("PB", 0) == 0) {
                    const int k = std::stoi(name.substr(2));
                    // The row name is padded to "PB09" except in the four-lane layout of row 31,
                    // while the field inside it is "PB9" in both cases. std::stoi reads "09" as
                    // decimal 9.
                    EXPECT_EQ(k == 9 ? (psrFour ? "PB9" : "PB09") : "PB" + std::to_string(k), name);
                    EXPECT_STREQ(k == 9 ? "PB9" : name.c_str(), r.fields[0].name);
                    EXPECT_EQ(1, r.wholeByte);
                    want = parityPlace(k, lanes);
                } else if (name.rfind("DB", 0) == 0) {
                    int d = std::stoi(name.substr(2));
                    // In this kind the number in the name counts rows, not bytes. "DB1" stands at
                    // data byte 16, group 4, which on four lanes is lane 0, position 7.
                    if (kind.row == 25)
                        d = d == 0 ? 0 : 16; // the two three-symbol rows
                    auto g = groupStart(d / 4, lanes);
                    want = {g.first, g.second + d % 4};
                } else {
                    // Anything else must be an audio channel row. The check is fatal so that an
                    // unexpected name does not advance the channel counter and disturb the rows
                    // after it.
                    ASSERT_EQ('S', name[0]);
                    want = groupStart(channel++, lanes);
                    EXPECT_EQ(4, symbolsOf(r));
                }
                EXPECT_EQ(want.first, r.lane);
                EXPECT_EQ(want.second, r.position);
            }
        }

    // Places the rule lists as a check.
    struct Check {
        int row, lanes;
        const char* name;
        int lane, position;
    };
    // Written out as numbers rather than computed, so a mistake in the place helpers cannot
    // confirm itself here. DB23 on four lanes is byte 3 of group 5: lane 1, position 7 + 3 = 10.
    const Check checks[] = {{24, 1, "DB27", 0, 41}, {24, 1, "PB10", 0, 42}, {24, 1, "PB11", 0, 47},
                            {37, 4, "DB23", 1, 10}, {37, 4, "PB09", 1, 11}, {28, 2, "DB1", 0, 5},
                            {28, 2, "DB4", 1, 4},   {29, 1, "HB1", 0, 2},   {29, 1, "DB0", 0, 8},
                            {29, 1, "PB11", 0, 47}, {25, 4, "DB1", 0, 7}};
    for (const Check& c : checks) {
        const MainLinkByteRow* r = findRow(sdpLayout(c.row, c.lanes), c.name);
        ASSERT_NE(nullptr, r) << c.name;
        EXPECT_EQ(c.lane, r->lane) << c.row << " " << c.name;
        EXPECT_EQ(c.position, r->position) << c.row << " " << c.name;
    }
    // Group 7 would start at 8 + 35 = 43, so data bytes 28 to 31 have no rows in this layout,
    // while their parity byte PB11 still sits at 47.
    for (const MainLinkByteRow* r : rowsOf(sdpLayout(24, 1)))
        EXPECT_TRUE(r->position < 43 || r->position > 46) << r->name.toStdString();
    for (const MainLinkByteRow* r : rowsOf(sdpLayout(29, 1)))
        EXPECT_EQ(0, r->lane);
}

TEST(MainLinkTables, SdpTextsAndSharedLists) {
    // Plain data rows: named after the row in the 44-row kinds, "HB0" elsewhere.
    EXPECT_STREQ("DB27", findRow(sdpLayout(39, 1), "DB27")->fields[0].name);
    const MainLinkFieldRecord* plain = findRow(sdpLayout(28, 1), "DB5")->fields;
    EXPECT_STREQ("HB0", plain[0].name);
    // Equal addresses mean that one list serves the plain rows of all these kinds. A change to it
    // for one kind shows up in the others.
    for (int row : {29, 30, 31, 32, 36})
        EXPECT_EQ(plain, findRow(sdpLayout(row, 2), "DB7")->fields) << row;

    // The two audio stream kinds share their header lists.
    for (const char* hb : {"HB0", "HB1", "HB2", "HB3"})
        EXPECT_EQ(findRow(sdpLayout(26, 1), hb)->fields, findRow(sdpLayout(27, 1), hb)->fields);
    // The same header lists lead to different channel rows: row 27 numbers channels up to S0_Ch8
    // where row 26 goes on to S3_Ch2.
    EXPECT_NE(nullptr, findRow(sdpLayout(27, 1), "S0_Ch8"));
    EXPECT_NE(nullptr, findRow(sdpLayout(26, 1), "S3_Ch2"));
    const MainLinkFieldRecord* channel = findRow(sdpLayout(26, 4), "S0_Ch1")->fields;
    EXPECT_STREQ("Audio sample word ", channel[6].name);
    EXPECT_STREQ("Sample information is present", channel[0].valueTexts[1]);
    EXPECT_STREQ("8-channel layout", channel[1].valueTexts[3]);
    const MainLinkFieldRecord* hb2 = findRow(sdpLayout(26, 1), "HB2")->fields;
    EXPECT_STREQ("64? sample frequency", hb2[0].valueTexts[0]);
    EXPECT_STREQ("32-channel", hb2[1].valueTexts[16]);

    const MainLinkFieldRecord* info = findRow(sdpLayout(37, 1), "HB1")->fields;
    EXPECT_STREQ("80h", info[0].valueTexts[1]);
    EXPECT_EQ(27u, info[1].matchValue);
    EXPECT_EQ(1u, info[1].matchFlag);

    // Same texts, two arrays.
    const MainLinkFieldRecord* interleave = findRow(sdpLayout(34, 1), "DB0")->fields;
    const MainLinkFieldRecord* sideBySide = findRow(sdpLayout(35, 1), "DB0")->fields;
    // Since lengthOf looks arrays up by address, both arrays have to be registered even though
    // their texts agree.
    EXPECT_NE(interleave[0].valueTexts, sideBySide[0].valueTexts);
    for (int v = 0; v < 16; ++v)
        EXPECT_STREQ(interleave[0].valueTexts[v], sideBySide[0].valueTexts[v]);
    EXPECT_EQ(4u, sideBySide[1].matchValue);

    // Picked by index because of the descriptive names: four header rows come first, so index 6 is
    // data byte 2 and index 35 is data byte 31.
    const auto psr4 = rowsOf(sdpLayout(31, 4));
    EXPECT_EQ(QStringLiteral("CRC_VALUE for R or Cr[7:0]"), psr4[6]->name);
    EXPECT_EQ(0x11u, psr4[6]->fields[0].displayCode);
    EXPECT_EQ(QStringLiteral("DB31(RESERVED)"), psr4[35]->name);
    const MainLinkByteRow* db16 = findRow(sdpLayout(31, 4), "DB16");
    ASSERT_NE(nullptr, db16);
    EXPECT_EQ(0, db16->wholeByte);
    const char* const* colorimetry = db16->fields[1].valueTexts;
    EXPECT_STREQ("", db16->fields[1].name);
    // The field spans a whole byte, so all 256 values need a text, including the reserved ones up
    // to FFh.
    EXPECT_EQ(256, lengthOf(colorimetry));
    // The eight texts at 10h to 17h repeat at 20h and at 30h. The text checked at 22 (16h)
    // therefore also stands at 38 and 54, and an edit to one block has to be made in all three.
    for (int v = 16; v < 24; ++v) {
        EXPECT_STREQ(colorimetry[v], colorimetry[v + 16]);
        EXPECT_STREQ(colorimetry[v], colorimetry[v + 32]);
    }
    EXPECT_STREQ("BT2020YcCbcCrc", colorimetry[22]);
    EXPECT_STREQ("Reserved", colorimetry[47]);
    EXPECT_STREQ("DICOM Part 14 Grayscale Display Function", colorimetry[64]);
    EXPECT_STREQ("Custom Color Profile", colorimetry[80]);
    EXPECT_STREQ("Reserved", colorimetry[255]);
    EXPECT_STREQ("Game.", findRow(sdpLayout(31, 4), "DB18")->fields[0].valueTexts[4]);
}
