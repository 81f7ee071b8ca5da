// The RT_SWI walk: the interface's edge cases as one table of lines built at
// 1 MHz (items compared code and end), the host's refusal and abort, a sample
// rate of 0, the saturating byte index, and random frames of both timing
// sets that the python3 encoder rt_swi_frames.py writes.
#include "RtSwiTestKit.h"
#include "engine/plugins/DecodeMessage.h"

#include <functional>

using namespace rtswitest;
using namespace rt_swi;

namespace {

// Result of one walk over the installed line. The tests build a Line, install it in the fake host,
// decode it through rtSwiDecode or a VkRT_SWI of their own, and compare the items. An item holds
// its code and the position where it ends, so it starts where the one before it ended. At 1 MHz a
// sample is one microsecond, which lets the expected ends be added up from the widths of the line.
struct RtSwiDecoded {
    bool ok = false;
    bool zeroFirst = false;
    Items items;
};

// Decodes whatever line was installed last, so install() has to come first. The range word, the
// rate and the initial abort word can be varied; the other settings are those of initRtSwiContext.
RtSwiDecoded rtSwiDecode(uint32_t word = kDefaultRange, int64_t rate = kRate, int32_t abortWord = 0) {
    DecodeDataSetting ctx;
    // The context is given the address of the flag, so it needs a variable that lives until the
    // walk is over.
    int32_t abortFlag = abortWord;
    initRtSwiContext(&ctx, &abortFlag, rate);
    ctx.settingWords[kWordRange] = int32_t(word);
    // 2050 lies inside the break that slowBreak() draws from 2000 to 2110; the case with a late
    // range start depends on that.
    ctx.PositionTable[2] = 2050; // cursor A
    VkRT_SWI d;
    RtSwiDecoded r;
    r.ok = d.beginDecode(&ctx);
    r.items = decodedItems(d, &r.zeroFirst);
    return r;
}

constexpr uint32_t B = kBreak, R = kRecovery, S = kStop, I0 = kIdle;

} // namespace

// Each case draws its line and derives the expected items from the same starts and rises, so
// changing a width in the drawing moves most expectations along with it. The literal positions
// have to be added up again by hand.
TEST(RtSwiWalk, LinesDecodeToTheirItems) {
    struct Case {
        const char* name;
        uint32_t word;
        // Builds the line; the items expected of it.
        std::function<Items(Line&)> build;
    };
    const Case cases[] = {
        {"slow set: break, recovery, bytes most significant bit first; a 200 us high ends a byte "
         "at the next fall, a 2 ms one 563.5 us after the last rise",
         kDefaultRange,
         [](Line& l) {
             l.slowBreak().byte(0xA5, 50, 70, 200).high(200).byte(0x3C).high(2000).low(20);
             // rises[1] is the last rise of the second byte. 563.5 us is cut to 563 whole samples,
             // the stop takes one sample up to 564, and the idle runs to the fall at r + 2000. The
             // final idle ends 10 samples after the drawn line, where the capture ends.
             const int64_t r = l.rises[1];
             return Items{{I0, 2000},
                          {B, 2110},
                          {R, 2165},
                          {byteCode(0, 0xA5), l.starts[1]},
                          {byteCode(1, 0x3C), r + 563},
                          {S, r + 564},
                          {idleCode(1), r + 2000},
                          {I0, l.now() + 10}};
         }},
        {"fast set: its byte ends 550.9 us after the last rise", kDefaultRange,
         [](Line& l) {
             l.high(2000)
                 .low(35)
                 .high(18)
                 .byte(0x96, 7, 21, 10)
                 .high(10)
                 .byte(0x0F, 7, 21, 10)
                 .high(1500)
                 .low(5);
             // The same arithmetic with the fast limit: 550.9 is cut to 550, the stop ends at 551
             // and the idle at the fall 1500 after the rise.
             const int64_t r = l.rises[1];
             return Items{{I0, 2000},
                          {B, 2035},
                          {R, 2053},
                          {byteCode(0, 0x96), l.starts[1]},
                          {byteCode(1, 0x0F), r + 550},
                          {S, r + 551},
                          {idleCode(1), r + 1500},
                          {I0, l.now() + 10}};
         }},
        {"a slow 1-bit low of 40 us is a fast break, preceded by an idle", kDefaultRange,
         [](Line& l) {
             l.slowBreak().low(40).high(17).low(2000).high(10);
             // The idle ending at 2165 has no length, as the recovery ends there too. The fast
             // break then ends at 2165 + 40 = 2205 and its recovery at 2205 + 17 = 2222.
             return Items{{I0, 2000}, {B, 2110}, {R, 2165},  {I0, 2165},
                          {B, 2205},  {R, 2222}, {I0, 4222}, {I0, 4242}};
         }},
        {"while the byte index is 2 a 40 us low is a 1 bit", kDefaultRange,
         [](Line& l) {
             // Two complete bytes bring the index to 2 before the 40 us lows begin. The same low
             // right after a recovery is taken as a break in the case above.
             l.slowBreak().byte(0x12).high(100).byte(0x34).high(100).byte(0xFF, 40).high(2000).low(20);
             const int64_t r = l.rises[2];
             return Items{{I0, 2000},
                          {B, 2110},
                          {R, 2165},
                          {byteCode(0, 0x12), l.starts[1]},
                          {byteCode(1, 0x34), l.starts[2]},
                          {byteCode(2, 0xFF), r + 563},
                          {S, r + 564},
                          {idleCode(2), r + 2000},
                          {I0, l.now() + 10}};
         }},
        {"a high of 1050 us is a long line though it lies in the bit-high window", kDefaultRange,
         [](Line& l) {
             l.slowBreak().low(50).high(1050).low(2000).high(10);
             // The low of 50 and the high of 1050 merge into one idle that ends at 2165 + 1100 =
             // 3265; no byte is started.
             return Items{{I0, 2000}, {B, 2110}, {R, 2165}, {I0, 3265}, {I0, 5265}, {I0, 5285}};
         }},
        {"a fast first low of 60 us: an idle at the next fall, then the alternative decoding", kDefaultRange,
         [](Line& l) {
             l.high(2000).low(35).high(18).low(60).high(10).byte(0xC3, 8, 20, 10).high(2000).low(20);
             // The 60 us low is drawn with low(), not byte(), so rises[0] belongs to 0xC3. The
             // idle ends at 2053 + 60 + 10 = 2123, and the byte still gets index 0 and the fast
             // limit of 550.
             const int64_t r = l.rises[0];
             return Items{
                 {I0, 2000},   {B, 2035},      {R, 2053},         {I0, 2123}, {byteCode(0, 0xC3), r + 550},
                 {S, r + 551}, {I0, r + 2000}, {I0, l.now() + 10}};
         }},
        {"two breaks in a row: the second preceded by an idle from the end of the recovery", kDefaultRange,
         [](Line& l) {
             l.slowBreak().low(110).high(55).low(2000).high(10);
             // The idle between the two has no length: it ends at 2165 like the recovery. The
             // second break ends at 2165 + 110 = 2275.
             return Items{{I0, 2000}, {B, 2110}, {R, 2165},  {I0, 2165},
                          {B, 2275},  {R, 2330}, {I0, 4330}, {I0, 4350}};
         }},
        {"a later bit out of both windows: no bytes until the next break", kDefaultRange,
         [](Line& l) {
             l.slowBreak()
                 .low(50)
                 .high(100)
                 .low(20)
                 .high(150)
                 .low(50)
                 .high(100)
                 .low(110)
                 .high(55)
                 .low(2000)
                 .high(10);
             // The three low and high pairs add up to 470, so one idle reaches from 2165 to 2635.
             // The last pair has the widths of the first, yet it gives no byte, because decoding
             // resumes at the break that ends at 2745.
             return Items{{I0, 2000}, {B, 2110}, {R, 2165},  {I0, 2635},
                          {B, 2745},  {R, 2800}, {I0, 4800}, {I0, 4820}};
         }},
        {"a late range start: the first interval counts from sample 0", kDefaultRange | 0x200u,
         [](Line& l) {
             // Start selector 2 picks cursor A at 2050, after the fall of the break. The first
             // change met is the rise at 2110, so the stretch from 0 becomes an idle and neither
             // break nor recovery appears; the byte is decoded all the same.
             l.slowBreak().byte(0x5A).high(2000).low(20);
             const int64_t r = l.rises[0];
             return Items{
                 {I0, 2110}, {byteCode(0, 0x5A), r + 563}, {S, r + 564}, {I0, r + 2000}, {I0, l.now() + 10}};
         }},
        {"selectors above 6 take head and tail; the walk's end completes the byte", kDefaultRange | 0xF900u,
         [](Line& l) {
             // 0xF900 sets start selector 9 and end selector 15. No fall follows the high of 2000,
             // so the byte and its stop are completed when the range ends.
             l.slowBreak().byte(0x01).high(2000);
             const int64_t r = l.rises[0];
             return Items{{I0, 2000},   {B, 2110},         {R, 2165}, {byteCode(0, 0x01), r + 563},
                          {S, r + 564}, {I0, l.now() + 10}};
         }},
        {"no change: one idle up to the capture end", kDefaultRange,
         [](Line& l) {
             l.high(100);
             return Items{{I0, 110}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        // The expected items are made before install(), because build() is also what draws the
        // line.
        const Items expected = c.build(line);
        line.install();
        const RtSwiDecoded got = rtSwiDecode(c.word);
        EXPECT_TRUE(got.ok);
        EXPECT_TRUE(got.zeroFirst);
        EXPECT_EQ(got.items, expected)
            << "got      " << itemsText(got.items) << "\nexpected " << itemsText(expected);
    }
}

TEST(RtSwiWalk, RefusalAbortAndMissingRate) {
    Line line;
    line.slowBreak().byte(0x12).high(2000);
    line.install();

    // The host's check answers stop: nothing is decoded.
    {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initRtSwiContext(&ctx, &abortWord);
        // Set after initRtSwiContext so that it replaces whatever callback the context was given
        // there.
        ctx.stopCheckCallback = fakehost::stopCheckNothing;
        VkRT_SWI d;
        EXPECT_FALSE(d.beginDecode(&ctx));
        EXPECT_EQ(d.codes.count(), 0);
        EXPECT_EQ(d.analysis(&ctx), 0) << "a refused decode counts no items";
    }
    // An abort noticed at the first change keeps what was found: nothing,
    // and no closing idle.
    {
        const RtSwiDecoded r = rtSwiDecode(kDefaultRange, kRate, 1);
        // An abort counts as a successful decode with the items found so far, unlike the refusal
        // above, which returns false.
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.items.empty()) << itemsText(r.items);
    }
    // A sample rate of 0 is a settings error told to the user, not a line of
    // idle items.
    {
        // The hook is a lambda without captures, so it can reach this string only because it is
        // static; for the same reason the string has to be cleared by hand.
        static std::string shown;
        shown.clear();
        vqplugin::setDecodeMessageHook(
            [](const char* title, const char* text) { shown = std::string(title) + ": " + text; });
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initRtSwiContext(&ctx, &abortWord, 0);
        VkRT_SWI d;
        EXPECT_EQ(d.analysis(&ctx), 0);
        // The hook outlives this block, so it is removed before other tests could report into the
        // string.
        vqplugin::setDecodeMessageHook(nullptr);
        EXPECT_EQ(shown, std::string("RT_SWI: ") + sampleRateErrorText());
        EXPECT_EQ(d.codes.count(), 0);
        EXPECT_EQ(ctx.resultCodes, nullptr);
    }
}

// The index sits above the byte value: 18 is 0x12, giving 0x80001205. Past its maximum it stays at
// 0xFFFFF, because a carry would run into the top four bits, which tell a byte from an idle. The
// idle code keeps its index below those bits too.
TEST(RtSwiWalk, ByteIndexStaysInsideItsField) {
    EXPECT_EQ(byteCode(0, 0x05), 0x80000005u);
    EXPECT_EQ(byteCode(18, 0x05), 0x80001205u);
    EXPECT_EQ(byteCode(kMaxByteIndex + 7, 0xAB), 0x8FFFFFABu);
    EXPECT_EQ(idleCode(3), 0x10000003u);
    EXPECT_EQ(idleCode(0xFFFFFFFFu), 0x1FFFFFFFu);
}

TEST(RtSwiWalk, FramesOfTheEncoderInBothTimingSets) {
    for (const int64_t rate : {int64_t(10000000), int64_t(2000000)}) {
        std::string error;
        const std::vector<Generated> cases = generatedCases(RT_SWI_FRAMES_SCRIPT, rate, 7, 25, &error);
        // Without the generator's output there is nothing to compare. The skip leaves the whole
        // test, so the second rate is not tried either.
        if (cases.empty())
            GTEST_SKIP() << error;
        for (const Generated& g : cases) {
            SCOPED_TRACE(g.name + " at " + std::to_string(rate));
            fakehost::Capture& c = fakehost::capture();
            // The capture is shared by the tests; assigning a new one drops the previous line
            // before the changes and the tail are filled in.
            c = fakehost::Capture();
            c.changes = g.changes;
            c.tail = g.tail;
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            initRtSwiContext(&ctx, &abortWord, rate);
            VkRT_SWI d;
            ASSERT_GT(d.analysis(&ctx), 0);
            const Items got = decodedItems(d);
            EXPECT_EQ(got, g.items) << "got      " << itemsText(got) << "\nexpected " << itemsText(g.items);
        }
    }
}
