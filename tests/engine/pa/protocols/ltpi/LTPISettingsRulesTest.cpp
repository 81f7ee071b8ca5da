// The LTPI settings rules on their own: which probe row shows which lane
// signal, the swap that keeps the rows a permutation, the duty fields and
// the data-pattern condition read from and written as text.
#include "engine/pa/protocols/ltpi/LTPISettingsRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The two arrays are inverse to each other: lanes gives the input of each signal, rows the signal
// of each input from 32 up. In the rotated case signal 3 is on input 32, so row 0 shows 3, and
// signal 0 on input 33 gives row 1 a 0.
TEST(LTPISettingsRules, RowSignalsFollowAPermutationAndFallBackOtherwise) {
    struct Case {
        const char* name;
        qint32 lanes[4];
        int rows[4];
    } cases[] = {
        {"identity", {32, 33, 34, 35}, {0, 1, 2, 3}},
        {"Tx and Rx clocks exchanged", {34, 33, 32, 35}, {2, 1, 0, 3}},
        {"rotated", {33, 34, 35, 32}, {3, 0, 1, 2}},
        {"an input outside the probe", {32, 33, 34, 36}, {0, 1, 2, 3}},
        {"an input below the probe", {31, 33, 34, 35}, {0, 1, 2, 3}},
        {"two signals on one input", {32, 32, 34, 35}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No signal is -1, so a row left unwritten fails, in the fallback cases too.
        int rows[4] = {-1, -1, -1, -1};
        ltpiRowSignals(c.lanes, rows);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(c.rows[r], rows[r]) << "row " << r;
    }
}

TEST(LTPISettingsRules, SwapGivesTheDuplicateTheSendersEarlierSignal) {
    struct Case {
        const char* name;
        int before[4];
        // The row being changed and the signal chosen for it.
        int sender, chosen;
        // The row that held the chosen signal before, or -1 when the choice changes nothing.
        int duplicate;
        int after[4];
    } cases[] = {
        {"Rx CLK onto row 0", {0, 1, 2, 3}, 0, 2, 2, {2, 1, 0, 3}},
        {"Rx DATA onto row 1", {0, 1, 2, 3}, 1, 3, 3, {0, 3, 2, 1}},
        {"after an earlier swap", {2, 1, 0, 3}, 3, 2, 0, {3, 1, 0, 2}},
        {"the signal it had", {0, 1, 2, 3}, 2, 2, -1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rows[4];
        std::memcpy(rows, c.before, sizeof rows);
        // The choice is entered before the call, so the function must find the lost signal itself.
        // In the third case {2, 1, 0, 2} has signal 2 twice and 3 missing, so row 0 gets 3.
        rows[c.sender] = c.chosen;
        EXPECT_EQ(c.duplicate, ltpiResolveSignalSwap(rows, c.sender));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(c.after[r], rows[r]) << "row " << r;
    }
}

TEST(LTPISettingsRules, DutyFieldsPackAndUnpack) {
    const int values[4] = {-1, 3, 0, 2};
    // Start values that packing must replace and not merge into.
    qint32 dec = -7, inc = -7;
    ltpiPackDuty(values, &dec, &inc);
    EXPECT_EQ(1, dec);
    // Slot 1 puts 3 into bits 2 and 3 (0x0C), slot 3 puts 2 into bits 6 and 7 (0x80). Slot 0 is
    // negative and adds only its bit to dec.
    EXPECT_EQ(0x8C, inc);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(values[k], ltpiDutyValue(dec, inc, k)) << "slot " << k;
    // A shortened slot reads -1 whatever its lengthen bits say.
    EXPECT_EQ(-1, ltpiDutyValue(0x4, 0xFF, 2));
}

TEST(LTPISettingsRules, PatternFromTextAndBack) {
    struct Case {
        const char* name;
        quint8 comma;
        const char* text;
        bool tx;
        // Includes the comma, so empty text still gives 1.
        int count;
        quint8 bytes[16];
        // The count modulo 16, plus 0x20 for Tx: three bytes on Tx give 0x23, sixteen give 0x20.
        quint8 countByte;
        const char* tail; // the text shown again
    } cases[] = {
        {"the comma alone", 0xBC, "", true, 1, {0xBC}, 0x21, ""},
        {"blanks only", 0xFC, "   ", false, 1, {0xFC}, 0x01, ""},
        {"0x, a comma, an unreadable part",
         0xDC,
         "0x01, 2 zz 3c",
         false,
         4,
         {0xDC, 0x01, 0x02, 0x3C},
         0x04,
         "01 02 3C"},
        {"upper-case 0X, tabs", 0xBC, "0XA5\t\t7", true, 3, {0xBC, 0xA5, 0x07}, 0x23, "A5 07"},
        {"a long number keeps its low byte",
         0xBC,
         "1FF 123456789ABCDEF01",
         true,
         3,
         {0xBC, 0xFF, 0x01},
         0x23,
         "FF 01"},
        {"signs and a lone 0x are no numbers", 0xBC, "-1 +2 0x 0x0x 5", true, 2, {0xBC, 0x05}, 0x22, "05"},
        {"fifteen after the comma fill the pattern",
         0xBC,
         "1 2 3 4 5 6 7 8 9 A B C D E F",
         true,
         16,
         {0xBC, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         0x20,
         "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
        {"parts past the limit are ignored",
         0xBC,
         "1 2 3 4 5 6 7 8 9 A B C D E F 10 11",
         false,
         16,
         {0xBC, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         0x00,
         "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint8 p[kLTPIPatternSize];
        // Filled with a non-zero value, so bytes the function fails to clear show up in the checks
        // of the header, the unused data and the unused masks.
        std::memset(p, 0xEE, sizeof p);
        EXPECT_EQ(c.count, ltpiStorePattern(p, c.comma, QString::fromLatin1(c.text), c.tx));
        EXPECT_EQ(0, p[0] | p[1] | p[2]);
        EXPECT_EQ(c.countByte, p[3]);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(i < c.count ? c.bytes[i] : 0, p[4 + i]) << "byte " << i;
            EXPECT_EQ(i < c.count ? 0xFF : 0, p[20 + i]) << "mask " << i;
        }
        // Reads the count back from the stored form, where the two sixteen-byte cases have 0 in
        // the low bits.
        EXPECT_EQ(c.count, ltpiPatternCount(p));
        EXPECT_EQ(QString::fromLatin1(c.tail), ltpiPatternTailText(p));
    }
}

TEST(LTPISettingsRules, StoredCountsAsReaderTakesThem) {
    quint8 p[kLTPIPatternSize] = {};
    // An all-zero pattern counts as empty, although count bits of 0 mean sixteen when a filled
    // pattern is stored.
    EXPECT_EQ(0, ltpiPatternCount(p));
    EXPECT_EQ(QString(), ltpiPatternTailText(p));
    // With non-zero count bits the count is taken from them even though no mask byte is set here;
    // 0x20 adds nothing to it.
    p[3] = 0x22;
    p[4] = 0xBC;
    p[5] = 0x7f;
    EXPECT_EQ(2, ltpiPatternCount(p));
    EXPECT_EQ(QStringLiteral("7F"), ltpiPatternTailText(p));
}

} // namespace
