// The PECI bit-time estimate on its own, over hand-made rising edges: the
// most frequent distance (the first entered on a tie), its window and the
// count-weighted mean, rounded.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/peci/VkPECI.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rising edges at the given positions, each one sample high.
int64_t estimate(const std::vector<int64_t>& rises, int64_t tail = 100000) {
    fakehost::Capture& c = fakehost::capture();
    // The line starts low, so the first given position is a true rising edge.
    c.changes = {{0, 0}};
    for (int64_t r : rises) {
        c.changes.push_back({r, 1});
        // The fall one sample later means positions must ascend and lie at least two samples
        // apart; otherwise the fall would meet the next rise.
        c.changes.push_back({r + 1, 0});
    }
    c.tail = tail;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.PositionTable[0] = uint64_t(tail);
    ctx.captureEnd = tail;
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, tail);
    cursor.clearChannels();
    cursor.addChannel(0);
    return VkPECI::estimateBitTime(cursor, 0);
}

// n distances make n + 1 edges. The first edge adds its own distance from the start, so
// steps(1000, {100, 100}) enters 1000 once and 100 twice, and 100 wins.
std::vector<int64_t> steps(int64_t from, std::initializer_list<int64_t> distances) {
    std::vector<int64_t> out{from};
    for (int64_t d : distances)
        out.push_back(out.back() + d);
    return out;
}

TEST(PeciEstimate, MostFrequentDistanceWindowAndMean) {
    // Two rows fix the rounding: 99, 100, 101, 100, 102 average 100.4 and give 100, while 100,
    // 101, 100, 101 average 100.5 and give 101.
    struct {
        const char* name;
        std::vector<int64_t> rises;
        int64_t want;
    } rows[] = {
        {"no rising edge", {}, 0},
        {"one rising edge: its distance from the start", {1000}, 1000},
        {"even bits", steps(1000, {100, 100, 100, 100}), 100},
        {"jitter: the mean, rounded", steps(1000, {99, 100, 101, 100, 102}), 100},
        {"rounded half up", steps(1000, {100, 101, 100, 101}), 101},
        {"a tie: the first entered wins, the other lies outside its window",
         steps(1000, {200, 200, 100, 100}), 200},
        {"outside the window: left out of the mean", steps(1000, {100, 100, 100, 131, 69}), 100},
        {"a three-sample distance: its window is raised to 4", steps(1000, {3, 3, 3}), 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each call replaces the shared capture, so the rows do not depend on their order.
        EXPECT_EQ(r.want, estimate(r.rises));
    }
}

} // namespace
