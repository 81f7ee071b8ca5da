// The CAN trigger through the LA capture controller to the simulated
// instrument: a silent apply sends the dialog's command, and a capture with
// the stored trigger recomputes its bit timing for the rate set since.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/can/CAN_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

quint16 at16(const QByteArray& c, int offset) {
    return qFromLittleEndian<quint16>(c.constData() + offset);
}

TEST(CANTriggerCapture, TheInstrumentGetsTheDialogsCommandAndTheTimingFollowsTheRate) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    CAN_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(8);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 336);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 0", "paSetPassCnt 0", "paSendCmd 1,336"}))
        << sim.log();
    // CAN L on channel 0, 500 kbit/s at 100 MHz with the sample point at
    // 80 %: 200 samples a bit, 160 to the sample point; CAN FD off, so the
    // data phase has the nominal timing.
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(at16(sent, 111), 200);
    EXPECT_EQ(at16(sent, 113), 160);
    EXPECT_EQ(at16(sent, 115), 200);
    EXPECT_EQ(at16(sent, 117), 160);
    EXPECT_EQ(capture.triggerBlock().triggerType, 8);

    // The stored block rebuilt without a dialog shown gives the same bytes.
    {
        CAN_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 336));
    }

    // A capture at 50 MHz with the stored trigger: the timing follows the
    // new rate (sample point 78.75 %), the data phase its own 5 Mbit/s.
    capture.setSampleRate(50000000);
    sim.clear();
    capture.applyStoredTriggerProgram();
    const QByteArray program = capture.triggerProgram();
    ASSERT_EQ(program.size(), 336);
    EXPECT_EQ(at16(program, 111), 100);
    EXPECT_EQ(at16(program, 113), 79);
    EXPECT_EQ(at16(program, 115), 10);
    EXPECT_EQ(at16(program, 117), 8);
    EXPECT_EQ(program.left(111), sent.left(111));
    EXPECT_EQ(program.mid(119), sent.mid(119));
    registerClauseTriggerEditor(8, nullptr);
}

} // namespace
