// The decode through Analysis: item codes and positions over crafted buses.
#include "I2cPlugin.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

// Builds bus waveforms from chained I2cBus calls, installs them as the fake host's capture and
// compares the items that decode() returns with expected codes and sample positions. Settings go
// in through m_ctx.settingWords: word 0 holds the address format and range, word 2 the glitch
// filter, words 3 to 5 the timeout of duration mode. They stay set between decodes within a test,
// so a test that changes one must set it again before a decode that needs another value. A frame
// item's code has its kind in the top four bits and its value below.
constexpr uint32_t S = 0xE0000000u, Sr = 0xE0000001u, Wr = 0xC0000000u, Rd = 0xC0000001u, A = 0xB0000000u,
                   N = 0xB0000001u, P = 0x80000000u, IDLE = 0xF0000000u;
// Takes the address without its R/W bit: the bus byte 0xA0 is addr7(0x50), followed by a Wr or Rd
// item of its own.
uint32_t addr7(uint32_t a) {
    return 0xD0000000u | a;
}
// The index counts data bytes since the last address, starting at 0, so wr(1, 0x34) is 0x90000134.
// The second byte of a 10-bit address is not counted.
uint32_t wr(uint32_t index, uint32_t v) {
    return 0x90000000u | index << 8 | v;
}
// Same layout under another kind. The R/W bit of the latest address decides between the two, so
// the index starts again at 0 after a repeated START.
uint32_t rd(uint32_t index, uint32_t v) {
    return 0xA0000000u | index << 8 | v;
}

using Codes = std::vector<uint32_t>;

struct Case {
    const char* name;
    // With 0x80000000 the address is split from its R/W bit; with 0x40000000 the whole byte is
    // kept, so 0xA1 gives 0x700000A1 and no Rd item. The low digits choose the range.
    uint32_t rangeWord; // settings word 1688
    std::function<void(I2cBus&)> bus;
    Codes expected;
};

class I2cDecode : public I2cPluginTest {};

// A stopped frame at the end of the capture closes with two IDLE items, one from the STOP's SDA
// edge and one for the end of the decode. A frame cut off by the capture end has only the second,
// and so does a capture with no START at all.
TEST_F(I2cDecode, FramesDecodeToTheirItems) {
    const Case cases[] = {
        {"write of two bytes",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x12, 0).byte(0x34, 0).stop(); },
         {S, addr7(0x50), Wr, A, wr(0, 0x12), A, wr(1, 0x34), A, P, IDLE, IDLE}},
        {"address not acknowledged",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xA0, 1).stop(); },
         {S, addr7(0x50), Wr, N, P, IDLE, IDLE}},
        {"repeated start read",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x01, 0).start().byte(0xA1, 0).byte(0x55, 1).stop(); },
         {S, addr7(0x50), Wr, A, wr(0, 0x01), A, IDLE, Sr, addr7(0x50), Rd, A, rd(0, 0x55), N, P, IDLE,
          IDLE}},
        {"10-bit write",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xF4, 0).byte(0x33, 0).byte(0x44, 0).stop(); },
         {S, 0x6000007Au, Wr, A, 0x50000033u, A, wr(0, 0x44), A, P, IDLE, IDLE}},
        {"10-bit read after a repeated start has no second byte",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xF4, 0).byte(0x33, 0).start().byte(0xF5, 0).byte(0x99, 1).stop(); },
         {S, 0x6000007Au, Wr, A, 0x50000033u, A, IDLE, Sr, 0x6000007Au, Rd, A, rd(0, 0x99), N, P, IDLE,
          IDLE}},
        {"8-bit addressing keeps R/W in the address",
         0x40000000u,
         [](I2cBus& b) { b.start().byte(0xA1, 0).byte(0x77, 1).stop(); },
         {S, 0x700000A1u, A, rd(0, 0x77), N, P, IDLE, IDLE}},
        {"a START after a long SCL high phase is not repeated",
         0x80000000u,
         [](I2cBus& b) {
             // Both lines are released without a STOP, and SCL then stays high for 6000 samples.
             // That is past the idle limit, so the next START counts as a new one. The following
             // case differs only in waiting 100 samples and expects Sr.
             b.start().byte(0xA0, 0).byte(0x01, 0).sda(1).sclHigh().wait(6000).start().byte(0xA0, 0).stop();
         },
         {S, addr7(0x50), Wr, A, wr(0, 0x01), A, IDLE, S, addr7(0x50), Wr, A, P, IDLE, IDLE}},
        {"the same START after a short high phase is repeated",
         0x80000000u,
         [](I2cBus& b) {
             b.start().byte(0xA0, 0).byte(0x01, 0).sda(1).sclHigh().wait(100).start().byte(0xA0, 0).stop();
         },
         {S, addr7(0x50), Wr, A, wr(0, 0x01), A, IDLE, Sr, addr7(0x50), Wr, A, P, IDLE, IDLE}},
        {"clock stretching inside a byte changes nothing",
         0x80000000u,
         [](I2cBus& b) {
             // stretchLow() has to supply a bit itself, as only eight bit() calls surround it: 0,
             // the stretched 0, then 0 0 0 0 1 0 make 0x02, and the last 0 is the acknowledge.
             b.start()
                 .byte(0xA0, 0)
                 .bit(0)
                 .stretchLow(3000)
                 .bit(0)
                 .bit(0)
                 .bit(0)
                 .bit(0)
                 .bit(1)
                 .bit(0)
                 .bit(0)
                 .stop();
         },
         {S, addr7(0x50), Wr, A, wr(0, 0x02), A, P, IDLE, IDLE}},
        {"SCL high past the idle limit inside a byte ends the frame",
         0x80000000u,
         [](I2cBus& b) {
             // Three bits before the pause and six after it would be enough for a byte and its
             // acknowledge, yet no data item may appear: bits from either side of the idle gap
             // must not be joined. Decoding resumes at the next START, with address 0x51.
             b.start().byte(0xA0, 0).bit(1).bit(0).bit(1).wait(50).sclHigh().wait(6000).sclLow();
             b.bit(1).bit(1).bit(0).bit(0).bit(1).bit(0).stop().start().byte(0xA2, 0).stop();
         },
         {S, addr7(0x50), Wr, A, P, IDLE, S, addr7(0x51), Wr, A, P, IDLE, IDLE}},
        {"a frame cut short keeps no START and the next frame decodes",
         0x80000000u,
         [](I2cBus& b) { b.start().bit(1).bit(0).bit(1).stop().start().byte(0xA0, 0).stop(); },
         {IDLE, S, addr7(0x50), Wr, A, P, IDLE, IDLE}},
        {"a frame cut by the capture end",
         0x80000000u,
         [](I2cBus& b) { b.start().byte(0xA0, 0).bit(1).bit(0); },
         {S, addr7(0x50), Wr, A, IDLE}},
        {"no START, no items", 0x80000000u, [](I2cBus& b) { b.byte(0xA0, 0).byte(0x01, 0).stop(); }, {IDLE}},
    };
    for (const Case& c : cases) {
        I2cBus bus;
        c.bus(bus);
        bus.install();
        m_ctx.settingWords[0] = int32_t(c.rangeWord);
        const std::vector<Item> items = decode();
        EXPECT_EQ(codes(items), c.expected) << c.name;
        // Positions may be equal but must not go back.
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1].pos, items[i].pos) << c.name << ": items tile the time axis";
    }
}

TEST_F(I2cDecode, ItemsSitAtTheirConditionsAndClockEdges) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x12, 0).stop();
    bus.install(70);
    const std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 9u);
    const std::vector<int64_t>& r = bus.rises;
    // Byte k starts at rise 9k. The address item sits at its first clock, R/W at the eighth and
    // the acknowledge at the ninth; rise 18 is the STOP's own clock, and the IDLE follows at the
    // SDA edge. The last item marks the end of the capture, 70 samples after the final bus call.
    const int64_t expected[] = {bus.lastStart, r[0],  r[7],         r[8],          r[9],
                                r[17],         r[18], bus.lastStop, bus.now() + 70};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].pos, expected[i]) << "item " << i;
}

TEST_F(I2cDecode, GlitchFilterDropsShortPulses) {
    // A one-sample SDA pulse while SCL is high would be a START and a STOP; a
    // one-sample SCL pulse inside a byte would be an extra clock.
    auto build = [] {
        I2cBus b;
        // The first argument of glitch() is the line, 0 for SCL and 1 for SDA, and the second the
        // pulse length in samples. The data bits around the SCL pulse are 00010001, or 0x11, and
        // then the acknowledge.
        b.glitch(1, 1)
            .start()
            .byte(0xA0, 0)
            .bit(0)
            .bit(0)
            .glitch(0, 1)
            .bit(0)
            .bit(1)
            .bit(0)
            .bit(0)
            .bit(0)
            .bit(1)
            .bit(0)
            .stop();
        b.install();
    };
    build();
    m_ctx.settingWords[2] = 1; // filter on, f = 0: pulses under 2 samples
    EXPECT_EQ(codes(decode()), (Codes{S, addr7(0x50), Wr, A, wr(0, 0x11), A, P, IDLE, IDLE}));

    // Without the filter the pulses count; the START-STOP pulse must not end the next frame.
    m_ctx.settingWords[2] = 0;
    const Codes unfiltered = codes(decode());
    // Stops the test here if the list is too short for the indexing below.
    ASSERT_GE(unfiltered.size(), 4u);
    // This is what the START-STOP pulse leaves behind: an IDLE but no START item. The real frame
    // must still begin with S.
    EXPECT_EQ(unfiltered[0], IDLE);
    EXPECT_EQ(unfiltered[1], S);
    EXPECT_EQ(unfiltered[2], addr7(0x50));
    EXPECT_EQ(std::count(unfiltered.begin(), unfiltered.end(), wr(0, 0x11)), 0); // the extra clock shifted it

    // A wider filter (f = 1: under 3 samples) drops a two-sample pulse too.
    I2cBus b;
    b.glitch(1, 2).start().byte(0xA0, 0).stop();
    b.install();
    // Bit 0 turns the filter on and the top digit is f; pulses shorter than f + 2 samples are
    // dropped.
    m_ctx.settingWords[2] = int32_t(0x10000001u);
    EXPECT_EQ(codes(decode()), (Codes{S, addr7(0x50), Wr, A, P, IDLE, IDLE}));
    m_ctx.settingWords[2] = 1;
    // With f = 0 the limit is 2 samples, so a pulse of exactly 2 survives and leaves its IDLE in
    // front.
    EXPECT_EQ(codes(decode()).front(), IDLE);
}

TEST_F(I2cDecode, LinesOnAnyChannelsDecodeAlike) {
    // The lines in one byte of a record, in two bytes, either one first, with
    // a glitch inside a data byte: the same items at the same positions.
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x5A, 0).bit(1).glitch(0, 1).bit(0).bit(1).bit(1).bit(0).bit(0).bit(1).bit(1);
    bus.bit(0).start().byte(0xA1, 0).byte(0xC3, 1).stop();
    bus.install();
    m_ctx.settingWords[2] = 1; // filter on: pulses under 2 samples
    // The decode on the original channels is the reference for the placements below.
    const std::vector<Item> onFirstTwo = decode();
    ASSERT_GE(onFirstTwo.size(), 10u);
    // A copy, because the capture is overwritten in each round and every placement has to start
    // from the original levels.
    const std::vector<fakehost::Change> changes = fakehost::capture().changes;
    const int placements[][2] = {{5, 3}, {2, 9}, {17, 6}, {40, 63}};
    for (const auto& lines : placements) {
        std::vector<fakehost::Change> moved = changes;
        // Bit 0 moves to the first channel and bit 1 to the second. Channel 4, which no placement
        // uses, is held high and must not affect the result. For {5, 3}, SDA high with SCL low
        // turns from 0x02 into 0x18.
        for (fakehost::Change& c : moved)
            c.levels = (c.levels & 1) << lines[0] | (c.levels >> 1 & 1) << lines[1] | uint64_t(1) << 4;
        fakehost::capture().changes = moved;
        m_ctx.roleChannels[0] = lines[0];
        m_ctx.roleChannels[1] = lines[1];
        const std::vector<Item> items = decode();
        EXPECT_EQ(codes(items), codes(onFirstTwo)) << lines[0] << ", " << lines[1];
        ASSERT_EQ(items.size(), onFirstTwo.size());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].pos, onFirstTwo[i].pos) << lines[0] << ", " << lines[1] << ": item " << i;
    }
}

TEST_F(I2cDecode, LongFramesKeepEveryByteAcrossBatches) {
    // Frames of up to 60 bytes: the changes reach the decoder in batches,
    // which end at every point of a byte and its acknowledge. Each data item
    // sits at its first bit's clock rise, its acknowledge at the ninth.
    struct Expected {
        uint32_t code;
        int64_t pos; // -1: not checked
    };
    std::mt19937 rng(5);
    I2cBus bus;
    std::vector<Expected> expected;
    // Index in bus.rises of the first clock of the next byte; expected positions are read from
    // there.
    size_t rise = 0;
    for (int f = 0; f < 24; ++f) {
        const bool read = f % 3 == 1;
        const int n = 1 + int(rng() % 60);
        bus.start().byte(read ? 0xA1 : 0xA0, 0);
        for (uint32_t code : {S, addr7(0x50), read ? Rd : Wr, A})
            expected.push_back({code, -1});
        rise += 9;
        for (int i = 0; i < n; ++i) {
            const uint8_t v = uint8_t(rng());
            // The reader refuses the last byte of a read, as I2C requires, so that frame ends in
            // N.
            const int ack = read && i + 1 == n ? 1 : 0;
            bus.byte(v, ack);
            // In the first frame the address takes rises 0 to 8, so data byte 0 sits at rise 9 and
            // its acknowledge at 17.
            expected.push_back({read ? rd(uint32_t(i), v) : wr(uint32_t(i), v), bus.rises[rise]});
            expected.push_back({ack ? N : A, bus.rises[rise + 8]});
            rise += 9;
        }
        bus.stop(); // the STOP item at its clock rise, the IDLE at SDA's
        expected.push_back({P, bus.rises[rise]});
        expected.push_back({IDLE, bus.lastStop});
        // Taken from the list's size because stop() adds a clock rise that the steps of nine do
        // not count.
        rise = bus.rises.size();
    }
    expected.push_back({IDLE, -1});
    bus.install();
    const std::vector<fakehost::Change> changes = fakehost::capture().changes;
    const int placements[][2] = {{0, 1}, {2, 9}};
    for (const auto& lines : placements)
        for (int32_t filterWord : {0, 1}) {
            std::vector<fakehost::Change> moved = changes;
            for (fakehost::Change& c : moved)
                c.levels = (c.levels & 1) << lines[0] | (c.levels >> 1 & 1) << lines[1];
            fakehost::capture().changes = moved;
            m_ctx.roleChannels[0] = lines[0];
            m_ctx.roleChannels[1] = lines[1];
            m_ctx.settingWords[2] = filterWord;
            const std::vector<Item> items = decode();
            ASSERT_EQ(items.size(), expected.size())
                << lines[0] << ", " << lines[1] << ", filter " << filterWord;
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].code, expected[i].code) << "item " << i << ", filter " << filterWord;
                if (expected[i].pos >= 0)
                    EXPECT_EQ(items[i].pos, expected[i].pos) << "item " << i << ", filter " << filterWord;
            }
        }
}

TEST_F(I2cDecode, DecodeRangeComesFromTheMarkers) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x01, 0).stop();
    // The markers lie in the gaps between frames, so each range holds whole frames only.
    const int64_t between = bus.now();
    bus.wait(50).start().byte(0xA2, 0).byte(0x02, 0).stop();
    const int64_t after = bus.now();
    bus.wait(50).start().byte(0xA4, 0).stop();
    bus.install();
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(between);
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = uint64_t(after);
    const Codes second = {S, addr7(0x51), Wr, A, wr(0, 0x02), A, P, IDLE, IDLE};
    // The lowest digit selects the start and the next one the end: 2 is cursor A and 3 is cursor
    // B.
    for (uint32_t selectors : {0x32u, 0x23u}) { // A to B, and B to A (swapped)
        m_ctx.settingWords[0] = int32_t(0x80000000u | selectors);
        const std::vector<Item> items = decode();
        EXPECT_EQ(codes(items), second) << std::hex << selectors;
        ASSERT_FALSE(items.empty());
        // The closing IDLE sits at the end of the range, not of the capture, in swapped order too.
        EXPECT_EQ(items.back().pos, after);
    }
    // Trigger to the buffer tail: the last frame only.
    m_ctx.PositionTable[VQ_POS_TRIGGER] = uint64_t(after);
    // Start selector 1 is the trigger, and end selector 0 the buffer tail.
    m_ctx.settingWords[0] = int32_t(0x80000001u);
    EXPECT_EQ(codes(decode()), (Codes{S, addr7(0x52), Wr, A, P, IDLE, IDLE}));
    // A range of nothing: no decode.
    m_ctx.settingWords[0] = int32_t(0x80000022u);
    // Both selectors name cursor A, so not even the closing IDLE is written.
    EXPECT_EQ(analysis(&m_ctx), 0);
}

TEST_F(I2cDecode, DurationModeMeasuresLongClockLowPhases) {
    I2cBus bus;
    bus.start();
    // Saved now because later calls on the bus overwrite lastStart and lastRise.
    const int64_t firstStart = bus.lastStart;
    bus.bit(1).stretchLow(600);
    const int64_t endOfFirst = bus.lastRise;
    bus.bit(0).stretchLow(400).stop();
    bus.wait(30).start().stretchLow(700).stop();
    bus.install();
    m_ctx.sampleRate = 50000000;
    // Flag 8 switches from frames to duration mode, where an item's code is the length of the low
    // phase in samples.
    m_ctx.settingsFlags |= 8;
    m_ctx.settingWords[3] = 10; // 10 us = 500 samples
    m_ctx.settingWords[4] = 0;
    m_ctx.settingWords[5] = 2;
    const std::vector<Item> items = decode();
    // 600 and 700 pass the timeout, 400 does not; the second START adds an IDLE.
    ASSERT_EQ(codes(items), (Codes{600, IDLE, 700, IDLE}));
    // The duration item starts at the frame's START, not where the clock went low, and ends at the
    // rise that closes the long phase.
    EXPECT_EQ(items[0].pos, firstStart);
    EXPECT_EQ(items[1].pos, endOfFirst);
    EXPECT_EQ(items[2].pos, bus.lastStart);
    // At 50 MHz a microsecond is 50 samples, so 600 / 50 = 12.00.
    EXPECT_EQ(text(600), "12.00 us");

    // A fractional timeout: 13.5 us = 675 samples drops the 600 too.
    m_ctx.settingWords[3] = 13;
    m_ctx.settingWords[4] = 50;
    m_ctx.settingWords[5] = 2;
    // The IDLE that the second START adds stays, even though no duration comes before it.
    EXPECT_EQ(codes(decode()), (Codes{IDLE, 700, IDLE}));

    // Without a sample rate there is no time to measure: a settings error, no items.
    m_ctx.sampleRate = 0;
    EXPECT_EQ(analysis(&m_ctx), 0);
    // Frames need no rate.
    m_ctx.settingsFlags &= ~8;
    I2cBus frame;
    frame.start().byte(0xA0, 0).stop();
    frame.install();
    EXPECT_EQ(codes(decode()), (Codes{S, addr7(0x50), Wr, A, P, IDLE, IDLE}));
}

TEST_F(I2cDecode, AbortEndsTheDecodeWithTheFinalIdle) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x12, 0).stop();
    bus.install();
    // The abort is already set when the decode begins, so no frame item is written, yet the list
    // still gets its closing IDLE.
    m_abort = 1;
    const std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, IDLE);
    m_abort = 0;
    EXPECT_EQ(decode().size(), 9u);
    // Progress reaches 1000 once a decode has run to its end.
    EXPECT_EQ(m_ctx.progress, 1000);
}

TEST_F(I2cDecode, BadChannelsOrNoDataDecodeNothing) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).stop();
    bus.install();
    // 128 is refused as a channel number. Channel 1 is put back afterwards, so the second zero can
    // only come from the missing data.
    m_ctx.roleChannels[1] = 128;
    EXPECT_EQ(analysis(&m_ctx), 0);
    m_ctx.roleChannels[1] = 1;
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(analysis(&m_ctx), 0);
    // Neither failed call may write report text, not even a header.
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

} // namespace
