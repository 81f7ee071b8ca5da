// The MDIO trigger's engine: the 184-byte command from a hand-made block,
// the MDC and MDIO channels, the settings bits, the preamble bounds, the bits
// an encode keeps and the two default blocks.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/mdio/MDIO_ClauseStruct.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

using M = MDIO_ClauseStruct;

// Reads by byte offset and as little-endian, so the checks depend neither on the struct's field
// names nor on the host's byte order.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// Works on its own copy of the block, so one prepared block can serve several calls. The fields
// must be set before encodeProtocol(true) stores them, and the result reaches t only through
// copyTrigOut.
TRIG encoded(TRIG t, quint8 preambleMinusOne, bool start, bool stop, bool falling, bool ta) {
    MDIO_TrigObj::setEditorFactory(nullptr);
    M m(&t);
    m.setHeaderWord(100);
    m.preambleMinusOne = preambleMinusOne;
    m.frameStart = start;
    m.frameStop = stop;
    m.fallingEdge = falling;
    m.taError = ta;
    m.encodeProtocol(true);
    m.copyTrigOut(&t);
    return t;
}

// Every source range gets its own byte pattern, so that a block of the command taken from the
// wrong place or shifted by one cannot compare equal.
TEST(MDIOTriggerModel, CommandCarriesHeaderStateMachineSettingsAndRecords) {
    MDIO_TrigObj::setEditorFactory(nullptr);
    TRIG t;
    initTriggerBlock(&t);
    quint8* b = t.bytes();
    // Multiplying by 7 gives 88 different bytes, as 7 is odd and there are fewer than 256 of them.
    for (int i = 0; i < 88; ++i)
        b[240 + i] = quint8(i * 7 + 1);
    qToLittleEndian<quint32>(3, b + 328);
    qToLittleEndian<quint32>(9, b + 332);
    b[336] = 0x49;
    b[337] = 0x9F;
    b[338] = 0x5A; // no MDIO control writes it; it goes out as it stands
    for (int i = 0; i < 72; ++i)
        b[339 + i] = quint8(0x80 + i);
    b[411] = 0xEE; // past the records: not sent

    M m(&t);
    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(M::commandSize(), 184);
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get()), 1u << 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get() + 2), 1u << 9);
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(cmd[i], 0) << i;
    quint8 packed[kPackedStateMachineSize];
    // The expected bytes come from the same packing function, so this checks where the state
    // machine lands in the command, not how it is packed.
    packStateMachine(b + 240, packed);
    EXPECT_EQ(std::memcmp(cmd.get() + 20, packed, sizeof packed), 0);
    EXPECT_EQ(cmd[107], 0);
    EXPECT_EQ(cmd[108], 0);
    // Block bytes 336 to 338 go out unchanged at 109 to 111, including bit 7 of 9Fh, which is not
    // part of the preamble length.
    EXPECT_EQ(cmd[109], 0x49);
    EXPECT_EQ(cmd[110], 0x9F);
    EXPECT_EQ(cmd[111], 0x5A);
    // The records fill the command to its end: 112 + 72 = 184.
    EXPECT_EQ(std::memcmp(cmd.get() + 112, b + 339, 72), 0);
    EXPECT_EQ(channels, (QList<int>{3, 9}));

    // Channels beyond the 16-bit masks give no mask bit.
    qToLittleEndian<quint32>(16, b + 328);
    qToLittleEndian<quint32>(31, b + 332);
    cmd.reset(m.buildCommand(&t, &channels));
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get()), 0);
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get() + 2), 0);
}

TEST(MDIOTriggerModel, ChannelsOfTwoSignalsOnly) {
    MDIO_TrigObj::setEditorFactory(nullptr);
    TRIG t;
    M::writeDefaults(&t, false);
    M m(&t);
    m.setChannel(0, 5);
    m.setChannel(1, 6);
    // The whole block is compared, so a third signal must not spill into the bytes behind the two
    // channel numbers.
    const TRIG before = m.block();
    m.setChannel(2, 7);
    EXPECT_EQ(std::memcmp(&before, &m.block(), sizeof before), 0);
    EXPECT_EQ(m.channel(0), 5);
    EXPECT_EQ(m.channel(1), 6);
    EXPECT_EQ(m.channel(2), -1);
    EXPECT_EQ(u32(m.block(), 328), 5u);
    EXPECT_EQ(u32(m.block(), 332), 6u);
}

TEST(MDIOTriggerModel, SettingsAndPreambleBoundsKeepForeignBits) {
    TRIG t;
    M::writeDefaults(&t, false);
    t.bytes()[336] = 0x96; // bits 1, 2, 4, 7: not ours
    t.bytes()[337] = 0x80;
    t.bytes()[338] = 0x33;
    // The four options add up to 69h, exactly the bits missing from 96h, so the byte becomes FFh.
    TRIG e = encoded(t, 127, true, true, true, true);
    EXPECT_EQ(e.bytes()[336], 0x96 | 0x40 | 0x20 | 0x08 | 0x01);
    EXPECT_EQ(e.bytes()[337], 0x80 | 127);
    EXPECT_EQ(e.bytes()[338], 0x33);
    EXPECT_EQ(e.headerWord, 100);
    EXPECT_TRUE(e.flags & 1u);

    e = encoded(t, 0, false, false, false, false);
    EXPECT_EQ(e.bytes()[336], 0x96);
    EXPECT_EQ(e.bytes()[337], 0x80);
    // The length is limited, not cut to seven bits: masking 200 would give 72 instead of 127.
    e = encoded(t, 200, false, false, false, false); // past 128 bits: the longest
    EXPECT_EQ(e.bytes()[337], 0x80 | 127);

    MDIO_TrigObj::setEditorFactory(nullptr);
    M back(&e);
    back.encodeProtocol(false);
    // The stored byte is FFh, and bit 7 has to be dropped on reading to get 127.
    EXPECT_EQ(back.preambleMinusOne, 127);
    EXPECT_TRUE(back.isClauseSet());
    EXPECT_EQ(back.headerWord(), 100);
    // Start and stop differ here, as do falling edge and TA error, so swapped bits cannot pass as
    // they could with all four alike.
    TRIG f = encoded(t, 5, false, true, true, false);
    M back2(&f);
    back2.encodeProtocol(false);
    EXPECT_FALSE(back2.frameStart);
    EXPECT_TRUE(back2.frameStop);
    EXPECT_TRUE(back2.fallingEdge);
    EXPECT_FALSE(back2.taError);
    EXPECT_EQ(back2.preambleMinusOne, 5);
}

TEST(MDIOTriggerModel, DefaultBlocks) {
    TRIG d;
    // A nonzero fill shows that the defaults write the whole block and do not rely on a cleared
    // one.
    std::memset(&d, 0xCC, sizeof d);
    M::writeDefaults(&d, true);
    // The upper half is the header word, here 65h = 101, whereas an encoded block in these tests
    // carries 100.
    EXPECT_EQ(u32(d, 0), 0x006504F0u);
    EXPECT_EQ(d.flags & 1u, 0u);
    EXPECT_EQ(d.bytes()[336], 0x40);
    EXPECT_EQ(d.bytes()[337], 0);
    EXPECT_EQ(d.bytes()[338], 0);
    EXPECT_EQ(u32(d, 328), 0u);
    EXPECT_EQ(u32(d, 332), 1u);
    EXPECT_EQ(d.clause.sampleRateCopy, 0u);
    // Everything from the first condition record to the end of the block must be zero, so no
    // condition compares anything.
    for (int at = 339; at < int(sizeof d); ++at)
        ASSERT_EQ(d.bytes()[at], 0) << at;

    TRIG p;
    std::memset(&p, 0xCC, sizeof p);
    const quint16 channels[2] = {7, 12};
    M::writeProtocolDefaults(&p, channels, 0, 0, nullptr, 0);
    EXPECT_EQ(u32(p, 0), 0x006504F0u);
    EXPECT_EQ(u32(p, 328), 7u);
    EXPECT_EQ(u32(p, 332), 12u);
    EXPECT_EQ(p.bytes()[336], 0x40);
    // The rate goes into the clause's copy alone; the block's own sampleRate stays 0.
    EXPECT_EQ(p.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(p.sampleRate, 0u);
}

} // namespace
