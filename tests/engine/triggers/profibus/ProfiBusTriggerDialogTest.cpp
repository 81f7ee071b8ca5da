// The PROFIBUS trigger dialog offscreen: a writeDefaults block with the
// port, a device without it, typed rates, the kept parity choice, OK held
// back by an invalid entry, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// A ready default block; the port argument chooses between the dedicated port and an LA channel.
TRIG defaults(bool port) {
    TRIG t;
    initTriggerBlock(&t);
    ProfiBus_ClauseStruct::writeDefaults(&t, port);
    return t;
}

quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

// The caller owns the array from buildCommand(), so the unique_ptr frees it. The QByteArray makes
// its copy before that happens.
QByteArray command(ProfiBus_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(ProfiBusTriggerDialog, WriteDefaultsBlockWithThePort) {
    TRIG t = defaults(true);
    // Proves that the block really asks for Start of frame; otherwise the unchecked boxes expected
    // below would show nothing.
    ASSERT_TRUE(t.bytes()[337] & 0x40); // Start of frame in the block
    ProfiBus_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_TRUE(dlg.raUART_Port->isChecked());
    EXPECT_TRUE(dlg.raUART_Port->isEnabled());
    EXPECT_EQ(dlg.spCH->value(), 0);
    // The channel number has no use while the port is chosen, so both the box and its label are
    // disabled.
    EXPECT_FALSE(dlg.spCH->isEnabled());
    EXPECT_FALSE(dlg.lbCH->isEnabled());
    EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("9600"));
    for (QCheckBox* c : {dlg.ckStartFrame, dlg.ckEndFrame, dlg.ckChkSumErr, dlg.ckSDErr, dlg.ckEDErr,
                         dlg.ckLEErr, dlg.ckDASAErr, dlg.ckParityErr})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_FALSE(dlg.cbParitySel->isEnabled());
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_EQ(dlg.conditionEditor(0)->cbSDSel->currentIndex(), ProfiBus_TrigObj::SD1);
    EXPECT_EQ(dlg.conditionEditor(0)->edits[0]->text(), QStringLiteral("XXh"));

    // The parity choice is kept, and stored, while its box is unchecked.
    dlg.ckParityErr->click();
    EXPECT_TRUE(dlg.cbParitySel->isEnabled());
    dlg.cbParitySel->setCurrentIndex(1);
    dlg.ckParityErr->click();
    EXPECT_FALSE(dlg.cbParitySel->isEnabled());
    EXPECT_EQ(dlg.cbParitySel->currentIndex(), 1);
    dlg.cbInput->setCurrentIndex(1);
    ASSERT_TRUE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    // A block fresh from writeDefaults holds 101 here (0x65), so this value was written by OK.
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
    EXPECT_EQ(t.bytes()[124], 1);
    EXPECT_EQ(u32(t, 120), 9600u);
    EXPECT_EQ(t.bytes()[337] & 0xE0, 0); // Default cleared Start of frame
    // 0x80 for the start bit level plus 0x40 for the parity choice. The choice is stored although
    // the parity error box is unchecked.
    EXPECT_EQ(t.bytes()[338], 0xC0);     // odd parity, start bit high
    EXPECT_TRUE(dlg.mappingEnabled());
    // The two bytes are a little-endian channel mask: 0x4000 is bit 14, the same channel that
    // channelList() names.
    EXPECT_EQ(command(dlg).left(2).toHex(), QByteArray("0040"));
    EXPECT_EQ(dlg.channelList(), QList<int>{14});
    EXPECT_EQ(dlg.mappingBegin(), 14);
    EXPECT_EQ(dlg.portNames(), QStringList{QStringLiteral("TX")});
}

TEST(ProfiBusTriggerDialog, ADeviceWithoutThePortOpensOnTheLaPort) {
    TRIG t = defaults(true);
    {
        ProfiBus_Trigger dlg(&t, 0, 16, true, nullptr);
        // setValue() works on a disabled spin box, so a channel can be stored along with the port.
        dlg.spCH->setValue(2); // kept under the port
        dlg.bnOK->click();
    }
    // The second half means nothing unless the block really asks for the port, hence an assertion
    // that stops the test.
    ASSERT_EQ(t.bytes()[124], 1);
    ProfiBus_Trigger dlg(&t, 0, 16, false, nullptr);
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_FALSE(dlg.raUART_Port->isEnabled());
    EXPECT_TRUE(dlg.spCH->isEnabled()); // the channel of the port shown can be chosen
    EXPECT_EQ(dlg.spCH->value(), 2);
    dlg.bnOK->click();
    // Accepting on such a device turns the stored choice into the LA port, and the command then
    // carries 1 << 2 = 0x0004 for channel 2.
    EXPECT_EQ(t.bytes()[124], 0);
    EXPECT_EQ(command(dlg).left(2).toHex(), QByteArray("0400"));
    EXPECT_EQ(dlg.channelList(), QList<int>{2});
}

TEST(ProfiBusTriggerDialog, TypedRates) {
    struct RateCase {
        const char* typed;
        bool ok;
        quint32 stored;
    };
    // K and M scale the number, so 187.5K is 187500. Zero is refused like a text that is no
    // number.
    const RateCase cases[] = {
        {"187.5K", true, 187500}, {"1.5M", true, 1500000}, {"45450", true, 45450},
        {"fast", false, 0},       {"", false, 0},          {"0", false, 0},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TRIG t = defaults(false);
        const TRIG before = t;
        ProfiBus_Trigger dlg(&t, 0, 16, false, nullptr);
        dlg.cbDataRate->setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.ok);
        // A click on a disabled button does nothing, so for a refused rate the block must stay the
        // same byte for byte.
        dlg.bnOK->click();
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
            continue;
        }
        EXPECT_EQ(u32(t, 120), c.stored);
        ProfiBus_Trigger again(&t, 0, 16, false, nullptr);
        // The block keeps the number and not the text: 187.5K reopens as 187500.
        EXPECT_EQ(again.cbDataRate->currentText(), QString::number(c.stored));
    }
}

TEST(ProfiBusTriggerDialog, InvalidEntryHoldsOkBackAndCancelWritesNothing) {
    TRIG t = defaults(false);
    const TRIG before = t;
    ProfiBus_Trigger dlg(&t, 0, 16, true, nullptr);
    ProfiBus_TrigObjWidget* e = dlg.conditionEditor(1);
    e->cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD2);
    // Index 9 under SD2 is the second data unit, one byte wide; 1FFh needs nine bits. The entry is
    // in the second condition, so OK depends on more than the first editor.
    e->edits[9]->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->edits[9]->clear(); // emptied: don't care
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    e->edits[9]->setText(QStringLiteral("1FFh"));
    e->cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD1); // the field is no longer there
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // Gives Cancel a change to discard; without one the comparison below would prove little.
    dlg.ckEndFrame->setChecked(true);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(ProfiBusTriggerDialog, ConditionReopenedUnchanged) {
    TRIG t = defaults(false);
    {
        ProfiBus_Trigger dlg(&t, 0, 16, false, nullptr);
        ProfiBus_TrigObjWidget* e = dlg.conditionEditor(0);
        e->cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD3);
        e->edits[0]->setText(QStringLiteral("1X0X0000b"));
        // SD3 has three header fields, so index 5 is the third data unit.
        e->edits[5]->setText(QStringLiteral("5Ah"));
        dlg.bnOK->click();
    }
    const quint8* r = t.bytes() + kProfiBusCondOffset;
    EXPECT_EQ(r[1], 0xA2);
    // The record holds five header value bytes from 4 on and five mask bytes from 9 on. 1X0X0000b
    // gives 0x80 and 0xAF.
    EXPECT_EQ(r[4], 0x80);
    EXPECT_EQ(r[9], 0xAF);
    // The low four bits are the data length. It is 3 because the third unit is the last one
    // compared, although the two before it are don't care.
    EXPECT_EQ(r[15] & 0x0F, 3);
    EXPECT_EQ(t.bytes()[112], ProfiBus_TrigObj::SD3);
    const TRIG stored = t;
    ProfiBus_Trigger dlg(&t, 0, 16, false, nullptr);
    ProfiBus_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->cbSDSel->currentIndex(), ProfiBus_TrigObj::SD3);
    EXPECT_EQ(e->edits[0]->text(), QStringLiteral("1X0X0000b"));
    EXPECT_EQ(e->edits[5]->text(), QStringLiteral("5Ah"));
    // OK without an edit must reproduce the stored block exactly, or opening the dialog would
    // slowly alter a trigger.
    dlg.bnOK->click();
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

} // namespace
