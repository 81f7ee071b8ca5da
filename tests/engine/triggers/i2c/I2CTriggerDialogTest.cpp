// The I2C trigger dialog and its sub-dialogs offscreen: the condition
// editor's controls into the record, Default, OK and Cancel, the dedicated
// port, the timing-violation and clock-stretching dialogs, and a dialog
// rebuilt silently from a stored block giving the same command.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "widgets/triggers/i2c/I2C_TrigObjWidget.h"
#include "widgets/triggers/i2c/I2C_Trigger.h"
#include "widgets/triggers/i2c/SetI2CTimingViolationDlg.h"
#include "widgets/triggers/cClauseObjBtn.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Real widgets are clicked and filled in on a dialog opened over a TRIG block, and the outcome is
// read from the block, the dialog's model and the built command. Edits go through two stages: a
// sub-dialog's OK changes the main dialog's model, and the main dialog's OK changes the block, so
// a main Cancel discards even accepted sub-dialog edits. Sub-dialogs are operated through the
// static hook runSubDialog, which a test sets before the click that opens one and resets to null
// afterwards.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

I2C_TrigObjWidget* editorOf(I2C_Trigger& dlg, int i) {
    return dynamic_cast<I2C_TrigObjWidget*>(dlg.model()->condition(i)->editor());
}

// Takes ownership of the array from buildCommand and returns a copy of its bytes, so the result
// stays valid after the array is freed.
QByteArray command(I2C_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(I2CTrigger, DefaultsThenConditionIntoTheCommand) {
    TRIG t;
    I2C_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = 200000000;
    I2C_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_FALSE(dlg.ckStart->isChecked()); // the block was never written by the dialog
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_EQ(dlg.spSDA->value(), 1);
    EXPECT_EQ(dlg.buttonsInUse(), 1);

    I2C_TrigObjWidget* e = editorOf(dlg, 0);
    ASSERT_NE(e, nullptr);
    // 10-bit mode widens the don't-care text and the entry's width.
    e->cbAddressMode->setCurrentIndex(2);
    EXPECT_EQ(e->edAddr_Value->text(), QStringLiteral("XXXh"));
    e->edAddr_Value->setText(QStringLiteral("3FFh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // The text is kept when the mode makes it invalid and only OK is switched off. Going back to
    // 10-bit mode, where 3FFh (1023) is the highest value, enables OK again without retyping.
    e->cbAddressMode->setCurrentIndex(0); // 3FFh is no 7-bit value
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->cbAddressMode->setCurrentIndex(2);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    EXPECT_TRUE(e->cbAddr_RW->isEnabled());
    e->cbAddr_RW->setCurrentIndex(2);
    e->raFixOfs->click();
    EXPECT_TRUE(e->spOffset->isEnabled());
    e->spOffset->setValue(2);
    e->edData_Value[0]->setText(QStringLiteral("12h"));
    // The button toggles from equal to not equal, which later appears as bit 3 of the record's
    // flag byte.
    e->bnDataEqu->click();
    dlg.spSCK->setValue(4);
    dlg.spSDA->setValue(5);
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(t.bytes()[344], 0x00); // Start of frame cleared by Default
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);

    const QByteArray c = command(dlg);
    // SCL 4 gives mask 0010h and SDA 5 gives 0020h, each stored low byte first.
    EXPECT_EQ(c.left(4).toHex(), QByteArray("10002000"));
    EXPECT_EQ(dlg.channelList(), (QList<int>{4, 5}));
    // 8Ah combines the fixed offset (80h), the inverted data match (08h) and the 10-bit kind (2).
    // Address 3FFh with write becomes F6h FFh: F0h plus the two top address bits shifted past a
    // zero R/W bit, then the low eight bits. Byte 8 is offset 2 plus one data byte, 3.
    EXPECT_EQ(c.mid(135, 18).toHex(' '), QByteArray("8a f6 ff 00 ff ff 00 00 03 00 00 00 12 00 00 00 ff 00"));

    // Read back, the editor shows the same entries.
    I2C_Trigger again(&t, 0, 16, nullptr);
    I2C_TrigObjWidget* b = editorOf(again, 0);
    EXPECT_EQ(b->cbAddressMode->currentIndex(), 2);
    EXPECT_EQ(b->edAddr_Value->text(), QStringLiteral("3FFh"));
    EXPECT_EQ(b->cbAddr_RW->currentIndex(), 2);
    EXPECT_TRUE(b->raFixOfs->isChecked());
    EXPECT_EQ(b->spOffset->value(), 2);
    EXPECT_EQ(b->edData_Value[0]->text(), QStringLiteral("12h"));
    EXPECT_FALSE(b->fDataEqual);
    EXPECT_EQ(command(again), c); // a silent rebuild gives the same command
}

TEST(I2CTrigger, PortCancelAndSubDialogs) {
    TRIG t = blockAt(100000000);
    {
        I2C_Trigger dlg(&t, 0, 16, nullptr);
        dlg.raI2CPort->click();
        EXPECT_FALSE(dlg.spSCK->isEnabled());
        dlg.ckStart->setChecked(true);
        dlg.ckClkStretching->click();
        EXPECT_TRUE(dlg.bnClkStretching->isEnabled());
        // The hook stands in for running the sub-dialog modally, which would wait for a user. It
        // works the controls and returns the dialog's result.
        I2C_Trigger::runSubDialog = [](QDialog* d) {
            auto* c = qobject_cast<cSetClkStretchingDlg*>(d);
            c->ckTrigTimeout->click();
            c->leTimeout->setText(QStringLiteral("1000"));
            c->ckViolation->click();
            c->bnOK->click();
            return d->result();
        };
        dlg.bnClkStretching->click();
        // Each hook casts to one dialog class, and qobject_cast gives null for another, so the
        // hook has to be exchanged before the other sub-dialog is opened.
        I2C_Trigger::runSubDialog = [](QDialog* d) {
            auto* v = qobject_cast<SetI2CTimingViolationDlg*>(d);
            v->check(2)->click();
            v->edit(2)->setText(QStringLiteral("52"));
            v->bnOK->click();
            return d->result();
        };
        dlg.bnTimingViolation->click();
        // The hook is static and shared by all dialogs, so it is reset once the sub-dialogs are
        // done.
        I2C_Trigger::runSubDialog = nullptr;
        // Limits are held in whole 5 ns units: 52 ns / 5 = 10, which stands for 50 ns.
        EXPECT_EQ(dlg.model()->i16Timing[2], 10);
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), 14);
        EXPECT_EQ(dlg.portNames(), (QStringList{QStringLiteral("SCL"), QStringLiteral("SDA")}));
        const QByteArray c = command(dlg);
        EXPECT_EQ(c.left(4).toHex(), QByteArray("00400080"));
        EXPECT_EQ(dlg.channelList(), (QList<int>{14, 15}));
        // 1000 ns in 10 ns ticks, time-out and violation checks; tSU;DAT 50 ns in 10 ns.
        EXPECT_EQ(qFromLittleEndian<quint32>(c.constData() + 112), quint32(100 << 8 | 0xD8));
        // Limit k is a 16-bit value at command byte 119 + 2 * k, so limit 2 lies at 123. The
        // model's 10 units of 5 ns become 5 ticks of 10 ns at 100 MHz.
        EXPECT_EQ(qFromLittleEndian<quint16>(c.constData() + 119 + 4), 5);
        // Command bytes 109 to 134 repeat block bytes 337 to 362. Byte 117 is thus block byte 345
        // with the timing-violation bit, and 116 is block byte 344 with Start.
        EXPECT_EQ(quint8(c[117]), 0x20);
        EXPECT_EQ(quint8(c[116]), 0x20);
    }
    const TRIG stored = t;
    {
        I2C_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.raI2CPort->isChecked());
        EXPECT_TRUE(dlg.ckClkStretching->isChecked());
        I2C_Trigger::runSubDialog = [](QDialog* d) {
            // Limit 2 was stored as checked, so this click switches it off, and the sub-dialog's
            // OK passes that to the model.
            qobject_cast<SetI2CTimingViolationDlg*>(d)->check(2)->click();
            qobject_cast<SetI2CTimingViolationDlg*>(d)->bnOK->click();
            return d->result();
        };
        dlg.bnTimingViolation->click();
        I2C_Trigger::runSubDialog = nullptr;
        dlg.ckClkStretching->click(); // off: clears the stretching checks
        EXPECT_FALSE(dlg.model()->clkStretch.fTimeoutCheck);
        dlg.bnCancel->click();
    }
    // Two accepted changes, to the timing limit and the clock stretching, were made in the model
    // before Cancel; neither may reach the block.
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(I2CTrigger, DefaultClearsClockStretchingButKeepsTheTimingLimits) {
    TRIG t = blockAt(200000000);
    I2C_Trigger dlg(&t, 0, 16, nullptr);
    dlg.ckClkStretching->click();
    // One hook serves both sub-dialogs here by testing which class it was given.
    I2C_Trigger::runSubDialog = [](QDialog* d) {
        if (auto* c = qobject_cast<cSetClkStretchingDlg*>(d)) {
            c->ckViolation->click();
            c->bnOK->click();
        } else if (auto* v = qobject_cast<SetI2CTimingViolationDlg*>(d)) {
            v->check(2)->click();
            v->edit(2)->setText(QStringLiteral("50"));
            v->bnOK->click();
        }
        return d->result();
    };
    dlg.bnClkStretching->click();
    dlg.bnTimingViolation->click();
    I2C_Trigger::runSubDialog = nullptr;
    // These must hold before Default is clicked; otherwise the checks after it would pass without
    // showing that Default cleared or kept anything.
    ASSERT_TRUE(dlg.model()->clkStretch.fViolationCheck);
    ASSERT_EQ(dlg.model()->i16Timing[2], 10);

    dlg.bnDefault->click();
    EXPECT_FALSE(dlg.ckClkStretching->isChecked());
    EXPECT_FALSE(dlg.bnClkStretching->isEnabled());
    EXPECT_FALSE(dlg.model()->clkStretch.fViolationCheck);
    EXPECT_TRUE(dlg.model()->fTimingViolation);
    EXPECT_EQ(dlg.model()->i16Timing[2], 10);
    dlg.bnOK->click();
    EXPECT_EQ(t.bytes()[113], 0);
    // Bits 3 to 7 of the word at 340 are the clock-stretch checks; bit 5 of byte 345 is the
    // timing-violation switch, which Default leaves on.
    EXPECT_EQ(t.bytes()[340] & 0xF8, 0);
    EXPECT_EQ(t.bytes()[345] & 0x20, 0x20);
}

TEST(I2CTrigger, TimingViolationDialog) {
    TRIG t = blockAt(200000000);
    I2C_ClauseStruct m(&t);
    {
        SetI2CTimingViolationDlg d(&m);
        // The entries show nanoseconds while the model holds 5 ns units, and an entry can be
        // edited only once its check is on.
        const int reset[8] = {800, 800, 50, 50, 800, 2500, 800, 300};
        for (int k = 0; k < 8; ++k) {
            EXPECT_FALSE(d.check(k)->isChecked()) << k;
            EXPECT_FALSE(d.edit(k)->isEnabled()) << k;
            EXPECT_EQ(d.edit(k)->text().toInt(), reset[k]) << k;
        }
        d.check(5)->click();
        EXPECT_TRUE(d.edit(5)->isEnabled());
        d.edit(5)->setText(QStringLiteral("286700"));
        d.bnOK->click();
        // 286700 ns / 5 = 57340, which still fits the model's unsigned 16 bits.
        EXPECT_EQ(m.i16Timing[5], 57340);
        EXPECT_TRUE(m.fTimingViolation);
    }
    // 500 units make the 2500 ns shown below. Limits are loaded when a sub-dialog is constructed,
    // so the value is set before the next one is opened.
    m.i16Timing[5] = 500;
    {
        SetI2CTimingViolationDlg d(&m);
        EXPECT_TRUE(d.check(5)->isChecked());
        EXPECT_EQ(d.edit(5)->text(), QStringLiteral("2500"));
        EXPECT_EQ(d.edit(3)->text(), QStringLiteral("25")); // the open default of tHD;DAT
        EXPECT_TRUE(d.edit(3)->isEnabled());
        d.check(2)->click();
        d.edit(2)->setText(QStringLiteral("7"));
        d.bnDefault->click();
        d.bnCancel->click();
        // Default and the edit of limit 2 affected only the sub-dialog's controls; Cancel leaves
        // limit 5 at 500 and limit 2 at 0.
        EXPECT_EQ(m.i16Timing[5], 500);
        EXPECT_EQ(m.i16Timing[2], 0);
        EXPECT_TRUE(m.fTimingViolation);
    }
    {
        SetI2CTimingViolationDlg d(&m);
        d.check(5)->click(); // off: nothing checked
        d.bnOK->click();
        // With no check left, OK switches the violation trigger off and zeroes all eight limits,
        // including the 500 set above.
        EXPECT_FALSE(m.fTimingViolation);
        for (quint16 v : m.i16Timing)
            EXPECT_EQ(v, 0);
    }
}

TEST(I2CTrigger, TheCaptureControllerFindsIt) {
    I2C_Trigger::install();
    TRIG t = blockAt(200000000);
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(9, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<I2C_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    // Writes the model into the block without a click on OK, which sets the protocol flag.
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 279);
}

} // namespace
