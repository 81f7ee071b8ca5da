// The LIN trigger's engine: the 19-bit bit timing of both default writers,
// the encoder and the recompute (saturating, never wrapping), the default
// blocks, condition records and the 269-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "engine/triggers/lin/LIN_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The rate is signed so that a case can pass a negative one. The cast stores it as a huge unsigned
// number, which the timing code has to treat as no rate.
TRIG blockAt(qint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = quint64(rate);
    return t;
}

quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
std::vector<quint8> bytesOf(const quint8* p, int size) {
    return std::vector<quint8>(p, p + size);
}

// The six timing bytes 334-339 start as 0x5A, so an expected zero proves that it was written. The
// copy is taken after the fill, and the two comparisons cover everything before and after those
// bytes.
TRIG recomputed(qint64 rate, quint32 bitRate) {
    TRIG t = blockAt(rate);
    qToLittleEndian<quint32>(bitRate, t.bytes() + 112);
    std::memset(t.bytes() + 334, 0x5A, 6);
    const TRIG before = t;
    LIN_ClauseStruct::recomputeBitTiming(&t);
    // Only the timing fields change.
    EXPECT_EQ(0, std::memcmp(t.bytes(), before.bytes(), 334));
    EXPECT_EQ(0, std::memcmp(t.bytes() + 340, before.bytes() + 340, sizeof t - 340));
    return t;
}

// Takes the dialog's path: the bit rate goes in as a model field, encodeProtocol(true) computes
// the timing into the model's block, and copyTrigOut brings it back.
TRIG encoded(qint64 rate, quint32 bitRate) {
    TRIG t = blockAt(rate);
    LIN_ClauseStruct m(&t);
    m.bitRate = bitRate;
    m.encodeProtocol(true);
    m.copyTrigOut(&t);
    return t;
}

TRIG protocolDefaults(qint64 rate, int bitRate) {
    TRIG t = blockAt(rate);
    const quint16 channels[1] = {3};
    LIN_ClauseStruct::writeProtocolDefaults(&t, channels, bitRate, 0, nullptr, 0);
    return t;
}

// writeDefaults takes no bit rate; its timing is that of 9600 bit/s.
TRIG defaults(qint64 rate) {
    TRIG t = blockAt(rate);
    LIN_ClauseStruct::writeDefaults(&t, true);
    return t;
}

// A 19-bit count is split into its low 16 bits and a byte with the top three, so the value is low
// + high * 65536. The case calls make when it runs and compares the four parts.
struct TimingCase {
    const char* name;
    quint16 periodLow;
    quint8 periodHigh;
    quint16 halfLow;
    quint8 halfHigh;
    std::function<TRIG()> make;
};

TEST(LINTrigger, BitTiming) {
    // Period and half period are each rounded from the exact quotient. At 200 MHz and 9600 bit/s
    // they are 20833.33 and 10416.67, giving 20833 and 10417; at 19200 bit/s they are 10416.67 and
    // 5208.33, giving 10417 and 5208. Halving the rounded period would not match both rows. At 300
    // bit/s the period stops at 0x7FFFF = 524287, while the half period, 333333 = 0x51615, is kept
    // exact.
    const TimingCase cases[] = {
        {"writeDefaults, 9600 bit/s", 20833, 0, 10417, 0, [] { return defaults(200000000); }},
        {"protocol defaults, 19200 bit/s", 10417, 0, 5208, 0,
         [] { return protocolDefaults(200000000, 19200); }},
        {"encode, 19200 bit/s", 10417, 0, 5208, 0, [] { return encoded(200000000, 19200); }},
        {"recompute, 19200 bit/s", 10417, 0, 5208, 0, [] { return recomputed(200000000, 19200); }},
        // 666667 samples do not fit 19 bits: the period saturates, the half
        // period (333333) still fits.
        {"recompute, 300 bit/s", 0xFFFF, 7, 0x1615, 5, [] { return recomputed(200000000, 300); }},
        {"encode, 300 bit/s", 0xFFFF, 7, 0x1615, 5, [] { return encoded(200000000, 300); }},
        {"recompute, 0 bit/s", 0, 0, 0, 0, [] { return recomputed(200000000, 0); }},
        {"protocol defaults, 0 bit/s", 0, 0, 0, 0, [] { return protocolDefaults(200000000, 0); }},
        {"recompute, rate 0", 0, 0, 0, 0, [] { return recomputed(0, 19200); }},
        {"recompute, negative rate", 0, 0, 0, 0, [] { return recomputed(-200000000, 19200); }},
        {"recompute, 1 Hz at 20 kbit/s", 0, 0, 0, 0, [] { return recomputed(1, 20000); }},
    };
    for (const TimingCase& c : cases) {
        const TRIG t = c.make();
        EXPECT_EQ(c.periodLow, u16(t, 334)) << c.name;
        // The whole byte is compared, so the five bits above the 19-bit value must be zero.
        EXPECT_EQ(c.periodHigh, t.bytes()[336]) << c.name;
        EXPECT_EQ(c.halfLow, u16(t, 337)) << c.name;
        EXPECT_EQ(c.halfHigh, t.bytes()[339]) << c.name;
    }
}

TEST(LINTrigger, DefaultBlocks) {
    TRIG t = blockAt(200000000);
    // The fill covers the sample rate at 232 as well. The defaults must still give the timing for
    // 200 MHz and 9600 bit/s, and clear whatever was there before.
    std::memset(t.bytes() + 40, 0xFF, 1000);
    LIN_ClauseStruct::writeDefaults(&t, false);
    // Comparing the entire block means that every byte not set here has to be zero, including the
    // bit rate at 112 and the sample rate at 232.
    std::vector<quint8> e(sizeof(TRIG), 0);
    qToLittleEndian<quint32>(0x006504F0, e.data());
    qToLittleEndian<quint16>(20833, e.data() + 334);
    qToLittleEndian<quint16>(10417, e.data() + 337);
    e[332] = 0x20;
    EXPECT_EQ(e, bytesOf(t.bytes(), sizeof t));

    // The version index (+128 of the settings record): 2 is LIN 1.3.
    for (qint32 version : {0, 1, 2}) {
        quint8 settings[152] = {};
        qToLittleEndian<qint32>(version, settings + 128);
        TRIG p = blockAt(200000000);
        const quint16 channels[1] = {6};
        LIN_ClauseStruct::writeProtocolDefaults(&p, channels, 19200, 0, settings, sizeof settings);
        std::vector<quint8> f(sizeof(TRIG), 0);
        qToLittleEndian<quint32>(0x006504F0, f.data());
        // Unlike writeDefaults, the protocol defaults store the bit rate, the sample rate and the
        // channel along with the timing.
        qToLittleEndian<quint32>(19200, f.data() + 112);
        qToLittleEndian<quint64>(200000000, f.data() + 232);
        qToLittleEndian<quint32>(6, f.data() + 328);
        f[332] = 0x20;
        f[333] = version == 2 ? 0x00 : 0x20;
        qToLittleEndian<quint16>(10417, f.data() + 334);
        qToLittleEndian<quint16>(5208, f.data() + 337);
        EXPECT_EQ(f, bytesOf(p.bytes(), sizeof p)) << version;
    }
    // A record too short for its version field is not read past its end.
    quint8 record[152] = {};
    qToLittleEndian<qint32>(2, record + 128);
    TRIG s = blockAt(200000000);
    // The version takes bytes 128-131, and a size of 130 ends in the middle of it. The 2 in memory
    // must therefore be ignored, which leaves the LIN 2.x bit set. Without a channel list the
    // channel is 0.
    LIN_ClauseStruct::writeProtocolDefaults(&s, nullptr, 19200, 0, record, 130);
    EXPECT_EQ(0x20, s.bytes()[333]);
    EXPECT_EQ(0u, u32(s, 328));
}

TEST(LINTrigger, SettingsAndChannel) {
    TRIG t = blockAt(100000000);
    t.bytes()[332] = 0xC1; // bits the trigger does not write are kept
    t.bytes()[333] = 0x81;
    LIN_ClauseStruct m(&t);
    EXPECT_FALSE(m.isClauseSet());
    m.eventFlags =
        LIN_ClauseStruct::StartOfFrame | LIN_ClauseStruct::WakeUpFrame | LIN_ClauseStruct::ParityError;
    m.optionFlags = LIN_ClauseStruct::EnhancedChecksum;
    m.fLin2x = true;
    m.bitRate = 10000;
    m.setHeaderWord(-2);
    m.setChannel(0, 9);
    EXPECT_EQ(9, m.channel(0));
    // The trigger has a single signal. Setting index 1 must leave the whole block unchanged, and
    // reading it gives -1.
    const TRIG beforeOther = m.block();
    m.setChannel(1, 5);
    EXPECT_EQ(0, std::memcmp(beforeOther.bytes(), m.block().bytes(), sizeof beforeOther));
    EXPECT_EQ(-1, m.channel(1));
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    EXPECT_EQ(0xC1 | 0x20 | 0x02, out.bytes()[332]);
    // The event flags are spread over two bytes: frame events go to byte 332, while the parity
    // error goes to byte 333 beside the checksum and version bits.
    EXPECT_EQ(0x81 | 0x08 | 0x40 | 0x20, out.bytes()[333]);
    EXPECT_EQ(10000u, u32(out, 112));
    EXPECT_EQ(9u, u32(out, 328));
    EXPECT_EQ(1u, out.flags & 1);

    // 0x1E sets the four error bits 1-4. Decoding puts the stop bit error into optionFlags and the
    // other three into eventFlags, next to the frame events still held in byte 332.
    out.bytes()[333] = 0x1E; // every error, stop bit error, LIN 1.3, classic
    LIN_ClauseStruct back(&out);
    back.encodeProtocol(false);
    EXPECT_TRUE(back.isClauseSet());
    // The header word is signed and has to survive encoding and decoding as -2.
    EXPECT_EQ(-2, back.headerWord());
    EXPECT_EQ(quint8(LIN_ClauseStruct::StartOfFrame | LIN_ClauseStruct::WakeUpFrame |
                     LIN_ClauseStruct::SyncError | LIN_ClauseStruct::ParityError |
                     LIN_ClauseStruct::ChecksumError),
              back.eventFlags);
    EXPECT_EQ(LIN_ClauseStruct::StopBitError, back.optionFlags);
    EXPECT_FALSE(back.fLin2x);
    EXPECT_EQ(10000u, back.bitRate);
}

TEST(LINTrigger, ConditionRecords) {
    TRIG t = blockAt(100000000);
    // Records are 19 bytes long and start at 340, so record 3 begins at 397.
    quint8* r3 = t.bytes() + 340 + 19 * 3;
    r3[0] = 0xE3; // compare bits from before, bits 5-7 kept
    LIN_ClauseStruct m(&t);
    LIN_TrigObj* c = m.condition(3);
    c->setSet(true);
    c->dataLength = 8;
    for (int k = 0; k < 8; ++k)
        c->dataValue[k] = quint8(0x10 + k);
    c->pidValue = 0xC5;
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    const quint8* r = out.bytes() + 340 + 19 * 3;
    // All care masks 0: neither compare bit, whatever the record held.
    EXPECT_EQ(0xE0 | 7 << 2, r[0]);
    EXPECT_EQ(0xC5, r[1]);
    // Byte 231 has one in-use bit for each condition: 1 << 3 = 0x08.
    EXPECT_EQ(0x08, out.bytes()[231]);

    c->pidMask = 0x3F;
    // One cared bit is enough to set the data compare bit. All eight values and masks are stored
    // although the length is 2: value 0x17 ends up in byte 10 of the record and this mask in byte
    // 18.
    c->dataMask[7] = 0x01;
    c->dataLength = 2;
    m.encodeProtocol(true);
    m.copyTrigOut(&out);
    const quint8 expected[19] = {0xE0 | 1 << 2 | 0x03,
                                 0xC5,
                                 0x3F,
                                 0x10,
                                 0x11,
                                 0x12,
                                 0x13,
                                 0x14,
                                 0x15,
                                 0x16,
                                 0x17,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0x01};
    EXPECT_EQ(bytesOf(expected, 19), bytesOf(r, 19));

    // This clears both compare bits as well. The decoder still returns masks 0x3F and 0x01, so it
    // takes them from the mask bytes and not from the compare bits.
    out.bytes()[340 + 19 * 3] = 0x1C; // data length 8
    LIN_ClauseStruct back(&out);
    back.encodeProtocol(false);
    const LIN_TrigObj* b = back.condition(3);
    EXPECT_EQ(8, b->dataLength);
    EXPECT_EQ(0x3F, b->pidMask);
    EXPECT_EQ(0x01, b->dataMask[7]);
    EXPECT_EQ(0x17, b->dataValue[7]);
    EXPECT_TRUE(b->isSet());
    EXPECT_FALSE(back.condition(2)->isSet());
    // There are eight conditions, 0 to 7; an index past them gives null.
    EXPECT_EQ(nullptr, back.condition(8));
}

TEST(LINTrigger, CommandFromBlock) {
    TRIG t = blockAt(100000000);
    qToLittleEndian<quint32>(13, t.bytes() + 328);
    t.stateMachine.startState = 0x01;
    t.stateMachine.states[0].maskA = 0x03;
    setTrigControlWord(t.stateMachine.states[0].controlA, kTrigCtlTrigger | kTrigCtlInUse);
    // The timing in these bytes does not match the block's rates, yet the command must carry it
    // unchanged. buildCommand copies the stored timing, so after a rate change recomputeBitTiming
    // has to run first.
    const quint8 settings[8] = {0x22, 0x64, 0x10, 0x27, 0x01, 0x88, 0x13, 0x00};
    std::memcpy(t.bytes() + 332, settings, 8);
    std::memset(t.bytes() + 112, 0x33, 4); // the bit rate is not sent
    // The eight records take 8 * 19 = 152 bytes. Neighbouring bytes differ, so a copy shifted by
    // one would show.
    for (int k = 0; k < 152; ++k)
        t.bytes()[340 + k] = quint8(k * 5 + 3);
    // 340 + 152 = 492 is the first byte that must not be sent: the command ends at 117 + 152 =
    // 269.
    t.bytes()[492] = 0xEE; // past the last record

    std::vector<quint8> e(kLINCommandSize, 0);
    e[1] = 0x20;       // channel 13
    e[20 + 3] = 0x03;  // mask A of state 0
    e[20 + 20] = 0x01; // start state 0, state 0 next none
    e[20 + 31] = 0x01; // trigger mark of state 0
    std::memcpy(e.data() + 109, settings, 8);
    for (int k = 0; k < 152; ++k)
        e[117 + k] = quint8(k * 5 + 3);

    // The list starts with other channels to show that buildCommand replaces its contents instead
    // of appending.
    QList<int> channels{4, 5};
    std::unique_ptr<quint8[]> cmd(LIN_ClauseStruct::buildCommand(&t, &channels));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(e, bytesOf(cmd.get(), LIN_ClauseStruct::commandSize()));
    EXPECT_EQ(QList<int>{13}, channels);
    EXPECT_EQ(269, LIN_ClauseStruct::commandSize());

    // Channel 16 or more has no bit in the 16-bit mask: the one signal's
    // mask goes on in the header's next u16.
    qToLittleEndian<quint32>(16, t.bytes() + 328);
    // The result is an array the caller owns; reset frees the previous command and takes over the
    // new one.
    cmd.reset(LIN_ClauseStruct::buildCommand(&t, &channels));
    EXPECT_EQ(bytesOf(cmd.get(), 4), (std::vector<quint8>{0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(nullptr, LIN_ClauseStruct::buildCommand(nullptr));
}

} // namespace
