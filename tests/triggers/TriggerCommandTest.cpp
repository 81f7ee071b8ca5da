// The packed state machine and the protocol analyzer's trigger command.
#include "triggers/TriggerCommand.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {
struct Packed {
    quint8 area[88] = {};
    quint8 out[kPackedStateMachineSize];
    const quint8* pack() {
        std::memset(out, 0xCC, sizeof out);
        EXPECT_EQ(kPackedStateMachineSize, packStateMachine(area, out));
        return out;
    }
    void controlA(int state, quint16 w) { qToLittleEndian<quint16>(w, area + 5 + 7 * state); }
};
} // namespace

TEST(TriggerCommand, PackStateMachine) {
    Packed zero;
    const quint8* z = zero.pack();
    for (int i = 0; i < kPackedStateMachineSize; ++i)
        ASSERT_EQ(0, z[i]) << i;

    Packed p;
    p.area[0] = 0xA1;
    p.area[3] = 0xF3;                               // start state 2; the high nibble is not sent
    p.controlA(0, 0x3000 | 0x20 | 0x0200 | 0x4000); // in use, next 1, trigger, reset counter 1
    p.controlA(7, 0x0100 | 0x0800 | 0x0003);        // AND, reset timer 2, timer-1 condition
    p.area[4 + 7 * 3] = 0x0F;                       // condition-A mask of state 3
    p.area[10 + 7 * 6] = 0x05;                      // else state of state 6
    p.area[60] = 0x40 | 0x03;                       // state 8: else 3, next 2
    p.area[62] = 0x05;                              // state 9: next 4
    p.area[63] = 0x01 | 0x40;                       // state 9: trigger, reset counter 2
    qToLittleEndian<quint32>(40000, p.area + 64);
    qToLittleEndian<quint64>((quint64(1) << 48) + 5, p.area + 72);
    qToLittleEndian<quint16>(0x0100 | 0x0090, p.area + 8 + 7 * 1); // control word B of state 1
    p.area[7 + 7 * 1] = 0x22;
    const quint8* o = p.pack();
    EXPECT_EQ(0xA1, o[0]);
    EXPECT_EQ(0x0F, o[3 + 2 * 3]);
    EXPECT_EQ(0x03, o[4 + 2 * 7]);
    EXPECT_EQ(0x80, o[19]);
    EXPECT_EQ(0x23, o[20]);
    EXPECT_EQ(0x30, o[24]); // state 7 none, state 8 next 2
    EXPECT_EQ(0x05, o[25]);
    EXPECT_EQ(0x05, o[29]);
    EXPECT_EQ(0x04, o[30]);
    EXPECT_EQ(0x01, o[31]);
    EXPECT_EQ(0x02, o[32]);
    EXPECT_EQ(0x01, o[33]);
    EXPECT_EQ(0x02, o[36]);
    EXPECT_EQ(0x80, o[39]);
    EXPECT_EQ(0x40, o[45]); // 40000 & 0x7FFF = 7232
    EXPECT_EQ(0x1C, o[46]);
    EXPECT_EQ(5, o[49]);
    for (int i = 50; i < 55; ++i)
        EXPECT_EQ(0, o[i]);
    EXPECT_EQ(0x22, o[61 + 2]);
    EXPECT_EQ(0x02, o[77]);
    EXPECT_EQ(0x90, o[78]);
    for (int i : {41, 42, 43, 44, 87, 88})
        EXPECT_EQ(0, o[i]) << i;

    // The in-use bits change nothing.
    Packed q = p;
    q.controlA(0, 0x20 | 0x0200 | 0x4000);
    EXPECT_EQ(0, std::memcmp(o, q.pack(), kPackedStateMachineSize));
}

TEST(TriggerCommand, ProtocolCommand) {
    quint8 settings[26];
    for (int i = 0; i < 26; ++i)
        settings[i] = quint8(i + 1);
    quint8 conditions[2 * 18];
    std::memset(conditions, 0x77, sizeof conditions);
    const quint8 channels[2] = {3, 17};

    quint8* raw = nullptr;
    ASSERT_EQ(279, buildProtocolTriggerCommand(&raw, 9, channels, settings, conditions, 1));
    std::unique_ptr<quint8[]> cmd(raw);
    EXPECT_EQ(0x0008, qFromLittleEndian<quint16>(cmd.get())); // channel 17 adds nothing
    EXPECT_EQ(0x01, cmd[20 + 3]);                             // state 0 condition mask
    EXPECT_EQ(0x01, cmd[20 + 20]);                            // start nibble
    EXPECT_EQ(0x01, cmd[20 + 26]);                            // else nibble of state 0
    EXPECT_EQ(0x01, cmd[20 + 31]);                            // control word A 0x0200: leads to the trigger
    EXPECT_EQ(0, std::memcmp(cmd.get() + 109, settings, 26));
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(0x77, cmd[135 + i]);
    for (int i = 153; i < 279; ++i)
        ASSERT_EQ(0, cmd[i]) << i;

    struct {
        int id;
        int size;
    } sizes[] = {{8, 336}, {27, 279}, {28, 279}, {48, 536}};
    for (const auto& s : sizes) {
        quint8* c = nullptr;
        EXPECT_EQ(s.size, buildProtocolTriggerCommand(&c, s.id, channels, nullptr, nullptr, 0)) << s.id;
        delete[] c;
    }

    // Ids without a command and counts the command cannot hold give nothing.
    for (int bad : {0, 10, 100}) {
        quint8* c = reinterpret_cast<quint8*>(1);
        EXPECT_EQ(0, buildProtocolTriggerCommand(&c, bad, channels, settings, conditions, 1));
        EXPECT_EQ(nullptr, c);
    }
    quint8* c = nullptr;
    EXPECT_EQ(0, buildProtocolTriggerCommand(&c, 9, channels, settings, conditions, 9));
    EXPECT_EQ(0, buildProtocolTriggerCommand(&c, 9, channels, settings, nullptr, 1));
    EXPECT_EQ(0, buildProtocolTriggerCommand(&c, 9, channels, settings, conditions, -1));
    EXPECT_EQ(nullptr, c);
}
