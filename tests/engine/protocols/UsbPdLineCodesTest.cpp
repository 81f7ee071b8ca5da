// USB PD's line code as the plug-in and the PA module each had it, against the
// one both read now: the data symbols both ways and the ordered-set rule of
// each over every mix of K-codes and other symbols.
#include "engine/protocols/usb_pd/UsbPdLineCodes.h"

#include <gtest/gtest.h>

namespace {

// The PA module's tables: the symbol of each nibble, and the nibble of each
// symbol with 0 for what is no data symbol.
const int kOldModuleData[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};
const int kOldModuleNibble[32] = {0, 0, 0, 0, 0, 0, 0,  0,  0, 1, 4,  5,  0,  0,  6, 7,
                                  0, 0, 8, 9, 2, 3, 10, 11, 0, 0, 12, 13, 14, 15, 0, 0};
const int kOldOrderedSets[7][4] = {{24, 24, 24, 17}, {24, 24, 6, 6}, {24, 6, 24, 6}, {24, 25, 25, 6},
                                   {24, 25, 6, 17},  {7, 7, 7, 25},  {7, 24, 7, 6}};

// The module's rule: the first set of which at least three symbols stand in place.
int oldModuleKind(const int* s) {
    for (int k = 0; k < 7; ++k) {
        int same = 0;
        for (int i = 0; i < 4; ++i)
            same += s[i] == kOldOrderedSets[k][i];
        if (same >= 3)
            return k;
    }
    return 7;
}

// The plug-in's rule: the last three in place, or one of them off and the first in place.
int oldPluginKind(const int* r) {
    for (int k = 0; k < 7; ++k) {
        const int* s = kOldOrderedSets[k];
        const int off = (r[1] != s[1]) + (r[2] != s[2]) + (r[3] != s[3]);
        if (off == 0 || (off == 1 && r[0] == s[0]))
            return k;
    }
    return 7;
}

} // namespace

TEST(UsbPdLineCodes, DataSymbolsAsTheOldTables) {
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(kOldModuleData[n], usb_pd::kSymbolOfNibble[n]) << n;
    for (int s = 0; s < 32; ++s) {
        const int nibble = usb_pd::kNibbleOfSymbol[s];
        EXPECT_EQ(kOldModuleNibble[s], nibble == 0xFF ? 0 : nibble) << s;
        if (nibble != 0xFF) {
            EXPECT_EQ(s, usb_pd::kSymbolOfNibble[nibble]) << s;
        }
    }
}

TEST(UsbPdLineCodes, OrderedSetRuleAsBothOldRules) {
    // Every K-code, a data symbol and a value that is no symbol, in every place.
    const int alphabet[] = {usb_pd::kSync1, usb_pd::kSync2, usb_pd::kSync3, usb_pd::kRst1,
                            usb_pd::kRst2,  usb_pd::kEop,   0x1E,           0xFF};
    for (int a : alphabet)
        for (int b : alphabet)
            for (int c : alphabet)
                for (int d : alphabet) {
                    const int s[4] = {a, b, c, d};
                    const uint8_t u[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
                    const int kind = int(usb_pd::classifyOrderedSet(u));
                    ASSERT_EQ(oldModuleKind(s), kind) << a << " " << b << " " << c << " " << d;
                    ASSERT_EQ(oldPluginKind(s), kind) << a << " " << b << " " << c << " " << d;
                }
}
