// The PSI5 decoder over Manchester lines built bit by bit: one table of frames
// (data widths, parity, CRC-3 with its seed, no check, region splits including
// oversized ones, inverted coding, polarity), item positions, the frame gap
// with a busy neighbour channel, half frames at the range end or on abort,
// the bit time, the item texts and the report.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/psi5/Psi5Decoder.h"
#include "plugins/psi5/Psi5Settings.h"
#include "tests/plugins/psi5/Psi5Line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace psi5;
using psi5test::Line;

namespace {

// Draws Manchester frames with a Line, installs them as the fake host's capture, decodes them and
// compares item codes, positions, texts and report. run() is the common path: it prepares context
// and parameters, applies a test's changes to the defaults and leaves the items in m_dec, where
// codes() and positions() read them. A line must be installed before run(), and buildReport()
// follows a run because it uses that run's items and parameters. The fake host and the plug-in
// helpers keep state outside the fixture.
constexpr int64_t kRate = 10000000; // 80 samples a bit at 125 kbps
// The lines are drawn with this bit length, while the decoder works out its own from kRate and the
// bit rate setting. The two have to agree: 10,000,000 samples/s over 125,000 bit/s is 80.
constexpr double kBit = 80;

// The type takes the top four bits, the value lies unshifted at the bottom, and the error flag is
// a bit of its own that a value must not reach.
uint32_t item(uint32_t type, uint32_t value, bool err = false) {
    return (type << 28) | value | (err ? kErrorBit : 0);
}
// A region item keeps its index in bits 25 to 27, which leaves the 25 bits below for the value.
uint32_t region(uint32_t index, uint32_t value) {
    return (kRegionItem << 28) | (index << 25) | value;
}

class Psi5Decode : public ::testing::Test {
protected:
    // The helpers hold state outside the fixture, and run() hands them the address of this
    // fixture's m_ctx. Resetting before and after each test keeps one test's state out of the
    // next.
    void SetUp() override { vqplugin::resetHelpers(); }
    void TearDown() override { vqplugin::resetHelpers(); }

    // Can be called repeatedly within a test. Each call sets the context up again, so sample rate
    // and stop callback are put in after initContext, and the tweak comes after loadDefaults so
    // that its values win over the defaults.
    void run(const std::function<void(vqplugin::DecodeParams*)>& tweak = nullptr) {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        // With no callback chosen by the test, the one from initContext stays in place.
        if (m_stop)
            m_ctx.stopCheckCallback = m_stop;
        vqplugin::fromContext(&m_ctx, &m_params);
        loadDefaults(&m_params);
        if (tweak)
            tweak(&m_params);
        vqplugin::setCurrentContext(&m_ctx);
        // Both item stores are emptied before the decode and finished after it, so a second run
        // does not add to the items of the first and the readers see a completed store.
        m_dec.codes.reset();
        m_dec.positions.reset();
        m_dec.decode(&m_params);
        m_dec.codes.finish();
        m_dec.positions.finish();
    }
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> c;
        for (int64_t i = 0; i < m_dec.codes.count(); ++i)
            c.push_back(m_dec.codes.at(i));
        return c;
    }
    std::vector<int64_t> positions() const {
        std::vector<int64_t> p;
        for (int64_t i = 0; i < m_dec.positions.count(); ++i)
            p.push_back(m_dec.positions.at(i));
        return p;
    }

    DecodeDataSetting m_ctx;
    // The context is given the address of this word, so writing 1 to it from a callback aborts the
    // running decode.
    int32_t m_abort = 0;
    StopCheckCallback m_stop = nullptr;
    vqplugin::DecodeParams m_params;
    Psi5Decoder m_dec;
};

TEST(Psi5Crc, SeedAloneForZeroDataAndTheDecoderAgrees) {
    // x^3 + x + 1 from 010 over ten zero bits, stepped by hand:
    // 010 100 011 110 111 101 001 010 100 011 110.
    EXPECT_EQ(psi5test::crc3(0, 10), 6u);
    EXPECT_EQ(psi5Crc3(0, 10), 6u);
    EXPECT_EQ(psi5Crc3(0, 7), 2u); // the seed comes back after seven steps
    // Compares the decoder's CRC with the test kit's own. 0x0F0F0F has more bits than the shorter
    // widths take, so both must also treat surplus high bits alike.
    for (uint32_t d : {0x3FFu, 0x155u, 0x2AAu, 0x123u, 0x0F0F0Fu})
        for (int bits : {10, 12, 16, 24})
            EXPECT_EQ(psi5Crc3(d, bits), psi5test::crc3(d, bits)) << d << " " << bits;
}

TEST_F(Psi5Decode, FramesGiveTheirItems) {
    using Tweak = std::function<void(vqplugin::DecodeParams*)>;
    // Covers the rows that need only a data width and a check kind. Rows that touch other settings
    // bring their own function, and a null one keeps the defaults.
    auto settings = [](int dataBits, int check) {
        return Tweak([=](vqplugin::DecodeParams* b) {
            setField(b, kDataBits, uint32_t(dataBits));
            setField(b, kCheck, uint32_t(check));
        });
    };
    // The check bits are sent exactly as given, not computed from the data, which is how a row
    // puts a wrong parity or CRC on the line.
    struct Case {
        std::string name;
        uint32_t data;
        int dataBits; // sent
        uint32_t check;
        int checkBits;
        bool inverted;
        bool idleHigh;
        Tweak tweak;
        std::vector<uint32_t> expect; // after the leading idle item
    };
    // In the row read without inversion every bit flips: 0x2B5 becomes 0x3FF - 0x2B5 = 0x14A, the
    // start bits become 3 and the parity bit 1. 0x14A has four ones, so even parity wants 0 and
    // the item carries the error flag.
    const std::vector<Case> cases = {
        // 0x2B5 has six ones, 0x2B4 five, 0xABCDEF seventeen.
        {"10 bits even parity",
         0x2B5,
         10,
         0,
         1,
         false,
         false,
         settings(10, kEvenParity),
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 0), kIdle}},
        {"10 bits even parity wrong",
         0x2B5,
         10,
         1,
         1,
         false,
         false,
         settings(10, kEvenParity),
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 1, true), kIdle}},
        {"odd parity",
         0x2B4,
         10,
         0,
         1,
         false,
         false,
         settings(10, kOddParity),
         {item(kStart, 0), item(kData, 0x2B4), item(kParity, 0), kIdle}},
        {"odd parity wrong",
         0x2B4,
         10,
         1,
         1,
         false,
         false,
         settings(10, kOddParity),
         {item(kStart, 0), item(kData, 0x2B4), item(kParity, 1, true), kIdle}},
        {"CRC-3 of zero data: the seed alone",
         0,
         10,
         6,
         3,
         false,
         false,
         settings(10, kCrc3),
         {item(kStart, 0), item(kData, 0), item(kCrc, 6), kIdle}},
        {"CRC-3 of 16 bits",
         0xBEEF,
         16,
         psi5test::crc3(0xBEEF, 16),
         3,
         false,
         false,
         settings(16, kCrc3),
         {item(kStart, 0), item(kData, 0xBEEF), item(kCrc, psi5test::crc3(0xBEEF, 16)), kIdle}},
        {"CRC-3 wrong",
         0xBEEF,
         16,
         psi5test::crc3(0xBEEF, 16) ^ 4,
         3,
         false,
         false,
         settings(16, kCrc3),
         {item(kStart, 0), item(kData, 0xBEEF), item(kCrc, psi5test::crc3(0xBEEF, 16) ^ 4, true), kIdle}},
        {"no check, 8 bits",
         0xA5,
         8,
         0,
         0,
         false,
         false,
         settings(8, kNoCheck),
         {item(kStart, 0), item(kData, 0xA5), kIdle}},
        {"6 stored bits decode as 8",
         0xA5,
         8,
         0,
         0,
         false,
         false,
         settings(6, kNoCheck),
         {item(kStart, 0), item(kData, 0xA5), kIdle}},
        {"28 bits",
         0x0ABCDEF1,
         28,
         0,
         0,
         false,
         false,
         settings(28, kNoCheck),
         {item(kStart, 0), item(kData, 0x0ABCDEF1), kIdle}},
        {"40 stored bits decode as 28",
         0x0ABCDEF1,
         28,
         0,
         0,
         false,
         false,
         settings(40, kNoCheck),
         {item(kStart, 0), item(kData, 0x0ABCDEF1), kIdle}},
        {"inverted Manchester, start bits included",
         0x2B5,
         10,
         0,
         1,
         true,
         false,
         [](vqplugin::DecodeParams* b) { setField(b, kManchester, 1); },
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 0), kIdle}},
        {"idle high",
         0x2B5,
         10,
         0,
         1,
         false,
         true,
         [](vqplugin::DecodeParams* b) { setField(b, kPolarity, 1); },
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 0), kIdle}},
        {"start bits as sent",
         0x2B5,
         10,
         0,
         1,
         true,
         false,
         nullptr, // inverted line read as normal: every bit swapped
         {item(kStart, 3), item(kData, 0x14A), item(kParity, 1, true), kIdle}},
        {"24 bits in five regions",
         0xABCDEF,
         24,
         1,
         1,
         false,
         false,
         [](vqplugin::DecodeParams* b) {
             // Regions are cut from the low end: 2, 4, 2 and 12 bits use 20 of the 24, and the
             // last region takes the remaining 4. For 0xABCDEF that gives 3, 0xB, 3, 0xBCD and
             // 0xA.
             setField(b, kDataBits, 24);
             setMessaging(b, 2);
             setFrameControl(b, 4);
             setStatus(b, 2);
             setRegionB(b, 12);
         },
         {item(kStart, 0), region(0, 0xABCDEF & 3), region(1, (0xABCDEF >> 2) & 15),
          region(2, (0xABCDEF >> 6) & 3), region(3, (0xABCDEF >> 8) & 0xFFF), region(4, 0xABCDEF >> 20),
          item(kParity, 1), kIdle}},
        {"regions larger than the data: no split",
         0x2B5,
         10,
         0,
         1,
         false,
         false,
         [](vqplugin::DecodeParams* b) { setRegionB(b, 12); },
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 0), kIdle}},
        {"split on, all regions 0: one Data item",
         0x2B5,
         10,
         0,
         1,
         false,
         false,
         nullptr,
         {item(kStart, 0), item(kData, 0x2B5), item(kParity, 0), kIdle}},
        {"split off keeps one Data item",
         0xABCDEF,
         24,
         1,
         1,
         false,
         false,
         [](vqplugin::DecodeParams* b) {
             // A region size is set here as well, so the single Data item comes from the
             // switched-off split and not from a lack of regions.
             setField(b, kDataBits, 24);
             setStatus(b, 2);
             setSplit(b, false);
         },
         {item(kStart, 0), item(kData, 0xABCDEF), item(kParity, 1), kIdle}},
    };
    for (const Case& c : cases) {
        Line line(kBit, c.inverted);
        // Each frame is sent twice with five idle bits between, so anything the decoder carried
        // over from the first frame would show in the second.
        line.frame(c.data, c.dataBits, c.check, c.checkBits)
            .gap(5)
            .frame(c.data, c.dataBits, c.check, c.checkBits);
        line.install(c.idleHigh);
        run(c.tweak);
        // Each expected list ends with the idle item after its frame, which also serves as the one
        // before the next frame. Only the very first idle has to be added.
        std::vector<uint32_t> want{kIdle};
        want.insert(want.end(), c.expect.begin(), c.expect.end());
        want.insert(want.end(), c.expect.begin(), c.expect.end());
        EXPECT_EQ(codes(), want) << c.name;
    }
}

// A frame here is two start bits, ten data bits and one parity bit, so its items begin at bits 0,
// 2 and 12 and the idle at bit 13. The leading idle lies at sample 0.
TEST_F(Psi5Decode, ItemsLieOnTheFrameGrid) {
    Line line(kBit);
    line.frame(0x2B5, 10, 0, 1);
    line.install();
    run();
    const double e = line.frameStarts[0];
    // Positions are rounded to the nearest sample, as the line keeps its edges as fractions.
    auto at = [&](int bits) { return int64_t(e + bits * kBit + 0.5); };
    EXPECT_EQ(positions(), (std::vector<int64_t>{0, at(0), at(2), at(12), at(13)}));

    // Regions sit at their first bits.
    line = Line(kBit);
    // With sizes 2, 4, 2, 12 and the remaining 4, the regions start at bits 2, 4, 8, 10 and 22,
    // the check at 26 and the idle at 27. Only positions are compared, so the value of the check
    // bit plays no part.
    line.frame(0xABCDEF, 24, 0, 1);
    line.install();
    run([](vqplugin::DecodeParams* b) {
        setField(b, kDataBits, 24);
        setMessaging(b, 2);
        setFrameControl(b, 4);
        setStatus(b, 2);
        setRegionB(b, 12);
    });
    const double f = line.frameStarts[0];
    auto at2 = [&](int bits) { return int64_t(f + bits * kBit + 0.5); };
    EXPECT_EQ(positions(),
              (std::vector<int64_t>{0, at2(0), at2(2), at2(4), at2(8), at2(10), at2(22), at2(26), at2(27)}));
}

// Activity on another channel also breaks the quiet time a frame needs before it. At 80 samples a
// bit, a neighbour that stops 40 samples before the second frame costs that frame, while one that
// stops 240 samples before it does not.
TEST_F(Psi5Decode, FrameGapCountsEveryChannel) {
    struct Case {
        const char* name;
        double busyUntil; // the neighbour toggles every bit until here (bits before the second frame)
        size_t frames;
    } cases[] = {{"quiet neighbour", -100, 2},
                 {"neighbour busy up to half a bit before the frame", 0.5, 1},
                 {"neighbour quiet for 3 bits before the frame", 3, 2}};
    for (const Case& c : cases) {
        Line line(kBit);
        line.frame(0x155, 10, 1, 1);
        const double end = line.t;
        line.gap(20).frame(0x155, 10, 1, 1);
        const double second = line.frameStarts[1];
        // The value -100 stands for no neighbour signal at all. Otherwise the toggling begins 10
        // samples after the first frame ends.
        if (c.busyUntil > -100)
            line.neighbour(end + 10, second - c.busyUntil * kBit, kBit);
        line.install();
        run();
        size_t starts = 0;
        for (uint32_t code : codes())
            starts += (code >> 28) == kStart && code != kIdle;
        EXPECT_EQ(starts, c.frames) << c.name;
    }
}

// Globals, because the callback is a plain function pointer and cannot capture the fixture.
int32_t g_stopAfter = 0;
int32_t* g_abortWord = nullptr;
// Counts its calls down and raises the abort word once, on the call that reaches zero; later calls
// go negative and do nothing. It returns 0 even then, so the decoder learns of the abort through
// the word alone.
int32_t stopLater(void*, DecodeDataSetting*, int32_t) {
    if (--g_stopAfter == 0 && g_abortWord)
        *g_abortWord = 1; // the user aborts here
    return 0;
}

// A frame counts only when it is complete. Whatever cuts it short, none of its items may remain,
// while the frames before it keep theirs along with the closing idle.
TEST_F(Psi5Decode, HalfFramesAreDropped) {
    Line line(kBit);
    line.frame(0x155, 10, 1, 1).gap(5);
    const double second = line.t;
    line.frame(0x155, 10, 1, 1);
    line.install();
    const std::vector<uint32_t> one{kIdle, item(kStart, 0), item(kData, 0x155), item(kParity, 1), kIdle};
    // The range ends in the middle of the second frame (cursor T).
    run([&](vqplugin::DecodeParams* b) {
        // Selects cursor 1 as the end of the range and puts it six bits into the second frame,
        // after its two start bits and four of its ten data bits.
        setField(b, kRangeEnd, 1);
        b->positions[1] = uint64_t(second + 6 * kBit);
    });
    EXPECT_EQ(codes(), one);

    // Aborted: the stop request is looked at once a batch of changes, so over
    // a line of many frames it comes in the middle of one sooner or later.
    // Wherever it comes the frames before it are kept whole, the one it cuts
    // is dropped, and the decode stops within a batch.
    Line many(kBit);
    std::vector<uint32_t> whole{kIdle};
    for (uint32_t i = 0; i < 40; ++i) {
        // The data changes from frame to frame, so a lost or shifted frame shows up in the
        // comparison with the full list.
        const uint32_t data = (i * 0x2B5u + 0x11u) & 0x3FF;
        // Even parity: the bit is 1 when the data has an odd number of ones. For i = 1 the data is
        // 0x2C6 with five ones, so the bit is 1.
        const uint32_t parity = uint32_t(__builtin_popcount(data) & 1);
        many.frame(data, 10, parity, 1).gap(5);
        for (uint32_t c : {item(kStart, 0), item(kData, data), item(kParity, parity), kIdle})
            whole.push_back(c);
    }
    many.install();
    run();
    // The uninterrupted run must match first, since every aborted run below is measured against
    // this list.
    ASSERT_EQ(codes(), whole);
    const int64_t changes = int64_t(fakehost::capture().changes.size());
    // The line must span more than two batches, otherwise a stop request could not fall in the
    // middle of the decode.
    ASSERT_GT(changes, 2 * Psi5Decoder::kWalkBatch);
    g_abortWord = &m_abort;
    m_stop = stopLater;
    size_t before = 0;
    bool cut = false;
    int after = 1; // checkAbort also asks once at the start
    // Moves the abort one request later each round until a run gets through whole. The limit is
    // one request per batch plus a few to spare, so the loop ends even if that never happens.
    for (; after <= changes / Psi5Decoder::kWalkBatch + 3; ++after) {
        // An aborted run leaves the word at 1, so it is cleared and the countdown set again before
        // each round.
        m_abort = 0;
        g_stopAfter = after;
        run();
        const std::vector<uint32_t> got = codes();
        ASSERT_LE(got.size(), whole.size()) << after;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << after;
        // One leading idle and four items a frame make every valid count 4n + 1; any other
        // remainder means part of a frame was kept.
        EXPECT_EQ(got.size() % 4, 1u) << after; // whole frames only
        // A later abort may never leave fewer items than an earlier one did.
        EXPECT_GE(got.size(), before) << after;
        before = got.size();
        if (got.size() == whole.size())
            break;
        EXPECT_EQ(m_abort, 1);
        // Records that some abort came after at least one whole frame. Without this the loop could
        // pass with aborts that left nothing but the leading idle.
        cut = cut || got.size() > 1;
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(before, whole.size()) << "an abort that comes late still lets the decode end";
}

// The line stays at 80 samples a bit for every row, since only the computed bit time is compared,
// not the items. A custom time of 4000 ns at 10 MHz is 40 samples; zero and negative times fall
// back to 8000 ns, which is 80.
TEST_F(Psi5Decode, BitTimes) {
    struct Case {
        const char* name;
        uint32_t rate;
        int32_t customNs;
        double samples;
    } cases[] = {{"125 kbps", 0, 0, 80},
                 {"189 kbps", 1, 0, 52.91005291005291},
                 {"custom 4000 ns", 2, 4000, 40},
                 {"custom 0: 8000 ns", 2, 0, 80},
                 {"custom negative: 8000 ns", 2, -5, 80}};
    Line line(kBit);
    line.frame(0x155, 10, 1, 1);
    line.install();
    for (const Case& c : cases) {
        run([&](vqplugin::DecodeParams* b) {
            setField(b, kBitRate, c.rate);
            // This word holds the custom bit time in nanoseconds, which counts only with bit rate
            // setting 2.
            b->settingWords[3] = c.customNs;
        });
        EXPECT_NEAR(m_dec.samplesPerBit(), c.samples, 1e-9) << c.name;
    }
    // Column widths follow the split of the run.
    run([](vqplugin::DecodeParams* b) {
        setField(b, kDataBits, 24);
        setFrameControl(b, 4);
        setRegionB(b, 12);
    });
    EXPECT_EQ(std::vector<uint32_t>(m_dec.columnWidths, m_dec.columnWidths + 6),
              (std::vector<uint32_t>{75, 70, 80, 120, 200, 0}));
    // Running again with the defaults must shrink the list from five widths to three before the
    // closing zero, so widths from the split run may not linger.
    run();
    EXPECT_EQ(std::vector<uint32_t>(m_dec.columnWidths, m_dec.columnWidths + 4),
              (std::vector<uint32_t>{150, 120, 200, 0}));
}

// Calls dataConv directly on made-up codes, without a decode. The number of hex digits follows the
// width set for the item: 24 data bits give six digits, region B's 12 bits give three, and region
// A's remaining 10 bits (24 - 2 - 12) give three as well.
TEST_F(Psi5Decode, TextsAndColours) {
    fakehost::squareWave(0, 2, 10);
    fakehost::initContext(&m_ctx, &m_abort);
    vqplugin::setCurrentContext(&m_ctx);
    vqplugin::DecodeParams b;
    // These parameters do not come from a context as in run(), so they are zeroed before the
    // defaults go in.
    memset(&b, 0, sizeof b);
    loadDefaults(&b);
    setField(&b, kDataBits, 24);
    setMessaging(&b, 2);
    setRegionB(&b, 12);
    struct Case {
        uint32_t code;
        const char* text;
        int32_t colour;
    } cases[] = {
        {kIdle, "Idle", 15},
        {kUnknown, "Unknown", 14},
        {item(kStart, 0), "Start", 0},
        {item(kData, 0x2B5), "Data:0002B5", 1},
        {region(0, 2), "Msg:2", 3},
        {region(3, 0xABC), "RegB:ABC", 6},
        {region(4, 0x3FF), "RegA:3FF", 1},
        {region(1, 1), "FCtrl:1", 4}, // a region of size 0 counts one bit wide
        {region(6, 1), "Rgn:1", 1},
        {item(kParity, 1), "Parity:OK (1)", 2},
        {item(kParity, 0, true), "Parity:ERR (0)", 14},
        {item(kCrc, 5), "CRC:OK (5)", 2},
        {item(kCrc, 5, true), "CRC:ERR (5)", 14},
        {item(7, 0), "", -1},
    };
    for (const Case& c : cases) {
        char text[64];
        // No row expects 99, so a colour that dataConv leaves unset is noticed. The unknown type 7
        // must set -1 and an empty text.
        int32_t colour = 99;
        m_dec.dataConv(&b, c.code, text, sizeof text, &colour);
        EXPECT_STREQ(text, c.text) << std::hex << c.code;
        EXPECT_EQ(colour, c.colour) << std::hex << c.code;
    }
}

TEST_F(Psi5Decode, ReportRows) {
    m_ctx.reportTextCallback = fakehost::reportText;
    Line line(kBit);
    line.frame(0xABCDEF, 24, 1, 1).gap(5).frame(0xABCDEF, 24, 0, 1);
    line.install();
    // Splits 0xABCDEF into 2, 12 and 10 bits: the low two bits are 3, the next twelve 0x37B and
    // the rest 0x2AF. Its seventeen ones need a parity bit of 1, so the first frame is reported as
    // OK and the second, sent with 0, as ERR.
    auto regions = [](vqplugin::DecodeParams* b) {
        setField(b, kDataBits, 24);
        setMessaging(b, 2);
        setRegionB(b, 12);
    };
    run(regions);
    fakehost::reportPieces().clear();
    // run() has set the context up again, so the report callback is put back before buildReport().
    m_ctx.reportTextCallback = fakehost::reportText;
    m_dec.buildReport(&m_params);
    std::string all;
    // The pieces are joined before comparing, so it does not matter how the report is divided over
    // the callback's calls.
    for (const auto& p : fakehost::reportPieces())
        if (p != "<end>")
            all += p;
    const double e = line.frameStarts[0], f = line.frameStarts[1];
    const std::string expect =
        "||000000FFFFFF0000003099FF00000099CCFF00000099FFFF000000FFFFFFFFFFFF0000FF000000CCFFCC000000FFFFCC"
        "000000FFCC99000000FF99CC||Clock,Msg,Region B,Region A,CRC/Parity,Information\r\n"
        "|@01CDIJ456789|@" +
        std::to_string(int64_t(e + 0.5)) +
        R"(,"3","37B","2AF","1","Parity OK")"
        "\r\n"
        "|@01CDIJ4567AB|@" +
        std::to_string(int64_t(f + 0.5)) +
        R"(,"3","37B","2AF","0","Parity ERR")"
        "\r\n";
    EXPECT_EQ(all, expect);
}

// One value in regions of different widths, twice over: each region's cell
// keeps its own width in every row.
TEST_F(Psi5Decode, ReportRegionCellsKeepTheirWidths) {
    m_ctx.reportTextCallback = fakehost::reportText;
    // Puts the value 3 at the bottom of each region, at bits 0, 2 and 14, which makes 0xC00F. The
    // 2-bit region prints it as "3", the 12-bit and 10-bit ones as "003".
    const uint32_t threes = 3u | 3u << 2 | 3u << 14;
    Line line(kBit);
    line.frame(threes, 24, 0, 1).gap(5).frame(threes, 24, 0, 1);
    line.install();
    run([](vqplugin::DecodeParams* b) {
        setField(b, kDataBits, 24);
        setMessaging(b, 2);
        setRegionB(b, 12);
    });
    fakehost::reportPieces().clear();
    m_ctx.reportTextCallback = fakehost::reportText;
    m_dec.buildReport(&m_params);
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        all += p;
    const std::string cells = R"(,"3","003","003",)";
    const size_t first = all.find(cells);
    ASSERT_NE(first, std::string::npos) << all;
    // Searching on from just past the first match makes sure a second row holds the same cells.
    EXPECT_NE(all.find(cells, first + 1), std::string::npos) << all;
}

} // namespace
