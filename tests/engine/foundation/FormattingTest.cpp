/*
 * Checks the helpers that turn numbers into display text and text back into numbers, along with
 * channel names, model families and a UTF-8 validator. Nearly all tests are tables: a row holds an
 * input, or the result already computed from it, next to the expected value, and a loop compares
 * them. The rows share no state, so one can be added or moved freely. Most of them sit at a
 * boundary, such as a rounding step, a unit change or the edge of an id range.
 */
#include "engine/foundation/Formatting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The call text is only a label for failure output. The result is computed while the table is
// built, so a crash in a formatter happens before any row is compared.
struct TextCase {
    const char* call;
    QString got;
    const char* expected;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The conversion to
// std::string makes both sides print as readable text.
void expectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(c.got.toStdString(), c.expected) << c.call;
}

TEST(Formatting, UnitTexts) {
    // Times are given in ps, voltages in uV and currents in uA. The unit is chosen before
    // rounding: 999.6 ps without decimals stays in ps and reads "1000.0ps". The largest unit takes
    // any excess, so 5e12 Hz is "5000GHz". The last voltage argument is a rounding step, with
    // halves going away from zero: -1250 / 100 = -12.5 becomes -13 steps, or -1300 uV, shown as
    // "-1.3mV". Megabytes are binary: 1572864 / 1048576 = 1.5.
    expectTexts({
        {"formatFrequency(0.05, 2)", formatFrequency(0.05, 2), "< 0.1Hz"},
        {"formatFrequency(-5, 2)", formatFrequency(-5, 2), "< 0.1Hz"},
        {"formatFrequency(1.95, 1)", formatFrequency(1.95, 1), "2Hz"},
        {"formatFrequency(1.25, 1)", formatFrequency(1.25, 1), "1.3Hz"},
        {"formatFrequency(5e12, 0)", formatFrequency(5e12, 0), "5000GHz"},
        {"formatFrequency(1234.9, 0)", formatFrequency(1234.9, 0), "1KHz"},
        {"formatFrequency(1.05, 2)", formatFrequency(1.05, 2), "1.05Hz"},
        {"formatFrequency(1.999, 2)", formatFrequency(1.999, 2), "2Hz"},
        {"formatFrequency(2500, 1)", formatFrequency(2500, 1), "2.5KHz"},
        {"formatFrequency(100e6, 2)", formatFrequency(100e6, 2), "100MHz"},
        {"formatBitRate(0, 1)", formatBitRate(0, 1), "< 0.1bps"},
        {"formatBitRate(115200, 1)", formatBitRate(115200, 1), "115.2Kbps"},
        {"formatBitRate(1.5e9, 3)", formatBitRate(1.5e9, 3), "1.500Gbps"},

        {"formatTime(1500, 3, false)", formatTime(1500, 3, false), "1.500ns"},
        {"formatTime(999.6, 0, false)", formatTime(999.6, 0, false), "1000.0ps"},
        {"formatTime(-1.9999, 2, false)", formatTime(-1.9999, 2, false), "-2.00ps"},
        {"formatTime(1500000, 3, false)", formatTime(1500000, 3, false), "1.500us"},
        {"formatTime(1500000, 3, true)", formatTime(1500000, 3, true), "1.5us"},
        {"formatTime(1999.9, 2, false)", formatTime(1999.9, 2, false), "2.00ns"},
        {"formatTime(1999.9, 2, true)", formatTime(1999.9, 2, true), "2.0ns"},
        {"formatTime(5000, 2, false)", formatTime(5000, 2, false), "5ns"},
        {"formatTime(-2.5e12, 1, false)", formatTime(-2.5e12, 1, false), "-2.5s"},
        {"formatTime(3.6e15, 0, false)", formatTime(3.6e15, 0, false), "3600s"},
        {"formatTime(-500, 1, false)", formatTime(-500, 1, false), "-500ps"},
        {"formatTime(-0.5, 2, false)", formatTime(-0.5, 2, false), "-0.50ps"},
        {"formatTimeWithSpace(1500000, 3, true)", formatTimeWithSpace(1500000, 3, true), "1.5 us"},
        {"formatPs(123, true)", formatPs(123, true), "123 ps"},
        {"formatPs(max, false)", formatPs(std::numeric_limits<quint64>::max(), false),
         "18446744073709551615"},
        {"formatPsAsSeconds(1500000000000, true)", formatPsAsSeconds(1500000000000LL, true),
         "1.500000000000 S"},
        {"formatPsAsSeconds(1, false)", formatPsAsSeconds(1, false), "0.000000000001"},

        {"formatVoltage(1500000, 0)", formatVoltage(1500000, 0), "1.5V"},
        {"formatVoltage(2000, 0)", formatVoltage(2000, 0), "2mV"},
        {"formatVoltage(0, 0)", formatVoltage(0, 0), "0uV"},
        {"formatVoltage(-3300000, 0)", formatVoltage(-3300000, 0), "-3.3V"},
        {"formatVoltage(1234, 100)", formatVoltage(1234, 100), "1.2mV"},
        {"formatVoltage(-1250, 100)", formatVoltage(-1250, 100), "-1.3mV"},
        {"formatVoltage(5e12, 0)", formatVoltage(5e12, 0), "5000kV"},
        {"formatCurrent(2500, 0)", formatCurrent(2500, 0), "2.5mA"},
        {"formatMegabytes(1572864)", formatMegabytes(1572864), "1.5MB"},
        {"formatMegabytes(2097152)", formatMegabytes(2097152), "2MB"},
        {"formatMegabytes(0)", formatMegabytes(0), "0MB"},
        {"formatPercent(0.5)", formatPercent(0.5), "50.0%"},
        {"formatPercent(0.00005)", formatPercent(0.00005), "0.005%"},
        {"formatPercent(0)", formatPercent(0), "0.0%"},
        {"formatPercent(0.1234)", formatPercent(0.1234), "12.34%"},
        {"elideText(abcdef, 3)", elideText("abcdef", 3), "abc..."},
        {"elideText(abc, 3)", elideText("abc", 3), "abc"},
    });
}

// The value is scaled in place by whole-number division, so 1500000 becomes 1 with unit "V" and
// the fraction is lost. Below 1000 in magnitude nothing changes, negative values included.
TEST(Formatting, ScaleUnits) {
    qint64 v = 1500000;
    EXPECT_EQ(scaleVoltageUnit(&v), "V");
    EXPECT_EQ(v, 1);
    v = -999;
    EXPECT_EQ(scaleCurrentUnit(&v), "uA");
    EXPECT_EQ(v, -999);
    // The largest input still ends at kV, the top unit.
    v = std::numeric_limits<qint64>::max();
    EXPECT_EQ(scaleVoltageUnit(&v), "kV");
}

TEST(Formatting, ValuesByRadix) {
    // The arguments are the Gray code flag, the value, the radix (0 hex, 1 decimal, 2 octal, 3
    // binary, 4 ASCII) and the width in bits. Width pads hex and binary: 12 bits give three hex
    // digits, "0AB". It does not cut decimal, where 1000 stays whole at 4 bits. Gray code is value
    // ^ (value >> 1), so 2 gives 2 ^ 1 = 3, "0011". ASCII looks at the low byte only: 0x1141 reads
    // as 0x41, 'A'.
    expectTexts({
        {"ascii 'A'", formatValue(false, 0x41, 4, 8), "'A'"},
        {"ascii apostrophe", formatValue(false, 0x27, 4, 8), "'''"},
        {"ascii high", formatValue(false, 0xA5, 4, 8), "<a5h>"},
        {"ascii NUL", formatValue(false, 0, 4, 8), "<NUL>"},
        {"ascii US", formatValue(false, 31, 4, 8), "<US>"},
        {"ascii space", formatValue(false, 32, 4, 8), "<Space>"},
        {"ascii DEL", formatValue(false, 127, 4, 8), "<DEL>"},
        {"ascii low byte only", formatValue(false, 0x1141, 4, 16), "'A'"},
        {"gray binary", formatValue(true, 2, 3, 4), "0011"},
        {"hex padded upper", formatValue(false, 0xab, 0, 12), "0AB"},
        {"hex 64 bit", formatValue(false, ~0ULL, 0, 64), "FFFFFFFFFFFFFFFF"},
        {"decimal", formatValue(false, 1000, 1, 4), "1000"},
        {"octal", formatValue(false, 8, 2, 16), "10"},
        {"binary padded", formatValue(false, 5, 3, 8), "00000101"},
        {"bad radix", formatValue(false, 5, 5, 8), ""},
    });
}

TEST(Formatting, ChannelNamesByIdRange) {
    // Ids below 4096 are their own name. From 4096 to 8191 the number is id - 4095, so 8191 gives
    // CH4096. From 8192 on, the two functions differ: channelName counts from 0 and
    // channelDisplayName from 1, so 8195 is shown as CH4.
    expectTexts({
        {"channelName(0)", channelName(0), "0"},
        {"channelName(4095)", channelName(4095), "4095"},
        {"channelName(4096)", channelName(4096), "EXT DSO CH1"},
        {"channelDisplayName(4096)", channelDisplayName(4096), "EXT DSO CH1"},
        {"channelName(8191)", channelName(8191), "EXT DSO CH4096"},
        {"channelName(8192)", channelName(8192), "DSO CH0"},
        {"channelDisplayName(8192)", channelDisplayName(8192), "DSO CH1"},
        {"channelDisplayName(8195)", channelDisplayName(8195), "DSO CH4"},
    });
}

TEST(Formatting, ModelFamilies) {
    // Family -1 means that the code belongs to none. Codes on both sides of a range edge are
    // listed, such as 99/100, 143/144, 227/228 and 333/334. The two answers are independent: 554
    // has no family and yet counts as extended.
    const struct {
        int code, family;
        bool extended;
    } cases[] = {{99, -1, false},  {100, 0, false}, {120, 0, false},  {143, 0, false},  {144, -1, false},
                 {200, 1, true},   {202, 1, false}, {227, 1, true},   {228, -1, false}, {270, 2, true},
                 {274, 2, false},  {295, 2, true},  {296, -1, false}, {303, 3, true},   {306, -1, false},
                 {310, -1, false}, {313, 3, true},  {323, 3, true},   {333, 3, true},   {334, -1, false},
                 {405, 4, false},  {443, 4, true},  {444, -1, false}, {553, 4, false},  {554, -1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(modelFamilyOf(c.code), c.family) << c.code;
        EXPECT_EQ(isExtendedModel(c.code), c.extended) << c.code;
    }
}

TEST(Formatting, ParsingWithUnits) {
    EXPECT_DOUBLE_EQ(parseValueWithSuffix("10k"), 10000.0);
    EXPECT_DOUBLE_EQ(parseValueWithSuffix("2.5 MHz"), 2.5e6);
    EXPECT_DOUBLE_EQ(parseValueWithSuffix("1e3G"), 1e12);
    EXPECT_DOUBLE_EQ(parseValueWithSuffix(" -1.5"), -1.5);
    EXPECT_DOUBLE_EQ(parseValueWithSuffix("abc"), 0.0);
    // An "e" without digits after it is not an exponent, so the number ends before it.
    EXPECT_DOUBLE_EQ(parseValueWithSuffix("3e"), 3.0);

    // Prefixes are decimal and "B" counts eight bits: 2KB is 2 * 1000 * 8 = 16000. Only the whole
    // part of the number counts, so 1.5MB gives 1 * 8000000. Text without a K, M or G prefix gives
    // 0, and a value too large for qint64 is held at its maximum.
    const struct {
        const char* text;
        qint64 bits;
    } sizes[] = {{"10Kb", 10000},
                 {"2KB", 16000},
                 {"1.5MB", 8000000},
                 {"100b", 0},
                 {"3Gb", 3000000000LL},
                 {"5kb", 5000},
                 {"12", 0},
                 {"1e30GB", std::numeric_limits<qint64>::max()}};
    for (const auto& s : sizes)
        EXPECT_EQ(parseBitSize(s.text), s.bits) << s.text;

    // Results are in ps, and a bare number is taken as ps already. Units match in either case, and
    // spaces around the text are ignored. Just one unit is taken off: "4 s s" leaves "4 s", which
    // is no number. A failed parse also leaves the value at 0.
    const struct {
        const char* text;
        bool ok;
        double ps;
    } times[] = {{"1.5 ms", true, 1.5e9}, {"10 S", true, 1e13}, {"12", true, 12}, {"abc ns", false, 0},
                 {" 3us ", true, 3e6},    {"7PS", true, 7},     {"", false, 0},   {"4 s s", false, 0}};
    for (const auto& t : times) {
        const ParsedNumber r = parseTime(t.text);
        EXPECT_EQ(r.ok, t.ok) << t.text;
        EXPECT_DOUBLE_EQ(r.value, t.ps) << t.text;
    }
    // Case-sensitive: "MV" is not "mV", and its "V" leaves "5 M", which is no number.
    const char* const units[] = {"mV", "V"};
    // Factors pair with units by index, and the 2 passed below is the length of both arrays. "5
    // mV" also ends in "V", yet must be read with the factor 1e3.
    const double factors[] = {1e3, 1e6};
    EXPECT_FALSE(parseNumberWithUnit("5 MV", units, factors, 2, true).ok);
    EXPECT_DOUBLE_EQ(parseNumberWithUnit("5 mV", units, factors, 2, true).value, 5e3);

    EXPECT_EQ(indexOfAnyChar("a,b;c", ",;", 0), 1);
    // The start index is inclusive: starting at 2 passes over the comma at 1 and finds the
    // semicolon at 3.
    EXPECT_EQ(indexOfAnyChar("a,b;c", ",;", 2), 3);
    EXPECT_EQ(indexOfAnyChar("abc", ",;", 0), -1);
}

TEST(Formatting, Utf8Check) {
    // The valid row mixes sequences of two, three and four bytes. The rejected ones are well
    // formed bit patterns with forbidden values, or broken sequences: c0 80 would be U+0000 in two
    // bytes, e0 80 af is U+002F in three, ed a0 80 is U+D800, and f4 90 80 80 is U+110000.
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {{"", true},
                 {"plain", true},
                 {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", true},
                 {"\xc0\x80", false},         // overlong
                 {"\xe0\x80\xaf", false},     // overlong three bytes
                 {"\xed\xa0\x80", false},     // surrogate
                 {"\xf4\x90\x80\x80", false}, // above U+10FFFF
                 {"abc\xc3", false},          // lead byte at the very end
                 {"\x80", false},             // lone continuation
                 {"\xc3\x28", false}};
    // Failures are labelled in hex because the malformed bytes would not print legibly.
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes.constData(), size_t(c.bytes.size())), c.valid)
            << c.bytes.toHex().constData();
    // The length rules, not the terminating zero: a sequence may not run past n.
    EXPECT_FALSE(isValidUtf8("\xe2\x82\xac", 2));
}

} // namespace
