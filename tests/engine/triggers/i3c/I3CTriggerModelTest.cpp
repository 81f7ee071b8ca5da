// The I3C trigger's clause model: the settings bytes with the HDR bit, the
// timing limits across sample rates, the defaults and the 279-byte command
// of the I2C family for the I3C and both MCTP trigger types.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Starts from an initialised block and adds the sample rate in Hz, so 200000000 means 5 ns a
// sample. Set the rate before a clause model is built from the block, because the encoder scales
// its timing words by it.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

// Reads the model's own block, so a flag set on the model shows up here once encodeProtocol(true)
// has run.
quint8 s1(const I3C_ClauseStruct& m) {
    return m.block().bytes()[345];
}

} // namespace

TEST(I3CTriggerModel, HdrBitFollowsHdrConditionsAndReadDdrNack) {
    struct Case {
        const char* name;
        // The list entry is the CCC code plus one, which is why the cases write 0x21 + 1 for code
        // 0x21. Entry 0 carries no code.
        int ccc; // CCC list entry of condition 5
        bool enabled;
        bool readDdrNack;
        quint8 s1;
    } const cases[] = {
        {"no HDR", 0, true, false, 0x00},
        {"HDR-TSP, enabled", 0x21 + 1, true, false, 0x10},
        {"HDR-TSP, disabled", 0x21 + 1, false, false, 0x10},
        {"HDR-TSL, disabled", 0x22 + 1, false, false, 0x10},
        {"ENTHDR3 is not HDR data", 0x23 + 1, true, false, 0x00},
        {"Read DDR NACK alone", 0, true, true, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = blockAt(200000000);
        I3C_ClauseStruct m(&t);
        I3CCondEntries e;
        e.ccc = c.ccc;
        m.condition(5)->storeEntries(e);
        // The disabled cases still expect 0x10: the HDR bit follows the code stored in the
        // condition, whether or not the condition is in use.
        m.condition(5)->setSet(c.enabled);
        // This flag brings the HDR bit along with its own bit, so it gives 0x01 | 0x10 = 0x11 even
        // when no condition holds an HDR code.
        m.fReadDdrNackErr = c.readDdrNack;
        ASSERT_TRUE(m.encodeProtocol(true));
        EXPECT_EQ(s1(m), c.s1);

        // A second model sees nothing but the encoded bytes, so what it decodes cannot come from
        // fields left over in the first one.
        I3C_ClauseStruct back(&m.block());
        back.encodeProtocol(false);
        EXPECT_EQ(back.fHdrMode, (c.s1 & 0x10) != 0);
        EXPECT_EQ(back.fReadDdrNackErr, c.readDdrNack);
        EXPECT_TRUE(back.isClauseSet());
    }
}

TEST(I3CTriggerModel, SettingsBitsRoundTrip) {
    TRIG t = blockAt(200000000);
    t.bytes()[344] = 0x81; // kept bits of S0
    t.bytes()[346] = 0x03; // kept bits of S2
    I3C_ClauseStruct m(&t);
    m.fStart = m.fStop = m.fAck = true;
    m.fTE[0] = m.fTE[5] = true;
    m.fCrcErr = m.fPreambleErr = true;
    m.fI2CPort = true;
    m.encodeProtocol(true);
    const quint8* b = m.block().bytes();
    // The three frame flags are merged into the bits already there: 0x81 | 0x2C = 0xAD.
    // Overwriting the byte would lose 0x81.
    EXPECT_EQ(b[344], 0x81 | 0x20 | 0x08 | 0x04);
    EXPECT_EQ(b[345], 0x08 | 0x02);
    // The six fTE flags sit above the two kept bits. The first and last of them take the two ends,
    // 0x80 and 0x04, which with 0x03 makes 0x87.
    EXPECT_EQ(b[346], 0x80 | 0x04 | 0x03);
    EXPECT_EQ(b[328], 1);
    // Encoding also writes the header word and sets flag bit 0, the mark that the block holds a
    // clause.
    EXPECT_EQ(m.block().headerWord, kTrigDefaultHeader);
    EXPECT_TRUE(m.block().flags & 1);

    I3C_ClauseStruct back(&m.block());
    back.encodeProtocol(false);
    EXPECT_TRUE(back.fStart && back.fStop && back.fAck);
    EXPECT_FALSE(back.fRepeatStart || back.fNack);
    const bool te[6] = {true, false, false, false, false, true};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(back.fTE[k], te[k]) << k;
    EXPECT_TRUE(back.fCrcErr && back.fPreambleErr);
    EXPECT_FALSE(back.fParityErr || back.fReadDdrNackErr || back.fTimingViolation);
    EXPECT_TRUE(back.fI2CPort);
}

TEST(I3CTriggerModel, TimingWordsScaleWithTheRate) {
    struct Case {
        quint64 rate;
        quint16 word; // tSU;STA of 800 ns (160 in 5 ns)
        quint16 back;
    } const cases[] = {
        {200000000, 160, 160},
        {100000000, 80, 160},
        // Above 200 MHz the stored word stays and reads back as 0.
        {400000000, 0x1234, 0},
    };
    // The model counts in 5 ns units at every rate. At 100 MHz a sample lasts 10 ns, so 160 units
    // are stored as 80 samples, and decoding doubles them to 160 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        TRIG t = blockAt(c.rate);
        // A recognisable old value tells a word that was left alone from one that was written.
        qToLittleEndian<quint16>(0x1234, t.bytes() + 347);
        I3C_ClauseStruct m(&t);
        m.i16Timing[0] = 160;
        m.fTimingViolation = true;
        m.encodeProtocol(true);
        EXPECT_EQ(qFromLittleEndian<quint16>(m.block().bytes() + 347), c.word);
        // The violation flag is encoded at each of these rates, including 400 MHz, where the
        // timing word itself is left as it was.
        EXPECT_EQ(s1(m) & 0x20, 0x20);
        I3C_ClauseStruct back(&m.block());
        back.encodeProtocol(false);
        EXPECT_EQ(back.i16Timing[0], c.back);
        EXPECT_TRUE(back.fTimingViolation);
    }
}

TEST(I3CTriggerModel, DefaultsAndChannels) {
    TRIG t;
    // The block skips initTriggerBlock and is filled with a pattern, so the zeros expected below
    // must have been written by writeDefaults.
    std::memset(&t, 0x5A, sizeof t);
    I3C_ClauseStruct::writeDefaults(&t, false);
    const quint8* b = t.bytes();
    EXPECT_EQ(qFromLittleEndian<quint32>(b), 0x006504F0u);
    EXPECT_EQ(b[344], 0x20);
    EXPECT_EQ(b[345], 0x10);
    EXPECT_EQ(b[346], 0x00);
    EXPECT_EQ(b[328], 0);
    // Defaults leave the clause mark clear, unlike encodeProtocol(true).
    EXPECT_EQ(t.flags & 1, 0);
    I3C_ClauseStruct m(&t);
    EXPECT_EQ(m.channel(0), 0);
    EXPECT_EQ(m.channel(1), 1);
    EXPECT_EQ(m.channel(2), -1);
    m.setChannel(0, 3);
    m.setChannel(1, 5);
    m.setChannel(2, 9); // ignored
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 329), 3u);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 333), 5u);
    // Channel words are four bytes apart from 329, so a third one would land at 337. The zero
    // shows that index 2 wrote nothing there.
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 337), 0u);
}

TEST(I3CTriggerModel, CommandForBothPortsAndAllThreeTypes) {
    TRIG t = blockAt(200000000);
    I3C_ClauseStruct m(&t);
    m.setChannel(0, 3);
    m.setChannel(1, 5);
    I3CCondEntries e;
    e.address = "7Eh";
    e.rw = 2;
    m.condition(0)->storeEntries(e);
    m.condition(0)->setSet(true);
    m.fStart = true;
    m.encodeProtocol(true);
    TRIG caller;
    // copyTrigOut hands over the model's block, so it has to follow encodeProtocol(true). It also
    // gives caller its first contents.
    ASSERT_TRUE(m.copyTrigOut(&caller));

    QList<int> channels;
    std::unique_ptr<quint8[]> la(m.buildCommand(&caller, &channels));
    ASSERT_TRUE(la);
    // Two little-endian 16-bit masks, one for each signal: channel 3 is 1 << 3 = 0x0008 and
    // channel 5 is 1 << 5 = 0x0020.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(la.get()), 4).toHex(), "08002000");
    EXPECT_EQ(channels, (QList<int>{3, 5}));
    const quint8* b = caller.bytes();
    EXPECT_EQ(std::memcmp(la.get() + 4, QByteArray(16, 0).constData(), 16), 0);
    EXPECT_EQ(std::memcmp(la.get() + 109, b + 337, 26), 0);
    EXPECT_EQ(std::memcmp(la.get() + 135, b + 363, 144), 0);
    quint8 packed[kPackedStateMachineSize];
    packStateMachine(b + kTrigStateMachineOffset, packed);
    EXPECT_EQ(std::memcmp(la.get() + 20, packed, sizeof packed), 0);

    // The port flag takes effect in buildCommand without another encode. Channels 14 and 15 then
    // replace the chosen ones, giving masks 0x4000 and 0x8000, and the channel list is replaced
    // rather than extended.
    m.fI2CPort = true;
    std::unique_ptr<quint8[]> port(m.buildCommand(&caller, &channels));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(port.get()), 4).toHex(), "00400080");
    EXPECT_EQ(channels, (QList<int>{14, 15}));

    // I3C, MCTP over I3C and MCTP over SMBus/I2C share one command layout.
    for (int type : {32, 49, 50}) {
        SCOPED_TRACE(type);
        const TrigCmdFrame* f = trigCmdFrameOfType(type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->commandSize(), kI3CCommandSize);
        std::unique_ptr<quint8[]> cmd(buildTriggerCommand(caller, *f, false));
        EXPECT_EQ(std::memcmp(cmd.get(), la.get(), kI3CCommandSize), 0);
    }
}
