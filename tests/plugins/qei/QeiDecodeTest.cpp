// The quadrature-encoder decoder on the fake host: both walks over generated
// signals as one table, the stop paths, stream mode on a host's streams, and
// the item texts.
#include "QeiSignal.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace qeitest;
using namespace qei;

namespace {

constexpr uint32_t S = kStartCode;
// An angle code carries the number of counts since the zero point in its low part, so A2 stands
// for two counts after it.
constexpr uint32_t A0 = kAngleFlag, A1 = kAngleFlag + 1, A2 = kAngleFlag + 2, A3 = kAngleFlag + 3;

// Counts at 10, 20 before the index; INDX high 25..30 and 55..65; counts 40..70 after.
QeiSignal indexedSignal(int direction) {
    // Positions are the same for both directions, and the table expects the same items for both:
    // neither angle nor period carries a sign.
    QeiSignal s;
    s.counts(10, 2, 10, direction).index(25, 1).index(30, 0);
    s.count(40, direction).count(50, direction).index(55, 1).count(60, direction).index(65, 0);
    s.count(70, direction);
    return s;
}

struct WalkCase {
    const char* name;
    std::function<QeiSignal()> signal;
    uint16_t flags;
    uint32_t rangeWord;
    std::vector<Item> expected;
};

class QeiWalk : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&m_ctx, 0, sizeof m_ctx); }
    // Decodes one signal with the fixture's decoder. That decoder lives on through all rows of a
    // table, so each analysis must replace what the one before left. m_abort is handed over by
    // address and not reset here; a test sets it before the call to have the walk stopped.
    int32_t run(const QeiSignal& s, uint16_t flags, uint32_t rangeWord = 0) {
        // Leaves 20 samples after the last change, so the last edge does not sit on the end of the
        // capture.
        s.install(s.changes().back().position + 20);
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Flags and range go in after writeDefaults(), whose values they replace.
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[kRangeWord] = int32_t(rangeWord);
        // With range word 0x21 the two cursors limit the walk to 15..45: the count at 20 becomes
        // the reference, 30 and 40 give items, and 10 and 50 lie outside.
        m_ctx.PositionTable[1] = 45; // cursor T
        m_ctx.PositionTable[2] = 15; // cursor A
        return m_decoder.analysis(&m_ctx);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    cVqQEIAnalysis m_decoder;
};

TEST_F(QeiWalk, ItemsOfBothWalks) {
    // With the rising zero edge the angle number stays 0 while the index is low. In
    // indexedSignal() the counts at 40, 50 and 70 therefore read 0, and only 60, inside the pulse
    // 55..65, reads 1. The first period runs from the zero edge: 40 - 25 = 15.
    const uint16_t plain = kValid, index = kValid | kIndexMode, rising = index | kRisingZero;
    // Each item is a position and a code, here the period in samples that ends there. Five counts
    // give four periods, because the one at 10 has no count before it; the start marker sits at
    // the start of the range.
    const std::vector<Item> plainFive = {{0, S}, {20, 10}, {30, 10}, {40, 10}, {50, 10}};
    // The zero edge at 30 gives code 0 and becomes the reference, so the count at 40 has period 10
    // and not the 20 since the last count. Each count then gives two items at one position, angle
    // before period. The count at 60 falls in the high pulse 55..65 and reads 0, and 70 reads 1
    // again. The second pulse gives no item of its own and leaves the periods alone: 70 - 60 = 10.
    const std::vector<Item> falling = {{0, S},   {30, 0},  {40, A1}, {40, 10}, {50, A2},
                                       {50, 10}, {60, A0}, {60, 10}, {70, A1}, {70, 10}};
    // In the glitch rows an edge is dropped if its period is one sample or at most a tenth of the
    // last one, but the next period is still measured from it. After a period of 100, 120 - 110 =
    // 10 is dropped and 131 - 120 = 11 is kept. In the index walk a dropped edge does not add to
    // the angle either: 30 reads 2 and 41 reads 3.
    const WalkCase cases[] = {
        {"plain forward", [] { return QeiSignal().counts(10, 5, 10); }, plain, 0, plainFive},
        {"plain backward", [] { return QeiSignal().counts(10, 5, 10, -1); }, plain, 0, plainFive},
        {"plain, the index line alone counts nothing",
         [] { return QeiSignal().counts(10, 2, 10).index(25, 1).count(30); },
         plain,
         0,
         {{0, S}, {20, 10}, {30, 10}}},
        // Period 1 dropped, yet the reference for the next one.
        {"glitch: one sample apart",
         [] { return QeiSignal().count(10).count(20).count(21, -1).count(31); },
         plain,
         0,
         {{0, S}, {20, 10}, {31, 10}}},
        {"glitch: under a tenth of the last period",
         [] { return QeiSignal().count(10).count(110).count(115).count(215); },
         plain,
         0,
         {{0, S}, {110, 100}, {215, 100}}},
        {"exactly a tenth is still a glitch",
         [] { return QeiSignal().count(10).count(110).count(120).count(131); },
         plain,
         0,
         {{0, S}, {110, 100}, {131, 11}}},
        {"index, falling zero edge", [] { return indexedSignal(1); }, index, 0, falling},
        {"index, backward", [] { return indexedSignal(-1); }, index, 0, falling},
        {"index, rising zero edge",
         [] { return indexedSignal(1); },
         rising,
         0,
         {{0, S}, {25, 0}, {40, A0}, {40, 15}, {50, A0}, {50, 10}, {60, A1}, {60, 10}, {70, A0}, {70, 10}}},
        {"index high most of the time, rising start",
         [] {
             // Here the index is high while the counts add up: 20, 30 and 40 follow the rising
             // edge at 15 and read 1, 2 and 3, the first with period 20 - 15 = 5. The low stretch
             // 45..48 restarts the number, so 50 reads 1, but its period still runs from the count
             // at 40.
             return QeiSignal()
                 .indexIdle(1)
                 .index(10, 0)
                 .index(15, 1)
                 .counts(20, 3, 10)
                 .index(45, 0)
                 .index(48, 1)
                 .count(50);
         },
         rising,
         0,
         {{0, S}, {15, 0}, {20, A1}, {20, 5}, {30, A2}, {30, 10}, {40, A3}, {40, 10}, {50, A1}, {50, 10}}},
        {"counts before the first index only",
         [] { return QeiSignal().counts(10, 4, 10).index(50, 1); },
         index,
         0,
         {{0, S}}},
        {"glitch in the index walk",
         [] { return QeiSignal().index(5, 1).index(10, 0).count(20).count(30).count(31, -1).count(41); },
         index,
         0,
         {{0, S}, {10, 0}, {20, A1}, {20, 10}, {30, A2}, {30, 10}, {41, A3}, {41, 10}}},
        // From cursor T (45) to cursor A (15): the range is put in order.
        {"swapped range",
         [] { return QeiSignal().counts(10, 5, 10); },
         plain,
         0x21,
         {{15, S}, {30, 10}, {40, 10}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = run(c.signal(), c.flags, c.rangeWord);
        const std::vector<Item> got = published(m_ctx, n);
        EXPECT_EQ(got, c.expected) << describe(got);
        EXPECT_TRUE(m_decoder.walkSucceeded());
        // Codes and positions are read by one common index, so a dropped edge must not leave one
        // list longer than the other.
        EXPECT_EQ(m_decoder.codes.count(), m_decoder.positions.count());
    }
}

TEST_F(QeiWalk, StopsPublishNothing) {
    // Counts run from 20 to 6010. A whole walk gives the start marker, the zero edge and an angle
    // and a period for each of the 600 counts, 1202 items.
    const QeiSignal s = QeiSignal().index(5, 1).index(10, 0).counts(20, 600, 10);
    // The host's abort word set: no items, no views.
    m_abort = 1;
    EXPECT_EQ(run(s, kValid | kIndexMode), 0);
    EXPECT_FALSE(m_decoder.walkSucceeded());
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultPositions, nullptr);
    m_abort = 0;
    // The check callback refusing: the same.
    s.install(7000);
    // Done by hand instead of through run(), which sets up the context and decodes in one go and
    // leaves no point at which to set the callback.
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    // A nonzero answer stops the walk.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(1); };
    EXPECT_EQ(m_decoder.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    // A whole walk after it publishes again.
    EXPECT_EQ(run(s, kValid | kIndexMode), 2 + 2 * 600);
}

TEST_F(QeiWalk, StreamModeWalksOnTheHostStreams) {
    // The index walk reads its last position back from the host's stream.
    run(indexedSignal(1), kValid | kIndexMode);
    // Copied out first, because the stream decode below works on the same m_ctx.
    const std::vector<Item> direct = published(m_ctx, int32_t(m_decoder.itemCount()));
    HostStreams host;
    const HostStreamTable t = host.table();
    m_ctx.streamWord = 1;
    // A new decoder, so nothing the direct walk stored in m_decoder can make the two results
    // agree.
    cVqQEIAnalysis fresh;
    EXPECT_EQ(vqplugin::runStreamDecode(&fresh, &m_ctx, &t, false), 1);
    // Must hold before the loop, which reads both streams with one index.
    ASSERT_EQ(host.positions.size(), host.codes.size());
    std::vector<Item> streamed;
    for (size_t i = 0; i < host.codes.size(); ++i)
        streamed.push_back({host.positions[i], host.codes[i]});
    EXPECT_EQ(streamed, direct) << describe(streamed);
}

TEST(QeiTexts, DataConvSingleAndGroupForms) {
    DecodeDataSetting ctx;
    std::memset(&ctx, 0, sizeof ctx);
    writeDefaults(&ctx);
    ctx.sampleRate = 100000000;
    ctx.settingWords[kColourWord] = 0x00000053; // angle colour 3, speed colour 5
    struct Case {
        const char* name;
        uint32_t code;
        int32_t pulses;
        int64_t rate;
        const char* text;
        int32_t result;
        int colour; // palette index, -1 none
    } cases[] = {
        {"start marker", kStartCode, 400, 100000000, "", 0, -1},
        {"no-text code", kNoTextCode, 400, 100000000, "", 0, -1},
        {"index zero edge", kIndexCode, 400, 100000000, "0/0", 1, 3},
        // 60 / (10 x 400 x 4 / 10^8) = 375000 rpm
        {"period", 10, 400, 100000000, "375000", 1, 5},
        // 60 / (4000000 x 1600 / 10^8) = 0.9375: below one turn a minute
        {"below one turn a minute", 4000000, 400, 100000000, "0", 1, 5},
        {"pulses 0", 10, 0, 100000000, "Settings error: Pulse/Rotation is 0", 1, 5},
        {"sample rate 0", 10, 400, 0, "Settings error: sample rate 0", 1, 5},
        {"index code needs no division", kIndexCode, 0, 0, "0/0", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.settingWords[kPulseWord] = c.pulses;
        ctx.sampleRate = c.rate;
        ctx.colourValid = 0;
        // Reset for each row, so that colours written for the row before cannot satisfy the
        // checks.
        ctx.textColour = ctx.backColour = 0xDEAD;
        // Starts non-empty, so the rows that expect no text show that the buffer is cleared and
        // not just left alone.
        char text[128] = "x";
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        // Expected in all rows, also in those without text or with a settings error.
        EXPECT_EQ(ctx.colourValid, 24u);
        if (c.colour >= 0) {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
        }
    }
    // The group form: the angle of the first code and the speed of the second.
    ctx.settingWords[kPulseWord] = 400;
    ctx.sampleRate = 100000000;
    // From here on the second argument of dataConv() is the address of a code list and no longer a
    // code.
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    DataConvCodeList group{};
    group.count = 2;
    group.codes[0] = kAngleFlag + 3;
    group.codes[1] = 10;
    char text[128];
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&group)), text, sizeof text), 1);
    // 3 of 4 x 400 = 1600 counts a turn are 360 x 3 / 1600 = 0.675 degrees; the speed is that of
    // the "period" row.
    EXPECT_STREQ(text, "0.675/375000");
    // The pair has one colour for both parts, that of the angle.
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(3));
    group.codes[0] = kAngleFlag; // n = 0 while the index pulse is active
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&group)), text, sizeof text), 1);
    EXPECT_STREQ(text, "0.000/375000");
    EXPECT_EQ(dataConv(&ctx, 0, text, sizeof text), 0); // no list
}

} // namespace
