// The DMX512 decoder over lines built in the tests: BREAK and MAB at their
// limits, slot lengths, broken values, a line idling low, rate detection and
// the settings without a bit time; the item texts; and the report rows.
#include "DmxLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/dmx512/VkDMX512.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace dmx512;
using namespace dmxtest;

namespace {

struct Item {
    int64_t at;
    uint32_t code;
    bool operator==(const Item& o) const { return at == o.at && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.at << ", 0x" << std::hex << i.code << std::dec << "}";
}

class Dmx512 : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::capture().changes.clear();
        fakehost::capture().tail = 0;
        fakehost::reportPieces().clear();
    }
    // Decodes `line` with the given baud setting (0 detects), from cursor A
    // at `from` when it is given.
    std::vector<Item> decode(const Line& line, int32_t baud = 250000, int64_t sampleRate = kRate,
                             int64_t from = -1) {
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.sampleRate = sampleRate;
        m_ctx.settingWords[kWordBaud] = baud;
        if (from >= 0) {
            m_ctx.settingWords[kWordRange] = (m_ctx.settingWords[kWordRange] & ~0xF) | 2;
            m_ctx.PositionTable[2] = uint64_t(from);
        }
        m_count = m_dec.analysis(&m_ctx);
        std::vector<Item> out;
        for (int32_t i = 0; i < m_count; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    std::vector<std::string> report(const Line& line, uint32_t displayFlags = 0, uint32_t radix = VQ_RADIX_HEX) {
        fakehost::reportPieces().clear();
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.sampleRate = kRate;
        m_ctx.displayFlags = displayFlags;
        m_ctx.displayRadix = radix;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "DMXTEST");
        m_count = m_dec.analysis(&m_ctx);
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            if (p != "<end>")
                all += p;
        std::vector<std::string> rows;
        for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(all.substr(at, end - at));
        return rows;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_count = 0;
    VkDMX512 m_dec;
};

constexpr uint32_t S = kSlot;

} // namespace

// Every line: 10 bits of idle mark from 0, then the case's part, then a
// short closing space so that the last mark ends at a change.
TEST_F(Dmx512, DecodesBreakMabAndSlotsAroundTheirLimits) {
    struct Case {
        const char* name;
        int64_t brk, mab;
        std::vector<uint8_t> values;
        std::vector<Item> items; // after the leading idle, relative to the BREAK at 400
    };
    const Case cases[] = {
        {"BREAK of 22 bits, MAB of 2, the zero slot",
         880,
         80,
         {0x00, 0x55, 0xFF},
         {{0, kBreak}, {880, kMab}, {960, S + 0x00}, {1400, S + 0x55}, {1840, S + 0xFF}}},
        {"BREAK of 21.9 bits counts as 22", 876, 80, {0x12}, {{0, kBreak}, {876, kMab}, {956, S + 0x12}}},
        {"BREAK of 21.25 bits is unknown, its mark idle",
         850,
         80,
         {0x12},
         {{0, kUnknown}, {850, kIdle}, {930, S + 0x12}}},
        {"MAB of 1.75 bits is unknown", 880, 70, {0x34}, {{0, kBreak}, {880, kUnknown}, {950, S + 0x34}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.mark(400).packet(c.values, c.brk, c.mab);
        const int64_t lastMark = line.now();
        line.mark(400).space(40);
        std::vector<Item> want = {{0, kMbb}};
        for (Item i : c.items)
            want.push_back({400 + i.at, i.code});
        if (want[1].code == kUnknown)
            want[0].code = kIdle; // no BREAK relabels the idle
        // The last slot's mark outlasts its stop bits: idle from their end.
        want.push_back({lastMark, kIdle});
        want.push_back({lastMark + 400, kUnknown});
        want.push_back({line.now() - 1, kUnknown});
        EXPECT_EQ(decode(line), want);
    }
}

// A packet of more changes than the decoder reads at once, some slots' marks
// running on past their stop bits and others broken by a space into them:
// each slot at its start, an idle from each long stop's end, and after each
// broken slot the packet decodes on, whatever lies between.
TEST_F(Dmx512, LongPacketWithLongStopsAndBrokenSlots) {
    Line line;
    line.mark(400).space(22 * kBit).mark(2 * kBit);
    std::vector<Item> want = {{0, kMbb}, {400, kBreak}, {400 + 22 * kBit, kMab}};
    std::vector<std::pair<int64_t, int64_t>> broken; // spans with any items
    for (int i = 0; i < 400; ++i) {
        const uint8_t v = uint8_t(i * 73 + 11);
        const int64_t at = line.now();
        if (i % 50 == 17) {
            // The stop bits are a space; a long mark resynchronises.
            line.space(kBit).mark(kBit).space(8 * kBit).mark(20 * kBit);
            broken.push_back({at, line.now()});
            continue;
        }
        const bool longStop = i % 7 == 3;
        line.slot(v, longStop ? 5 * kBit : 2 * kBit);
        want.push_back({at, S + v});
        if (longStop)
            want.push_back({at + 11 * kBit, kIdle});
    }
    const int64_t lastMark = line.now();
    line.mark(400).space(40);
    want.push_back({lastMark, kIdle});
    want.push_back({lastMark + 400, kUnknown});
    want.push_back({line.now() - 1, kUnknown});
    std::vector<Item> got;
    for (const Item& i : decode(line)) {
        bool inBroken = false;
        for (const auto& b : broken)
            inBroken = inBroken || (i.at >= b.first && i.at < b.second);
        if (!inBroken)
            got.push_back(i);
    }
    EXPECT_EQ(got, want);
}

// Packets of slots with few changes, so that the slot loop hands its items on
// mid-packet with the newest one held back: none lost, none twice, and the
// idle after the last slot still relabelled by the next BREAK.
TEST_F(Dmx512, LongPacketsKeepEveryItemInOrder) {
    for (int count : {60, 61, 62, 63, 64, 125, 300}) {
        Line line;
        line.mark(400);
        std::vector<Item> want = {{0, kMbb}};
        for (int packet = 0; packet < 2; ++packet) {
            want.push_back({line.now(), kBreak});
            line.space(22 * kBit);
            want.push_back({line.now(), kMab});
            line.mark(2 * kBit);
            for (int i = 0; i < count; ++i) {
                // Mostly 0x00 and 0xFF, two changes a slot: a batch of changes holds many.
                const uint8_t v = uint8_t(i % 5 == 2 ? i * 37 + packet : (i + packet) % 2 * 0xFF);
                want.push_back({line.now(), S + v});
                // A long stop here and there, not on the last (the mark after it is one idle).
                const bool longStop = i % 29 == 5 && i + 1 < count;
                line.slot(v, longStop ? 4 * kBit : 2 * kBit);
                if (longStop)
                    want.push_back({line.now() - 2 * kBit, kIdle});
            }
            want.push_back({line.now(), packet == 0 ? kMbb : kIdle});
            line.mark(400);
        }
        want.push_back({line.now(), kUnknown});
        line.space(40);
        want.push_back({line.now() - 1, kUnknown});
        EXPECT_EQ(decode(line), want) << count << " slots";
    }
}

// At one and two samples a bit the bit counts take their other division
// (one sample a bit has no reciprocal to multiply by): the same packet.
TEST_F(Dmx512, PacketAtOneAndTwoSamplesABit) {
    for (int64_t bit : {1, 2}) {
        SCOPED_TRACE(bit);
        const std::vector<uint8_t> values = {0x00, 0x5A, 0xFF, 0x81};
        Line line;
        line.mark(10 * bit).space(22 * bit).mark(2 * bit);
        std::vector<Item> want = {{0, kMbb}, {10 * bit, kBreak}, {32 * bit, kMab}};
        for (uint8_t v : values) {
            want.push_back({line.now(), S + v});
            line.space(bit);
            for (int i = 0; i < 8; ++i)
                line.hold((v >> i) & 1, bit);
            line.mark(2 * bit);
        }
        const int64_t lastMark = line.now();
        line.mark(10 * bit).space(40);
        want.push_back({lastMark, kIdle});
        want.push_back({lastMark + 10 * bit, kUnknown});
        want.push_back({line.now() - 1, kUnknown});
        EXPECT_EQ(decode(line, int32_t(kRate / bit)), want);
    }
}

// A range that starts inside the capture reads no change before its start:
// the packet after it decodes as in the whole capture.
TEST_F(Dmx512, ARangeFromCursorAReadsTheLineFromThere) {
    Line line;
    line.mark(400).packet({0x00, 0x11, 0x22});
    const int64_t between = line.now() + 200;
    line.mark(800).packet({0x00, 0x33, 0x44});
    line.mark(400).space(40);
    const std::vector<Item> whole = decode(line);
    std::vector<Item> after;
    for (const Item& i : whole)
        if (i.at > between + 200 && i.code != kIdle && i.code != kMbb && i.code != kUnknown)
            after.push_back(i);
    ASSERT_GE(after.size(), 5u); // BREAK, MAB and three slots
    for (int64_t from : {between, between + 37}) {
        SCOPED_TRACE(from);
        const std::vector<Item> part = decode(line, 250000, kRate, from);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part.front().at, from);
        std::vector<Item> got;
        for (const Item& i : part) {
            EXPECT_GE(i.at, from);
            if (i.at > between + 200 && i.code != kIdle && i.code != kMbb && i.code != kUnknown)
                got.push_back(i);
        }
        EXPECT_EQ(got, after);
    }
}

TEST_F(Dmx512, SpacesBetweenSlotAndBreakAndBrokenSlots) {
    // A space of 10 bits is too long for a slot and too short for a BREAK.
    {
        Line line;
        line.mark(400).space(400).mark(400).slot(0x21).mark(40).space(40);
        EXPECT_EQ(decode(line), (std::vector<Item>{{0, kIdle},
                                                   {400, kUnknown},
                                                   {800, kIdle},
                                                   {1200, S + 0x21},
                                                   {1200 + 440, kIdle},
                                                   {1200 + 480, kUnknown},
                                                   {1719, kUnknown}}));
    }
    // A slot whose stop bits are a space: unknown at its start, then the
    // decode takes up again at the edge after the start bit, where a slot of
    // its own begins (0x80 read from the bits after the start bit).
    {
        Line line;
        line.mark(400).space(40).mark(40).space(8 * 40).mark(400).space(40);
        const std::vector<Item> got = decode(line);
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[0], (Item{0, kIdle}));
        EXPECT_EQ(got[1], (Item{400, kUnknown}));
        EXPECT_EQ(got.back(), (Item{line.now() - 1, kUnknown}));
        for (size_t i = 1; i < got.size(); ++i)
            EXPECT_LE(got[i - 1].at, got[i].at) << "items in order";
    }
}

// The host is asked about each change of the range about once a pass and
// about none before it. Half-bit spaces between short marks make every slot
// reach its stop bits in a space, and the decode takes up again two changes
// on: each change is walked by some ten slots, all from the changes already
// read, also where the first slot opens at the range start (the capture's
// start, or inside a space after packets the range leaves out).
TEST_F(Dmx512, FalseSlotsFromTheRangeStartAreWalkedAgainWithoutTheHost) {
    for (const bool lead : {false, true}) {
        SCOPED_TRACE(lead ? "from inside a space" : "from the capture's start");
        Line line;
        for (int packet = 0; lead && packet < 2; ++packet)
            line.mark(400).packet(std::vector<uint8_t>(512, 0x55));
        if (lead)
            line.mark(400);
        const int64_t from = lead ? line.now() + 5 : -1;
        for (int i = 0; i < 2000; ++i)
            line.space(kBit / 2).mark(10);
        line.mark(400).space(40);
        line.install();
        int64_t inRange = 0;
        for (const fakehost::Change& c : fakehost::capture().changes)
            inRange += c.position >= from;
        fakehost::capture().calls = 0;
        const std::vector<Item> got = decode(line, 250000, kRate, from);
        EXPECT_LE(fakehost::capture().calls, 2 * inRange);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front().at, lead ? from : 0);
    }
}

// At 4 samples a bit (1 MHz) edges come a sample early or late: each slot
// bit counts to the nearest bit. The first 0x55 has two falling edges a
// sample late, the second a rising edge a sample early, the third is clean.
TEST_F(Dmx512, SlotBitsToTheNearestBitAtFourSamples) {
    Line line;
    line.mark(40).space(88).mark(8);
    // Bit levels of 0x55 with its start bit and stop bits; a late falling
    // edge moves a sample from the space after it to the mark before.
    auto slot55 = [&](std::vector<int64_t> late, std::vector<int64_t> early) {
        int64_t len[11];
        for (int i = 0; i < 11; ++i)
            len[i] = 4;
        for (int64_t i : late) // i: the mark bit before a falling edge
            ++len[i], --len[i + 1];
        for (int64_t i : early) // i: the space bit before a rising edge
            --len[i], ++len[i + 1];
        for (int i = 0; i < 11; ++i)
            line.hold(i == 0 ? 0 : i >= 9 ? 1 : (0x55 >> (i - 1)) & 1, len[i]);
    };
    slot55({1, 5}, {});
    slot55({}, {2});
    slot55({}, {});
    line.mark(40).space(4);
    std::vector<uint32_t> values;
    for (const Item& i : decode(line, 250000, 1000000))
        if ((i.code & 0xF0000000u) == kSlot)
            values.push_back(i.code & 0xFFu);
    EXPECT_EQ(values, (std::vector<uint32_t>{0x55, 0x55, 0x55}));
}

// Read at a high idle level these values are spaces of ten bits and more,
// no slot at all, so the second pass at the low level decodes them.
TEST_F(Dmx512, IdleLowLineDecodesOnTheSecondPass) {
    Line line(true);
    line.mark(400).packet({0xFF, 0xFF}).mark(400).space(40);
    const std::vector<Item> got = decode(line);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], (Item{0, kMbb}));
    EXPECT_EQ(got[1], (Item{400, kBreak}));
    EXPECT_EQ(got[2], (Item{1280, kMab}));
    EXPECT_EQ(got[3], (Item{1360, S + 0xFF}));
    EXPECT_EQ(got[4], (Item{1800, S + 0xFF}));
}

TEST_F(Dmx512, DetectsTheRateFromTheShortestPulse) {
    Line line;
    line.mark(400).packet({0x55, 0xAA, 0x55}).mark(400).space(40);
    const std::vector<Item> got = decode(line, 0);
    EXPECT_EQ(m_dec.bitPeriod(), 40);
    EXPECT_EQ(m_dec.baud(), kRate / 40);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3], (Item{1360, S + 0x55}));
}

TEST_F(Dmx512, NoBitTimeIsASettingsErrorItem) {
    struct Case {
        const char* name;
        int64_t rate;
        int32_t baud;
    } const cases[] = {
        {"baud above the sample rate", kRate, 20000000},
        {"sample rate 0", 0, 250000},
        {"no estimate on a flat line", kRate, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.mark(400);
        if (c.baud != 0)
            line.packet({0x01}).mark(400).space(40);
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.sampleRate = c.rate;
        m_ctx.settingWords[kWordBaud] = c.baud;
        const int32_t n = m_dec.analysis(&m_ctx);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(m_ctx.resultCodes[1], kSettingsError);
        char text[128];
        dataConv(&m_ctx, kSettingsError, text, sizeof text);
        EXPECT_STREQ(text, settingsErrorText());
    }
}

TEST_F(Dmx512, ItemTextsAndGreyLevels) {
    struct Case {
        uint32_t code;
        uint32_t radix;
        const char* text;
        int32_t result;
        uint32_t valid, back;
    } const cases[] = {
        {S + 0x00, VQ_RADIX_HEX, "Data: 00", 1, 24, 0x000000},
        {S + 0x80, VQ_RADIX_HEX, "Data: 80", 1, 24, 0x808080},
        {S + 0xFF, VQ_RADIX_DEC, "Data: 255", 1, 24, 0xFFFFFF},
        {kBreak, 0, "BREAK", 1, 0, 0},
        {kMbb, 0, "MBB", 1, 0, 0},
        {kMab, 0, "MAB", 1, 0, 0},
        {kUnknown, 0, "unknown", 1, 0, 0},
        {0x02000000u, 0, "Unknown", 1, 0, 0},
        {kIdle, 0, "Idle", 0, 0, 0x123456},
    };
    fakehost::initContext(&m_ctx, &m_abort);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        m_ctx.backColour = 0x123456;
        m_ctx.colourValid = 99;
        char text[64];
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, c.valid);
        EXPECT_EQ(m_ctx.backColour, c.back);
        if (c.result == 1)
            EXPECT_EQ(m_ctx.textColour, 0x3333E1u);
    }
}

TEST_F(Dmx512, ReportRowsAndSlotNumbers) {
    std::vector<uint8_t> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(uint8_t(i == 1 ? 0xFF : i));
    Line line;
    line.mark(400).packet(values).mark(400).space(40);
    const auto rows = report(line);
    ASSERT_EQ(rows.size(), 8u);
    // Pairs 0 .. 14: the text colour on greys 16 .. 254.
    EXPECT_EQ(rows[0].substr(0, 26), "||000000FFFFFF3333E1101010");
    EXPECT_NE(rows[0].find("3333E1FEFEFE||Clock,State,D0,D1,"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find(",D15,Information"), std::string::npos);
    EXPECT_NE(rows[1].find(R"(|@0,"MBB",)"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find(R"("Baud rate = 250000 bps")"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find(R"(|@400,"Break",)"), std::string::npos);
    EXPECT_NE(rows[3].find(R"(|@1280,"MAB",)"), std::string::npos);
    // Slot 0 (0x00) in pair 0, slot 1 (0xFF) in pair 14, the rest by value / 18.
    // Pair p reads as the two letters of 2 + 2p: pair 0 "23", pair 14 "UV".
    EXPECT_EQ(rows[4].substr(0, 40), "|@01UV23UV2323232323232323232323232323UV") << rows[4];
    EXPECT_NE(rows[4].find(R"(|@1360,"D[0:15]","00","FF","02",)"), std::string::npos) << rows[4];
    EXPECT_EQ(rows[5].substr(0, 14), "|@01UV23234545") << "four values, pairs 0, 0, 1 and 1";
    EXPECT_NE(rows[5].find(R"(,"D[16:19]","10","11","12","13"," "," ")"), std::string::npos) << rows[5];
    EXPECT_NE(rows[6].find(R"(,"Idle",)"), std::string::npos);
    EXPECT_NE(rows[7].find(R"(,"Unknown",)"), std::string::npos);

    EXPECT_TRUE(report(line, kNoReportFlag).empty()) << "the no-report display flag";
}

// The slot cells in the display's radix, as the item texts give them, in
// two reports one after the other (the second with its own radix).
TEST_F(Dmx512, ReportCellsInTheDisplayRadix) {
    Line line;
    line.mark(400).packet({0x00, 0x41, 0xFF, 0x07}).mark(400).space(40);
    const struct {
        uint32_t radix;
        const char* cells;
    } cases[] = {
        {VQ_RADIX_DEC, R"("D[0:3]","0","65","255","7",)"},
        {VQ_RADIX_HEX, R"("D[0:3]","00","41","FF","07",)"},
        {VQ_RADIX_DEC, R"("D[0:3]","0","65","255","7",)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        const auto rows = report(line, 0, c.radix);
        ASSERT_GE(rows.size(), 5u);
        EXPECT_NE(rows[4].find(c.cells), std::string::npos) << rows[4];
    }
}

// sigrok-cli's dmx512 decoder on this line as a VCD gives the BREAK at
// 400-1400, the MAB at 1400-1520 and the start code 0 at 1520; it loses the
// slot grid after the start code (it reads 0xAA at 2040), where the slots as
// written are 0x55 at 1960 and 0xFF at 2400.
TEST_F(Dmx512, AgreesWithAnotherDecoderOnBreakMabAndStartCode) {
    Line line;
    line.mark(400).packet({0x00, 0x55, 0xFF}, 1000, 120).mark(400).packet({0x00, 0x55, 0xFF}, 1000, 120);
    line.mark(4000).space(40);
    const std::vector<Item> got = decode(line);
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[1], (Item{400, kBreak}));
    EXPECT_EQ(got[2], (Item{1400, kMab}));
    EXPECT_EQ(got[3], (Item{1520, S + 0x00}));
    EXPECT_EQ(got[4], (Item{1960, S + 0x55}));
    EXPECT_EQ(got[5], (Item{2400, S + 0xFF}));
}
