// Pattern texts read into bit-pattern records.
#include "engine/triggers/TrigPattern.h"
#include "engine/triggers/TrigPatternText.h"

#include <gtest/gtest.h>

#include <QString>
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

// A text read into a pattern and printed back: the forms the edits show.
TEST(TrigPattern, ReadAndPrint) {
    struct {
        int bits;
        const char* text;
        bool ok;
        const char* pattern;
        int radix;
        const char* printed;
    } const cases[] = {
        {8, "FFH", true, "11111111", 16, "FFh"},
        {8, "XFH", true, "XXXX1111", 16, "XFh"},
        {4, "1X0B", true, "01X0", 16, "01X0b"}, // a digit mixing X and bits prints in binary
        {8, "255", true, "11111111", 10, "255"},
        {8, "256", true, "00000000", 10, "0"}, // bits above the width drop
        {8, "1G", true, "00000001", 10, "1"},  // reading stops at a character of no token
        {4, "12H", true, "0001", 16, "1h"},    // digits beyond the width drop at the right
        {8, "0h", true, "00000000", 16, "00h"},
        {8, "h", true, "00000000", 2, "00000000b"}, // a bare mark places no bits
        {8, "XXh", true, "XXXXXXXX", 10, "0"},      // don't-care counts as 0 in decimal
        {8, "0X000001b", true, "0X000001", 10, "0X000001b"},
        {5, "X2h", true, "X0010", 16, "X2h"},
        {6, "3Fh", true, "111111", 16, "3Fh"},
        {1, "1", true, "1", 10, "1"},
        {1, "Xb", true, "X", 16, "Xh"},
        {32, "80000000h", true, "10000000000000000000000000000000", 10, "-2147483648"},
        {64, "123456789ABCDEF0h", true, "0001001000110100010101100111100010011010101111001101111011110000",
         16, "123456789ABCDEF0h"},
        {64, "FFFFFFFFFFFFFFFFh", true, "1111111111111111111111111111111111111111111111111111111111111111",
         10, "-1"},
        {8, "5h", true, "00000101", 7, ""}, // no such radix: nothing printed
        {8, "Q", false, "XXXXXXXX", 16, "XXh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TrigPattern p;
        std::memset(&p, 0, sizeof p);
        p.bitCount = c.bits;
        EXPECT_EQ(c.ok, patternFromText(&p, c.text, 0));
        EXPECT_EQ(QByteArray(c.pattern), QByteArray(p.bits, c.bits));
        char text[72];
        std::memset(text, '#', sizeof text);
        EXPECT_TRUE(patternToText(p, text, c.radix));
        EXPECT_STREQ(text, c.printed);
    }
    TrigPattern none{};
    none.bitCount = 0;
    char text[8];
    patternToText(none, text, 2);
    EXPECT_STREQ(text, "b");
    patternToText(none, text, 16);
    EXPECT_STREQ(text, "h");
}

// Hand-made patterns into text in every radix: groups cut from the right,
// one mixed group turning the whole text binary, the narrowest and widest
// widths, and the decimal text of no bits at all, "0".
TEST(TrigPattern, ToText) {
    const QByteArray lowBit32 = QByteArray("1") + QByteArray(31, '0');
    const QByteArray wide =
        QByteArray(8, '1') + QByteArray(24, 'X') + QByteArray("0001") + QByteArray(28, '0');
    struct {
        QByteArray bits;
        int radix;
        const char* text;
    } const cases[] = {
        {"00011010", 16, "1Ah"},
        {"00011010", 10, "26"},
        {"00011010", 2, "00011010b"},
        {"XXXX0001", 16, "X1h"},
        {"XXXX0001", 10, "1"},
        {"X0010", 16, "X2h"}, // a first group of one character
        {"111111", 16, "3Fh"},
        {"XXXXXXXX", 16, "XXh"},
        {"XXXXXXXX", 10, "0"},
        {"XXXXXXXX", 2, "XXXXXXXXb"},
        {"0X000001", 10, "0X000001b"}, // one mixed group, whatever the radix
        {"0X000001", 16, "0X000001b"},
        {"0XX1", 2, "0XX1b"},
        {"1010", 10, "10"},
        {"xxxx0001", 16, "01h"}, // only the upper-case X is don't care
        {"0", 10, "0"},
        {"1", 10, "1"},
        {"X", 16, "Xh"},
        {"X", 10, "0"},
        {lowBit32, 10, "-2147483648"},
        {QByteArray(64, '1'), 16, "FFFFFFFFFFFFFFFFh"},
        {wide, 16, "FFXXXXXX10000000h"},
        {wide, 10, "268435456"}, // the last 32 bits only
        {"", 2, "b"},
        {"", 16, "h"},
        {"", 10, "0"},
        {"0101", 8, ""}, // no such radix
        {"01X0", 8, "01X0b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits.constData());
        SCOPED_TRACE(c.radix);
        TrigPattern p;
        std::memset(&p, 0, sizeof p);
        std::memset(p.bits, 'X', sizeof p.bits);
        std::memcpy(p.bits, c.bits.constData(), size_t(c.bits.size()));
        p.bitCount = c.bits.size();
        char text[66];
        std::memset(text, '#', sizeof text);
        EXPECT_TRUE(patternToText(p, text, c.radix));
        EXPECT_STREQ(text, c.text);
    }
}

// Which entries a pattern edit of a width takes.
TEST(TrigPattern, EditTextValidity) {
    struct {
        int width;
        const char* text;
        bool valid;
    } const cases[] = {
        {8, "", true},
        {8, "0Fh", true},
        {8, "fh", true},
        {8, "15", true},
        {8, "1010b", true},
        {8, "00h", true},
        {8, "0", true},
        {8, "XXh", true},
        {8, "X5h", true},
        {8, "0X5h", true},
        {8, "XX010101b", true},
        {8, "255", true},
        {8, "256", false},
        {8, "1010b 1b", false},
        {8, "X", false},
        {8, "1G", false},
        {8, "-1", false},
        {8, "FFF", false},
        {8, "1FFh", false},
        {8, "X1h", true},
        {8, " 5", false},
        {8, "5Ã©", false},
        {1, "1", true},
        {1, "0b", true},
        {1, "X", true},
        {1, "x", true},
        {1, "XXh", true},
        {1, "10", false},
        {1, "2", false},
        {1, "1X", false},
        {0, "1", false},
        {0, "", true},
        {64, "FFFFFFFFFFFFFFFFh", true},
        {32, "2147483647", true},
        {32, "2147483648", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patternTextValid(QString::fromUtf8(c.text), c.width), c.valid) << c.width << " " << c.text;
}

// The value and care words the condition editors store, and the edit text
// they show for them again.
TEST(TrigPattern, ValueAndCareWords) {
    struct {
        int width;
        const char* text;
        quint32 value;
        quint32 care;
        const char* shown;
    } const cases[] = {
        {8, "", 0, 0, "XXh"},  // an emptied edit compares nothing
        {8, "Q", 0, 0, "XXh"}, // nor does an unreadable one
        {8, "xfh", 0x0F, 0x0F, "XFh"},
        {4, "1x0b", 0x4, 0xD, "01X0b"},
        {7, "7Fh", 0x7F, 0x7F, "7Fh"},
        {8, "1FFh", 0x1F, 0xFF, "1Fh"}, // digits beyond the width drop at the right
        {29, "1FFFFFFFh", 0x1FFFFFFF, 0x1FFFFFFF, "1FFFFFFFh"},
        {32, "FFFFFFFFh", 0xFFFFFFFF, 0xFFFFFFFF, "FFFFFFFFh"},
        {16, "X1X2h", 0x0102, 0x0F0F, "X1X2h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        quint32 value = 0xA5A5A5A5, care = 0xA5A5A5A5;
        patternBitsFromText(c.text, c.width, &value, &care);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(care, c.care);
        EXPECT_EQ(patternBitsText(value, care, c.width), QByteArray(c.shown));
    }
    quint32 value = 1, care = 1;
    patternBitsFromText(nullptr, 8, &value, &care);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(care, 0u);
}
