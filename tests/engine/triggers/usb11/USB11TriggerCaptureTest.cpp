// The USB 1.1 trigger through the LA capture controller to the simulated
// instrument: menu code 16 selects LA mode 111 and sends the dialog's
// 269-byte command, a dialog over the stored block gives the same bytes, and
// a block derived for a protocol-analyzer capture takes D+ and D- from the
// channel list.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/usb11/USB11_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

QByteArray commandOf(USB11_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(USB11TriggerCapture, MenuCode16SendsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    USB11_Trigger::install();

    s.sim.clear();
    s.capture.on_TriggerSetting(kUSB11TriggerType);
    EXPECT_EQ(s.capture.laMode(), 111u);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 269);
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paSetPassCnt 0", "paSendCmd 1,269"})) << s.sim.log();
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kUSB11TriggerType);
    EXPECT_TRUE(s.capture.triggerBlock().flags & kTrigFlagProtocol);
    const quint8* b = s.capture.triggerBlock().bytes();
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 329), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 333), 1u);
    EXPECT_EQ(b[339] & 0x03, 0x02); // full speed

    {
        USB11_Trigger dlg(s.capture.triggerBlockPointer(), 0, 16, nullptr);
        EXPECT_EQ(commandOf(dlg), sent);
        EXPECT_EQ(dlg.channelList(), (QList<int>{0, 1}));
    }
    registerClauseTriggerEditor(kUSB11TriggerType, nullptr);
}

TEST(USB11TriggerCapture, ADerivedBlockTakesBothLinesFromTheList) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    USB11_Trigger::install();
    const struct {
        qint16 list[3];
        quint32 dp, dn;
    } cases[] = {{{6, 2, -1}, 6, 2}, {{4, -1, -1}, 4, 1}};
    for (const auto& c : cases) {
        TRIG block;
        LaCapture::buildProtocolTriggerBlock(&block, 111, 12000000, 0, c.list, false, nullptr, 0);
        const quint8* b = block.bytes();
        EXPECT_EQ(block.triggerType, kUSB11TriggerType);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 329), c.dp);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 333), c.dn);
    }
    registerClauseTriggerEditor(kUSB11TriggerType, nullptr);
}

} // namespace
