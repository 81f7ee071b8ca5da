// The SENT trigger dialog offscreen: Default on a block without a clause and
// the block OK gives, version 2008, the short format resetting the editors,
// an enhanced block reopened and stored unchanged with the hidden AUX box,
// stored values outside their lists, OK held back by invalid patterns, and
// Cancel.
#include "widgets/foundation/VqSpinBox.h"
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"
#include "widgets/triggers/sent/SENT_Trigger.h"
#include "widgets/triggers/cClauseObjBtn.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Each test starts from an initialised block whose one changed field is the sample rate, because
// the stored tick is counted in samples of that rate. At 200 MHz one microsecond is 200 samples.
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

// Takes a byte offset into the block, which need not be aligned: the tests read at 329 and 333.
// The fields are little-endian whatever the host's order is.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// The dialog hands over an array from new[], which the unique_ptr frees on return. The QByteArray
// has its own copy by then, so callers may keep it.
QByteArray command(SENT_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

// A block a dialog stored with its Default settings.
TRIG storedDefaults(quint64 rate) {
    // OK is what encodes the settings into t, so the click has to come before the return. Later
    // tests open a second dialog on the result and so start from a stored clause rather than an
    // empty one.
    TRIG t = blockAt(rate);
    SENT_Trigger dlg(&t, 0, 16, nullptr);
    dlg.bnOK->click();
    return t;
}

// Follows one dialog from the Default choices on screen, through OK, to the block bytes and the
// command built from them. The block carries no clause, so whatever the controls show comes from
// the defaults and not from stored settings.
TEST(SENTTriggerDialog, DefaultsOnABlockWithoutAClause) {
    TRIG t = blockAt(200000000);
    t.bytes()[338] = 0xFF; // stale option bits
    // Declared outside the dialog's scope so that it can be tested after the dialog is gone. A
    // QPointer turns null when its object is destroyed, where a plain pointer would dangle.
    QPointer<SENT_TrigObjWidget> editor;
    {
        SENT_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.spChannel->value(), 0);
        // The dialog was given 16 channels, so the numbers run from 0 to 15.
        EXPECT_EQ(dlg.spChannel->maximum(), 15);
        EXPECT_TRUE(dlg.ckAUX->isHidden());
        EXPECT_EQ(dlg.cbTick->currentText(), QStringLiteral("3 us"));
        // The last valid index is 24, the 90 us entry. The block stores this index at +231, so the
        // order of the list is part of the stored format.
        EXPECT_EQ(dlg.cbTick->count(), 25);
        EXPECT_EQ(dlg.cbTick->itemText(2), QStringLiteral("4.5 us"));
        EXPECT_EQ(dlg.cbTick->itemText(24), QStringLiteral("90 us"));
        EXPECT_EQ(dlg.cbNumOfNubbles->currentText(), QStringLiteral("6"));
        EXPECT_EQ(dlg.cbVerSENT->currentText(), QStringLiteral("2010/2016"));
        EXPECT_EQ(dlg.cbVerCRC->currentText(), QStringLiteral("Recom"));
        EXPECT_EQ(dlg.cbPause->currentText(), QStringLiteral("OFF"));
        EXPECT_EQ(dlg.cbMsgFormat->currentText(), QStringLiteral("Fast"));
        EXPECT_TRUE(dlg.cbVerCRC->isEnabled());
        EXPECT_TRUE(dlg.cbPause->isEnabled());
        for (QCheckBox* c : {dlg.ckAUX, dlg.ckTrigFastStart, dlg.ckTrigShortStart, dlg.ckTrigEnhancedStart,
                             dlg.ckTrigSyncErr, dlg.ckTrigPauseErr, dlg.ckTrigEnhancedCrcErr,
                             dlg.ckTrigShortCrcErr, dlg.ckTrigFastCrcErr})
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        for (int i = 0; i < kSENTCondCount; ++i) {
            ASSERT_NE(dlg.conditionEditor(i), nullptr);
            EXPECT_TRUE(dlg.conditionEditor(i)->gbFastCh->isEnabled());
            EXPECT_EQ(dlg.conditionEditor(i)->spNumOfNibbles->value(), 0);
        }
        editor = dlg.conditionEditor(0);
        dlg.on_BtnTouch(dlg.graphButton(0));
        // The dialog itself is never shown, so isVisible() would be false for any child.
        // isVisibleTo() asks whether the editor would appear if the dialog did.
        EXPECT_TRUE(dlg.conditionEditor(0)->isVisibleTo(&dlg));

        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // This points into t itself, so it sees what OK has just written. The click runs its slots
        // before it returns.
        const quint8* b = t.bytes();
        EXPECT_EQ(b[227], 0);
        EXPECT_EQ(b[228], 1);
        EXPECT_EQ(b[229], 6);
        EXPECT_EQ(b[230], 0);
        EXPECT_EQ(b[231], 0);
        EXPECT_EQ(u32(t, 329), 0u);
        // Tick index 0 is 3 us, and 3 us at 200 MHz gives 600 samples.
        EXPECT_EQ(u32(t, 333), 600u);
        // The low four bits hold the number of data nibbles, 6, bit 4 is set, and the message
        // format starts at bit 5, where Fast adds nothing: 0x10 + 6 = 0x16.
        EXPECT_EQ(b[337], 0x16);
        EXPECT_EQ(b[338], 0x07); // option bits from the controls; bits 0-1 carried
        EXPECT_EQ(b[339], 0);
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);

        // The tick travels at +109 of the command, followed at +113 by the same three settings
        // bytes the block holds from +337 to +339.
        const QByteArray c = command(dlg);
        ASSERT_EQ(c.size(), 260);
        EXPECT_EQ(c.left(2).toHex(), QByteArray("0100"));
        EXPECT_EQ(qFromLittleEndian<quint32>(c.constData() + 109), 600u);
        EXPECT_EQ(QByteArray(c.constData() + 113, 3), QByteArray(reinterpret_cast<const char*>(b + 337), 3));
        EXPECT_EQ(dlg.channelList(), QList<int>{0});
        EXPECT_FALSE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), 0);
        EXPECT_TRUE(dlg.portNames().isEmpty());
        // No default writer: a caller asking for defaults keeps its block.
        const TRIG kept = t;
        dlg.writeDefaults(&t, true);
        EXPECT_EQ(std::memcmp(&t, &kept, sizeof t), 0);
    }
    // The dialog freed its model and with it every editor, once.
    EXPECT_TRUE(editor.isNull());
}

// Version 2008 has neither a pause pulse nor a CRC error trigger. The rule is applied when the
// block is encoded: the controls keep their choices and only the stored bits are dropped.
TEST(SENTTriggerDialog, Version2008DisablesAndClearsItsOptions) {
    TRIG t = storedDefaults(200000000);
    {
        SENT_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbPause->setCurrentIndex(1);
        dlg.ckTrigShortCrcErr->setChecked(true);
        dlg.cbVerSENT->setCurrentIndex(0);
        EXPECT_FALSE(dlg.cbVerCRC->isEnabled());
        EXPECT_FALSE(dlg.cbPause->isEnabled());
        EXPECT_EQ(dlg.cbPause->currentIndex(), 1); // kept while disabled
        EXPECT_EQ(dlg.cbVerCRC->currentIndex(), 1);
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[228], 0);
    // The mask 0x1C picks out bit 2 for the CRC variant, bit 3 for the CRC error trigger and bit 4
    // for the pause pulse. Recom leaves just 0x04.
    EXPECT_EQ(t.bytes()[338] & 0x1C, 0x04); // CRC variant kept; CRC error, pause cleared
    // The Short CRC error choice has its own bit here, and this byte is written whatever the
    // version. That is why the box comes back checked below although bit 3 of +338 was cleared.
    EXPECT_EQ(t.bytes()[339], 0x40);
    {
        SENT_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbVerSENT->currentIndex(), 0);
        // The pause choice was still on screen at OK, but its bit was not stored, so the reopened
        // dialog shows OFF and the test has to choose it again.
        EXPECT_EQ(dlg.cbPause->currentIndex(), 0);
        EXPECT_TRUE(dlg.ckTrigShortCrcErr->isChecked());
        // With 2010/2016 the same choice keeps both bits.
        dlg.cbVerSENT->setCurrentIndex(1);
        EXPECT_TRUE(dlg.cbPause->isEnabled());
        dlg.cbPause->setCurrentIndex(1);
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[338] & 0x1C, 0x1C);
}

TEST(SENTTriggerDialog, ShortResetsTheEditors) {
    TRIG t = storedDefaults(200000000);
    SENT_Trigger dlg(&t, 0, 16, nullptr);
    // The enhanced format comes first because its identifier and data are wide enough for A5h and
    // 1234h. The short format takes a 4-bit identifier and 8 data bits, shown as Xh and XXh.
    dlg.cbMsgFormat->setCurrentIndex(2);
    dlg.conditionEditor(3)->edMsgID->setText(QStringLiteral("A5h"));
    dlg.conditionEditor(3)->edDat->setText(QStringLiteral("1234h"));
    dlg.cbMsgFormat->setCurrentIndex(1);
    for (int i = 0; i < kSENTCondCount; ++i) {
        SCOPED_TRACE(i);
        SENT_TrigObjWidget* e = dlg.conditionEditor(i);
        // The format has to reach each condition in the model as well as the editors, since the
        // conditions are checked here separately from the enabled state of the group boxes.
        EXPECT_EQ(dlg.model()->condition(i)->messageFormat, SENT_ClauseStruct::ShortSerial);
        EXPECT_EQ(e->edMsgID->text(), QStringLiteral("Xh"));
        EXPECT_EQ(e->edDat->text(), QStringLiteral("XXh"));
        EXPECT_TRUE(e->gbSlowCh->isEnabled());
        EXPECT_FALSE(e->gbFastCh->isEnabled());
        EXPECT_FALSE(e->edSC->isEnabled());
    }
    // Default goes back to the fast channel and clears every condition.
    dlg.bnDefault->click();
    EXPECT_EQ(dlg.cbMsgFormat->currentIndex(), 0);
    for (int i = 0; i < kSENTCondCount; ++i)
        EXPECT_TRUE(dlg.conditionEditor(i)->gbFastCh->isEnabled()) << i;
}

TEST(SENTTriggerDialog, EnhancedBlockReopenedAndStoredUnchanged) {
    TRIG t = storedDefaults(200000000);
    {
        SENT_Trigger dlg(&t, 0, 16, nullptr);
        dlg.spChannel->setValue(3);
        dlg.cbTick->setCurrentIndex(24); // 90 us
        dlg.cbNumOfNubbles->setCurrentIndex(3);
        dlg.cbVerCRC->setCurrentIndex(0);
        // The format is chosen before any pattern is typed: A5h needs the 8-bit identifier, and a
        // change of format can reset the editors.
        dlg.cbMsgFormat->setCurrentIndex(2);
        dlg.ckAUX->setChecked(true); // hidden: only a stored block sets it
        for (QCheckBox* c : {dlg.ckTrigFastStart, dlg.ckTrigEnhancedStart, dlg.ckTrigSyncErr,
                             dlg.ckTrigPauseErr, dlg.ckTrigEnhancedCrcErr})
            c->setChecked(true);
        dlg.conditionEditor(0)->edMsgID->setText(QStringLiteral("A5h"));
        dlg.conditionEditor(0)->edDat->setText(QStringLiteral("12Xh"));
        dlg.conditionEditor(5)->edMsgID->setText(QStringLiteral("3Ch"));
        ASSERT_TRUE(dlg.bnOK->isEnabled());
        dlg.bnOK->click();
    }
    const quint8* b = t.bytes();
    EXPECT_EQ(b[227], 1);
    EXPECT_EQ(b[229], 4);
    EXPECT_EQ(b[230], 2);
    EXPECT_EQ(b[231], 24);
    EXPECT_EQ(u32(t, 329), 3u);
    // 90 us at 200 MHz is 90 * 200 = 18000 samples.
    EXPECT_EQ(u32(t, 333), 18000u);
    // 4 nibbles, plus the set bit 4, plus format 2 shifted by 5: 0x04 + 0x10 + 0x40 = 0x54.
    EXPECT_EQ(b[337], 0x54);
    // The mask leaves out the carried bits 0-1. Bit 2 is clear for Legacy and bit 4 for no pause
    // pulse, while bit 3 is set because a CRC error box is ticked.
    EXPECT_EQ(b[338] & 0xFC, 0xA8);
    EXPECT_EQ(b[339], 0x38);
    const quint8* r0 = b + 340;
    EXPECT_EQ(r0[0] & 0xC0, 0xC0); // both AUX bits
    EXPECT_EQ(r0[1], 0xA5);
    EXPECT_EQ(r0[2], 0xFF);
    // A short pattern is aligned to the right and its absent leading digit counts as a real 0. So
    // 12Xh gives value 0x0120 and mask 0xFFF0, with only the X digit masked out, and it reopens as
    // 012Xh.
    EXPECT_EQ(qFromLittleEndian<quint16>(r0 + 3), 0x0120);
    EXPECT_EQ(qFromLittleEndian<quint16>(r0 + 5), 0xFFF0);
    // Records are 18 bytes from +340, so condition 5 starts at 340 + 90 = 430 and its identifier
    // is at 431.
    EXPECT_EQ(b[340 + 18 * 5 + 1], 0x3C);
    const TRIG stored = t;

    SENT_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.spChannel->value(), 3);
    EXPECT_EQ(dlg.cbTick->currentText(), QStringLiteral("90 us"));
    EXPECT_EQ(dlg.cbNumOfNubbles->currentText(), QStringLiteral("4"));
    EXPECT_EQ(dlg.cbVerCRC->currentText(), QStringLiteral("Legacy"));
    EXPECT_EQ(dlg.cbMsgFormat->currentText(), QStringLiteral("Enhanc."));
    EXPECT_TRUE(dlg.ckAUX->isChecked());
    EXPECT_TRUE(dlg.ckAUX->isHidden());
    EXPECT_TRUE(dlg.ckTrigFastStart->isChecked());
    EXPECT_FALSE(dlg.ckTrigShortStart->isChecked());
    EXPECT_TRUE(dlg.ckTrigEnhancedStart->isChecked());
    EXPECT_TRUE(dlg.ckTrigEnhancedCrcErr->isChecked());
    EXPECT_FALSE(dlg.ckTrigFastCrcErr->isChecked());
    SENT_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->edMsgID->text(), QStringLiteral("A5h"));
    EXPECT_EQ(e->edDat->text(), QStringLiteral("012Xh"));
    EXPECT_TRUE(e->gbAUX->isEnabled());
    EXPECT_EQ(dlg.conditionEditor(5)->edMsgID->text(), QStringLiteral("3Ch"));
    EXPECT_EQ(dlg.conditionEditor(5)->edDat->text(), QStringLiteral("XXXXh"));
    dlg.bnOK->click();
    // Opening and confirming without an edit must give back the same bytes over the whole block,
    // including the bits the dialog merely carries.
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(SENTTriggerDialog, StoredValuesOutsideTheirListsSelectTheDefaults) {
    TRIG t = storedDefaults(200000000);
    const struct {
        int offset;
        // In order: no data nibbles, message format 3 in bits 5-6, a version index past the two
        // choices, and a tick index past 24.
        quint8 value;
    } bad[] = {{229, 0}, {337, 0x70}, {228, 5}, {231, 200}};
    for (const auto& c : bad)
        t.bytes()[c.offset] = c.value;
    {
        SENT_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbNumOfNubbles->currentText(), QStringLiteral("6"));
        EXPECT_EQ(dlg.cbMsgFormat->currentText(), QStringLiteral("Fast"));
        EXPECT_EQ(dlg.cbVerSENT->currentText(), QStringLiteral("2010/2016"));
        EXPECT_EQ(dlg.cbTick->currentText(), QStringLiteral("3 us"));
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[229], 6);
    EXPECT_EQ(t.bytes()[230], 0);
    EXPECT_EQ(t.bytes()[228], 1);
    EXPECT_EQ(t.bytes()[231], 0);
    EXPECT_EQ(t.bytes()[337], 0x16);
    // The tick is worked out again from the replaced index 0, not from the stored 200.
    EXPECT_EQ(u32(t, 333), 600u);
    // Above the list too.
    t.bytes()[229] = 9;
    SENT_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.cbNumOfNubbles->currentText(), QStringLiteral("6"));
}

TEST(SENTTriggerDialog, InvalidPatternsHoldOkBackAndCancelWritesNothing) {
    TRIG t = storedDefaults(200000000);
    const TRIG before = t;
    SENT_Trigger dlg(&t, 0, 16, nullptr);
    SENT_TrigObjWidget* e = dlg.conditionEditor(2);
    e->edSC->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // An empty field is a valid pattern that matches anything, so clearing the text is enough to
    // release OK.
    e->edSC->setText(QString()); // emptied: don't care
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbMsgFormat->setCurrentIndex(1);
    e->edMsgID->setText(QStringLiteral("FFh")); // 8 bits in a 4-bit identifier
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // Qt ignores click() on a disabled button, so the dialog stays open and nothing is stored.
    dlg.bnOK->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.cbMsgFormat->setCurrentIndex(2); // now it fits
    e->edMsgID->setText(QStringLiteral("FFh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    e->edDat->setText(QStringLiteral("nonsense"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // Only the fields of the chosen format count for OK. The bad data text belongs to the serial
    // formats and stops mattering once Fast is selected.
    dlg.cbMsgFormat->setCurrentIndex(0); // the serial fields are parked
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    dlg.spChannel->setValue(7);
    dlg.ckTrigSyncErr->setChecked(true);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Edits must stay inside the dialog until OK. Writing the channel or the error bits straight
    // into the caller's block would show up here.
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(SENTTriggerDialog, TheCaptureControllerFindsIt) {
    // Creation by type number goes through a registry, so the SENT editor has to be registered
    // under 44 before it can be created.
    SENT_Trigger::install();
    TRIG t = blockAt(200000000);
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(44, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<SENT_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 260);
    EXPECT_EQ(e->channelMapBegin(), 0);
    EXPECT_FALSE(e->mappingFlag());
    // The registry outlives the test, so the entry is taken out again to keep later tests in the
    // same process independent of this one.
    registerClauseTriggerEditor(44, nullptr);
}

} // namespace
