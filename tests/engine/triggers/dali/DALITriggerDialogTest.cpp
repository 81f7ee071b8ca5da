// The DALI trigger dialog offscreen: Default on a block of the default
// writer, the data-rate entry, the hidden event flags kept, a condition
// reopened and stored unchanged, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"
#include "widgets/triggers/dali/DALI_Trigger.h"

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

// The rate is set after writeDefaults(), so the default writer cannot replace it.
TRIG defaultsAt(quint64 rate) {
    TRIG t;
    DALI_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = rate;
    return t;
}

// Reads the rate through a model of its own. dataRate is meaningful only after
// encodeProtocol(false) has taken it from the block; the caller's block is const and stays as it
// was.
quint32 storedRate(const TRIG& t) {
    DALI_ClauseStruct m(&t);
    m.encodeProtocol(false);
    return m.dataRate;
}

// Opens the dialog on a default block, stores one change of channel and event, and checks the
// block, the command and the lifetime of the condition editors.
TEST(DALITriggerDialog, DefaultClearsTheStartEventOfADefaultBlock) {
    TRIG t = defaultsAt(200000000);
    // Precondition for the rest: without the start bit in the block, the unchecked box below would
    // prove nothing.
    ASSERT_EQ(t.bytes()[339], 0x40); // the default writer's Start of frame
    // QPointer turns null when the widget is destroyed, so it can be asked after the dialog's
    // scope has ended.
    QPointer<DALI_TrigObjWidget> editor;
    {
        DALI_Trigger dlg(&t, 0, 16, nullptr);
        // The block has the start bit, yet the box opens clear. In HiddenFlagsAndConditionsKept
        // the flags went through encodeProtocol(true) first, and there the box opens checked.
        EXPECT_FALSE(dlg.cbTrigStart->isChecked());
        EXPECT_FALSE(dlg.cbTrigEnd->isChecked());
        EXPECT_EQ(dlg.spCCCH->value(), 0);
        // The dialog was given 16 channels, and they count from 0.
        EXPECT_EQ(dlg.spCCCH->maximum(), 15);
        EXPECT_EQ(dlg.leDatRate->text(), QStringLiteral("1200"));
        for (QCheckBox* c : {dlg.cbTrigData, dlg.cbDaliLow, dlg.cbChkFrame, dlg.cbChkIdleF, dlg.cbChkIdleB})
            EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        ASSERT_NE(dlg.conditionEditor(7), nullptr);
        editor = dlg.conditionEditor(0);
        EXPECT_EQ(editor->editAddr->text(), QStringLiteral("01"));
        dlg.spCCCH->setValue(4);
        dlg.cbTrigEnd->setChecked(true);
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // 20 is the end bit alone. If the start bit of the default block survived, the byte would
        // be 60.
        EXPECT_EQ(t.bytes()[339], 0x20); // End of frame only
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(storedRate(t), 1200u);
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 329), 4u);
        // The caller owns the returned array, so it goes straight into a unique_ptr that uses
        // delete[].
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(dlg.commandSize(), 172);
        // The command starts with a channel bit mask, not a number: channel 4 gives 1 << 4 = 0x10,
        // while the block keeps the plain 4 at offset 329.
        EXPECT_EQ(qFromLittleEndian<quint16>(c.get()), 1u << 4);
        EXPECT_EQ(dlg.channelList(), QList<int>{4});
        EXPECT_FALSE(dlg.mappingEnabled());
        EXPECT_TRUE(dlg.portNames().isEmpty());
    }
    EXPECT_TRUE(editor.isNull()); // freed with the dialog's model, once
}

// All cases share one block, so a refused entry must leave the rate of the last accepted one. That
// is why 2400, the last valid entry, is expected after the loop.
TEST(DALITriggerDialog, DataRateEntry) {
    TRIG t = defaultsAt(200000000);
    // A fraction is cut off: 1200.9 gives 1200, and 0.5 gives 0, which is refused. 5000000000 is
    // above the 32-bit limit of 4294967295. Spaces around the number are accepted, letters behind
    // it are not.
    const struct {
        const char* text;
        quint32 rate; // 0: OK stays disabled
    } cases[] = {{"1200.9", 1200}, {"9600", 9600}, {" 2400 ", 2400}, {"abc", 0},        {"", 0},
                 {"0", 0},         {"-1200", 0},   {"0.5", 0},       {"5000000000", 0}, {"12k", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DALI_Trigger dlg(&t, 0, 16, nullptr);
        dlg.leDatRate->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(DALI_Trigger::parseDataRate(dlg.leDatRate->text()), c.rate);
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.rate != 0);
        // click() on a disabled button does nothing, so for a refused entry the result stays what
        // it was when the dialog was built.
        dlg.bnOK->click();
        if (c.rate) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(storedRate(t), c.rate);
        } else {
            EXPECT_NE(dlg.result(), QDialog::Accepted);
        }
    }
    // Reopened, the entry shows the rate the block holds.
    ASSERT_EQ(storedRate(t), 2400u);
    DALI_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.leDatRate->text(), QStringLiteral("2400"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // An invalid mask in a condition holds OK back too.
    dlg.conditionEditor(1)->editDataMask->setText(QStringLiteral("zz"));
    // The rate is still valid here, so OK depends on the rate and on the masks of the conditions.
    // An empty mask counts as valid and releases it again.
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.conditionEditor(1)->editDataMask->setText(QString());
    EXPECT_TRUE(dlg.bnOK->isEnabled());
}

// The flags with hidden boxes must survive opening, Default and OK, since the user cannot see or
// restore them.
TEST(DALITriggerDialog, HiddenFlagsAndConditionsKept) {
    TRIG t = defaultsAt(200000000);
    {
        DALI_ClauseStruct m(&t);
        // Three of these flags have hidden boxes; StartOfFrame has a visible one, so Default can
        // be seen to treat the two kinds differently.
        m.simpleFlags = DALI_ClauseStruct::TrigData | DALI_ClauseStruct::ChkFrame |
                        DALI_ClauseStruct::ChkIdleB | DALI_ClauseStruct::StartOfFrame;
        // encodeProtocol(true) writes the flags into the model's block, and copyTrigOut() then
        // hands that block over. Without the first step the copy would lack them.
        m.encodeProtocol(true);
        m.copyTrigOut(&t);
    }
    {
        DALI_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.cbTrigStart->isChecked());
        EXPECT_TRUE(dlg.cbTrigData->isChecked());
        EXPECT_TRUE(dlg.cbChkFrame->isChecked());
        EXPECT_TRUE(dlg.cbChkIdleB->isChecked());
        EXPECT_FALSE(dlg.cbDaliLow->isChecked());
        EXPECT_TRUE(dlg.cbChkIdleB->isHidden());
        // Default keeps the hidden ones.
        dlg.bnDefault->click();
        EXPECT_FALSE(dlg.cbTrigStart->isChecked());
        EXPECT_TRUE(dlg.cbTrigData->isChecked());
        DALI_TrigObjWidget* e = dlg.conditionEditor(2);
        // The type comes before the positions because changing it rebuilds the lists. Address
        // position 5 becomes 0B (5 * 2 + 1) and opcode position 98 becomes 62 in hex, as checked
        // after reopening.
        e->cbDALIType->setCurrentIndex(1);
        e->cbAddr->setCurrentIndex(5);
        e->cbOpcode->setCurrentIndex(98);
        e->cbAuxMask->setChecked(true);
        dlg.bnOK->click();
    }
    {
        DALI_ClauseStruct m(&t);
        m.encodeProtocol(false);
        // StartOfFrame is gone because Default cleared it; the three hidden flags are what is
        // left.
        EXPECT_EQ(m.simpleFlags,
                  DALI_ClauseStruct::TrigData | DALI_ClauseStruct::ChkFrame | DALI_ClauseStruct::ChkIdleB);
    }
    // Snapshot for the last check: opening the dialog and pressing OK without an edit must
    // reproduce the whole block, so load and store have to be exact inverses here.
    const TRIG stored = t;
    DALI_Trigger dlg(&t, 0, 16, nullptr);
    DALI_TrigObjWidget* e = dlg.conditionEditor(2);
    EXPECT_EQ(e->cbDALIType->currentIndex(), 1);
    EXPECT_EQ(e->cbAddr->currentIndex(), 5);
    EXPECT_EQ(e->cbOpcode->currentIndex(), 98);
    EXPECT_EQ(e->editAddr->text(), QStringLiteral("0B"));
    EXPECT_EQ(e->editOpcode->text(), QStringLiteral("62"));
    EXPECT_TRUE(e->cbAuxMask->isChecked());
    dlg.bnOK->click();
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(DALITriggerDialog, CancelLeavesTheBlockByteForByte) {
    TRIG t = defaultsAt(100000000);
    const TRIG before = t;
    DALI_Trigger dlg(&t, 0, 16, nullptr);
    // Changes the channel, an event, the rate and a condition, so that a write made before OK by
    // one of them would show in the comparison.
    dlg.spCCCH->setValue(9);
    dlg.cbTrigEnd->setChecked(true);
    dlg.leDatRate->setText(QStringLiteral("2400"));
    dlg.conditionEditor(0)->cbAddr->setCurrentIndex(7);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(DALITriggerDialog, TheCaptureControllerFindsIt) {
    // Registers the dialog for the factory call below, which returns it as a ClauseTriggerEditor
    // for id 31.
    DALI_Trigger::install();
    TRIG t = defaultsAt(200000000);
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(31, &t, 16, false, nullptr));
    // A fatal check, because the pointer is used right after it.
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<DALI_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    // With true the editor writes into the block, which is seen by the protocol flag in t.
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 172);
    // The registration outlives this test, so the entry for 31 is set back to null for the tests
    // that follow.
    registerClauseTriggerEditor(31, nullptr);
}

} // namespace
