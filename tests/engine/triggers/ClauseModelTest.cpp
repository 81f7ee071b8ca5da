// The clause model of a state-machine trigger: encoding into the trigger
// block's state-machine area and decoding from it, with eight and with four
// full states, jump conditions, button records and blocks from files.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/cTrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

// A protocol condition that keeps one byte in the per-condition area.
class TestCond : public cTrigObj {
public:
    explicit TestCond(int i) : cTrigObj(i, i, KindCondition) {}
    bool encode(bool encode, TRIG* block) override {
        // The index picks the byte, so conditions 0 to 7 use bytes 113 to 120 and never share one;
        // condition 3 lives in byte 116. One reference serves both directions, which keeps writing
        // and reading on the same byte.
        quint8& b = block->bytes()[113 + index()];
        if (encode)
            b = value;
        else
            value = b;
        return true;
    }
    quint8 value = 0;
};

// A concrete model for the tests: conditions sit in object slots 0 to 7, counters in 8 and 9,
// timers in 10 and 11. The typed getters cast without a check, so their index must stay in range:
// below 8 for cond(), 0 or 1 for counter() and timer().
class TestClause : public cClauseTrig_Virtual {
public:
    TestClause(const TRIG* block, int fullStates) : cClauseTrig_Virtual(block, 12, fullStates, 12) {
        for (int i = 0; i < 8; ++i)
            setTrigObj(i, new TestCond(i));
        // Fills slots 8 to 11, on which the casts in counter() and timer() rely.
        createCounterAndTimerObjects();
    }
    void setChannel(int signal, int channel) override {
        // The channel goes straight into the block's frame of type 9 and not into a member, so it
        // takes effect without an encode. Signal 1 lands in the four bytes from 333 on, low byte
        // first.
        setFrameChannel(*trigCmdFrameOfType(9), signal, channel);
    }
    int channel(int signal) const override { return frameChannel(*trigCmdFrameOfType(9), signal); }
    TestCond* cond(int i) const { return static_cast<TestCond*>(trigObj(i)); }
    cCounterObj* counter(int i) const { return static_cast<cCounterObj*>(trigObj(8 + i)); }
    cTimerObj* timer(int i) const { return static_cast<cTimerObj*>(trigObj(10 + i)); }
    quint8 setting = 0;

protected:
    // Hook for a setting that belongs to no state; encodeProtocol() reaches it in both directions.
    // Byte 337 follows the channel bytes 333 to 336, so the setting and the channel do not
    // overwrite each other.
    void encodeProtocolSettings(bool encode) override {
        if (encode)
            block().bytes()[337] = setting;
        else
            setting = block().bytes()[337];
    }
};

TRIG blockAt200MHz() {
    TRIG t;
    initTriggerBlock(&t);
    // One tick is 5 ns at this rate, and the timer numbers below rest on it: 1000000 ns become
    // 200000 ticks, 0x30D40.
    t.sampleRate = 200000000;
    return t;
}

QByteArray stateArea(const TRIG& t) {
    // The area runs from byte 240 to 327: 4 bytes ending in the start state, eight full state
    // records of 7 bytes, two counter state records of 2, two loop counts of 4 and two tick counts
    // of 8. 4 + 56 + 4 + 8 + 16 gives the 88 bytes.
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + 240, 88);
}

// Sets both links at once, with -1 for no state. A later call for the same state replaces both,
// which buildEightStates() uses to change single links of its chain.
void link(TestClause& m, int s, int next, int elseState) {
    m.state(s)->next = next;
    m.state(s)->elseState = elseState;
}

// States 0..7 in a chain through the counter states 8 and 9 to the trigger.
void buildEightStates(TestClause& m) {
    for (int i = 0; i < 8; ++i) {
        // Ownership decides the mask byte of a state's record: condition i on state i gives bit i,
        // so state 3 is written with mask 08.
        m.cond(i)->setOwnerState(i);
        m.cond(i)->value = quint8(0xA0 + i);
    }
    // Stops at state 8, because state 9 is the last one and a link to 10 would name no state.
    for (int s = 0; s < 9; ++s)
        link(m, s, s + 1, 0);
    link(m, 0, 1, 0); // stays in itself: its condition re-enters state 1 (condition B)
    link(m, 2, 3, 2); // state 3 waits on timer 1: no condition B
    link(m, 8, 9, 2);
    link(m, 9, 0, 3); // the trigger state: its next link is cleared
    m.setStartAndTriggerState(0, 9);
    // A trigger flag alone does not end the chain: state 5 keeps its next link and is written as
    // control word 0x3270, next 6 plus the trigger bit 0x0200. State 9 loses its next link as the
    // trigger state named above.
    m.setTriggerFlag(5);
    m.setTriggerFlag(9);
    m.state(2)->andFlag = 1;
    m.state(4)->andFlag = 1;
    // The low byte is the comparison for timer 1, the high byte that for timer 2. The record packs
    // them into two bits each: 3 | 2 << 2 gives the low nibble B of control word 0x305B.
    m.setTimerCondition(3, 0x0203);
    // The same split by bytes: 0x101 starts both timers, bits 0x0400 and 0x0800 of the control
    // word, while 0x100 on state 6 starts timer 2 alone.
    m.setTimerStart(0, 0x101);
    m.setTimerStart(6, 0x100);
    // Bit 0 stands for counter 1 and bit 8 for counter 2. A full state keeps them as 0x4000 and
    // 0x8000 of its control word, a counter state as 0x20 and 0x40 of its flags byte.
    m.setCounterReset(1, 0x001);
    m.setCounterReset(8, 0x100);
    m.setCounterReset(9, 0x101);
    m.counter(0)->setLoopCount(9);
    // Set on purpose while timer 0 is not: both share bit 0 of the set flags, so the encoded byte
    // shows which of the two is kept.
    m.counter(0)->setSet(true);
    m.counter(1)->setLoopCount(40000); // more than 15 bits
    m.timer(0)->setTime(12);           // 2 ticks of 5 ns
    m.timer(1)->setTime(1000000);
    m.timer(1)->setSet(true);
    m.setHeaderWord(100);
    m.setting = 0x5C;
}

TEST(ClauseModel, EightFullStatesEncodeToTheDeviceRecords) {
    const TRIG in = blockAt200MHz();
    TestClause m(&in, 8);
    buildEightStates(m);
    // The model encodes into its own copy of the block; the result reaches the caller through
    // copyTrigOut().
    ASSERT_TRUE(m.encodeProtocol(true));
    TRIG out;
    ASSERT_TRUE(m.copyTrigOut(&out));
    EXPECT_FALSE(m.copyTrigOut(nullptr));

    // A full record is mask A, control word A, mask B, control word B and the else link, words low
    // byte first. Links are stored as state + 1, so that 0 means none. State 0 reads 20 3C as
    // 0x3C20: nibble 2 is next state 1, 0x0C00 starts both timers, and 0x3000 is found in each
    // record in use.
    const char* const kArea = "00000001"
                              "01203C00000001" // 0: next 1, else 0, starts both timers
                              "02307001203C01" // 1: resets counter 1; condition B copied from state 0
                              "04403100000003" // 2: AND, else 2
                              "085B3000000001" // 3: timer 1 "<", timer 2 ">="
                              "10603100000001" // 4: AND
                              "20703200000001" // 5: leads to the trigger
                              "40803800000001" // 6: starts timer 2
                              "80903000000001" // 7: next 8
                              "3A58"           // 8: next 9, else 2, resets counter 2
                              "4079"           // 9: trigger, next cleared, else 3, resets both
                              "09000000"       // counter 8
                              "FF7F0000"       // counter 9, saturated
                              "0200000000000000"
                              "400D030000000000";
    EXPECT_EQ(stateArea(out).toHex().toUpper(), QByteArray(kArea));
    EXPECT_EQ(out.headerWord, 100);
    EXPECT_EQ(out.flags & kTrigFlagProtocol, kTrigFlagProtocol);
    EXPECT_EQ(out.clause.timerSetFlags, 0x02); // the timers' flags win over the counters'
    EXPECT_EQ(out.bytes()[113 + 3], 0xA3);
    EXPECT_EQ(out.bytes()[337], 0x5C);
    EXPECT_TRUE(m.isClauseSet());
}

TEST(ClauseModel, EightFullStatesRoundTrip) {
    const TRIG in = blockAt200MHz();
    TestClause a(&in, 8);
    buildEightStates(a);
    a.encodeProtocol(true);
    TRIG encoded;
    a.copyTrigOut(&encoded);

    // Starts from nothing but the encoded block, so whatever matches below has travelled through
    // the bytes.
    TestClause b(&encoded, 8);
    ASSERT_TRUE(b.encodeProtocol(false));
    EXPECT_TRUE(b.isClauseSet());
    EXPECT_EQ(b.headerWord(), 100);
    EXPECT_EQ(b.setting, 0x5C);
    for (int s = 0; s < 10; ++s) {
        // The graph links state 9 to 0, but the trigger state is written without a next link, so
        // the decoded side has none.
        const int next = s == 9 ? -1 : a.state(s)->next;
        EXPECT_EQ(b.state(s)->next, next) << s;
        EXPECT_EQ(b.state(s)->elseState, a.state(s)->elseState) << s;
        EXPECT_EQ(b.triggerFlag(s), a.triggerFlag(s)) << s;
        EXPECT_EQ(b.counterReset(s), a.counterReset(s)) << s;
        // A counter state's record has just a links byte and a flags byte, with no room for the
        // AND flag or the timer settings; conditions also end at index 7.
        if (s < 8) {
            EXPECT_EQ(b.state(s)->andFlag, a.state(s)->andFlag) << s;
            EXPECT_EQ(b.timerCondition(s), a.timerCondition(s)) << s;
            EXPECT_EQ(b.timerStart(s), a.timerStart(s)) << s;
            EXPECT_EQ(b.cond(s)->value, a.cond(s)->value) << s;
        }
    }
    EXPECT_EQ(b.counter(0)->loopCount(), 9u);
    EXPECT_EQ(b.counter(1)->loopCount(), 0x7FFFu);
    EXPECT_EQ(b.timer(0)->time(), 10u); // 12 ns stored as 2 ticks
    EXPECT_EQ(b.timer(1)->time(), 1000000u);
    EXPECT_DOUBLE_EQ(b.timer(1)->step(), 5.0);
    // A counter shares its set flag with a timer: both show the timer's.
    EXPECT_FALSE(b.counter(0)->isSet());
    EXPECT_FALSE(b.timer(0)->isSet());
    EXPECT_TRUE(b.counter(1)->isSet());
    EXPECT_TRUE(b.timer(1)->isSet());

    // The dialog gives back what is not decoded (owners, start and trigger
    // state); encoding again then writes the same block.
    for (int i = 0; i < 8; ++i)
        b.cond(i)->setOwnerState(i);
    b.setStartAndTriggerState(0, 9);
    b.encodeProtocol(true);
    // Values that were rounded or cut the first time are stable now: 10 ns gives 2 ticks again and
    // 0x7FFF still fits. Condition B of state 1 is already filled in this block and is kept.
    EXPECT_EQ(stateArea(b.block()).toHex(), stateArea(encoded).toHex());
}

TEST(ClauseModel, FourFullStatesRoundTrip) {
    const TRIG in = blockAt200MHz();
    // With four full states the machine consists of states 0 to 3 and the counter states 8 and 9.
    // Numbers 4 to 7 name no state, and their records stay zero.
    TestClause a(&in, 4);
    for (int i = 0; i < 4; ++i)
        a.cond(i)->setOwnerState(i);
    link(a, 0, 1, 0);
    link(a, 1, 2, 0);
    link(a, 2, 3, 5); // state 5 has no record with four full states
    // State 3 stays in itself as state 0 does, but its next state is a counter state, whose
    // two-byte record has no condition B to copy into.
    link(a, 3, 8, 3);
    link(a, 8, 9, 1);
    link(a, 9, -1, 9);
    a.setStartAndTriggerState(0, 9);
    a.setTriggerFlag(9);
    a.setTriggerFlag(6); // outside the machine: not written
    a.setCounterReset(3, 0x100);
    a.setCounterReset(9, 0x001);
    a.state(1)->andFlag = 1;
    a.encodeProtocol(true);
    TRIG encoded;
    a.copyTrigOut(&encoded);
    const char* const kArea = "00000001"
                              "01203000000001"
                              "02303101203001" // 1: AND; condition B from state 0
                              "04403000000000" // 2: else names no state
                              "0890B000000004" // 3: next 8, resets counter 2; stays in itself
                              "0000000000000000000000000000"
                              "0000000000000000000000000000"
                              "2A18" // 8: next 9, else 1
                              "A039" // 9: else 9, trigger, resets counter 1
                              "000000000000000000000000000000000000000000000000";
    EXPECT_EQ(stateArea(encoded).toHex().toUpper(), QByteArray(kArea));

    TestClause b(&encoded, 4);
    b.encodeProtocol(false);
    // Indexed by state, -1 for none. State 2 has lost its else link to 5, and state 9 has no next
    // link as the trigger state.
    const int next[10] = {1, 2, 3, 8, -1, -1, -1, -1, 9, -1};
    const int other[10] = {0, 0, -1, 3, -1, -1, -1, -1, 1, 9};
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(b.state(s)->next, next[s]) << s;
        EXPECT_EQ(b.state(s)->elseState, other[s]) << s;
        EXPECT_EQ(b.triggerFlag(s), s == 9) << s;
        EXPECT_EQ(b.counterReset(s), a.counterReset(s)) << s;
    }
    EXPECT_EQ(b.state(1)->andFlag, 1);
}

TEST(ClauseModel, ConditionBAlreadyFilledIsKept) {
    TRIG in = blockAt200MHz();
    // Without these two values encoding would copy state 0's condition here, mask 0x01 and control
    // word 0x3C20, since state 0 stays in itself and leads to state 1.
    in.stateMachine.states[1].maskB = 0x40;
    setTrigControlWord(in.stateMachine.states[1].controlB, 0x1234);
    TestClause m(&in, 8);
    buildEightStates(m);
    m.encodeProtocol(true);
    EXPECT_EQ(m.block().stateMachine.states[1].maskB, 0x40);
    EXPECT_EQ(trigControlWord(m.block().stateMachine.states[1].controlB), 0x1234);
}

TEST(ClauseModel, LinksOutsideTheMachineDecodeAsNone) {
    // Stored nibbles are state + 1: 0xF in the control word names state 14, and the links byte
    // 0xBD names next 12 and else 10. In the last row else byte 0xF1 gives state 0, because a full
    // state uses the low nibble alone.
    const struct {
        const char* name;
        int fullStates;
        int state;
        quint16 controlA; // full states
        quint8 elseByte;  // full states: else nibble; counter states: links
        int next, elseState;
    } rows[] = {
        {"state 14", 8, 0, 0x00F0, 0x0B, -1, -1},      {"states 12 and 10", 8, 8, 0, 0xBD, -1, -1},
        {"states 8 and 9", 8, 2, 0x0090, 0x0A, 8, 9},  {"state 5 of four", 4, 0, 0x0060, 0x09, -1, 8},
        {"state 3 of four", 4, 3, 0x0040, 0xF1, 3, 0},
    };
    for (const auto& r : rows) {
        TRIG t = blockAt200MHz();
        if (r.state < 8) {
            setTrigControlWord(t.stateMachine.states[r.state].controlA, r.controlA);
            t.stateMachine.states[r.state].elseState = r.elseByte;
        } else {
            // Counter states are numbered from 8 but stored from 0, so state 8 is short record 0.
            t.stateMachine.shortStates[r.state - 8].links = r.elseByte;
        }
        TestClause m(&t, r.fullStates);
        m.encodeProtocol(false);
        EXPECT_EQ(m.state(r.state)->next, r.next) << r.name;
        EXPECT_EQ(m.state(r.state)->elseState, r.elseState) << r.name;
    }
}

TEST(ClauseModel, CounterAndTimerFieldsFromFiles) {
    TRIG t = blockAt200MHz();
    // The loop count takes the low 15 bits: 0x8003 without its top bit is 3. The tick fields take
    // 48 bits, so the FFFF on top of the next value is dropped and 7 ticks of 5 ns give 35 ns.
    t.stateMachine.loopCount[0] = 0xFFFF8003u;
    t.stateMachine.timerTicks[0] = 0xFFFF000000000007ull;
    t.stateMachine.timerTicks[1] = 0xFFFFFFFFFFFFFFFFull;
    t.clause.timerSetFlags = 0xFF;
    {
        TestClause m(&t, 8);
        m.encodeProtocol(false);
        EXPECT_EQ(m.counter(0)->loopCount(), 3u);
        EXPECT_EQ(m.timer(0)->time(), 35u);
        EXPECT_EQ(m.timer(1)->time(), ((quint64(1) << 48) - 1) * 5);
    }
    // At the slowest clock 48 bits of ticks do not fit 64 bits of nanoseconds.
    t.sampleRate = 1;
    // Built after the rate was changed, because the model works with the rate in its own copy. One
    // tick is now a second, and 2^48 - 1 of them are about 2.8e23 ns, so the time stops at the
    // largest 64-bit value.
    TestClause slow(&t, 8);
    slow.encodeProtocol(false);
    EXPECT_EQ(slow.timer(1)->time(), ~quint64(0));
    EXPECT_DOUBLE_EQ(slow.timer(1)->step(), 1e9);
    // Encoding a time beyond the field saturates the ticks.
    slow.block().sampleRate = 200000000;
    slow.encodeProtocol(true);
    EXPECT_EQ(slow.block().stateMachine.timerTicks[1], (quint64(1) << 48) - 1);
}

TEST(ClauseModel, TimerTicksFollowTheSampleRate) {
    // Ticks are cut off, not rounded: 12 ns at 5 ns is 2 ticks and reads back as 10. The 400 MHz,
    // 1200 MHz and largest rates work out at 3 ns a tick, so 10 ns becomes 3 ticks and 9 ns; rate
    // 0 works out at 100000 ns, so 250000 gives 2.
    const struct {
        quint64 rate;
        quint64 timeNs, ticks, readBack;
    } rows[] = {
        {200000000, 12, 2, 10}, {250000000, 12, 3, 12}, {1200000000, 10, 3, 9},
        {400000000, 10, 3, 9},  {0, 250000, 2, 200000}, {~quint64(0), 7, 2, 6},
    };
    for (const auto& r : rows) {
        TRIG t = blockAt200MHz();
        t.sampleRate = r.rate;
        TestClause m(&t, 8);
        m.timer(0)->setTime(r.timeNs);
        m.encodeProtocol(true);
        EXPECT_EQ(m.block().stateMachine.timerTicks[0], r.ticks) << r.rate;
        // Reads from the model's block, which carries the same sample rate; with another rate the
        // ticks would turn into another time.
        TestClause back(&m.block(), 8);
        back.encodeProtocol(false);
        EXPECT_EQ(back.timer(0)->time(), r.readBack) << r.rate;
    }
}

TEST(ClauseModel, ButtonRecords) {
    const TRIG in = blockAt200MHz();
    TestClause m(&in, 8);
    // Bit 31 marks the record as in use, the state follows from bit 16 and the low bits are the
    // object mask: state 3 with objects 0 and 3 is 0x80030009. A record not in use is written as
    // all ones, not as zero.
    m.writeButtonRecord(0, true, 3, 0x0009);
    m.writeButtonRecord(1, false, 0, 0);
    m.writeButtonRecord(12, true, 1, 1); // past the records: ignored
    EXPECT_EQ(m.block().buttonRecords[0], 0x80030009u);
    EXPECT_EQ(m.block().buttonRecords[1], 0xFFFFFFFFu);
    EXPECT_EQ(m.block().buttonRecords[12], 0u);

    const struct {
        const char* name;
        int fullStates;
        // The mask keeps 12 bits, one for each object, so 0xF001 becomes 0x001. State 0xFF marks a
        // timer button, which has no state to return.
        quint32 record;
        bool ok;
        int state, mask;
    } rows[] = {
        {"state 3", 8, 0x80030009, true, 3, 0x009},
        {"counter state", 8, 0x80090200, true, 9, 0x200},
        {"objects past 11 dropped", 8, 0x8005F001, true, 5, 0x001},
        {"state 5 of four", 4, 0x8005F001, false, 0, 0},
        {"timer button", 8, 0x80FF0400, false, 0, 0},
        {"state 12", 8, 0x800C0001, false, 0, 0},
        {"not in use", 8, 0x00030001, false, 0, 0},
        {"end of list", 8, 0, false, 0, 0},
    };
    for (const auto& r : rows) {
        TRIG t = in;
        t.buttonRecords[2] = r.record;
        TestClause c(&t, r.fullStates);
        // No row expects -7, so a call that reports success without filling its outputs is
        // noticed.
        int state = -7, mask = -7;
        EXPECT_EQ(c.readButtonRecord(2, state, mask), r.ok) << r.name;
        if (r.ok) {
            EXPECT_EQ(state, r.state) << r.name;
            EXPECT_EQ(mask, r.mask) << r.name;
        }
    }
    int s = 0, k = 0;
    EXPECT_FALSE(m.readButtonRecord(-1, s, k));
    EXPECT_FALSE(m.readButtonRecord(12, s, k));

    m.clearButtonRecords();
    EXPECT_EQ(m.block().buttonRecords[0], 0u);
    // Byte 600 is dirtied to see it wiped, while the sample rate elsewhere in the block has to
    // survive.
    m.block().bytes()[600] = 1;
    m.clearCollectArea();
    EXPECT_EQ(m.block().bytes()[600], 0);
    EXPECT_EQ(m.block().sampleRate, 200000000u);
}

TEST(ClauseModel, IndexesOutsideTheModel) {
    const TRIG in = blockAt200MHz();
    TestClause m(&in, 8);
    EXPECT_EQ(m.trigObj(12), nullptr);
    EXPECT_EQ(m.trigObj(-1), nullptr);
    EXPECT_EQ(m.state(12), nullptr);
    m.setTriggerFlag(40);
    // State 8 is a counter state and has no timer condition, so the value is dropped and reads
    // back as 0.
    m.setTimerCondition(8, 3);
    EXPECT_EQ(m.timerCondition(8), 0);
    // An object owned by a state past the machine and a start state without
    // a record write nothing.
    for (int i = 1; i < 8; ++i)
        m.cond(i)->setOwnerState(-1);
    m.cond(0)->setOwnerState(11);
    m.setStartAndTriggerState(11, 14);
    m.encodeProtocol(true);
    // Only the counter states, owned by their counters, are in use.
    EXPECT_EQ(stateArea(m.block()).toHex(), QByteArray(120, '0') + "00180018" + QByteArray(48, '0'));
    m.setChannel(1, 7);
    EXPECT_EQ(m.channel(1), 7);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 333), 7u);
    EXPECT_EQ(m.channel(2), -1);
}

} // namespace

// The dialog's graph from a stored block: the records as they stand, or,
// when one of them cannot be a button, the states in use from the start
// state on.
TEST(ClauseModel, GraphButtonsFromStoredRecords) {
    // The machine behind every row: 0 -> 8 (counter) -> 2, objects 0+1, 8, 2.
    TRIG base = blockAt200MHz();
    {
        TestClause m(&base, 8);
        m.clearLinks(); // no object on a state yet
        m.cond(0)->setOwnerState(0);
        m.cond(1)->setOwnerState(0);
        m.counter(0)->setOwnerState(8);
        m.cond(2)->setOwnerState(2);
        link(m, 0, 8, 0);
        link(m, 8, 2, 8);
        link(m, 2, -1, 2);
        m.setStartAndTriggerState(0, 2);
        m.encodeProtocol(true);
        base = m.block();
    }
    using B = QVector<cClauseTrig_Virtual::GraphButton>;
    // The order is that of the next links from the start state, 0 to 8 to 2, not that of the
    // numbers. Mask 0x100 is object 8, the first counter.
    const B fromStates{{0, 0x003}, {8, 0x100}, {2, 0x004}};
    const struct {
        const char* name;
        QVector<quint32> records;
        // The number of conditions the protocol offers. With 4, a record naming object 7 (mask
        // 0x80) cannot be a button, and the graph is taken from the states.
        int maxEvents;
        B expected;
    } rows[] = {
        {"records as stored", {0x80000003, 0x80080100, 0x80020004, 0xFFFFFFFF}, 8, fromStates},
        {"another order stays", {0x80020004, 0x80000003}, 8, {{2, 0x004}, {0, 0x003}}},
        {"a timer record is skipped", {0x80000003, 0x80FF0400, 0x80020004}, 8, {{0, 0x003}, {2, 0x004}}},
        {"the list ends at zero", {0x80000003, 0, 0x80020004}, 8, {{0, 0x003}}},
        {"no records", {}, 8, fromStates},
        {"state past the machine", {0x80000003, 0x800C0004}, 8, fromStates},
        {"state twice", {0x80000001, 0x80000002}, 8, fromStates},
        {"object on two buttons", {0x80000003, 0x80020001}, 8, fromStates},
        {"counter with a condition", {0x80080001}, 8, fromStates},
        {"condition above the protocol's", {0x80000080}, 4, fromStates},
        {"no objects", {0x80050000}, 8, fromStates},
        {"not in use", {0x00000003}, 8, fromStates},
    };
    for (const auto& r : rows) {
        TRIG t = base;
        // Records a row does not name keep the value from base, so a short list ends at the first
        // zero.
        for (int i = 0; i < r.records.size(); ++i)
            t.buttonRecords[i] = r.records[i];
        TestClause m(&t, 8);
        const B got = m.graphButtons(r.maxEvents);
        // Stops this test when the sizes differ, because the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(got.size(), r.expected.size()) << r.name;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].state, r.expected[i].state) << r.name << " " << i;
            EXPECT_EQ(got[i].mask, r.expected[i].mask) << r.name << " " << i;
        }
    }
    // A start state out of the chain: the states in use still come back.
    TRIG t = base;
    t.buttonRecords[0] = 0x80000000;
    // Nibble 0xF names state 14, so there is no chain to follow; the states in use then come in
    // ascending order, with 2 before 8. Record 0 has no objects and so rules out the stored list.
    t.stateMachine.startState = 0x0F;
    TestClause m(&t, 8);
    const B got = m.graphButtons(8);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].state, 0);
    EXPECT_EQ(got[1].state, 2);
    EXPECT_EQ(got[2].state, 8);
}

namespace {
// A condition of two record bytes at +340 + 2 i, with an editor that counts
// its commits.
class RecordCond : public cTrigCondition {
public:
    // The layout gives first offset, record size and number of records: index 2 is at 340 + 2 * 2
    // = 344, and indexes 0 to 3 are valid.
    RecordCond(int index, bool keepsEnabled)
        : cTrigCondition(0, index, {340, 2, 4}), m_fKeepsEnabled(keepsEnabled) {}
    quint8 value = 0;
    int commits = 0;

protected:
    // r points at this condition's own record, b at the start of the block. Storing the commit
    // count makes the order visible: 1 in the record means the editor was committed before the
    // write.
    void storeRecord(quint8* r, quint8* b) override {
        r[0] = value;
        r[1] = quint8(commits);
        b[113 + index()] = 0xEE;
    }
    // Adds a byte from each pointer, so a wrong record or a wrong block start changes the sum.
    void loadRecord(quint8* r, const quint8* b) override { value = quint8(r[0] + b[113 + index()]); }
    bool keepsEnabledBit() const override { return m_fKeepsEnabled; }

private:
    bool m_fKeepsEnabled;
};

struct CountingEditor : cTrigObjEditor {
    explicit CountingEditor(RecordCond* o) : owner(o) {}
    void showIn(QObject*) override {}
    void hideEditor() override {}
    void commitToOwner() override { ++owner->commits; }
    void clearValue() override {}
    void loadFromOwner() override {}
    RecordCond* owner;
};

class EditedCond : public RecordCond {
public:
    using RecordCond::RecordCond;
    void attachEditor() { setEditor(new CountingEditor(this)); }
};
} // namespace

TEST(TrigCondition, FindsItsRecordCommitsTheEditorAndKeepsTheEnableBit) {
    TRIG t = blockAt200MHz();
    EditedCond c(2, true);
    c.attachEditor();
    EXPECT_FALSE(c.encode(true, nullptr));
    EXPECT_FALSE(EditedCond(4, true).encode(true, &t)) << "index past the layout";
    EXPECT_FALSE(EditedCond(-1, true).encode(true, &t));

    c.value = 0x5A;
    // With the enable bit kept, index 2 turns into bit 0x04 of the enable byte.
    c.setSet(true);
    ASSERT_TRUE(c.encode(true, &t));
    const quint8* b = t.bytes();
    EXPECT_EQ(b[344], 0x5A);
    EXPECT_EQ(b[345], 1) << "the editor's entries are taken before the record is written";
    EXPECT_EQ(b[113 + 2], 0xEE);
    EXPECT_EQ(b[kTrigCondEnabledOffset], 0x04);

    EditedCond back(2, true);
    // Replaces the 0xEE written by the store, so the value read back is 0x5A + 1 = 0x5B.
    t.bytes()[113 + 2] = 1;
    ASSERT_TRUE(back.encode(false, &t));
    EXPECT_EQ(back.value, 0x5B);
    EXPECT_TRUE(back.isSet());
    EXPECT_EQ(back.commits, 0) << "reading commits nothing";
}

TEST(TrigCondition, AProtocolWithoutEnableBitsLeavesThemAlone) {
    TRIG t = blockAt200MHz();
    // Bit 1, which would belong to index 1, is clear here, so a write by the set condition would
    // show as 0x32.
    t.bytes()[kTrigCondEnabledOffset] = 0x30;
    RecordCond c(1, false);
    c.setSet(true);
    ASSERT_TRUE(c.encode(true, &t));
    EXPECT_EQ(t.bytes()[kTrigCondEnabledOffset], 0x30);
    RecordCond back(1, false);
    ASSERT_TRUE(back.encode(false, &t));
    EXPECT_FALSE(back.isSet());
}
