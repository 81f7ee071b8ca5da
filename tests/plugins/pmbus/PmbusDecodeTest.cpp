// The bus layer through Analysis: item codes and positions over crafted buses.
#include "PmbusPlugin.h"

#include <functional>

using namespace pmbustest;

namespace {

using Codes = std::vector<uint32_t>;

// Bits or-ed into settingsFlags. Bit 0 is not among them, because the table test sets it itself
// for every case. kTimeoutOn sets two bits at once, 0x80 and 0x08.
constexpr uint16_t kPec = 0x02, kEightBit = 0x04, kTimeoutOn = 0x88;

// One crafted bus with the settings it is decoded under and the item codes it must give. Positions
// are not compared here; ItemsSpanTheirBitsAndEndTheRange covers those.
struct Case {
    const char* name;
    uint16_t flags;  // or-ed into the settings flags
    uint32_t filter; // glitch filter nibble (width - 1), 0 = off
    int64_t rate;
    // A std::function and not a plain function pointer, because the PEC cases capture check bytes
    // that are computed at run time.
    std::function<void(I2cBus&)> bus;
    Codes expected;
};

// The kind sits in the low byte of an item code and the value above it. The index counts the bytes
// after the address: the command is 0 and the first data byte 1. The ACK after a byte carries that
// index plus one, so cmd(0x01, 0) is followed by ack(1).
uint32_t cmd(uint32_t v, uint32_t i) {
    return byteItem(13, v, i);
}
uint32_t wr(uint32_t v, uint32_t i) {
    return byteItem(12, v, i);
}
// Read bytes count from 0 again after a repeated START, as the index belongs to the segment and
// not to the whole transaction.
uint32_t rd(uint32_t v, uint32_t i) {
    return byteItem(11, v, i);
}

class PmbusDecode : public PmbusPluginTest {};

TEST_F(PmbusDecode, BusesDecodeToTheirItems) {
    // The address byte with its R/W bit is part of the checksum. A read therefore covers both
    // address bytes, 0xB4 and 0xB5, along with the command between them.
    const uint8_t good = pec({0xB4, 0x21, 0x00, 0x02});
    const uint8_t readPec = pec({0xB4, 0x8B, 0xB5, 0x0D, 0x02});
    const Case cases[] = {
        {"7-bit write: address 5A, command, data",
         0,
         0,
         1000000,
         [](I2cBus& b) { b.start().byte(0xB4, 0).byte(0x01, 0).byte(0x80, 0).stop(); },
         {IDLE, S, addr7(0x5A), Wr, ack(), cmd(0x01, 0), ack(1), wr(0x80, 1), ack(2), P, IDLE, IDLE}},
        {"8-bit addressing: the address byte with R/W, no R/W item",
         kEightBit,
         0,
         1000000,
         [](I2cBus& b) { b.start().byte(0xB4, 0).byte(0x01, 0).byte(0x80, 0).stop(); },
         {IDLE, S, addr8(0xB4), ack(), cmd(0x01, 0), ack(1), wr(0x80, 1), ack(2), P, IDLE, IDLE}},
        {"write with a good PEC",
         kPec,
         0,
         1000000,
         [&](I2cBus& b) {
             b.start().byte(0xB4, 0).byte(0x21, 0).byte(0x00, 0).byte(0x02, 0).byte(good, 0).stop();
         },
         {IDLE, S, addr7(0x5A), Wr, ack(), cmd(0x21, 0), ack(1), wr(0x00, 1), ack(2), wr(0x02, 2), ack(3),
          byteItem(15, good, 3), ack(4), P, IDLE, IDLE}},
        {"write with a bad PEC",
         kPec,
         0,
         1000000,
         [&](I2cBus& b) {
             // One flipped bit turns kind 15 into kind 16. The item still shows the byte as
             // received, not the one that was computed.
             b.start().byte(0xB4, 0).byte(0x21, 0).byte(0x00, 0).byte(0x02, 0).byte(good ^ 0x01, 0).stop();
         },
         {IDLE, S, addr7(0x5A), Wr, ack(), cmd(0x21, 0), ack(1), wr(0x00, 1), ack(2), wr(0x02, 2), ack(3),
          byteItem(16, good ^ 0x01, 3), ack(4), P, IDLE, IDLE}},
        {"read after a repeated START, PEC over both segments",
         kPec,
         0,
         1000000,
         [&](I2cBus& b) {
             // The last byte is sent with a 1 in its acknowledge bit, which is why the expected
             // items end in nak(3) where the others have an ACK. The clock phase that leads into
             // the second START gives the IDLE in front of Sr.
             b.start()
                 .byte(0xB4, 0)
                 .byte(0x8B, 0)
                 .start()
                 .byte(0xB5, 0)
                 .byte(0x0D, 0)
                 .byte(0x02, 0)
                 .byte(readPec, 1)
                 .stop();
         },
         {IDLE,
          S,
          addr7(0x5A),
          Wr,
          ack(),
          cmd(0x8B, 0),
          ack(1),
          IDLE,
          Sr,
          addr7(0x5A),
          Rd,
          ack(),
          rd(0x0D, 0),
          ack(1),
          rd(0x02, 1),
          ack(2),
          byteItem(15, readPec, 2),
          nak(3),
          P,
          IDLE,
          IDLE}},
        {"extended command: prefix FE, then the command",
         0,
         0,
         1000000,
         [](I2cBus& b) { b.start().byte(0xB4, 0).byte(0xFE, 0).byte(0x01, 0).byte(0x55, 0).stop(); },
         {IDLE, S, addr7(0x5A), Wr, ack(), byteItem(14, 0xFE, 0), ack(1), cmd(0x01, 1), ack(2), wr(0x55, 2),
          ack(3), P, IDLE, IDLE}},
        {"an SDA pulse under the filter width while SCK is high is no STOP and START",
         0,
         3,
         1000000,
         [](I2cBus& b) {
             // Builds the first 0 bit by hand to put a two-sample SDA pulse into its clock-high
             // phase. Filter nibble 3 means a width of 4, so the pulse is dropped. That bit and
             // the first seven of the loop form 0x01, and the loop's last 0 is the ACK.
             b.start().byte(0xB4, 0).sda(0).wait(8).sclHigh().glitch(1, 2).sclLow();
             for (int bit : {0, 0, 0, 0, 0, 0, 1, 0})
                 b.bit(bit);
             b.stop();
         },
         {IDLE, S, addr7(0x5A), Wr, ack(), cmd(0x01, 0), ack(1), P, IDLE, IDLE}},
        {"the same pulse without the filter is a STOP and a START",
         0,
         0,
         1000000,
         [](I2cBus& b) {
             // Unfiltered, SDA rising while the clock is high is a STOP and its fall is a START.
             // The hand-made bit is lost to them, and the same eight bits now read as seven
             // address bits, 0x01, and a write bit.
             b.start().byte(0xB4, 0).sda(0).wait(8).sclHigh().glitch(1, 2).sclLow();
             for (int bit : {0, 0, 0, 0, 0, 0, 1, 0})
                 b.bit(bit);
             b.stop();
         },
         {IDLE, S, addr7(0x5A), Wr, ack(), P, IDLE, S, addr7(0x01), Wr, P, IDLE, IDLE}},
        {"STOP right after START: an idle item, no STOP",
         0,
         0,
         1000000,
         [](I2cBus& b) { b.start().stop(); },
         {IDLE, IDLE, IDLE, IDLE}},
        {"STOP inside a byte: an idle item before the STOP",
         0,
         0,
         1000000,
         [](I2cBus& b) { b.start().byte(0xB4, 0).bit(1).bit(0).bit(1).stop(); },
         {IDLE, S, addr7(0x5A), Wr, ack(), IDLE, P, IDLE, IDLE}},
        {"timeout check: only the long clock-low phase, its length as the code",
         kTimeoutOn,
         0,
         1000000,
         [](I2cBus& b) { b.start().byte(0xB4, 0).stretchLow(300).byte(0x01, 0).stop(); },
         {IDLE, 300, IDLE, IDLE}},
        {"timeout check without a sample rate: no phase has a length",
         kTimeoutOn,
         0,
         0,
         [](I2cBus& b) { b.start().byte(0xB4, 0).stretchLow(300).byte(0x01, 0).stop(); },
         {IDLE, IDLE}},
        {"no START at all: no items", 0, 0, 1000000, [](I2cBus& b) { b.bit(1).bit(0).wait(50); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case from the defaults, so flags or a filter from the case before cannot
        // leak into this one.
        defaultSettings(&m_ctx);
        m_ctx.settingsFlags = uint16_t(1 | c.flags);
        // The filter goes into the top nibble: 3 becomes 0x30000000. The arithmetic is unsigned
        // because a nibble of 8 or more would reach the sign bit.
        m_ctx.settingWords[2] = int32_t(uint32_t(m_ctx.settingWords[2]) | c.filter << 28);
        // The 300-sample stretch is over this limit and the normal clock phases are under it. At a
        // sample rate of 0 the limit cannot be turned into samples, and the timeout case then
        // reports no phase.
        m_ctx.settingWords[3] = 100; // 100 us: 100 samples at 1 MHz
        m_ctx.settingWords[4] = 0;
        m_ctx.settingWords[5] = 0;
        m_ctx.sampleRate = c.rate;
        I2cBus bus;
        c.bus(bus);
        // Has to come before decode(), which reads the waveform from the fake host's capture.
        bus.install();
        EXPECT_EQ(codes(decode()), c.expected);
    }
}

// An item stores just its start and ends where the next one begins. The last item therefore marks
// the end of the range. In order the ten are idle, START, address, R/W, ACK, command, ACK, STOP,
// idle and the end mark.
TEST_F(PmbusDecode, ItemsSpanTheirBitsAndEndTheRange) {
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0x01, 0).stop();
    bus.install();
    const std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].pos, 0);
    EXPECT_EQ(items[1].pos, bus.lastStart);            // START from the SDA fall
    EXPECT_EQ(items[2].pos, bus.rises[0]);             // address from the first clock
    // The bus runs at 20 samples a bit, so seven address bits span 140 samples.
    EXPECT_EQ(items[3].pos - items[2].pos, 7 * 20);    // seven bits
    EXPECT_EQ(items[4].pos - items[3].pos, 20);        // R/W one bit
    EXPECT_EQ(items[7].pos, bus.rises.back());         // STOP from the STOP's clock rise
    EXPECT_EQ(items[8].pos, bus.lastStop);             // to the SDA rise
    EXPECT_EQ(items[9].pos, fakehost::capture().tail); // the range end
}

TEST_F(PmbusDecode, AnOverlongSegmentIsCappedMarkedAndKeepsItsPec) {
    // Command, 300 data bytes and the PEC: 302 bytes in a segment that keeps 256.
    std::vector<uint8_t> all = {0xB4, 0x30};
    for (int i = 0; i < 300; ++i)
        all.push_back(uint8_t(i * 7));
    // SMBus PEC worked out bit by bit: CRC-8 with polynomial 0x07, start value 0, high bit first.
    // The address byte in all[0] is included, though it does not count towards the 302 bytes of
    // the segment.
    uint8_t crc = 0;
    for (uint8_t b : all)
        for (int i = 7; i >= 0; --i) {
            const bool top = ((crc >> 7) ^ (b >> i)) & 1;
            crc = uint8_t(crc << 1) ^ (top ? 0x07 : 0);
        }
    m_ctx.settingsFlags |= kPec;
    I2cBus bus;
    bus.start();
    for (size_t i = 0; i < all.size(); ++i)
        bus.byte(all[i], 0);
    bus.byte(crc, 0).stop();
    bus.install();
    const Codes got = codes(decode());
    int data = 0, overlong = 0;
    // The low byte of a code is its kind and the bits above are its value; for the overlong mark,
    // kind 19, the value is the number of bytes skipped.
    for (uint32_t c : got) {
        data += (c & 0xFF) == 12;
        if ((c & 0xFF) == 19) {
            ++overlong;
            EXPECT_EQ(c >> 8, 46u); // 302 - 256
        }
    }
    // The 256 places kept hold the command at index 0, 254 data bytes and the PEC at index 255.
    EXPECT_EQ(data, 254);
    EXPECT_EQ(overlong, 1);
    // Keeps the unsigned subtractions below from wrapping round on a short result. The list ends
    // in PEC, ACK, STOP and two idle items, hence the offsets 5 and 3.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[got.size() - 5], byteItem(15, crc, 255)); // the real last byte, its PEC good
    EXPECT_EQ(got[got.size() - 3], P);

    // The report says so in the transaction's rows.
    bool marked = false;
    for (const ReportRow& r : rows())
        marked = marked || (!r.cells.empty() && r.cells.back() == "Overlong segment: 46 bytes skipped");
    EXPECT_TRUE(marked);
}

// A long transaction (more changes than a batch), a clock glitch under the
// filter inside a data byte, a repeated START and a STOP inside a data byte,
// on lines in one byte of the sample record or in two, in either order.
TEST_F(PmbusDecode, AnyTwoChannelsDecodeAlike) {
    m_ctx.settingsFlags |= kPec;
    // Filter width 2: SDA moves 2 samples after a clock fall, so no edge of the bus is a glitch candidate.
    m_ctx.settingWords[2] = int32_t(uint32_t(m_ctx.settingWords[2]) | 1u << 28);
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0x30, 0);
    for (int i = 0; i < 30; ++i)
        bus.byte(uint8_t(i * 37), 0);
    // Puts a one-sample clock pulse between two bits of a data byte. With the five bits that
    // follow the byte is 10110011, or 0xB3. If the pulse counted as a clock, every later bit would
    // shift by one.
    bus.bit(1).bit(0).glitch(0, 1).bit(1);
    for (int bit : {1, 0, 0, 1, 1})
        bus.bit(bit);
    // The leading 0 acknowledges that byte. The STOP at the end comes after three bits of a new
    // one.
    bus.bit(0).start().byte(0xB5, 0).byte(0x5A, 0).bit(1).bit(0).bit(1).stop();
    bus.install();
    // A copy, because the loop below overwrites the capture in place.
    const std::vector<fakehost::Change> levels = fakehost::capture().changes;
    // Pairs positions with codes, so a channel layout that decodes correctly but shifts an item
    // also fails.
    auto items = [&] {
        std::vector<std::pair<int64_t, uint32_t>> out;
        for (const Item& i : decode())
            out.emplace_back(i.pos, i.code);
        return out;
    };
    const auto expected = items();
    ASSERT_GE(expected.size(), 80u);
    EXPECT_EQ(expected[expected.size() - 3].second, P);
    EXPECT_EQ(expected[expected.size() - 3].first, bus.lastStop - 18); // from the STOP's SDA fall

    // Covers swapped lines in the low byte, the two bytes in both orders, both lines in the high
    // byte, and the top bit of each byte.
    const std::pair<int, int> lines[] = {{1, 0}, {3, 12}, {12, 3}, {9, 8}, {15, 7}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << "SCK " << l.first << ", SDA " << l.second);
        std::vector<fakehost::Change>& moved = fakehost::capture().changes;
        // Goes back to the original levels each round. The previous round has moved the bits away
        // from positions 0 and 1, where the remapping looks for them.
        moved = levels;
        // Bit 0, the clock, moves to the first channel and bit 1, the data, to the second. For SCK
        // 3 and SDA 12, both lines high turn from 0x3 into 0x1008.
        for (fakehost::Change& c : moved)
            c.levels = (c.levels & 1) << l.first | (c.levels >> 1 & 1) << l.second;
        m_ctx.roleChannels[0] = l.first;
        m_ctx.roleChannels[1] = l.second;
        EXPECT_EQ(items(), expected);
    }
}

// Both refusals give an empty list. The last decode, with the abort flag cleared and a valid
// channel again, must find all ten items, so a refused run leaves nothing behind that spoils the
// next.
TEST_F(PmbusDecode, AbortAndBadChannelsGiveNoItems) {
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0x01, 0).stop();
    bus.install();
    m_abort = 1;
    EXPECT_TRUE(decode().empty());
    m_abort = 0;
    m_ctx.roleChannels[1] = 200;
    EXPECT_TRUE(decode().empty());
    m_ctx.roleChannels[1] = 1;
    EXPECT_EQ(decode().size(), 10u);
}

} // namespace
