// The 10BASE-T1S filter panel's text conversions on their own: an address
// or EtherType as one number and back, and the data tokens and their text.
#include "engine/pa/framework/PAHexTokens.h"
#include "engine/pa/protocols/t1s/XBaseT1SFilterText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(XBaseT1SFilterText, AddressAndEtherTypeValues) {
    struct Case {
        const char* name;
        const char* text;
        // Text that cannot be read gives 0 as well, so the value alone does not tell "0x1A" from a
        // typed 0.
        quint64 value;
        const char* shown;
    } cases[] = {
        {"bytes with blanks", "1A 2B 3C 4D 5E 6F", 0x1A2B3C4D5E6Full, "1A2B3C4D5E6F"},
        {"lower case with dashes", "1a-2b-3c-4d-5e-6f", 0x1A2B3C4D5E6Full, "1A2B3C4D5E6F"},
        {"commas", "1A,2B,3C", 0x1A2B3Cull, "1A2B3C"},
        {"one run", "88b5", 0x88B5, "88B5"},
        {"colons are no separators", "1A:2B:3C", 0, "0"},
        {"a prefix is no digit", "0x1A", 0, "0"},
        {"a sign is no digit", "+1A", 0, "0"},
        {"blanks alone", "   ", 0, "0"},
        {"sixteen digits fit", "FFFFFFFFFFFFFFFF", ~0ull, "FFFFFFFFFFFFFFFF"},
        {"seventeen do not", "1 0000 0000 0000 0000", 0, "0"},
        {"leading zeros go", "00 01", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quint64 v = t1sFilterHexValue(QString::fromLatin1(c.text));
        EXPECT_EQ(c.value, v);
        EXPECT_EQ(QString::fromLatin1(c.shown), t1sFilterHexText(v));
    }
}

// A token ends at a blank or after two characters. In "ABCD 12" the C drops AB, D starts afresh
// and the blank closes it, giving D and 12. A single digit counts only with a blank behind it,
// which is why "-1 5" yields the negated 1 alone.
TEST(XBaseT1SFilterText, DataTokens) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<quint32> words;
        const char* shown;
    } cases[] = {
        {"three bytes", "1A 2B 3C", {0x1A, 0x2B, 0x3C}, "1A 2B 3C "},
        {"lower case and a trailing blank", "1a 2b 3c ", {0x1A, 0x2B, 0x3C}, "1A 2B 3C "},
        {"single digits before blanks", "1 2 3C", {0x1, 0x2, 0x3C}, "1 2 3C "},
        {"a last single digit is dropped", "1A 2B 3", {0x1A, 0x2B}, "1A 2B "},
        {"the same digit padded is not", "1A 2B 03", {0x1A, 0x2B, 0x3}, "1A 2B 3 "},
        {"a third character drops the token", "ABC 12", {0x12}, "12 "},
        {"a fourth starts a new one", "ABCD 12", {0xD, 0x12}, "D 12 "},
        {"a fifth joins it", "ABCDE", {0xDE}, "DE "},
        {"blanks in a row", "  1A   2B  ", {0x1A, 0x2B}, "1A 2B "},
        {"no digits read 0", "ZZ 1G", {0x0, 0x1}, "0 1 "},
        {"a minus negates", "-1 5", {0xFFFFFFFF}, "FFFFFFFF "},
        {"nine bytes keep eight", "01 02 03 04 05 06 07 08 09", {1, 2, 3, 4, 5, 6, 7, 8}, "1 2 3 4 5 6 7 8 "},
        {"eight before a last pair", "1 2 3 4 5 6 7 8 99", {1, 2, 3, 4, 5, 6, 7, 8}, "1 2 3 4 5 6 7 8 "},
        {"empty", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One word more than the parser may fill, so a write past the limit lands in the array and
        // is noticed.
        quint32 words[kPAHexTokensMax + 1];
        std::fill(std::begin(words), std::end(words), 0xEEEEEEEEu);
        const int n = paParseHexTokens(QString::fromLatin1(c.text), words);
        // Stops here on a wrong count, since the loop below indexes the expected words by n.
        ASSERT_EQ(int(c.words.size()), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(c.words[size_t(i)], words[i]) << "word " << i;
        // Words beyond the count keep what they held.
        for (int i = n; i <= kPAHexTokensMax; ++i)
            EXPECT_EQ(0xEEEEEEEEu, words[i]) << "word " << i;
        // Words are shown without padding but each with a blank after it. That last blank matters:
        // "1A 2B 3 " reads back as three words, while "1A 2B 3" would lose the 3.
        EXPECT_EQ(QString::fromLatin1(c.shown), t1sFilterDataText(words, n));
    }
}

} // namespace
