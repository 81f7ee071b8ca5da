#include "engine/foundation/TextFields.h"

#include <gtest/gtest.h>

#include <cstring>

// A text longer than its field keeps its last whole UTF-8 character and the
// terminating zero; the rest of the field is zero.
TEST(TextFields, Utf8FieldCutsOnCharacterBoundary) {
    struct Case {
        const char* name;
        QString text;
        int fieldSize;
        QByteArray expected;
    } cases[] = {
        {"fits", "abc", 8, "abc"},
        {"ascii cut", "abcdefghij", 8, "abcdefg"},
        // "é" is 2 bytes: 6 ASCII + é needs 8 bytes, only 7 fit.
        {"two-byte char left out", QString::fromUtf8("abcdef\xC3\xA9"), 8, "abcdef"},
        {"two-byte char fits", QString::fromUtf8("abcde\xC3\xA9"), 8, "abcde\xC3\xA9"},
        // "中" is 3 bytes: 5 + 3 > 7.
        {"three-byte char", QString::fromUtf8("abcde\xE4\xB8\xAD"), 8, "abcde"},
        // A 4-byte character alone in a 4-byte field (3 usable bytes).
        {"four-byte char", QString::fromUtf8("\xF0\x9F\x98\x80"), 4, ""},
        {"empty", "", 4, ""},
    };
    for (const Case& c : cases) {
        char field[64];
        std::memset(field, 0x55, sizeof field);
        setUtf8Field(field, c.fieldSize, c.text);
        EXPECT_EQ(QByteArray(field), c.expected) << c.name;
        for (int i = c.expected.size(); i < c.fieldSize; ++i)
            EXPECT_EQ(field[i], 0) << c.name << " byte " << i;
        EXPECT_EQ(field[c.fieldSize], 0x55) << c.name << ": overran the field";
    }
}

TEST(TextFields, ReadsFieldWithoutTerminatorAndLatin1) {
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(utf8Field(full, 4), "abcd");
    char f[6];
    setLatin1Field(f, 6, QString::fromUtf8("\xC3\xA9t\xC3\xA9s"));
    EXPECT_EQ(QByteArray(f), QByteArray("\xE9t\xE9s"));
    EXPECT_EQ(latin1Field(f, 6), QString::fromUtf8("\xC3\xA9t\xC3\xA9s"));
    EXPECT_EQ(utf8Prefix("abc", 0), QByteArray());
}
