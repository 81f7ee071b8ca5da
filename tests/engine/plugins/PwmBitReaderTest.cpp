// The single-wire plug-ins' cursor services: the pulse-width bit reader (bit
// 0 and 1 by duty, the last bit before an idle line, re-synchronising after a
// long first phase, the end of the data), readState, and the report-field quoting.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using fakehost::capture;

namespace {

// Pulses on channel 0: each {high, low} in samples, from position 100 on.
void pulses(std::initializer_list<std::pair<int, int>> list, int64_t tail) {
    // The record at 0 gives the line a known low level before the first rising edge at 100.
    capture().changes = {{0, 0}};
    int64_t t = 100;
    for (const auto& [high, low] : list) {
        capture().changes.push_back({t, 1});
        t += high;
        capture().changes.push_back({t, 0});
        t += low;
    }
    // The tail never falls before the end of the last low phase. A caller that passes 0 gets data
    // ending exactly there: two {25, 75} pulses end at 300, with no idle line after them.
    capture().tail = tail > t ? tail : t;
}

// One bit as the cursor reports it: symbol 2 is a 0, 3 is a 1, 4 is a re-synchronisation, and 8 is
// added to the last bit before an idle line. The start is the position of the bit's rising edge.
struct Read {
    int symbol;
    int64_t start;
};

// Collects bits until the reader returns 0. The duty threshold and inversion stay at the cursor's
// defaults, so the cases depend on the bit time alone.
std::vector<Read> readAll(DecodeDataSetting& ctx, int64_t from, int64_t bitTime) {
    paSampleCursor c;
    c.setRange(&ctx, 0, capture().tail);
    c.clearChannels();
    c.addChannel(0);
    c.pwmBitTime = bitTime;
    std::vector<Read> out;
    int64_t start = -1;
    int s = c.readFirstPwmBit(from, &start);
    // The cap of 50 turns a reader that never returns 0 into a size mismatch instead of an endless
    // loop.
    while (s && out.size() < 50) {
        out.push_back({s, start});
        s = c.readNextPwmBit(&start);
    }
    return out;
}

TEST(PwmBitReader, SymbolsByDutyIdleEndsAndResync) {
    // The wanted starts are sums of the phases before them. In the re-synchronising case the
    // 150-sample high at 300 reaches the bit time of 100, so symbol 4 is reported there; its
    // period lasts 300 samples, and the next bit starts at 600. With a tail of 0 the last low runs
    // just from 225 to 300, too short to complete the second bit, so one bit is wanted.
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> line;
        int64_t tail, from, bitTime;
        std::vector<Read> want;
    } cases[] = {
        {"0 and 1 by duty, the last before the idle line flagged",
         {{25, 75}, {75, 25}, {25, 75}, {75, 25}},
         2000,
         0,
         100,
         {{2, 100}, {3, 200}, {2, 300}, {3 | 8, 400}}},
        {"a first period out of the window is passed over",
         {{25, 175}, {25, 75}, {75, 25}, {25, 75}},
         2000,
         0,
         100,
         {{2, 300}, {3, 400}, {2 | 8, 500}}},
        {"started inside a high phase: its bit is skipped",
         {{75, 25}, {25, 75}, {25, 75}},
         2000,
         120,
         100,
         {{2, 200}, {2 | 8, 300}}},
        {"a first phase of a whole bit or more: re-synchronised",
         {{25, 75}, {25, 75}, {150, 150}, {25, 75}, {75, 25}},
         3000,
         0,
         100,
         {{2, 100}, {2, 200}, {4, 300}, {2, 600}, {3 | 8, 700}}},
        {"the data end before an idle line is long enough", {{25, 75}, {25, 75}}, 0, 0, 100, {{2, 100}}},
        {"no bit time: nothing", {{25, 75}, {25, 75}}, 2000, 0, 0, {}},
        {"no rising edge", {}, 2000, 0, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pulses(c.line, c.tail);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        // The context's end values must follow the capture just built, since the tail differs
        // between cases.
        ctx.PositionTable[0] = uint64_t(capture().tail);
        ctx.captureEnd = capture().tail;
        const std::vector<Read> got = readAll(ctx, c.from, c.bitTime);
        // Fatal on a mismatch, because the loop below indexes both vectors by the size of one.
        ASSERT_EQ(c.want.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.want[i].symbol, got[i].symbol) << i;
            EXPECT_EQ(c.want[i].start, got[i].start) << i;
        }
    }
}

// Both bits are 40 high in 100. Above a threshold of 30 that reads as 3, and inversion flips the
// lowest bit to give 2. The second bit is followed by the idle line, so it reads 2 | 8 = 10: the
// flag is not inverted.
TEST(PwmBitReader, InversionAndDutyThreshold) {
    pulses({{40, 60}, {40, 60}}, 2000);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.PositionTable[0] = uint64_t(capture().tail);
    ctx.captureEnd = capture().tail;
    paSampleCursor c;
    c.setRange(&ctx, 0, capture().tail);
    c.clearChannels();
    c.addChannel(0);
    c.pwmBitTime = 100;
    c.pwmDuty = 30; // 40 % high is a 1 now
    c.pwmInvert = 1;
    int64_t start = 0;
    EXPECT_EQ(3 ^ 1, c.readFirstPwmBit(0, &start));
    EXPECT_EQ((3 ^ 1) | 8, c.readNextPwmBit(&start));
    EXPECT_EQ(0, c.readNextPwmBit(&start));
}

// The line is high from 100 to 125, so the peeks at 110 and 130 fall on either side of the falling
// edge.
TEST(PwmBitReader, ReadStateFromTheHostDoesNotMove) {
    pulses({{25, 75}}, 500);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.PositionTable[0] = uint64_t(capture().tail);
    ctx.captureEnd = capture().tail;
    paSampleCursor c;
    c.setRange(&ctx, 0, 500);
    c.clearChannels();
    c.addChannel(0);
    uint8_t st[16];
    ASSERT_TRUE(c.seek(0, st));
    uint8_t peeked[16];
    ASSERT_TRUE(c.readState(110, peeked));
    EXPECT_EQ(1, peeked[0] & 1);
    ASSERT_TRUE(c.readState(130, peeked));
    EXPECT_EQ(0, peeked[0] & 1);
    // One past the end of the range given to setRange, so the peek is refused.
    EXPECT_FALSE(c.readState(501, peeked));
    int64_t p = 0;
    // Had a peek moved the cursor from 0, the rising edge at 100 would already be behind it.
    ASSERT_TRUE(c.nextChange(&p, st)); // still the first change
    EXPECT_EQ(100, p);
}

TEST(QuoteCsvField, BytesAsAReportField) {
    // Quoting puts a backslash before a quote or backslash. With a size of 5, the opening quote,
    // three letters and the NUL fill the room, so the closing quote is left out and the result is
    // 4.
    struct {
        std::string bytes;
        bool quoted;
        int size;
        const char* want;
    } rows[] = {
        {"AB", false, 16, "AB"},
        {std::string("a\"b\\c", 5), true, 16, "\"a\\\"b\\\\c\""},
        {std::string("\x01\x1d\x1e\x7f\x80\xff", 6), false, 16, "..\x1e\x7f.."},
        {"", true, 16, ""},
        {"ABCDEFGH", true, 5, "\"ABC"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.want);
        char out[16];
        // The fill shows whether an empty field writes anything: its row expects a result of 0 and
        // an untouched first byte, not even a NUL or a pair of quotes.
        memset(out, 'x', sizeof out);
        const int n = vqplugin::quoteCsvField(out, r.size, reinterpret_cast<const uint8_t*>(r.bytes.data()),
                                              int(r.bytes.size()), r.quoted);
        if (r.bytes.empty()) {
            EXPECT_EQ(0, n);
            EXPECT_EQ('x', out[0]);
            continue;
        }
        EXPECT_STREQ(r.want, out);
        EXPECT_EQ(int(strlen(r.want)), n);
    }
}

} // namespace

// readNextPwmBit reads the changes ahead in batches; whatever else a caller
// does between bits finds the walk where single steps would have left it.
// The reference cursor filters glitches on a line nobody watches, which
// makes it step one change at a time and gives the same changes.
TEST(PwmBitReader, OtherCallsBetweenBitsSeeTheWalkAsSingleStepsLeaveIt) {
    // 300 bits on channel 0 (several batches), channel 1 moving between
    // its edges so that the next record is not the next watched change.
    capture().changes = {{0, 0}};
    int64_t t = 100;
    for (int i = 0; i < 300; ++i) {
        // Every third bit is a 1, so a walk that slips by a bit soon shows a different symbol as
        // well as a different start.
        const int high = i % 3 == 0 ? 75 : 25;
        capture().changes.push_back({t, 1});
        capture().changes.push_back({t + 10, 3});
        capture().changes.push_back({t + high, 2});
        capture().changes.push_back({t + high + 5, 0});
        t += 100;
    }
    // The last fall is at 30025 and the tail at 30600, which leaves an idle line after the last
    // bit.
    capture().tail = t + 500;
    for (bool watched : {false, true}) {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.PositionTable[0] = uint64_t(capture().tail);
        ctx.captureEnd = capture().tail;
        ctx.sampleChangeCallback = watched ? fakehost::sampleChange : nullptr;
        // Between bits: 0 nothing, 1 a step, 2 a step after a saved walk
        // that comes back, 3 the positions only.
        for (int between = 0; between < 4; ++between)
            for (int every : {1, 7, 130}) {
                SCOPED_TRACE(std::string(watched ? "host skips, " : "every change, ") + "call " +
                             std::to_string(between) + " every " + std::to_string(every));
                // Both cursors get the same range, channel and bit time, so a difference between
                // them comes from how they walk. The reference is the expectation, as steps
                // between bits consume changes and alter which bits follow.
                paSampleCursor c, ref;
                for (paSampleCursor* x : {&c, &ref}) {
                    x->setRange(&ctx, 0, capture().tail);
                    x->clearChannels();
                    x->addChannel(0);
                    x->pwmBitTime = 100;
                }
                ref.setGlitchSkipping(true, 5);
                int64_t sc = -1, sr = -1;
                int a = c.readFirstPwmBit(0, &sc), b = ref.readFirstPwmBit(0, &sr);
                for (int bit = 0; a && bit < 400; ++bit) {
                    ASSERT_EQ(a, b) << bit;
                    ASSERT_EQ(sc, sr) << bit;
                    // Bit 0 is always interrupted when a call is chosen. An interval of 130 then
                    // leaves long undisturbed runs, while 1 interrupts after each bit.
                    if (bit % every == 0 && between) {
                        EXPECT_EQ(c.currentPosition(), ref.currentPosition()) << bit;
                        EXPECT_EQ(c.mark(), ref.mark()) << bit;
                        if (between == 2) {
                            c.pushPosition();
                            ref.pushPosition();
                        }
                        if (between != 3) {
                            int64_t pc = 0, pr = 0;
                            // Zeroed so that the comparison below has defined bytes even where a
                            // step finds no change.
                            uint8_t stc[16] = {}, str[16] = {};
                            const bool gc = c.nextChange(&pc, stc), gr = ref.nextChange(&pr, str);
                            ASSERT_EQ(gc, gr) << bit;
                            EXPECT_EQ(pc, pr) << bit;
                            EXPECT_EQ(0, memcmp(stc, str, 16)) << bit;
                        }
                        // The saved position is restored after the step has been compared, so the
                        // next bit must read as if no step had been taken.
                        if (between == 2) {
                            c.popPosition();
                            ref.popPosition();
                        }
                    }
                    a = c.readNextPwmBit(&sc);
                    b = ref.readNextPwmBit(&sr);
                }
                // The loop stops on the first cursor's 0, so a reference with bits still to give
                // is caught here.
                EXPECT_EQ(a, b);
                EXPECT_EQ(c.currentPosition(), ref.currentPosition());
            }
    }
}
