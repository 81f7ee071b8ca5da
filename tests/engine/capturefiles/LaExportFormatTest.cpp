// The value and time formatters of the exports as one table.
#include "engine/foundation/SampleStore.h"
#include "engine/capturefiles/LaExportFormat.h"

#include <gtest/gtest.h>

#include <QVector>
#include <climits>
#include <functional>

namespace {

// The bytes run from least to most significant: {0xBC, 0x0A} is 0x0ABC.
QString value(std::vector<unsigned char> bytes, int bits, int format) {
    return formatLabelValue(bytes.data(), int(bytes.size()), bits, format);
}
// Checks on each call that the returned length matches the text, so every seconds row of the table
// covers that too.
QString seconds(qint64 ps) {
    char buf[64];
    const int n = formatSecondsField(buf, sizeof buf, ps);
    EXPECT_EQ(n, int(qstrlen(buf)));
    return QString::fromLatin1(buf);
}

// The value is produced by a callable, which lets rows for different formatters share one table.
struct Case {
    const char* name;
    std::function<QString()> run;
    const char* expected;
};

TEST(LaExportFormat, Table) {
    const std::vector<unsigned char> abc = {0xBC, 0x0A};
    // Only the lowest and the highest byte are set, so a 72-bit value that lost its top byte or
    // came out in the wrong order would show.
    std::vector<unsigned char> wide(9, 0);
    wide[0] = 0x01;
    wide[8] = 0xF5;
    // 0xABC is 2748; as a signed 12-bit number its top bit is set, giving 2748 - 4096 = -1348.
    // Digit counts follow the width: 12 bits make four octal digits, 9 bits three hex digits. The
    // character format falls back to hex above 0x7F, and a 72-bit value is written in hex although
    // decimal is asked for. LLONG_MIN is there because it has no positive counterpart in 64 bits.
    const Case cases[] = {
        {"12-bit hex", [&] { return value(abc, 12, 0); }, "ABC"},
        {"12-bit octal padded", [&] { return value(abc, 12, 2); }, "5274"},
        {"12-bit binary", [&] { return value(abc, 12, 3); }, "101010111100"},
        {"12-bit signed", [&] { return value(abc, 12, 8); }, "-1348"},
        {"12-bit decimal", [&] { return value(abc, 12, 1); }, "2748"},
        {"format 5 is hex", [&] { return value(abc, 12, 5); }, "ABC"},
        {"odd digit count: top byte one digit",
         [&] {
             return value({0x0F, 0x01}, 9, 0);
         },
         "10F"},
        {"octal zero padded", [&] { return value({0x01}, 8, 2); }, "001"},
        {"binary keeps leading zeros", [&] { return value({0x05}, 6, 3); }, "000101"},
        {"bits above the width are dropped", [&] { return value({0xFF}, 4, 1); }, "15"},
        {"width -1: all bits of the bytes",
         [&] {
             return value({0xFF, 0x00}, -1, 0);
         },
         "00FF"},
        {"signed positive", [&] { return value({0x07}, 4, 8); }, "7"},
        {"signed 64-bit all ones", [&] { return value(std::vector<unsigned char>(8, 0xFF), 64, 8); }, "-1"},
        {"unsigned 64-bit", [&] { return value(std::vector<unsigned char>(8, 0xFF), 64, 1); },
         "18446744073709551615"},
        {"char A", [&] { return value({0x41}, 8, 4); }, "'A'"},
        {"char quote", [&] { return value({0x27}, 8, 4); }, "'''"},
        {"char CR", [&] { return value({0x0D}, 8, 4); }, "<CR>"},
        {"char NUL", [&] { return value({0x00}, 8, 4); }, "<NUL>"},
        {"char space", [&] { return value({0x20}, 8, 4); }, "<Space>"},
        {"char DEL", [&] { return value({0x7F}, 8, 4); }, "<DEL>"},
        {"char 0x80 is hex", [&] { return value({0x80}, 8, 4); }, "80"},
        {"char with a high byte is hex",
         [&] {
             return value({0x41, 0x01}, 16, 4);
         },
         "0141"},
        {"72 bits: hex, whole", [&] { return value(wide, 72, 1); }, "F50000000000000001"},
        {"wider than its bytes reads zeros", [&] { return value({0xAB}, 16, 0); }, "00AB"},
        {"BitValue record", [&] { return formatLabelValue(BitValue(2, abc.data()), 0, 12); }, "ABC"},
        {"3 s", [] { return seconds(3000000000000LL); }, "3.,"},
        {"1 ps", [] { return seconds(1); }, "0.000000000001,"},
        {"-0.5 s", [] { return seconds(-500000000000LL); }, "-0.5,"},
        {"zero", [] { return seconds(0); }, "0.,"},
        {"trailing zeros go", [] { return seconds(1230000000000LL + 4500000000LL); }, "1.2345,"},
        {"most negative", [] { return seconds(LLONG_MIN); }, "-9223372.036854775808,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), QString::fromLatin1(c.expected)) << c.name;
}

TEST(LaExportFormat, SecondsFieldThatDoesNotFit) {
    // Exactly enough for "3.," and its terminating zero.
    char buf[4] = "xyz";
    EXPECT_EQ(formatSecondsField(buf, sizeof buf, 3000000000000LL), 3); // "3.," fits with its zero
    EXPECT_STREQ(buf, "3.,");
    // 1 ps needs 15 characters. A field that doesn't fit is dropped whole: length 0 and an empty
    // string, never a cut number.
    EXPECT_EQ(formatSecondsField(buf, sizeof buf, 1), 0);
    EXPECT_STREQ(buf, "");
}

} // namespace
