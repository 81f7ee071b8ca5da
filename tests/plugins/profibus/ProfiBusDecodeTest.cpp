// The PROFIBUS decoder over 8E1 lines of the tests' generator: telegrams and
// faults as one table of named cases, the positions of a telegram's items,
// bit-rate and polarity detection, the settings error of a bit rate of 0, the
// bytes and parity verdicts against sigrok-cli's UART decoder, and the
// plug-in through its exports.
#include "ProfiBusLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace profibus;
using namespace profibustest;

namespace {

// Plays 8E1 characters from the generator into the fake host's capture, decodes them and compares
// item codes and positions with lists worked out by hand. Most tests build a Line, install it and
// call decodeInstalled(), which reads whatever capture was installed last, so that order matters.
// Code lists are assembled with fields(), du() and operator+ and compared as text through hex().
// One test checks the bytes against sigrok-cli, and the last two load the plug-in and use its
// exports.
constexpr int64_t kRate = 200000000;

// Copies of what one decode left in the decoder. positions holds one entry more than codes: item i
// runs from positions[i] to positions[i + 1].
struct Result {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    bool settingsError = false;
    ProfiBusCharFormat format = {};
};

struct Settings {
    double bitRate = 1500000;
    bool idleHigh = true;
    bool autoDetect = false;
    bool msbFirst = false;
    // Each selector is an index into the context's PositionTable, as 2 and 3 in the range test.
    // With both at 0 the whole capture is decoded.
    int from = 0, to = 0; // range selectors
    // Runs after the other settings are in place, so it can override them, the Auto Detect flag
    // included.
    std::function<void(DecodeDataSetting&)> tweak;
};

// Each call makes a fresh context and a fresh decoder, so nothing but the installed capture
// carries over from one call to the next.
Result decodeInstalled(const Settings& s) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // The defaults have to come first, as the lines below overwrite single words of them.
    writeDefaults(&ctx);
    ctx.sampleRate = kRate;
    ctx.settingWords[kWordBitRate] = int32_t(uint32_t(s.bitRate));
    // The polarity as the dialog names it: 0 "Start bit Low" for a line at rest high.
    uint32_t w1 = kDefaultColours | (s.idleHigh ? 0u : 1u << kPolarityShift) | (s.msbFirst ? 1u << 28 : 0u);
    ctx.settingWords[kWordColours] = int32_t(w1);
    // The low byte holds the two selectors, "from" in the low nibble and "to" in the high one:
    // from 2 to 3 gives 0x32. The bits above keep the default colours.
    ctx.settingWords[kWordRangeColours] =
        int32_t((kDefaultRangeColours & ~0xFFu) | uint32_t(s.from | s.to << 4));
    // The defaults switch Auto Detect on. Left on, the decoder would measure the line and pay no
    // heed to the bit rate and polarity set above.
    if (!s.autoDetect)
        ctx.settingsFlags = uint16_t(ctx.settingsFlags & ~kFlagAutoDetect);
    if (s.tweak)
        s.tweak(ctx);
    cVqProfiBusAnalysis d;
    d.resetArrays();
    d.decode(&ctx);
    Result r;
    // Copied item by item because the decoder and its arrays end with this function.
    for (int64_t i = 0; i < d.codes.count(); ++i)
        r.codes.push_back(d.codes.at(i));
    for (int64_t i = 0; i < d.positions.count(); ++i)
        r.positions.push_back(d.positions.at(i));
    r.settingsError = d.settingsError();
    r.format = d.lastFormat();
    return r;
}

// One string for the whole list, eight digits to a code, lets a failed comparison show both
// sequences in full.
std::string hex(const std::vector<uint32_t>& v) {
    std::string s;
    char b[16];
    for (uint32_t c : v) {
        snprintf(b, sizeof b, "%08X ", c);
        s += b;
    }
    return s;
}

// Codes of a telegram: each byte with its field bit, all with the type's bit.
std::vector<uint32_t> fields(uint32_t type, const std::vector<uint8_t>& bytes,
                             const std::vector<uint32_t>& field) {
    std::vector<uint32_t> out;
    // Stops at the shorter list, so a telegram that breaks off can be described with its full
    // bytes and fewer fields. An unknown field replaces the whole code: neither the type nor the
    // byte stays in it.
    for (size_t i = 0; i < bytes.size() && i < field.size(); ++i)
        out.push_back(field[i] == kUnknown ? kUnknown : type | field[i] | bytes[i]);
    return out;
}
// Joins lists so that an expectation reads in line order: idle, telegram, idle.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<uint32_t> kIdleItem = {kIdle};
const std::vector<uint32_t> kSD1Fields = {kSD, kDA, kSA, kFC, kFCS, kED};

std::vector<uint32_t> du(int n) {
    return std::vector<uint32_t>(size_t(n), kDU);
}

} // namespace

TEST(ProfiBusDecode, TelegramsAndFaultsGiveTheirItems) {
    const std::vector<uint8_t> req = sd1(0x03, 0x02, 0x49);
    const std::vector<uint8_t> two = sd2(0x83, 0x82, 0x6D, {0x3E, 0x3C});
    const std::vector<uint8_t> eight = sd3(0x04, 0x01, 0x5D, {1, 2, 3, 4, 5, 6, 7, 8});
    // LE says two data units, LEr three: LEr counts.
    const std::vector<uint8_t> leDiffers = {0x68, 0x05, 0x06, 0x68, 0x03, 0x02,
                                            0x08, 0xA1, 0xA2, 0xA3, 0xF3, 0x16};
    const std::vector<uint8_t> badRepeat = {0x68, 0x05, 0x05, 0x69, 0x03, 0x02, 0x08, 0xA1, 0xA2, 0x50, 0x16};
    // The length counts DA, SA and FC as well, so 3 leaves no data unit and the next byte, 0x0D,
    // is the FCS.
    const std::vector<uint8_t> noUnits = {0x68, 0x03, 0x03, 0x68, 0x03, 0x02, 0x08, 0x0D, 0x16};
    // Differs from a good SD1 telegram in the last byte alone, 0x17 where 0x16 ends one.
    const std::vector<uint8_t> badEnd = {0x10, 0x03, 0x02, 0x49, 0x4E, 0x17};
    const std::vector<uint32_t> sd2Fields = {kSD, kLE, kLE, kSD, kDA, kSA, kFC};
    struct Case {
        const char* name;
        double bitRate;
        bool idleHigh;
        std::function<void(Line&)> build;
        std::vector<uint32_t> codes; // the idle items included
    } const cases[] = {
        {"SD1 request, 1.5 Mbit/s", 1500000, true, [&](Line& l) { l.idle(30).bytes(req); },
         kIdleItem + fields(kTypeSD1, req, kSD1Fields) + kIdleItem},
        {"SD1 on a line resting low", 1500000, false, [&](Line& l) { l.idle(30).bytes(req); },
         kIdleItem + fields(kTypeSD1, req, kSD1Fields) + kIdleItem},
        {"SD2 with two data units, 187.5 kbit/s", 187500, true, [&](Line& l) { l.idle(30).bytes(two); },
         kIdleItem + fields(kTypeSD2, two, sd2Fields + du(2) + std::vector<uint32_t>{kFCS, kED}) + kIdleItem},
        {"SD3 at 12 Mbit/s", 12000000, true, [&](Line& l) { l.idle(30).bytes(eight); },
         kIdleItem +
             fields(kTypeSD3, eight,
                    std::vector<uint32_t>{kSD, kDA, kSA, kFC} + du(8) + std::vector<uint32_t>{kFCS, kED}) +
             kIdleItem},
        {"SD4 then a new telegram, 9600 bit/s", 9600, true,
         [&](Line& l) { l.idle(30).bytes(sd4(0x05, 0x02)).bytes(req); },
         kIdleItem + fields(kTypeSD4, sd4(0x05, 0x02), {kSD, kDA, kSA}) + kIdleItem +
             fields(kTypeSD1, req, kSD1Fields) + kIdleItem},
        {"SC alone", 1500000, true, [&](Line& l) { l.idle(30).byte(0xE5); }, {kIdle, 0x080001E5u, kIdle}},
        {"a byte outside a telegram is dropped",
         1500000,
         true,
         [&](Line& l) { l.idle(30).byte(0x55).idle(30).byte(0xE5); },
         {kIdle, kIdle, 0x080001E5u, kIdle}},
        {"LEr, not LE, gives the data units", 500000, true, [&](Line& l) { l.idle(30).bytes(leDiffers); },
         kIdleItem + fields(kTypeSD2, leDiffers, sd2Fields + du(3) + std::vector<uint32_t>{kFCS, kED}) +
             kIdleItem},
        {"a wrong repeated SD2 delimiter is unknown", 1500000, true,
         [&](Line& l) { l.idle(30).bytes(badRepeat); },
         kIdleItem +
             fields(kTypeSD2, badRepeat, {kSD, kLE, kLE, kUnknown, kDA, kSA, kFC, kDU, kDU, kFCS, kED}) +
             kIdleItem},
        {"an LEr without data units: the FCS follows the FC", 1500000, true,
         [&](Line& l) { l.idle(30).bytes(noUnits); },
         kIdleItem + fields(kTypeSD2, noUnits, sd2Fields + std::vector<uint32_t>{kFCS, kED}) + kIdleItem},
        {"a wrong end delimiter closes the telegram", 1500000, true,
         [&](Line& l) { l.idle(30).bytes(badEnd).byte(0xE5); },
         kIdleItem + fields(kTypeSD1, badEnd, {kSD, kDA, kSA, kFC, kFCS}) +
             std::vector<uint32_t>{kUnknown | kBadEnd, kIdle, 0x080001E5u, kIdle}},
        {"parity and stop errors stay on their characters", 1500000, true,
         [&](Line& l) {
             // The first flag of byte() spoils the parity, the second the stop bit. The short idle
             // brings the line back to rest, so the next start bit has an edge to be found by.
             // Inside an open telegram this gap gives no idle item.
             l.idle(30).byte(0x10).byte(0x03, true).byte(0x02, false, true).idle(3).bytes({0x49, 0x4E, 0x16});
         },
         kIdleItem + std::vector<uint32_t>{kTypeSD1 | kSD | 0x10, kTypeSD1 | kDA | 0x03 | kParityError,
                                           kTypeSD1 | kSA | 0x02 | kStopError, kTypeSD1 | kFC | 0x49,
                                           kTypeSD1 | kFCS | 0x4E, kTypeSD1 | kED | 0x16, kIdle}},
        {"a telegram open at the range end gives no items",
         1500000,
         true,
         [&](Line& l) {
             // Three of the six characters of an SD1 telegram. They are decoded but never
             // reported, since the telegram is still open when the range ends; what remains is the
             // idle before it and the closing idle.
             l.idle(30).bytes({0x10, 0x03, 0x02});
         },
         {kIdle, kIdle}},
        {"a line held after a start bit completes at the next change", 1500000, true,
         [&](Line& l) {
             // The held level reads as a character of value 0: its parity bit 0 is right for even
             // parity, but its stop bit is low. It takes the FCS place with a stop error, and the
             // 0x16 after the line recovers still closes the telegram.
             l.idle(30).bytes({0x10, 0x03, 0x02, 0x49}).hold(0, 30).idle(5).byte(0x16);
         },
         kIdleItem + std::vector<uint32_t>{kTypeSD1 | kSD | 0x10, kTypeSD1 | kDA | 0x03,
                                           kTypeSD1 | kSA | 0x02, kTypeSD1 | kFC | 0x49,
                                           kTypeSD1 | kFCS | kStopError, kTypeSD1 | kED | 0x16, kIdle}},
        {"a line held low to the range end completes there", 1500000, true,
         [&](Line& l) {
             // The held line stands where the end delimiter belongs. It reads as 0 with a low stop
             // bit, so the item carries the unknown, bad-end and stop-error bits together.
             l.idle(30).bytes({0x10, 0x03, 0x02, 0x49, 0x4E}).hold(0, 15);
         },
         kIdleItem + fields(kTypeSD1, req, {kSD, kDA, kSA, kFC, kFCS}) +
             std::vector<uint32_t>{kUnknown | kBadEnd | kStopError, kIdle}},
        {"no level change: one idle item", 1500000, true, [&](Line& l) { l.idle(100); }, {kIdle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kRate, c.bitRate, c.idleHigh);
        c.build(line);
        // The case name is part of the test data: a name containing "range end" gets 0 instead of
        // 20 here, so the capture stops with the bits the case built. Renaming such a case changes
        // its line.
        line.install(std::string(c.name).find("range end") != std::string::npos ? 0 : 20);
        Settings s;
        s.bitRate = c.bitRate;
        s.idleHigh = c.idleHigh;
        const Result r = decodeInstalled(s);
        EXPECT_EQ(hex(r.codes), hex(c.codes));
        // One position more than codes, so each item has a start and an end; the neighbours share
        // the value between them.
        EXPECT_EQ(r.positions.size(), r.codes.size() + 1);
        ASSERT_FALSE(r.positions.empty());
        EXPECT_EQ(r.positions.front(), 0);
        EXPECT_EQ(r.positions.back(), fakehost::capture().tail - 1)
            << "the last idle item ends at the range end";
        // Equal neighbours are allowed: an item may be empty, but no item may end before it
        // starts.
        for (size_t i = 1; i < r.positions.size(); ++i)
            EXPECT_LE(r.positions[i - 1], r.positions[i]) << "item " << i;
    }
}

// E = 200e6 x 104 / 1e6 x 9600 / 1.5e6 = 133.12 samples: a character ends
// floor(11 E) = 1464 samples after its start edge; the idle item before the
// telegram at its first start edge.
TEST(ProfiBusDecode, ItemsEndWhereTheirCharactersEnd) {
    // The bit time scales from 104 microseconds at 9600 bit/s, a rounded value. The exact bit at
    // this rate is 133.33 samples, so over 11 bits the decoder's character is about 2 samples
    // shorter than the line's.
    EXPECT_DOUBLE_EQ(bitTime(kRate, 1500000), 133.12);
    Line line(kRate, 1500000);
    line.idle(40).bytes(sd1(0x03, 0x02, 0x49)).idle(40).byte(0xE5);
    line.install();
    const Result r = decodeInstalled(Settings());
    const std::vector<int64_t>& s = line.starts();
    // Idle, the six characters of the SD1 telegram, idle, the single 0xE5 and the closing idle.
    ASSERT_EQ(r.codes.size(), 10u);
    // Within a telegram an item starts where the one before it ended and not at its own start
    // edge. An idle item ends at the next start edge, as s[0] and s[6] show.
    const std::vector<int64_t> expected = {0,
                                           s[0],
                                           s[0] + 1464,
                                           s[1] + 1464,
                                           s[2] + 1464,
                                           s[3] + 1464,
                                           s[4] + 1464,
                                           s[5] + 1464,
                                           s[6],
                                           s[6] + 1464,
                                           fakehost::capture().tail - 1};
    EXPECT_EQ(r.positions, expected);
}

// A slow line (9600 bit/s, E = 20800 samples) whose edges come two samples
// after the sampling points of the bits they end: each bit is still the
// level before its edge. The range end completes a character in its stop
// bit (it ends 11 E = 228800 samples after its start edge).
TEST(ProfiBusDecode, EdgesJustPastTheSamplingPointsKeepTheirBits) {
    ASSERT_DOUBLE_EQ(bitTime(kRate, 9600), 20800);
    struct Case {
        const char* name;
        int64_t tail; // after the start edge
        std::vector<uint32_t> codes;
    } const cases[] = {
        {"the line idle after the character", 300000, {kIdle, 0x080001E5u, kIdle}},
        {"the capture ends in the stop bit", 228900, {kIdle, 0x080001E5u, kIdle}},
        {"the capture ends before the stop bit's end", 228700, {kIdle, kIdle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xE5 LSB first: start 0, data 1 0 1 0 0 1 1 1, parity 1, stop 1.
        // The start bit's middle is 10400, data bit k's point 10401 + (k + 1) E.
        const int64_t s = 1000;
        // The changes are written straight into the capture because each edge needs its own offset
        // from a sampling point.
        fakehost::Capture& cap = fakehost::capture();
        // Worked through: data bit 0 is sampled at 31201 and the line falls at 31203, so it reads
        // 1. Bit 1 at 52001 reads 0 before the rise at 52003. Bits 3 and 4 are both sampled low
        // before the last rise at 114403. An edge taken as if it came at its sampling point would
        // change the byte.
        cap.changes = {{0, 1},
                       {s, 0},
                       {s + 10400 + 2, 1},
                       {s + 31201 + 2, 0},
                       {s + 52001 + 2, 1},
                       {s + 72801 + 2, 0},
                       {s + 114401 + 2, 1}};
        // A character needs 228800 samples from its start edge. A tail of 228900 lets the range
        // end complete it, while 228700 is 100 short and the character is dropped.
        cap.tail = s + c.tail;
        Settings st;
        st.bitRate = 9600;
        EXPECT_EQ(hex(decodeInstalled(st).codes), hex(c.codes));
    }
}

TEST(ProfiBusDecode, MsbFirstReversesTheBytes) {
    Line line(kRate, 1500000);
    line.idle(30).byte(0xA7); // 0xE5 in the other order
    line.install();
    Settings s;
    // The expected code is the same as for 0xE5 sent LSB first, so the bits are turned round
    // before the delimiter is looked up. Reversal keeps the number of ones, so the even parity
    // still holds.
    s.msbFirst = true;
    EXPECT_EQ(hex(decodeInstalled(s).codes), hex({kIdle, 0x080001E5u, kIdle}));
}

// The selectors take positions of the table; a start after the end is
// swapped, and an empty range is one idle item.
TEST(ProfiBusDecode, RangesAreOrderedAndMayBeEmpty) {
    Line line(kRate, 1500000);
    // Three equal characters with rest between them: the codes show how many were in range, and
    // the last position shows where the range ended.
    line.idle(30).byte(0xE5).idle(30).byte(0xE5).idle(30).byte(0xE5);
    line.install();
    const std::vector<int64_t> s = line.starts();
    struct Case {
        const char* name;
        int from, to;
        std::vector<uint32_t> codes;
        // A cursor 50 samples before a start edge lies in the rest between characters, so it cuts
        // none. The empty range at s[1] + 20 lies inside the second character and still gives no
        // item for it.
        int64_t first, last; // cursor A and B
    } const cases[] = {
        {"the second character between A and B", 2, 3, {kIdle, 0x080001E5u, kIdle}, s[1] - 50, s[2] - 50},
        {"B before A: swapped", 3, 2, {kIdle, 0x080001E5u, kIdle}, s[2] - 50, s[1] - 50},
        {"A equals B: empty", 2, 3, {kIdle}, s[1] + 20, s[1] + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings st;
        st.from = c.from;
        st.to = c.to;
        st.tweak = [&](DecodeDataSetting& ctx) {
            // Entries 2 and 3 are the cursors that the selectors 2 and 3 refer to.
            ctx.PositionTable[2] = uint64_t(c.first);
            ctx.PositionTable[3] = uint64_t(c.last);
        };
        const Result r = decodeInstalled(st);
        EXPECT_EQ(hex(r.codes), hex(c.codes));
        ASSERT_EQ(r.positions.size(), r.codes.size() + 1);
        // Whichever cursor is the later one closes the list.
        EXPECT_EQ(r.positions.back(), std::max(c.first, c.last));
    }
}

// A bit rate of 0, typed or not found, and a sample rate of 0 time no bit:
// the range is one idle item and the decoder says so.
TEST(ProfiBusDecode, NoBitTimeIsASettingsError) {
    Line line(kRate, 1500000);
    line.idle(30).bytes(sd1(0x03, 0x02, 0x49));
    line.install();
    struct Case {
        const char* name;
        // Applied last in decodeInstalled(), so these values replace the valid rate and sample
        // rate written before.
        std::function<void(DecodeDataSetting&)> tweak;
    } const cases[] = {
        {"typed 0", [](DecodeDataSetting& c) { c.settingWords[kWordBitRate] = 0; }},
        {"sample rate 0", [](DecodeDataSetting& c) { c.sampleRate = 0; }},
        {"detection over a quiet line",
         [](DecodeDataSetting& c) {
             // decodeInstalled() has cleared this flag by now, so it is set again here.
             c.settingsFlags |= kFlagAutoDetect;
             // Ten samples from the start lie well inside the first idle, so the range holds no
             // level change from which a bit could be measured.
             c.PositionTable[2] = 10;
             c.settingWords[kWordRangeColours] = int32_t(kDefaultRangeColours | 0x20u); // to cursor A
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.tweak = c.tweak;
        const Result r = decodeInstalled(s);
        EXPECT_TRUE(r.settingsError);
        EXPECT_EQ(hex(r.codes), hex(kIdleItem));
        // The single idle item still has its start and its end.
        EXPECT_EQ(r.positions.size(), 2u);
    }
    // The counter-check: the same line with usable settings reports no error, so the flag above
    // came from the changed values.
    EXPECT_FALSE(decodeInstalled(Settings()).settingsError);
    // A zero rate on either side gives a bit time of 0, the value that stands for "cannot be
    // timed".
    EXPECT_EQ(bitTime(kRate, 0), 0);
    EXPECT_EQ(bitTime(0, 9600), 0);
}

// Detection measures the bit rate and the resting level; the decode then
// reads 8E1 whatever the winning trial's shape.
TEST(ProfiBusDecode, DetectionFindsBitRateAndPolarity) {
    const std::vector<uint8_t> req = sd1(0x03, 0x02, 0x49);
    const std::vector<uint8_t> two = sd2(0x83, 0x82, 0x6D, {0x3E, 0x3C, 0x00, 0xFF});
    struct Case {
        const char* name;
        double bitRate;
        bool idleHigh;
    } const cases[] = {
        {"1.5 Mbit/s resting high", 1500000, true},
        {"1.5 Mbit/s resting low", 1500000, false},
        {"187.5 kbit/s resting low", 187500, false},
        {"19.2 kbit/s resting high", 19200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kRate, c.bitRate, c.idleHigh);
        // Three telegrams with rest between them. The decode must give all of them, the first
        // included, so detection takes nothing away from the range that is decoded.
        line.idle(30).bytes(req).idle(30).bytes(two).idle(30).bytes(req);
        line.install();
        Settings s;
        s.autoDetect = true;
        s.bitRate = 9600;         // not used
        s.idleHigh = !c.idleHigh; // nor is the polarity index
        const Result r = decodeInstalled(s);
        // Edges fall on whole samples, so a measured rate is slightly off: a bit of 133.33 samples
        // at 1.5 Mbit/s taken as 133 gives about 1.504 Mbit/s, 0.25 % high and within the 1 %
        // allowed.
        EXPECT_NEAR(r.format.bitRate, c.bitRate, c.bitRate * 0.01);
        EXPECT_EQ(r.format.idleLevel, c.idleHigh ? 1.0 : 0.0);
        EXPECT_EQ(r.format.errorRatio, 0.0);
        EXPECT_EQ(r.format.dataBits, 8.0);
        // 2 is the value detection gives for this line of even parity.
        EXPECT_EQ(r.format.parity, 2.0);
        const std::vector<uint32_t> sd2Fields = {kSD, kLE, kLE, kSD, kDA,  kSA, kFC,
                                                 kDU, kDU, kDU, kDU, kFCS, kED};
        EXPECT_EQ(hex(r.codes), hex(kIdleItem + fields(kTypeSD1, req, kSD1Fields) + kIdleItem +
                                    fields(kTypeSD2, two, sd2Fields) + kIdleItem +
                                    fields(kTypeSD1, req, kSD1Fields) + kIdleItem));
    }

    // Two changes only: the bit rate of the estimate, idle low, nothing measured.
    Line few(kRate, 1500000);
    few.idle(30).hold(0, 3).idle(30).hold(0, 3);
    few.install();
    // Calls detectFormat() directly, since the measured format is what matters here and not the
    // items. The context therefore needs the same preparation that decodeInstalled() gives it.
    cVqProfiBusAnalysis d;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.sampleRate = kRate;
    // The pulse pattern is symmetrical but for the rest at the end, so half of the capture takes
    // in the first pulse and stops before the second.
    ctx.PositionTable[2] = uint64_t(fakehost::capture().tail / 2);
    ctx.settingWords[kWordRangeColours] = int32_t(kDefaultRangeColours | 0x20u); // the first pulse only
    const ProfiBusCharFormat f = d.detectFormat(&ctx);
    // The line rests high, yet the answer is 0: with too little to measure, the fields keep their
    // "nothing found" values, and errorRatio is kNoRatio instead of a ratio of 0, which would mean
    // no errors.
    EXPECT_EQ(f.idleLevel, 0.0);
    EXPECT_EQ(f.dataBits, 0.0);
    EXPECT_EQ(f.parity, 0.0);
    EXPECT_EQ(f.stopBits, 0.0);
    EXPECT_EQ(f.errorRatio, kNoRatio);
}

namespace {

struct SigrokByte {
    int value;
    bool parityError;
};

// The bytes and parity verdicts of sigrok-cli's UART decoder (8E1) on the VCD.
std::vector<SigrokByte> sigrokBytes(const QString& sigrok, const QString& vcd, double bitRate,
                                    bool idleHigh) {
    // The rate is passed as a whole number, and a line resting low is handed over as an inverted
    // one. Both must match the generated line, or the two decoders would read different signals.
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P",
                     QStringLiteral("uart:rx=rx:baudrate=%1:parity=even:invert_rx=%2")
                         .arg(qint64(bitRate))
                         .arg(idleHigh ? "no" : "yes"),
                     "-A", "uart=rx-data:rx-parity-err"});
    std::vector<SigrokByte> out;
    // A failed run is recorded here and gives an empty list, which then stops the caller at its
    // size check.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    // Accepts a line with exactly two hex digits after the prefix, so other annotations do not
    // count as bytes. A parity message belongs to the byte read last, hence out.back() below and
    // the check that there is one.
    const QRegularExpression value(QStringLiteral("^uart-1:\\s*([0-9A-Fa-f]{2})\\s*$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = value.match(l.trimmed());
        if (m.hasMatch())
            out.push_back({int(m.captured(1).toUInt(nullptr, 16)), false});
        else if (l.contains(QStringLiteral("Parity error")) && !out.empty())
            out.back().parityError = true;
    }
    return out;
}

} // namespace

// The bytes of every telegram item and their parity verdicts as an
// independent UART decoder reads the same line.
TEST(ProfiBusDecode, BytesAndParityMatchSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    // Skipped, not failed, where the program is missing; the other tests do not depend on it.
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const double bitRate : {1500000.0, 500000.0, 45450.0})
        for (const bool idleHigh : {true, false}) {
            SCOPED_TRACE(std::to_string(bitRate) + (idleHigh ? " high" : " low"));
            Line line(kRate, bitRate, idleHigh);
            line.idle(30).bytes(sd2(0x83, 0x82, 0x6D, {0x3E, 0x3C, 0x00, 0xFF, 0x5A})).idle(20);
            // The two parity faults sit on DA and FCS, in a telegram that is otherwise complete,
            // so the decoder still reports all six characters.
            line.byte(0x10).byte(0x03, true).bytes({0x02, 0x49}).byte(0x4E, true).byte(0x16).idle(20);
            line.bytes(sd3(0x04, 0x01, 0x5D, {0x80, 0x7F, 3, 4, 5, 6, 7, 8})).idle(20).byte(0xE5);
            line.bytes(sd4(0x05, 0x02));
            line.install();
            const QString vcd = dir.filePath(QStringLiteral("profibus.vcd"));
            {
                // The block closes the file, which flushes it to disk, before sigrok-cli opens it
                // below.
                QFile f(vcd);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(QByteArray::fromStdString(line.vcd()));
            }
            Settings s;
            s.bitRate = bitRate;
            s.idleHigh = idleHigh;
            const Result r = decodeInstalled(s);
            std::vector<SigrokByte> ours;
            // Idle items carry no character and an unknown item carries no byte, so neither has a
            // counterpart in the other decoder's list.
            for (uint32_t c : r.codes)
                if (c != kIdle && !(c & kUnknown))
                    ours.push_back({int(c & 0xFF), (c & kParityError) != 0});
            const std::vector<SigrokByte> theirs = sigrokBytes(sigrok, vcd, bitRate, idleHigh);
            // Has to stop the test on a mismatch because the loop below indexes both lists with
            // one counter.
            ASSERT_EQ(ours.size(), theirs.size());
            // 14 characters of SD2, 6 of SD1, 14 of SD3, the single 0xE5 and 3 of SD4. The fixed
            // number also catches both decoders losing the same character.
            EXPECT_EQ(ours.size(), 38u) << "every character a telegram item";
            // Makes sure that the parity faults really reached the line: without it, two lists
            // with no error at all would also agree.
            EXPECT_EQ(std::count_if(theirs.begin(), theirs.end(),
                                    [](const SigrokByte& b) { return b.parityError; }),
                      2);
            for (size_t i = 0; i < ours.size(); ++i) {
                EXPECT_EQ(ours[i].value, theirs[i].value) << "byte " << i;
                EXPECT_EQ(ours[i].parityError, theirs[i].parityError) << "byte " << i;
            }
        }
}

namespace {

// Loads the plug-in as a shared library for each test and looks up the two entry points used most.
// The function pointers are valid while m_lib stays loaded, so they must not be used after
// TearDown().
class ProfiBusPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqProfiBus64.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(analysis && defaults);
    }
    void TearDown() override { m_lib.unload(); }
    PluginLibrary m_lib;
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;
};

} // namespace

TEST_F(ProfiBusPlugin, InfoAndDefaults) {
    PluginInfo info;
    auto getInfo = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(getInfo);
    ASSERT_EQ(getInfo(&info), 1);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "ProfiBus");
    EXPECT_EQ(getInfo(nullptr), 0);

    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    // The low bit is clear and two others are set, so the result 0x0103 shows that the defaults
    // add their flag and do not overwrite the word.
    ctx.settingsFlags = 0x0102;
    ctx.roleChannels[0] = 5;
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    // The low byte 0 puts both range selectors at 0, which is the whole capture; the nibbles above
    // the 12 zero bits are colours.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x54321000u);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x0CBA9876u);
    // This rate counts when Auto Detect is switched off; while it is on, as by default, the
    // measured rate is used.
    EXPECT_EQ(ctx.settingWords[2], 9600);
    EXPECT_EQ(ctx.settingsFlags, 0x0103) << "Auto Detect set, the other flags kept";
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    QuickSetInfo quick;
    memset(&quick, 0, sizeof quick);
    ASSERT_EQ(m_lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 1u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 200000000u);
    char name[32];
    ASSERT_EQ(m_lib.fn<int32_t (*)(char*)>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "Profibus");
    char text[64];
    ctx.roleChannels[0] = 3;
    ASSERT_EQ(m_lib.fn<PFN_ChannelName>("ChannelName")(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 ProfiBus");
    ASSERT_EQ(m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&ctx, text, 64),
              1);
    EXPECT_STREQ(text, "Clock,Frame,Information");
    for (const char* f : {"SearchPattern", "DeleteNotify"})
        EXPECT_EQ(m_lib.fn<int32_t (*)(DecodeDataSetting*)>(f)(&ctx), 1) << f;
    EXPECT_TRUE(m_lib.resolve("DrawIt") && m_lib.resolve("SetMsgInfo") && m_lib.resolve("DataConv"));
    EXPECT_EQ(m_lib.resolve("DrawItQ"), nullptr);
    EXPECT_EQ(m_lib.resolve("DecodeProc"), nullptr) << "no stream mode";
    // No widgets in this host: the dialog answers as cancelled.
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    m_lib.fn<PFN_ConfigDialog>("ConfigDialog")(&ctx);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

// Analysis with the defaults (Auto Detect on) publishes codes and the one
// longer position list and writes the scale word when asked; the host's abort
// word is the host's to clear: set, it stops the walk. A stop before decoding
// publishes nothing.
TEST_F(ProfiBusPlugin, AnalysisPublishesTheItems) {
    Line line(kRate, 1500000);
    const std::vector<uint8_t> req = sd1(0x03, 0x02, 0x49);
    line.idle(30).bytes(req).idle(30).byte(0xE5);
    line.install();
    DecodeDataSetting ctx;
    // Set before the first analysis, so that run meets an abort already requested.
    int32_t abortWord = 1;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    ctx.sampleRate = kRate;
    ctx.settingsFlags |= kFlagShowScale;
    EXPECT_LE(analysis(&ctx), 1); // at most the closing idle
    // The plug-in must leave the word as it found it, so the test clears it itself before the full
    // run.
    EXPECT_EQ(abortWord, 1);
    abortWord = 0;
    const int32_t n = analysis(&ctx);
    // One idle, six SD1 characters, one idle, the 0xE5 and the closing idle.
    ASSERT_EQ(n, 10);
    ASSERT_TRUE(ctx.resultCodes && ctx.resultPositions);
    std::vector<uint32_t> codes(ctx.resultCodes, ctx.resultCodes + n);
    EXPECT_EQ(hex(codes), hex(kIdleItem + fields(kTypeSD1, req, kSD1Fields) +
                              std::vector<uint32_t>{kIdle, 0x080001E5u, kIdle}));
    EXPECT_EQ(ctx.resultPositions[0], 0);
    // Index n is within the list because there is one position more than codes.
    EXPECT_EQ(ctx.resultPositions[n], fakehost::capture().tail - 1);
    // 200e6 over the measured rate, which lies within a sample of the generator's bit.
    EXPECT_NEAR(ctx.reserved252, 133, 1);

    // The report follows without a report name, here through the host's text callback.
    fakehost::reportPieces().clear();
    ctx.reportTextCallback = fakehost::reportText;
    // A second run on the same context gives the same 10 items, so results are replaced and do not
    // pile up.
    ASSERT_EQ(analysis(&ctx), 10);
    std::string all;
    // Joined with line breaks, so a text that is found lies within one piece and not across two.
    for (const std::string& p : fakehost::reportPieces())
        all += p + "\n";
    EXPECT_NE(all.find("SD1 (10)"), std::string::npos) << all;
    EXPECT_NE(all.find("Start Delimiter; Baud Rate: 1.50 MHz"), std::string::npos) << all;

    ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(analysis(&ctx), 0);
    // The pointer set by the run before must be gone as well: after a stopped run the host finds
    // no old results.
    EXPECT_EQ(ctx.resultCodes, nullptr);
}
