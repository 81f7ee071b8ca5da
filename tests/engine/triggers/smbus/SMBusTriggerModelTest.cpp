// The SMBus trigger's engine: the 18-byte condition record with its
// right-aligned data bytes and back, the host bytes of the editor, the
// settings with the clock-stretch word across sample rates, the 279-byte
// command on the LA channels and the dedicated port, and the default blocks.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "engine/triggers/smbus/SMBus_ClauseStruct.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

// The rate goes in after initTriggerBlock, so the initialisation cannot overwrite it.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

// The records lie one behind the other, so record i starts kSMBusCondSize * i bytes after the
// first.
QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kSMBusCondOffset + kSMBusCondSize * i,
                      kSMBusCondSize);
}

// Both sides of a comparison pass through this, so spacing and letter case never cause a mismatch
// and a failure prints readable bytes.
QByteArray hex(const QByteArray& b) {
    return b.toHex(' ').toUpper();
}

// The read-back data has fields of its own because encoding can lose bytes. With n the number of
// data bytes up to the last one compared by mask or acknowledge, the first n are stored
// right-aligned in four places. For n = 3 the data 11 22 33 44 becomes 00 11 22 33 and reads back
// as 11 22 33 00.
struct RecordCase {
    const char* name;
    // Some bits of the two bytes survive the encode. 0x7C in byte 0 keeps bits 2 to 4 (0x1C) and
    // loses bits 5 and 6; the fixed-offset bit 0x80 and the count 2 then make it 0x9E. Byte 7
    // keeps its 0x88.
    quint8 pre0, pre7; // record bytes 0 and 7 before the encode
    // Care and nack share record byte 7, care in the high nibble: 3 and 2 are stored as 0x32.
    quint8 header, addr, addrMask, cmd, cmdMask, ackCare, nack;
    quint8 data[4], mask[4];
    // Data byte 1 is bit 3 of each nibble, and both nibbles shift right by 4 - n along with the
    // data. For byte 3 alone, 0x2 and 0x2 with n = 3 become 1 and 1, stored as 0x11.
    quint8 dataAckCare, dataNack;
    bool fixed;
    // Record byte 8 is offset + n, limited to 255: 2 + 4 gives 6, 251 + 4 gives exactly 255, and
    // 253 + 4 would be 257 and stays at 255.
    quint8 offset;
    const char* bytes;  // the 18 record bytes
    // The decode takes n back as byte 8 minus the offset. At offset 253 that is 255 - 253 = 2, so
    // just the last two stored bytes, 3 and 4, return and move to the front.
    quint8 dataBack[4]; // data bytes read back
    quint8 maskBack[4];
};

// Bytes: 0 flags, 1-3 address, command, extended command, 4-6 their masks,
// 7 acks, 8 offset + n, 9-12 data, 13-16 data masks, 17 data ack care | nack.
const RecordCase kRecords[] = {
    {"no data compared: n 0, bytes as stored; unwritten bits kept",
     0x7C,
     0x88,
     2,
     0xA0,
     0xFE,
     0,
     0,
     0,
     0,
     {0x11, 0x22, 0x33, 0x44},
     {0, 0, 0, 0},
     0,
     0,
     true,
     5,
     "9E A0 00 00 FE 00 00 88 05 11 22 33 44 00 00 00 00 00",
     {0x11, 0x22, 0x33, 0x44},
     {0, 0, 0, 0}},
    {"data byte 2 only: n 2, right-aligned",
     0,
     0,
     2,
     0xA1,
     0xFF,
     0x12,
     0xFF,
     3,
     2,
     {0x00, 0xAB, 0, 0},
     {0, 0xFF, 0, 0},
     0,
     0,
     false,
     0,
     "02 A1 12 00 FF FF 00 32 02 00 00 00 AB 00 00 00 FF 00",
     {0x00, 0xAB, 0, 0},
     {0, 0xFF, 0, 0}},
    {"only the ack of data byte 3: n 3, nibbles shift by 1",
     0x60,
     0,
     2,
     0,
     0,
     0,
     0,
     0,
     0,
     {0x11, 0x22, 0x33, 0x44},
     {0, 0, 0, 0},
     0x2,
     0x2,
     false,
     0,
     "02 00 00 00 00 00 00 00 03 00 11 22 33 00 00 00 00 11",
     {0x11, 0x22, 0x33, 0},
     {0, 0, 0, 0}},
    {"all four at a fixed offset: n 4, nothing moves",
     0,
     0,
     2,
     0x16,
     0xFE,
     0x05,
     0xF0,
     1,
     1,
     {1, 2, 3, 4},
     {0xFF, 0x0F, 0xF0, 0xFF},
     0xF,
     0x5,
     true,
     2,
     "82 16 05 00 FE F0 00 11 06 01 02 03 04 FF 0F F0 FF F5",
     {1, 2, 3, 4},
     {0xFF, 0x0F, 0xF0, 0xFF}},
    {"last data byte at 255: byte 8 reaches it",
     0,
     0,
     2,
     0x16,
     0xFE,
     0x05,
     0xF0,
     1,
     1,
     {1, 2, 3, 4},
     {0xFF, 0x0F, 0xF0, 0xFF},
     0xF,
     0x5,
     true,
     251,
     "82 16 05 00 FE F0 00 11 FF 01 02 03 04 FF 0F F0 FF F5",
     {1, 2, 3, 4},
     {0xFF, 0x0F, 0xF0, 0xFF}},
    {"data past byte 255: byte 8 stays at 255, not wrapped to 1",
     0,
     0,
     2,
     0x16,
     0xFE,
     0x05,
     0xF0,
     1,
     1,
     {1, 2, 3, 4},
     {0xFF, 0x0F, 0xF0, 0xFF},
     0xF,
     0x5,
     true,
     253,
     "82 16 05 00 FE F0 00 11 FF 01 02 03 04 FF 0F F0 FF F5",
     {3, 4, 0, 0}, // read back as the two bytes up to 255
     {0xF0, 0xFF, 0, 0}},
};

TEST(SMBusTriggerModel, ConditionRecordsAndBack) {
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        TRIG t = blockAt(100000000);
        // An index other than 0 also checks the distance between the records.
        const int i = 5;
        t.bytes()[kSMBusCondOffset + kSMBusCondSize * i] = c.pre0;
        t.bytes()[kSMBusCondOffset + kSMBusCondSize * i + 7] = c.pre7;
        SMBus_TrigObj o(i, i);
        o.ucHeaderCount = c.header;
        o.ucAddr = c.addr;
        o.ucAddrMask = c.addrMask;
        o.ucCmd = c.cmd;
        o.ucCmdMask = c.cmdMask;
        o.ucAckCare = c.ackCare;
        o.ucNackBits = c.nack;
        std::memcpy(o.aucData, c.data, 4);
        std::memcpy(o.aucDataMask, c.mask, 4);
        o.ucDataAckCare = c.dataAckCare;
        o.ucDataNack = c.dataNack;
        o.fFixedOffset = c.fixed;
        o.ucOffset = c.offset;
        // encode(true) writes the condition into the block and encode(false) reads it; the decode
        // below uses a fresh object, so no value can be left over from this one.
        ASSERT_TRUE(o.encode(true, &t));
        EXPECT_EQ(hex(record(t, i)), hex(sxatest::hexBytes(c.bytes)));

        SMBus_TrigObj back(i, i);
        ASSERT_TRUE(back.encode(false, &t));
        EXPECT_EQ(back.ucHeaderCount, c.header);
        EXPECT_EQ(back.ucAddr, c.addr);
        EXPECT_EQ(back.ucAddrMask, c.addrMask);
        EXPECT_EQ(back.ucCmd, c.cmd);
        EXPECT_EQ(back.ucCmdMask, c.cmdMask);
        EXPECT_EQ(back.ucAckCare, c.ackCare);
        EXPECT_EQ(back.ucNackBits, c.nack);
        EXPECT_EQ(back.fFixedOffset, c.fixed);
        EXPECT_EQ(back.ucOffset, c.offset);
        EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(back.aucData), 4)),
                  hex(QByteArray(reinterpret_cast<const char*>(c.dataBack), 4)));
        EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(back.aucDataMask), 4)),
                  hex(QByteArray(reinterpret_cast<const char*>(c.maskBack), 4)));
    }
}

// Beside its record a condition keeps editor state in host bytes of the block. The byte positions
// checked here are those of condition 3.
TEST(SMBusTriggerModel, HostBytesOfTheEditorAndBoundsFromFiles) {
    TRIG t = blockAt(100000000);
    t.clause.sampleRateCopy = 0x1122334455667788ull;
    SMBus_TrigObj o(3, 3);
    o.ucOffset = 7;
    o.fFreeCommand = true;
    o.usCmdIndex = 0x8B;
    o.ucDataNackUi = 0x4;
    o.ucDataAckCareUi = 0xC;
    o.setSet(true);
    ASSERT_TRUE(o.encode(true, &t));
    const quint8* b = t.bytes();
    EXPECT_EQ(b[123], 7);
    EXPECT_EQ(b[131], 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 142), 0x8B);
    EXPECT_EQ(b[155], 0x4);
    EXPECT_EQ(b[163], 0xC);
    // One bit per condition marks it as in use; condition 3 is bit 3, which is 0x08.
    EXPECT_EQ(b[231], 0x08);
    // The rate copy is part of the same block and must not be touched by the host bytes.
    EXPECT_EQ(t.clause.sampleRateCopy, 0x1122334455667788ull);

    SMBus_TrigObj back(3, 3);
    back.encode(false, &t);
    EXPECT_TRUE(back.isSet());
    EXPECT_TRUE(back.fFreeCommand);
    EXPECT_EQ(back.usCmdIndex, 0x8B);
    EXPECT_EQ(back.ucDataNackUi, 0x4);
    EXPECT_EQ(back.ucDataAckCareUi, 0xC);

    // A damaged block: a command index past the codes, a byte 8 below the
    // offset (the data bytes stay as stored).
    qToLittleEndian<quint16>(0xFFFF, t.bytes() + 142);
    quint8* r = t.bytes() + kSMBusCondOffset + kSMBusCondSize * 3;
    // The offset is still 7 from the encode above, so 2 - 7 would give a negative byte count. The
    // decode must not shift by it.
    r[8] = 2;
    // Four data bytes followed by their four masks, record bytes 9 to 16.
    const QByteArray stored(reinterpret_cast<const char*>(r) + 9, 8);
    back.encode(false, &t);
    // 0xFFFF is limited to the highest byte code.
    EXPECT_EQ(back.usCmdIndex, 255);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.aucData), 4), stored.left(4));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.aucDataMask), 4), stored.mid(4));
}

// Bytes that hold foreign bits are filled beforehand, so the encode has to merge its own bits in
// rather than overwrite. The results are read from m.block(), the block the model holds.
TEST(SMBusTriggerModel, SettingsEncodeAndDecode) {
    TRIG t = blockAt(100000000);
    t.bytes()[340] = 0x07; // bits 0-2 are not the model's
    t.bytes()[344] = 0xC1; // bits 0 and 7 kept, 6 cleared
    t.bytes()[345] = 0x7F; // bits 0-4 kept, 5 and 6 cleared
    SMBus_ClauseStruct m(&t);
    m.fStart = m.fStop = m.fNack = true;
    m.fCheckPec = true;
    m.clkStretch.fClkStretchTrig = true;
    m.clkStretch.fTimeoutCheck = true;
    m.clkStretch.uiTimeoutNs = 1000;
    m.fClkStretching = true;
    m.fI2cPort = true;
    m.ucMainProtocol = 2;
    m.ucSubProtocol = 1;
    ASSERT_TRUE(m.encodeProtocol(true));
    const quint8* b = m.block().bytes();
    EXPECT_EQ(b[113], 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 114), 1000u);
    EXPECT_EQ(b[118], 2);
    EXPECT_EQ(b[119], 1);
    EXPECT_EQ(b[328], 1);
    // 1000 ns at 10 ns a sample: 100 ticks.
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 340), 100u << 8 | 0xF0 | 0x07);
    EXPECT_EQ(b[344], 0x81 | 0x20 | 0x08 | 0x02);
    // 0x7F keeps its low five bits, 0x1F, and bit 7 is added, which gives 0x9F.
    EXPECT_EQ(b[345], 0x80 | 0x1F);
    EXPECT_TRUE(m.block().flags & 1);

    SMBus_ClauseStruct back(&m.block());
    back.encodeProtocol(false);
    EXPECT_TRUE(back.fStart && back.fStop && back.fNack && back.fCheckPec);
    EXPECT_FALSE(back.fAck || back.fRepeatStart);
    EXPECT_TRUE(back.clkStretch.fClkStretchTrig && back.clkStretch.fTimeoutCheck);
    EXPECT_FALSE(back.clkStretch.fViolationCheck);
    EXPECT_EQ(back.clkStretch.uiTimeoutNs, 1000u);
    EXPECT_TRUE(back.fClkStretching && back.fI2cPort);
    EXPECT_EQ(back.ucMainProtocol, 2);
    EXPECT_EQ(back.ucSubProtocol, 1);
    EXPECT_TRUE(back.isClauseSet());

    // Indexes from a damaged file read as "SMBus" and "DDR4"; the last ones
    // of each list still read as themselves.
    TRIG bad = m.block();
    bad.bytes()[118] = 9;
    bad.bytes()[119] = 200;
    SMBus_ClauseStruct fromFile(&bad);
    fromFile.encodeProtocol(false);
    EXPECT_EQ(fromFile.ucMainProtocol, 0);
    EXPECT_EQ(fromFile.ucSubProtocol, 0);
    // The upper ends of both ranges, so a limit set one too low would show here.
    bad.bytes()[118] = 2;
    bad.bytes()[119] = 4;
    SMBus_ClauseStruct last(&bad);
    last.encodeProtocol(false);
    EXPECT_EQ(last.ucMainProtocol, 2);
    EXPECT_EQ(last.ucSubProtocol, 4);
}

// The ticks are the time-out divided by the sample period, placed from bit 8 up: 1000 ns at 5 ns a
// sample is 200. Fractions are dropped, as 67108860 ns at 1000 ns a sample gives 67108. The field
// has 24 bits, so 0xFFFFFFFF ns at 5 ns exceeds it and is held at 0xFFFFFF.
TEST(SMBusTriggerModel, ClockStretchWordAcrossRates) {
    struct Case {
        quint64 rate;
        quint32 timeoutNs;
        bool timeoutCheck, violation;
        quint32 word; // from 0x00000007
    };
    const Case cases[] = {
        {100000000, 1000, true, false, 100u << 8 | 0x57},
        {200000000, 1000, true, false, 200u << 8 | 0x57},
        {400000000, 1000, true, false, 250u << 8 | 0x57}, // 4 ns above 200 MHz
        {1000000, 67108860, true, true, 67108u << 8 | 0xDF},
        {0, 1000, true, false, 50u << 8 | 0x57},           // a rate of 0 takes the default 20 ns
        {200000000, 0xFFFFFFFF, true, false, 0xFFFFFF57u}, // saturates, no wrap
        {100000000, 1000, false, true, 0x8F},              // no time-out check: ticks untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.timeoutNs << " ns");
        ClkStretchSettings s;
        s.fTimeoutCheck = c.timeoutCheck;
        s.fViolationCheck = c.violation;
        s.uiTimeoutNs = c.timeoutNs;
        // The 0x07 passed in is the old word; its low three bits have to come through in every
        // case.
        EXPECT_EQ(SMBusFamilyClause::stretchWord(0x07, s, c.rate), c.word);
    }
}

// The command of a block whose bytes all differ, so every copy shows where
// it came from.
TRIG patternedBlock(quint32 scl, quint32 sda, quint8 port) {
    TRIG t;
    // Steps of 7 repeat only after 256 bytes, so a copy taken from a slightly wrong place cannot
    // match by chance.
    for (size_t k = 0; k < sizeof t; ++k)
        t.bytes()[k] = quint8(k * 7 + 3);
    // The pattern also ran over the header, so the block size has to be put back.
    t.blockSize = kTrigBlockSize;
    qToLittleEndian<quint32>(scl, t.bytes() + 329);
    qToLittleEndian<quint32>(sda, t.bytes() + 333);
    t.bytes()[328] = port;
    qToLittleEndian<quint32>(0, t.bytes() + 340); // no time-out refresh
    return t;
}

// Both SMBus-family models build the same command from the same block.
template <class Model> void checkCommands() {
    // The 279 bytes are made up of 4 for the channel header, 16 zeros, 89 for the packed state
    // machine and 170 copied from the block.
    EXPECT_EQ(Model::commandSize(), 279);
    struct Case {
        quint32 scl, sda;
        bool port;
        // Two 16-bit little-endian masks, SCL before SDA: channels 3 and 5 give 0x0008 and 0x0020.
        // The port uses channels 14 and 15 whatever the block names, so 0x4000 and 0x8000. Channel
        // 16 has no bit in a 16-bit mask and leaves it zero, yet it is still reported in the
        // channel list.
        const char* header;
        QList<int> channels;
    };
    const Case cases[] = {
        {3, 5, false, "08 00 20 00", {3, 5}},
        {3, 5, true, "00 40 00 80", {14, 15}},
        {16, 0, false, "00 00 01 00", {16, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        TRIG t = patternedBlock(c.scl, c.sda, c.port);
        Model m(&t);
        // Loads the model from the block; the channel numbers below are read from what it decoded.
        // They are the stored LA channels even when the port is selected, and an index past the
        // two lines gives -1.
        m.encodeProtocol(false);
        EXPECT_EQ(m.channel(0), int(c.scl));
        EXPECT_EQ(m.channel(1), int(c.sda));
        EXPECT_EQ(m.channel(2), -1);
        QList<int> channels;
        const TRIG before = t;
        quint8* cmd = m.buildCommand(&t, &channels);
        ASSERT_NE(cmd, nullptr);
        const QByteArray got(reinterpret_cast<const char*>(cmd), 279);
        // buildCommand hands over a new array, which is released as soon as its bytes have been
        // copied.
        delete[] cmd;
        EXPECT_EQ(hex(got.left(4)), hex(sxatest::hexBytes(c.header)));
        EXPECT_EQ(got.mid(4, 16), QByteArray(16, '\0'));
        quint8 packed[kPackedStateMachineSize];
        packStateMachine(t.bytes() + 240, packed);
        EXPECT_EQ(got.mid(20, 89), QByteArray(reinterpret_cast<const char*>(packed), 89));
        // These 170 bytes start at block byte 337, so the clock-stretch word at 340 lies at byte
        // 112 of the command.
        EXPECT_EQ(got.mid(109), QByteArray(reinterpret_cast<const char*>(t.bytes()) + 337, 170));
        EXPECT_EQ(channels, c.channels);
        // With the word at 340 zero there are no ticks to renew, so building the command must
        // leave the caller's block unchanged.
        EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);
        // The mapping the capture side shows for the dedicated port.
        EXPECT_EQ(m.isPortMapping(), c.port);
        EXPECT_EQ(Model::portNames(), QStringList({"SCL", "SDA"}));
        EXPECT_EQ(Model::channelMapBegin(), 14);
    }
}

TEST(SMBusTriggerModel, CommandOnLaChannelsAndDedicatedPort) {
    {
        SCOPED_TRACE("SMBus");
        checkCommands<SMBus_ClauseStruct>();
    }
    {
        SCOPED_TRACE("PMBus");
        checkCommands<PMBus_ClauseStruct>();
    }
}

// buildCommand takes the time-out and the rate from the model but writes the renewed ticks into
// the block it is given. At 5 ns a sample 1000 ns is 200 ticks, so a stored 100 is replaced.
TEST(SMBusTriggerModel, CommandRefreshesOnlyTheTimeoutTicks) {
    // The dialog encoded 1000 ns at 100 MHz; the model's rate is now 200 MHz.
    TRIG model = blockAt(200000000);
    SMBus_ClauseStruct m(&model);
    m.clkStretch.uiTimeoutNs = 1000;
    struct Case {
        const char* name;
        // Bit 4 of the word is the time-out check. 0x57 has it set and 0x47 does not, so in the
        // last case the old 100 ticks stay.
        quint32 word, after;
    };
    const Case cases[] = {
        {"stale ticks", 100u << 8 | 0x57, 200u << 8 | 0x57},
        {"ticks that match", 200u << 8 | 0x57, 200u << 8 | 0x57},
        {"no time-out check", 100u << 8 | 0x47, 100u << 8 | 0x47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG caller = patternedBlock(1, 2, 0);
        qToLittleEndian<quint32>(c.word, caller.bytes() + 340);
        TRIG expected = caller;
        qToLittleEndian<quint32>(c.after, expected.bytes() + 340);
        // Only the effect on the block matters here, so the command is discarded and no channel
        // list is asked for.
        delete[] m.buildCommand(&caller, nullptr);
        // The whole block is compared, so a change to any byte outside the tick field fails the
        // case.
        EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(caller.bytes()), sizeof caller)),
                  hex(QByteArray(reinterpret_cast<const char*>(expected.bytes()), sizeof expected)));
    }
}

TEST(SMBusTriggerModel, DefaultBlocks) {
    // The expected block starts as zeros and gets just the values that differ from zero.
    std::vector<quint8> e(sizeof(TRIG), 0);
    qToLittleEndian<quint32>(0x006504F0, e.data());
    qToLittleEndian<quint64>(200000000, e.data() + 232);
    qToLittleEndian<quint32>(2, e.data() + 329);
    qToLittleEndian<quint32>(3, e.data() + 333);
    e[344] = 0x20;
    TRIG t;
    // Filling with 0xEE first makes each byte the defaults fail to write show up against the
    // expected zeros.
    std::memset(&t, 0xEE, sizeof t);
    const quint16 channels[2] = {2, 3};
    SMBus_ClauseStruct::writeProtocolDefaults(&t, channels, false);
    EXPECT_EQ(std::memcmp(t.bytes(), e.data(), e.size()), 0);

    // The rate 200000000 fits in the lower four of its eight bytes, so clearing these makes the
    // whole value 0. The second block also differs in its channels, 0 and 1, and in the port byte.
    e[232 + 0] = e[232 + 1] = e[232 + 2] = e[232 + 3] = 0;
    qToLittleEndian<quint32>(0, e.data() + 329);
    qToLittleEndian<quint32>(1, e.data() + 333);
    e[328] = 1;
    std::memset(&t, 0xEE, sizeof t);
    SMBus_ClauseStruct::writeDefaults(&t, true);
    EXPECT_EQ(std::memcmp(t.bytes(), e.data(), e.size()), 0);
}

} // namespace
