#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using fakehost::capture;

namespace {

// Every change the cursor reports, with the levels of channels 0..7.
std::vector<std::pair<int64_t, int>> walk(paSampleCursor& c, int64_t from) {
    std::vector<std::pair<int64_t, int>> out;
    uint8_t state[16];
    c.seek(from, state);
    int64_t pos;
    while (c.nextChange(&pos, state) && out.size() < 100)
        out.push_back({pos, state[0]});
    return out;
}

// The changes a cursor reports step by step and in batches of `size`, each
// cursor set up by `prepare` and sought to `from` (at most `limit` changes),
// and where each ended (current and mark).
struct CursorWalks {
    std::vector<std::pair<int64_t, std::string>> single, batched;
    std::pair<int64_t, int64_t> singleEnd, batchedEnd;
};

template <class Prepare>
CursorWalks cursorWalksBothWays(Prepare prepare, int64_t from, int size, size_t limit) {
    CursorWalks w;
    paSampleCursor single, batch;
    uint8_t st[16];
    prepare(single);
    single.seek(from, st);
    prepare(batch);
    batch.seek(from, st);
    int64_t pos;
    while (single.nextChange(&pos, st) && w.single.size() < limit)
        w.single.push_back({pos, std::string(reinterpret_cast<char*>(st), 16)});
    int64_t positions[256];
    uint8_t states[256][16];
    int got;
    while ((got = batch.nextChanges(positions, states, size)) > 0 && w.batched.size() < limit)
        for (int i = 0; i < got; ++i)
            w.batched.push_back({positions[i], std::string(reinterpret_cast<char*>(states[i]), 16)});
    w.singleEnd = {single.current(), single.mark()};
    w.batchedEnd = {batch.current(), batch.mark()};
    return w;
}

// A host that skips unwatched changes itself must leave the walks as they are.
void expectSameWalks(const CursorWalks& skipping, const CursorWalks& plain, const std::string& name) {
    EXPECT_EQ(skipping.single, plain.single) << name << ", skipping host";
    EXPECT_EQ(skipping.batched, plain.batched) << name << ", skipping host";
    EXPECT_EQ(skipping.singleEnd, plain.singleEnd) << name << ", skipping host";
    EXPECT_EQ(skipping.batchedEnd, plain.batchedEnd) << name << ", skipping host";
}

class SampleCursor : public ::testing::Test {
protected:
    void SetUp() override {
        capture().changes = {{0, 0x00}, {10, 0x10}, {20, 0x18}, {30, 0x08}, {40, 0x28}, {50, 0x20}};
        capture().tail = 60;
        fakehost::initContext(&m_ctx, &m_abort);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(SampleCursor, ChangesOfUnwatchedChannelsAreSkipped) {
    paSampleCursor c;
    c.setRange(&m_ctx, 0, 60);
    c.clearChannels();
    c.addChannel(3);
    c.addChannel(5);
    // Channel 4 alone changes at 10 and 30.
    const auto seen = walk(c, 0);
    const std::vector<std::pair<int64_t, int>> expected = {{20, 0x08}, {40, 0x28}, {50, 0x20}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SampleCursor, AllChannelsWatchedByDefault) {
    paSampleCursor c;
    c.setRange(&m_ctx, 0, 60);
    const auto seen = walk(c, 0);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.front(), std::make_pair(int64_t(10), 0x10));
    EXPECT_EQ(seen.back(), std::make_pair(int64_t(50), 0x20));
}

TEST_F(SampleCursor, RangeIsClampedToTheCapture) {
    m_ctx.captureStart = 5;
    m_ctx.captureEnd = 0; // an empty capture end: the buffer tail rules
    m_ctx.PositionTable[0] = 35;
    paSampleCursor c;
    c.setRange(&m_ctx, 0, 1000);
    EXPECT_EQ(c.rangeStart(), 5);
    EXPECT_EQ(c.rangeEnd(), 35);
    const auto seen = walk(c, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, 30); // nothing at or past the end is walked
    uint8_t state[16];
    EXPECT_FALSE(c.seek(36, state)); // past the end
}

// A cursor over 0..40 watching channels 0 and 2.
void watchZeroAndTwo(paSampleCursor& c, DecodeDataSetting* context) {
    capture().tail = 40;
    c.setRange(context, 0, 40);
    c.clearChannels();
    c.addChannel(0);
    c.addChannel(2);
}

TEST_F(SampleCursor, OneSamplePulsesOfTheGlitchChannelAreSkipped) {
    // Channel 2 pulses high for one sample at 10; channel 0 changes at 20.
    capture().changes = {{0, 0x00}, {10, 0x04}, {11, 0x00}, {20, 0x01}, {30, 0x05}};
    paSampleCursor c;
    watchZeroAndTwo(c, &m_ctx);
    c.setGlitchSkipping(true, 2);
    const auto seen = walk(c, 0);
    for (const auto& s : seen)
        EXPECT_FALSE(s.first == 10 && (s.second & 0x04)) << "pulse reported at " << s.first;
    EXPECT_EQ(seen.front(), std::make_pair(int64_t(11), 0x00)); // back at the old level
    EXPECT_EQ(seen[1], std::make_pair(int64_t(20), 0x01));
    EXPECT_EQ(seen[2], std::make_pair(int64_t(30), 0x05)); // a lasting change of channel 2 is kept

    paSampleCursor plain; // without skipping the pulse shows
    plain.setRange(&m_ctx, 0, 40);
    EXPECT_EQ(walk(plain, 0).front(), std::make_pair(int64_t(10), 0x04));
}

// Both lines of a bus filtered: each channel keeps its own choice, so the
// second call does not replace the first.
TEST_F(SampleCursor, EachGlitchChannelKeepsItsOwnChoice) {
    // Channel 0 pulses at 10, channel 2 at 20; channel 2 rises for good at 30.
    capture().changes = {{0, 0x00}, {10, 0x01}, {11, 0x00}, {20, 0x04}, {21, 0x00}, {30, 0x04}};
    paSampleCursor c;
    watchZeroAndTwo(c, &m_ctx);
    c.setGlitchSkipping(true, 0);
    c.setGlitchSkipping(true, 2);
    auto pulseSeen = [](const std::vector<std::pair<int64_t, int>>& seen, int64_t at) {
        for (const auto& s : seen)
            if (s.first == at && s.second != 0)
                return true;
        return false;
    };
    auto seen = walk(c, 0);
    EXPECT_FALSE(pulseSeen(seen, 10));
    EXPECT_FALSE(pulseSeen(seen, 20));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(int64_t(30), 0x04));

    c.setGlitchSkipping(false, 0); // channel 2 stays filtered
    seen = walk(c, 0);
    EXPECT_TRUE(pulseSeen(seen, 10));
    EXPECT_FALSE(pulseSeen(seen, 20));

    c.setRange(&m_ctx, 0, 40); // a new range forgets the choices
    seen = walk(c, 0);
    EXPECT_TRUE(pulseSeen(seen, 10));
    EXPECT_TRUE(pulseSeen(seen, 20));
}

TEST_F(SampleCursor, OwnSampleBufferReplacesTheHost) {
    const uint8_t bytes[] = {0, 0, 1, 1, 1, 0};
    m_ctx.captureEnd = 200;
    paSampleCursor c;
    c.setRange(&m_ctx, 100, 106);
    c.setSampleBuffer(bytes, 6, 100);
    const int callsBefore = capture().calls;
    const auto seen = walk(c, 100);
    const std::vector<std::pair<int64_t, int>> expected = {{102, 1}, {105, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(capture().calls, callsBefore);
}

TEST_F(SampleCursor, RangeSelectorsPickMarkers) {
    m_ctx.PositionTable[0] = 60;
    m_ctx.PositionTable[VQ_POS_TRIGGER] = 25;
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = 12;
    struct Case {
        int word;
        int64_t start, end;
    } cases[] = {
        {0x00, 0, 60},  // buffer head to buffer tail
        {0x03, 12, 60}, // cursor B to the tail
        {0x13, 12, 25}, // cursor B to the trigger
        {0x0F, 0, 60},  // selectors past the table read as head and tail
    };
    for (const Case& c : cases) {
        m_ctx.settingWords[0] = c.word;
        EXPECT_EQ(rangeStartPosition(&m_ctx), c.start) << c.word;
        EXPECT_EQ(rangeEndPosition(&m_ctx), c.end) << c.word;
    }
}

TEST_F(SampleCursor, ProgressOnlyGrowsAndStopsOnAbort) {
    struct Step {
        int64_t position;
        int pass;
        int32_t expected;
    } steps[] = {
        {50, 0, 250},                   // middle of pass 0
        {20, 0, 250},                   // smaller never overwrites
        {0, 1, 500},                    // start of pass 1
        {100, 1, 1000}, {150, 1, 1000}, // above 1000 is not written
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(updateProgress(&m_ctx, 0, 100, s.position, s.pass));
        EXPECT_EQ(m_ctx.progress, s.expected) << s.position << "/" << s.pass;
    }
    EXPECT_FALSE(updateProgress(&m_ctx, 7, 7, 7, 0)); // an empty range, no division
    m_abort = 1;
    EXPECT_FALSE(updateProgress(&m_ctx, 0, 100, 10, 0));

    // A plug-in's own steps (a report pass from 750) go through the same rule.
    m_ctx.progress = 0;
    const int32_t raises[][2] = {{300, 300}, {200, 300}, {750, 750}, {1249, 1000}, {-1, 1000}};
    for (const auto& s : raises) {
        setProgressWord(&m_ctx, s[0]);
        EXPECT_EQ(m_ctx.progress, s[1]) << s[0];
    }
}

TEST_F(SampleCursor, ProgressTrackerWritesWhatUpdateProgressWrites) {
    // Every position of an odd-sized range gives the same word as the plain call.
    for (int pass : {0, 1}) {
        DecodeDataSetting plain = m_ctx;
        m_ctx.progress = 0;
        plain.progress = 0;
        paProgress tracker(&m_ctx, 13, 13 + 777, pass);
        for (int64_t pos = 13; pos <= 13 + 777; ++pos) {
            ASSERT_TRUE(tracker.update(pos));
            updateProgress(&plain, 13, 13 + 777, pos, pass);
            ASSERT_EQ(m_ctx.progress, plain.progress) << pos;
        }
        EXPECT_EQ(m_ctx.progress, 500 + 500 * pass);
    }
    paProgress tracker(&m_ctx, 0, 1000, 0);
    EXPECT_TRUE(tracker.update(1));
    m_abort = 1;
    EXPECT_FALSE(tracker.update(2)); // the abort word is read at every step
    m_abort = 0;
    paProgress empty(&m_ctx, 5, 5, 0);
    EXPECT_FALSE(empty.update(5));
}

TEST_F(SampleCursor, BatchesGiveWhatSingleStepsGive) {
    // Unwatched changes between watched ones, a one-sample pulse, the capture end.
    capture().changes = {{0, 0x00},  {3, 0x10},  {10, 0x01}, {11, 0x00}, {12, 0x11}, {13, 0x13},
                         {20, 0x12}, {21, 0x02}, {30, 0x03}, {33, 0x43}, {40, 0x41}};
    capture().tail = 45;
    struct Setup {
        const char* name;
        std::vector<int> channels; // empty: all
        bool glitches;
        int64_t from, to;
    } setups[] = {{"two channels", {0, 1}, false, 0, 45},
                  {"all channels", {}, false, 0, 45},
                  {"one channel, glitches skipped", {0}, true, 0, 45},
                  {"inner range", {0, 1}, false, 11, 30},
                  // The step opened before the end runs on through unwatched changes past it.
                  {"range ending amid unwatched changes", {1}, false, 0, 11},
                  // The capture's last change moves no watched channel.
                  {"last change unwatched", {6}, false, 0, 45},
                  // The last change opens a step: reported as the host gives it.
                  {"last change opening a step", {0, 1}, false, 34, 45},
                  {"empty range", {0, 1}, false, 20, 20}};
    for (int size : {1, 3, 256})
        for (const Setup& su : setups) {
            auto prepare = [&](paSampleCursor& c) {
                c.setRange(&m_ctx, su.from, su.to);
                if (!su.channels.empty()) {
                    c.clearChannels();
                    for (int ch : su.channels)
                        c.addChannel(ch);
                }
                c.setGlitchSkipping(su.glitches, 0);
            };
            m_ctx.sampleChangeCallback = nullptr;
            const CursorWalks w = cursorWalksBothWays(prepare, su.from, size, 50);
            m_ctx.sampleChangeCallback = fakehost::sampleChange;
            expectSameWalks(cursorWalksBothWays(prepare, su.from, size, 50), w, su.name);
            EXPECT_EQ(w.single, w.batched) << su.name << ", batches of " << size;
            if (su.from != su.to) {
                EXPECT_FALSE(w.single.empty()) << su.name;
            }
            EXPECT_EQ(w.singleEnd, w.batchedEnd) << su.name << ", batches of " << size;
        }
}

TEST_F(SampleCursor, LongBatchWalksGiveWhatSingleStepsGive) {
    // Stretches where every change moves a watched channel, where a quarter
    // does, where none does, and mixed again: the batch walk changes its way
    // of passing over changes between them and must give the same.
    std::mt19937 rng(3);
    capture().changes.clear();
    int64_t t = 0;
    uint64_t levels = 0;
    auto stretch = [&](int changes, int firstChannel, int channels) {
        for (int i = 0; i < changes; ++i) {
            capture().changes.push_back({t, levels});
            t += 1 + int64_t(rng() % 5);
            levels ^= uint64_t(1) << (firstChannel + int(rng() % unsigned(channels)));
        }
    };
    stretch(700, 0, 2);
    stretch(900, 0, 8);
    stretch(700, 4, 4);
    stretch(900, 0, 8);
    capture().tail = t + 3;
    fakehost::initContext(&m_ctx, &m_abort);
    const int64_t middle = capture().changes[2000].position;
    struct Setup {
        std::vector<int> channels; // empty: all
        int64_t to;
    } setups[] = {{{0, 1}, capture().tail}, {{0, 1}, middle}, {{0}, capture().tail}, {{}, capture().tail}};
    for (int size : {5, 256})
        for (const Setup& su : setups) {
            auto prepare = [&](paSampleCursor& c) {
                c.setRange(&m_ctx, 0, su.to);
                if (!su.channels.empty()) {
                    c.clearChannels();
                    for (int ch : su.channels)
                        c.addChannel(ch);
                }
            };
            m_ctx.sampleChangeCallback = nullptr;
            const CursorWalks w = cursorWalksBothWays(prepare, 0, size, 1 << 20);
            m_ctx.sampleChangeCallback = fakehost::sampleChange;
            expectSameWalks(cursorWalksBothWays(prepare, 0, size, 1 << 20), w,
                            std::to_string(su.channels.size()) + " channels to " + std::to_string(su.to));
            EXPECT_GT(w.single.size(), 100u);
            EXPECT_EQ(w.single, w.batched)
                << su.channels.size() << " channels to " << su.to << ", batches of " << size;
            EXPECT_EQ(w.singleEnd, w.batchedEnd) << su.channels.size() << " channels, batches of " << size;
        }
}

} // namespace
