// The USB 1.1 trigger's engine: the 269-byte command from a hand-made block,
// the D+ and D- channels, the bit timing of every writer up to saturation,
// the speed bits, the event bits, the default blocks, and the bits and bytes
// an encode keeps.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/usb11/USB11_ClauseStruct.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using M = USB11_ClauseStruct;

// The cast wraps a negative rate to a huge unsigned value, and that is how the timing test hands a
// negative rate to the model.
TRIG blockAt(qint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = quint64(rate);
    return t;
}

// The offsets are plain byte positions and often odd, such as 329, so the value is assembled from
// bytes instead of read through a quint32 pointer.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// Takes the block by value, lets a model built on it encode into its own block, then copies that
// block back. The caller's block stays as it was, so one input can be encoded several times. The
// factory is cleared before the model is built, because the conditions would otherwise ask it for
// editors.
TRIG encoded(TRIG t, quint16 flags) {
    USB11_TrigObj::setEditorFactory(nullptr);
    M m(&t);
    m.setHeaderWord(100); // as the dialog gives it
    m.eventFlags = flags;
    m.encodeProtocol(true);
    m.copyTrigOut(&t);
    return t;
}

// Channels 5 and 6 differ from the fallback pair 0 and 1, so a writer that ignored the list would
// show at +329 and +333.
TRIG protocolDefaults(qint64 rate, int bitRate) {
    TRIG t = blockAt(rate);
    const quint16 channels[2] = {5, 6};
    M::writeProtocolDefaults(&t, channels, bitRate, 0, nullptr, 0);
    return t;
}

TRIG defaults(qint64 rate) {
    TRIG t = blockAt(rate);
    M::writeDefaults(&t, true);
    return t;
}

// Both timing bytes start at 0x5A, so an expected 0 passes only if the call really wrote it.
TRIG recomputed(qint64 rate) {
    TRIG t = blockAt(rate);
    t.bytes()[337] = t.bytes()[338] = 0x5A;
    M::recomputeBitTiming(&t);
    return t;
}

TEST(USB11Trigger, Command) {
    TRIG t = blockAt(200000000);
    quint8* b = t.bytes();
    // The factor 7 is odd, so the 88 bytes all differ modulo 256 and a shifted or swapped byte
    // shows in the packed result.
    for (int k = 240; k < 328; ++k)
        b[k] = quint8(k * 7);
    // Starts at 337 because +329 to +336 hold the two channel numbers, which each case sets
    // through the model.
    for (int k = 337; k < 497; ++k)
        b[k] = quint8(k);
    std::memset(b + 497, 0xEE, sizeof t - 497); // past the records: not sent
    quint8 packed[kPackedStateMachineSize];
    packStateMachine(b + 240, packed);

    // The header is two 16-bit masks, low byte first, D+ and then D-. Channel 2 gives 1 << 2 =
    // 0x0004, stored as 04 00; channel 15 gives 0x8000, stored as 00 80; channel 16 has no bit and
    // leaves its mask 0, yet the channel list still names it.
    struct ChannelCase {
        const char* name;
        quint32 dp, dn;
        quint8 header[4];
        QList<int> channels;
    };
    const ChannelCase cases[] = {
        {"D+ 0, D- 1", 0, 1, {0x01, 0x00, 0x02, 0x00}, {0, 1}},
        {"the same channel twice", 2, 2, {0x04, 0x00, 0x04, 0x00}, {2, 2}},
        {"D+ 15, D- 16: no mask bit for 16", 15, 16, {0x00, 0x80, 0x00, 0x00}, {15, 16}},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        M m(&t);
        m.setChannel(0, int(c.dp));
        m.setChannel(1, int(c.dn));
        // setChannel changes the model's own block, so the channels reach the command only after
        // copyTrigOut has carried them into the block passed to buildCommand.
        TRIG caller = t;
        m.copyTrigOut(&caller);
        // The 99 has to vanish: the list is replaced, not appended to.
        QList<int> channels{99};
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&caller, &channels));
        ASSERT_TRUE(cmd);
        ASSERT_EQ(269, M::commandSize());
        EXPECT_EQ(0, std::memcmp(c.header, cmd.get(), 4));
        for (int k = 4; k < 20; ++k)
            ASSERT_EQ(0, cmd[k]) << k;
        EXPECT_EQ(0, std::memcmp(packed, cmd.get() + 20, kPackedStateMachineSize));
        EXPECT_EQ(0, std::memcmp(b + 337, cmd.get() + 109, 8));
        // These 152 bytes end the command, 117 + 152 = 269, and come from +345 to +496, just short
        // of the 0xEE fill.
        EXPECT_EQ(0, std::memcmp(b + 345, cmd.get() + 117, 152));
        EXPECT_EQ(c.channels, channels);
    }
    M m(&t);
    EXPECT_EQ(nullptr, m.buildCommand(nullptr, nullptr));
}

TEST(USB11Trigger, ChannelsOfDPlusAndDMinus) {
    TRIG t = blockAt(0);
    M m(&t);
    m.setChannel(0, 7);
    m.setChannel(1, 9);
    // A copy, taken so that the two calls with an index outside 0 and 1 can be shown to change no
    // byte of the block.
    const TRIG before = m.block();
    m.setChannel(2, 3); // no third signal
    m.setChannel(-1, 3);
    EXPECT_EQ(0, std::memcmp(&before, &m.block(), sizeof before));
    EXPECT_EQ(7u, u32(m.block(), 329));
    EXPECT_EQ(9u, u32(m.block(), 333));
    EXPECT_EQ(7, m.channel(0));
    EXPECT_EQ(9, m.channel(1));
    EXPECT_EQ(-1, m.channel(2));
}

// Samples in one 1.5 MHz period and half of it, rounded, each saturating at
// 255 instead of keeping its low bits.
TEST(USB11Trigger, BitTimingOverSampleRates) {
    // Each value is rounded from the rate itself, the half not from the finished period. At 400
    // MHz the period is 266.7 and saturates at 255, while the half is 133.3 and stays 133, not
    // 127.
    struct Rate {
        qint64 rate;
        quint8 period, half;
    };
    const Rate rates[] = {
        {0, 0, 0},
        {1000000, 1, 0}, // 0.67 and 0.33 periods
        {100000000, 67, 33},
        {200000000, 133, 67},
        {382000000, 255, 127}, // 254.7: still fits
        {400000000, 255, 133}, // 266.7 would keep 11
        {1000000000, 255, 255},
    };
    // All four writers must agree, since they fill the same two bytes. The 12 Mbit/s passed to
    // writeProtocolDefaults changes nothing here: the timing follows the 1.5 MHz period whatever
    // the bit rate.
    const std::pair<const char*, std::function<TRIG(qint64)>> writers[] = {
        {"writeDefaults", defaults},
        {"writeProtocolDefaults", [](qint64 r) { return protocolDefaults(r, 12000000); }},
        {"recomputeBitTiming", recomputed},
        {"encode", [](qint64 r) { return encoded(blockAt(r), 0); }},
    };
    for (const auto& w : writers)
        for (const Rate& r : rates) {
            SCOPED_TRACE(testing::Message() << w.first << " at " << r.rate);
            const TRIG t = w.second(r.rate);
            EXPECT_EQ(r.period, t.bytes()[337]);
            EXPECT_EQ(r.half, t.bytes()[338]);
        }
    // A negative rate from a file times nothing.
    EXPECT_EQ(0, recomputed(-200000000).bytes()[337]);
    EXPECT_EQ(0, recomputed(-200000000).bytes()[338]);
}

TEST(USB11Trigger, SpeedBits) {
    // The two low bits of +339 are exclusive: 0x02 for full speed, 0x01 for low.
    // writeProtocolDefaults picks low speed up to and including 1500000 bit/s, so 1500001 is
    // already full speed and a negative rate is low.
    struct SpeedCase {
        const char* name;
        std::function<TRIG()> make;
        quint8 bits;
    };
    const SpeedCase cases[] = {
        {"encode, full speed", [] { return encoded(blockAt(0), M::FullSpeed); }, 0x02},
        {"encode, low speed", [] { return encoded(blockAt(0), 0); }, 0x01},
        {"writeDefaults", [] { return defaults(0); }, 0x02},
        {"writeProtocolDefaults at 1500000 bit/s", [] { return protocolDefaults(0, 1500000); }, 0x01},
        {"writeProtocolDefaults at 1500001 bit/s", [] { return protocolDefaults(0, 1500001); }, 0x02},
        {"writeProtocolDefaults at 12000000 bit/s", [] { return protocolDefaults(0, 12000000); }, 0x02},
        {"writeProtocolDefaults at a negative bit rate", [] { return protocolDefaults(0, -1); }, 0x01},
    };
    for (const SpeedCase& c : cases)
        EXPECT_EQ(c.bits, c.make().bytes()[339] & 0x03) << c.name;
}

TEST(USB11Trigger, DefaultBlocks) {
    const TRIG d = defaults(200000000);
    const TRIG p = protocolDefaults(200000000, 1500000);
    TRIG expected = blockAt(0);
    quint8* e = expected.bytes();
    // Read low byte first, the lower half 0x04F0 is 1264, the block's length in bytes, and the
    // upper half 0x0065 is 101, in the header word at +2.
    EXPECT_EQ(0x006504F0u, u32(d, 0));
    qToLittleEndian<quint32>(1, e + 333);
    e[337] = 133;
    e[338] = 67;
    e[339] = 0x02;
    e[340] = 0x40;
    EXPECT_EQ(0, std::memcmp(&expected, &d, sizeof d)); // the rate too is gone
    // From here the expected block is turned from the plain defaults into the protocol ones: the
    // given channels, low speed, and the rate kept in sampleRateCopy. The timing and the Start of
    // frame bit carry over unchanged.
    qToLittleEndian<quint32>(5, e + 329);
    qToLittleEndian<quint32>(6, e + 333);
    e[339] = 0x01;
    expected.clause.sampleRateCopy = 200000000;
    EXPECT_EQ(0, std::memcmp(&expected, &p, sizeof p));
    // Without a channel list the lines fall back to channels 0 and 1.
    TRIG noList = blockAt(0);
    M::writeProtocolDefaults(&noList, nullptr, 0, 0, nullptr, 0);
    EXPECT_EQ(0u, u32(noList, 329));
    EXPECT_EQ(1u, u32(noList, 333));
    // Each writer has to accept a null block and simply return.
    M::writeDefaults(nullptr, false);
    M::writeProtocolDefaults(nullptr, nullptr, 0, 0, nullptr, 0);
    M::recomputeBitTiming(nullptr);
}

TEST(USB11Trigger, EventBitsEachIntoItsOwnBit) {
    struct EventCase {
        quint16 flag;
        int at;
        quint8 mask;
    };
    const EventCase cases[] = {
        {M::BitStuffError, 341, 0x01}, {M::BusIdle, 340, 0x04},    {M::CRC5Error, 341, 0x08},
        {M::CRC16Error, 341, 0x04},    {M::EndOfFrame, 340, 0x10}, {M::EOPError, 341, 0x02},
        {M::IdleState, 340, 0x02},     {M::PIDError, 341, 0x10},   {M::SE0, 340, 0x08},
        {M::StartOfFrame, 340, 0x40},
    };
    // The baseline is an encode without flags, not a blank block, because an encode sets the
    // low-speed bit even then.
    const TRIG none = encoded(blockAt(0), 0);
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.flag);
        TRIG t = encoded(blockAt(0), c.flag);
        EXPECT_EQ(none.bytes()[c.at] | c.mask, t.bytes()[c.at]);
        // With the event's own bit removed, +339 to +341 must equal the baseline, which proves
        // that the flag touched no second bit.
        t.bytes()[c.at] &= quint8(~c.mask);
        EXPECT_EQ(0, std::memcmp(none.bytes() + 339, t.bytes() + 339, 3));
        // And back.
        t.bytes()[c.at] |= c.mask;
        M back(&t);
        back.encodeProtocol(false);
        EXPECT_EQ(c.flag, back.eventFlags & ~M::FullSpeed);
    }
}

TEST(USB11Trigger, EncodeKeepsWhatItDoesNotWrite) {
    TRIG t = blockAt(200000000);
    quint8* b = t.bytes();
    b[339] = 0xFF;
    b[340] = 0xFF;
    b[341] = 0xFF;
    b[342] = 0x12;
    b[343] = 0x34;
    b[344] = 0x56;
    // No flags: only the written bits clear, the low-speed bit sets, and bit
    // 7 of +340 stays although no data mask is in use.
    TRIG out = encoded(t, 0);
    // 0xFF loses both speed bits and gains 0x01, giving 0xFD. At +340 the five event bits add up
    // to 0x5E, leaving 0xA1; at +341 they are 0x1F, leaving 0xE0.
    EXPECT_EQ(0xFD, out.bytes()[339]);
    EXPECT_EQ(0xA1, out.bytes()[340]);
    EXPECT_EQ(0xE0, out.bytes()[341]);
    // The mask drops the fourth byte read, +345, which lies beyond the three bytes under test.
    EXPECT_EQ(0x563412u, u32(out, 342) & 0xFFFFFF);
    b[340] = 0x00;
    EXPECT_EQ(0x00, encoded(t, 0).bytes()[340]);

    // A data mask of the last condition sets bit 7.
    M m(&t);
    // One bit in one mask byte of one condition is enough, and +340 was zeroed above, so the 0x80
    // can come only from this encode.
    m.condition(7)->dataMask[3] = 0x01;
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    EXPECT_EQ(0x80, m.block().bytes()[340]);
    EXPECT_EQ(100, m.block().headerWord);
    EXPECT_TRUE(m.block().flags & kTrigFlagProtocol);
    EXPECT_TRUE(m.isClauseSet());

    // The dialog clears the block before an encode: the same bits survive.
    TRIG kept = blockAt(0);
    std::memset(kept.bytes() + 339, 0xFF, 6);
    std::memset(kept.bytes() + kUSB11CondOffset, 0xFF, kUSB11CondSize * kUSB11CondCount);
    M c(&kept);
    c.clearCollectArea();
    const quint8* k = c.block().bytes();
    // Here both speed bits go, and at +340 bit 7 goes along with the events: 0xFF without 0xDE is
    // 0x21. An encode that follows a clear therefore decides bit 7 afresh, whereas a bare encode
    // keeps an old one.
    EXPECT_EQ(0xFC, k[339]);
    EXPECT_EQ(0x21, k[340]);
    EXPECT_EQ(0xE0, k[341]);
    EXPECT_EQ(0xFFFFFFu, u32(c.block(), 342) & 0xFFFFFF);
    // Within a record the clear works by bits as well. Bytes 4 and 6 lose their low three bits,
    // byte 10 loses those and bit 7 (0x78 remains), byte 0 is kept whole, and bytes 1 and 15 are
    // emptied.
    for (int i = 0; i < kUSB11CondCount; ++i) {
        const quint8* r = k + kUSB11CondOffset + kUSB11CondSize * i;
        EXPECT_EQ(0xFF, r[0]);
        EXPECT_EQ(0x00, r[1]);
        EXPECT_EQ(0xF8, r[4]);
        EXPECT_EQ(0xF8, r[6]);
        EXPECT_EQ(0x78, r[10]);
        EXPECT_EQ(0x00, r[15]);
    }
}

TEST(USB11Trigger, Decode) {
    TRIG t = encoded(blockAt(0), M::FullSpeed | M::SE0 | M::PIDError);
    M m(&t);
    m.encodeProtocol(false);
    EXPECT_TRUE(m.isClauseSet());
    EXPECT_EQ(M::FullSpeed | M::SE0 | M::PIDError, m.eventFlags);
    EXPECT_EQ(100, m.headerWord());
    // A block never applied starts the dialog from its defaults; the header
    // word reads signed.
    t.flags &= ~kTrigFlagProtocol;
    t.headerWord = 0xFFFF;
    // The encode above left full speed here. Changing it to low speed shows that the speed is read
    // from the block even when the loaded bit is clear.
    t.bytes()[339] = 0x01;
    M fresh(&t);
    fresh.encodeProtocol(false);
    EXPECT_FALSE(fresh.isClauseSet());
    EXPECT_EQ(-1, fresh.headerWord());
    EXPECT_EQ(0, fresh.eventFlags & M::FullSpeed);
}

} // namespace
