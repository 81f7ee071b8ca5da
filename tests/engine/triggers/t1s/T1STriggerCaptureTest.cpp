// The 10BASE-T1S trigger through the LA capture controller to the simulated
// instrument: menu code 48 sends the pass count and the dialog's 536-byte
// command, the stored block rebuilt without a dialog shown gives the same
// bytes, the quick set on the dedicated port, and the block derived for a
// protocol-analyzer capture.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(T1STriggerCapture, MenuCode48SendsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    XBaseT1S_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(kT1STriggerType);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 536);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 0", "paSetPassCnt 0", "paSendCmd 1,536"}))
        << sim.log();
    // LA channel 0, no events, preamble 6 ~ 1, 20 ns and 60 ns at 100 MHz.
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(sent.mid(2, 18), QByteArray(18, '\0'));
    EXPECT_EQ(sent.mid(109, 11).toHex(), QByteArray("00000061"
                                                    "02060a07"
                                                    "000000"));
    EXPECT_EQ(capture.triggerBlock().triggerType, kT1STriggerType);
    EXPECT_TRUE(capture.triggerBlock().flags & kTrigFlagProtocol);

    {
        XBaseT1S_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 536));
        dlg.resetClause();
        dlg.transferBlock(true);
        std::unique_ptr<quint8[]> again(dlg.buildCommand());
        EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(again.get()), 536));
    }
    registerClauseTriggerEditor(kT1STriggerType, nullptr);
}

TEST(T1STriggerCapture, QuickSetOnTheDedicatedPort) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect(400000000));
    s.owner.protocols = {0x1100514};
    XBaseT1S_Trigger::install();
    s.sim.clear();
    EXPECT_TRUE(s.capture.applyQuickSetTrigger(kT1STriggerType, true, 1500));
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kT1STriggerType);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 536);
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0080"));
    // The defaults count the dialog's 4000-ps period at 400 MHz.
    EXPECT_EQ(sent.mid(109, 8).toHex(), QByteArray("00000061"
                                                   "050f1910"));
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paEnableExtPin 1", "paSendCmd 1,536"})) << s.sim.log();
    registerClauseTriggerEditor(kT1STriggerType, nullptr);
}

TEST(T1STriggerCapture, ABlockDerivedForACaptureWatchesTheFirstChannel) {
    XBaseT1S_Trigger::install();
    TRIG block;
    const qint16 channels[] = {6, 2, -1};
    LaCapture::buildProtocolTriggerBlock(&block, 0x1100514, 0, 0, channels, true, nullptr, 0);
    const quint8* b = block.bytes();
    EXPECT_EQ(block.triggerType, kT1STriggerType);
    EXPECT_EQ(block.sampleRate, 200000000u);
    EXPECT_TRUE(block.flags & kTrigFlagProtocol);
    EXPECT_EQ(b[244], 1); // state 0 waits for condition 0
    // Channel 6 on the LA port, preamble 6 ~ 1, 20 ns and 60 ns at 200 MHz.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b) + 328, 13).toHex(), QByteArray("06000000"
                                                                                         "00000000"
                                                                                         "61040c140d"));
    registerClauseTriggerEditor(kT1STriggerType, nullptr);
}

} // namespace
