// The bus decoder on crafted edges: held starts, stops, abandoned bytes,
// both address widths, the special addresses, the glitch option about the
// rate limit and a reversed range.
#include "DdcTestKit.h"

#include <functional>

namespace {

// A bit of 1 whose clock pulse carries a one-sample low glitch of SDA: a
// START and a STOP unless skipped.
void ddcGlitchedBit(I2cBus& b) {
    b.wait(2).sda(1).sclHigh().glitch(1, 1).sclLow();
}

// A bit of 1 followed by a one-sample pulse of SCL in its low phase: a clock
// more unless skipped (the option filters both lines).
void ddcGlitchedClock(I2cBus& b) {
    b.bit(1).glitch(0, 1);
}

struct DdcBusCase {
    const char* name;
    std::function<void(I2cBus&)> build;
    uint32_t range;
    int64_t rate;
    const char* expected;
};

const DdcBusCase kDdcBusCases[] = {
    {"start then stop leaves nothing", [](I2cBus& b) { b.start().stop(); }, 0, 10000000, "I"},
    {"two stops give one stop and one idle",
     [](I2cBus& b) { b.start().byte(0xA0, 0).stop().stop(); }, 0, 10000000, "I S A50 W K P I"},
    {"a start in the third bit abandons the byte",
     [](I2cBus& b) { b.start().bit(1).bit(0).bit(1).start().byte(0xA1, 0).byte(0x5A, 1).stop(); }, 0,
     10000000, "I S Sr A50 R K D5A N P I"},
    {"7-bit address", [](I2cBus& b) { b.start().byte(0xA1, 0).stop(); }, 0, 10000000, "I S A50 R K P I"},
    {"8-bit address", [](I2cBus& b) { b.start().byte(0xA1, 0).stop(); }, ddc::kRangeEightBit, 10000000,
     "I S AA1 K P I"},
    {"general call and its second byte",
     [](I2cBus& b) { b.start().byte(0x00, 0).byte(0x06, 0).byte(0x11, 0).stop(); }, 0, 10000000,
     "I S X0 K Y0:06 K D11 K P I"},
    {"start byte", [](I2cBus& b) { b.start().byte(0x01, 1).byte(0x22, 0).stop(); }, 0, 10000000,
     "I S X1 N Y1:22 K P I"},
    {"CBUS address goes straight to data",
     [](I2cBus& b) { b.start().byte(0x03, 0).byte(0x33, 0).stop(); }, 0, 10000000, "I S X2 K D33 K P I"},
    {"HS mode", [](I2cBus& b) { b.start().byte(0x0A, 1).byte(0x44, 0).stop(); }, 0, 10000000,
     "I S X3 N Y3:44 K P I"},
    // Address bits 9 and 8 come from the first byte.
    {"10-bit address", [](I2cBus& b) { b.start().byte(0xF2, 0).byte(0x55, 0).stop(); }, 0, 10000000,
     "I S X4 K Y4:155 K P I"},
    {"a start selector past the position table reads as the buffer's head",
     [](I2cBus& b) { b.start().byte(0xA0, 0).stop(); }, 0x09, 10000000, "I S A50 W K P I"},
    {"glitch skipped at 200 MHz",
     [](I2cBus& b) {
         b.start();
         ddcGlitchedBit(b);
         b.bit(0).bit(1).bit(0).bit(0).bit(0).bit(0).bit(0).bit(0).stop();
     },
     ddc::kRangeGlitch, 200000000, "I S A50 W K P I"},
    {"SCL glitch skipped at 200 MHz",
     [](I2cBus& b) {
         b.start();
         ddcGlitchedClock(b);
         b.bit(0).bit(1).bit(0).bit(0).bit(0).bit(0).bit(0).bit(0).stop();
     },
     ddc::kRangeGlitch, 200000000, "I S A50 W K P I"},
    {"glitch counted just below 200 MHz",
     [](I2cBus& b) {
         b.start();
         ddcGlitchedBit(b);
         b.bit(0).bit(1).bit(0).bit(0).bit(0).bit(0).bit(0).bit(0).stop();
     },
     ddc::kRangeGlitch, 199999999, "I"},
    {"glitch counted without the option",
     [](I2cBus& b) {
         b.start();
         ddcGlitchedBit(b);
         b.bit(0).bit(1).bit(0).bit(0).bit(0).bit(0).bit(0).bit(0).stop();
     },
     0, 200000000, "I"},
};

class DdcBusTable : public DdcDecoderTest {};

TEST_F(DdcBusTable, CraftedEdges) {
    for (const DdcBusCase& c : kDdcBusCases) {
        SCOPED_TRACE(c.name);
        I2cBus bus;
        c.build(bus);
        bus.install();
        m_ctx.settingWords[ddc::kWordRange] = int32_t(c.range);
        m_ctx.sampleRate = c.rate;
        ASSERT_GT(decode(), 0);
        EXPECT_EQ(tokens(m_items), c.expected);
        EXPECT_EQ(m_closing, fakehost::capture().tail - 1) << "a lone idle code at the range end";
    }
}

// Items sit where the decoder puts them: the first bit's rise, the R/W and
// acknowledge bits' rises, the stop at the last rise, the idle at SDA's rise.
TEST_F(DdcBusTable, ItemPositions) {
    I2cBus bus;
    bus.start();
    const size_t first = bus.rises.size();
    bus.byte(0xA0, 0);
    bus.stop();
    bus.install();
    ASSERT_GT(decode(), 0);
    ASSERT_EQ(tokens(m_items), "I S A50 W K P I");
    EXPECT_EQ(m_items[0].pos, 0);
    EXPECT_EQ(m_items[1].pos, bus.lastStart);
    EXPECT_EQ(m_items[2].pos, bus.rises[first]);
    EXPECT_EQ(m_items[3].pos, bus.rises[first + 7]);
    EXPECT_EQ(m_items[4].pos, bus.rises[first + 8]);
    EXPECT_EQ(m_items[5].pos, bus.rises.back());
    EXPECT_EQ(m_items[6].pos, bus.lastStop);
}

// More starts without a byte between than are held: the oldest go out, and
// a stop straight after the last one (no rise since) goes at that start, not
// at the earlier rise it would take otherwise.
TEST_F(DdcBusTable, StopAfterOverflowingStartsKeepsPositionsInOrder) {
    I2cBus bus;
    bus.start();
    for (int k = 0; k < 3; ++k)
        bus.bit(1).start();
    // The fifth start and a stop while SCL stays high: the last rise is before both.
    bus.bit(1).sclHigh().sda(0).wait(4).sda(1).wait(4);
    bus.install();
    ASSERT_GT(decode(), 0);
    EXPECT_EQ(tokens(m_items), "I S Sr Sr Sr Sr P I");
    for (size_t i = 1; i < m_items.size(); ++i)
        EXPECT_GE(m_items[i].pos, m_items[i - 1].pos) << "item " << i;
    ASSERT_GE(m_items.size(), 7u);
    EXPECT_EQ(m_items[6].pos, m_items[5].pos);
}

// Start after end: the swapped range, so only the second transaction.
TEST_F(DdcBusTable, ReversedRangeIsSwapped) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x10, 0).stop();
    const int64_t between = bus.now() + 10;
    bus.wait(40).start().byte(0x74, 0).byte(0x20, 0).stop();
    const int64_t after = bus.now() + 10;
    bus.install(100);
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(between);
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = uint64_t(after);
    m_ctx.settingWords[ddc::kWordRange] = int32_t(VQ_POS_CURSOR_B | VQ_POS_CURSOR_A << 4);
    ASSERT_GT(decode(), 0);
    EXPECT_EQ(tokens(m_items), "I S A3A W K D20 K P I");
    EXPECT_EQ(m_closing, after);
}

TEST_F(DdcBusTable, RefusedCheckAbortAndEmptyRangePublishNothing) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).stop();
    bus.install();
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(1); };
    EXPECT_EQ(decode(), 0);
    m_ctx.stopCheckCallback = nullptr;
    m_abort = 1;
    EXPECT_EQ(decode(), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    m_abort = 0;
    I2cBus().install();
    EXPECT_EQ(decode(), 0) << "no change in the range";
}

} // namespace
