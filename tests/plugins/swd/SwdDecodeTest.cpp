// The decoder's items on hand-made SWD lines: positions and codes as they
// cross the plug-in interface.
#include "SwdPlugin.h"

#include <functional>

namespace {

// The values are the kind codes of the decoder's items, so the order is fixed. The tag table below
// follows it, and one test counts from SEL up to PK with SEL + k.
enum : uint32_t { S, SEL, M, A, P, ST, PK, ACK, D, T, DPAR, U, I, J, LR };
const char* const kSwdKindTags[] = {"S", "SEL", "M", "A", "P", "ST", "PK", "ACK", "D", "T", "DPAR", "U", "I", "J", "LR"};

// Joins the tags of the items with spaces, so a whole sequence can be compared with one string
// such as kReadTail. A kind outside the table gives "?".
std::string swdKinds(const std::vector<SwdItem>& items) {
    std::string out;
    for (const SwdItem& i : items) {
        if (!out.empty())
            out += ' ';
        out += i.kind < 15 ? kSwdKindTags[i.kind] : "?";
    }
    return out;
}

// The nth item of a kind, counted from 0, or null if there are fewer. nth goes down only on a
// matching kind, because && stops before it otherwise. The pointer leads into the caller's vector
// and is good only while that is unchanged.
const SwdItem* swdFind(const std::vector<SwdItem>& items, uint32_t kind, int nth = 0) {
    for (const SwdItem& i : items)
        if (i.kind == kind && nth-- == 0)
            return &i;
    return nullptr;
}

// Items carry a data word as two halves: this one comes back as first 0x0BB1 and second 0x1477.
constexpr uint32_t kIdcode = 0x0BB11477u;
const char* const kReadTail = "S SEL M A P ST PK T ACK D DPAR T I";

// A line reset and two idle cycles, as a debugger opens a session.
swdtest::SwdLine swdOpened() {
    // Decodes to three items, I LR I, which the tests below count on when they skip to the traffic
    // itself.
    swdtest::SwdLine l;
    l.rest(100).lineReset().idle(2);
    return l;
}

TEST_F(SwdPluginTest, IdcodeReadAfterLineResetByteForByte) {
    swdtest::SwdLine l = swdOpened();
    // The index of the request's first clock, taken before the transaction is added. Positions
    // below are offsets from it: the request is r to r + 7, the turnaround r + 8, the acknowledge
    // from r + 9, the data from r + 12 and the parity r + 44.
    const int r = l.next();
    l.transaction(0, 1, 0, 4, kIdcode).idle(4);
    l.install();
    uint32_t closing = 0;
    int32_t count = 0;
    const auto items = decodeItems(&count, &closing);
    const auto& f = l.falls;
    const std::vector<SwdItem> expected = {
        {0, I, 1, 0},
        {l.rises[0], LR, 1, 0},      // at the first of the fifty high clocks
        {l.rises[50], I, 1, 0},      // the first clock with SWDIO low
        {f[r], S, 1, 1},             // each request bit at the falling edge that opens its cycle
        {f[r + 1], SEL, 1, 0},
        {f[r + 2], M, 1, 1},
        {f[r + 3], A, 1, 0},         // A2's cycle; A3's has no item
        {f[r + 5], P, 1, 1},
        {f[r + 6], ST, 1, 0},
        {f[r + 7], PK, 1, 1},
        {f[r + 8], T, 1, 1},
        {f[r + 9], ACK, 1, 4},
        {f[r + 12], D, 0x0BB1, 0x1477},
        {f[r + 44], DPAR, 1, 1},
        {f[r + 45], T, 1, 1},
        {l.rises[r + 45], I, 1, 0},
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(closing, uint32_t(I));
    // Three codes for each item and one closing code: 16 items give 49.
    EXPECT_EQ(count, int32_t(3 * expected.size() + 1));
    // The closing entry lies on the last sample of the capture, one before its tail.
    EXPECT_EQ(m_ctx.resultPositions[count - 1], fakehost::capture().tail - 1);
    EXPECT_EQ(m_ctx.progress, 1000);
}

// After a line reset or a transaction, the host may stop SWCLK (high or
// low) for a long while, or start the next request at once: the request
// after it keeps all its items, START at the edge that opens its cycle.
TEST_F(SwdPluginTest, RequestAfterAStoppedClockOrAtOnce) {
    struct Case {
        const char* name;
        int before;  // 0 none, 1 an IDCODE read, 2 a write
        int between; // 0 at once, 1 SWCLK stopped high, 2 stopped low
        bool startAtRise;
    };
    const Case cases[] = {
        {"100 periods high after the line reset", 0, 1, false},
        {"100 periods low after the line reset", 0, 2, true},
        {"100 periods high after a read", 1, 1, false},
        {"100 periods low after a read", 1, 2, true},
        {"100 periods high after a write", 2, 1, false},
        {"100 periods low after a write", 2, 2, true},
        {"at once after a read", 1, 0, false},
        {"at once after a write", 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swdtest::SwdLine l = swdOpened();
        if (c.before == 1)
            l.transaction(0, 1, 0, 4, kIdcode);
        else if (c.before == 2)
            l.transaction(0, 0, 4, 4, 0x50000000);
        // Two half periods make one clock, so both branches stop SWCLK for 100 periods; rest()
        // leaves it high and park() low.
        if (c.between == 1)
            l.rest(100 * 2 * swdtest::kHalf);
        else if (c.between == 2)
            l.park(100 * 2 * swdtest::kHalf);
        const int r = l.next();
        l.transaction(0, 1, 0, 4, kIdcode).idle(4);
        l.install();
        const auto items = decodeItems();
        // An earlier transaction has already produced one item of each request kind, so the one
        // under test is the second.
        const int nth = c.before ? 1 : 0;
        const SwdItem* start = swdFind(items, S, nth);
        ASSERT_TRUE(start);
        // After a stop at low level SWCLK is low already and no falling edge opens the cycle, so
        // START takes the rising edge instead.
        EXPECT_EQ(start->pos, c.startAtRise ? l.rises[r] : l.falls[r]);
        const std::vector<int64_t> fields = {l.falls[r + 1], l.falls[r + 2], l.falls[r + 3],
                                             l.falls[r + 5], l.falls[r + 6], l.falls[r + 7]};
        // Relies on SEL, M, A, P, ST and PK being consecutive in the enum. The offsets skip r + 4,
        // since A3 shares the item placed at A2.
        for (size_t k = 0; k < fields.size(); ++k)
            EXPECT_EQ(swdFind(items, uint32_t(SEL + k), nth)->pos, fields[k]) << kSwdKindTags[SEL + k];
        const SwdItem* data = swdFind(items, D, nth);
        ASSERT_TRUE(data);
        EXPECT_EQ(*data, (SwdItem{l.falls[r + 12], D, kIdcode >> 16, kIdcode & 0xFFFF}));
        EXPECT_EQ(swdFind(items, U), nullptr) << swdKinds(items);
    }
}

// SWCLK stopped inside a data phase, at bit 20 or before the parity bit:
// the word goes on after it, and the ones before the stop count toward no
// line reset (21 ones in the word, its parity and 31 more would make 53
// without the stop).
TEST_F(SwdPluginTest, ClockStoppedInsideTheDataPhase) {
    // Bits 11 to 31 are ones. A stop before bit 20 comes after 9 of them and leaves 12; with the
    // parity bit and 31 more that makes 44, still too few for a line reset.
    const uint32_t word = 0xFFFFF800u;
    for (int rnw = 0; rnw < 2; ++rnw)
        for (int low = 0; low < 2; ++low)
            for (const int stopAt : {20, 32}) {
                SCOPED_TRACE(std::string(rnw ? "read" : "write") +
                             (low ? ", stopped low" : ", stopped high") + " before bit " +
                             std::to_string(stopAt));
                swdtest::SwdLine l = swdOpened();
                // Written cycle by cycle so that the stop can go before any chosen bit. The target
                // answers 1, 0, 0, which the decoder reports as 4, the first bit being the
                // highest.
                l.request(0, rnw, rnw ? 0 : 4).cycle(-1, 1).cycle(-1, 0).cycle(-1, 0);
                // Only a write has a turnaround between the acknowledge and the data, so its first
                // data bit comes later than a read's.
                if (!rnw)
                    l.cycle().cycle();
                const int first = l.next();
                for (int b = 0; b <= 32; ++b) {
                    if (b == stopAt)
                        low ? l.park(2000) : l.rest(2000);
                    // Step 32 is the parity bit; 21 ones are an odd number, so it is 1 for both
                    // directions.
                    const int bit = b == 32 ? 1 : int((word >> b) & 1);
                    rnw ? l.cycle(-1, bit) : l.cycle(bit);
                }
                // The last bit the target drives is read one falling edge later, so a read needs
                // this extra cycle to deliver its parity.
                if (rnw)
                    l.cycle();
                // Thirty high clocks are too few for a reset of their own. They would complete one
                // only if the ones before the stop were still counted.
                l.lineReset(30).idle(2);
                l.install();
                const auto items = decodeItems();
                const SwdItem* data = swdFind(items, D);
                ASSERT_TRUE(data) << swdKinds(items);
                // The host reads a target's bit at the fall after it was driven.
                EXPECT_EQ(*data, (SwdItem{l.falls[first + rnw], D, word >> 16, word & 0xFFFF}));
                const SwdItem* parity = swdFind(items, DPAR);
                ASSERT_TRUE(parity) << swdKinds(items);
                EXPECT_EQ(parity->second, 1u);
                // A write ends at the rise that reads its parity bit.
                ASSERT_LT(size_t(parity - items.data()) + 1, items.size());
                if (!rnw) {
                    EXPECT_EQ(parity[1], (SwdItem{l.rises[first + 32], I, 1, 0})) << swdKinds(items);
                }
                // The opening line reset is number 0, so asking for number 1 checks that there is
                // no second.
                EXPECT_EQ(swdFind(items, LR, 1), nullptr) << swdKinds(items);
            }
}

// One kind of traffic: build adds it after the opening reset, optionBits are added to the base
// option word, kinds is the expected tag string and check looks at values. check gets the items
// without the three opening ones.
struct SwdDecodeCase {
    const char* name;
    std::function<void(swdtest::SwdLine&)> build;
    uint32_t optionBits;
    const char* kinds;
    std::function<void(const std::vector<SwdItem>&, const swdtest::SwdLine&)> check;
};

TEST_F(SwdPluginTest, DecodesEachKindOfTraffic) {
    // Shared by the rows through capture by reference: a row's build stores the index and its
    // check reads it right afterwards.
    int r = 0;
    const SwdDecodeCase cases[] = {
        {"wrong parity, then a valid request two clocks later",
         [&](swdtest::SwdLine& l) {
             // The parity bit sent is 0, but a read of address 0 with the other select bit clear
             // has a single one and needs 1. The bad request must leave no item, so the expected
             // string holds only the second one.
             l.request(0, 1, 0, 0).idle(2);
             r = l.next();
             l.transaction(0, 1, 0, 4, kIdcode).idle(4);
         },
         0, kReadTail,
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine& l) {
             EXPECT_EQ(swdFind(items, S)->pos, l.falls[r]);
         }},
        {"SELECT write, AP read of IDR, RDBUFF read",
         [&](swdtest::SwdLine& l) {
             // Writing 0xF0 to SELECT chooses AP bank 15, and the read after it shows the effect:
             // 0xF0 with address 0xC gives 0xFC.
             l.transaction(0, 0, 8, 4, 0xF0).idle(2);
             l.transaction(1, 1, 0xC, 4, 0x24770011).idle(2);
             l.transaction(0, 1, 0xC, 4, 0x24770011).idle(2);
         },
         0,
         "S SEL M A P ST PK T ACK T D DPAR I S SEL M A P ST PK T ACK D DPAR T I S SEL M A P ST PK T ACK D DPAR T I",
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) {
             // The position is copied from the item itself, so only the kind and the two values
             // are compared.
             EXPECT_EQ(*swdFind(items, A, 0), (SwdItem{swdFind(items, A, 0)->pos, A, 0, 0x8}));
             EXPECT_EQ(swdFind(items, A, 1)->first, uint32_t(-2)); // the bank is known now
             EXPECT_EQ(swdFind(items, A, 1)->second, 0xFCu);
             // The third request is a DP read, so first is 1 and not a bank mark, yet second still
             // carries the bank digit.
             EXPECT_EQ(swdFind(items, A, 2)->first, 1u);
             EXPECT_EQ(swdFind(items, A, 2)->second, 0xFCu);
         }},
        {"AP access before any SELECT write",
         [&](swdtest::SwdLine& l) { l.transaction(1, 1, 0xC, 4, 1).idle(2); }, 0, kReadTail,
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) {
             // -1 marks an AP access whose bank is unknown, where -2 stands for a known one.
             // Second is then the plain address, as no bank has been given.
             EXPECT_EQ(swdFind(items, A)->first, uint32_t(-1));
             EXPECT_EQ(swdFind(items, A)->second, 0xCu);
         }},
        {"a line reset forgets the bank the settings gave",
         [&](swdtest::SwdLine& l) { l.transaction(1, 1, 0x4, 4, 1).idle(2); }, 1u << 14 | 3u << 10, kReadTail,
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) {
             // The bank 3 from the option bits still shows in 0x34, but after the reset it counts
             // as unknown, hence -1. BankKnownFromTheSettingsWithoutALineReset is the counterpart
             // that expects -2.
             EXPECT_EQ(swdFind(items, A)->first, uint32_t(-1));
             EXPECT_EQ(swdFind(items, A)->second, 0x34u);
         }},
        {"MSB first swaps A2 and A3 and keeps the data as received",
         [&](swdtest::SwdLine& l) { l.transaction(0, 1, 4, 4, 0x80000001u, false, true).idle(2); }, 1u << 8, kReadTail,
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) {
             // Address 4 sets A2 alone; with the two bits swapped it reads as 8.
             EXPECT_EQ(swdFind(items, A)->second, 0x8u);
             EXPECT_EQ(swdFind(items, A)->first, 1u);
             EXPECT_EQ(swdFind(items, D)->first, 0x8000u);
             EXPECT_EQ(swdFind(items, D)->second, 0x0001u);
         }},
        {"WAIT", [&](swdtest::SwdLine& l) { l.transaction(1, 1, 0, 2, 0).idle(3); }, 0, "S SEL M A P ST PK T ACK T I",
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) { EXPECT_EQ(swdFind(items, ACK)->second, 2u); }},
        {"FAULT", [&](swdtest::SwdLine& l) { l.transaction(1, 0, 0, 1, 0).idle(3); }, 0, "S SEL M A P ST PK T ACK T I",
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) { EXPECT_EQ(swdFind(items, ACK)->second, 1u); }},
        {"an acknowledge of 111 replaces the request",
         [&](swdtest::SwdLine& l) {
             // Kept because the U item has to stand at the first bit of the request, not at the
             // acknowledge that spoils it.
             r = l.next();
             l.transaction(0, 1, 0, 7, 0).idle(3);
         },
         0, "U",
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine& l) { EXPECT_EQ(swdFind(items, U)->pos, l.falls[r]); }},
        {"a data parity error",
         [&](swdtest::SwdLine& l) { l.transaction(0, 1, 0, 4, kIdcode, true).idle(4); }, 0, kReadTail,
         [&](const std::vector<SwdItem>& items, const swdtest::SwdLine&) { EXPECT_EQ(swdFind(items, DPAR)->second, 2u); }},
    };
    for (const SwdDecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        swdtest::SwdLine l = swdOpened();
        c.build(l);
        l.install();
        setOption(0x02820000u | c.optionBits);
        const auto items = decodeItems();
        ASSERT_GE(items.size(), 3u);
        const std::vector<SwdItem> tail(items.begin() + 3, items.end());
        EXPECT_EQ(swdKinds(tail), c.kinds);
        if (c.check)
            c.check(tail, l);
    }
}

TEST_F(SwdPluginTest, JtagToSwdSequences) {
    for (uint32_t sequence : {0xE79Eu, 0xE73Cu}) {
        SCOPED_TRACE(sequence);
        swdtest::SwdLine l;
        // The first reset takes clocks 0 to 49 and the sequence 50 to 65, so the second reset
        // starts at rise 66.
        l.rest(100).lineReset().hostBits(sequence, 16).lineReset().idle(2);
        const int r = l.next();
        l.transaction(0, 1, 0, 4, kIdcode).idle(4);
        l.install();
        const auto items = decodeItems();
        // The sequence at its first bit; the IDLE that bit brought is withdrawn.
        EXPECT_EQ(swdKinds(items), std::string("I LR J LR I ") + kReadTail);
        ASSERT_NE(swdFind(items, J), nullptr);
        // The second value tells the sequences apart: 1 for 0xE79E and 0 for 0xE73C.
        EXPECT_EQ(*swdFind(items, J), (SwdItem{l.rises[50], J, 1, sequence == 0xE79Eu ? 1u : 0u}));
        EXPECT_EQ(swdFind(items, LR, 1)->pos, l.rises[66]);
        EXPECT_EQ(swdFind(items, S)->pos, l.falls[r]);
        EXPECT_EQ(swdFind(items, D)->first << 16 | swdFind(items, D)->second, kIdcode);
    }
}

TEST_F(SwdPluginTest, CaptureEndingInEachPhase) {
    swdtest::SwdLine l = swdOpened();
    l.transaction(0, 1, 0, 4, kIdcode).idle(2);
    // The index of the write's first clock. All ends below fall inside this second transaction, so
    // the read before it has to come out complete every time.
    const int r = l.next();
    l.transaction(0, 0, 4, 4, 0x50000000u).idle(2);
    // The last sample to keep, the kinds expected after the first read, and where the U item goes;
    // -1 means none is expected. A request cut short leaves nothing, while a cut in the
    // acknowledge or the data keeps the finished items and puts U where the unfinished part
    // begins.
    const struct {
        const char* name;
        int64_t end;
        const char* kinds;
        int64_t unknownAt;
    } cases[] = {
        {"in the request", l.falls[r + 4], "", -1},
        {"in the acknowledge", l.falls[r + 9] + 1, "S SEL M A P ST PK T U", l.falls[r + 9]},
        {"before the write turnaround", l.falls[r + 11] + 1, "U", l.falls[r]},
        {"in the data phase", l.falls[r + 20] + 1, "S SEL M A P ST PK T ACK T U", l.falls[r + 13]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        l.install();
        // install() sets the full tail again for each case, so the shorter one must be put in
        // after it. The tail lies one past the last sample.
        fakehost::capture().tail = c.end + 1;
        const auto items = decodeItems();
        // The leading IDLE, the reset, its IDLE and the first read stay whole.
        ASSERT_GE(items.size(), 16u);
        // Three opening items and the 13 of kReadTail make 16.
        const std::vector<SwdItem> first(items.begin() + 3, items.begin() + 16);
        EXPECT_EQ(swdKinds(first), kReadTail);
        const std::vector<SwdItem> rest(items.begin() + 16, items.end());
        EXPECT_EQ(swdKinds(rest), c.kinds);
        if (c.unknownAt >= 0)
            EXPECT_EQ(rest.back().pos, c.unknownAt);
    }
}

TEST_F(SwdPluginTest, GlitchFilterOnEachSideOfItsRate) {
    // A one-sample SWCLK pulse inside A2's low phase, and a one-sample SWDIO
    // pulse at the rising edge of the START bit.
    swdtest::SwdLine clean = swdOpened();
    // The position of the request is needed to place the pulses; the copies made in the loop have
    // the same clock indexes.
    const int r = clean.next();
    clean.transaction(0, 1, 0, 4, kIdcode).idle(4);
    clean.install();
    setOption(0x02820000u);
    const auto reference = decodeItems();
    ASSERT_EQ(swdKinds(std::vector<SwdItem>(reference.begin() + 3, reference.end())), kReadTail);

    for (int line : {0, 1}) {
        swdtest::SwdLine l = clean;
        l.glitch(line, line == 0 ? l.falls[r + 3] + 3 : l.rises[r]);
        for (int64_t rate : {int64_t(100000000), int64_t(200000000)}) {
            SCOPED_TRACE(testing::Message() << "line " << line << " rate " << rate);
            l.install();
            m_ctx.sampleRate = rate;
            // Bit 1 of the flags switches the filter on. The comparison covers positions as well
            // as kinds, so filtering must not shift any item.
            m_ctx.settingsFlags = 3;
            EXPECT_EQ(decodeItems(), reference);
            m_ctx.settingsFlags = 1;
            EXPECT_NE(decodeItems(), reference); // unfiltered, the pulse is a bit
        }
    }
}

TEST_F(SwdPluginTest, BankKnownFromTheSettingsWithoutALineReset) {
    swdtest::SwdLine l;
    l.rest(100).idle(2).transaction(1, 1, 0x4, 4, 1).idle(2);
    l.install();
    // Bit 14 says that a bank is given and the bits from 10 hold it, here 3. No line reset occurs
    // in this capture, so the bank stays known.
    setOption(0x02820000u | 1u << 14 | 3u << 10 | 1u << 9);
    const auto items = decodeItems();
    ASSERT_NE(swdFind(items, A), nullptr);
    EXPECT_EQ(swdFind(items, A)->first, uint32_t(-2));
    // Bank 3 and address 4 give 0x34.
    EXPECT_EQ(swdFind(items, A)->second, 0x34u);
}

TEST_F(SwdPluginTest, AbortAndRefusalGiveNoItems) {
    swdtest::SwdLine l = swdOpened();
    l.transaction(0, 1, 0, 4, kIdcode).idle(4);
    l.install();
    m_abort = 1;
    // Starts at -1 so that the 0 after the aborted call must have been written by it.
    int32_t count = -1;
    EXPECT_TRUE(decodeItems(&count).empty());
    EXPECT_EQ(count, 0);
    // Cleared again so that the second empty result is due to the host's refusal alone.
    m_abort = 0;
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing; // the host refuses
    EXPECT_TRUE(decodeItems(&count).empty());
    EXPECT_EQ(count, 0);
}

TEST_F(SwdPluginTest, ShortRangeAndSilentClockDecodeSafely) {
    // Two samples of range (no progress divisor) and a clock that never moves
    // (no bit period, so no pause rule): an IDLE and the closing code.
    swdtest::SwdLine l;
    l.rest(2);
    l.install(0);
    uint32_t closing = 0;
    auto items = decodeItems(nullptr, &closing);
    // The same opening item as in the longer captures. Nothing follows it, so the closing code is
    // still I.
    EXPECT_EQ(items, (std::vector<SwdItem>{{0, I, 1, 0}}));
    EXPECT_EQ(closing, uint32_t(I));
}

} // namespace
