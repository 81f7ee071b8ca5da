// The I2C trigger's engine: the 18-byte condition record from what the
// editor's controls hold and back, the settings block with the clock-stretch
// word and the timing limits across sample rates, and the 279-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Model objects are filled by hand, encoded into a TRIG block and compared with literal bytes,
// then decoded into a fresh object to show that nothing was lost. I2C_TrigObj covers one condition
// record, and I2C_ClauseStruct covers the settings shared by all conditions and assembles the
// command. Encoding with true writes to the block and with false reads from it. Because ticks
// depend on the sample rate, blockAt sets the rate after the initialisation and before a model is
// built on the block.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

// Copies record i out of the block, so later changes to the block do not affect the returned
// bytes.
QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kI2CCondOffset + kI2CCondSize * i,
                      kI2CCondSize);
}

struct CondCase {
    const char* name;
    int mode;
    const char* addr;
    // For rw, 0 is either direction, 1 read and 2 write; for the acknowledge entries, 0 is don't
    // care, 1 ACK and 2 NACK. Address 50h shifts to A0h: with either direction the mask is FEh,
    // with read the byte is A1h and the mask FFh.
    int rw, addrAck;
    // An X leaves its digit out of the comparison: 1Xh is stored as 10h with mask F0h. The data is
    // right-aligned, so the last byte in use lies in record byte 12 and its mask in byte 16.
    const char* data[4];
    // Record byte 17 has the care bits in its upper half and the values in its lower half, with
    // the last byte in use at bit 0. The entries {1, 0, 0, 2} over four bytes give 91h: care for
    // the first and last byte, and value 1 (NACK) for the last.
    int dataAck[4];
    // A fixed offset sets bit 7 of the flag byte, and record byte 8 becomes the offset plus the
    // number of data bytes, 5 + 1 = 6 in the table.
    bool fixed;
    int offset;
    // False inverts the match: bit 2 of the flag byte for the address, bit 3 for the data. Both
    // together with kind 1 give 0Dh.
    bool addrEqual, dataEqual;
    const char* bytes;    // the 18 record bytes
    const char* addrBack; // the address text read back (null: as entered)
};

// Bytes: 0 flags, 1-3 address, 4-6 address care, 7 address ack, 8 offset + n,
// 9-12 data, 13-16 data care, 17 data ack care | value.
const CondCase kCond[] = {
    {"7-bit read",
     0,
     "50h",
     1,
     0,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "01 A1 00 00 FF 00 00 00 00 00000000 00000000 00",
     nullptr},
    {"7-bit any R/W",
     0,
     "50h",
     0,
     0,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "01 A0 00 00 FE 00 00 00 00 00000000 00000000 00",
     nullptr},
    {"any address, NACK",
     0,
     "XXh",
     0,
     2,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "01 00 00 00 00 00 00 11 00 00000000 00000000 00",
     nullptr},
    {"10-bit write",
     2,
     "3FFh",
     2,
     1,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "02 F6 FF 00 FF FF 00 10 00 00000000 00000000 00",
     nullptr},
    {"10-bit any R/W",
     2,
     "3FFh",
     0,
     0,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "02 F6 FF 00 FE FF 00 00 00 00000000 00000000 00",
     nullptr},
    {"8-bit byte",
     1,
     "A1h",
     2,
     0,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     false,
     0,
     true,
     true,
     "01 A1 00 00 FF 00 00 00 00 00000000 00000000 00",
     nullptr},
    {"first data byte at offset 5",
     0,
     "XXh",
     0,
     0,
     {"12h", "XXh", "XXh", "XXh"},
     {0, 0, 0, 0},
     true,
     5,
     true,
     true,
     "81 00 00 00 00 00 00 00 06 00000012 000000FF 00",
     nullptr},
    {"NACK on the third byte only",
     0,
     "XXh",
     0,
     0,
     {"XXh", "XXh", "XXh", "XXh"},
     {0, 0, 2, 0},
     false,
     0,
     true,
     true,
     "01 00 00 00 00 00 00 00 03 00000000 00000000 11",
     nullptr},
    {"four bytes, inverted",
     0,
     "1010XXXb",
     0,
     0,
     {"01h", "02h", "1Xh", "4h"},
     {1, 0, 0, 2},
     false,
     0,
     false,
     false,
     "0D A0 00 00 F0 00 00 00 04 01021004 FFFFF0FF 91",
     "1010XXXb"},
    {"two bytes, second with ACK",
     0,
     "XXh",
     0,
     0,
     {"XXh", "0Fh", "XXh", "XXh"},
     {0, 1, 0, 0},
     false,
     0,
     true,
     true,
     "01 00 00 00 00 00 00 00 02 0000000F 000000FF 10",
     nullptr},
};

TEST(I2CTrigObj, DataEndPastByte255StaysAt255) {
    const struct {
        int offset;
        const char* data[2];
        quint8 byte8;
    } rows[] = {{254, {"12h", "XXh"}, 0xFF},
                {255, {"12h", "XXh"}, 0xFF},
                {254, {"12h", "34h"}, 0xFF},
                {200, {"12h", "34h"}, 202}};
    // Byte 8 is the offset plus the byte count, limited to 255. Offset 254 with two bytes would be
    // 256, which wraps to 0 in eight bits; 200 with two bytes stays at 202.
    for (const auto& r : rows) {
        TRIG t = blockAt(200000000);
        I2C_TrigObj o(0, 0);
        o.storeData(0, r.data[0], 0);
        o.storeData(1, r.data[1], 0);
        o.fFixedOffset = true;
        o.i8Offset = quint8(r.offset);
        ASSERT_TRUE(o.encode(true, &t));
        // QByteArray holds char, which may be signed, so the expected byte is cast to the same
        // type; otherwise FFh could compare as -1 against 255.
        EXPECT_EQ(record(t, 0)[8], char(r.byte8)) << r.offset << " " << r.data[1];
    }
}

TEST(I2CTrigObj, ConditionRecords) {
    for (const CondCase& c : kCond) {
        SCOPED_TRACE(c.name);
        TRIG t = blockAt(200000000);
        const int i = 3;
        {
            I2C_TrigObj o(i, i);
            o.storeAddress(c.mode, c.addr, c.rw);
            o.storeAddressAck(c.addrAck);
            for (int j = 0; j < 4; ++j)
                o.storeData(j, c.data[j], c.dataAck[j]);
            o.fFixedOffset = c.fixed;
            o.i8Offset = quint8(c.fixed ? c.offset : 0);
            o.fAddrEqual = c.addrEqual;
            o.fDataEqual = c.dataEqual;
            // Marks the condition as in use, which encode turns into bit 3 of conditionSetFlags.
            o.setSet(true);
            ASSERT_TRUE(o.encode(true, &t));
        }
        EXPECT_EQ(record(t, i).toHex(' ').toUpper(), sxatest::hexBytes(c.bytes).toHex(' ').toUpper());
        // The mode and the offset are also kept in one byte per condition, at 118 + i and 126 + i,
        // outside the record.
        EXPECT_EQ(t.bytes()[118 + i], c.mode);
        EXPECT_EQ(t.bytes()[126 + i], c.fixed ? c.offset : 0);
        EXPECT_EQ(t.clause.conditionSetFlags, 1 << i);
        EXPECT_EQ(record(t, 2), QByteArray(kI2CCondSize, '\0')); // neighbours untouched

        // Read back, the controls show what was entered.
        I2C_TrigObj back(i, i);
        ASSERT_TRUE(back.encode(false, &t));
        QByteArray text;
        // 7 is no valid choice, so it reveals whether loadAddress wrote to rw. In 8-bit mode it
        // does not, because the R/W bit is part of the entered byte.
        int rw = 7;
        EXPECT_EQ(back.loadAddress(&text, &rw), c.mode);
        EXPECT_EQ(text, QByteArray(c.addrBack ? c.addrBack : c.addr));
        EXPECT_EQ(rw, c.mode == 1 ? 7 : c.rw);
        EXPECT_EQ(back.addressAckIndex(), c.addrAck);
        for (int j = 0; j < 4; ++j) {
            // Read-back text has two digits and a small h, so the entered text is brought to that
            // form first: 4h becomes 04h.
            EXPECT_EQ(back.dataText(j),
                      QByteArray(c.data[j]).toUpper().replace('H', 'h').rightJustified(3, '0'))
                << j;
            EXPECT_EQ(back.dataAckIndex(j), c.dataAck[j]) << j;
        }
        EXPECT_EQ(back.fAddrEqual, c.addrEqual);
        EXPECT_EQ(back.fDataEqual, c.dataEqual);
        EXPECT_TRUE(back.isSet());
    }
}

TEST(I2CTrigObj, RecordsFromFilesAreBounded) {
    TRIG t = blockAt(200000000);
    quint8* r = t.bytes() + kI2CCondOffset + kI2CCondSize * 7;
    // Loading is not free of side effects: it clears bits 5 and 6 in the block itself. The block
    // keeps kind 3 while the object limits it to 2.
    r[0] = 0x63; // kind 3, bits 5 and 6 set
    r[7] = 0x75; // ack fields 5 and 7
    t.bytes()[118 + 7] = 9;
    // Just the low four bits are taken, one for each data byte, so F5h is read as 05h.
    t.bytes()[134 + 7] = 0xF5;
    r[8] = 200; // offset 0: no count to undo
    I2C_TrigObj o(7, 7);
    ASSERT_TRUE(o.encode(false, &t));
    EXPECT_EQ(r[0], 0x03); // bits 5 and 6 cleared in the block
    EXPECT_EQ(o.i8Kind, 2);
    EXPECT_EQ(o.i8AckValue, 1);
    EXPECT_EQ(o.i8AckMask, 1);
    EXPECT_EQ(o.i8AddrMode, I2C_TrigObj::Mode10Bit);
    EXPECT_EQ(o.i8DataAckValue, 0x05);
    // Valid indices are 0 to 7, and encode refuses others in both directions.
    I2C_TrigObj outside(8, 8); // only eight records
    EXPECT_FALSE(outside.encode(true, &t));
    EXPECT_FALSE(outside.encode(false, &t));
}

TEST(I2CClause, SettingsBlockAcrossRates) {
    const struct {
        quint64 rate;
        // The model's 160 units of 5 ns become 80 ticks of 10 ns at 100 MHz, and reading doubles
        // them back to 160. At 150 MHz the 5 ns units are stored unscaled.
        quint16 limit; // tSU;STA 800 ns = 160 in 5 ns
        quint16 readBack;
        // 166 at 150 MHz is 1000 / 6, with the tick of 6.67 ns cut to whole nanoseconds.
        quint32 ticks; // a 1000 ns time-out
    } rows[] = {
        {200000000, 160, 160, 200}, {100000000, 80, 160, 100},
        {150000000, 160, 160, 166}, {400000000, 0, 0, 250}, // limits not written above 200 MHz; 4 ns ticks
        {0, 160, 160, 200},                                 // no rate: 200 MHz
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rate);
        TRIG t = blockAt(r.rate);
        I2C_ClauseStruct m(&t);
        m.i16Timing[0] = 160;
        m.i16Timing[7] = 20;
        m.fTimingViolation = true;
        m.fStart = m.fNack = true;
        m.clkStretch.fTimeoutCheck = true;
        m.clkStretch.uiTimeoutNs = 1000;
        m.fClkStretching = true;
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        const quint8* b = m.block().bytes();
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 347), r.limit);
        // Start is 20h and NACK 02h. Byte 345 has the timing-violation bit, which is set even at
        // 400 MHz, where the limits themselves are 0.
        EXPECT_EQ(b[344], 0x22);
        EXPECT_EQ(b[345], 0x20);
        EXPECT_EQ(b[113], 1);
        // The time-out is stored in nanoseconds here and in ticks at 340. The first does not
        // depend on the rate, so 1000 reads back exactly even where the tick count was rounded.
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 114), 1000u);
        // The count occupies the upper 24 bits, and 50h is the time-out check, bits 4 and 6.
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 340), r.ticks << 8 | 0x50);
        EXPECT_TRUE(m.block().flags & kTrigFlagProtocol);
        EXPECT_EQ(m.block().headerWord, 100);

        I2C_ClauseStruct back(&m.block());
        back.encodeProtocol(false);
        EXPECT_EQ(back.i16Timing[0], r.readBack);
        EXPECT_TRUE(back.fTimingViolation && back.fStart && back.fNack && !back.fAck);
        EXPECT_TRUE(back.clkStretch.fTimeoutCheck);
        EXPECT_EQ(back.clkStretch.uiTimeoutNs, 1000u);
        EXPECT_TRUE(back.isClauseSet());
    }
}

TEST(I2CClause, ClockStretchWord) {
    const struct {
        bool stretch, timeout, violation;
        quint32 word; // from a previous word of 0x00001207
    } rows[] = {
        {false, false, true, 0x0000128F},  // violation: bits 3 and 7
        {true, false, false, 0x000012A7},  // stretching: bits 5 and 7
        {false, false, false, 0x00001207}, // all off: bits 3-7 clear, old count kept
        {true, true, true, 0x0000C8FF},    // 1000 ns in 5 ns ticks
    };
    for (const auto& r : rows) {
        TRIG t = blockAt(200000000);
        // The seed carries an old count of 12h, check bits 4 to 7 and the low three bits. The low
        // three survive in each row, and the count is replaced only when the time-out check is on.
        qToLittleEndian<quint32>(0x000012F7, t.bytes() + 340);
        I2C_ClauseStruct m(&t);
        m.clkStretch = {r.stretch, r.timeout, r.violation, 1000};
        m.encodeProtocol(true);
        EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 340), r.word);
    }
    // A time-out beyond 24 bits of ticks saturates.
    TRIG t = blockAt(200000000);
    I2C_ClauseStruct m(&t);
    // FFFFFFFFh ns at 5 ns would be 858993459 ticks, far above the 16777215 that 24 bits hold.
    m.clkStretch = {false, true, false, 0xFFFFFFFF};
    m.encodeProtocol(true);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 340) >> 8, 0xFFFFFFu);
}

TEST(I2CClause, ChannelsDefaultsAndCommand) {
    TRIG t;
    I2C_ClauseStruct::writeDefaults(&t, false);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes()), 0x006504F0u);
    EXPECT_EQ(t.bytes()[344], 0x20);
    // The defaults leave the protocol flag clear; encodeProtocol(true) is what sets it.
    EXPECT_FALSE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 333), 1u);

    TRIG from;
    const qint16 ch[2] = {6, 7};
    I2C_ClauseStruct::writeDefaultsFrom(&from, ch, true);
    EXPECT_EQ(from.bytes()[328], 1);
    EXPECT_EQ(from.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(qFromLittleEndian<quint32>(from.bytes() + 329), 6u);

    // The command on a fixture block: conditions, settings and header.
    TRIG b = blockAt(100000000);
    I2C_ClauseStruct m(&b);
    m.setChannel(0, 3);
    m.setChannel(1, 17);
    // There are just two lines, 0 for SCL and 1 for SDA. Setting index 2 has no effect on them,
    // and reading it gives -1.
    m.setChannel(2, 9);
    EXPECT_EQ(m.channel(2), -1);
    EXPECT_EQ(m.channel(1), 17);
    m.condition(0)->storeAddress(0, "50h", 1);
    m.condition(0)->setSet(true);
    m.condition(0)->setOwnerState(0);
    m.fStart = true;
    m.clkStretch = {false, true, false, 1000};
    m.setStartAndTriggerState(0, 0);
    m.setTriggerFlag(0);
    m.encodeProtocol(true);
    // The settings reach b through this copy, so it has to follow encodeProtocol and come before
    // the comparison of the command with b's bytes.
    m.copyTrigOut(&b);
    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(m.buildCommand(&b, &channels));
    const QByteArray c(reinterpret_cast<const char*>(cmd.get()), kI2CCommandSize);
    // A mask covers channels 0 to 15, so 17 leaves SDA's mask at 0, yet the channel list still
    // reports it.
    EXPECT_EQ(c.left(4).toHex(), QByteArray("08000000")); // SCL 3; SDA 17 has no mask
    EXPECT_EQ(channels, (QList<int>{3, 17}));
    // The command holds the packed states at 20 to 108, block bytes 337 to 362 at 109 to 134, and
    // eight 18-byte records from 135, which ends it at 135 + 144 = 279.
    EXPECT_EQ(c.mid(109, 26), QByteArray(reinterpret_cast<const char*>(b.bytes()) + 337, 26));
    EXPECT_EQ(c.mid(135 + 0, 3).toHex(), QByteArray("01a100"));
    // Low byte first this is 00006450h: count 64h = 100, check bits 50h.
    EXPECT_EQ(c.mid(112, 4).toHex(), QByteArray("50640000")); // 1000 ns in 10 ns ticks
    quint8 packed[89];
    packStateMachine(b.bytes() + 240, packed);
    EXPECT_EQ(c.mid(20, 89), QByteArray(reinterpret_cast<const char*>(packed), 89));

    // The rate changed after the dialog: the tick count follows.
    m.block().sampleRate = 200000000;
    std::unique_ptr<quint8[]> again(m.buildCommand(&b, nullptr));
    EXPECT_EQ(qFromLittleEndian<quint32>(again.get() + 112) >> 8, 200u);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.bytes() + 340) >> 8, 200u);

    // The dedicated port.
    m.fI2CPort = true;
    std::unique_ptr<quint8[]> port(m.buildCommand(&b, &channels));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(port.get()), 4).toHex(), QByteArray("00400080"));
    EXPECT_EQ(channels, (QList<int>{14, 15}));
}

// The capture controller's channel list ends at the first -1: an entry
// after it is never read, and a line it does not give keeps its default.
TEST(I2CClause, DefaultsFromAChannelListStopAtItsEnd) {
    // The list none has a single element, so looking for an SDA entry after its -1 would read past
    // the array.
    const qint16 two[2] = {6, 3}, one[2] = {5, -1}, none[1] = {-1};
    const struct {
        const char* name;
        const qint16* list;
        quint32 scl, sda;
    } cases[] = {
        {"two channels", two, 6, 3},
        {"one channel", one, 5, 1},
        {"an empty list of one entry", none, 0, 1},
        {"no list", nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        TRIG t;
        // With a 5Ah background, a default of 0 or 1 shows that the field was really written.
        std::memset(&t, 0x5A, sizeof t);
        I2C_ClauseStruct::writeDefaultsFrom(&t, c.list, false);
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 329), c.scl) << c.name;
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 333), c.sda) << c.name;
        EXPECT_EQ(t.bytes()[328], 0) << c.name;
    }
}

} // namespace
