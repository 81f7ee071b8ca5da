// The trigger block layout, the trigger clock and the default basic programs,
// byte for byte.
#include "engine/triggerblock/TriggerBlock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

namespace {

TEST(TriggerBlock, TriggerClockOfSampleRates) {
    const struct {
        qint64 rate, clock;
    } rows[] = {
        {0, 10000},
        {1000, 1000},
        {200000000, 200000000},
        {250000000, 250000000},
        {500000000, 250000000},
        {300000000, 300000000},
        {600000000, 300000000},
        {750000000, 250000000},
        {400000000, 333000000},
        {10000000000, 333000000},
        {1500000000, 250000000},
        {1000000000, 250000000},
        {1200000000, 300000000},
        {20000000000, 333000000},
        {-5, 10000},
    };
    for (const auto& r : rows)
        EXPECT_EQ(triggerClockFromSampleRate(r.rate), r.clock) << r.rate;
    // A block's rate is unsigned: the top half of the range is no negative rate.
    EXPECT_EQ(triggerClockOfBlockRate(~quint64(0)), 333000000);
    EXPECT_EQ(triggerClockOfBlockRate(600000000), 300000000);
}

TEST(TriggerBlock, DefaultBlock) {
    TRIG t;
    std::memset(&t, 0x5A, sizeof t);
    initTriggerBlock(&t);
    const QByteArray b(reinterpret_cast<const char*>(&t), sizeof t);
    EXPECT_EQ(b.left(4).toHex(), QByteArray("f0046500")); // 0x006504F0
    EXPECT_EQ(b.mid(4), QByteArray(1260, '\0'));
}

QByteArray bytesOf(const LA_TRIG_SETTING& s) {
    return QByteArray(reinterpret_cast<const char*>(&s), sizeof s);
}

TEST(TriggerBlock, FreeRunAndManualPrograms) {
    QByteArray expected(256, '\0');
    expected[11] = char(0x80); // bit 63 of the word at byte 4
    for (int i = 0; i < 16; ++i) {
        const quint16 w = quint16(1u << i);
        expected[20 + 2 * i] = char(w & 0xFF);
        expected[21 + 2 * i] = char(w >> 8);
    }
    expected.replace(52, 64, QByteArray(64, char(0xFF)));
    expected[118] = 1;
    expected[122] = char(0xFF);
    expected[123] = char(0xFF);

    LA_TRIG_SETTING s;
    std::memset(&s, 0x5A, sizeof s);
    fillDefaultTriggerBlock(&s);
    EXPECT_EQ(bytesOf(s), expected);
    EXPECT_EQ(bytesOf(s).mid(0, 24).toHex(), QByteArray("000000000000000000000080000000000000000001000200"));

    expected[122] = 0;
    expected[123] = 0;
    initManualTriggerProgram(&s);
    EXPECT_EQ(bytesOf(s), expected);
    fillDefaultTriggerBlock(nullptr); // nothing to fill, no crash
}

} // namespace
