// The LIN trigger through the LA capture controller to the simulated
// instrument: a silent apply sends the dialog's command, and a capture with
// the stored trigger recomputes its bit timing for the rate set since.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/lin/LIN_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

quint32 at19(const QByteArray& c, int offset) {
    return qFromLittleEndian<quint16>(c.constData() + offset) | (quint32(quint8(c[offset + 2])) & 7) << 16;
}

TEST(LINTriggerCapture, TheInstrumentGetsTheDialogsCommandAndTheTimingFollowsTheRate) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    LIN_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(11);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 269);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paSetPassCnt 0", "paSendCmd 1,269"})) << sim.log();
    // Channel 0, 9600 bit/s at 100 MHz: 10417 samples a bit, 5208 a half.
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(at19(sent, 111), 10417u);
    EXPECT_EQ(at19(sent, 114), 5208u);
    EXPECT_EQ(capture.triggerBlock().triggerType, 11);
    {
        LIN_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 269));
    }

    capture.setSampleRate(50000000);
    capture.applyStoredTriggerProgram();
    const QByteArray program = capture.triggerProgram();
    ASSERT_EQ(program.size(), 269);
    EXPECT_EQ(at19(program, 111), 5208u);
    EXPECT_EQ(at19(program, 114), 2604u);
    EXPECT_EQ(program.left(111), sent.left(111));
    EXPECT_EQ(program.mid(117), sent.mid(117));
    registerClauseTriggerEditor(11, nullptr);
}

} // namespace
