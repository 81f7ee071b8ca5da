// The SMBus trigger dialog offscreen: Default on a block from writeDefaults,
// the memory-type list shown only for SPD, clock stretching through its
// settings dialog and switched off again, the I2C port, reopening after OK,
// blocks from files with indexes outside their lists, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/smbus/SMBus_ClauseStruct.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"
#include "widgets/triggers/smbus/SMBus_TrigObjWidget.h"
#include "widgets/triggers/smbus/SMBus_Trigger.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// A block for the LA channels at 200 MHz, which is 5 ns a sample. The rate is set last so that
// neither initialisation step can replace it.
TRIG defaultsBlock() {
    TRIG t;
    initTriggerBlock(&t);
    SMBusFamilyClause::writeDefaults(&t, false);
    t.sampleRate = 200000000;
    return t;
}

// The clock-stretch word: flags in the low byte, time-out ticks from bit 8 up. The tests mask it
// with 0xF8 to look at flag bits 3 to 7 only, which leaves out the ticks and bits 0 to 2.
quint32 stretchWord(const TRIG& t) {
    return qFromLittleEndian<quint32>(t.bytes() + 340);
}

// Opens the dialog on a default block, checks what it shows, drives the OK button with good and
// bad patterns, and then looks at what OK wrote into the block and at the command.
TEST(SMBusTriggerDialog, DefaultsOnAWriteDefaultsBlock) {
    TRIG t = defaultsBlock();
    t.bytes()[340] |= 0x38; // stretch flags a stale block might hold
    SMBus_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_EQ(dlg.spSCK->value(), 0);
    EXPECT_EQ(dlg.spSDA->value(), 1);
    // Sixteen channels are passed in, numbered from 0.
    EXPECT_EQ(dlg.spSDA->maximum(), 15);
    for (QCheckBox* c : {dlg.ckStart, dlg.ckRStart, dlg.ckStop, dlg.ckACK, dlg.ckNACK, dlg.ckPEC})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(dlg.cbMainProtocols->currentText(), QStringLiteral("SMBus"));
    EXPECT_TRUE(dlg.cbSubProtocols->isHidden());
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_FALSE(dlg.bnClkStretching->isEnabled());
    const ClkStretchSettings& s = dlg.model()->clkStretch;
    // All three settings are off although bits 3 to 5 were put into byte 340 above; after OK those
    // bits must be gone from the block as well.
    EXPECT_FALSE(s.fClkStretchTrig || s.fTimeoutCheck || s.fViolationCheck);
    for (int i = 0; i < kSMBusCondCount; ++i) {
        // ASSERT stops the test here, as the next line dereferences the pointer.
        ASSERT_NE(dlg.conditionEditor(i), nullptr);
        EXPECT_FALSE(dlg.conditionEditor(i)->leCmd->isHidden());
    }
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // An invalid pattern holds OK back; an emptied one is don't care.
    SMBus_TrigObjWidget* e = dlg.conditionEditor(3);
    e->leAddr->setText(QStringLiteral("FFh")); // eight bits in a 7-bit address
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->leAddr->setText(QString());
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // The "g" is no hex digit. This second field shows that an error from a data byte reaches the
    // OK button just as one from the address does, and that a valid text releases it again.
    e->edData_Value[0]->setText(QStringLiteral("12g"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->edData_Value[0]->setText(QStringLiteral("7Fh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(stretchWord(t) & 0xF8, 0u);
    EXPECT_EQ(dlg.commandSize(), 279);
    // The command is a new array that belongs to the caller, hence the array form of unique_ptr.
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_NE(c, nullptr);
}

// The inner scope destroys the first dialog before the second one opens, so everything the second
// shows has passed through the block.
TEST(SMBusTriggerDialog, ProtocolsAndThePortReopenedAfterOk) {
    TRIG t = defaultsBlock();
    {
        SMBus_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbMainProtocols->setCurrentIndex(2);
        EXPECT_FALSE(dlg.cbSubProtocols->isHidden());
        // The memory type is chosen before the command, because item 12 is to be read from the
        // DDR3 list.
        dlg.cbSubProtocols->setCurrentIndex(1); // DDR3
        SMBus_TrigObjWidget* e = dlg.conditionEditor(0);
        EXPECT_FALSE(e->cbCmd->isHidden());
        e->cbCmd->setCurrentIndex(12);
        e->leAddr->setText(QStringLiteral("50h"));
        e->cbAddrStatus->setCurrentIndex(1);
        dlg.cbMainProtocols->setCurrentIndex(1); // the memory type survives hidden
        EXPECT_TRUE(dlg.cbSubProtocols->isHidden());
        // Going by way of SBS and back must restore both DDR3 and the pick; with the memory type
        // lost, item 12 would carry the text of another list.
        dlg.cbMainProtocols->setCurrentIndex(2);
        EXPECT_EQ(e->cbCmd->currentText(), QStringLiteral("Medium Timebase Divisor (0Bh)"));
        dlg.raI2CPort->click();
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.lbSCK, dlg.spSCK, dlg.lbSDA, dlg.spSDA})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        dlg.ckStop->setChecked(true);
        dlg.ckPEC->setChecked(true);
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        // The dedicated port is shown on channels 14 and 15, SCL first.
        EXPECT_EQ(dlg.mappingBegin(), 14);
        EXPECT_EQ(dlg.portNames(), (QStringList{QStringLiteral("SCL"), QStringLiteral("SDA")}));
    }
    // Byte 118 holds the protocol, 119 the memory type and 328 the port choice.
    EXPECT_EQ(t.bytes()[118], 2);
    EXPECT_EQ(t.bytes()[119], 1);
    EXPECT_EQ(t.bytes()[328], 1);
    // Taken after OK, as the reference for the byte-by-byte comparison after Cancel.
    const TRIG stored = t;

    SMBus_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raI2CPort->isChecked());
    EXPECT_FALSE(dlg.spSCK->isEnabled());
    EXPECT_EQ(dlg.cbMainProtocols->currentText(), QStringLiteral("SPD"));
    EXPECT_EQ(dlg.cbSubProtocols->currentText(), QStringLiteral("DDR3"));
    EXPECT_FALSE(dlg.cbSubProtocols->isHidden());
    EXPECT_TRUE(dlg.ckStop->isChecked());
    EXPECT_TRUE(dlg.ckPEC->isChecked());
    SMBus_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->cbCmd->currentText(), QStringLiteral("Medium Timebase Divisor (0Bh)"));
    EXPECT_EQ(e->leAddr->text(), QStringLiteral("50h"));
    EXPECT_EQ(e->cbAddrStatus->currentIndex(), 1);
    // The memory type changed: the byte code stays picked.
    dlg.cbSubProtocols->setCurrentIndex(2);
    EXPECT_EQ(e->cbCmd->currentText(), QStringLiteral("DIMM configuration type (0Bh)"));

    // Cancel writes nothing.
    dlg.ckStart->setChecked(true);
    // By now both the memory type and the Start box differ from the block, so a write on Cancel
    // would show in the comparison.
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);

    // Default brings the LA channels back.
    SMBus_Trigger again(&t, 0, 16, nullptr);
    again.bnDefault->click();
    EXPECT_TRUE(again.raLaPort->isChecked());
    EXPECT_TRUE(again.spSCK->isEnabled());
    EXPECT_TRUE(again.cbSubProtocols->isHidden());
}

// The static runSubDialog hook stands in for running the settings dialog modally, so the test can
// fill it in and press its OK. The hook captures the local title by reference and has to be reset
// before the test ends.
TEST(SMBusTriggerDialog, ClockStretchingSetThroughItsDialogAndSwitchedOff) {
    TRIG t = defaultsBlock();
    QString title;
    SMBus_Trigger::runSubDialog = [&](QDialog* d) {
        title = d->windowTitle();
        // The cast holds because bnClkStretching is the only button pressed here that opens a
        // sub-dialog.
        auto* c = static_cast<cSetClkStretchingDlg*>(d);
        c->ckTrigClkStretching->setChecked(true);
        c->ckViolation->setChecked(true);
        c->bnOK->click();
        return d->result();
    };
    {
        SMBus_Trigger dlg(&t, 0, 16, nullptr);
        dlg.ckClkStretching->click();
        EXPECT_TRUE(dlg.bnClkStretching->isEnabled());
        dlg.bnClkStretching->click();
        EXPECT_EQ(title, QStringLiteral("Clock Stretching Settings"));
        EXPECT_TRUE(dlg.model()->clkStretch.fClkStretchTrig);
        dlg.bnOK->click();
    }
    SMBus_Trigger::runSubDialog = nullptr;
    // Stretch is bit 5, violation bit 3, and bit 7 is set when either is on: 0x20 + 0x08 + 0x80 =
    // 0xA8.
    EXPECT_EQ(stretchWord(t) & 0xF8, 0xA8u); // stretch, violation, either
    EXPECT_EQ(t.bytes()[113], 1);

    SMBus_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.ckClkStretching->isChecked());
    EXPECT_TRUE(dlg.bnClkStretching->isEnabled());
    EXPECT_TRUE(dlg.model()->clkStretch.fViolationCheck);
    // Switching off clears the settings in the model at once, not only on OK; the word and byte
    // 113 in the block follow when OK is pressed.
    dlg.ckClkStretching->click();
    EXPECT_FALSE(dlg.bnClkStretching->isEnabled());
    const ClkStretchSettings& s = dlg.model()->clkStretch;
    EXPECT_FALSE(s.fClkStretchTrig || s.fTimeoutCheck || s.fViolationCheck);
    dlg.bnOK->click();
    EXPECT_EQ(stretchWord(t) & 0xF8, 0u);
    EXPECT_EQ(t.bytes()[113], 0);
}

TEST(SMBusTriggerDialog, DefaultLeavesClockStretchingAsItIs) {
    TRIG t = defaultsBlock();
    SMBus_Trigger::runSubDialog = [](QDialog* d) {
        static_cast<cSetClkStretchingDlg*>(d)->ckViolation->setChecked(true);
        static_cast<cSetClkStretchingDlg*>(d)->bnOK->click();
        return d->result();
    };
    SMBus_Trigger dlg(&t, 0, 16, nullptr);
    dlg.ckClkStretching->click();
    dlg.bnClkStretching->click();
    SMBus_Trigger::runSubDialog = nullptr;
    // Start is the control: it must be cleared, which proves that Default ran while clock
    // stretching stayed.
    dlg.ckStart->setChecked(true);
    dlg.bnDefault->click();
    EXPECT_FALSE(dlg.ckStart->isChecked());
    EXPECT_TRUE(dlg.ckClkStretching->isChecked());
    EXPECT_TRUE(dlg.bnClkStretching->isEnabled());
    EXPECT_TRUE(dlg.model()->clkStretch.fViolationCheck);
    dlg.bnOK->click();
    EXPECT_EQ(t.bytes()[113], 1);
    EXPECT_EQ(stretchWord(t) & 0xF8, 0x88u); // violation, stretch or violation
}

// The starting block is stored as SPD with code B0h in condition 0, a code the SPD lists hold and
// the SBS list does not. Each case copies that block and overwrites the two index bytes, as a file
// could.
TEST(SMBusTriggerDialog, BlocksFromFilesStayWithinTheLists) {
    TRIG t = defaultsBlock();
    {
        SMBus_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbMainProtocols->setCurrentIndex(2);
        dlg.conditionEditor(0)->cbCmd->setCurrentIndex(0xB0 + 1);
        dlg.bnOK->click();
    }
    struct Case {
        quint8 main, sub;
        const char* mainText;
        const char* subText;
        int cmdItem; // condition 0's list pick
    };
    const Case cases[] = {
        {1, 0, "SBS", "DDR4", 0},          // byte B0h is past the SBS list
        {9, 200, "SMBus", "DDR4", -1},     // pattern entry
        {2, 200, "SPD", "DDR4", 0xB0 + 1}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.main));
        TRIG f = t;
        f.bytes()[118] = c.main;
        f.bytes()[119] = c.sub;
        SMBus_Trigger dlg(&f, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbMainProtocols->currentText().toStdString(), c.mainText);
        EXPECT_EQ(dlg.cbSubProtocols->currentText().toStdString(), c.subText);
        // With plain SMBus the pattern entry is in use, so -1 skips the list pick.
        if (c.cmdItem >= 0) {
            EXPECT_EQ(dlg.conditionEditor(0)->cbCmd->currentIndex(), c.cmdItem);
        }
        dlg.bnOK->click();
        // After OK the block itself must hold indexes within the lists: 0 to 2 for the protocol
        // and 0 to 4 for the memory type.
        EXPECT_LE(f.bytes()[118], 2);
        EXPECT_LE(f.bytes()[119], 4);
    }
}

// Reaches the dialog the way a caller without its type does: install registers it under 27, the
// factory creates it, and the rest goes through the ClauseTriggerEditor interface. No parent is
// passed, so the unique_ptr is the sole owner.
TEST(SMBusTriggerDialog, TheCaptureControllerFindsIt) {
    SMBus_Trigger::install();
    TRIG t = defaultsBlock();
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(27, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<SMBus_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    // With true the model is written to the block, which is why the protocol flag appears in t.
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 279);
    // The registration is global and would otherwise stay in place for the tests that run after
    // this one.
    registerClauseTriggerEditor(27, nullptr);
}

} // namespace
