// The PMBus trigger dialog offscreen: Default on a block from writeDefaults,
// the "Check PEC" group with its Group Command choice through OK and
// reopening, a condition stored and reopened, the I2C port, Cancel, and the
// editors freed with the dialog.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"
#include "widgets/triggers/pmbus/PMBus_TrigObjWidget.h"
#include "widgets/triggers/pmbus/PMBus_Trigger.h"
#include "widgets/triggers/cClauseObjBtn.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

constexpr int kPec = 345;

TRIG defaultsBlock() {
    TRIG t;
    initTriggerBlock(&t);
    SMBusFamilyClause::writeDefaults(&t, false);
    t.sampleRate = 200000000;
    return t;
}

QByteArray command(PMBus_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(PMBusTriggerDialog, DefaultsOnAWriteDefaultsBlock) {
    TRIG t = defaultsBlock();
    t.bytes()[340] |= 0x38; // stretch flags a stale block might hold
    QPointer<PMBus_TrigObjWidget> editors[kSMBusCondCount];
    {
        PMBus_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.raLaPort->isChecked());
        EXPECT_EQ(dlg.lbSCK->text(), QStringLiteral("PMBCLK"));
        EXPECT_EQ(dlg.lbSDA->text(), QStringLiteral("PMBDAT"));
        EXPECT_EQ(dlg.spSCK->value(), 0);
        EXPECT_EQ(dlg.spSDA->value(), 1);
        EXPECT_EQ(dlg.spSCK->maximum(), 15);
        for (QCheckBox* c : {dlg.ckStart, dlg.ckRStart, dlg.ckStop, dlg.ckACK, dlg.ckNACK})
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_TRUE(dlg.gbPEC->isCheckable());
        EXPECT_FALSE(dlg.gbPEC->isChecked());
        EXPECT_TRUE(dlg.rdNoneGroupCmd->isChecked());
        EXPECT_FALSE(dlg.rdGroupCmd->isChecked());
        // No protocol choice and no PEC box among the simple events.
        EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("cbMainProtocols")), nullptr);
        EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("ckPEC")), nullptr);
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        EXPECT_FALSE(dlg.bnClkStretching->isEnabled());
        const ClkStretchSettings& s = dlg.model()->clkStretch;
        EXPECT_FALSE(s.fClkStretchTrig || s.fTimeoutCheck || s.fViolationCheck);
        for (int i = 0; i < kSMBusCondCount; ++i) {
            editors[i] = dlg.conditionEditor(i);
            ASSERT_FALSE(editors[i].isNull());
            EXPECT_EQ(editors[i]->cbCmd->count(), 257);
        }
        dlg.on_BtnTouch(dlg.graphButton(0));
        EXPECT_TRUE(dlg.conditionEditor(0)->isVisibleTo(&dlg));

        // An invalid pattern holds OK back, the extended byte only while it
        // is switched on.
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        PMBus_TrigObjWidget* e = dlg.conditionEditor(0);
        e->ckExtended->click();
        e->leExtCmd->setText(QStringLiteral("12g"));
        EXPECT_FALSE(dlg.bnOK->isEnabled());
        e->ckExtended->click();
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        e->leAddr->setText(QStringLiteral("FFh")); // eight bits in a 7-bit address
        EXPECT_FALSE(dlg.bnOK->isEnabled());
        const TRIG before = t;
        dlg.bnOK->click(); // a disabled button takes nothing
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
        e->leAddr->setText(QString());
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 340) & 0xF8, 0u);
        EXPECT_EQ(t.bytes()[kPec] & 0xE0, 0);
        EXPECT_EQ(command(dlg).size(), 279);
    }
    // The model, its conditions and their editors went with the dialog.
    for (const auto& e : editors)
        EXPECT_TRUE(e.isNull());
}

TEST(PMBusTriggerDialog, CheckPecWithGroupCommandAndReopening) {
    struct Case {
        const char* name;
        bool pec, group;
        quint8 bits; // +345 bits 7-5 after OK
    } const cases[] = {
        {"PEC, Group Command", true, true, 0xC0},
        {"PEC, None Group CMD", true, false, 0x80},
        {"Group Command left behind an unchecked PEC", false, true, 0x40},
        {"neither", false, false, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = defaultsBlock();
        {
            PMBus_Trigger dlg(&t, 0, 16, nullptr);
            EXPECT_FALSE(dlg.rdGroupCmd->isEnabled());
            EXPECT_FALSE(dlg.rdNoneGroupCmd->isEnabled());
            dlg.gbPEC->setChecked(true);
            EXPECT_TRUE(dlg.rdGroupCmd->isEnabled());
            (c.group ? dlg.rdGroupCmd : dlg.rdNoneGroupCmd)->click();
            dlg.gbPEC->setChecked(c.pec);
            EXPECT_EQ(dlg.rdGroupCmd->isEnabled(), c.pec);
            EXPECT_EQ(dlg.rdGroupCmd->isChecked(), c.group);
            dlg.bnOK->click();
            EXPECT_EQ(t.bytes()[kPec], c.bits);
            EXPECT_EQ(quint8(command(dlg)[117]) & 0xE0, c.bits);
        }
        // Reopened: PEC and Group Command as stored; the next OK keeps them.
        PMBus_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.gbPEC->isChecked(), c.pec);
        EXPECT_EQ(dlg.rdNoneGroupCmd->isChecked(), !c.group);
        EXPECT_EQ(dlg.rdGroupCmd->isChecked(), c.group);
        dlg.bnOK->click();
        EXPECT_EQ(t.bytes()[kPec], c.bits);
    }
}

TEST(PMBusTriggerDialog, ConditionAndPortReopenedThenCancelAndDefault) {
    TRIG t = defaultsBlock();
    {
        PMBus_Trigger dlg(&t, 0, 16, nullptr);
        PMBus_TrigObjWidget* e = dlg.conditionEditor(0);
        e->cbCmd->setCurrentIndex(0x79 + 1);
        e->cbCmdAck->setCurrentIndex(2);
        e->ckExtended->click();
        e->leExtCmd->setText(QStringLiteral("0Ah"));
        dlg.raI2CPort->click();
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.lbSCK, dlg.spSCK, dlg.lbSDA, dlg.spSDA})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        dlg.ckStop->setChecked(true);
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), 14);
        EXPECT_EQ(dlg.portNames(), (QStringList{QStringLiteral("SCL"), QStringLiteral("SDA")}));
    }
    const quint8* b = t.bytes();
    EXPECT_EQ(b[328], 1);
    EXPECT_EQ(b[126], 1);     // condition 0 extended
    EXPECT_EQ(b[231] & 1, 1); // and enabled
    EXPECT_EQ(b[363] & 3, 3); // header with the extended byte
    EXPECT_EQ(b[363 + 2], 0x79);
    EXPECT_EQ(b[363 + 3], 0x0A);
    EXPECT_EQ(b[363 + 6], 0xFF);
    const TRIG stored = t;

    PMBus_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raI2CPort->isChecked());
    EXPECT_FALSE(dlg.spSCK->isEnabled());
    EXPECT_TRUE(dlg.ckStop->isChecked());
    PMBus_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->cbCmd->currentText(), QStringLiteral("STATUS_WORD (79h)"));
    EXPECT_EQ(e->cbCmdAck->currentIndex(), 2);
    EXPECT_TRUE(e->ckExtended->isChecked());
    EXPECT_EQ(e->leExtCmd->text(), QStringLiteral("0Ah"));

    // Cancel writes nothing.
    dlg.ckStart->setChecked(true);
    dlg.gbPEC->setChecked(true);
    e->cbCmd->setCurrentIndex(3);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);

    // Default brings the LA channels back and clears the conditions.
    PMBus_Trigger again(&t, 0, 16, nullptr);
    again.bnDefault->click();
    EXPECT_TRUE(again.raLaPort->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{again.lbSCK, again.spSCK, again.lbSDA, again.spSDA})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(again.ckStop->isChecked());
    EXPECT_EQ(again.conditionEditor(0)->cbCmd->currentIndex(), 0);
    EXPECT_FALSE(again.conditionEditor(0)->ckExtended->isChecked());
    EXPECT_EQ(again.buttonsInUse(), 1);
}

TEST(PMBusTriggerDialog, TheCaptureControllerFindsIt) {
    PMBus_Trigger::install();
    TRIG t = defaultsBlock();
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(28, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<PMBus_Trigger*>(e.get()), nullptr);
    EXPECT_EQ(dynamic_cast<QDialog*>(e.get())->windowTitle(), QStringLiteral("PMBus Trigger Settings"));
    registerClauseTriggerEditor(28, nullptr);
}

} // namespace
