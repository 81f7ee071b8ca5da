// The PROFIBUS trigger through the LA capture controller to the simulated
// instrument: the command recorded for an LA channel, and for the dedicated
// port after a silent rebuild of the stored trigger.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <memory>

namespace {

TEST(ProfiBusTriggerCapture, CommandsForAnLaChannelAndThePort) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    s.owner.optionFlags = 1; // the device has the dedicated port
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    ProfiBus_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(13);
    const QByteArray la = sim.lastCommand(1);
    ASSERT_EQ(la.size(), 371);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 0", "paSetPassCnt 0", "paSendCmd 1,371"}))
        << sim.log();
    // Channel 0, 9600 bit/s at 100 MHz: 10417 samples a bit (15 bits), 5208 a half.
    EXPECT_EQ(la.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(qFromLittleEndian<quint16>(la.constData() + 109) & 0x7FFF, 10417);
    EXPECT_EQ(qFromLittleEndian<quint16>(la.constData() + 111) & 0x7FFF, 5208);

    // The user picks the port; the stored trigger is rebuilt silently.
    {
        ProfiBus_Trigger dlg(capture.triggerBlockPointer(), 0, 16, true, nullptr);
        dlg.raUART_Port->click();
        dlg.bnOK->click();
    }
    sim.clear();
    capture.sendTriggerSetting();
    const QByteArray port = sim.lastCommand(1);
    ASSERT_EQ(port.size(), 371);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 1", "paSetPassCnt 0", "paSendCmd 1,371"}))
        << sim.log();
    EXPECT_EQ(port.left(2).toHex(), QByteArray("0040"));
    EXPECT_EQ(port.mid(2), la.mid(2));
    registerClauseTriggerEditor(13, nullptr);
}

} // namespace
