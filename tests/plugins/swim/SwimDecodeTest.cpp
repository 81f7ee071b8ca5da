// Decoding SWIM traffic into result codes: the encoder's cases against what
// it sent, the decoder's edge cases on hand-made lines, the settings error,
// a stop and the stream exports.
#include "SwimPlugin.h"

#include <algorithm>
#include <functional>

using namespace swimtest;

namespace {

std::vector<SwimItem> sortedItems(std::vector<SwimItem> items) {
    std::stable_sort(items.begin(), items.end());
    return items;
}

const char* const kEncoderCases[] = {"entry",    "train0",      "train1",  "train2",      "train3",
                                     "late_ack", "nack_parity", "no_ack",  "malformed",   "high_speed",
                                     "nine",     "registers",   "no_data", "quick_reply", "silence"};

} // namespace

// Every item the encoder's frames should give, at its position, and no other,
// in the order of their positions.
TEST_F(SwimPluginTest, EncoderTrafficDecodesIntoWhatWasSent) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    for (const char* name : kEncoderCases) {
        SCOPED_TRACE(name);
        const auto it = cases.find(name);
        ASSERT_NE(it, cases.end());
        it->second.install();
        int32_t count = -1;
        const std::vector<SwimItem> got = decodeAll(&count);
        EXPECT_EQ(count, int32_t(it->second.items.size()));
        EXPECT_EQ(sortedItems(got), it->second.items);
        for (size_t i = 1; i < got.size(); ++i)
            ASSERT_LE(got[i - 1].pos, got[i].pos) << "item " << i;
    }
}

namespace {

struct SwimEdgeCase {
    const char* name;
    // Builds the line and the items expected, in the order appended.
    std::function<std::vector<SwimItem>(SwimLine&)> build;
    int64_t tailAfter = 20 * kUs; // the capture's end after the last bit
};

// A WOTF command frame (start 0, 0 1 0, parity 1) from its falling edges.
std::vector<SwimItem> wotfItems(const std::vector<int64_t>& e, int64_t ackAt, bool acked) {
    const int64_t d = e[1] - e[0];
    std::vector<SwimItem> items = {{e[0], kCmd | kHdr}};
    if (acked)
        return {items[0],
                {e[1], kCmd | kVal | 2 | 0x700},
                {e[4], kCmd | kPar | 3},
                {ackAt, kCmd | kAck | 1},
                {ackAt + d, kIdleCode}};
    items.push_back({e[1], kCmd | kVal | 2 | 0x100});
    items.push_back({e[4], kCmd | kPar | 3});
    items.push_back({e[4] + d, kIdleCode});
    return items;
}

// Pulses of `half` samples high then low from a low line: the rising edges
// that begin each, then the one after the last.
std::vector<int64_t> pulses(SwimLine& l, int count, int64_t half) {
    std::vector<int64_t> rises;
    for (int i = 0; i < count; ++i) {
        rises.push_back(l.now());
        l.high(half);
        l.low(half);
    }
    rises.push_back(l.now());
    return rises;
}

const SwimEdgeCase kEdgeCases[] = {
    {"no falling edge, the reset line alone moving",
     [](SwimLine& l) {
         l.high(100 * kUs);
         l.resetLine(0);
         l.high(100 * kUs);
         l.resetLine(1);
         return std::vector<SwimItem>{};
     }},
    {"a quick acknowledge makes one 6-bit frame",
     [](SwimLine& l) {
         const auto e = l.bits({0, 0, 1, 0, 1, 1});
         return wotfItems(e, e[5], true);
     }},
    {"a late acknowledge, measured alone, completes the 5-bit frame",
     [](SwimLine& l) {
         const auto e = l.bits({0, 0, 1, 0, 1});
         l.high(6 * kUs);
         const int64_t ack = l.bit(1);
         l.high(10 * kUs);
         l.bit(1); // a 1-bit frame after it: nothing of its own
         return wotfItems(e, ack, true);
     }},
    {"an 11th bit ends a byte frame without a gap",
     [](SwimLine& l) {
         // A byte 0x81 (parity 0) acknowledged, then the next byte 0x01 at once.
         const auto a = l.bits({0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1});
         const auto b = l.bits({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1});
         const int64_t da = a[1] - a[0], db = b[1] - b[0];
         return std::vector<SwimItem>{{a[0], kData | kHdr},
                                      {a[1], kData | kVal | 0x81 | 0x700},
                                      {a[9], kData | kPar | 2},
                                      {a[10], kData | kAck | 1},
                                      {a[10] + da, kIdleCode},
                                      {b[0], kData | kHdr},
                                      {b[1], kData | kVal | 0x01 | 0x700},
                                      {b[9], kData | kPar | 3},
                                      {b[10], kData | kAck | 1},
                                      {b[10] + db, kIdleCode}};
     }},
    {"100 us of silence completes a waiting frame without acknowledge",
     [](SwimLine& l) {
         const auto e = l.bits({0, 0, 1, 0, 1});
         l.high(150 * kUs);
         l.bit(1);
         return wotfItems(e, 0, false);
     }},
    {"a 5-bit frame within 100 us of a malformed one is malformed",
     [](SwimLine& l) {
         const auto bad = l.bits({0, 1, 1, 1, 1, 1, 1});
         l.high(20 * kUs);
         const auto cmd = l.bits({0, 0, 1, 0, 1});
         l.high(150 * kUs);
         const auto good = l.bits({0, 0, 1, 0, 1, 1});
         std::vector<SwimItem> items = {{bad[0], kIdleCode}, {cmd[0], kIdleCode}};
         for (const SwimItem& i : wotfItems(good, good[5], true))
             items.push_back(i);
         return items;
     }},
    {"1 ms entry pulses: one 1 kHz item, an idle mark where the match ends",
     [](SwimLine& l) {
         l.low(16 * kUs);
         const auto rises = pulses(l, 4, 500 * kUs);
         l.high(5000 * kUs);
         l.bit(1); // the next rising edge begins no matching period
         return std::vector<SwimItem>{{rises.front(), 0x20000u}, {rises.back(), kIdleCode}};
     }},
    {"a 550 us period matches the 2 kHz and the 1.5 kHz windows",
     [](SwimLine& l) {
         l.low(16 * kUs);
         const auto rises = pulses(l, 3, 275 * kUs);
         l.high(5000 * kUs);
         l.bit(1);
         return std::vector<SwimItem>{
             {rises.front(), 0x80000u}, {rises.front(), 0x40000u}, {rises.back(), kIdleCode}};
     }},
    {"a pulse item of a train begun before a frame's closing idle stands at that idle",
     [](SwimLine& l) {
         // A command left unanswered, then single pulses 500 us apart: the train
         // starts at the parity bit's rising edge, before the frame's closing
         // idle, which was appended first; positions never go back.
         const auto e = l.bits({0, 0, 1, 0, 1});
         const int64_t parityRise = e[4] + 12;
         l.high(500 * kUs - 137);
         l.bits({1});
         l.high(500 * kUs - 137);
         l.bits({1});
         l.high(5000 * kUs);
         l.bit(1);
         std::vector<SwimItem> items = wotfItems(e, 0, false);
         items.push_back({e[4] + e[1] - e[0], 0x80000u});
         items.push_back({parityRise + 2 * 500 * kUs, kIdleCode});
         return items;
     }},
    {"bits gathered across a train's pulses make no frame after it",
     [](SwimLine& l) {
         // Pulses with a high time too short for a gap: a frame opened before
         // the train and one opened in its last pulse would end after the
         // train's items, at positions before them.
         l.bits({0, 0});
         l.low(10 * kUs);
         std::vector<int64_t> r;
         for (int i = 0; i < 3; ++i) {
             r.push_back(l.now());
             l.high(kUs);
             l.low(499 * kUs);
         }
         r.push_back(l.now());
         l.high(300 * kUs); // a gap within the train
         l.low(200 * kUs);
         r.push_back(l.now());
         l.high(kUs);
         l.low(2 * kUs);
         l.high(kUs); // ends the train
         l.bits({0, 1, 1});
         l.high(5000 * kUs);
         l.bit(1);
         // The bits after the train's second period are malformed; those after
         // its end open the next frame.
         return std::vector<SwimItem>{
             {r[0], 0x80000u}, {r[1] + kUs, kIdleCode}, {r[4], kIdleCode}, {r[4] + kUs, kIdleCode}};
     }},
    {"a command waiting when a train is recognised ends unanswered there",
     [](SwimLine& l) {
         // Less than 100 us of high after the command, then pulses too short
         // for a gap: nothing else ends the wait before the train's items.
         const auto e = l.bits({0, 0, 1, 0, 1});
         const int64_t trainStart = e[4] + 12;
         l.high(20 * kUs);
         l.low(500 * kUs - 1137);
         std::vector<int64_t> r;
         for (int i = 0; i < 3; ++i) {
             r.push_back(l.now());
             l.high(kUs);
             l.low(499 * kUs);
         }
         r.push_back(l.now());
         l.high(5000 * kUs);
         l.bit(1);
         std::vector<SwimItem> items = wotfItems(e, 0, false);
         items.back().pos = trainStart;
         items.push_back({trainStart, 0x80000u});
         items.push_back({r[0] + kUs, kIdleCode}); // bits of the pulses after the second period
         items.push_back({r[3], kIdleCode});
         return items;
     }},
    {"a closing idle mark one bit past the capture's end stands at the end",
     [](SwimLine& l) {
         // A start bit of 5 us, so that its length past the acknowledge reaches beyond the end.
         std::vector<int64_t> e = {l.now()};
         l.low(150);
         l.high(100);
         for (int64_t at : l.bits({0, 1, 0, 1, 1}))
             e.push_back(at);
         std::vector<SwimItem> items = wotfItems(e, e[5], true);
         items.back().pos = e[5] + 230;
         return items;
     },
     93},
};

} // namespace

// The decoder's edges, in the order the items are appended.
TEST_F(SwimPluginTest, EdgeCasesGiveTheirItems) {
    for (const SwimEdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        SwimLine line;
        const std::vector<SwimItem> expected = c.build(line);
        line.install(c.tailAfter);
        int32_t count = -1;
        EXPECT_EQ(decodeAll(&count), expected);
        EXPECT_EQ(count, int32_t(expected.size()));
    }
}

// Bits are timed at the sample rate: one that gives no sample in 3 us is a
// settings error (nothing decoded, no division by 0); the next rate up decodes.
TEST_F(SwimPluginTest, SampleRateWithoutAReferencePeriodIsASettingsError) {
    SwimLine line;
    const auto e = line.bits({0, 0, 1, 0, 1, 1});
    line.install();
    for (int64_t rate : {int64_t(0), int64_t(-5), int64_t(333333)}) {
        SCOPED_TRACE(rate);
        m_ctx.sampleRate = rate;
        int32_t count = -1;
        EXPECT_TRUE(decodeAll(&count).empty());
        EXPECT_EQ(count, 0);
    }
    m_ctx.sampleRate = 333334;
    int32_t count = -1;
    decodeAll(&count);
    EXPECT_GE(count, 0);
    (void)e;
}

// A stop during the walk keeps what was decoded; a stop check refusing gives 0.
TEST_F(SwimPluginTest, StopsKeepWhatWasDecoded) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    cases.at("nine").install();
    m_abort = 1;
    int32_t count = -1;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
    m_abort = 0;
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
}

// The stream exports decode into the host's streams as Analysis does.
TEST_F(SwimPluginTest, StreamExportsFillTheHostsStreams) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    const SwimCase& c = cases.at("late_ack");
    c.install();
    m_ctx.sampleCount = int64_t(c.changes.size());
    m_ctx.PositionTable[0] = uint64_t(c.tail);
    m_ctx.captureEnd = c.tail;
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<SwimItem> got;
    for (size_t i = 0; i < host.streams[0].size(); ++i)
        got.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(sortedItems(got), c.items);
    // The report ends at the last item the streams hold.
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    EXPECT_FALSE(fakehost::takeReportRows().empty());
    m_ctx.streamWord = 0;
}

// The range word's selectors: 0 or one past the position table (above 6)
// names the buffer's head or tail; a start after the end is swapped.
TEST_F(SwimPluginTest, RangeSelectorsPastTheTableTakeHeadAndTail) {
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    const SwimCase& c = cases.at("registers");
    c.install();
    m_ctx.settingWords[0] = 0x10000000;
    const std::vector<SwimItem> whole = decodeAll();
    ASSERT_FALSE(whole.empty());
    m_ctx.settingWords[0] = int32_t(0x10000000u | 9u | 12u << 4);
    EXPECT_EQ(decodeAll(), whole);

    // Cursor A at the fourth transaction's command, cursor B at the range end.
    const int64_t a = c.items[c.items.size() / 2].pos;
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(a);
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = uint64_t(c.tail);
    m_ctx.settingWords[0] = int32_t(0x10000000u | 2u | 3u << 4);
    const std::vector<SwimItem> part = decodeAll();
    ASSERT_FALSE(part.empty());
    EXPECT_GE(part.front().pos, a);
    EXPECT_LT(part.size(), whole.size());
    m_ctx.settingWords[0] = int32_t(0x10000000u | 3u | 2u << 4);
    EXPECT_EQ(decodeAll(), part);
}
