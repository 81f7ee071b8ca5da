// The USB 1.1 trigger dialog offscreen: a block the editor never wrote opens
// at the defaults, the speed and event boxes reach their bits, OK rewrites
// the whole block and reopens with its entries, D+ and D- may share a
// channel, an invalid condition entry holds OK back, Cancel leaves the block,
// and the model and its editors go with the dialog.
#include "engine/triggers/usb11/USB11_ClauseStruct.h"
#include "widgets/foundation/VqSpinBox.h"
#include "widgets/triggers/cClauseObjBtn.h"
#include "widgets/triggers/usb11/USB11_TrigObjWidget.h"
#include "widgets/triggers/usb11/USB11_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

TRIG unloadedBlock() {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 100000000;
    t.bytes()[329] = 5;
    t.bytes()[340] = 0x5E;
    return t;
}

QList<QCheckBox*> boxes(const USB11_Trigger& d) {
    return {d.ckStartFrame, d.ckEndFrame, d.ckSe0Frame, d.ckBusIdle,  d.ckIdleState,
            d.ckPidErr,     d.ckCRC5Err,  d.ckCRC16Err, d.ckEopError, d.ckBitstuffErr};
}

TEST(USB11TriggerDialog, OpensAtTheDefaultsAndOkRewritesTheBlock) {
    TRIG t = unloadedBlock();
    QPointer<USB11_TrigObjWidget> editor;
    {
        USB11_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("USB11_Trigger"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Dialog"));
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
        for (VqSpinBox* s : dlg.m_pHiddenSpin)
            EXPECT_TRUE(s->isHidden());
        EXPECT_EQ(dlg.spDp->value(), 0);
        EXPECT_EQ(dlg.spDn->value(), 1);
        EXPECT_EQ(dlg.spDn->maximum(), 15);
        EXPECT_EQ(dlg.cbSpeed->count(), 2);
        EXPECT_EQ(dlg.cbSpeed->currentText(), QStringLiteral("Full Speed"));
        for (QCheckBox* c : boxes(dlg))
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        ASSERT_NE(dlg.conditionEditor(7), nullptr);
        editor = dlg.conditionEditor(0);
        dlg.on_BtnTouch(dlg.graphButton(0));
        EXPECT_TRUE(dlg.isAncestorOf(editor));

        dlg.spDp->setValue(3);
        dlg.spDn->setValue(3); // one channel for both lines is allowed
        dlg.cbSpeed->setCurrentIndex(1);
        dlg.ckEndFrame->setChecked(true);
        dlg.ckBusIdle->setChecked(true);
        dlg.ckCRC5Err->setChecked(true);
        dlg.ckBitstuffErr->setChecked(true);
        t.bytes()[1000] = 0x5A; // OK writes all 1264 bytes
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const quint8* b = t.bytes();
        EXPECT_EQ(b[1000], 0);
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 329), 3u);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 333), 3u);
        EXPECT_EQ(b[339] & 0x03, 0x01); // low speed
        EXPECT_EQ(b[340] & 0x5E, 0x14); // End of frame, Bus Idle
        EXPECT_EQ(b[341] & 0x1F, 0x09); // CRC5, Bit Stuff
        std::unique_ptr<quint8[]> cmd(dlg.buildCommand());
        ASSERT_TRUE(cmd);
        EXPECT_EQ(dlg.commandSize(), 269);
        EXPECT_EQ(dlg.channelList(), (QList<int>{3, 3}));
    }
    EXPECT_TRUE(editor.isNull()); // freed with the dialog's model, once

    USB11_Trigger again(&t, 0, 16, nullptr);
    EXPECT_EQ(again.spDp->value(), 3);
    EXPECT_EQ(again.spDn->value(), 3);
    EXPECT_EQ(again.cbSpeed->currentText(), QStringLiteral("Low Speed"));
    for (QCheckBox* c : boxes(again))
        EXPECT_EQ(c->isChecked(), c == again.ckEndFrame || c == again.ckBusIdle || c == again.ckCRC5Err ||
                                      c == again.ckBitstuffErr)
            << c->objectName().toStdString();
    again.cbSpeed->setCurrentIndex(0);
    again.bnOK->click();
    EXPECT_EQ(t.bytes()[339] & 0x03, 0x02);

    again.bnDefault->click();
    EXPECT_EQ(again.spDn->value(), 1);
    EXPECT_FALSE(again.ckEndFrame->isChecked());
    EXPECT_EQ(again.buttonsInUse(), 1);
}

TEST(USB11TriggerDialog, AnInvalidEntryHoldsOkBackAndCancelKeepsTheBlock) {
    TRIG t = unloadedBlock();
    const TRIG before = t;
    USB11_Trigger dlg(&t, 0, 8, nullptr);
    EXPECT_EQ(dlg.spDp->maximum(), 7);
    USB11_TrigObjWidget* e = dlg.conditionEditor(0);
    e->edAddress_1->setText(QStringLiteral("80h"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    e->edAddress_1->setText(QStringLiteral("7Fh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    dlg.ckSe0Frame->setChecked(true);
    dlg.spDp->setValue(6);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

} // namespace
