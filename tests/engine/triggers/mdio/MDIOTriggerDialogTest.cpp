// The MDIO trigger dialog offscreen: a block without a clause opens at the
// defaults, OK writes the settings and the preamble round trip, Cancel after
// Default keeps the block, an invalid pattern holds OK back; and through the
// LA capture controller to the simulated instrument for menu code 12 and for
// a block derived from a protocol-analyzer capture (protocol 103).
#include "engine/la/capture/LaCapture.h"
#include "engine/triggers/mdio/MDIO_ClauseStruct.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/mdio/MDIO_TrigObjWidget.h"
#include "widgets/triggers/mdio/MDIO_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// A block with MDIO settings but bit 0 of +4 clear: no clause was set.
TRIG unloadedBlock() {
    // The settings differ from the dialog's defaults throughout: channels 6 and 7, ten preamble
    // bits (stored as 9) and every option on. A dialog that read this block instead of starting
    // from Default would show them.
    TRIG t;
    MDIO_ClauseStruct::writeDefaults(&t, false);
    quint8* b = t.bytes();
    qToLittleEndian<quint32>(6, b + 328);
    qToLittleEndian<quint32>(7, b + 332);
    b[336] = 0x69; // start, stop, falling edge, TA error
    b[337] = 9;
    return t;
}

// buildCommand hands over a new array. The byte array copies it before the unique_ptr frees it, so
// the result stays valid.
QByteArray commandOf(MDIO_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(MDIOTriggerDialog, OpensAtTheDefaultsAndOkRoundTripsTheSettings) {
    // The first dialog lives in its own scope, so the second one can learn the settings from the
    // block alone.
    TRIG t = unloadedBlock();
    {
        MDIO_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("MDIO_Trigger"));
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
        // These are the defaults, not the 6, 7 and 10 held by the block, because its clause bit is
        // clear.
        EXPECT_EQ(dlg.spMDC->value(), 0);
        EXPECT_EQ(dlg.spMDIO->value(), 1);
        // Channels count from 0, so 16 of them end at 15.
        EXPECT_EQ(dlg.spMDIO->maximum(), 15);
        EXPECT_EQ(dlg.spIdleBit->value(), 32);
        // The block stores the length minus one in seven bits, hence 1 to 128 for stored values of
        // 0 to 127.
        EXPECT_EQ(dlg.spIdleBit->minimum(), 1);
        EXPECT_EQ(dlg.spIdleBit->maximum(), 128);
        EXPECT_EQ(dlg.cbClockEdge->currentText(), QStringLiteral("Rising Edge"));
        for (QCheckBox* c : {dlg.ckFrameStart, dlg.ckFrameStop, dlg.ckTAErr})
            EXPECT_FALSE(c->isChecked());
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        ASSERT_NE(dlg.conditionEditor(7), nullptr);

        dlg.spMDC->setValue(4);
        dlg.spMDIO->setValue(5);
        dlg.spIdleBit->setValue(128);
        dlg.cbClockEdge->setCurrentIndex(1);
        dlg.ckFrameStop->setChecked(true);
        dlg.ckTAErr->setChecked(true);
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const quint8* b = t.bytes();
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
        // This bit makes the next dialog read the block instead of running Default; without it the
        // values checked at the end would be lost.
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 328), 4u);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 332), 5u);
        // The block started with 69h. Default left Frame Start unchecked, so its 40h is gone and
        // 29h remains for stop, falling edge and TA error.
        EXPECT_EQ(b[336], 0x29);
        EXPECT_EQ(b[337], 127);
        const QByteArray cmd = commandOf(dlg);
        EXPECT_EQ(cmd.size(), 184);
        EXPECT_EQ(qFromLittleEndian<quint16>(cmd.constData()), 1u << 4);
        // Command byte 110 carries block byte 337 as it is, so the length goes out minus one too.
        EXPECT_EQ(quint8(cmd[110]), 127);
        EXPECT_EQ(dlg.channelList(), (QList<int>{4, 5}));
    }
    MDIO_Trigger again(&t, 0, 16, nullptr);
    EXPECT_EQ(again.spMDC->value(), 4);
    EXPECT_EQ(again.spMDIO->value(), 5);
    EXPECT_EQ(again.spIdleBit->value(), 128);
    EXPECT_EQ(again.cbClockEdge->currentIndex(), 1);
    EXPECT_FALSE(again.ckFrameStart->isChecked());
    EXPECT_TRUE(again.ckFrameStop->isChecked());
    EXPECT_TRUE(again.ckTAErr->isChecked());
}

TEST(MDIOTriggerDialog, CancelAfterDefaultAndAnInvalidPatternKeepTheBlock) {
    TRIG t = unloadedBlock();
    {
        // An accepted dialog first turns the block into one with a clause, holding a length of 7
        // that Default would not give.
        MDIO_Trigger dlg(&t, 0, 16, nullptr);
        dlg.spIdleBit->setValue(7);
        dlg.bnOK->click();
    }
    const TRIG before = t;
    MDIO_Trigger dlg(&t, 0, 8, nullptr);
    EXPECT_EQ(dlg.spIdleBit->value(), 7);
    MDIO_TrigObjWidget* e = dlg.conditionEditor(0);
    ASSERT_TRUE(e);
    // Five hex digits do not fit the 16 data bits.
    e->edData_Value1->setText(QStringLiteral("12345h"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // A click on a disabled button does nothing, so neither the result nor the block may change.
    dlg.bnOK->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    e->edData_Value1->setText(QStringLiteral("1234h"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // Default changes the controls only. The length goes from 7 to 32 on screen, while the block
    // must stay as it was until OK.
    dlg.bnDefault->click();
    EXPECT_EQ(dlg.spIdleBit->value(), 32);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(MDIOTriggerCapture, MenuCode12SendsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    // The editor has to be registered before the menu code is handled, since the controller finds
    // it by trigger type.
    MDIO_Trigger::install();
    s.sim.clear();
    s.capture.on_TriggerSetting(kMDIOTriggerType);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 184);
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paSendCmd 1,184"})) << s.sim.log();
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kMDIOTriggerType);
    const quint8* b = s.capture.triggerBlock().bytes();
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 328), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 332), 1u);
    // The second mask is that of MDIO, on its default channel 1, so it reads 0002h.
    EXPECT_EQ(qFromLittleEndian<quint16>(sent.constData() + 2), 1u << 1);
    EXPECT_EQ(quint8(sent[110]), b[337]);
    {
        // A dialog opened on the stored block must build the same bytes, which shows that the
        // block holds all that the command needs.
        MDIO_Trigger dlg(s.capture.triggerBlockPointer(), 0, 16, nullptr);
        EXPECT_EQ(commandOf(dlg), sent);
    }

    TRIG block;
    // The first two entries become MDC and MDIO, in the order of the list and not sorted by
    // number.
    const qint16 list[3] = {9, 3, -1};
    LaCapture::buildProtocolTriggerBlock(&block, 103, 0, 0, list, false, nullptr, 0);
    EXPECT_EQ(block.triggerType, kMDIOTriggerType);
    EXPECT_EQ(qFromLittleEndian<quint32>(block.bytes() + 328), 9u);
    EXPECT_EQ(qFromLittleEndian<quint32>(block.bytes() + 332), 3u);
    EXPECT_EQ(block.bytes()[336], 0x40);
    EXPECT_EQ(block.clause.sampleRateCopy, 200000000u);
    // The registration is global, so it is taken back to keep it from reaching later tests.
    registerClauseTriggerEditor(kMDIOTriggerType, nullptr);
}

} // namespace
