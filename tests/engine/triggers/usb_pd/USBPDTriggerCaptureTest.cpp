// The USB PD trigger through the LA capture controller to the simulated
// instrument: menu code 25 selects LA mode 124 and sends the dialog's
// 292-byte command, the stored block rebuilt without a dialog gives the same
// bytes, the quick set sends the plain default block, and a block derived
// for a protocol-analyzer capture watches the first channel.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray commandOf(USBPD_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(USBPDTriggerCapture, MenuCode25SendsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    USBPD_Trigger::install();

    s.sim.clear();
    s.capture.on_TriggerSetting(kUSBPDTriggerType);
    EXPECT_EQ(s.capture.laMode(), 124u);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 292);
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paSetPassCnt 0", "paSendCmd 1,292"})) << s.sim.log();
    // CC on channel 0; 300 kbit/s at 100 MHz: 167 and 83 samples, 30
    // quarter bits in 25 us; no event.
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(sent.mid(2, 18), QByteArray(18, '\0'));
    EXPECT_EQ(sent.mid(109, 7).toHex(), QByteArray("a7005300"
                                                   "1e0000"));
    // Eight cleared conditions: data-object kind, nothing compared.
    QByteArray cleared(kUSBPDCondSize, '\0');
    cleared[1] = '\x40';
    EXPECT_EQ(sent.mid(116).toHex(), cleared.repeated(kUSBPDCondCount).toHex());
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kUSBPDTriggerType);
    EXPECT_TRUE(s.capture.triggerBlock().flags & kTrigFlagProtocol);

    {
        USBPD_Trigger dlg(s.capture.triggerBlockPointer(), 0, 16, nullptr);
        EXPECT_EQ(commandOf(dlg), sent);
        dlg.resetClause();
        dlg.transferBlock(true);
        EXPECT_EQ(commandOf(dlg), sent);
    }
    registerClauseTriggerEditor(kUSBPDTriggerType, nullptr);
}

TEST(USBPDTriggerCapture, QuickSetAndADerivedBlockWriteTheDefaults) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect(200000000));
    s.owner.protocols = {124};
    USBPD_Trigger::install();
    s.sim.clear();
    EXPECT_TRUE(s.capture.applyQuickSetTrigger(kUSBPDTriggerType, false, 1500));
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kUSBPDTriggerType);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 292);
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100"));
    // At 200 MHz: 333 and 167 samples, 14 quarter bits in 12.5 us; Start of
    // frame, data kind 2; +339 bit 6.
    EXPECT_EQ(sent.mid(109, 7).toHex(), QByteArray("4d01a700"
                                                   "0e4240"));
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paEnableExtPin 0", "paSendCmd 1,292"})) << s.sim.log();

    TRIG block;
    const qint16 channels[] = {6, 2, -1};
    LaCapture::buildProtocolTriggerBlock(&block, 124, 0, 0, channels, false, nullptr, 0);
    const quint8* b = block.bytes();
    EXPECT_EQ(block.triggerType, kUSBPDTriggerType);
    EXPECT_EQ(block.clause.sampleRateCopy, 10000000u);
    // Channel 6; 333 and 167 samples at 200 MHz, 29 quarter bits in 25 us;
    // Start of frame.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b) + 329, 11).toHex(), QByteArray("06000000"
                                                                                         "4d01a700"
                                                                                         "1d4000"));
    registerClauseTriggerEditor(kUSBPDTriggerType, nullptr);
}

} // namespace
