// The LIN trigger dialog offscreen: a block without a clause opening with
// the defaults and its own version, typed rates, OK held back by a rate
// without a number, the version bit and every control restored on
// reopening, the version reaching every editor, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"
#include "widgets/triggers/lin/LIN_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// The rate is set twice because writeDefaults(&t, false) leaves the rate field at zero. Without
// the second assignment the dialog would open on a block that has no sample rate.
TRIG defaultsAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    LIN_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = rate;
    return t;
}

quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// The order matters to the reopening test, which ticks boxes by index: the even ones are start,
// data, sync, parity error and checksum error.
QList<QCheckBox*> checkBoxes(LIN_Trigger& d) {
    return {d.ckStartFrame, d.ckEndFrame,    d.ckDataFrame, d.ckWakeUpFrame, d.ckSyncFrame,
            d.ckSyncError,  d.ckParityError, d.ckStopError, d.ckChkSumError};
}

// Checks the model's flag and the widget's state separately, since the flag can change without the
// widget following. A failing ASSERT here leaves this helper but not the test that called it.
void expectVersionInEditors(LIN_Trigger& d, bool lin2x) {
    for (int i = 0; i < kLINCondCount; ++i) {
        LIN_TrigObjWidget* e = d.conditionEditor(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(d.model()->condition(i)->fLin2x, lin2x) << i;
        EXPECT_EQ(e->spDataSize->isEnabled(), lin2x) << i;
    }
}

TEST(LINTriggerDialog, BlockWithoutAClauseOpensWithTheDefaultsAndItsVersion) {
    TRIG t = defaultsAt(200000000);
    t.bytes()[333] |= 0x20; // LIN 2.x, as protocol defaults write it
    // A channel other than the default shows which stored settings survive: without a clause the
    // dialog opens on channel 0 and takes over just the version.
    qToLittleEndian<quint32>(5, t.bytes() + 328);
    LIN_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.cbLinVersion->currentText(), QStringLiteral("LIN 2.2/2.1"));
    expectVersionInEditors(dlg, true);
    EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("9600"));
    EXPECT_TRUE(dlg.raClassic->isChecked());
    EXPECT_EQ(dlg.spCH->value(), 0);
    EXPECT_EQ(dlg.spCH->maximum(), 15);
    for (QCheckBox* c : checkBoxes(dlg))
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_TRUE(dlg.andRadio()->isHidden());
    EXPECT_EQ(dlg.conditionEditor(0)->edID_Value->text(), QStringLiteral("XXh"));
    EXPECT_EQ(dlg.cbDataRate->count(), 9);
    // The reopening test picks this rate by its index, 6, so a changed list order would break it
    // too.
    EXPECT_EQ(dlg.cbDataRate->itemText(6), QStringLiteral("10400"));

    // Default keeps the version.
    dlg.on_bnDefault_clicked();
    EXPECT_EQ(dlg.cbLinVersion->currentIndex(), 1);
    expectVersionInEditors(dlg, true);

    ASSERT_TRUE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    // The default header 0x006504F0 has 0x0065 = 101 in its upper half. Accepting the dialog
    // replaces that with 100.
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
    EXPECT_EQ(u32(t, 112), 9600u);
    EXPECT_EQ(u32(t, 328), 0u);
    EXPECT_EQ(t.bytes()[332] & 0x3E, 0); // Default cleared Start of frame
    EXPECT_EQ(t.bytes()[333], 0x20);
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 334), 20833); // 200 MHz / 9600
    EXPECT_EQ(dlg.commandSize(), 269);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    // The command opens with the channel mask, and channel 0 is bit 0.
    EXPECT_EQ(qFromLittleEndian<quint16>(c.get()), 1);
    EXPECT_EQ(dlg.channelList(), QList<int>{0});
    EXPECT_FALSE(dlg.mappingEnabled());
    EXPECT_EQ(dlg.mappingBegin(), -1);
    EXPECT_TRUE(dlg.portNames().isEmpty());
}

TEST(LINTriggerDialog, TypedRates) {
    // For a rejected text, stored and reopened are placeholders: the loop moves on before it uses
    // them.
    struct RateCase {
        const char* typed;
        bool ok;
        quint32 stored;
        const char* reopened;
    };
    // The suffixes k and M scale by 1000 and 1000000, so "19.2k" is stored as 19200, and reopening
    // shows the plain number. Zero, negative numbers, empty text and the suffix G are refused.
    const RateCase cases[] = {
        {"19.2k", true, 19200, "19200"}, {"1M", true, 1000000, "1000000"}, {"12345", true, 12345, "12345"},
        {"20000", true, 20000, "20000"}, {"abc", false, 0, nullptr},       {"", false, 0, nullptr},
        {"0", false, 0, nullptr},        {"-9600", false, 0, nullptr},     {"9G", false, 0, nullptr},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TRIG t = defaultsAt(200000000);
        const TRIG before = t;
        LIN_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbDataRate->setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.ok);
        // Clicking a disabled button does nothing in Qt, so for a refused rate the block must stay
        // equal to its copy.
        dlg.bnOK->click();
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
            continue;
        }
        EXPECT_EQ(u32(t, 112), c.stored);
        LIN_Trigger again(&t, 0, 16, nullptr);
        EXPECT_EQ(again.cbDataRate->currentText(), QString::fromLatin1(c.reopened));
    }
}

TEST(LINTriggerDialog, ReopenRestoresEveryControl) {
    TRIG t = defaultsAt(100000000);
    {
        LIN_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbLinVersion->currentIndex(), 0);
        expectVersionInEditors(dlg, false);
        dlg.spCH->setValue(7);
        dlg.cbDataRate->setCurrentIndex(6); // 10400
        // The version reaches every editor as soon as the selection changes, before OK. Here it
        // also enables the length field that is set below.
        dlg.cbLinVersion->setCurrentIndex(1);
        expectVersionInEditors(dlg, true);
        const QList<QCheckBox*> boxes = checkBoxes(dlg);
        for (int k = 0; k < boxes.size(); k += 2)
            boxes[k]->setChecked(true);
        dlg.raEnhanced->setChecked(true);
        LIN_TrigObjWidget* e = dlg.conditionEditor(0);
        e->edID_Value->setText(QStringLiteral("12h"));
        e->spDataSize->setValue(2);
        e->dataEdits[0]->setText(QStringLiteral("1Xh"));
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[333] & 0x20, 0x20);
    EXPECT_EQ(u32(t, 328), 7u);
    EXPECT_EQ(u32(t, 112), 10400u);
    // Record layout: byte 0 holds the length and compare bits, bytes 1 and 2 the identifier's
    // value and mask, bytes 3-10 the data values and bytes 11-18 their masks.
    const quint8* r = t.bytes() + kLINCondOffset;
    EXPECT_EQ(r[1], 0x12);
    EXPECT_EQ(r[2], 0x3F);
    // The length is stored less one in bits 2-4, so that 1 to 8 fit into three bits.
    EXPECT_EQ((r[0] >> 2) & 7, 1); // length 2
    EXPECT_EQ(r[3], 0x10);
    EXPECT_EQ(r[11], 0xF0);
    const TRIG stored = t;

    {
        // The first dialog is already destroyed, so everything shown here has come through the
        // block.
        LIN_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.spCH->value(), 7);
        EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("10400"));
        EXPECT_EQ(dlg.cbLinVersion->currentIndex(), 1);
        expectVersionInEditors(dlg, true);
        const QList<QCheckBox*> boxes = checkBoxes(dlg);
        for (int k = 0; k < boxes.size(); ++k)
            EXPECT_EQ(boxes[k]->isChecked(), k % 2 == 0) << boxes[k]->objectName().toStdString();
        EXPECT_TRUE(dlg.raEnhanced->isChecked());
        LIN_TrigObjWidget* e = dlg.conditionEditor(0);
        EXPECT_EQ(e->edID_Value->text(), QStringLiteral("12h"));
        EXPECT_EQ(e->spDataSize->value(), 2);
        EXPECT_FALSE(e->dataEdits[2]->isEnabled());
        EXPECT_EQ(e->dataEdits[0]->text(), QStringLiteral("1Xh"));
        dlg.bnOK->click();
        // Pressing OK without an edit must reproduce the block byte for byte, so loading and
        // saving have to be exact inverses.
        EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);

        // Back to LIN 1.3: the bit is cleared, every editor follows.
        dlg.cbLinVersion->setCurrentIndex(0);
        expectVersionInEditors(dlg, false);
        // The same dialog object has already been accepted once, and a further OK still writes its
        // current settings.
        dlg.bnOK->click();
        EXPECT_EQ(t.bytes()[333] & 0x20, 0);
    }
    // Loading a LIN 1.3 block into a dialog left at 1.3 still reaches the
    // editors: none keeps the length enabled.
    LIN_Trigger dlg(&t, 0, 16, nullptr);
    expectVersionInEditors(dlg, false);
}

TEST(LINTriggerDialog, InvalidPatternHoldsOkBackAndCancelWritesNothing) {
    TRIG t = defaultsAt(200000000);
    const TRIG before = t;
    LIN_Trigger dlg(&t, 0, 16, nullptr);
    LIN_TrigObjWidget* e = dlg.conditionEditor(3);
    // 7 needs three bits and the parity has two. One invalid field in any condition, here number
    // 3, is enough to disable OK.
    e->edParity->setText(QStringLiteral("7"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->edParity->clear(); // emptied: don't care
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // These edits are valid and stay in the dialog until it is accepted, so the comparison after
    // Cancel would show any early write to the block.
    dlg.ckSyncError->setChecked(true);
    dlg.cbLinVersion->setCurrentIndex(1);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(LINTriggerDialog, TheCaptureControllerFindsIt) {
    LIN_Trigger::install();
    TRIG t = defaultsAt(200000000);
    // 11 is the LIN trigger's type number. install() must have registered the dialog for it, and
    // the caller owns the editor that is returned.
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(11, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<LIN_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    // The registration is shared by the whole program, so it is removed again for the tests that
    // run later.
    registerClauseTriggerEditor(11, nullptr);
}

} // namespace
