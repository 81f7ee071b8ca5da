// The 10BASE-T1S clause model headless: the 536-byte command against a
// hand-made block (LA channel, dedicated port, the bytes no control writes),
// the default block, the reference points across sample rates, and the
// event bits that an encode leaves alone.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/t1s/XBaseT1S_ClauseStruct.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

using C = XBaseT1S_ClauseStruct;

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// A block as a dialog leaves it, with every byte of the protocol area and
// the records distinct, so that a misplaced copy shows.
TRIG handMadeBlock(quint32 channel, quint8 port) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 100000000;
    quint8* b = t.bytes();
    for (int i = 240; i < 328; ++i)
        b[i] = quint8(i * 7);
    qToLittleEndian<quint32>(channel, b + 328);
    b[332] = port;
    for (int i = 333; i < 760; ++i)
        b[i] = quint8(i * 13 + 1);
    for (int i = 760; i < 1264; ++i)
        b[i] = 0xEE; // past the records: never sent
    return t;
}

TEST(T1STriggerModel, CommandIsTheBlocksStateMachineSettingsAndRecords) {
    const struct {
        const char* name;
        quint32 channel;
        quint8 port;
        const char* mask; // first four bytes, hex
        QList<int> channels;
    } cases[] = {
        {"LA channel 3", 3, 0, "08000000", {3}},
        {"LA channel 0", 0, 0, "01000000", {0}},
        {"LA channel 20 carried past the 16-bit mask", 20, 0, "00001000", {20}},
        {"LA channel 31", 31, 0, "00000080", {31}},
        {"LA channel 32 has no mask bit but is watched", 32, 0, "00000000", {32}},
        {"dedicated port whatever +328 holds", 3, 1, "00800000", {15}},
    };
    for (const auto& c : cases) {
        const TRIG t = handMadeBlock(c.channel, c.port);
        C m(&t);
        m.encodeProtocol(false);
        QList<int> channels{99};
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
        ASSERT_TRUE(cmd) << c.name;
        ASSERT_EQ(C::commandSize(), 536);
        EXPECT_EQ(bytesOf(cmd.get(), 4).toHex(), QByteArray(c.mask)) << c.name;
        EXPECT_EQ(channels, c.channels) << c.name;
        EXPECT_EQ(m.isPortMapping(), c.port != 0) << c.name;

        QByteArray expected(536, '\0');
        expected.replace(0, 4, QByteArray::fromHex(c.mask));
        quint8 packed[kPackedStateMachineSize];
        packStateMachine(t.bytes() + 240, packed);
        expected.replace(20, 89, bytesOf(packed, 89));
        expected.replace(109, 11, bytesOf(t.bytes() + 333, 11)); // +341..+343 as they stand
        expected.replace(120, 416, bytesOf(t.bytes() + 344, 416));
        EXPECT_EQ(bytesOf(cmd.get(), 536).toHex(), expected.toHex()) << c.name;
    }
}

TEST(T1STriggerModel, ProtocolAnalyzerCommandSharesTheWriter) {
    const TRIG t = handMadeBlock(5, 0);
    C m(&t);
    std::unique_ptr<quint8[]> fromBlock(m.buildCommand(&t, nullptr));
    quint8* fromPa = nullptr;
    const quint8 channel = 5;
    ASSERT_EQ(
        buildProtocolTriggerCommand(&fromPa, kT1STriggerType, &channel, t.bytes() + 333, t.bytes() + 344, 8),
        536);
    std::unique_ptr<quint8[]> owned(fromPa);
    EXPECT_EQ(bytesOf(fromPa, 4), bytesOf(fromBlock.get(), 4));
    EXPECT_EQ(bytesOf(fromPa + 109, 427), bytesOf(fromBlock.get() + 109, 427));
}

TEST(T1STriggerModel, DefaultBlock) {
    TRIG t;
    std::memset(&t, 0x5A, sizeof t);
    t.sampleRate = 100000000;
    C::writeDefaults(&t, true);
    const quint8* b = t.bytes();
    EXPECT_EQ(bytesOf(b, 8).toHex(), QByteArray("f004650000000000"));
    EXPECT_EQ(t.sampleRate, 100000000u);
    EXPECT_EQ(bytesOf(b + 48, 4).toHex(), QByteArray("01000080"));
    EXPECT_EQ(bytesOf(b + 52, 60), QByteArray(60, '\xFF'));
    // Start in state 0, which waits for condition 0, fires on it and else
    // stays.
    EXPECT_EQ(bytesOf(b + 240, 11).toHex(), QByteArray("0000000101000200000001"));
    EXPECT_EQ(bytesOf(b + 251, 77), QByteArray(77, '\0'));
    EXPECT_EQ(bytesOf(b + 328, 13).toHex(), QByteArray("0000000001000000610206 0a07").replace(' ', ""));
    EXPECT_EQ(bytesOf(b + 341, 1264 - 341), QByteArray(1264 - 341, '\0'));
    EXPECT_FALSE(t.flags & kTrigFlagProtocol); // the dialog opens at its own defaults

    // From a capture: the LA port with the first channel, whatever the port
    // flag says.
    const quint16 channels[] = {7, 2};
    C::writeProtocolDefaults(&t, channels, 0, 1, nullptr, 0);
    EXPECT_EQ(bytesOf(b + 328, 5).toHex(), QByteArray("0700000000"));
    EXPECT_EQ(b[337], 2);
}

TEST(T1STriggerModel, ReferencePointsAcrossRates) {
    // Position bytes +337..+340 of the defaults (the dialog's at every
    // rate, as a quick set gives them), of the dialog's 20 ns and 60 ns
    // stored at rate, and of those read back and stored again at
    // laterRate.
    const struct {
        const char* name;
        quint64 rate;
        const char* defaults;
        const char* dialog;
        quint64 laterRate;
        const char* later;
    } cases[] = {
        {"no rate: nothing divides", 0, "00000001", "00000001", 100000000, "02060a07"},
        {"100 MHz, then 400 MHz", 100000000, "02060a07", "02060a07", 400000000, "050f1910"},
        {"200 MHz, then 100 MHz", 200000000, "040c140d", "040c140d", 100000000, "02060a07"},
        {"150 MHz reopened keeps its bytes", 150000000, "03090f0a", "03090f0a", 150000000, "03090f0a"},
        {"249 MHz counts its own period", 249000000, "040e180f", "040e180f", 249000000, "040e180f"},
        {"250 MHz: the dialog's period is fixed", 250000000, "050f1910", "050f1910", 200000000, "040c140d"},
        {"400 MHz, then 100 MHz", 400000000, "050f1910", "050f1910", 100000000, "02060a07"},
        {"5 GHz: the dialog's period", 5000000000ull, "050f1910", "050f1910", 5000000000ull, "050f1910"},
        {"beyond 1 THz: the dialog's period", 2000000000000ull, "050f1910", "050f1910", 150000000,
         "03090f0a"},
    };
    for (const auto& c : cases) {
        TRIG t;
        t.sampleRate = c.rate;
        C::writeDefaults(&t, false);
        EXPECT_EQ(bytesOf(t.bytes() + 337, 4).toHex(), QByteArray(c.defaults)) << c.name;

        C m(&t);
        m.setPositionsNs(C::kDefaultFirstNs, C::kDefaultSecondNs, c.rate);
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        EXPECT_EQ(bytesOf(m.block().bytes() + 337, 4).toHex(), QByteArray(c.dialog)) << c.name;
        EXPECT_EQ(m.block().clause.sampleRateCopy, c.rate) << c.name;

        // Reopened after a change of rate: the times come back with the
        // rate they were stored with.
        TRIG stored = m.block();
        stored.sampleRate = c.laterRate;
        C again(&stored);
        again.encodeProtocol(false);
        int first = 10, second = 50;
        if (again.positionsNs(&first, &second))
            again.setPositionsNs(first, second, c.laterRate);
        else
            again.setPositionsNs(C::kDefaultFirstNs, C::kDefaultSecondNs, c.laterRate);
        again.encodeProtocol(true);
        EXPECT_EQ(bytesOf(again.block().bytes() + 337, 4).toHex(), QByteArray(c.later)) << c.name;
    }
}

TEST(T1STriggerModel, SettingsRoundTripAndCarriedBits) {
    TRIG t;
    initTriggerBlock(&t);
    quint8* b = t.bytes();
    b[333] = b[334] = b[335] = 0xFF;
    b[341] = 0x11, b[342] = 0x22, b[343] = 0x33;
    C m(&t);
    m.encodeProtocol(false);
    EXPECT_FALSE(m.isClauseSet()); // bit 0 of +4 clear
    m.clearCollectArea();          // as the dialog's OK does
    m.eventFlags = C::Beacon | C::StartOfFrame | C::EsdOk | C::EsdErr | C::PreambleError | C::FcsError;
    m.port = 1;
    m.preamble = 0xA3;
    m.setChannel(0, 9);
    m.setChannel(1, 4); // no second signal
    m.setPositionsNs(30, 70, 100000000);
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    const quint8* e = m.block().bytes();
    EXPECT_EQ(bytesOf(e + 328, 16).toHex(), QByteArray("0900000001f1f1f9a303070a08112233"));
    EXPECT_EQ(qFromLittleEndian<quint16>(e + 2), 100);
    EXPECT_TRUE(m.block().flags & kTrigFlagProtocol);
    EXPECT_EQ(m.channel(0), 9);
    EXPECT_EQ(m.channel(1), -1);

    C back(&m.block());
    back.encodeProtocol(false);
    EXPECT_TRUE(back.isClauseSet());
    EXPECT_EQ(back.eventFlags, m.eventFlags);
    EXPECT_EQ(back.port, 1);
    EXPECT_EQ(back.preamble, 0xA3);
    EXPECT_EQ(back.sampleRate, 100000000u);
    int first = 0, second = 0;
    ASSERT_TRUE(back.positionsNs(&first, &second));
    EXPECT_EQ(first, 30);
    EXPECT_EQ(second, 70);
}

// A stored trigger started at another rate: its reference points keep their
// times and count the new rate's periods, as the dialog's OK would write them.
TEST(T1STriggerModel, AStoredTriggerFollowsARateChange) {
    TRIG stored;
    initTriggerBlock(&stored);
    stored.sampleRate = 100000000;
    C m(&stored);
    m.setPositionsNs(30, 70, 100000000); // 10 ns periods: 3 and 7
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    TRIG t = m.block();
    t.sampleRate = 50000000; // 20 ns periods
    const QByteArray untouched = bytesOf(t.bytes() + 341, 923);
    C::recomputeBitTiming(&t);
    const C::Positions want = C::positionsAt(30, 70, 20000);
    EXPECT_EQ(bytesOf(t.bytes() + 337, 4).toHex(),
              bytesOf(&want.first, 1).toHex() + bytesOf(&want.second, 1).toHex() +
                  bytesOf(&want.periodsPer100ns, 1).toHex() + bytesOf(&want.secondPlusOne, 1).toHex());
    EXPECT_EQ(bytesOf(t.bytes() + 337, 4).toHex(), QByteArray("01030504"));
    EXPECT_EQ(t.clause.sampleRateCopy, 50000000u);
    EXPECT_EQ(bytesOf(t.bytes() + 341, 923), untouched);
    // The rate it was written for: nothing to do.
    const QByteArray same = bytesOf(t.bytes(), int(sizeof t));
    C::recomputeBitTiming(&t);
    EXPECT_EQ(bytesOf(t.bytes(), int(sizeof t)), same);
}

} // namespace
