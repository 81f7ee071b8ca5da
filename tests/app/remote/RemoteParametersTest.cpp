// The one reading of numeric command parameters: what counts as a number, the
// range each command gives, and the numbers at the 64-bit edges.
#include "engine/remote/RemoteParameters.h"

#include <gtest/gtest.h>

#include <limits>

using remotecmd::frequencyParameter;
using remotecmd::RemoteNumber;
using remotecmd::wholeParameter;

namespace {

// The state's value is the index, so the names must stand in the enum's order, and a state added
// there needs a name here.
const char* stateName(RemoteNumber::State s) {
    static const char* const names[] = {"Ok", "Missing", "NotNumber", "TooSmall", "TooLarge"};
    return names[s];
}

// One row for both tables below. In rows whose state is not Ok the value is a filler that is not
// compared.
struct Case {
    const char* text; // null: no parameter
    RemoteNumber::State state;
    qint64 value; // checked for Ok
};

} // namespace

// The form is judged before the range: "1.0" is refused as no number although its value would lie
// within 0 to 100. Digits too long for 64 bits still count as a number, and their sign decides
// between TooLarge and TooSmall.
TEST(RemoteParameters, WholeNumbers) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const Case cases[] = {
        {nullptr, RemoteNumber::Missing, 0},
        {"0", RemoteNumber::Ok, 0},
        {" 12 ", RemoteNumber::Ok, 12},
        {"+3", RemoteNumber::Ok, 3},
        {"007", RemoteNumber::Ok, 7},
        {"-1", RemoteNumber::TooSmall, 0},
        {"100", RemoteNumber::Ok, 100},
        {"101", RemoteNumber::TooLarge, 0},
        {"", RemoteNumber::NotNumber, 0},
        {"+", RemoteNumber::NotNumber, 0},
        {"--1", RemoteNumber::NotNumber, 0},
        {"abc", RemoteNumber::NotNumber, 0},
        {"1.0", RemoteNumber::NotNumber, 0},
        {"1e3", RemoteNumber::NotNumber, 0},
        {"0x10", RemoteNumber::NotNumber, 0},
        {"1 2", RemoteNumber::NotNumber, 0},
        {"4294967297", RemoteNumber::TooLarge, 0},           // no wrap to 1
        {"12345678901234567890", RemoteNumber::TooLarge, 0}, // beyond 64 bits
        {"-12345678901234567890", RemoteNumber::TooSmall, 0},
    };
    for (const Case& c : cases) {
        // A null text gives an empty list, which reads as Missing; "" gives a list holding one
        // empty parameter, which reads as NotNumber.
        const QStringList para = c.text ? QStringList{c.text} : QStringList{};
        const RemoteNumber n = wholeParameter(para, 0, 0, 100);
        // Names are compared so that a failure prints words, not enum numbers.
        EXPECT_STREQ(stateName(n.state), stateName(c.state)) << (c.text ? c.text : "(none)");
        if (c.state == RemoteNumber::Ok) {
            EXPECT_EQ(n.value, c.value) << c.text;
        }
    }
    // The 64-bit edges themselves are numbers.
    EXPECT_EQ(wholeParameter({"9223372036854775807"}, 0, 0, kMax).value, kMax);
    // The lowest value's magnitude is one more than kMax, so a reading that took the digits as a
    // positive qint64 before negating them would overflow.
    const RemoteNumber lowest =
        wholeParameter({"-9223372036854775808"}, 0, std::numeric_limits<qint64>::min(), 0);
    EXPECT_TRUE(lowest.ok());
    EXPECT_EQ(lowest.value, std::numeric_limits<qint64>::min());
    // One above kMax must be refused, neither wrapped to a negative number nor clamped to kMax,
    // which would be within the range.
    EXPECT_EQ(wholeParameter({"9223372036854775808"}, 0, 0, kMax).state, RemoteNumber::TooLarge);
    // The parameter asked for, not the first one.
    EXPECT_EQ(wholeParameter({"x", "5"}, 1, 0, 9).value, 5);
    EXPECT_EQ(wholeParameter({"5"}, 1, 0, 9).state, RemoteNumber::Missing);
}

// A k, M or G in either case scales the number, with or without Hz after it, and the result is
// rounded to whole hertz: "1e3k" is 1000 x 1000 = 1000000. The range is checked before rounding,
// so 9999.6 is too small while 10000.4 gives 10000. Numbers beyond a double's range, such as
// 1e400, are still numbers out of range, whereas the words "inf" and "nan" are not numbers.
TEST(RemoteParameters, Frequencies) {
    const Case cases[] = {
        {"200M", RemoteNumber::Ok, 200000000},
        {"2.5g", RemoteNumber::Ok, 2500000000},
        {"100k", RemoteNumber::Ok, 100000},
        {"100 kHz", RemoteNumber::Ok, 100000},
        {"50MHZ", RemoteNumber::Ok, 50000000},
        {"50000", RemoteNumber::Ok, 50000},
        {"50000Hz", RemoteNumber::Ok, 50000},
        {"+2e7", RemoteNumber::Ok, 20000000},
        {".5M", RemoteNumber::Ok, 500000},
        {"1e3k", RemoteNumber::Ok, 1000000},
        {"10000.4", RemoteNumber::Ok, 10000},
        {"9999.6", RemoteNumber::TooSmall, 0}, // rounds to the lowest rate, but is below it
        {"0", RemoteNumber::TooSmall, 0},
        {"-5M", RemoteNumber::TooSmall, 0},
        {"5G", RemoteNumber::TooLarge, 0},
        {"1e300", RemoteNumber::TooLarge, 0},
        {"1e400", RemoteNumber::TooLarge, 0},
        {"-1e300", RemoteNumber::TooSmall, 0},
        {"-1e400", RemoteNumber::TooSmall, 0},
        {"1e-400", RemoteNumber::TooSmall, 0},
        {"abc", RemoteNumber::NotNumber, 0},
        {"M", RemoteNumber::NotNumber, 0},
        {"5MM", RemoteNumber::NotNumber, 0},
        {"5MHzz", RemoteNumber::NotNumber, 0},
        {"10ms", RemoteNumber::NotNumber, 0},
        {"5e", RemoteNumber::NotNumber, 0},
        {"nan", RemoteNumber::NotNumber, 0},
        {"inf", RemoteNumber::NotNumber, 0},
        {"0x10", RemoteNumber::NotNumber, 0},
        {"", RemoteNumber::NotNumber, 0},
        {nullptr, RemoteNumber::Missing, 0},
    };
    for (const Case& c : cases) {
        const QStringList para = c.text ? QStringList{c.text} : QStringList{};
        // The upper limit does not fit in 32 bits, so it needs the LL suffix's 64-bit type; 5G
        // lies above it.
        const RemoteNumber n = frequencyParameter(para, 0, 10000, 4000000000LL);
        EXPECT_STREQ(stateName(n.state), stateName(c.state)) << (c.text ? c.text : "(none)");
        if (c.state == RemoteNumber::Ok) {
            EXPECT_EQ(n.value, c.value) << c.text;
        }
    }
}

// The caller passes its own codes, in the order missing, not a number, out of range, so one
// reading serves commands that answer differently. Here 7 lies above the highest allowed value 1
// and takes the third code.
TEST(RemoteParameters, StatusOfARefusal) {
    const RemoteNumber missing = wholeParameter({}, 0, 0, 1);
    const RemoteNumber text = wholeParameter({"x"}, 0, 0, 1);
    const RemoteNumber range = wholeParameter({"7"}, 0, 0, 1);
    EXPECT_EQ(missing.status(1015, 13, 1014), 1015);
    EXPECT_EQ(text.status(1015, 13, 1014), 13);
    EXPECT_EQ(range.status(1015, 13, 1014), 1014);
}
