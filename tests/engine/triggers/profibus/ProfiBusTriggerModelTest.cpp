// The PROFIBUS trigger's engine: the bit timing of its 15-bit fields, the
// default blocks byte for byte, the record of each telegram kind, the bits
// it carries, bounds on blocks read from files and the 371-byte command on
// the dedicated port and an LA channel.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Vectors compare by content, and a failed check prints the bytes.
std::vector<quint8> bytesOf(const TRIG& t) {
    return std::vector<quint8>(t.bytes(), t.bytes() + sizeof t);
}
// The end is exclusive: 0 to 4 gives four bytes.
std::vector<quint8> range(const quint8* p, int from, int to) {
    return std::vector<quint8>(p + from, p + to);
}
quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

// A known fill shows afterwards which bytes a function wrote and which it left alone.
TRIG filled(quint8 v) {
    TRIG t;
    std::memset(&t, v, sizeof t);
    return t;
}

TEST(ProfiBusTriggerModel, BitTiming) {
    struct Case {
        double rate;
        quint32 bitRate;
        quint16 period, half; // bits 0-14
    };
    // Period and half are each rounded from the exact quotient: 200 MHz / 12 Mbit/s is 16.67,
    // stored as 17, and its half 8.33 as 8. Halving the rounded period would fail: 17 / 2 rounds
    // up to 9, and cutting 20833 / 2 gives 10416 instead of 10417. The limits apply separately
    // too: at 6000 bit/s the period of 33333 is capped, while the half of 16667 fits.
    const Case cases[] = {
        {200e6, 12000000, 17, 8},
        {200e6, 9600, 20833, 10417},
        {200e6, 0, 0, 0},
        // 166667 and 83333 samples do not fit 15 bits: the largest value.
        {200e6, 1200, 0x7FFF, 0x7FFF},
        {200e6, 6000, 0x7FFF, 16667},
        {0, 9600, 0, 0},
        {-100e6, 9600, 0, 0},
    };
    for (const Case& c : cases) {
        // Bit 15 of both fields is not part of the timing. It must survive in either state, while
        // the old low bits 0x1234 and 0x4321 are fully replaced.
        for (quint16 high : {quint16(0), quint16(0x8000)}) {
            TRIG t = filled(0);
            qToLittleEndian<quint16>(quint16(high | 0x1234), t.bytes() + 333);
            qToLittleEndian<quint16>(quint16(high | 0x4321), t.bytes() + 335);
            ProfiBus_ClauseStruct::writeBitTiming(&t, c.rate, c.bitRate);
            EXPECT_EQ(u16(t, 333), high | c.period) << c.rate << " / " << c.bitRate;
            EXPECT_EQ(u16(t, 335), high | c.half) << c.rate << " / " << c.bitRate;
        }
    }
}

// A default block made by hand.
std::vector<quint8> defaultBytes(quint8 port) {
    std::vector<quint8> e(sizeof(TRIG), 0);
    const quint8 head[] = {0xF0, 0x04, 0x65, 0x00};
    std::memcpy(e.data(), head, 4);
    qToLittleEndian<quint64>(200000000, e.data() + 32);
    // The port choice is kept at two places in the block, and writeDefaults sets both.
    e[124] = e[328] = port;
    // Little-endian pairs: 0x5161 is 20833 and 0x28B1 is 10417, the timing of 9600 bit/s at 200
    // MHz.
    const quint8 timing[] = {0x61, 0x51, 0xB1, 0x28, 0x40, 0x00}; // 20833, 10417, start of frame
    std::memcpy(e.data() + 333, timing, 6);
    return e;
}

TEST(ProfiBusTriggerModel, DefaultBlocks) {
    // The two fills are each other's complement, so a byte that writeDefaults leaves out shows up
    // in at least one of the comparisons.
    TRIG t = filled(0xA5);
    ProfiBus_ClauseStruct::writeDefaults(&t, true);
    EXPECT_EQ(bytesOf(t), defaultBytes(1));
    t = filled(0x5A);
    ProfiBus_ClauseStruct::writeDefaults(&t, false);
    EXPECT_EQ(bytesOf(t), defaultBytes(0));
}

TEST(ProfiBusTriggerModel, ProtocolDefaultsReadTheSettingsRecordWithinItsSize) {
    std::vector<quint8> pa(152, 0);
    // Two places in the settings record matter here: byte 8 is the port flag, and the number at
    // 132 is the start bit level.
    pa[8] = 1;
    qToLittleEndian<quint32>(1, pa.data() + 132);
    const quint16 channels[2] = {6, 0};

    TRIG t = filled(0xA5);
    ProfiBus_ClauseStruct::writeProtocolDefaults(&t, channels, 12000000, 0, pa.data(), int(pa.size()));
    std::vector<quint8> e(sizeof(TRIG), 0);
    const quint8 head[] = {0xF0, 0x04, 0x65, 0x00};
    std::memcpy(e.data(), head, 4);
    qToLittleEndian<quint64>(200000000, e.data() + 32);
    qToLittleEndian<quint32>(12000000, e.data() + 120);
    qToLittleEndian<quint64>(200000000, e.data() + 232);
    e[328] = 1; // +124 is not written
    e[329] = 6;
    const quint8 timing[] = {17, 0, 8, 0, 0x40, 0x80};
    std::memcpy(e.data() + 333, timing, 6);
    EXPECT_EQ(bytesOf(t), e);

    // A record that ends before the start-bit level: only the port flag.
    ProfiBus_ClauseStruct::writeProtocolDefaults(&t, channels, 12000000, 0, pa.data(), 100);
    // With 100 bytes the flag at 8 is inside the record and the level at 132 is beyond its end.
    EXPECT_EQ(t.bytes()[328], 1);
    // The call before left 0x80 here, so zero proves the byte is written anew and not just
    // skipped.
    EXPECT_EQ(t.bytes()[338], 0);
    ProfiBus_ClauseStruct::writeProtocolDefaults(&t, channels, 12000000, 0, pa.data(), 8);
    // A size of 8 covers bytes 0 to 7, so the flag at index 8 is just outside and counts as 0.
    EXPECT_EQ(t.bytes()[328], 0);
    // A null record must read as empty whatever size comes with it.
    ProfiBus_ClauseStruct::writeProtocolDefaults(&t, channels, 12000000, 0, nullptr, 152);
    EXPECT_EQ(t.bytes()[328], 0);
    EXPECT_EQ(t.bytes()[338], 0);
}

TEST(ProfiBusTriggerModel, RecordOfEachTelegramKind) {
    struct Case {
        int index;
        quint8 sd, fields;
    };
    // Kind index, start delimiter and number of header bytes compared.
    const Case cases[] = {{0, 0x10, 3}, {1, 0x68, 5}, {2, 0xA2, 3}, {3, 0xDC, 2}, {4, 0xE5, 0}};
    for (const Case& c : cases) {
        TRIG t;
        ProfiBus_ClauseStruct::writeDefaults(&t, false);
        ProfiBus_ClauseStruct m(&t);
        m.condition(2)->setStartDelimiter(c.index);
        m.condition(2)->setSet(true);
        m.encodeProtocol(true);
        // Condition records are 32 bytes each and start at 339, so the third one is at 339 + 64.
        const quint8* r = m.block().bytes() + 339 + 64;
        EXPECT_EQ(range(r, 0, 4), (std::vector<quint8>{0, c.sd, 0xFF, c.fields})) << c.index;
        EXPECT_EQ(m.block().bytes()[112 + 2], c.index);
        // One bit for each condition in use: the third gives 1 << 2.
        EXPECT_EQ(m.block().bytes()[231], 0x04);
    }
}

TEST(ProfiBusTriggerModel, ConditionRecordAndDataLength) {
    TRIG t;
    ProfiBus_ClauseStruct::writeDefaults(&t, false);
    quint8* b = t.bytes();
    quint8* r = b + 339;
    r[0] = 0x77;  // not written
    r[3] = 0xF8;  // bits 3-7 carried
    r[15] = 0x70; // bits 4-6 carried
    ProfiBus_ClauseStruct m(&t);
    ProfiBus_TrigObj* c = m.condition(0);
    c->setStartDelimiter(ProfiBus_TrigObj::SD2);
    c->headerValues = 0x0504030201ull;
    c->headerMasks = 0xFF00FFFFF0ull;
    const quint8 values[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    // Just the sixth unit is compared, which makes the length 6. The five before it count as don't
    // care, and the values of units without a mask are stored all the same.
    const quint8 masks[8] = {0, 0, 0, 0, 0, 0xFF, 0, 0};
    c->setDataPattern(values, masks, 99, true);
    c->setSet(true);
    m.encodeProtocol(true);
    // Byte 3 is the carried 0xF8 with the count 5, so 0xFD. Byte 15 is the carried 0x70, bit 7 for
    // the fixed offset and the length 6, so 0xF6. Values and masks lie with the lowest byte first.
    const quint8 expected[32] = {0x77, 0x68, 0xFF, 0xFD, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF0, 0xFF,
                                 0xFF, 0x00, 0xFF, 99,   0xF6, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                 0x77, 0x88, 0,    0,    0,    0,    0,    0xFF, 0,    0};
    EXPECT_EQ(range(m.block().bytes(), 339, 371), std::vector<quint8>(expected, expected + 32));

    // Read back as written.
    TRIG out;
    m.copyTrigOut(&out);
    ProfiBus_ClauseStruct back(&out);
    back.encodeProtocol(false);
    const ProfiBus_TrigObj* r0 = back.condition(0);
    EXPECT_EQ(r0->sdIndex, 1);
    EXPECT_EQ(r0->headerCount, 5);
    EXPECT_EQ(r0->headerValues, 0x0504030201ull);
    EXPECT_EQ(r0->headerMasks, 0xFF00FFFFF0ull);
    EXPECT_EQ(r0->dataLength(), 6);
    EXPECT_EQ(r0->dataInfo & ProfiBus_TrigObj::kFixedOffset, ProfiBus_TrigObj::kFixedOffset);
    EXPECT_EQ(r0->dataOffset, 99);
    EXPECT_TRUE(r0->isSet());

    // No compared data unit, "Any Offset": length 0 and bit 7 clear.
    const quint8 none[8] = {};
    c->setDataPattern(values, none, 0, false);
    m.encodeProtocol(true);
    // What remains are the carried bits 4 to 6, so clearing the length must not touch them.
    EXPECT_EQ(m.block().bytes()[339 + 15], 0x70);
}

TEST(ProfiBusTriggerModel, BlocksFromFilesAreBounded) {
    TRIG t;
    ProfiBus_ClauseStruct::writeDefaults(&t, false);
    quint8* b = t.bytes();
    b[112 + 1] = 9; // no such kind
    // The count bits say 7 and the length bits 15, but a condition has five header bytes and eight
    // data units. Both are cut to those limits on reading, or later loops would run past the
    // arrays.
    b[339 + 32 + 3] = 0x07;
    b[339 + 32 + 15] = 0x0F;
    ProfiBus_ClauseStruct m(&t);
    m.encodeProtocol(false);
    EXPECT_EQ(m.condition(1)->sdIndex, 0);
    EXPECT_EQ(m.condition(1)->headerCount, 5);
    EXPECT_EQ(m.condition(1)->dataLength(), 8);
    EXPECT_STREQ(ProfiBus_TrigObj::delimiter(9).name, "SD1");
    // The lookup must hold below the table as well as above it.
    EXPECT_STREQ(ProfiBus_TrigObj::delimiter(-1).name, "SD1");
}

TEST(ProfiBusTriggerModel, EventAndErrorBitsAndTheSpareFlag) {
    TRIG t;
    ProfiBus_ClauseStruct::writeDefaults(&t, false);
    quint8* b = t.bytes();
    b[337] = 0x80 | 0x1F; // spare frame flag, bits 0-4 carried
    b[338] = 0;
    t.sampleRate = 100000000;
    ProfiBus_ClauseStruct m(&t);
    // Reading first brings the spare flag into frameFlags. The flags added next are joined by OR
    // so that it is written back.
    m.encodeProtocol(false);
    EXPECT_EQ(m.frameFlags, ProfiBus_ClauseStruct::SpareFrame);
    m.frameFlags |= ProfiBus_ClauseStruct::StartOfFrame | ProfiBus_ClauseStruct::SdError;
    m.lineFlags = ProfiBus_ClauseStruct::StartBitHigh;
    m.bitRate = 1500000;
    m.fPortMapping = true;
    m.encodeProtocol(true);
    const quint8* o = m.block().bytes();
    // 0x80 for the spare flag, 0x40 for Start of frame and the carried 0x1F.
    EXPECT_EQ(o[337], 0xDF);
    // The start bit level is 0x80 and the SD error 0x08, so flags from both members share this
    // byte.
    EXPECT_EQ(o[338], 0x88);
    EXPECT_EQ(u16(m.block(), 333), 67); // 100 MHz / 1.5 Mbit/s
    EXPECT_EQ(u16(m.block(), 335), 33);
    EXPECT_EQ(qFromLittleEndian<quint32>(o + 120), 1500000u);
    EXPECT_EQ(o[124], 1);
    EXPECT_EQ(o[328], 0); // left as it was

    // Every flag bit has its own block bit.
    m.frameFlags = 0xFF;
    // Eight frame flags and three line flags make eleven bits: three lie at the top of byte 337,
    // where the low five are carried, and eight fill byte 338.
    m.lineFlags = 0x07;
    m.encodeProtocol(true);
    EXPECT_EQ(o[337], 0xFF);
    EXPECT_EQ(o[338], 0xFF);
    ProfiBus_ClauseStruct back(&m.block());
    back.encodeProtocol(false);
    EXPECT_EQ(back.frameFlags, 0xFF);
    EXPECT_EQ(back.lineFlags, 0x07);
}

TEST(ProfiBusTriggerModel, ChannelIsSignalZeroOnly) {
    TRIG t;
    ProfiBus_ClauseStruct::writeDefaults(&t, false);
    ProfiBus_ClauseStruct m(&t);
    m.setChannel(0, 4);
    m.setChannel(1, 5);
    EXPECT_EQ(m.channel(0), 4);
    // The trigger has a single signal, so the second call is ignored and its channel reads as -1.
    EXPECT_EQ(m.channel(1), -1);
    EXPECT_EQ(u16(m.block(), 333), 20833);
}

TEST(ProfiBusTriggerModel, CommandLayout) {
    TRIG t;
    // Steps of 5 repeat only after 256 bytes, so a copy from a wrong offset nearby would not
    // match.
    for (int k = 0; k < int(sizeof t); ++k)
        t.bytes()[k] = quint8(k * 5 + 1);
    qToLittleEndian<quint32>(3, t.bytes() + 329);
    ProfiBus_ClauseStruct m(&t);
    ASSERT_EQ(ProfiBus_ClauseStruct::commandSize(), 371);

    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
    std::vector<quint8> expected(371, 0);
    // Channel 3 is bit 3 of the mask in the first two bytes. Bytes 124 and 328 are nonzero in this
    // pattern, yet no port is used: the choice comes from fPortMapping and not from the block.
    expected[0] = 0x08;
    packStateMachine(t.bytes() + 240, expected.data() + 20);
    std::memcpy(expected.data() + 109, t.bytes() + 333, 6);
    // Eight records of 32 bytes fill the command up to 115 + 256 = 371. Bytes that none of these
    // copies cover must be zero.
    std::memcpy(expected.data() + 115, t.bytes() + 339, 256);
    EXPECT_EQ(std::vector<quint8>(cmd.get(), cmd.get() + 371), expected);
    EXPECT_EQ(channels, QList<int>{3});

    m.fPortMapping = true;
    EXPECT_TRUE(m.isPortMapping());
    std::unique_ptr<quint8[]> port(m.buildCommand(&t, &channels));
    // Just the mask differs on the port; the rest must equal the command for the channel.
    expected[0] = 0x00;
    expected[1] = 0x40;
    EXPECT_EQ(std::vector<quint8>(port.get(), port.get() + 371), expected);
    EXPECT_EQ(channels, QList<int>{ProfiBus_ClauseStruct::channelMapBegin()});
    EXPECT_EQ(ProfiBus_ClauseStruct::portNames(), QStringList{"TX"});

    m.fPortMapping = false;
    qToLittleEndian<quint32>(16, t.bytes() + 329);
    std::unique_ptr<quint8[]> high(m.buildCommand(&t, &channels));
    // The mask has 16 bits, so channel 16 leaves it empty instead of wrapping round to channel 0.
    // The channel list still reports 16.
    EXPECT_EQ(qFromLittleEndian<quint16>(high.get()), 0);
    EXPECT_EQ(channels, QList<int>{16});
}

} // namespace
