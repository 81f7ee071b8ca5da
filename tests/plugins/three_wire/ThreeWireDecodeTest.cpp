// The 3-wire walks over lines three_wire_traffic.py writes: codes and
// positions as they cross to the host, for both EEPROM chips and
// organisations, the driver ICs with and without RD, and the framing edge
// cases as one table.
#include "ThreeWireTestKit.h"

#include <functional>
#include <random>

namespace {

using namespace threewire;
using threewiretest::Item;
using threewiretest::Traffic;

// A macro, because GTEST_SKIP returns from the function it stands in and so has to expand inside
// the test body. In a loop over cases it leaves the whole test, not one case.
#define THREE_WIRE_NEED_PYTHON(t)                                                                            \
    if (!(t).ok)                                                                                             \
    GTEST_SKIP() << "python3 is not installed"

// One row of the table. The tokens describe the line to generate, and device, line and
// organisation go to the decoder unchanged. What is expected is a function, since the positions
// are known only once the traffic has been generated.
struct ThreeWireCase {
    const char* name;
    QStringList tokens;
    uint32_t device, line;
    int organisation;
    std::function<std::vector<Item>(const Traffic&)> expected;
};

// The sampling edges of a line, in order.
int64_t e(const Traffic& t, size_t i) {
    // The index runs on through all frames of the line and does not restart at a chip select:
    // after a frame of 7 sampling edges the next one begins at e(t, 7).
    return t.mark("e", i);
}

// After the start and opcode, an element is placed on the edge that sampled the last bit of the
// one before it, and the closing idle on the last edge of the frame. An index thus grows by the
// bit count of each element, which is how the numbers below are found.
TEST(ThreeWireDecode, Cases) {
    const uint32_t lc46 = threewiretest::eepromDevice(0), lc66 = threewiretest::eepromDevice(1);
    const uint32_t eeLine = threewiretest::kEepromLine, drvLine = threewiretest::kDriverLine;
    const std::vector<ThreeWireCase> cases = {
        {"eeprom read of 0x15, HT93LC46 x8: one word from DO",
         {"cs:high", "ee:op=read,addr=15,ab=7,words=A5"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // The frame has 1 + 2 + 7 + 8 = 18 sampling edges, e0 to e17. The opcode ends on e2,
             // where the address opens; seven bits later the word opens on e9, and eight bits
             // later the idle falls on e17. The low bits of the opcode item hold the opcode as
             // sent, here binary 10.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), 0x01200002u},
                                      {e(t, 2), 0x02000015u},
                                      {e(t, 9), kData + 0xA5},
                                      {e(t, 17), kIdle}};
         }},
        {"eeprom write, HT93LC46 x16: two words from DI",
         {"cs:high", "ee:op=write,addr=2A,ab=6,wb=16,words=1234.BEEF"},
         lc46,
         eeLine,
         1,
         [](const Traffic& t) {
             // With x16 the address is one bit shorter and a word twice as long: 2 + 6 = 8 for the
             // first word, then 24 and 40. Each word gets an item of its own.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), 0x01400001u},
                                      {e(t, 2), 0x0200002Au},
                                      {e(t, 8), kData + 0x1234},
                                      {e(t, 24), kData + 0xBEEF},
                                      {e(t, 40), kIdle}};
         }},
        {"eeprom erase, HT93LC66 x8: nine address bits",
         {"cs:high", "ee:op=erase,addr=1C3,ab=9"},
         lc66,
         eeLine,
         0,
         [](const Traffic& t) {
             // 0x1C3 does not fit in eight bits, so a walk that took too few address bits would
             // show a wrong value as well as a wrong position. An erase has no data, and the idle
             // follows at 2 + 9 = 11.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), 0x01010003u},
                                      {e(t, 2), 0x020001C3u},
                                      {e(t, 11), kIdle}};
         }},
        {"100 with 11xxxxx is EWEN",
         {"cs:high", "ee:op=special,addr=65,ab=7"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // The special command takes the opcode's start.
             return std::vector<Item>{
                 {0, kIdle}, {e(t, 0), kStart}, {e(t, 1), kSpecial + kSpecialEwen}, {e(t, 9), kIdle}};
         }},
        {"WRAL of an HT93LC66 x16 with its word",
         {"cs:high", "ee:op=special,addr=40,ab=8,wb=16,words=55AA"},
         lc66,
         eeLine,
         1,
         [](const Traffic& t) {
             // The address field 0x40 is 01000000 in eight bits, and its top two bits, 01, select
             // WRAL. The special item covers opcode and address together, so the word opens at 2 +
             // 8 = 10 and ends 16 bits later at 26.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), kSpecial + kSpecialWral},
                                      {e(t, 10), kData + 0x55AA},
                                      {e(t, 26), kIdle}};
         }},
        {"011 first: unknown and idle at the release",
         {"cs:high", "ee:raw=0110101,ab=7"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // Nothing recognised in the range: the walk keeps no items.
             (void)t;
             return std::vector<Item>{};
         }},
        {"011 before a read: unknown, idle, then the read",
         {"cs:high", "ee:raw=0110101,ab=7", "ee:op=read,addr=1,ab=7,words=7"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // The same bad frame keeps its two items here because a recognised operation follows
             // it. It used seven sampling edges, e0 to e6, so the read counts from e7 and its idle
             // is on 7 + 17 = 24.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kUnknown},
                                      {t.mark("last"), kIdle},
                                      {e(t, 7), kStart},
                                      {e(t, 8), 0x01200002u},
                                      {e(t, 9), 0x02000001u},
                                      {e(t, 16), kData + 7},
                                      {e(t, 24), kIdle}};
         }},
        {"a frame cut short in its address",
         {"cs:high", "ee:op=write,addr=3,ab=4"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // Only four of the seven address bits arrive, so the address item becomes unknown
             // while the start and opcode before it stay. A frame ended by the release is closed
             // at the "last" mark.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), 0x01400001u},
                                      {e(t, 2), kUnknown},
                                      {t.mark("last"), kIdle}};
         }},
        {"a chip-select pulse: unknown and idle at one position, the next frame unmoved",
         {"cs:high", "pulse", "ee:op=erase,addr=0,ab=7"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // The pulse holds no clock, so it uses up no sampling edge and the erase still starts
             // at e0. Two items share one position here, so positions may repeat but must not go
             // back.
             return std::vector<Item>{{0, kIdle},        {t.mark("last"), kUnknown}, {t.mark("last"), kIdle},
                                      {e(t, 0), kStart}, {e(t, 1), 0x01010003u},     {e(t, 2), 0x02000000u},
                                      {e(t, 9), kIdle}};
         }},
        // Its element in progress gets the code a release would give it, so
        // that the positions do not run one ahead of the codes.
        {"a frame open at the range end keeps its items",
         {"cs:high", "open:op=read,addr=15,ab=7,words=1"},
         lc46,
         eeLine,
         0,
         [](const Traffic& t) {
             // The items are those of a closed read with the same lengths, down to the idle on
             // e17.
             return std::vector<Item>{{0, kIdle},          {e(t, 0), kStart},   {e(t, 1), 0x01200002u},
                                      {e(t, 2), 0x02000015u}, {e(t, 9), kData + 1}, {e(t, 17), kIdle}};
         }},
        {"eeprom on falling edges, chip select active low",
         {"edge:fall", "ee:op=read,addr=0,ab=7,words=80"},
         lc46,
         kLineActiveLow | kLineFalling,
         0,
         [](const Traffic& t) {
             // The edge marks now stand for falling edges, and the offsets match those of the
             // rising-edge read.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kStart},
                                      {e(t, 1), 0x01200002u},
                                      {e(t, 2), 0x02000000u},
                                      {e(t, 9), kData + 0x80},
                                      {e(t, 17), kIdle}};
         }},
        {"driver write 101, address 3, nibble arriving 1,0,0,0",
         {"drv:mode=101,addr=3,nibbles=1"},
         kAppLed,
         drvLine,
         0,
         [](const Traffic& t) {
             // The bit that arrives first is the lowest, so 1,0,0,0 reads as 1 and not 8. Mode,
             // address and nibble take 3 + 7 + 4 = 14 edges, which puts the idle on e13.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), 0x01400005u},
                                      {e(t, 2), 0x02000003u},
                                      {e(t, 9), 0x08000001u},
                                      {e(t, 13), kIdle}};
         }},
        {"driver commands follow one another",
         {"drv:mode=100,cmds=002.003"},
         threewiretest::kLcdDevice,
         drvLine,
         0,
         [](const Traffic& t) {
             // Each command takes nine edges after the mode, hence 2, 11 and 20. The mode is sent
             // once and has one item, however many commands follow.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), 0x01010004u},
                                      {e(t, 2), 0x04000002u},
                                      {e(t, 11), 0x04000003u},
                                      {e(t, 20), kIdle}};
         }},
        {"a device word of 0 decodes as the LED driver",
         {"drv:mode=101,addr=7F,nibbles=F"},
         0,
         drvLine,
         0,
         [](const Traffic& t) {
             // Address 0x7F and nibble 0xF set every bit of their fields, so a field cut short
             // would show in the code.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), 0x01400005u},
                                      {e(t, 2), 0x0200007Fu},
                                      {e(t, 9), 0x0800000Fu},
                                      {e(t, 13), kIdle}};
         }},
        {"with RD, 101 is read-modify-write: nibbles read and written",
         {"drv:mode=101,addr=5,seq=r3.w4"},
         kAppLed,
         drvLine | kLineRd,
         0,
         [](const Traffic& t) {
             // Mode 101 gives 0x0140 in the upper half without RD and 0x0180 with it. The nibble
             // read ends on its fourth RD edge, r 3, and the written one opens there. The WR edges
             // count only the written bits, so the idle is on 9 + 4 = 13.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), 0x01800005u},
                                      {e(t, 2), 0x02000005u},
                                      // RD edges open no element of their own
                                      {e(t, 9), kData + 3},
                                      {t.mark("r", 3), kData + kWrittenWithRd + 4},
                                      {e(t, 13), kIdle}};
         }},
        {"with RD, 100 is no mode",
         {"drv:mode=100,cmds=002", "drv:mode=110,addr=1,seq=r9"},
         kAppLed,
         drvLine | kLineRd,
         0,
         [](const Traffic& t) {
             // Without RD the same mode 100 carries commands. The first frame takes 3 + 9 = 12 WR
             // edges, so the second begins at e12. Its nibble is clocked by RD alone, which leaves
             // no later WR edge for the idle, so it stands on the fourth RD edge.
             return std::vector<Item>{{0, kIdle},
                                      {e(t, 0), kUnknown},
                                      {t.mark("last", 0), kIdle},
                                      {e(t, 12), 0x01200006u},
                                      {e(t, 14), 0x02000001u},
                                      {e(t, 21), kData + 9},
                                      {t.mark("r", 3), kIdle}};
         }},
    };
    for (const ThreeWireCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Traffic t = threewiretest::line(c.tokens);
        THREE_WIRE_NEED_PYTHON(t);
        // The decoder reads the installed capture, so this has to come before the decode. The
        // expected positions come from the same traffic object and so match the line being
        // decoded.
        changescript::install(t);
        EXPECT_EQ(threewiretest::decode(c.device, c.line, c.organisation), c.expected(t));
    }
}

// Calls the analysis directly, because the points checked here are in the context and not in the
// item list. The five items are idle, mode, address, nibble and idle, and the walk writes the
// application it chose back into the device word.
TEST(ThreeWireDecode, DeviceWordZeroBecomesLed) {
    const Traffic t = threewiretest::line({"drv:mode=101,addr=1,nibbles=2"});
    THREE_WIRE_NEED_PYTHON(t);
    changescript::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    threewiretest::bindContext(&ctx, &abortWord, 0, threewiretest::kDriverLine);
    Vq3WireAnalysis d;
    EXPECT_EQ(d.analysis(&ctx), 5);
    EXPECT_EQ(ctx.settingWords[kWordDevice], 0x100);
    EXPECT_EQ(ctx.progress, 1000); // no report named, the decode whole
}

// One context and one analysis object go through all three runs, so neither an abort nor a refused
// channel may leave anything behind that spoils the next run.
TEST(ThreeWireDecode, StopAbortAndBadChannels) {
    const Traffic t = threewiretest::line({"cs:high", "ee:op=read,addr=15,ab=7,words=A5"});
    THREE_WIRE_NEED_PYTHON(t);
    changescript::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    threewiretest::bindContext(&ctx, &abortWord, threewiretest::eepromDevice(0), threewiretest::kEepromLine);
    Vq3WireAnalysis d;
    // An abort ends the walk at once; what it appended (the opening idle) stays.
    abortWord = 1;
    EXPECT_EQ(d.analysis(&ctx), 1);
    abortWord = 0;
    ctx.roleChannels[3] = 128; // no such channel in a state
    EXPECT_EQ(d.analysis(&ctx), 0);
    // The aborted run before this one had an item, so the refused run must not leave old codes
    // behind.
    EXPECT_EQ(ctx.resultCodes, nullptr);
    ctx.roleChannels[3] = 3;
    // Idle, start, opcode, address, word and idle: the whole read, once the channel is back in
    // range.
    EXPECT_EQ(d.analysis(&ctx), 6);
}

// One code can have different names on different chips: 0x030 is RC 256K on chip 1 and RC 32K on
// chip 2. A code or chip without a name must give an empty string and not a null pointer, which
// EXPECT_STREQ tells apart.
TEST(ThreeWireDecode, CommandNames) {
    struct Row {
        bool lcd;
        int chip;
        uint32_t command;
        const char* name;
    };
    const Row rows[] = {
        {true, 1, 0x01C, "(CLR WDT)"}, // the later row wins over (CLR TIMER)
        {true, 1, 0x018, "(CLR TIMER)"},
        {true, 0, 0x01C, "(CLR WDT)"},
        {true, 2, 0x01E, "(CLR WDT)"},
        {true, 2, 0x030, "(RC 32K)"},
        {true, 1, 0x030, "(RC 256K)"},
        {true, 6, 0x1C6, "(NORMAL)"},
        {true, 7, 0x002, ""}, // no table
        {false, 0, 0x003, "(SYS EN)"},
        {false, 0, 0x15E, "(PWM 16/16 duty)"},
        {false, 0, 0x141, "(PWM 1/16 duty)"},
        {false, 0, 0x1FF, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_STREQ(commandName(r.lcd, r.chip, r.command), r.name);
    }
    // Chips 0 to 6 all have a table and share this command; the row above with chip 7 marks the
    // end of the range.
    for (int chip = 0; chip <= 6; ++chip)
        EXPECT_STREQ(commandName(true, chip, 0x003), "(SYS EN)");
}


// Chip select released inside a frame of one or two clocks: the frame ends
// at the change just before the release, whatever line that moved (the data
// line's changes are no sampling edges) and wherever the host's batches cut
// the line. One whole write first, so that the line holds an operation.
TEST(ThreeWireDecode, CutFramesEndAtTheChangeBeforeTheRelease) {
    auto& cap = fakehost::capture();
    cap.changes.clear();
    int64_t t = 0;
    uint64_t lines = 0; // CS bit 0, SK bit 1, DI bit 2
    // Every change comes 3 after the one before, so t is always the position of the latest change
    // and no two changes coincide.
    auto put = [&](uint64_t v) {
        t += 3;
        lines = v;
        cap.changes.push_back({t, lines});
    };
    // Sets the data bit with the clock low, then raises and lowers the clock, so the bit is steady
    // at the rising edge that samples it. Chip select keeps its level.
    auto clock = [&](int bit) {
        put((lines & 1) | uint64_t(bit) << 2);
        put(lines | 2);
        put(lines & ~uint64_t(2));
    };
    cap.changes.push_back({0, 0});
    put(1);
    for (int bit : {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1})
        clock(bit); // write of 0xA5 to address 0
    put(0);
    // A fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::vector<Item> cut;
    // A frame is 4 to 7 changes long, so over 2000 frames the batch borders fall at many different
    // places inside a frame.
    for (int i = 0; i < 2000; ++i) {
        put(1);
        for (int k = 0, clocks = 1 + int(rng() % 2); k < clocks; ++k) {
            put(lines | 2);
            if (k == 0)
                cut.push_back({t, kUnknown}); // the first sampling edge opens the element
            put(lines & ~uint64_t(2));
        }
        if (rng() % 2)
            put(lines ^ 4); // a data move just before the release
        // Has to come before the release, which moves t on. With chip select at 3, clock up at 6,
        // down at 9, a data move at 12 and the release at 15, the items are unknown at 6 and idle
        // at 12; without the data move the idle is at 9.
        cut.push_back({t, kIdle});
        put(0);
    }
    cap.tail = t + 10;
    const std::vector<Item> items = threewiretest::decode(threewiretest::eepromDevice(0), threewiretest::kEepromLine);
    // Stops the test when there are too few items, since the iterator below would otherwise point
    // before the start of the list.
    ASSERT_GT(items.size(), cut.size());
    // Compares from the end, two items for each cut frame, which leaves out the items of the write
    // in front.
    EXPECT_EQ(std::vector<Item>(items.end() - std::ptrdiff_t(cut.size()), items.end()), cut);
}
} // namespace
