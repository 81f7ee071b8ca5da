// The SMI decoder core over traffic that smi_vcd.py writes: the state
// machine as one table of named step lists, each checked against the codes
// stated here and against the items the encoder owes from what it sent
// (positions included); random traffic on other channels against the
// encoder; the decode range; stored channels past the sample state; abort.
#include "plugins/smi/VkSMI.h"
#include "tests/plugins/smi/SmiTestKit.h"

#include <gtest/gtest.h>

using namespace smi;
using namespace smitest;

namespace {

using Codes = std::vector<uint32_t>;

class SmiDecode : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_encoder.available())
            GTEST_SKIP() << "python3 is not installed";
    }
    // Encodes `steps` into the capture; the items the encoder owes.
    Items encode(const std::string& steps) {
        Items owed;
        std::string error;
        EXPECT_TRUE(m_encoder.run(steps, &owed, &error)) << error;
        return owed;
    }
    Items decode() {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.displayFlags |= kNoReport;
        return analyse();
    }
    Items analyse() { return resultItems(m_ctx, m_decoder.analysis(&m_ctx)); }
    static Codes codes(const Items& items) {
        Codes out;
        for (const Item& i : items)
            out.push_back(i.second);
        return out;
    }

    Encoder m_encoder;
    VkSMI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(SmiDecode, Transactions) {
    const uint32_t A = kAttention, S = kSelect, DS = kDeselect, R = kRead, W = kWrite,
                   AD = kAttentionDeselect, I = kIdle;
    auto addr = [](uint32_t v) { return kAddress | v; };
    auto data = [](uint32_t v) { return kData | v; };
    struct Case {
        const char* name;
        const char* steps;
        Codes want;
    } const cases[] = {
        {"attention, select, write and address 0xA5", "w A5", {I, A, S, W, addr(0xA5), AD, I}},
        {"a write's bytes from the first transition after the address",
         "w A5 3C 81",
         {I, A, S, W, addr(0xA5), data(0x3C), data(0x81), AD, I}},
        {"a read's bytes after the turnaround",
         "r 12 FF 00",
         {I, A, S, R, addr(0x12), data(0xFF), data(0x00), AD, I}},
        {"a deselect", "w 01 sel=1", {I, A, DS, W, addr(0x01), AD, I}},
        {"an end pulse after three data bits", "w 40 part=101", {I, A, S, W, addr(0x40), data(0x05), AD, I}},
        {"an end pulse after one data bit: no data item", "w 40 part=1", {I, A, S, W, addr(0x40), AD, I}},
        {"seven bits and the end pulse: seven bits",
         "w 40 part=1110001",
         {I, A, S, W, addr(0x40), data(0x71), AD, I}},
        {"in a read, the turnaround bit is no data bit",
         "r 40 part=11",
         {I, A, S, R, addr(0x40), data(0x03), AD, I}},
        {"a read, then a select without attention",
         "r 10 01\ngap 20\nr 11 noattn\ngap 20",
         {I, A, S, R, addr(0x10), data(0x01), AD, S, R, addr(0x11), AD, I}},
        {"after a read an attention pulse opens nothing new",
         "r 10\ngap 20\nw 22 33",
         {I, A, S, R, addr(0x10), AD, S, W, addr(0x22), data(0x33), AD, I}},
        {"clock activity outside transactions: one idle marker",
         "clk 6\nw 01\nclk 4\ngap 30\nw 02\nclk 3",
         {I, A, S, W, addr(0x01), AD, I, A, S, W, addr(0x02), AD, I}},
        {"the data line high before an attention",
         "w 01 FF\ngap 10\nw 02",
         {I, A, S, W, addr(0x01), data(0xFF), AD, I, A, S, W, addr(0x02), AD, I}},
        {"a capture cut inside a data byte", "w A5 3C cut=14", {I, A, S, W, addr(0xA5), I}},
        {"a capture cut inside the address", "r 77 cut=5", {I, A, S, R, I}},
        {"no end pulse before the capture ends", "w 01 02 noend", {I, A, S, W, addr(0x01), data(0x02), I}},
        {"transitions one sample apart",
         "hp=1\nw C3 5A\nr 3C A5",
         {I, A, S, W, addr(0xC3), data(0x5A), AD, I, A, S, R, addr(0x3C), data(0xA5), AD, I}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Items owed = encode(c.steps);
        const Items got = decode();
        EXPECT_EQ(codes(got), c.want);
        EXPECT_EQ(got, owed);
        EXPECT_EQ(m_ctx.progress, 1000);
    }
}

// The bit positions themselves, stated apart from the encoder: hp 10, so a
// transition every 20 samples from the first one.
TEST_F(SmiDecode, ItemPositionsSitAtTheirTransitions) {
    for (const char* kind : {"w", "r"}) {
        SCOPED_TRACE(kind);
        encode(std::string(kind) + " 80 01");
        const Items got = decode();
        ASSERT_EQ(got.size(), 8u);
        const int64_t select = got[2].first;
        EXPECT_EQ(got[1].first, 0) << "the attention at the capture's first event";
        EXPECT_EQ(got[3].first, select + 20);
        EXPECT_EQ(got[4].first, select + 40);
        // A write's data starts at the first transition after the address, a read's at the second.
        EXPECT_EQ(got[5].first, select + 40 + (kind[0] == 'w' ? 8 : 9) * 20);
        EXPECT_EQ(got[6].first, got[5].first + 7 * 20) << "attention deselect at the last transition";
    }
}

// Random traffic with the lines moved to channels 9 (clock) and 3 (data).
TEST_F(SmiDecode, RandomTrafficOnOtherChannelsMatchesTheEncoder) {
    for (const char* steps : {"random 7 150", "hp=1\nrandom 11 150", "hp=3\nrandom 5 80"}) {
        SCOPED_TRACE(steps);
        const Items owed = encode(steps);
        ASSERT_GT(owed.size(), 500u);
        for (fakehost::Change& c : fakehost::capture().changes)
            c.levels = (c.levels & 1) << 9 | (c.levels & 2) << 2;
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.roleChannels[0] = 9;
        m_ctx.roleChannels[1] = 3;
        EXPECT_EQ(analyse(), owed);
    }
}

TEST_F(SmiDecode, RangeSelectors) {
    const Items owed = encode("w 11 22\ngap 100\nw 33 44");
    // The second transaction's attention, at the first one's end.
    size_t second = 0;
    for (size_t i = 1; i < owed.size(); ++i)
        if (owed[i].second == kAttention)
            second = i;
    ASSERT_GT(second, 0u);
    const int64_t gap = owed[second].first + 50;
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_ctx.PositionTable[2] = uint64_t(gap); // cursor A in the gap
    m_ctx.PositionTable[3] = 5;             // cursor B after the first attention's event
    // From A to B, reversed: the first transaction, its attention at the range start.
    m_ctx.settingWords[kWordRange] = 0x32;
    Items want(owed.begin(), owed.begin() + int(second));
    want[1].first = 5;
    EXPECT_EQ(analyse(), want);
    // From A to the buffer's end: the second transaction, the idle marker at 0.
    m_ctx.settingWords[kWordRange] = 0x02;
    want.assign(owed.begin() + int(second), owed.end());
    want.front().first = gap;
    want.insert(want.begin(), {0, kIdle});
    EXPECT_EQ(analyse(), want);
    // Selectors past the markers read as the buffer's ends.
    m_ctx.settingWords[kWordRange] = 0xFF;
    EXPECT_EQ(analyse(), owed);
}

TEST_F(SmiDecode, StoredChannelsOutsideTheSampleStateReadNothing) {
    encode("w 11 22");
    for (int bad : {-1, 128, 100000}) {
        SCOPED_TRACE(bad);
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.roleChannels[bad < 0 ? 0 : 1] = bad;
        EXPECT_EQ(analyse(), (Items{{0, kIdle}}));
    }
}

TEST_F(SmiDecode, AbortEndsThePassWithinABatch) {
    const Items owed = encode("random 3 100");
    ASSERT_GT(fakehost::capture().changes.size(), 2000u);
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_abort = 1;
    const Items got = analyse();
    m_abort = 0;
    ASSERT_GE(got.size(), 2u);
    EXPECT_LT(got.size(), owed.size() / 4);
    EXPECT_TRUE(std::equal(got.begin(), got.end() - 1, owed.begin()));
    EXPECT_EQ(got.back(), (Item{fakehost::capture().tail - 1, kIdle})) << "the stream still closes";
    EXPECT_LT(m_ctx.progress, 1000);
    // Refused by the host's check: nothing, not the last decode's items.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return 1; };
    EXPECT_EQ(m_decoder.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

} // namespace
