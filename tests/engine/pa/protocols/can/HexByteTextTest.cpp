// The byte-list texts of the filter panels: typed text to values and back.
#include "engine/pa/protocols/can/HexByteText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row goes from text to values and back, so the second text shows the normal form: upper
// case, single blanks, no leading zero.
TEST(HexByteText, TextToBytesAndBack) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> values;
        const char* shown; // bytesToHexText of the values
    } cases[] = {
        {"lower case, blanks everywhere", "  0a   ff\t 1  ", {0x0A, 0xFF, 0x01}, "A FF 1"},
        {"a token that is not hex is skipped", "12 ZZ 34", {0x12, 0x34}, "12 34"},
        {"nine tokens keep eight", "1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8}, "1 2 3 4 5 6 7 8"},
        {"a bad token still uses one of the eight places",
         "zz 1 2 3 4 5 6 7 8",
         {1, 2, 3, 4, 5, 6, 7},
         "1 2 3 4 5 6 7"},
        {"low byte of a wide item", "1FF", {0xFF}, "FF"},
        {"blank", "   ", {}, ""},
        {"sign and prefix", "-1 0x10", {0x10}, "10"},
    };
    for (const Case& c : cases) {
        // No converted byte can equal -7, since the results lie between 0 and 255; a place still
        // holding it was not written.
        int v[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
        int n = -1;
        hexTextToBytes(c.text, v, &n);
        // Stops here before a wrong count could index past c.values below.
        ASSERT_EQ(n, int(c.values.size())) << c.name;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(v[i], c.values[size_t(i)]) << c.name << " value " << i;
        for (int i = n; i < 8; ++i)
            EXPECT_EQ(v[i], -7) << c.name << ": nothing written past the count";
        // The old text must be replaced even when there are no values, as in the blank row.
        QString out = "old";
        EXPECT_EQ(bytesToHexText(&out, v, n), &out);
        EXPECT_EQ(out, c.shown) << c.name;
    }

    // Without an array to fill the count is 0, although the text holds two items.
    int n = 5;
    hexTextToBytes("1 2", nullptr, &n);
    EXPECT_EQ(n, 0);

    // Ten values are cut to eight; the last one, 0x1AB, keeps only its low byte AB.
    const int ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x1AB};
    QString out;
    EXPECT_EQ(*bytesToHexText(&out, ten, 10), "0 1 2 3 4 5 6 7");
    EXPECT_EQ(*bytesToHexText(&out, ten + 9, 1), "AB");
    EXPECT_EQ(*bytesToHexText(&out, nullptr, 3), "");
    EXPECT_EQ(*bytesToHexText(&out, ten, -1), "");
}

} // namespace
