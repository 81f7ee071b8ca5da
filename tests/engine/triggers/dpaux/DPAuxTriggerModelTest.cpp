// The DisplayPort AUX trigger's engine: condition records and flag words byte
// for byte, the sample timing and no-reply time-out over sample and data
// rates, the default blocks, what an encode keeps and the 456-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/dpaux/DP_AUX_ClauseStruct.h"
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"
#include "tests/engine/triggers/TrigBlockTestKit.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace trigtest;

// Eight records of 42 bytes lie back to back from +344: record 3 starts at 470, record 7 at 638,
// and the last one ends just before 680.
int recordAt(int i) {
    return 344 + 42 * i;
}

// A 42-byte record: its two leading bytes, then value and mask.
Bytes record(quint8 b0, quint8 b1, const Bytes& value, const Bytes& mask) {
    // The value takes bytes 2 to 21 and the mask bytes 22 to 41. A shorter list leaves the rest
    // zero; one of more than 20 bytes would run into the mask or past the end.
    Bytes r(42, 0);
    r[0] = b0;
    r[1] = b1;
    std::copy(value.begin(), value.end(), r.begin() + 2);
    std::copy(mask.begin(), mask.end(), r.begin() + 22);
    return r;
}

// One condition and the bytes its encode must leave in a block filled with 0x5A. decodedCount is
// separate because a byteCount outside 0..31 is clamped on the way into the record and does not
// read back as set.
struct RecordCase {
    const char* name;
    int index;
    std::function<void(DP_AUX_TrigObj&)> set;
    Bytes record; // 42 bytes, over a block of 0x5A
    quint16 flagWord;
    quint8 enabledByte; // +231, 0x5A before
    int decodedCount;
};

TEST(DPAuxTriggerCondition, RecordAndFlagWordAreByteExactAndReadBack) {
    const RecordCase cases[] = {
        {"native read of 16 bytes at 0x00202, enabled", 0,
         [](DP_AUX_TrigObj& c) {
             // Four bytes are set, yet the expected record is zero from there on: encode writes
             // all 20 value and mask bytes and replaces the old 0x5A in the unused ones.
             c.byteCount = 4;
             const quint8 v[] = {0x90, 0x02, 0x02, 0x0F};
             std::memcpy(c.value, v, 4);
             std::memset(c.mask, 0xFF, 4);
             c.flagWord = DP_AUX_TrigObj::CommandItems1To6 | DP_AUX_TrigObj::ShownAsRequest;
             c.setSet(true);
         },
         // Bits 1-7 of the first byte stay as the block had them.
         record(0x5A, 0x04, {0x90, 0x02, 0x02, 0x0F}, {0xFF, 0xFF, 0xFF, 0xFF}), 0x0042, 0x5B, 4},
        // Condition 3 disabled: its record at +470, its word at +118, bit 3.
        {"I2C reply of 20 bytes with flags 6 and 7, disabled", 3,
         [](DP_AUX_TrigObj& c) {
             // The four flags occupy bit 0 of the first record byte and bits 5 to 7 of the second,
             // above the count: 0xE0 | 20 = 0xF4. Disabling clears bit 3 of +231, turning 0x5A
             // into 0x52, and the flag word is 5 << 8 | 0x20 = 0x0520.
             c.byteCount = 20;
             c.reply = c.i2cReply = c.flag6 = c.flag7 = true;
             c.value[0] = 0x10;
             c.mask[0] = 0xF0;
             c.value[19] = 0xAB;
             c.mask[19] = 0x0F;
             c.flagWord = quint16(DP_AUX_TrigObj::ShownAsReply | 5u << DP_AUX_TrigObj::kDataSizeShift);
         },
         record(0x5B, 0xF4, {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB},
                {0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F}),
         0x0520, 0x52, 20},
        // A wrapped count would describe 8 bytes; the record keeps 31.
        {"count past the five bits saturates", 7,
         [](DP_AUX_TrigObj& c) {
             c.byteCount = 40;
             c.flagWord = 0xFF80;
         },
         record(0x5A, 0x1F, {}, {}), 0xFF80, 0x5A, 31},
        {"negative count", 5, [](DP_AUX_TrigObj& c) { c.byteCount = -3; }, record(0x5A, 0x00, {}, {}), 0,
         0x5A, 0},
    };
    for (const RecordCase& k : cases) {
        SCOPED_TRACE(k.name);
        const int i = k.index;
        TRIG t = filled(0x5A);
        const TRIG before = t;
        DP_AUX_TrigObj c(i, i);
        k.set(c);
        // encode works both ways: true writes the condition into the block, false reads the block
        // into the condition.
        ASSERT_TRUE(c.encode(true, &t));
        EXPECT_EQ(range(t, recordAt(i), 42), k.record);
        EXPECT_EQ(word(t, 112 + 2 * i), k.flagWord);
        EXPECT_EQ(t.bytes()[231], k.enabledByte);
        // Nothing but the condition's own places.
        for (int at = 0; at < int(sizeof t); ++at) {
            // The byte at +231 is shared by the eight conditions, one bit each; enabledByte above
            // checks that the other seven bits stay.
            const bool own = (at >= recordAt(i) && at < recordAt(i) + 42) || at == 112 + 2 * i ||
                             at == 113 + 2 * i || at == 231;
            if (!own) {
                ASSERT_EQ(t.bytes()[at], before.bytes()[at]) << at;
            }
        }

        DP_AUX_TrigObj back(i, i);
        // Starting from the opposite state exposes a decode that does not touch the enabled bit.
        back.setSet(!c.isSet());
        ASSERT_TRUE(back.encode(false, &t));
        EXPECT_EQ(back.byteCount, k.decodedCount);
        EXPECT_EQ(back.reply, c.reply);
        EXPECT_EQ(back.i2cReply, c.i2cReply);
        EXPECT_EQ(back.flag6, c.flag6);
        EXPECT_EQ(back.flag7, c.flag7);
        EXPECT_EQ(Bytes(back.value, back.value + 20), Bytes(c.value, c.value + 20));
        EXPECT_EQ(Bytes(back.mask, back.mask + 20), Bytes(c.mask, c.mask + 20));
        EXPECT_EQ(back.flagWord, c.flagWord);
        EXPECT_EQ(back.isSet(), c.isSet());
    }

    // A zero record with a zero flag word: an empty request, not enabled.
    TRIG zero = filled(0);
    DP_AUX_TrigObj c(2, 2);
    // Non-zero values beforehand prove that decoding clears the fields instead of leaving them.
    c.byteCount = 9;
    c.reply = c.flag7 = true;
    c.flagWord = 0x1234;
    c.setSet(true);
    ASSERT_TRUE(c.encode(false, &zero));
    EXPECT_EQ(c.byteCount, 0);
    EXPECT_FALSE(c.reply);
    EXPECT_FALSE(c.flag7);
    EXPECT_EQ(c.flagWord, 0);
    EXPECT_FALSE(c.isSet());
}

// half is the sample rate divided by the half-bit rate and quarter is half of that, so 200000000 /
// 2000000 gives 100 and 50. The time-out depends on the sample rate alone; the expected values
// match rate / 640000 rounded down, 312.5 becoming 312.
struct TimingCase {
    const char* name;
    bool defaults; // else an encode at halfBitRate
    quint64 rate;
    quint32 halfBitRate;
    quint16 half, quarter, timeout;
};

TEST(DPAuxTriggerModel, SampleTimingAndTimeoutOverSampleAndDataRates) {
    // Each count saturates on its own: at half-bit rate 2000 the half count of 100000 becomes
    // 0xFFFF while the quarter count of 50000 still fits. For a sample rate of ~0 the defaults
    // saturate, whereas an encode takes it as negative and writes zeros.
    const TimingCase cases[] = {
        {"defaults at 200 MHz", true, 200000000, 0, 100, 50, 312},
        {"defaults at 100 MHz", true, 100000000, 0, 50, 25, 156},
        {"defaults at 1 GHz", true, 1000000000, 0, 500, 250, 1562},
        {"defaults at rate 0", true, 0, 0, 0, 0, 0},
        // 78125 units of time-out do not fit.
        {"defaults at 50 GHz", true, 50000000000ull, 0, 25000, 12500, 0xFFFF},
        // The counts saturate rather than keep their low bits.
        {"defaults at 200 GHz", true, 200000000000ull, 0, 0xFFFF, 50000, 0xFFFF},
        {"defaults at a rate from a file", true, ~0ull, 0, 0xFFFF, 0xFFFF, 0xFFFF},
        {"1000 kbit/s at 200 MHz", false, 200000000, 2000000, 100, 50, 312},
        {"500 kbit/s at 200 MHz", false, 200000000, 1000000, 200, 100, 312},
        {"1000 kbit/s at 1 GHz", false, 1000000000, 2000000, 500, 250, 1562},
        {"half-bit rate 0", false, 200000000, 0, 0, 0, 312},
        {"sample rate 0", false, 0, 2000000, 0, 0, 0},
        {"negative sample rate from a file", false, 0x8000000000000000ull, 2000000, 0, 0, 0},
        {"-1 as sample rate", false, ~0ull, 2000000, 0, 0, 0},
        {"counts past 16 bits", false, 200000000, 2000, 0xFFFF, 50000, 312},
        {"50 GHz", false, 50000000000ull, 2000000, 25000, 12500, 0xFFFF},
    };
    for (const TimingCase& k : cases) {
        SCOPED_TRACE(k.name);
        TRIG t = filled(0);
        t.sampleRate = k.rate;
        DP_AUX_ClauseStruct::writeDefaults(&t, false);
        if (!k.defaults) {
            // writeDefaults clears the block, sampleRate included, so the rate must be set again
            // before an encode derives counts from it.
            t.sampleRate = k.rate;
            t = applied<DP_AUX_ClauseStruct>(t,
                                             [&](DP_AUX_ClauseStruct& m) { m.halfBitRate = k.halfBitRate; });
            EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 128), k.halfBitRate);
        }
        EXPECT_EQ(word(t, 333), k.half);
        EXPECT_EQ(word(t, 335), k.quarter);
        EXPECT_EQ(word(t, 337), k.timeout);
    }
}

TEST(DPAuxTriggerModel, DefaultBlocksAreByteExact) {
    Bytes plain(sizeof(TRIG), 0);
    // Two little-endian words, 0x04F0 at +0 and 101 at +2. The flags at +4 stay zero, which marks
    // the block as never applied.
    const quint8 head[] = {0xF0, 0x04, 0x65, 0x00};
    std::memcpy(plain.data(), head, 4);
    const quint8 timing[] = {100, 0, 50, 0, 0x38, 0x01}; // 100, 50, 312
    std::memcpy(plain.data() + 333, timing, 6);
    plain[339] = 0x40; // SOF(Source)
    Bytes port = plain;
    port[328] = 1;
    Bytes capture = plain;
    capture[329] = 7;

    // The 0xA5 fill shows that writeDefaults zeroes what it does not set.
    TRIG t = filled(0xA5);
    t.sampleRate = 200000000;
    DP_AUX_ClauseStruct::writeDefaults(&t, false);
    EXPECT_EQ(range(t, 0, sizeof t), plain);
    t.sampleRate = 200000000;
    DP_AUX_ClauseStruct::writeDefaults(&t, true);
    EXPECT_EQ(range(t, 0, sizeof t), port);

    // From a capture the first channel of the list is the AUX channel; the
    // bit rate and the analyzer's settings are not read.
    const quint16 channels[2] = {7, 9};
    t = filled(0x5A);
    t.sampleRate = 200000000;
    DP_AUX_ClauseStruct::writeProtocolDefaults(&t, channels, 1200, 0, &t, 4);
    EXPECT_EQ(range(t, 0, sizeof t), capture);
    t.sampleRate = 200000000;
    // Port and channel are independent: with the port selected the block still records channel 7.
    // Null settings of length 0 are accepted.
    DP_AUX_ClauseStruct::writeProtocolDefaults(&t, channels, 0, 1, nullptr, 0);
    capture[328] = 1;
    EXPECT_EQ(range(t, 0, sizeof t), capture);
}

TEST(DPAuxTriggerModel, EncodeWritesItsSettingsAndKeepsTheOthers) {
    TRIG t = filled(0);
    t.sampleRate = 200000000;
    DP_AUX_ClauseStruct::writeDefaults(&t, true);
    t.sampleRate = 200000000;
    quint8* b = t.bytes();
    // What the model must keep gets a recognisable value: two bits of +339, the four bytes at +340
    // and the upper seven bits of a record's first byte.
    b[339] = 0xFF;
    const quint8 instrument[] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(b + 340, instrument, 4);
    b[recordAt(0)] = 0xFE;
    b[recordAt(7)] = 0x80;
    qToLittleEndian<quint32>(1000000, b + 128);
    t.headerWord = 0xFFFE;
    t.flags |= 1;

    DP_AUX_ClauseStruct m(&t);
    m.encodeProtocol(false);
    EXPECT_TRUE(m.isApplied());
    EXPECT_EQ(m.headerWord(), -2);
    EXPECT_EQ(m.simpleTriggers, 0xF9); // bits 1 and 2 are not the model's
    EXPECT_EQ(m.port, 1);
    EXPECT_EQ(m.halfBitRate, 1000000u);

    // The field holds 0x09 | 0x06 = 0x0F and the block 0x02. Encode merges them as (0x02 & 0x06) |
    // (0x0F & 0xF9) = 0x0B.
    m.simpleTriggers = DP_AUX_ClauseStruct::NoReply | DP_AUX_ClauseStruct::EofSink | 0x06;
    m.block().bytes()[339] = 0x02;
    m.port = 0;
    m.clearCollectArea();
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    const TRIG& o = m.block();
    EXPECT_EQ(o.headerWord, 100);
    EXPECT_EQ(o.flags & 1, 1u);
    EXPECT_EQ(o.bytes()[339], 0x0B); // bit 1 kept, bit 2 not taken from the model
    EXPECT_EQ(range(o, 340, 4), Bytes(instrument, instrument + 4));
    EXPECT_EQ(o.bytes()[recordAt(0)], 0xFE);
    EXPECT_EQ(o.bytes()[recordAt(7)], 0x80);
    EXPECT_EQ(o.bytes()[328], 0);
    EXPECT_EQ(word(o, 333), 200);
    EXPECT_EQ(word(o, 335), 100);
    EXPECT_EQ(word(o, 337), 312);
    EXPECT_EQ(qFromLittleEndian<quint32>(o.bytes() + 128), 1000000u);
}

TEST(DPAuxTriggerModel, NeverAppliedBlockDecodesWithTheAppliedFlagClear) {
    TRIG t = filled(0);
    t.sampleRate = 200000000;
    DP_AUX_ClauseStruct::writeDefaults(&t, false);
    DP_AUX_ClauseStruct m(&t);
    EXPECT_FALSE(m.isApplied());
    // Decoding leaves the applied flag alone; encoding sets it in the model and as bit 0 of the
    // block's flags.
    m.encodeProtocol(false);
    EXPECT_FALSE(m.isApplied());
    EXPECT_EQ(m.simpleTriggers, DP_AUX_ClauseStruct::SofSource);
    m.encodeProtocol(true);
    EXPECT_TRUE(m.isApplied());
    EXPECT_EQ(m.block().flags & 1, 1u);
}

TEST(DPAuxTriggerModel, CommandCarriesPortStateMachineTimingAndRecords) {
    EXPECT_EQ(DP_AUX_ClauseStruct::commandSize(), 456);
    EXPECT_EQ(DP_AUX_ClauseStruct::portNames(), QStringList{"DP Aux"});
    EXPECT_EQ(DP_AUX_ClauseStruct::channelMapBegin(), 15);
    TRIG t = patternedBlock(333, 11, 344, 336);
    quint8* b = t.bytes();
    b[680] = 0xEE; // past the records
    b[328] = 1;    // the block's port byte: the model's decides

    DP_AUX_ClauseStruct m(&t);
    m.setChannel(0, 5);
    // The trigger has one channel, at index 0: setting index 1 has no effect and reading it gives
    // -1. copyTrigOut then stores channel 5 at +329, where buildCommand picks it up.
    m.setChannel(1, 9);
    EXPECT_EQ(m.channel(0), 5);
    EXPECT_EQ(m.channel(1), -1);
    ASSERT_TRUE(m.copyTrigOut(&t));
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 329), 5u);
    const TRIG before = t;

    // The command holds the channel mask in bytes 0 and 1, the packed state machine from 20,
    // eleven timing and flag bytes from 109 and the eight records from 120, ending at 456. Bytes
    // outside these parts are zero.
    Bytes expect(456, 0);
    expect[0] = 0x20; // channel 5
    packStateMachine(b + 240, expect.data() + 20);
    std::memcpy(expect.data() + 109, b + 333, 11);
    std::memcpy(expect.data() + 120, b + 344, 336);
    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(Bytes(cmd.get(), cmd.get() + 456), expect);
    EXPECT_EQ(channels, QList<int>{5});
    // The four bytes no control writes, as the block holds them.
    EXPECT_EQ(Bytes(cmd.get() + 116, cmd.get() + 120), range(t, 340, 4));
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);

    // The dedicated port whatever channel the block names.
    m.port = 1;
    // The channel list is replaced on each call, not appended to: the 5 of the first command is
    // gone.
    cmd.reset(m.buildCommand(&t, &channels));
    expect[0] = 0x00;
    expect[1] = 0x80;
    EXPECT_EQ(Bytes(cmd.get(), cmd.get() + 456), expect);
    EXPECT_EQ(channels, QList<int>{15});

    // The 16-bit mask holds channels 0..15 only.
    m.port = 0;
    // 1 << 16 falls outside the mask, so both mask bytes are 0 while the list still names channel
    // 16.
    qToLittleEndian<quint32>(16, b + 329);
    cmd.reset(m.buildCommand(&t, &channels));
    EXPECT_EQ(cmd[0] | cmd[1], 0);
    EXPECT_EQ(channels, QList<int>{16});
    EXPECT_EQ(m.buildCommand(nullptr, &channels), nullptr);
}

} // namespace
