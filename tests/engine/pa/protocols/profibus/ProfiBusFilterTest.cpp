// The PROFIBUS record filter over one telegram sequence as the decoder writes
// its "Frame (Hex)" cells: each hide and keep-only flag, telegrams ending at
// their ED row, SC rows, an error row, and row 0 never asked.
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Row 0 (an SD1 start) is kept by the hide pass without asking the filter.
const char* const kRows[] = {
    "SD1 (10)", "DA (02)", "SA (01)",  "FC (49)",  "FCS (4C)", "ED (16)",             // SD1
    "SD2 (68)", "LE (05)", "LEr (05)", "SD2 (68)", "DA (02)",  "FCS (11)", "ED (16)", // SD2
    "SC (E5)",  "",                               // SC, then an "Error SD!!" row with an empty hex cell
    "SD1 (10)", "DA (02)", "ED (16)",             // SD1
    "SD3 (A2)", "DA (02)", "ED (16)",             // SD3
    "SD4 (DC)", "DA (02)", "SA (01)",  "ED (16)", // SD4
};

TEST(ProfiBusFilter, MatchOverATelegramSequence) {
    struct Case {
        const char* what;
        std::vector<int> flags; // blob flag offsets 40..49 set
        const char* kept;       // rows 1.. : k kept, h hidden
    } cases[] = {
        {"no flag", {}, "kkkkkkkkkkkkkkkkkkkkkkkk"},
        {"hide SD1", {40}, "kkkkkkkkkkkkkkhhhkkkkkkk"},
        {"hide SD2, inner SD2 row too", {42}, "kkkkkhhhhhhhkkkkkkkkkkkk"},
        {"hide SD3", {44}, "kkkkkkkkkkkkkkkkkhhhkkkk"},
        {"hide SD4", {46}, "kkkkkkkkkkkkkkkkkkkkhhhh"},
        {"hide SC", {48}, "kkkkkkkkkkkkhkkkkkkkkkkk"},
        {"hide SD2 and SD4", {42, 46}, "kkkkkhhhhhhhkkkkkkkkhhhh"},
        {"keep only SD1: row 0 unseen", {41}, "hhhhhhhhhhhhhhkkkhhhhhhh"},
        {"keep only SD1 and SD3: the first acts", {41, 45}, "hhhhhhhhhhhhhhkkkhhhhhhh"},
        {"keep only SD2", {43}, "hhhhhkkkkkkkhhhhhhhhhhhh"},
        {"keep only SC", {49}, "hhhhhhhhhhhhkhhhhhhhhhhh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProfiBusFilter f(nullptr);
        for (int off : c.flags)
            f.blob().kindFlags[off - 40] = 1;
        f.blob().header.enable = 1;
        std::string got;
        for (size_t i = 1; i < sizeof kRows / sizeof *kRows; ++i)
            got += f.matchText(QString::fromLatin1(kRows[i])) ? 'k' : 'h';
        EXPECT_EQ(got, c.kept);
    }
    // Disabled, the flags do nothing.
    cProfiBusFilter off(nullptr);
    off.blob().kindFlags[2] = 1;
    EXPECT_TRUE(off.matchText("SD2 (68)"));
    EXPECT_TRUE(off.matchText("DA (02)"));
}

TEST(ProfiBusFilter, ABlobOfAnotherSizeIsRefused) {
    cProfiBusFilter f(nullptr);
    ProfiBusFilterBlob b{};
    b.header.size = 52;
    b.header.enable = 1;
    b.kindFlags[4] = 1;
    ASSERT_TRUE(f.setFilter(&b, 0));
    EXPECT_TRUE(f.isEnabled());
    ProfiBusFilterBlob other = b;
    other.header.size = 56;
    other.kindFlags[4] = 0;
    EXPECT_FALSE(f.setFilter(&other, 0));
    EXPECT_EQ(f.blob().kindFlags[4], 1);
    EXPECT_TRUE(f.setFilter(nullptr, 0)); // reset
    EXPECT_EQ(f.blob().header.size, 52);
    EXPECT_FALSE(f.isEnabled());
}

} // namespace
