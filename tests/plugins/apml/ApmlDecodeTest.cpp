// The APML decoder through Analysis: crafted SMBus buses as item codes, the
// PEC against another CRC implementation, and the bytes and acknowledges
// against sigrok-cli's i2c decoder on the same changes.
#include "ApmlPlugin.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace apmltest;

namespace {

using Codes = std::vector<uint32_t>;

using apmltest::Rd;
using apmltest::Wr;
// Most lists compare these codes whole, but some tests look at single bits, and there GAP is the
// trap: it comes before a repeated START and has bit 31 set just as a STOP has. Wr is both an item
// of its own and a tag inside a data item: 0x1002000C is data byte 0x0C with the Wr bit added.
constexpr uint32_t IDLE = 0x200, S = 0x40000000, Sr = 0x80000, GAP = 0xF0000000, A = 0x1000, N = 0x2000;
// Bits of settings word 2, so they may be combined: kGlitchBox | kPecBox is 6.
constexpr uint32_t kEightBit = 1, kPecBox = 2, kGlitchBox = 4;
// The low bits of a STOP hold a number that tells what came before it: P(535) is 0x80000217. The
// table below expects 535 after an acknowledged write address alone, 807 after one written byte
// and 811 after one read byte, so renumbering the decoder's states breaks these lists.
uint32_t P(uint32_t state) {
    return 0x80000000u | state;
}
// Takes the 7-bit address and moves it to its wire position with the R/W bit clear, so 0x4C gives
// 0x02000098 for a read and a write alike. The direction follows as a Wr or Rd item. With 8-bit
// addressing that item is absent and the low bit stays in the address, as in 0x02000079.
uint32_t addr(uint32_t a7) {
    return 0x02000000u | a7 << 1;
}
// The mark is RMI or TSI when the device address lies in one of those ranges and 0 for another
// device: cmd(0x01, TSI) is 0x01400001.
uint32_t cmd(uint32_t b, uint32_t mark = 0) {
    return 0x01000000u | mark | b;
}
// A lone data byte or one of a block. The extra bits are the block tags, added on top of the byte:
// dat(0x0B, RMI | 0x100) is 0x0022010B.
uint32_t dat(uint32_t b, uint32_t extra = 0) {
    return 0x00020000u | extra | b;
}
// The two bytes of a word use bit 16 in place of the data bit 17, with bit 14 for the low byte and
// bit 15 for the high one. A mask meant to find all data bytes therefore needs both bits 16 and
// 17.
uint32_t lo(uint32_t b) {
    return 0x00014000u | b;
}
uint32_t hi(uint32_t b) {
    return 0x00018000u | b;
}
// Bit 9 marks a count that differs from the number of data bytes that followed; the low byte still
// holds the count as sent.
uint32_t cnt(uint32_t b, bool invalid = false) {
    return 0x00800000u | b | (invalid ? 0x200u : 0u);
}
// The item carries the byte seen on the wire, not the computed one, and bit 8 tells that the two
// differ.
uint32_t pecItem(uint32_t b, bool bad = false) {
    return 0x04000000u | b | (bad ? 0x100u : 0u);
}
using apmltest::RMI;
using apmltest::TSI;
using apmltest::TSIDATA;

struct Case {
    const char* name;
    uint32_t options; // settings word 2
    std::function<void(I2cBus&)> bus;
    Codes expected;
};

class ApmlDecode : public ApmlPluginTest {
protected:
    // Builds a bus, makes it the host's capture and decodes it with the given word 2. Only the
    // codes come back, but the capture and the settings stay in place, so a test that needs
    // positions calls decode() again straight afterwards. The copy in keep gives that test the
    // bus's own clock and START times to compare with.
    Codes run(uint32_t options, const std::function<void(I2cBus&)>& build, I2cBus* keep = nullptr) {
        I2cBus b;
        build(b);
        b.install();
        if (keep)
            *keep = b;
        m_ctx.settingWords[2] = int32_t(options);
        return codes(decode());
    }
};

TEST_F(ApmlDecode, BusesDecodeToTheirItems) {
    // SB-TSI at 0x4C (wire bytes 98/99), SB-RMI at 0x3C (78/79), another device at 0x50 (A0/A1).
    const uint8_t writePec = pec({0x98, 0x01, 0x55});
    // The read address 0x79 is part of the sum, as the PEC runs on across the repeated START and
    // does not begin anew there.
    const uint8_t readPec = pec({0x78, 0x02, 0x79, 0x34});
    // The lists pin down how the role of a byte depends on what follows it. One byte before a STOP
    // is data, while the same byte before another byte or a repeated START is a command. Two bytes
    // after a command are a word, low byte first, unless the command is a mailbox format; longer
    // runs open with a count.
    const Case cases[] = {
        {"quick command", 0, [](I2cBus& b) { b.start().byte(0x98, 0).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, P(535), IDLE, IDLE}},
        {"quick read, address not acknowledged", 0, [](I2cBus& b) { b.start().byte(0x99, 1).stop(); },
         {IDLE, S, addr(0x4C), Rd, N, P(539), IDLE, IDLE}},
        {"send byte", 0, [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x11, 0).stop(); },
         {IDLE, S, addr(0x50), Wr, A, dat(0x11), A, P(807), IDLE, IDLE}},
        {"receive byte", 0, [](I2cBus& b) { b.start().byte(0xA1, 0).byte(0x42, 1).stop(); },
         {IDLE, S, addr(0x50), Rd, A, dat(0x42), N, P(811), IDLE, IDLE}},
        {"SB-TSI write byte", 0, [](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, cmd(0x01, TSI), A, dat(0x55), A, P(887), IDLE, IDLE}},
        {"8-bit addressing: the wire byte, no R/W item", kEightBit,
         [](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).stop(); },
         {IDLE, S, 0x02000098, A, cmd(0x01, TSI), A, dat(0x55), A, P(887), IDLE, IDLE}},
        {"8-bit addressing, a read", kEightBit, [](I2cBus& b) { b.start().byte(0x79, 0).byte(0x42, 1).stop(); },
         {IDLE, S, 0x02000079, A, dat(0x42), N, P(811), IDLE, IDLE}},
        {"write word", 0,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x21, 0).byte(0x34, 0).byte(0x12, 0).stop(); },
         {IDLE, S, addr(0x50), Wr, A, cmd(0x21), A, lo(0x34), A, hi(0x12), A, P(1159), IDLE, IDLE}},
        {"SB-TSI read byte after a repeated START", 0,
         [](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).start().byte(0x99, 0).byte(0x3C, 1).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, cmd(0x01, TSI), A, GAP, Sr, addr(0x4C), Rd, A, dat(0x3C), N, P(1041),
          IDLE, IDLE}},
        {"SB-RMI read word", 0,
         [](I2cBus& b) {
             // 0x34 comes first on the wire and is the low byte, so the word read here is 0x1234.
             // The command keeps its RMI mark although the data belongs to the second segment.
             b.start().byte(0x78, 0).byte(0x02, 0).start().byte(0x79, 0).byte(0x34, 0).byte(0x12, 1).stop();
         },
         {IDLE, S, addr(0x3C), Wr, A, cmd(0x02, RMI), A, GAP, Sr, addr(0x3C), Rd, A, lo(0x34), A, hi(0x12), N,
          P(1313), IDLE, IDLE}},
        // Block write: command, count, data; the bytes past the row are data
        // with their block tags (the first byte's counter 0 has none).
        {"block write, count right", 0,
         [](I2cBus& b) {
             // Three bytes follow the count of 3, so the count has no invalid bit.
             b.start().byte(0xA0, 0).byte(0x30, 0).byte(0x03, 0).byte(0x0A, 0).byte(0x0B, 0).byte(0x0C, 0).stop();
         },
         {IDLE, S, addr(0x50), Wr, A, cmd(0x30), A, cnt(3), A, dat(0x0A), A, dat(0x0B), A, dat(0x0C, Wr), A,
          P(1431), IDLE, IDLE}},
        {"block write, count wrong", 0,
         [](I2cBus& b) {
             // The same three data bytes under a count of 4: the count item gains its invalid bit,
             // while the data items and the STOP's number stay as in the case before.
             b.start().byte(0xA0, 0).byte(0x30, 0).byte(0x04, 0).byte(0x0A, 0).byte(0x0B, 0).byte(0x0C, 0).stop();
         },
         {IDLE, S, addr(0x50), Wr, A, cmd(0x30), A, cnt(4, true), A, dat(0x0A), A, dat(0x0B), A, dat(0x0C, Wr), A,
          P(1431), IDLE, IDLE}},
        // SB-RMI bytes past the row: the byte number while no block tag
        // applies, then WrData1, WrData2.
        {"SB-RMI block write", 0,
         [](I2cBus& b) {
             // Four data bytes follow a count of 3, so a count that is too small is flagged just
             // as one that is too large. The fourth byte shows the tag after Wr alone, which is Wr
             // with 0x100.
             b.start().byte(0x78, 0).byte(0x73, 0).byte(0x03, 0).byte(0x0A, 0).byte(0x0B, 0).byte(0x0C, 0).byte(0x0D, 0).stop();
         },
         {IDLE, S, addr(0x3C), Wr, A, cmd(0x73, RMI), A, cnt(3, true), A, dat(0x0A), A, dat(0x0B, RMI | 0x100), A,
          dat(0x0C, RMI | Wr), A, dat(0x0D, RMI | Wr | 0x100), A, P(1431), IDLE, IDLE}},
        // A mailbox reply after a block write opens with its count, however short.
        {"SB-RMI block write, then a two-byte block read", 0,
         [](I2cBus& b) {
             // No STOP stands between the two segments, so the read is a repeated START. Its two
             // bytes would otherwise look like a word, as in "SB-RMI read word"; after the block
             // write they are count 1 and one data byte.
             b.start().byte(0x78, 0).byte(0x71, 0).byte(0x03, 0).byte(0x81, 0).byte(0x01, 0).byte(0xA0, 0);
             b.start().byte(0x79, 0).byte(0x01, 0).byte(0x00, 1).stop();
         },
         {IDLE, S, addr(0x3C), Wr, A, cmd(0x71, RMI), A, cnt(3), A, dat(0x81), A, dat(0x01, RMI | 0x100), A,
          dat(0xA0, RMI | Wr), A, GAP, Sr, addr(0x3C), Rd, A, cnt(1), A, dat(0x00), N, P(1585), IDLE, IDLE}},
        // A mailbox command format makes a short write a block write.
        {"SB-RMI read data/status command", 0,
         [](I2cBus& b) {
             // Command, 0x01 and 0x02 have the shape of the "write word" case, which gives a low
             // and a high byte. Format 0x72 turns them into count 1 and one data byte instead.
             b.start().byte(0x78, 0).byte(0x72, 0).byte(0x01, 0).byte(0x02, 0);
             b.start().byte(0x79, 0).byte(0x03, 0).byte(0x45, 0).byte(0xDE, 0).byte(0xAD, 1).stop();
         },
         {IDLE, S, addr(0x3C), Wr, A, cmd(0x72, RMI), A, cnt(1), A, dat(0x02), A, GAP, Sr, addr(0x3C), Rd, A,
          cnt(3), A, dat(0x45), A, dat(0xDE, RMI | 0x100), A, dat(0xAD, RMI | Wr), N, P(1585), IDLE, IDLE}},
        // A block read after a command: count and data, not a command.
        {"block read after a command", 0,
         [](I2cBus& b) {
             // Count 3 and three data bytes, the last of them not acknowledged, as the reader ends
             // a transfer. The read segment has no command item, since the command was sent in the
             // write segment.
             b.start().byte(0xA0, 0).byte(0x30, 0).start().byte(0xA1, 0);
             b.byte(0x03, 0).byte(0x0A, 0).byte(0x0B, 0).byte(0x0C, 1).stop();
         },
         {IDLE, S, addr(0x50), Wr, A, cmd(0x30), A, GAP, Sr, addr(0x50), Rd, A, cnt(3), A, dat(0x0A), A, dat(0x0B), A,
          dat(0x0C, Wr), N, P(1585), IDLE, IDLE}},
        {"PEC good", kPecBox,
         [&](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).byte(writePec, 0).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, cmd(0x01, TSI), A, dat(0x55), A, pecItem(writePec), A, P(887), IDLE,
          IDLE}},
        {"PEC bad", kPecBox,
         [&](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).byte(writePec ^ 0x80, 0).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, cmd(0x01, TSI), A, dat(0x55), A, pecItem(writePec ^ 0x80, true), A,
          P(887), IDLE, IDLE}},
        // Over both segments, address bytes as on the wire.
        {"PEC over a repeated START", kPecBox,
         [&](I2cBus& b) {
             // The word read's shape again, but with the PEC box set the second byte read is taken
             // as the PEC, which leaves 0x34 as a single data byte rather than the low half of a
             // word.
             b.start().byte(0x78, 0).byte(0x02, 0).start().byte(0x79, 0).byte(0x34, 0).byte(readPec, 1).stop();
         },
         {IDLE, S, addr(0x3C), Wr, A, cmd(0x02, RMI), A, GAP, Sr, addr(0x3C), Rd, A, dat(0x34), A, pecItem(readPec),
          N, P(1041), IDLE, IDLE}},
        {"PEC off: the last byte is data", 0,
         [&](I2cBus& b) { b.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).byte(writePec, 0).stop(); },
         {IDLE, S, addr(0x4C), Wr, A, cmd(0x01, TSI), A, lo(0x55), A, hi(writePec), A, P(1159), IDLE, IDLE}},
        // A byte cut by the STOP after three bits is dropped; an IDLE stands for it.
        {"byte cut by STOP", 0,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x11, 0).bit(1).bit(0).bit(1).stop(); },
         {IDLE, S, addr(0x50), Wr, A, dat(0x11), A, IDLE, P(807), IDLE, IDLE}},
        // A START whose SDA rises again before any clock gives nothing.
        {"START without clocks", 0, [](I2cBus& b) {
             // SDA falls while SCL is high, which is a START, and rises with no clock between,
             // which is a STOP. The list is that of the quick write above with nothing added for
             // this pair.
             b.start().byte(0xA0, 0).stop().wait(20).sda(0).wait(20).sda(1);
         },
         {IDLE, S, addr(0x50), Wr, A, P(535), IDLE, IDLE}},
        {"START without clocks alone", 0, [](I2cBus& b) { b.wait(20).sda(0).wait(20).sda(1); }, {}},
        // The data bytes in flight when the capture ends still get their items.
        {"capture ends in a transaction", 0, [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x11, 0); },
         {IDLE, S, addr(0x50), Wr, A, cmd(0x11), A, IDLE, IDLE}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch; the trace adds the
    // case's name to the failure, which the two lists of numbers would not tell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, run(c.options, c.bus));
    }
}

// Checks both edges of the two address ranges: 0x38 to 0x3F get the RMI mark and 0x48 to 0x4F the
// TSI mark, while 0x37, 0x40, 0x47 and 0x50, just outside them, get none.
TEST_F(ApmlDecode, AddressRangesMarkTheCommand) {
    const struct {
        uint8_t address7;
        uint32_t mark;
    } cases[] = {{0x37, 0}, {0x38, RMI}, {0x3F, RMI}, {0x40, 0},
                 {0x47, 0}, {0x48, TSI}, {0x4F, TSI}, {0x50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.address7));
        // The bus ends in a repeated START and not a STOP, because a single byte before a STOP
        // would be data and carry no mark.
        const Codes got =
            run(0, [&](I2cBus& b) { b.start().byte(uint8_t(c.address7 << 1), 0).byte(0x07, 0).start(); });
        // Items 0 to 4 are IDLE, START, address, Wr and the acknowledge, so the command is item 5
        // and six items must exist before it is read.
        ASSERT_GE(got.size(), 6u);
        EXPECT_EQ(cmd(0x07, c.mark), got[5]);
    }
}

// Word 2 is 0 here, so the PEC box is clear and only bit 2 of settingsFlags can make the last byte
// a PEC item. Without that bit 0x02 and the PEC would come out as the low and high byte of a word.
TEST_F(ApmlDecode, StoredPecFlagAlsoEnablesThePec) {
    const uint8_t good = pec({0xA0, 0x01, 0x02});
    // Added with OR, since SetUp has already set 0x1000 in the same field.
    m_ctx.settingsFlags |= 0x04;
    const Codes got =
        run(0, [&](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x01, 0).byte(0x02, 0).byte(good, 0).stop(); });
    EXPECT_EQ(
        (Codes{IDLE, S, addr(0x50), Wr, A, cmd(0x01), A, dat(0x02), A, pecItem(good), A, P(887), IDLE, IDLE}),
        got);
}

// The reference bus has a pause where the other has the pulse. Only the codes are compared, so the
// two buses need not agree in their item times.
TEST_F(ApmlDecode, IgnoreGlitchSkipsOneSamplePulses) {
    const auto clean = [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x21, 0).wait(3).byte(0x5A, 0).stop(); };
    const auto glitchy = [](I2cBus& b) {
        b.start().byte(0xA0, 0).byte(0x21, 0).glitch(0, 1).byte(0x5A, 0).stop();
    };
    const Codes expected = run(0, clean);
    EXPECT_EQ(expected, run(kGlitchBox, glitchy));
    EXPECT_NE(expected, run(0, glitchy)); // without the box the pulse is a clock
}

// Ties each item's start to an event the bus builder recorded, first for a finished transaction
// and then for one that the capture's end cuts off.
TEST_F(ApmlDecode, ItemPositionsAndTheLastAcknowledge) {
    I2cBus b;
    Codes got = run(
        0, [](I2cBus& x) { x.start().byte(0xA0, 0).byte(0x11, 1).stop(); }, &b);
    ASSERT_EQ((Codes{IDLE, S, addr(0x50), Wr, A, dat(0x11), N, P(807), IDLE, IDLE}), got);
    // run() returned codes alone; the same capture is decoded once more to get the positions.
    std::vector<Item> items = decode();
    const std::vector<int64_t> r = b.rises;
    ASSERT_EQ(19u, r.size()); // 9 + 9 clocks and the STOP's
    // One start for each of the ten items. The address begins at the first clock's rise, the
    // direction at the eighth, the acknowledge at the ninth and the data byte at the tenth. The
    // STOP item begins at its clock's rise, r[18], and the IDLE after it at the STOP condition
    // itself. The code list has been asserted to hold ten entries, so the loop stays inside this
    // array.
    const int64_t starts[] = {0, b.lastStart, r[0], r[7], r[8], r[9], r[17], r[18], b.lastStop, b.now() + 50};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(starts[i], items[i].pos) << i;

    // Without a clock after it, the last acknowledge ends with its own
    // clock's fall, half a period on.
    got = run(
        0, [](I2cBus& x) { x.start().byte(0xA0, 0).byte(0x11, 0); }, &b);
    ASSERT_EQ((Codes{IDLE, S, addr(0x50), Wr, A, cmd(0x11), A, IDLE, IDLE}), got);
    items = decode();
    // rises[17] is the eighteenth clock, the acknowledge of the second byte. Nothing is clocked
    // after it, so there is no next rise at which its item could end.
    EXPECT_EQ(b.rises[17], items[6].pos);
    EXPECT_EQ(b.rises[17] + 10, items[7].pos);
}

TEST_F(ApmlDecode, TransactionsDecodeAlikeWhereverTheBatchesSplitThem) {
    // Idle clock pulses before the first START move every change of the
    // transactions across the decoder's batches of 256 changes; a STOP in
    // mid-byte reads the data line's last fall.
    for (const uint32_t options : {0u, kGlitchBox | kPecBox}) {
        // A pulse is two changes; a capture that opens with SCL low has one
        // change fewer before the transactions, so that both halves of the
        // changes meet a batch's start.
        for (const bool opensLow : {false, true}) {
            SCOPED_TRACE(testing::Message() << "options " << options << " opens low " << opensLow);
            // Builds the same three transactions after a chosen number of idle pulses. They cover
            // a plain write, a read over a repeated START and a byte cut after three bits, so that
            // different decoder states meet a batch border.
            const auto build = [opensLow](I2cBus& b, int pulses) {
                if (opensLow) {
                    // Replaces the whole bus, so it has to come before anything is added to it.
                    b = I2cBus(10, 0);
                    b.sclLow().sclHigh(); // the fall is the capture's first record
                }
                for (int i = 0; i < pulses; ++i)
                    b.sclLow().sclHigh();
                b.start().byte(0x98, 0).byte(0x01, 0).byte(0x5A, 1).stop();
                b.start().byte(0x78, 0).byte(0x02, 0).start().byte(0x79, 0).byte(0x34, 0).byte(0x0F, 1).stop();
                b.start().byte(0xA0, 0).bit(1).bit(0).bit(1).stop();
            };
            // The bus without pulses is the reference; the others must give its items moved in
            // time and otherwise unchanged.
            I2cBus b0;
            run(options, [&](I2cBus& b) { build(b, 0); }, &b0);
            const std::vector<Item> expected = decode();
            // Guards against a comparison of empty or nearly empty lists, which would pass without
            // testing anything.
            ASSERT_GT(expected.size(), 20u);
            // Each pulse adds two changes, so 150 of them move the transactions by 300 changes,
            // more than one whole batch of 256.
            for (int pulses = 1; pulses <= 150; ++pulses) {
                I2cBus b;
                run(options, [&](I2cBus& x) { build(x, pulses); }, &b);
                const std::vector<Item> got = decode();
                // The pulses delay the three transactions as a block, so the distance between the
                // last STARTs is the shift of the items after the first. The opening IDLE begins
                // at 0 in both captures and is compared without it.
                const int64_t shift = b.lastStart - b0.lastStart;
                ASSERT_EQ(expected.size(), got.size()) << pulses;
                for (size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(expected[i].code, got[i].code) << pulses << " item " << i;
                    EXPECT_EQ(i ? expected[i].pos + shift : 0, got[i].pos) << pulses << " item " << i;
                }
            }
        }
    }
}

// Sends more bytes than a batch or a byte counter of 256 holds and checks that none is lost or
// given a second role: one command, one count, and the rest data.
TEST_F(ApmlDecode, OverlongSegmentsAndTransactionsEndTheirSegment) {
    for (const int n : {300, 600}) {
        SCOPED_TRACE(n);
        const Codes got = run(0, [n](I2cBus& b) {
            // 0x30 and 0xFF are the first two of the n bytes, which is why the loop begins at 2.
            // The values wrap with the cast, so byte 256 is sent as 0.
            b.start().byte(0xA0, 0).byte(0x30, 0).byte(0xFF, 0);
            for (int i = 2; i < n; ++i)
                b.byte(uint8_t(i), 0);
            b.stop();
        });
        int bytes = 0, commands = 0, counts = 0;
        // Wr and the acknowledges are compared whole and not by a bit, because a data item late in
        // a block may carry the Wr bit as its tag and must still be counted.
        for (uint32_t c : got) {
            if ((c & 0x02000000u) || c == IDLE || (c & 0x80000000u) || c == S || c == A || c == N || c == Wr)
                continue;
            ++bytes;
            commands += (c & 0x01000000u) != 0;
            counts += (c & 0x00800000u) != 0;
        }
        EXPECT_EQ(n, bytes);
        EXPECT_EQ(1, commands);
        EXPECT_EQ(1, counts);
        // Two IDLE items close the list, so the STOP is third from the end. Its number is the one
        // the three-byte block write has, so the length does not alter it.
        EXPECT_EQ(P(1431), got[got.size() - 3]);
    }
}

// Three ways the range or the abort word decides whether there is output, on one and the same
// installed bus.
TEST_F(ApmlDecode, AbortAndEmptyRangeGiveNoItems) {
    I2cBus b;
    b.start().byte(0xA0, 0).byte(0x11, 0).stop();
    b.install();
    // The abort word is set before the decoder starts, so it must be looked at before the first
    // item goes out.
    m_abort = 1;
    EXPECT_TRUE(decode().empty());
    m_abort = 0;
    // The low digit selects the start and the next one the end. Both are 2 here, so the range runs
    // from sample 50 to sample 50 and is empty.
    m_ctx.settingWords[0] = 0x22; // Cursor A to Cursor A
    m_ctx.PositionTable[2] = 50;
    EXPECT_TRUE(decode().empty());
    // A range selector past the position table reads as the buffer's edge.
    m_ctx.settingWords[0] = 0x87;
    // 0x87 holds start selector 7 and end selector 8, both past entries 0 to 6. Reading them as
    // the buffer's edges yields the whole capture, so items appear again.
    EXPECT_FALSE(decode().empty());
}

// The table's PEC constants as python3-crcmod computes them.
TEST_F(ApmlDecode, PecConstantsMatchCrcmod) {
    // A failed probe covers both a missing interpreter and a missing module; in either case the
    // test is skipped and not failed.
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {"-c", "import crcmod"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-crcmod is not installed";
    // The messages of the tables above: our PEC of each, then crcmod's.
    const struct {
        // The text goes into the Python list as it stands, and the same bytes are given to pec()
        // beside it. The two spellings must be kept equal by hand.
        const char* bytes;
        uint8_t ours;
    } cases[] = {{"0x98,0x01,0x55", pec({0x98, 0x01, 0x55})},
                 {"0x78,0x02,0x79,0x34", pec({0x78, 0x02, 0x79, 0x34})},
                 {"0xA0,0x01,0x02", pec({0xA0, 0x01, 0x02})}};
    for (const auto& c : cases) {
        QProcess p;
        // 0x107 is the polynomial x^8 + x^2 + x + 1 with its top bit written out, as crcmod wants
        // it; rev=False takes the highest bit first.
        p.start(python, {"-c", QStringLiteral("import crcmod;f=crcmod.mkCrcFun(0x107,initCrc=0,rev=False);"
                                              "print(f(bytes([%1])))")
                                   .arg(QLatin1String(c.bytes))});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(int(c.ours), p.readAllStandardOutput().trimmed().toInt()) << c.bytes;
    }
}

// Our bytes and acknowledges agree with sigrok-cli's i2c decoder run on the
// same changes written as VCD.
TEST_F(ApmlDecode, BytesAndAcknowledgesAgreeWithSigrok) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    I2cBus b;
    const uint8_t p = pec({0x78, 0x02, 0x79, 0x34});
    // The mix gives sigrok a write, a repeated START with a PEC, a block write and a read address
    // that is not acknowledged, so both acknowledge values and both directions occur.
    const auto build = [&](I2cBus& x) {
        x.start().byte(0x98, 0).byte(0x01, 0).byte(0x55, 0).stop();
        x.start().byte(0x78, 0).byte(0x02, 0).start().byte(0x79, 0).byte(0x34, 0).byte(p, 1).stop();
        x.start().byte(0xA0, 0).byte(0x30, 0).byte(0x03, 0).byte(0x0A, 0).byte(0x0B, 0).byte(0x0C, 0).stop();
        x.start().byte(0xA1, 1).stop();
    };
    // With the PEC box set the read's last byte becomes a PEC item. Sigrok knows it only as data,
    // so the text form below writes PEC, count and command alike as "d=".
    const Codes ours = run(kPecBox, build, &b);
    QTemporaryDir dir;
    const QString vcd = dir.filePath("apml.vcd");
    {
        std::string s = "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! scl $end\n"
                        "$var wire 1 \" sda $end\n$upscope $end\n$enddefinitions $end\n";
        // Position 7 becomes time stamp 70. Bit 0 of the levels is SCL and bit 1 is SDA; both are
        // written at each change, even when just one of them moved.
        for (const fakehost::Change& ch : fakehost::capture().changes)
            s += "#" + std::to_string(ch.position * 10) + "\n" + std::to_string(ch.levels & 1) + "!\n" +
                 std::to_string(ch.levels >> 1 & 1) + "\"\n";
        // A last time stamp without values keeps the final levels going to the end of the capture,
        // so the file does not end at the last change.
        s += "#" + std::to_string(fakehost::capture().tail * 10) + "\n";
        FILE* f = fopen(vcd.toUtf8().constData(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(s.data(), 1, s.size(), f);
        // Closing writes the buffered text out, which must happen before sigrok-cli opens the
        // file.
        fclose(f);
    }
    QProcess sr;
    sr.start(tool, {"-I", "vcd", "-i", vcd, "-P", "i2c:scl=scl:sda=sda"});
    ASSERT_TRUE(sr.waitForFinished(60000));
    std::string theirs;
    // Each line is a decoder name, ": " and the annotation; section() drops the name. Hex numbers
    // are read and printed again so that "0A" and "a" become the same text. Annotations without a
    // counterpart, such as single bits, leave t empty and are skipped.
    for (const QString& line : QString::fromUtf8(sr.readAllStandardOutput()).split('\n')) {
        const QString a = line.section(": ", 1).trimmed();
        std::string t;
        if (a == "Start")
            t = "S";
        else if (a == "Start repeat")
            t = "Sr";
        else if (a == "Stop")
            t = "P";
        else if (a == "ACK")
            t = "ack=0";
        else if (a == "NACK")
            t = "ack=1";
        else if (a.startsWith("Address write: ") || a.startsWith("Address read: "))
            t = "a=" + QString::number(a.section(": ", 1).toInt(nullptr, 16), 16).toStdString();
        else if (a.startsWith("Data write: ") || a.startsWith("Data read: "))
            t = "d=" + QString::number(a.section(": ", 1).toInt(nullptr, 16), 16).toStdString();
        if (!t.empty())
            theirs += (theirs.empty() ? "" : " ") + t;
    }
    // Without this a sigrok run that printed nothing usable would fail later as a bare mismatch;
    // here its error text is shown.
    ASSERT_FALSE(theirs.empty()) << sr.readAllStandardError().constData();
    std::string mine;
    // Turns our items into the same words. IDLE, GAP, Wr and Rd match no branch and leave no
    // trace, as sigrok has nothing to set against them. The address is shifted down to 7 bits, so
    // the first transaction reads "S a=4c ack=0 d=1 ack=0 d=55 ack=0 P".
    for (uint32_t c : ours) {
        std::string t;
        if (c == S)
            t = "S";
        else if (c == Sr)
            t = "Sr";
        else if ((c & 0x80000000u) && c != GAP)
            t = "P";
        else if (c == A)
            t = "ack=0";
        else if (c == N)
            t = "ack=1";
        else if (c & 0x02000000u)
            t = "a=" + QString::number((c & 0xFF) >> 1, 16).toStdString();
        else if (c & (0x01000000u | 0x00020000u | 0x00010000u | 0x00800000u | 0x04000000u))
            t = "d=" + QString::number(c & 0xFF, 16).toStdString();
        if (!t.empty())
            mine += (mine.empty() ? "" : " ") + t;
    }
    EXPECT_EQ(theirs, mine);
}

} // namespace
