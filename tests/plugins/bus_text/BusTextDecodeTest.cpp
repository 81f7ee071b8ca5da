// The bus-value-to-text decoder on crafted bus changes (gap settling, gap 0,
// the first entry, the range, no change, channels outside the state), the
// settings repair, the sample-rate error and a missing table; DataConv and
// the report rows as one table; and the settled values beside an
// independent reading of generated traffic.
#include "tests/engine/plugins/FakeHost.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/bus_text/BusTable.h"
#include "plugins/bus_text/VkCvtTxtTab.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace bustext;

namespace {

using BusItem = std::pair<int64_t, uint32_t>;

// The message hook is a plain function without a context argument, so what it collects sits in a
// function static that the tests can reach. The fixture clears it before each test.
std::vector<std::string>& busTextMessages() {
    static std::vector<std::string> m;
    return m;
}
void busTextMessageHook(const char* title, const char* text) {
    busTextMessages().push_back(std::string(title) + ": " + text);
}

// A test calls writeTable, then capture, then changes settings, then run. The order matters:
// capture sets up the context again and writes the default settings over earlier changes, and run
// reads the table file through the working directory set in SetUp.
class BusTextDecode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const std::string wd = m_dir.path().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
        // The report pieces and the messages outlive a test, so leftovers from the one before
        // would otherwise be counted here.
        fakehost::reportPieces().clear();
        busTextMessages().clear();
        vqplugin::setDecodeMessageHook(busTextMessageHook);
    }
    // The hook and the message store are global. Resetting them keeps later tests from using this
    // hook or a working directory that disappears with m_dir.
    void TearDown() override {
        vqplugin::setDecodeMessageHook(nullptr);
        vqplugin::resetMsgStore();
    }
    void writeTable(const std::string& text) {
        const std::string path = m_dir.path().toStdString() + "/" + kTableFileName;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Each change is a sample position and the levels of all channels from there on, one bit per
    // channel; the one at position 0 gives the starting state. The tail is the end of the capture.
    void capture(std::vector<fakehost::Change> changes, int64_t tail) {
        fakehost::capture().changes = std::move(changes);
        fakehost::capture().tail = tail;
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // The result arrays are read for the counted entries alone. With a count of 0 they are not
    // touched, which matters because resultCodes can then be null.
    std::vector<BusItem> run() {
        m_count = m_dec.analysis(&m_ctx);
        std::vector<BusItem> out;
        for (int32_t i = 0; i < m_count; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    // The entry after the counted ones.
    BusItem closing() const { return {m_ctx.resultPositions[m_count], m_ctx.resultCodes[m_count]}; }

    QTemporaryDir m_dir;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_count = 0;
    VkCvtTxtTab m_dec;
};

// The closing entry is not among the items: it has the position of the last change and repeats the
// last item's value. With no items its value is 0, even if the bus holds 1.
struct BusDecodeCase {
    const char* name;
    const char* table;
    // The low bits choose the group, counted from 0, and the four bits from bit 16 choose the
    // range start, where 2 means cursor A.
    uint32_t groupWord;
    int64_t cursorA;
    std::vector<fakehost::Change> changes;
    int64_t tail;
    std::vector<BusItem> items;
    BusItem closing;
};

// An entry is written when a value has lasted longer than the gap. At 100 MHz, 1us is 100 samples:
// value 0 lasts 1000 samples and is kept, the values at 1000, 1003 and 1005 last 2 to 5 and are
// dropped, and 0xF at 1010 lasts 990 and is kept. The 0 at 2000 lasts 50 and is dropped, and no
// change ends the 1 at 2050. The order of the channel list gives the bits: in "200,0," channel 0
// is bit 1, so its high level reads as 2.
const BusDecodeCase kBusDecodeCases[] = {
    {"gap 0: every change writes the value before it",
     "[Ch_1]\n0,1,\n[Gap Time_1]\n0ns,\n",
     kDefaultGroupWord,
     0,
     {{0, 0}, {10, 1}, {20, 3}, {30, 2}},
     100,
     {{0, 0}, {10, 1}, {20, 3}},
     {30, 3}},
    {"1us at 100 MHz: only the settled value of a transition",
     "[Ch_1]\n0,1,2,3,\n[Gap Time_1]\n1us,\n",
     kDefaultGroupWord,
     0,
     {{0, 0}, {1000, 1}, {1003, 3}, {1005, 7}, {1010, 0xF}, {2000, 0}, {2050, 1}},
     3000,
     {{0, 0}, {1010, 0xF}},
     {2050, 0xF}},
    {"equal values after a dropped transient are not merged",
     "[Ch_1]\n0,\n[Gap Time_1]\n50ns,\n",
     kDefaultGroupWord,
     0,
     {{0, 0}, {10, 1}, {12, 0}, {30, 1}},
     100,
     {{0, 0}, {12, 0}},
     {30, 0}},
    {"the first entry carries the state at the range start",
     "[Ch_1]\n0,1,\n[Gap Time_1]\n0ns,\n",
     kDefaultGroupWord,
     0,
     {{0, 2}, {50, 3}},
     100,
     {{0, 2}},
     {50, 2}},
    {"a range from cursor A starts with the state there",
     "[Ch_1]\n0,1,\n[Gap Time_1]\n0ns,\n",
     kDefaultGroupWord | (2u << 16),
     40,
     {{0, 0}, {30, 1}, {60, 3}, {90, 0}},
     100,
     {{40, 1}, {60, 3}},
     {90, 3}},
    {"no change in the range: only the closing entry",
     "[Ch_1]\n0,\n[Gap Time_1]\n0ns,\n",
     kDefaultGroupWord,
     0,
     {{0, 1}},
     100,
     {},
     {0, 0}},
    {"a channel past the 128-channel state reads as level 0",
     "[Ch_1]\n200,0,\n[Gap Time_1]\n0ns,\n",
     kDefaultGroupWord,
     0,
     {{0, 0}, {10, 1}, {20, 0}},
     100,
     {{0, 0}, {10, 2}},
     {20, 2}},
    {"the group word selects group 2",
     "[Ch_1]\n0,\n[Ch_2]\n1,\n[Gap Time_2]\n0ns,\n",
     kDefaultGroupWord | 1u,
     0,
     {{0, 0}, {10, 1}, {20, 3}, {30, 1}},
     100,
     {{0, 0}, {20, 1}},
     {30, 1}},
};

TEST_F(BusTextDecode, CraftedBusChanges) {
    for (const BusDecodeCase& c : kBusDecodeCases) {
        SCOPED_TRACE(c.name);
        writeTable(c.table);
        capture(c.changes, c.tail);
        // Written after capture, which has just stored the defaults in this word.
        m_ctx.settingWords[kWordGroup] = int32_t(c.groupWord);
        m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(c.cursorA);
        EXPECT_EQ(run(), c.items);
        // The decoder's own count includes the closing entry, hence one more than the items.
        EXPECT_EQ(m_dec.itemCount(), int64_t(c.items.size()) + 1);
        if (m_count > 0)
            EXPECT_EQ(closing(), c.closing);
        else
            EXPECT_EQ(BusItem(m_dec.positions.at(0), m_dec.codes.at(0)), c.closing);
    }
}

TEST_F(BusTextDecode, RolesFollowTheGroupAndBadSettingsAreRepaired) {
    writeTable("[Ch_1]\n3,5,7,9A,\n[Gap Time_1]\n0ns,\n[Ch_3]\n1,\n");
    // Level word 8 is bit 3, so channel 3 rises at sample 10; it is the first channel of group 1
    // and thus bit 0 of the value.
    capture({{0, 0}, {10, 8}}, 100);
    m_ctx.settingWords[kWordGroup] = 0x00000002; // bits 27-31 not 00001: group 3 is not taken
    // A low slot word that differs from the repair value shows that one bad group word resets all
    // three words together.
    m_ctx.settingWords[kWordSlotsLow] = 0x11111111;
    run();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordGroup]), kRepairGroupWord);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSlotsLow]), kRepairSlotsLow);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSlotsHigh]), kRepairSlotsHigh);
    // Four roles come from [Ch_1]. Had the group bits been followed, [Ch_3] would have given one
    // role on channel 1.
    EXPECT_EQ(m_ctx.roleCount, 4);
    EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + 4), (std::vector<int>{3, 5, 7, 9}));
    EXPECT_EQ(m_count, 1); // channel 3 rose at 10: the value 0 before it
}

TEST_F(BusTextDecode, ZeroSampleRateIsASettingsError) {
    writeTable("[Ch_1]\n0,\n[Gap Time_1]\n1us,\n");
    capture({{0, 0}, {10, 1}, {20, 0}}, 100);
    // The gap is a time and needs the rate to become samples. It is zeroed after capture, which
    // sets the context up.
    m_ctx.sampleRate = 0;
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(m_dec.itemCount(), 0);
    // Exactly one message is expected, and the assertion also guards the index on the next line.
    ASSERT_EQ(busTextMessages().size(), 1u);
    EXPECT_NE(busTextMessages()[0].find("sample rate is 0"), std::string::npos);
}

TEST_F(BusTextDecode, NoTableFileNoDecode) {
    capture({{0, 0}, {10, 1}, {20, 0}}, 100);
    EXPECT_TRUE(run().empty());
    // Zero here means that not even a closing entry was made, unlike a capture without changes,
    // which counts 1.
    EXPECT_EQ(m_dec.itemCount(), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

// The gap in samples is value times unit times sample rate, cut towards zero: 100 ns at 2 GHz
// gives 200. A negative gap keeps its sign and gives a negative count.
TEST_F(BusTextDecode, GapSamples) {
    EXPECT_EQ(gapSamples(1, kUnitUs, 100000000), 100);
    EXPECT_EQ(gapSamples(100, kUnitNs, 2000000000), 200);
    EXPECT_EQ(gapSamples(3, kUnitNs, 100000000), 0); // 0.3 samples, truncated
    EXPECT_EQ(gapSamples(5, kUnitMs, 1000000), 5000);
    EXPECT_EQ(gapSamples(2, kUnitS, 1000), 2000);
    EXPECT_EQ(gapSamples(-1, kUnitUs, 100000000), -100);
    // 2e9 seconds at 2e9 samples per second is 4e18, still inside int64_t, so the exact product is
    // expected.
    EXPECT_EQ(gapSamples(2000000000, kUnitS, 2000000000), 4000000000000000000);
    // About 2.1e19 samples do not fit in int64_t, whose limit is about 9.2e18, so the result stops
    // at that limit.
    EXPECT_EQ(gapSamples(INT32_MAX, kUnitS, 10000000000), INT64_MAX);
}

// The palette is the index after both lookups: value 7 has slot 3 in the table, and slot 3 is
// nibble 3 of the low slot word, 2 by default. Binary text has one digit per channel, so 7 on four
// channels is "0111".
struct BusTextConvCase {
    uint32_t code;
    uint32_t radix;
    const char* text;
    int palette;
};

// Slots of the defaults: 0 -> palette 7, 1..7 -> 0..6, 8..15 -> 8..15.
const BusTextConvCase kBusTextConvCases[] = {
    {7, VQ_RADIX_HEX, "Ready (7)", 2},     {0x10007, VQ_RADIX_HEX, "Ready (7)", 2}, // the low 16 bits only
    {5, VQ_RADIX_HEX, " (5)", 7},    // no value line: empty text, slot 0
    {9, VQ_RADIX_HEX, "Bad (9)", 7}, // slot 20 takes slot 0's colour
    {12, VQ_RADIX_DEC, "Twelve (12)", 14}, {7, VQ_RADIX_BIN, "Ready (0111)", 2},
};

TEST_F(BusTextDecode, DataConvAndReportRows) {
    writeTable("[Ch_1]\n0,1,2,3,\n[Gap Time_1]\n0ns,\n[Para_1]\n7,Ready,3,\n9,Bad,20,\n12,Twelve,14,\n");
    capture({{0, 0}, {10, 7}, {20, 9}, {30, 12}, {40, 5}, {50, 0}}, 100);
    // The callback and the report name must be set before run, because the report is written
    // during the analysis.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "BUSTXTTEST");
    fakehost::reportPieces().clear();
    ASSERT_EQ(run().size(), 5u);

    for (const BusTextConvCase& c : kBusTextConvCases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        // Cleared in every round, so the 24 checked below must come from this call and not from
        // the one before.
        m_ctx.colourValid = 0;
        char text[64];
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, 24u);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
    }

    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Value"), std::string::npos);
    EXPECT_NE(lines[0].find("Decode"), std::string::npos);
    // The pair is the row's colour pair. Value 5 has no line and value 9 has slot 20, so both fall
    // back to slot 0 and get pair 7.
    struct Row {
        int64_t time;
        const char* value;
        const char* text;
        int pair;
    };
    const Row expected[] = {{0, "0", "", 7},
                            {10, "7", "Ready", 2},
                            {20, "9", "Bad", 7},
                            {30, "C", "Twelve", 14},
                            {40, "5", "", 7}};
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].time, expected[i].time);
        // A row holds two cells, value and text, and both carry the same colour pair.
        EXPECT_EQ(rows[i].cells, (std::vector<std::string>{expected[i].value, expected[i].text}));
        EXPECT_EQ(rows[i].pairs, (std::vector<int>{expected[i].pair, expected[i].pair}));
    }

    // A slot on palette index 15, which has no report pair, shows the plain pair.
    m_ctx.settingWords[kWordSlotsLow] = int32_t(0x6543F107u);
    // The word 0x6543F107 just stored has F in nibble 3, so slot 3, the slot of value 7, now
    // points at palette 15. The old pieces are cleared so that the rows of the two runs do not
    // mix.
    fakehost::reportPieces().clear();
    run();
    const std::vector<fakehost::ReportRow> again = fakehost::takeReportRows();
    ASSERT_EQ(again.size(), 5u);
    // Row 1 is value 7. Its report pair falls back to 7, while dataConv below still uses palette
    // 15 itself.
    EXPECT_EQ(again[1].pairs, (std::vector<int>{7, 7}));
    char text[64];
    dataConv(&m_ctx, 7, text, sizeof text);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(15));
}

// A value's texts and pair are found once a pass: values that come back keep
// their own, a long decode text is whole, and a value outside the table is blank.
TEST_F(BusTextDecode, ReportRowsOfValuesThatComeBack) {
    const std::string longText(40, 'L');
    writeTable("[Ch_1]\n0,1,2,3,\n[Gap Time_1]\n0ns,\n[Para_1]\n7,Ready,3,\n9," + longText +
               ",5,\n12,Twelve,14,\n");
    // The values 7 and 9 come back after others, with gap 0 so that every change gives a row. The
    // final change to 0 ends the last counted value and gets no row itself.
    capture({{0, 7}, {10, 9}, {20, 7}, {30, 12}, {40, 9}, {50, 3}, {60, 7}, {70, 0}}, 100);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "BUSTXTTEST");
    m_ctx.displayRadix = VQ_RADIX_BIN;
    ASSERT_EQ(run().size(), 7u);
    struct Row {
        const char* value;
        std::string text;
        int pair;
    };
    // Slot 3 gives pair 2, slot 5 gives 4 and slot 14 gives 14; value 3 has no line and takes slot
    // 0's pair 7.
    const Row expected[] = {{"0111", "Ready", 2},  {"1001", longText, 4}, {"0111", "Ready", 2},
                            {"1100", "Twelve", 14}, {"1001", longText, 4}, {"0011", "", 7},
                            {"0111", "Ready", 2}};
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].time, int64_t(10 * i));
        EXPECT_EQ(rows[i].cells, (std::vector<std::string>{expected[i].value, expected[i].text}));
        EXPECT_EQ(rows[i].pairs, (std::vector<int>{expected[i].pair, expected[i].pair}));
    }
}

// Generated traffic on 16 scattered channels: bursts of bit changes shorter
// than the gap, settled values held well beyond it. The independent reading
// walks the generator's own level runs and keeps every run longer than the
// gap (the last run, which no change ends, has no entry).
TEST_F(BusTextDecode, SettledValuesAgreeWithAnIndependentReading) {
    // The same channels as the table line below, in the same order: 2A is 2, B is 32, 5B is 37 and
    // 1B is 33. The two lists must be changed together.
    const int channels[16] = {0, 9, 2, 3, 32, 17, 20, 31, 37, 40, 41, 50, 33, 63, 7, 12};
    writeTable("[Ch_1]\n0,9,2A,3,B,17,20,31,5B,40,41,50,1B,63,7,12,\n[Gap Time_1]\n1us,\n");
    const int64_t gap = 100; // 1 us at 100 MHz
    // A fixed seed repeats the same traffic, so a failure can be run again.
    std::mt19937 rng(350);
    std::vector<fakehost::Change> changes{{0, 0}};
    uint32_t value = 0;
    int64_t at = 300;
    // Spreads bit i of a value to its capture channel. The shift needs 64 bits because the list
    // goes up to channel 63.
    auto levelsOf = [&](uint32_t v) {
        uint64_t l = 0;
        for (int i = 0; i < 16; ++i)
            if (v >> i & 1u)
                l |= uint64_t(1) << channels[i];
        return l;
    };
    for (int burst = 0; burst < 3000; ++burst) {
        uint32_t next = rng() & 0xFFFF;
        // A repeated value gets one bit flipped, so that every burst changes something and ends in
        // a new settled value.
        if (next == value)
            next ^= 1u << (rng() % 16);
        // The changed bits in a random order, each at its own offset within 80 samples.
        std::vector<int> bits;
        for (int i = 0; i < 16; ++i)
            if ((value ^ next) >> i & 1u)
                bits.push_back(i);
        std::shuffle(bits.begin(), bits.end(), rng);
        int64_t t = at;
        uint32_t v = value;
        // With n changed bits each step is at most 80 / n samples, so all steps together stay
        // within 80. For 16 bits a step is 1 to 5 samples. No value inside a burst can therefore
        // last longer than the gap of 100.
        for (size_t k = 0; k < bits.size(); ++k) {
            v ^= 1u << bits[k];
            changes.push_back({t, levelsOf(v)});
            t += 1 + int64_t(rng() % (80 / bits.size()));
        }
        value = next;
        // At least 250 samples pass before the next burst, so each settled value outlasts the gap
        // clearly.
        at = t + 250 + int64_t(rng() % 750);
    }
    const int64_t tail = at + 10;
    // Runs between the generator's changes, from its own values.
    std::vector<BusItem> expected;
    // The reverse of levelsOf, written here so that the expectation does not use the decoder's own
    // channel mapping.
    auto valueOf = [&](uint64_t l) {
        uint32_t v = 0;
        for (int i = 0; i < 16; ++i)
            v |= uint32_t(l >> channels[i] & 1u) << i;
        return v;
    };
    // Strictly longer than the gap counts as settled. The condition i + 1 < size leaves out the
    // last run, which has no following change to measure against.
    for (size_t i = 0; i + 1 < changes.size(); ++i)
        if (changes[i + 1].position - changes[i].position > gap)
            expected.push_back({changes[i].position, valueOf(changes[i].levels)});
    // The starting state and all bursts but the last give 3000 entries; the lower limit makes sure
    // that two nearly empty lists cannot agree by accident.
    ASSERT_GT(expected.size(), 2900u);
    capture(changes, tail);
    EXPECT_EQ(run(), expected);
}

} // namespace
