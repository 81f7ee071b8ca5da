// The I2C EEPROM decoder through Analysis: crafted waveforms as one table of
// named cases (each address style, word-address widths, reads, the 24LCS61/62
// control byte, a STOP inside a byte, the bus-idle reset, a refused poll),
// item positions, and the refused decodes.
#include "EepromPlugin.h"

#include <functional>

using namespace eepromtest;

namespace {

// Shares m_ctx, m_abort and decodeAll() with the plug-in's common fixture and adds only a suite
// name.
class EepromDecode : public EepromPluginTest {};

// One row of the table: settings, a waveform and the item codes it must give. Positions are left
// out here, so a row stays valid when the bus timing changes.
struct EepromDecodeCase {
    const char* name;
    // Addressing, width index and the 24LCS61/62 choice in one word. Without kOk the word counts
    // as never stored, which is why the row with kSeven alone expects control-code items.
    uint32_t flags;
    // Draws on an empty bus. The second argument of byte() is the acknowledge level: 0 gives the
    // item A, 1 gives N.
    std::function<void(I2cBus&)> bus;
    std::vector<uint32_t> expected; // the closing idle item at the range end included
};

// Compares the codes of whole decodes. A transfer closed by a STOP ends in two IDLE codes, one
// from the STOP on and one at the range end.
TEST_F(EepromDecode, CraftedWaveforms) {
    // The first byte splits by addressing style. 0xA4 is 1010 010 0, so control-code addressing
    // gives cc(0xA), cs(2), Wr; 7-bit addressing takes the upper seven bits as a7(0x52) and then
    // Wr; 8-bit addressing keeps the whole byte as wr8(0xA4). With the 24LCS61/62 flag there is no
    // read or write item: 0xA3 ends in the bits 11 and gives cmd(3).
    const EepromDecodeCase cases[] = {
        {"control code: A4 with write, word address and two data bytes",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA4, 0).byte(0x12, 0).byte(0x34, 0).byte(0x56, 0).stop(); },
         {IDLE, S, cc(0xA), cs(2), Wr, A, wa(0x12), A, dat(0x34), A, dat(0x56), A, P, IDLE, IDLE}},
        {"7-bit addressing: the same byte is one address",
         kOk | kSeven | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA4, 0).byte(0x12, 0).stop(); },
         {IDLE, S, a7(0x52), Wr, A, wa(0x12), A, P, IDLE, IDLE}},
        {"8-bit addressing: A5 is an address with the read bit, the bytes data",
         kOk | kEight | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA5, 0).byte(0x11, 0).byte(0x22, 1).stop(); },
         {IDLE, S, rd8(0xA5), A, dat(0x11), A, dat(0x22), N, P, IDLE, IDLE}},
        {"8-bit addressing with write: the first byte is the word address",
         kOk | kEight | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA4, 0).byte(0x11, 0).byte(0x22, 0).stop(); },
         {IDLE, S, wr8(0xA4), A, wa(0x11), A, dat(0x22), A, P, IDLE, IDLE}},
        {"16-bit width: high and low address, three data bytes",
         kOk | kControl | kWidth16,
         [](I2cBus& b) {
             // With a two-byte width the first two bytes after the address are hi and lo, so data
             // starts at the third byte, here 7.
             b.start().byte(0xA0, 0).byte(0x01, 0).byte(0x23, 0).byte(7, 0).byte(8, 0).byte(9, 0).stop();
         },
         {IDLE, S, cc(0xA), cs(0), Wr, A, hi(0x01), A, lo(0x23), A, dat(7), A, dat(8), A, dat(9), A, P, IDLE,
          IDLE}},
        {"random read: word address, then after the repeated START data only",
         kOk | kControl | kWidth8,
         [](I2cBus& b) {
             // The direction is taken anew after the repeated START: 0xA1 has the read bit set, so
             // 0x55 is data although the width asks for a word address after a write. The list
             // also shows an IDLE item between the last acknowledge and Sr.
             b.start().byte(0xA0, 0).byte(0x10, 0).start().byte(0xA1, 0).byte(0x55, 0).byte(0x66, 1).stop();
         },
         {IDLE,  S,  cc(0xA), cs(0),     Wr, A,         wa(0x10), A, IDLE, Sr,  cc(0xA),
          cs(0), Rd, A,       dat(0x55), A,  dat(0x66), N,        P, IDLE, IDLE}},
        {"random read with two address bytes",
         kOk | kSeven | kWidth12,
         [](I2cBus& b) {
             // Width 12 needs two address bytes as well, 0x0F and 0xFF. 0xA0 and 0xA1 differ only
             // in the read bit, so both give a7(0x50).
             b.start().byte(0xA0, 0).byte(0x0F, 0).byte(0xFF, 0).start().byte(0xA1, 0).byte(0x5A, 1).stop();
         },
         {IDLE, S, a7(0x50), Wr, A, hi(0x0F), A, lo(0xFF), A, IDLE, Sr, a7(0x50), Rd, A, dat(0x5A), N, P,
          IDLE, IDLE}},
        {"current-address read: data only",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA1, 0).byte(0x77, 1).stop(); },
         {IDLE, S, cc(0xA), cs(0), Rd, A, dat(0x77), N, P, IDLE, IDLE}},
        {"24LCS61/62: control byte AC, the device ID, then data",
         kOk | kControl | kLcs | kWidth8,
         [](I2cBus& b) { b.start().byte(0xAC, 0).byte(0x5A, 0).byte(0x33, 0).stop(); },
         {IDLE, S, cc(0xA), oe(1), cmd(0), A, id(0x5A), A, dat(0x33), A, P, IDLE, IDLE}},
        {"24LCS61/62: command select from bits 1:0",
         kOk | kControl | kLcs | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA3, 0).byte(0x01, 0).stop(); },
         {IDLE, S, cc(0xA), oe(0), cmd(3), A, id(0x01), A, P, IDLE, IDLE}},
        {"a STOP inside a byte: unknown, then the STOP from the last data fall",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA0, 0).bit(1).bit(0).bit(1).stop(); },
         {IDLE, S, cc(0xA), cs(0), Wr, A, U, P, IDLE, IDLE}},
        {"a STOP after one bit of a byte is a plain STOP",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA0, 0).stop(); },
         {IDLE, S, cc(0xA), cs(0), Wr, A, P, IDLE, IDLE}},
        {"a START and STOP without an address: no STOP item",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().stop().start().byte(0xA2, 0).stop(); },
         {IDLE, IDLE, IDLE, S, cc(0xA), cs(1), Wr, A, P, IDLE, IDLE}},
        {"a pause over 5 ms with SCL high, then SCL falls: the next START is a first one",
         kOk | kControl | kWidth8,
         [](I2cBus& b) {
             // The wait of 6000 lies past the 5 ms limit. The reset drops the byte that was begun
             // without an unknown item: the list goes from A to IDLE and on to S.
             b.start().byte(0xA0, 0).bit(1).wait(50).sclHigh().wait(6000).sclLow();
             // 0xA2 is 1010 001 0, hence cs(1). The different chip select tells the second
             // transfer from the first in the expected list.
             b.start().byte(0xA2, 0).stop();
         },
         {IDLE, S, cc(0xA), cs(0), Wr, A, IDLE, S, cc(0xA), cs(1), Wr, A, P, IDLE, IDLE}},
        {"the same pause under the limit keeps the transaction: a repeated START",
         kOk | kControl | kWidth8,
         [](I2cBus& b) {
             // Only the wait differs from the row above: 4000 stays under the limit, so the START
             // that follows is Sr instead of S. The byte begun before it is dropped here too, and
             // 0xA2 is read from its own first bit.
             b.start().byte(0xA0, 0).bit(1).wait(50).sclHigh().wait(4000).sclLow();
             b.start().byte(0xA2, 0).stop();
         },
         {IDLE, S, cc(0xA), cs(0), Wr, A, IDLE, Sr, cc(0xA), cs(1), Wr, A, P, IDLE, IDLE}},
        {"a refused acknowledge poll",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA0, 1).stop(); },
         {IDLE, S, cc(0xA), cs(0), Wr, N, P, IDLE, IDLE}},
        {"one-sample pulses on both lines are ignored with the filter on",
         kOk | kControl | kWidth8,
         [](I2cBus& b) {
             // One pulse comes before the START and one after the first bit of the word address.
             // That byte is sent bit by bit because byte() leaves no place for a pulse inside it.
             b.glitch(1, 1).start().byte(0xA0, 0).bit(0).glitch(0, 1);
             // Together with the 0 sent before the pulse, the bits are 0001 0010 and a low
             // acknowledge, which is wa(0x12) and A. An extra clock counted from the pulse would
             // shift the value.
             b.bit(0).bit(0).bit(1).bit(0).bit(0).bit(1).bit(0).bit(0).stop();
         },
         {IDLE, S, cc(0xA), cs(0), Wr, A, wa(0x12), A, P, IDLE, IDLE}},
        {"settings never stored read as control-code addressing",
         kSeven | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA4, 0).byte(0x12, 0).stop(); },
         {IDLE, S, cc(0xA), cs(2), Wr, A, wa(0x12), A, P, IDLE, IDLE}},
        {"an address-width index past the list reads one address byte",
         kOk | kControl | 0xF,
         [](I2cBus& b) { b.start().byte(0xA0, 0).byte(0x12, 0).byte(0x34, 0).stop(); },
         {IDLE, S, cc(0xA), cs(0), Wr, A, wa(0x12), A, dat(0x34), A, P, IDLE, IDLE}},
        {"no START, no items but the idle one",
         kOk | kControl | kWidth8,
         [](I2cBus& b) { b.byte(0xA0, 0).byte(0x01, 0); },
         {}},
    };
    // The checks are EXPECTs that carry the case name, so one failing row does not hide the rows
    // after it.
    for (const EepromDecodeCase& c : cases) {
        I2cBus bus;
        c.bus(bus);
        bus.install();
        m_ctx.settingsFlags = uint16_t(c.flags);
        const std::vector<Item> items = decodeAll();
        EXPECT_EQ(codes(items), c.expected) << c.name;
        // Starting at 1 lets an empty item list pass without an index below zero. Equal
        // neighbouring positions are allowed, a step back is not.
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1].pos, items[i].pos) << c.name << ": items tile the time axis";
    }
}

// Pins the position of each item, which the table of cases leaves open apart from their order.
TEST_F(EepromDecode, ItemsStartAtTheirEdges) {
    I2cBus bus;
    // Two full bytes take nine clocks each, acknowledge included, so their rises are r[0] to
    // r[17]. The two loose bits open a third byte at r[18], which the STOP cuts short.
    bus.start().byte(0xA4, 0).byte(0x12, 0).bit(1).bit(1).stop();
    // The 70 extra samples put the range end away from the STOP, so the idle item at the STOP and
    // the closing one have different positions.
    bus.install(70);
    int32_t counted = 0;
    const std::vector<Item> items = decodeAll(&counted);
    const std::vector<int64_t>& r = bus.rises;
    // Idle from the range start; START at the SDA fall; each field from the
    // rise of its first bit; the unknown byte's STOP from the last SDA fall.
    const std::vector<Item> expected = {{0, IDLE},
                                        {bus.lastStart, S},
                                        {r[0], cc(0xA)},
                                        {r[4], cs(2)},
                                        {r[7], Wr},
                                        {r[8], A},
                                        {r[9], wa(0x12)},
                                        {r[17], A},
                                        {r[18], U},
                                        {bus.lastStop - 18, P},
                                        {bus.lastStop, IDLE},
                                        {bus.now() + 70, IDLE}};
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].pos, expected[i].pos) << "item " << i;
        EXPECT_EQ(items[i].code, expected[i].code) << "item " << i;
    }
    // Twelve items are expected, so the count is 11.
    EXPECT_EQ(counted, int32_t(expected.size() - 1)) << "the closing idle item is not counted";
}

TEST_F(EepromDecode, RefusedDecodesPublishNothing) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x12, 0).stop();
    bus.install();
    // Shows that this waveform decodes with the untouched settings, so an empty result below comes
    // from the refusal alone.
    ASSERT_FALSE(decodeAll().empty());

    struct Refusal {
        const char* name;
        // Takes the abort word next to the record because the fixture keeps it in m_abort, apart
        // from m_ctx.
        std::function<void(DecodeDataSetting&, int32_t&)> set;
    };
    const Refusal refusals[] = {
        {"no sample rate: the bus-idle limit has no time base",
         [](DecodeDataSetting& c, int32_t&) { c.sampleRate = 0; }},
        {"the abort flag", [](DecodeDataSetting&, int32_t& abortWord) { abortWord = 1; }},
        {"an empty range", [](DecodeDataSetting& c, int32_t&) { c.settingWords[0] = 0x22; }}, // cursor A to A
        {"the host's stop check",
         [](DecodeDataSetting& c, int32_t&) { c.stopCheckCallback = fakehost::stopCheckNothing; }},
    };
    for (const Refusal& r : refusals) {
        // The record is copied before each change and put back afterwards together with the abort
        // word. Otherwise an earlier refusal would stay in force and a later one would pass
        // without being tried.
        const DecodeDataSetting kept = m_ctx;
        r.set(m_ctx, m_abort);
        // Starts at -1 so that the 0 checked below must have been written during the call.
        int32_t counted = -1;
        EXPECT_TRUE(decodeAll(&counted).empty()) << r.name;
        EXPECT_EQ(counted, 0) << r.name;
        EXPECT_EQ(m_ctx.resultCodes, nullptr) << r.name;
        EXPECT_EQ(m_ctx.resultPositions, nullptr) << r.name;
        EXPECT_TRUE(fakehost::reportPieces().empty()) << r.name << ": no report";
        m_ctx = kept;
        m_abort = 0;
    }
}

} // namespace

namespace {

// Selectors past the list of ends read as the buffer's head and tail.
TEST_F(EepromDecode, RangeSelectorsPastTheirListReadTheWholeBuffer) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x12, 0).stop();
    bus.install();
    const std::vector<uint32_t> whole = codes(decodeAll());
    // Two empty lists would compare equal, so the reference must hold items.
    ASSERT_FALSE(whole.empty());
    // The low digit selects the start and the high digit the end. 0x99 has 9 for both, 0xF7 has 7
    // and 15; each of these lies past the list.
    for (int32_t word : {0x99, 0xF7, 0xFF}) {
        m_ctx.settingWords[0] = word;
        EXPECT_EQ(codes(decodeAll()), whole) << std::hex << word;
    }
}

} // namespace

namespace {

// The lines on other channels, in two bytes of the sample record and in one,
// with another line held high beside them: the same items.
TEST_F(EepromDecode, OtherChannelsDecodeAlike) {
    I2cBus bus;
    // A write, a repeated START and a read with a final refusal, so both directions and both
    // acknowledge levels are compared on each channel pair.
    bus.start().byte(0xA0, 0).byte(0x12, 0).start().byte(0xA1, 0).byte(0x34, 0).byte(0x56, 1).stop();
    bus.install();
    const std::vector<Item> expected = decodeAll();
    ASSERT_FALSE(expected.empty());
    // A copy, because the loop overwrites the installed changes. Each pair is mapped from these
    // originals, not from the pair before it.
    const std::vector<fakehost::Change> plain = fakehost::capture().changes;
    for (const auto& [scl, sda] : {std::make_pair(9, 2), std::make_pair(5, 3), std::make_pair(40, 17)}) {
        SCOPED_TRACE(testing::Message() << "SCL " << scl << ", SDA " << sda);
        std::vector<fakehost::Change> moved;
        // In the plain capture bit 0 is SCL and bit 1 is SDA. With SCL 9 and SDA 2, levels 3
        // become bits 9 and 2, and bit 60 stays high throughout.
        for (const fakehost::Change& c : plain)
            moved.push_back(
                {c.position, (c.levels & 1) << scl | (c.levels >> 1 & 1) << sda | uint64_t(1) << 60});
        fakehost::capture().changes = moved;
        // The role channels must follow the moved lines: entry 0 names the SCL channel, entry 1
        // the SDA channel.
        m_ctx.roleChannels[0] = scl;
        m_ctx.roleChannels[1] = sda;
        const std::vector<Item> items = decodeAll();
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].pos, expected[i].pos) << i;
            EXPECT_EQ(items[i].code, expected[i].code) << i;
        }
    }
}

} // namespace
