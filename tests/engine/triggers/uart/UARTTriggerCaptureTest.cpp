// The UART trigger through the LA capture controller to the simulated
// instrument: a silent apply rebuilds the dialog on the stored block and
// sends its command after the port mapping and the pass count.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/uart/UART_Trigger.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

namespace {

TEST(UARTTriggerCapture, TheInstrumentGetsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    ctk::SimDevice& sim = s.sim;
    LaCapture& capture = s.capture;
    UART_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(15);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 388);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paEnableExtPin 0", "paSetPassCnt 0", "paSendCmd 1,388"}))
        << sim.log();
    // Tx 0 and Rx 1, 9600 baud 8N1 at 100 MHz: 10417 ticks a bit, 5208 a half.
    EXPECT_EQ(sent.left(4).toHex(), QByteArray("01000200"));
    EXPECT_EQ(qFromLittleEndian<quint16>(sent.constData() + 111), 10417);
    EXPECT_EQ(qFromLittleEndian<quint16>(sent.constData() + 114), 5208);
    EXPECT_EQ(quint8(sent[117]), 4);

    // The stored block rebuilt without a dialog shown gives the same bytes.
    UART_Trigger dlg(capture.triggerBlockPointer(), 0, 16, false, nullptr);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 388));
    EXPECT_EQ(capture.triggerBlock().triggerType, 15);
    registerClauseTriggerEditor(15, nullptr);
}

} // namespace
