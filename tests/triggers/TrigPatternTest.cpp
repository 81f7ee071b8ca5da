// Pattern texts read into bit-pattern records.
#include "triggers/TrigPattern.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TrigPattern, FromText) {
    struct {
        int bits;
        const char* text;
        const char* expected; // the used characters after the call
        bool ok;
    } cases[] = {
        {8, "0Fh", "00001111", true},
        {8, "1010b", "00001010", true},
        {8, "15", "00001111", true},
        {8, "X5h", "XXXX0101", true},
        {8, "1X0b", "000001X0", true},
        {8, " ,fh", "00001111", true},
        {8, "1h 2h", "00010010", true}, // a second value pushes the first to the left
        {6, "3Fh", "111111", true},     // a cut digit keeps its low bits
        {6, "123h", "010010", true},    // digits beyond the width drop at the right
        {4, "10110b", "1011", true},
        {8, "99999999999", "11111111", true}, // saturates at 2147483647
        {40, "1", "0000000000000000000000000000000000000001", true},
        {8, "FF", "XXXXXXXX", false}, // no suffix: decimal
        {8, "12b", "XXXXXXXX", false},
        {8, "G", "XXXXXXXX", false},
        {8, "1h G", "XXXXXXXX", false},
        {8, "", "--------", false},    // unchanged
        {8, " , ", "--------", false}, // nothing but separators
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TrigPattern p;
        std::memset(&p, 0, sizeof p);
        std::memset(p.bits, '-', sizeof p.bits);
        p.bitCount = c.bits;
        EXPECT_EQ(c.ok, patternFromText(&p, c.text, 0));
        EXPECT_EQ(QByteArray(c.expected), QByteArray(p.bits, c.bits));
        if (c.ok || std::strcmp(c.expected, "--------") != 0) {
            for (int i = c.bits; i < 64; ++i)
                ASSERT_EQ('0', p.bits[i]) << i;
        }
    }
    TrigPattern bad{};
    bad.bitCount = 65;
    EXPECT_FALSE(patternFromText(&bad, "1", 0));
    EXPECT_FALSE(patternFromText(nullptr, "1", 0));
}
