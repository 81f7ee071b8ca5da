// The PMBus trigger through the LA capture controller to the simulated
// instrument: a silent rebuild on the stored block keeps the port, the PEC
// check and the Group Command flag, and sends the command a dialog on that
// block builds.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/pmbus/PMBus_Trigger.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

TEST(PMBusTriggerCapture, SilentRebuildSendsTheStoredSettingsWithGroupCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    PMBus_Trigger::install();
    capture.on_TriggerSetting(28);
    EXPECT_EQ(capture.triggerBlock().triggerType, 28);
    EXPECT_EQ(capture.laMode(), 119u);

    {
        PMBus_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        dlg.raI2CPort->click();
        dlg.gbPEC->setChecked(true);
        dlg.rdGroupCmd->click();
        dlg.bnOK->click();
    }
    EXPECT_EQ(capture.triggerBlock().bytes()[345] & 0xC0, 0xC0);

    sim.clear();
    capture.on_TriggerSetting(28);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 279);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 1", "paSetPassCnt 0", "paSendCmd 1,279"}))
        << sim.log();
    EXPECT_EQ(quint8(sent[117]) & 0xE0, 0xC0);
    EXPECT_EQ(capture.triggerBlock().bytes()[345] & 0xC0, 0xC0);
    EXPECT_EQ(capture.triggerBlock().bytes()[328], 1);

    PMBus_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 279));
    registerClauseTriggerEditor(28, nullptr);
}

} // namespace
