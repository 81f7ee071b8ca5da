// The I2C trigger through the LA capture controller to the simulated
// instrument: a silent apply sends the command the dialog builds, after the
// port mapping and the pass count.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/i2c/I2C_Trigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(I2CTriggerCapture, TheInstrumentGetsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    I2C_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(9);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 279);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 0", "paSetPassCnt 0", "paSendCmd 1,279"}))
        << sim.log();

    // The stored block rebuilt without a dialog shown gives the same bytes,
    // on SCL 0 and SDA 1 with Default's one state.
    I2C_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 279));
    EXPECT_EQ(sent.left(4).toHex(), QByteArray("01000200"));
    EXPECT_EQ(capture.triggerBlock().triggerType, 9);
    registerClauseTriggerEditor(9, nullptr);
}

} // namespace
