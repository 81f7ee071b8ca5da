// The ADC bus decoder over bus lines built in the tests: the input modes
// as one table of named cases (unclocked changes off the bus, either clock
// edge, chip select both ways with its idle entry, signed values narrow and
// at 32 bits, MSB first, mode 2, the range ignored unclocked, refused
// settings), and clocked values against sigrok-cli's parallel decoder.
#include "AdcKit.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace adc;
using namespace adctest;

namespace {

// The two low bits of the input word, kClock and kChipSelect, choose the mode. The default has
// both set, so the selected mode is the default itself, while the other two clear the pair first
// and keep the remaining bits.
constexpr uint32_t kUnclocked = kDefaultInput & ~3u;
constexpr uint32_t kClocked = (kDefaultInput & ~3u) | kClock;
constexpr uint32_t kSelected = kDefaultInput;
// Without chip select the role after the clock is already the first data line. It has to match the
// first channel given to AdcLines, which is 2 in the clocked cases.
const int32_t kClockedRoles[] = {kClk, 2}; // CLK, DB0 from channel 2

// One row of the table. The capture is built by a function, so it is made when its row runs;
// clockedRoles picks kClockedRoles or passes no roles; expected lists the entries as position:hex
// code.
struct AdcCase {
    const char* name;
    std::function<AdcLines()> lines;
    int width;
    uint32_t input, range;
    bool clockedRoles;
    const char* expected;
    int result;
};

AdcLines adcThreeWords(int first) {
    // The clock starts high and a word takes 10 samples, with the falling edge after 5 and the
    // rising edge at the end. The words fall at 5, 15 and 25 and rise at 10, 20 and 30. 0x12 comes
    // twice because equal clocked values must not be merged.
    AdcLines l(first, 8, 1u << kClk);
    l.clocked(0x12).clocked(0x12).clocked(0x34);
    return l;
}

AdcLines adcSelectedRun(bool activeHigh) {
    AdcLines l(2, 8, 1u << kClk);
    l.line(0, kCs, activeHigh); // active
    l.clocked(0x12);
    // The clock falls at 16 and 26 while the select is inactive, and at 37 after it is active
    // again. The select is judged at clock edges, so the idle entry stands at 16 and not at 11,
    // and the edge at 26 adds no second one.
    l.line(1, kCs, !activeHigh); // inactive from 11
    l.clocked(0x55).clocked(0x66);
    l.line(1, kCs, activeHigh);
    return static_cast<AdcLines&>(l.clocked(0x77));
}

} // namespace

TEST(AdcDecode, Table) {
    // Unclocked, the first entry stands at the first change of a line: channel 20 moves at 5 and
    // gives 5:5A, its return at 10 adds nothing, and the bus change at 15 gives 15:5B. Clocked
    // runs open with an idle marker at 0, whose value depends on the signedness.
    const AdcCase cases[] = {
        {"unclocked: the first change, then bus changes only",
         [] {
             AdcLines l(0, 8, 0x5A);
             l.line(5, 20, true).line(5, 20, false).bus(5, 0x5B).line(5, 20, true);
             return l;
         },
         8, kUnclocked, kDefaultRange, false, "5:5A 15:5B", 1},
        {"unclocked: a steady bus is one entry",
         [] {
             AdcLines l(0, 8, 0x5A);
             l.line(7, 30, true).line(7, 30, false).line(7, 30, true);
             return l;
         },
         8, kUnclocked, kDefaultRange, false, "7:5A", 1},
        {"unclocked: the range selectors do not apply",
         [] {
             // The range word's two low nibbles get the selectors 2 and 3 from 0x32. An unclocked
             // run has to decode the whole capture all the same.
             AdcLines l(0, 8, 0x5A);
             l.line(5, 20, true).bus(5, 0x5B);
             return l;
         },
         8, kUnclocked, kDefaultRange | 0x32u, false, "5:5A 10:5B", 1},
        {"unclocked: MSB first, 4 bits", [] { return AdcLines(0, 4, 0x1).line(4, 10, true); }, 4,
         kUnclocked | kMsbFirst, kDefaultRange, false, "4:8", 1},
        {"unclocked: LSB first, 4 bits", [] { return AdcLines(0, 4, 0x1).line(4, 10, true); }, 4, kUnclocked,
         kDefaultRange, false, "4:1", 1},
        {"clocked, falling edge: equal values repeat", [] { return adcThreeWords(2); }, 8, kClocked,
         kDefaultRange, true, "0:FFFFFFFF 5:12 15:12 25:34", 1},
        {"clocked, rising edge", [] { return adcThreeWords(2); }, 8, kClocked, kDefaultRange | kRising, true,
         "0:FFFFFFFF 10:12 20:12 30:34", 1},
        {"chip select active low: one idle entry where it ended", [] { return adcSelectedRun(false); }, 8,
         kSelected, kDefaultRange, false, "0:FFFFFFFF 5:12 16:FFFFFFFF 37:77", 1},
        {"chip select active high", [] { return adcSelectedRun(true); }, 8, kSelected,
         kDefaultRange | kActiveHigh, false, "0:FFFFFFFF 5:12 16:FFFFFFFF 37:77", 1},
        {"chip select inactive at the first edges: no idle entry before data",
         [] { return adcSelectedRun(true); }, 8, kSelected, kDefaultRange, false,
         "0:FFFFFFFF 16:55 26:66 37:FFFFFFFF", 1},
        {"12-bit signed: sign-extended, idle marker 0x7FFFFFFF",
         [] {
             // Both ends of the 12-bit signed range: 0x800 has its top bit set and extends to
             // 0xFFFFF800, which is -2048, while 0x7FF stays 2047.
             AdcLines l(2, 12, 1u << kClk);
             l.clocked(0x800).clocked(0x7FF);
             return l;
         },
         12, kClocked, kDefaultRange | kSigned, true, "0:7FFFFFFF 5:FFFFF800 15:7FF", 1},
        {"32-bit signed: no sign is forced",
         [] {
             // At 32 bits the value fills the whole word and leaves nothing to extend into, so
             // both a small value and one with the top bit set come through unchanged.
             AdcLines l(2, 32, 1u << kClk);
             l.clocked(5).clocked(0xFFFFFFFEu);
             return l;
         },
         32, kClocked, kDefaultRange | kSigned, true, "0:7FFFFFFF 5:5 15:FFFFFFFE", 1},
        {"32-bit unsigned",
         [] { return static_cast<AdcLines&>(AdcLines(2, 32, 1u << kClk).clocked(0x89ABCDEFu)); }, 32,
         kClocked, kDefaultRange, true, "0:FFFFFFFF 5:89ABCDEF", 1},
        {"chip select without a clock decodes nothing", [] { return adcThreeWords(2); }, 8,
         (kDefaultInput & ~3u) | kChipSelect, kDefaultRange, false, "", 1},
        {"a width of 3 is refused", [] { return adcThreeWords(2); }, 3, kClocked, kDefaultRange, true, "", 0},
        {"a width of 33 is refused", [] { return adcThreeWords(2); }, 33, kClocked, kDefaultRange, true, "",
         0},
    };
    for (const AdcCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.lines().install();
        // -1 is neither of the expected results, so a result left unwritten is noticed. The result
        // is needed beside the entries, because a refusal and chip select without a clock both
        // give an empty list.
        int result = -1;
        const std::vector<Item> items =
            decodeAdc(c.width, c.input, c.range, &result, c.clockedRoles ? kClockedRoles : nullptr,
                      c.clockedRoles ? 2 : 0);
        EXPECT_EQ(describe(items), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

// Data lines past the 128 channels of the state are refused, never read.
TEST(AdcDecode, DataLinesPastTheStateAreRefused) {
    adcThreeWords(2).install();
    // Eight data lines from 121 would end at channel 128, one past the last, 127. From 120 they
    // end exactly on 127 and are accepted. The clock role has the same limit, as 200 shows.
    const int32_t roles[] = {kClk, 121};
    int result = -1;
    EXPECT_TRUE(decodeAdc(8, kClocked, kDefaultRange, &result, roles, 2).empty());
    EXPECT_EQ(result, 0);
    const int32_t clock[] = {200, 2};
    EXPECT_TRUE(decodeAdc(8, kClocked, kDefaultRange, &result, clock, 2).empty());
    EXPECT_EQ(result, 0);
    const int32_t last[] = {kClk, 120};
    decodeAdc(8, kClocked, kDefaultRange, &result, last, 2);
    EXPECT_EQ(result, 1);
}

TEST(AdcDecode, BusValueTable) {
    struct Case {
        uint64_t levels;
        int first, width;
        bool msb, isSigned;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x1, 0, 4, true, false, 8},
        {0x1, 0, 4, false, false, 1},
        {0x800, 0, 12, false, true, 0xFFFFF800u},
        {0x7FF, 0, 12, false, true, 0x7FF},
        {0x8, 0, 4, false, true, 0xFFFFFFF8u},
        {0x1, 0, 4, true, true, 0xFFFFFFF8u},
        {5, 0, 32, false, true, 5},
    };
    for (const Case& c : cases) {
        uint8_t state[16] = {};
        // Channel n is bit n % 8 of byte n / 8. The levels fill the low eight bytes, lowest first,
        // and the upper eight stay 0.
        for (int b = 0; b < 8; ++b)
            state[b] = uint8_t(c.levels >> (8 * b));
        EXPECT_EQ(busValue(state, c.first, c.width, c.msb, c.isSigned), c.expected) << c.levels;
    }
    uint8_t high[16] = {};
    high[15] = 0x80; // channel 127
    EXPECT_EQ(busValue(high, 120, 8, false, false), 0x80u);
}

// sigrok's parallel decoder clocked by CLK's falling edge reads the data
// lines D0 first (LSB first): the values agree, position for position.
TEST(AdcDecode, ClockedValuesMatchSigrokParallel) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    // The fixed seed repeats the same words and gaps on each run, so a mismatch can be reproduced.
    // The gaps of 0 to 29 samples make the clock uneven, which puts the positions to the test as
    // well as the values.
    std::mt19937 rng(354);
    AdcLines lines(2, 12, 1u << kClk);
    for (int i = 0; i < 300; ++i) {
        lines.hold(int64_t(rng() % 30));
        lines.clocked(rng() & 0xFFF);
    }
    lines.clocked(0); // sigrok shows a word once the next edge ends it
    lines.install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("bus.vcd"));
    // The names go by channel number: clk is 0, cs is 1 and d0 is 2, in line with kClockedRoles. A
    // name added or moved here would shift the data lines.
    std::vector<std::string> names = {"clk", "cs"};
    for (int i = 0; i < 12; ++i)
        names.push_back("d" + std::to_string(i));
    {
        // The inner scope closes the file and so writes out what is buffered before sigrok-cli
        // opens it.
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string t = lines.vcd(names);
        ASSERT_EQ(f.write(t.data(), qint64(t.size())), qint64(t.size()));
    }
    // sigrok's parallel decoder reads 8 data lines: the low byte and the
    // high nibble by two runs over the same file.
    auto sigrokWords = [&](int from, int count, std::vector<Item>* out) {
        QString channels = QStringLiteral("parallel:clk=clk:clock_edge=falling");
        for (int i = 0; i < count; ++i)
            channels += QStringLiteral(":d%1=d%2").arg(i).arg(from + i);
        QProcess p;
        p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                         QStringLiteral("--protocol-decoder-samplenum"), QStringLiteral("-P"), channels,
                         QStringLiteral("-A"), QStringLiteral("parallel=items")});
        ASSERT_TRUE(p.waitForFinished(60000));
        // A matching line looks like "5-15 parallel-1: 12". The start sample and the hex value are
        // captured; the end sample is passed over.
        const QRegularExpression row(QStringLiteral("^(\\d+)-\\d+ parallel-1: ([0-9A-Fa-f]+)$"));
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const auto m = row.match(line.trimmed());
            if (m.hasMatch())
                out->push_back({m.captured(1).toLongLong(), m.captured(2).toUInt(nullptr, 16)});
        }
    };
    std::vector<Item> theirs, high;
    sigrokWords(0, 8, &theirs);
    sigrokWords(8, 4, &high);
    ASSERT_EQ(theirs.size(), 300u);
    ASSERT_EQ(high.size(), 300u);
    // Word i of both runs has to come from the same clock edge, which the position check confirms
    // before the parts are joined: low byte 0x34 and high nibble 0x2 give 0x234.
    for (size_t i = 0; i < theirs.size(); ++i) {
        ASSERT_EQ(theirs[i].pos, high[i].pos);
        theirs[i].code |= high[i].code << 8;
    }
    std::vector<Item> ours = decodeAdc(12, kClocked, kDefaultRange, nullptr, kClockedRoles, 2);
    ASSERT_FALSE(ours.empty());
    ours.erase(ours.begin()); // the idle entry at the range start
    ours.pop_back();          // the closing word sigrok leaves open
    EXPECT_EQ(describe(ours), describe(theirs));
}
