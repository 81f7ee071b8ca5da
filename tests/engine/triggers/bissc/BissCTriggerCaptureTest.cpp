// The BiSS-C trigger through the LA capture controller to the simulated
// instrument: menu code 45 writes the defaults for a new block and sends
// the dialog's 316-byte command.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/bissc/BissC_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

TEST(BissCTriggerCapture, TheInstrumentGetsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    BissC_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(45);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 316);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paSetPassCnt 0", "paSendCmd 1,316"})) << sim.log();
    // MA on channel 0, SLO on 1; 2000, the 2-us count, length 12, no simple
    // trigger (Default unchecks start of frame) and the error byte's bit 7.
    EXPECT_EQ(sent.left(4).toHex(), QByteArray("01000200"));
    EXPECT_EQ(sent.mid(109, 2).toHex(), QByteArray("d007"));
    EXPECT_EQ(sent.mid(111 + 2, 3).toHex(), QByteArray("0c0080"));
    EXPECT_EQ(capture.triggerBlock().triggerType, 45);
    {
        BissC_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 316));
        EXPECT_EQ(dlg.channelList(), (QList<int>{0, 1}));
    }
    registerClauseTriggerEditor(45, nullptr);
}

} // namespace
