// The SENT trigger's engine: ticks in samples across rates and tick indexes,
// the format, option and error bytes, the nibble groups, the 18-byte
// condition record, blocks out of range and the 260-byte command with the
// tick recomputed at every build.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

TRIG blockAt(qint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = quint64(rate);
    return t;
}

quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
std::vector<quint8> bytesOf(const quint8* p, int size) {
    return std::vector<quint8>(p, p + size);
}

TRIG encoded(const TRIG& in, const std::function<void(SENT_ClauseStruct&)>& setUp) {
    SENT_ClauseStruct m(&in);
    setUp(m);
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    return out;
}

TEST(SENTTrigger, TickSamples) {
    struct Case {
        int index;
        qint64 rate;
        quint32 samples;
    } const cases[] = {
        {0, 200000000, 600},  {2, 200000000, 900},  {24, 200000000, 18000},
        {2, 25000000, 112},   {2, 1000000, 4},      {0, 0, 0},
        {0, -200000000, 0},   {25, 200000000, 600}, // outside the table: the first tick
        {-1, 200000000, 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.samples, SENT_ClauseStruct::tickSamples(c.index, c.rate)) << c.index << " at " << c.rate;
}

TEST(SENTTrigger, SettingsBytes) {
    const TRIG in = blockAt(200000000);
    for (quint8 format : {0, 1, 2}) {
        const TRIG t = encoded(in, [&](SENT_ClauseStruct& m) {
            m.dataNibbles = 6;
            m.messageFormat = format;
        });
        EXPECT_EQ(0x16 | format << 5, t.bytes()[337]) << int(format);
        EXPECT_EQ(format, t.bytes()[230]);
    }

    // 2008 has no CRC error trigger and no pause pulse; the error bits stay.
    for (quint8 version : {0, 1}) {
        TRIG pre = blockAt(200000000);
        pre.bytes()[338] = 0x03; // bits the trigger does not write are kept
        pre.bytes()[339] = 0x07;
        const TRIG t = encoded(pre, [&](SENT_ClauseStruct& m) {
            m.versionIndex = version;
            m.fPausePulse = true;
            m.fCrcErrorTrigger = true;
            m.fShortCrcError = true;
            m.fCrcRecommended = true;
            m.fStartFast = true;
            m.tickIndex = 24;
            m.tick = 18000;
            m.fAux = true;
        });
        EXPECT_EQ(version ? 0x9F : 0x87, t.bytes()[338]) << int(version);
        EXPECT_EQ(0x47, t.bytes()[339]) << int(version);
        EXPECT_EQ(version, t.bytes()[228]);
        EXPECT_EQ(1, t.bytes()[227]);
        EXPECT_EQ(24, t.bytes()[231]); // the tick index, not enable bits
        EXPECT_EQ(18000u, u32(t, 333));
        EXPECT_EQ(1u, t.flags & 1);
    }
}

TEST(SENTTrigger, NibbleGroups) {
    struct Case {
        const char* name;
        std::vector<quint8> values, masks;
        quint8 countA;
        quint16 valueA, maskA;
        quint8 countB;
        quint16 valueB, maskB;
    } const cases[] = {
        {"six nibbles", {1, 2, 3, 4, 5, 6}, {15, 15, 15, 15, 15, 15}, 4, 0x1234, 0xFFFF, 2, 0x0056, 0x00FF},
        {"don't care inside", {0xA, 0, 5}, {15, 0, 15}, 3, 0x0A05, 0x0F0F, 0, 0, 0},
        {"eight nibbles",
         {1, 2, 3, 4, 5, 6, 7, 0xF8},
         {15, 15, 15, 15, 15, 15, 15, 0xF7},
         4,
         0x1234,
         0xFFFF,
         4,
         0x5678,
         0xFFF7},
        {"four nibbles", {9, 8, 7, 6}, {15, 15, 15, 15}, 4, 0x9876, 0xFFFF, 0, 0, 0},
        {"none", {}, {}, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SENT_TrigObj o(0, 0);
        o.groupBValue = 0xDEAD;
        o.setNibbles(c.values.data(), c.masks.data(), int(c.values.size()));
        EXPECT_EQ(c.countA, o.countA) << c.name;
        EXPECT_EQ(c.valueA, o.groupAValue) << c.name;
        EXPECT_EQ(c.maskA, o.groupAMask) << c.name;
        EXPECT_EQ(c.countB, o.countB) << c.name;
        EXPECT_EQ(c.valueB, o.groupBValue) << c.name;
        EXPECT_EQ(c.maskB, o.groupBMask) << c.name;
    }
}

TEST(SENTTrigger, ConditionRecord) {
    TRIG t = blockAt(200000000);
    quint8* r = t.bytes() + 340 + 18 * 2;
    r[0] = 0x3F;  // bits 0-5 kept
    r[8] = 0x38;  // bits 3-5 kept
    r[13] = 0x40; // carried bit read and written back
    SENT_ClauseStruct m(&t);
    m.encodeProtocol(false);
    SENT_TrigObj* c = m.condition(2);
    EXPECT_TRUE(c->fCarriedB);
    c->auxBits = 0xC0;
    c->idValue = 0x12;
    c->idMask = 0xFF;
    c->dataValue = 0x0ABC;
    c->dataMask = 0x0FFF;
    c->statusValue = 0x5;
    c->statusMask = 0xC;
    const quint8 values[6] = {1, 2, 3, 4, 5, 6}, masks[6] = {15, 15, 15, 15, 15, 15};
    c->setNibbles(values, masks, 6);
    c->fNotEqualA = c->fNotEqualB = true;
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    const quint8 expected[18] = {0xFF, 0x12, 0xFF, 0xBC, 0x0A, 0xFF, 0x0F, 0xC5, 0xBC,
                                 0x34, 0x12, 0xFF, 0xFF, 0xC2, 0x56, 0x00, 0xFF, 0x00};
    EXPECT_EQ(bytesOf(expected, 18), bytesOf(out.bytes() + 340 + 18 * 2, 18));
    EXPECT_EQ(0, out.bytes()[340 + 18 * 3]); // the next record untouched

    // Read back, with the counts beyond a group's four nibbles.
    out.bytes()[340 + 18 * 2 + 13] = 0xC7;
    SENT_ClauseStruct back(&out);
    back.encodeProtocol(false);
    const SENT_TrigObj* b = back.condition(2);
    EXPECT_EQ(4, b->countA);
    EXPECT_EQ(4, b->countB);
    EXPECT_EQ(0x1234, b->groupAValue);
    EXPECT_EQ(0x0ABC, b->dataValue);
    EXPECT_EQ(0x5, b->statusValue);
    EXPECT_EQ(0xC, b->statusMask);
    EXPECT_TRUE(b->fNotEqualA);
    EXPECT_TRUE(b->isSet());
    EXPECT_FALSE(back.condition(3)->isSet());
}

TEST(SENTTrigger, BlockOutOfRange) {
    TRIG t = blockAt(200000000);
    t.bytes()[228] = 7;    // version index
    t.bytes()[229] = 0;    // data nibbles
    t.bytes()[231] = 200;  // tick index
    t.bytes()[337] = 0x7F; // message format 3
    SENT_ClauseStruct m(&t);
    m.encodeProtocol(false);
    // Outside their lists they read as the Default choices.
    EXPECT_EQ(1, m.versionIndex);
    EXPECT_EQ(6, m.dataNibbles);
    EXPECT_EQ(0, m.tickIndex);
    EXPECT_EQ(SENT_ClauseStruct::FastChannel, m.messageFormat);
    EXPECT_EQ(SENT_ClauseStruct::FastChannel, m.condition(0)->messageFormat);
    // +230 and +231 hold no set bits for the trigger objects.
    for (int i = 0; i < cTrigObj::kObjectCount; ++i)
        EXPECT_FALSE(m.trigObj(i)->isSet()) << i;
    t.bytes()[229] = 9;
    SENT_ClauseStruct m2(&t);
    m2.encodeProtocol(false);
    EXPECT_EQ(6, m2.dataNibbles);

    SENT_ClauseStruct c(&t);
    c.setChannel(0, 3);
    const TRIG before = c.block();
    c.setChannel(1, 5);
    EXPECT_EQ(0, std::memcmp(before.bytes(), c.block().bytes(), sizeof before));
    EXPECT_EQ(3, c.channel(0));
    EXPECT_EQ(-1, c.channel(1));
}

TEST(SENTTrigger, CommandFromBlock) {
    TRIG t = blockAt(200000000);
    qToLittleEndian<quint32>(3, t.bytes() + 329);
    t.stateMachine.startState = 0x01;
    t.stateMachine.states[0].maskA = 0x03;
    setTrigControlWord(t.stateMachine.states[0].controlA, kTrigCtlTrigger | kTrigCtlInUse);
    qToLittleEndian<quint32>(600, t.bytes() + 333); // as written at the dialog's OK
    const quint8 settings[3] = {0x16, 0x84, 0x48};
    std::memcpy(t.bytes() + 337, settings, 3);
    for (int k = 0; k < 144; ++k)
        t.bytes()[340 + k] = quint8(k * 3 + 1);
    t.bytes()[484] = 0xEE; // past the last record

    std::vector<quint8> e(kSENTCommandSize, 0);
    e[0] = 0x08;       // channel 3
    e[20 + 3] = 0x03;  // mask A of state 0
    e[20 + 20] = 0x01; // start state 0, state 0 next none
    e[20 + 31] = 0x01; // trigger mark of state 0
    qToLittleEndian<quint32>(900, e.data() + 109);
    std::memcpy(e.data() + 113, settings, 3);
    for (int k = 0; k < 144; ++k)
        e[116 + k] = quint8(k * 3 + 1);

    // The rate changed since: 4.5 us at 200 MHz is 900 samples.
    QList<int> channels{7};
    std::unique_ptr<quint8[]> cmd(SENT_ClauseStruct::buildCommand(&t, 2, &channels));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(e, bytesOf(cmd.get(), SENT_ClauseStruct::commandSize()));
    EXPECT_EQ(900u, u32(t, 333));
    EXPECT_EQ(QList<int>{3}, channels);
    EXPECT_EQ(260, SENT_ClauseStruct::commandSize());

    t.sampleRate = 25000000;
    qToLittleEndian<quint32>(16, t.bytes() + 329);
    cmd.reset(SENT_ClauseStruct::buildCommand(&t, 2, &channels));
    EXPECT_EQ(0, cmd[0] | cmd[1]);
    EXPECT_EQ(112u, qFromLittleEndian<quint32>(cmd.get() + 109));
    EXPECT_EQ(nullptr, SENT_ClauseStruct::buildCommand(nullptr, 0));
}

} // namespace
