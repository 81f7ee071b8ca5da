// The Modbus trigger's engine: default blocks byte for byte at several rates
// (its bit timing counts sample-clock periods), ASCII and RTU condition
// records, the line settings with the frame mode, the timing after a rate
// change and the 388-byte command it shares with the UART trigger.
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/modbus/ModBus_ClauseStruct.h"
#include "engine/triggers/modbus/ModBus_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

std::vector<quint8> bytesOf(const TRIG& t) {
    return std::vector<quint8>(t.bytes(), t.bytes() + sizeof t);
}

void put32(std::vector<quint8>& e, int at, quint32 v) {
    qToLittleEndian<quint32>(v, e.data() + at);
}
void put64(std::vector<quint8>& e, int at, quint64 v) {
    qToLittleEndian<quint64>(v, e.data() + at);
}
// A 21-bit tick field: u16 then the byte with bits 16-20.
void putTicks(std::vector<quint8>& e, int at, quint32 v) {
    qToLittleEndian<quint16>(quint16(v), e.data() + at);
    e[at + 2] = quint8(v >> 16);
}
quint32 ticksAt(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at) | quint32(t.bytes()[at + 2]) << 16;
}

// The block as both default writers lay it out, from its varying fields.
std::vector<quint8> expectedDefaults(quint64 rate, quint64 rateCopy, bool port, quint32 tx, quint32 rx,
                                     quint32 baud, quint32 period, quint32 half, quint8 line,
                                     quint8 dataBits) {
    std::vector<quint8> e(sizeof(TRIG), 0);
    put32(e, 0, 0x006504F0);
    put64(e, 32, rate);
    e[112] = port ? 1 : 0;
    put32(e, 114, baud);
    put64(e, 232, rateCopy);
    e[328] = port ? 1 : 0;
    put32(e, 329, tx);
    put32(e, 333, rx);
    e[337] = 0x20;
    e[338] = line;
    putTicks(e, 339, period);
    putTicks(e, 342, half);
    e[345] = dataBits;
    return e;
}

TEST(ModbusTrigger, DefaultBlocksByteExact) {
    struct Case {
        const char* name;
        std::vector<quint8> actual, expected;
    };
    std::vector<Case> cases;
    // Quick-set defaults keep the block's rate and count its own periods.
    const struct {
        quint64 rate;
        bool port;
        quint32 period, half;
    } quick[] = {
        {200000000, false, 20833, 10417},
        {500000000, true, 52083, 26042},                    // above 200 MHz enters unchanged
        {25000000000ull, false, kUARTMaxBitTicks, 1302083}, // 2604167 saturates
        {0, false, 0, 0},
    };
    for (const auto& q : quick) {
        TRIG t = blockAt(q.rate);
        std::memset(t.bytes() + 40, 0x5A, 1200); // all overwritten
        t.flags = 1;
        ModBus_ClauseStruct::writeDefaults(&t, q.port);
        cases.push_back({"defaults", bytesOf(t),
                         expectedDefaults(q.rate, 50000000, q.port, q.port ? 14 : 0, q.port ? 15 : 1, 9600,
                                          q.period, q.half, 0, 0)});
    }
    // Protocol defaults: 200 MHz, 7 data bits, idle level from the record.
    MODBUSSettingsBlob pa{};
    pa.frameMode = 1;
    pa.dataBitsCode = 5;
    pa.parity = 2;
    pa.polarity = 1;
    const quint16 channels[2] = {6, 9};
    const struct {
        int baud;
        int length;
        quint8 line;
        quint32 period, half;
    } proto[] = {
        {19200, int(sizeof pa), 0x80, 10417, 5208},
        {0, int(sizeof pa), 0x80, 0, 0},
        {19200, 147, 0x00, 10417, 5208}, // record ends inside the polarity
    };
    for (const auto& p : proto) {
        TRIG t = blockAt(5);
        std::memset(t.bytes() + 40, 0xA5, 1200);
        ModBus_ClauseStruct::writeProtocolDefaults(&t, channels, p.baud, 1, &pa, p.length);
        cases.push_back({"protocol", bytesOf(t),
                         expectedDefaults(200000000, 200000000, false, 6, 9, quint32(p.baud), p.period,
                                          p.half, p.line, 3)});
        cases.back().expected[112] = 1; // the port flag given; +328 stays 0
    }
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].expected, cases[i].actual) << cases[i].name << " case " << i;
}

TEST(ModbusTrigger, SettingsUseSampleClockAndSkipStopBitError) {
    TRIG t = blockAt(500000000);
    t.bytes()[338] = 0x04; // a stop-bit error bit of a UART block stays as it is
    ModBus_ClauseStruct m(&t);
    m.fIdleLow = true;
    m.fEndFrame = true;
    m.fParityError = true;
    m.fStopBitError = true;
    m.iDataBits = 4;
    m.iParity = 1;
    m.iStopBits = 1;
    m.iMode = 1;
    m.fFixedStopBits = 1;
    m.uBaudRate = 9600;
    m.encodeProtocol(true);
    const TRIG& b = m.block();
    EXPECT_EQ(0x08, b.bytes()[337]);
    EXPECT_EQ(0x8C, b.bytes()[338]);
    EXPECT_EQ(52083u, ticksAt(b, 339)); // the sample clock, not the trigger clock
    EXPECT_EQ(26042u, ticksAt(b, 342));
    EXPECT_EQ(4, b.bytes()[345]);
    EXPECT_EQ(1, b.bytes()[346]);
    EXPECT_EQ(1, b.bytes()[347]);
    EXPECT_EQ(1, b.bytes()[126]);
    EXPECT_EQ(1, b.bytes()[127]);
    EXPECT_EQ(1u, b.flags & 1);

    ModBus_ClauseStruct back(&b);
    back.encodeProtocol(false);
    EXPECT_TRUE(back.fIdleLow && back.fEndFrame && back.fParityError);
    EXPECT_FALSE(back.fStopBitError);
    EXPECT_EQ(4, back.iDataBits);
    EXPECT_EQ(1, back.iParity);
    EXPECT_EQ(1, back.iMode);
    EXPECT_EQ(1, back.fFixedStopBits);

    // Codes from a damaged file read as the nearest Modbus entry.
    TRIG bad = b;
    bad.bytes()[345] = 12;
    bad.bytes()[346] = 4;
    bad.bytes()[126] = 7;
    bad.bytes()[127] = 9;
    ModBus_ClauseStruct odd(&bad);
    odd.encodeProtocol(false);
    EXPECT_EQ(5, odd.iDataBits);
    EXPECT_EQ(2, odd.iParity);
    EXPECT_EQ(1, odd.iMode);
    EXPECT_EQ(1, odd.fFixedStopBits);
    bad.bytes()[345] = 0;
    ModBus_ClauseStruct low(&bad);
    low.encodeProtocol(false);
    EXPECT_EQ(3, low.iDataBits);
}

TEST(ModbusTrigger, AsciiAndRtuConditionRecords) {
    TRIG t = blockAt(200000000);
    // Foreign bits in byte 0 of records 0 and 1: 5 and 6 are cleared, 7 and
    // 1-4 kept.
    t.bytes()[348] = 0xFE;
    t.bytes()[348 + 67] = 0xFF;
    ModBus_ClauseStruct m(&t);
    ModBus_TrigObj* ascii = m.condition(0);
    ascii->fHex = false;
    ascii->fRx = true;
    ascii->iDataCount = 2;
    ascii->usValue[0] = ':';
    ascii->usValue[1] = '0';
    ascii->usMask[0] = ascii->usMask[1] = 0x007F;
    ascii->setSet(true);
    ModBus_TrigObj* rtu = m.condition(1);
    rtu->fRx = false;
    rtu->iDataCount = 1;
    rtu->usValue[0] = 0x11;
    rtu->usMask[0] = 0x00FF;
    rtu->fBypass = true;
    rtu->iBypassCount = 3;
    rtu->setSet(true);
    m.encodeProtocol(true);

    const quint8* r0 = m.block().bytes() + 348;
    const quint8* r1 = r0 + 67;
    const quint8 rec0[] = {0x9F, 0x00, 0x02, ':', 0, '0', 0};
    EXPECT_EQ(0, std::memcmp(rec0, r0, sizeof rec0));
    EXPECT_EQ(0x7F, r0[35]);
    EXPECT_EQ(0x7F, r0[37]);
    const quint8 rec1[] = {0x9E, 0x03, 0x81, 0x11, 0};
    EXPECT_EQ(0, std::memcmp(rec1, r1, sizeof rec1));
    EXPECT_EQ(0xFF, r1[35]);
    EXPECT_EQ(0x01, m.block().bytes()[113]); // ASCII bit of condition 0
    EXPECT_EQ(0x03, m.block().bytes()[231]);

    TRIG stored = m.block();
    stored.bytes()[348] |= 0x60; // decoding clears them in the model's block
    stored.bytes()[348 + 67 * 5] = 0x7F;
    ModBus_ClauseStruct back(&stored);
    back.encodeProtocol(false);
    EXPECT_EQ(0x9F, back.block().bytes()[348]);
    EXPECT_EQ(0x1F, back.block().bytes()[348 + 67 * 5]);
    EXPECT_FALSE(back.condition(0)->fHex);
    EXPECT_TRUE(back.condition(0)->fRx);
    EXPECT_EQ(0x007F, back.condition(0)->usMask[0]);
    EXPECT_EQ(0x007F, back.condition(0)->usMask[1]);
    EXPECT_EQ('0', back.condition(0)->usValue[1]);
    EXPECT_TRUE(back.condition(1)->fHex);
    EXPECT_TRUE(back.condition(1)->fBypass);
    EXPECT_EQ(3, back.condition(1)->iBypassCount);
    EXPECT_TRUE(back.condition(1)->isSet());
}

TEST(ModbusTrigger, RecomputeFollowsNewSampleRate) {
    TRIG t = blockAt(200000000);
    ModBus_ClauseStruct::writeDefaults(&t, false);
    TRIG before = t;
    t.sampleRate = 500000000;
    ModBus_ClauseStruct::recomputeBitTiming(&t);
    EXPECT_EQ(52083u, ticksAt(t, 339));
    EXPECT_EQ(26042u, ticksAt(t, 342));
    before.sampleRate = t.sampleRate;
    std::memcpy(before.bytes() + 339, t.bytes() + 339, 6);
    EXPECT_EQ(bytesOf(before), bytesOf(t)); // nothing else moves
    // A stored baud rate of 0 counts as 1, as for the UART trigger.
    qToLittleEndian<quint32>(0, t.bytes() + 114);
    t.sampleRate = 1000000;
    ModBus_ClauseStruct::recomputeBitTiming(&t);
    EXPECT_EQ(1000000u, ticksAt(t, 339));
    EXPECT_EQ(500000u, ticksAt(t, 342));
}

TEST(ModbusTrigger, CommandOnChannelsAndPort) {
    TRIG t = blockAt(200000000);
    qToLittleEndian<quint32>(3, t.bytes() + 329);
    qToLittleEndian<quint32>(17, t.bytes() + 333);
    t.stateMachine.startState = 0x01;
    t.stateMachine.states[0].maskA = 0x05;
    setTrigControlWord(t.stateMachine.states[0].controlA, kTrigCtlTrigger | kTrigCtlInUse);
    const quint8 settings[11] = {0x20, 0x80, 0x51, 0x51, 0x00, 0xB1, 0x28, 0x00, 0x03, 0x02, 0x01};
    std::memcpy(t.bytes() + 337, settings, 11);
    t.bytes()[126] = 1; // host bytes are not sent
    t.bytes()[348] = 0x81;
    t.bytes()[383] = 0x7F;
    t.bytes()[615] = 0xAB; // last byte of record 3
    t.bytes()[616] = 0xEE; // record 4 is not sent
    for (bool port : {false, true}) {
        std::vector<quint8> e(kUARTCommandSize, 0);
        if (port) {
            e[1] = 0x40;
            e[3] = 0x80;
        } else {
            e[0] = 0x08; // channel 3; channel 17 has no mask
        }
        e[20 + 3] = 0x05;  // mask A of state 0
        e[20 + 20] = 0x01; // start state 0, state 0 next none
        e[20 + 31] = 0x01; // trigger mark of state 0
        std::memcpy(e.data() + 109, settings, 11);
        e[120] = 0x81;
        e[155] = 0x7F;
        e[387] = 0xAB;
        ModBus_ClauseStruct m(&t);
        m.fPortMapping = port;
        QList<int> channels;
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
        ASSERT_TRUE(cmd);
        EXPECT_EQ(e, std::vector<quint8>(cmd.get(), cmd.get() + ModBus_ClauseStruct::commandSize())) << port;
        EXPECT_EQ(port ? (QList<int>{14, 15}) : (QList<int>{3, 17}), channels);
    }
    EXPECT_EQ(388, ModBus_ClauseStruct::commandSize());
    EXPECT_EQ((QStringList{"Tx", "Rx"}), ModBus_ClauseStruct::portNames());
    EXPECT_EQ(14, ModBus_ClauseStruct::channelMapBegin());
}

} // namespace
