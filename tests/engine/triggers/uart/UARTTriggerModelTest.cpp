// The UART trigger's engine: bit timing and default blocks across sample
// rates, the 67-byte condition records in hex and ASCII mode, the line
// settings read back from blocks out of range, the blocks made from the
// protocol analyzer's settings blob and the 388-byte command.
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "engine/triggers/uart/UART_TrigObj.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The rate is assigned after initTriggerBlock, so the caller's value stands whatever the
// initialisation left in that field.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

// Offsets count from the first byte of the block and need no alignment: 329 and 333 are odd, and
// Qt's pointer overload reads them byte-wise. The fixed little-endian order keeps the checks the
// same on any host.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
// Returns 32 bits so that ticksAt can OR higher bits onto the result and the checks can compare it
// with unsigned literals.
quint32 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}
// A 21-bit tick field: u16 then the byte with bits 16-20.
quint32 ticksAt(const TRIG& t, int at) {
    // For 110 baud at 200 MHz the parts are 48710 and 27, and 27 * 65536 + 48710 = 1818182. The
    // third byte is not masked to five bits, so a stray bit above bit 20 also fails the
    // comparison.
    return u16(t, at) | quint32(t.bytes()[at + 2]) << 16;
}

// One row of the timing table: the block's sample rate and the baud rate go in, the ticks of a
// whole bit (field at 339) and of half a bit (field at 342) come out.
struct TimingCase {
    quint64 rate;
    quint32 baud;
    quint32 period, half;
};

TEST(UARTTrigger, BitTimingAcrossRates) {
    // Ticks are the trigger clock divided by the baud rate, rounded to nearest: 200000000 / 9600 =
    // 20833.3 gives 20833, and half a bit, 10416.7, gives 10417. In the last row the half bit
    // comes from the unsaturated 2272727 ticks, so it is 1136364 and not half of the limit. A baud
    // rate of 0 must give 0 in both fields without a division.
    const TimingCase cases[] = {
        {200000000, 9600, 20833, 10417},
        {200000000, 110, 1818182, 909091},
        {0, 9600, 1, 1},                 // 10 kHz trigger clock
        {500000000, 9600, 26042, 13021}, // 250 MHz trigger clock
        {200000000, 0, 0, 0},
        {1000000000, 110, kUARTMaxBitTicks, 1136364}, // 2272727 ticks saturate
    };
    for (const TimingCase& c : cases) {
        TRIG t = blockAt(c.rate);
        // Fills both three-byte tick fields with ones before the model sees the block. A byte the
        // encoder skips then spoils the result, which matters most for baud 0, where zeros have to
        // be written actively.
        std::memset(t.bytes() + 339, 0xFF, 6);
        UART_ClauseStruct m(&t);
        m.uBaudRate = c.baud;
        // The argument picks the direction: true writes the model's fields into its block, false
        // reads the block back into the fields.
        m.encodeProtocol(true);
        const TRIG& b = m.block();
        EXPECT_EQ(c.period, ticksAt(b, 339)) << c.rate << " " << c.baud;
        EXPECT_EQ(c.half, ticksAt(b, 342)) << c.rate << " " << c.baud;
        EXPECT_EQ(c.baud, u32(b, 114));
    }
    // The 110-baud fields as the instrument reads them.
    TRIG t = blockAt(200000000);
    // The static writer takes rate and baud as arguments and needs no model. The half-bit field
    // splits like the whole one: 13 * 65536 + 57123 = 909091.
    UART_ClauseStruct::writeBitTiming(&t, 200000000, 110);
    EXPECT_EQ(48710u, u16(t, 339));
    EXPECT_EQ(27, t.bytes()[341]);
    EXPECT_EQ(57123u, u16(t, 342));
    EXPECT_EQ(13, t.bytes()[344]);
}

// Checks that writeDefaults replaces old content, and that recomputeBitTiming later touches
// nothing but the six timing bytes.
TEST(UARTTrigger, DefaultsAtSeveralRates) {
    struct Case {
        quint64 rate;
        bool port;
        quint32 period, half;
    };
    const Case cases[] = {
        {200000000, false, 20833, 10417},
        {0, false, 1, 1},
        {500000000, true, 26042, 13021},
    };
    for (const Case& c : cases) {
        TRIG t = blockAt(c.rate);
        // The fill starts at byte 40 so that the sample rate survives it: writeDefaults still
        // needs the rate to work out the ticks expected below.
        std::memset(t.bytes() + 40, 0x5A, 1200); // all overwritten
        UART_ClauseStruct::writeDefaults(&t, c.port);
        EXPECT_EQ(0x006504F0u, u32(t, 0));
        EXPECT_EQ(0u, t.flags);
        // The stored rate ends up 0 although the tick fields follow the rate the block came with.
        // The rate therefore has to be used before it is cleared: 500 MHz still yields 26042
        // ticks.
        EXPECT_EQ(0u, t.sampleRate);
        EXPECT_EQ(50000000u, t.clause.sampleRateCopy);
        // Port mapping moves the two signals from channels 0 and 1 to 14 and 15, and is recorded
        // in both byte 328 and byte 112.
        EXPECT_EQ(c.port ? 14u : 0u, u32(t, 329));
        EXPECT_EQ(c.port ? 15u : 1u, u32(t, 333));
        EXPECT_EQ(c.port ? 1 : 0, t.bytes()[328]);
        EXPECT_EQ(c.port ? 1 : 0, t.bytes()[112]);
        EXPECT_EQ(0x20, t.bytes()[337]);
        EXPECT_EQ(0, t.bytes()[338]);
        EXPECT_EQ(9600u, u32(t, 114));
        EXPECT_EQ(c.period, ticksAt(t, 339)) << c.rate;
        EXPECT_EQ(c.half, ticksAt(t, 342)) << c.rate;
        // The OR is zero only if the data bits, parity and stop bits codes are all zero.
        EXPECT_EQ(0, t.bytes()[345] | t.bytes()[346] | t.bytes()[347]);
    }
    // Only the timing fields follow a new rate and baud rate; 0 baud counts as 1.
    TRIG t = blockAt(200000000);
    UART_ClauseStruct::writeDefaults(&t, false);
    // writeDefaults has just cleared the rate. Without setting it again the recomputation would
    // run on the 10 kHz clock and give 1 tick.
    t.sampleRate = 200000000;
    UART_ClauseStruct::recomputeBitTiming(&t);
    EXPECT_EQ(20833u, ticksAt(t, 339));
    qToLittleEndian<quint32>(0, t.bytes() + 114);
    // Taken after the baud rate is zeroed, so that the comparison at the end sees only what
    // recomputeBitTiming changes.
    TRIG before = t;
    UART_ClauseStruct::recomputeBitTiming(&t);
    // With 0 counted as 1 baud, a bit lasts 200000000 ticks and half a bit 100000000, both far
    // beyond 21 bits. encodeProtocol differs here: it stores 0 ticks for 0 baud.
    EXPECT_EQ(kUARTMaxBitTicks, ticksAt(t, 339));
    EXPECT_EQ(kUARTMaxBitTicks, ticksAt(t, 342));
    // Copying the new timing bytes into the snapshot removes the one permitted difference; the
    // blocks must then match in every byte.
    std::memcpy(before.bytes() + 339, t.bytes() + 339, 6);
    EXPECT_EQ(0, std::memcmp(&before, &t, sizeof t));
}

// One model encodes, a second decodes the same block, and a third decodes it after its codes have
// been pushed out of range.
TEST(UARTTrigger, SettingsRoundTripAndBoundedOnDecode) {
    TRIG t = blockAt(200000000);
    {
        UART_ClauseStruct m(&t);
        m.fIdleLow = m.fEndFrame = m.fBreakFrame = m.fParityError = true;
        m.iDataBits = 4;
        m.iParity = 2;
        m.iStopBits = 5;
        m.uBaudRate = 115200;
        m.fPortMapping = true;
        m.setChannel(0, 3);
        m.setChannel(1, 9);
        m.encodeProtocol(true);
        // The four flags switched on above appear as four set bits, two in each of these bytes.
        EXPECT_EQ(0x48, m.block().bytes()[337]);
        EXPECT_EQ(0x88, m.block().bytes()[338]);
        EXPECT_EQ(1u, m.block().flags & 1);
        EXPECT_TRUE(m.isClauseSet());
        // The model encodes into its own block, so the result has to be copied out before another
        // model can be built on t.
        m.copyTrigOut(&t);
    }
    UART_ClauseStruct d(&t);
    // Building a model on an encoded block does not decode it: the clause counts as set only after
    // encodeProtocol(false).
    EXPECT_FALSE(d.isClauseSet());
    d.encodeProtocol(false);
    EXPECT_TRUE(d.isClauseSet());
    EXPECT_TRUE(d.fIdleLow && d.fEndFrame && d.fBreakFrame && d.fParityError);
    EXPECT_FALSE(d.fStartFrame || d.fStopBitError);
    EXPECT_EQ(4, d.iDataBits);
    EXPECT_EQ(2, d.iParity);
    EXPECT_EQ(5, d.iStopBits);
    EXPECT_EQ(115200u, d.uBaudRate);
    EXPECT_TRUE(d.isPortMapping());
    EXPECT_EQ(3, d.channel(0));
    EXPECT_EQ(9, d.channel(5)); // any signal but 0 is Rx

    // A block from a file with codes beyond their lists.
    t.bytes()[345] = 0xFF;
    t.bytes()[346] = 9;
    t.bytes()[347] = 200;
    t.headerWord = 0xFFFF;
    UART_ClauseStruct bad(&t);
    bad.encodeProtocol(false);
    // Codes past the end of a list are held at its last entry: 255 becomes 12, 9 becomes 4 and 200
    // becomes 7. The header word is not limited but read as signed 16 bits, so 0xFFFF is -1.
    EXPECT_EQ(12, bad.iDataBits);
    EXPECT_EQ(4, bad.iParity);
    EXPECT_EQ(7, bad.iStopBits);
    EXPECT_EQ(-1, bad.headerWord());
}

// Each record is 67 bytes from offset 348: three leading bytes, sixteen 16-bit values from byte 3
// and sixteen 16-bit masks from byte 35 (3 + 32 + 32 = 67).
TEST(UARTTrigger, ConditionRecordsHexAndAscii) {
    TRIG t = blockAt(200000000);
    t.bytes()[348] = 0xC2;       // bits 6-7 cleared, 1-5 carried
    t.bytes()[350] = 0x60;       // bits 5-6 carried
    t.bytes()[348 + 67 + 3] = 1; // stale item beyond the count
    {
        UART_ClauseStruct m(&t);
        UART_TrigObj* a = m.condition(0); // ASCII "OK" on Rx, bypassed 7 times
        a->fHex = false;
        a->fRx = true;
        a->fBypass = true;
        a->iBypassCount = 7;
        a->iDataCount = 2;
        a->usValue[0] = 'O';
        a->usValue[1] = 'K';
        a->usMask[0] = a->usMask[1] = 0xFF;
        a->setSet(true);
        UART_TrigObj* h = m.condition(1); // hex on Tx, bypass off but count kept
        h->fHex = true;
        h->iBypassCount = 5;
        h->iDataCount = 16;
        for (int k = 0; k < 16; ++k) {
            // Values of 0x100 and up use the ninth bit, so an item stored as a single byte would
            // show: item 15 must come back as 0x10F.
            h->usValue[k] = quint16(0x100 + k);
            h->usMask[k] = 0x1FF;
        }
        m.encodeProtocol(true);
        m.copyTrigOut(&t);
    }
    // Byte 0 joins bit 1, carried over from 0xC2, with a newly written bit 0, giving 0x03. Byte 2
    // joins the carried 0x60, the count 2 and bit 7, giving 0xE2. The expected vector starts as
    // zeros, so unused items must be zero too.
    std::vector<quint8> rec0(67, 0);
    rec0[0] = 0x03;
    rec0[1] = 7;
    rec0[2] = 0xE2;
    rec0[3] = 'O';
    rec0[5] = 'K';
    rec0[35] = 0xFF;
    rec0[37] = 0xFF;
    EXPECT_EQ(rec0, std::vector<quint8>(t.bytes() + 348, t.bytes() + 348 + 67));
    const quint8* r1 = t.bytes() + 348 + 67;
    EXPECT_EQ(0, r1[0]);
    // With the bypass off the record gets count 0, while the 5 typed by the user is kept in byte
    // 119, outside the record. Decoding takes it from there.
    EXPECT_EQ(0, r1[1]);
    EXPECT_EQ(16, r1[2]);
    EXPECT_EQ(0x10F, qFromLittleEndian<quint16>(r1 + 3 + 30));
    EXPECT_EQ(0x1FF, qFromLittleEndian<quint16>(r1 + 35 + 30));
    // Byte 113 has one bit per condition, set for ASCII and clear for hex; byte 231 has one per
    // condition that is set. Condition 0 is ASCII and set, condition 1 neither.
    EXPECT_EQ(0x01, t.bytes()[113] & 0x03);
    EXPECT_EQ(7, t.bytes()[118]);
    EXPECT_EQ(5, t.bytes()[119]);
    EXPECT_EQ(0x01, t.bytes()[231] & 0x03);

    // Decoding gives back each mode; then the ASCII one is stored as hex.
    t.bytes()[348 + 2 * 67] = 0xC0;
    t.bytes()[348 + 2 * 67 + 2] = 31; // more items than the record holds
    // Byte 35 of the record lies right behind the sixteen values and belongs to the first mask. It
    // must not turn up as a value, whatever the count claims.
    t.bytes()[348 + 2 * 67 + 3 + 32] = 0x77;
    UART_ClauseStruct d(&t);
    d.encodeProtocol(false);
    const UART_TrigObj* a = d.condition(0);
    EXPECT_FALSE(a->fHex);
    EXPECT_TRUE(a->fRx && a->fBypass && a->isSet());
    EXPECT_EQ(7, a->iBypassCount);
    EXPECT_EQ(2, a->iDataCount);
    EXPECT_EQ('K', a->usValue[1]);
    EXPECT_TRUE(d.condition(1)->fHex);
    EXPECT_FALSE(d.condition(1)->fBypass);
    EXPECT_EQ(5, d.condition(1)->iBypassCount);
    EXPECT_EQ(0x10F, d.condition(1)->usValue[15]);
    // The claimed 31 items are cut to the 16 that the arrays hold.
    EXPECT_EQ(16, d.condition(2)->iDataCount);
    EXPECT_EQ(0, d.condition(2)->usValue[0]);
    for (int i = 0; i < kUARTCondCount; ++i)
        EXPECT_EQ(0, d.block().bytes()[348 + 67 * i] & 0xC0) << i;
    // Changing the mode and encoding again must clear the condition's ASCII bit, not just leave
    // the old one.
    d.condition(0)->fHex = true;
    d.encodeProtocol(true);
    EXPECT_EQ(0, d.block().bytes()[113] & 0x01);
}

TEST(UARTTrigger, ClauseKeepsToFullStatesZeroToThree) {
    TRIG t = blockAt(200000000);
    UART_ClauseStruct m(&t);
    m.condition(0)->setSet(true);
    // The cast relies on object 8 being a counter; its loop count is stored in loopCount[0].
    static_cast<cCounterObj*>(m.trigObj(8))->setLoopCount(0x1234);
    m.trigObj(8)->setSet(true);
    m.setStartAndTriggerState(0, 6); // beyond the clause: its link would lie in the loop count
    // Marks go on one state inside the clause (1), two beyond it (4 and 5) and both counter states
    // (8 and 9), so each kind meets the encoder.
    m.setTriggerFlag(1);
    m.setTriggerFlag(4);
    m.setTriggerFlag(5);
    m.setTriggerFlag(8);
    m.setTriggerFlag(9);
    m.encodeProtocol(true);
    // States 0 to 7 keep their trigger mark in controlA, while states 8 and 9 keep it in the flags
    // of shortStates[0] and [1].
    const TRIG_STATE_MACHINE& sm = m.block().stateMachine;
    EXPECT_TRUE(trigControlWord(sm.states[1].controlA) & kTrigCtlTrigger);
    // The counter states are states of the clause: their marks stay, so
    // that a counted condition can trigger.
    EXPECT_TRUE(sm.shortStates[0].flags & kTrigShortTrigger);
    EXPECT_TRUE(sm.shortStates[1].flags & kTrigShortTrigger);
    // An unchanged count shows that the start state 6 requested above wrote no link over it.
    EXPECT_EQ(0x1234u, sm.loopCount[0]);
    for (int s = 4; s < 8; ++s)
        EXPECT_FALSE(m.triggerFlag(s)) << s;
    EXPECT_TRUE(m.triggerFlag(8));
    EXPECT_TRUE(m.triggerFlag(9));

    // A block whose states 4..7 carry marks reads without them, its counter
    // states with theirs.
    TRIG f = m.block();
    // Taking the mark from state 9 and leaving it on 8 proves that decoding reads each counter
    // state by itself. State 5 gets a mark that must be dropped.
    f.stateMachine.shortStates[1].flags &= quint8(~kTrigShortTrigger);
    setTrigControlWord(f.stateMachine.states[5].controlA,
                       quint16(trigControlWord(f.stateMachine.states[5].controlA) | kTrigCtlTrigger));
    UART_ClauseStruct d(&f);
    d.encodeProtocol(false);
    EXPECT_TRUE(d.triggerFlag(1));
    EXPECT_FALSE(d.triggerFlag(5));
    EXPECT_TRUE(d.triggerFlag(8));
    EXPECT_FALSE(d.triggerFlag(9));
}

// The blob keeps all its settings in every case and only the stated length shrinks, so a zero in
// the block means the writer treated that field as absent.
TEST(UARTTrigger, ProtocolDefaultsFromAnalyzerBlob) {
    cUARTParam param;
    param.setDefaults();
    UARTSettingsBlob& s = param.blob();
    s.dataBitsIndex = 4;
    s.parityIndex = 2;
    s.stopBitsIndex = 1;
    s.idlePolarity = 1;
    const quint16 channels[2] = {6, 7};

    struct Case {
        int length;
        quint8 line, dataBits, parity, stopBits;
    };
    const Case cases[] = {
        {int(sizeof s), 0x80, 4, 2, 1},
        {0x8C, 0x00, 4, 2, 1}, // polarity past the end
        {0x84, 0x00, 4, 0, 0},
        {0, 0x00, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The rate of 1 is a decoy: the writer has to replace it with 200 MHz, which gives
        // 200000000 / 115200 = 1736 ticks.
        TRIG t = blockAt(1);
        std::memset(t.bytes() + 40, 0x5A, 1200);
        UART_ClauseStruct::writeProtocolDefaults(&t, channels, 115200, 1, &s, c.length);
        EXPECT_EQ(0x006504F0u, u32(t, 0));
        EXPECT_EQ(200000000u, t.sampleRate);
        EXPECT_EQ(200000000u, t.clause.sampleRateCopy);
        EXPECT_EQ(1, t.bytes()[112]);
        EXPECT_EQ(115200u, u32(t, 114));
        EXPECT_EQ(6u, u32(t, 329));
        EXPECT_EQ(7u, u32(t, 333));
        EXPECT_EQ(0x20, t.bytes()[337]);
        EXPECT_EQ(c.line, t.bytes()[338]) << c.length;
        EXPECT_EQ(c.dataBits, t.bytes()[345]) << c.length;
        EXPECT_EQ(c.parity, t.bytes()[346]) << c.length;
        EXPECT_EQ(c.stopBits, t.bytes()[347]) << c.length;
        EXPECT_EQ(1736u, ticksAt(t, 339));
        EXPECT_EQ(868u, ticksAt(t, 342));
    }
    TRIG t = blockAt(0);
    // Null channels and a null blob are allowed. The second signal falls back to channel 1, and
    // baud 0 yields 0 ticks here, not the limit.
    UART_ClauseStruct::writeProtocolDefaults(&t, nullptr, 0, 0, nullptr, 0);
    EXPECT_EQ(0u, ticksAt(t, 339));
    EXPECT_EQ(0u, ticksAt(t, 342));
    EXPECT_EQ(1u, u32(t, 333));
}

// A block with every part of the command set: channels, a one-state clause,
// line settings and records 0..3 (record 4 must not be sent).
TRIG commandFixture() {
    TRIG t = blockAt(200000000);
    qToLittleEndian<quint32>(3, t.bytes() + 329);
    qToLittleEndian<quint32>(17, t.bytes() + 333);
    t.stateMachine.startState = 0x01;
    t.stateMachine.states[0].maskA = 0x05;
    setTrigControlWord(t.stateMachine.states[0].controlA, kTrigCtlTrigger | kTrigCtlInUse);
    const quint8 settings[11] = {0x20, 0x80, 0x51, 0x51, 0x00, 0xB1, 0x28, 0x00, 0x04, 0x02, 0x01};
    // These eleven bytes fill 337 to 347, from the line flags to the stop bits code, right up to
    // record 0 at 348.
    std::memcpy(t.bytes() + 337, settings, 11);
    t.bytes()[348] = 0x01;
    t.bytes()[350] = 0x01;
    t.bytes()[351] = 0x41;
    t.bytes()[383] = 0xFF;
    // Records 0 to 3 end at 348 + 4 * 67 - 1 = 615. The 0xAB there is the last byte to be sent;
    // the 0xEE after it opens record 4 and must not appear.
    t.bytes()[615] = 0xAB;
    t.bytes()[616] = 0xEE;
    return t;
}

// From the line settings on, a command offset is the block offset less 228: 337 goes to 109, 348
// to 120 and 615 to 387, the last of the 388 bytes.
std::vector<quint8> expectedCommand(bool port) {
    std::vector<quint8> e(kUARTCommandSize, 0);
    // Each signal has a 16-bit little-endian channel mask, the first in bytes 0-1, the second in
    // bytes 2-3. Channel 14 is bit 6 of byte 1, channel 15 bit 7 of byte 3.
    if (port) {
        e[1] = 0x40;
        e[3] = 0x80;
    } else {
        e[0] = 0x08; // channel 3; channel 17 has no mask
    }
    e[20 + 3] = 0x05;  // mask A of state 0
    e[20 + 20] = 0x01; // start state 0, state 0 next none
    e[20 + 31] = 0x01; // trigger mark of state 0
    const quint8 settings[11] = {0x20, 0x80, 0x51, 0x51, 0x00, 0xB1, 0x28, 0x00, 0x04, 0x02, 0x01};
    std::memcpy(e.data() + 109, settings, 11);
    e[120] = 0x01;
    e[122] = 0x01;
    e[123] = 0x41;
    e[155] = 0xFF;
    e[387] = 0xAB;
    return e;
}

TEST(UARTTrigger, CommandOnChannelsAndPort) {
    for (bool port : {false, true}) {
        const TRIG t = commandFixture();
        UART_ClauseStruct m(&t);
        m.fPortMapping = port;
        QList<int> channels;
        // The caller owns the returned array, which has to be released with delete[]; the array
        // form of unique_ptr does so.
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
        ASSERT_TRUE(cmd);
        EXPECT_EQ(expectedCommand(port), std::vector<quint8>(cmd.get(), cmd.get() + kUARTCommandSize))
            << port;
        // The list still names channel 17 although it has no mask bit in the command. The
        // parentheses keep the commas of the braced lists from splitting the macro's arguments.
        EXPECT_EQ(port ? (QList<int>{14, 15}) : (QList<int>{3, 17}), channels);
    }
    EXPECT_EQ(kUARTCommandSize, UART_ClauseStruct::commandSize());
    EXPECT_EQ((QStringList{"Tx", "Rx"}), UART_ClauseStruct::portNames());
    EXPECT_EQ(14, UART_ClauseStruct::channelMapBegin());
}

} // namespace
