// The SENT trigger through the LA capture controller to the simulated
// instrument: the command carries the clock tick in samples of the rate the
// capture runs at, also after the rate changed.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/sent/SENT_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

quint32 tickOf(const QByteArray& command) {
    return command.size() >= 113 ? qFromLittleEndian<quint32>(command.constData() + 109) : 0;
}

TEST(SENTTriggerCapture, TheTickFollowsTheSampleRate) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    SENT_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(44);
    QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 260);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paSetPassCnt 0", "paSendCmd 1,260"})) << sim.log();
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(tickOf(sent), 300u); // 3 us at 100 MHz
    EXPECT_EQ(quint8(sent[113]), 0x16);
    EXPECT_EQ(capture.triggerBlock().triggerType, 44);

    // The stored trigger at a new rate: its program and the next command
    // carry the tick for that rate.
    capture.setSampleRate(25000000);
    capture.applyStoredTriggerProgram();
    EXPECT_EQ(tickOf(capture.triggerProgram()), 75u);
    sim.clear();
    capture.on_TriggerSetting(44);
    sent = sim.lastCommand(1);
    EXPECT_EQ(tickOf(sent), 75u);
    registerClauseTriggerEditor(44, nullptr);
}

} // namespace
