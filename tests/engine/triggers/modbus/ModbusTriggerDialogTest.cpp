// The Modbus trigger dialog and its condition editors offscreen: the
// analyzer's default block in its ASCII 7-bit form, 9-bit RTU conditions
// stored and shown again, the data-size rows, the mode switch, invalid
// entries, Cancel and a device without the dedicated port.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/modbus/ModBus_ClauseStruct.h"
#include "engine/triggers/modbus/ModBus_TrigObj.h"
#include "widgets/triggers/modbus/ModBus_TrigObjWidget.h"
#include "widgets/triggers/modbus/ModBus_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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

// Start of condition 0's record. The tests read the item count at +2, sixteen 16-bit values from
// +3 and their sixteen masks from +35, which is 3 + 16 * 2.
constexpr int kRecord = 348;

// A block as a protocol analyzer would supply it: Tx on channel 2, Rx on channel 5, 19200 baud,
// and the dedicated port if asked for.
TRIG protocolDefaults(bool port = false) {
    TRIG t;
    initTriggerBlock(&t);
    const quint16 channels[2] = {2, 5};
    ModBus_ClauseStruct::writeProtocolDefaults(&t, channels, 19200, port ? 1 : 0, nullptr, 0);
    // Marked as a protocol block, as the capture stores it, so that the
    // dialog reads it instead of running Default.
    t.flags |= kTrigFlagProtocol;
    return t;
}

quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

TEST(ModbusTriggerDialog, AnalyzerDefaultsOpenAsAscii7Bit) {
    TRIG t = protocolDefaults();
    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_EQ(dlg.cbDataBits->currentText(), QStringLiteral("7"));
    EXPECT_EQ(dlg.cbMode->currentText(), QStringLiteral("ASCII"));
    EXPECT_EQ(dlg.cbParity->currentText(), QStringLiteral("None"));
    EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(dlg.spTx->value(), 2);
    EXPECT_EQ(dlg.spRx->value(), 5);
    EXPECT_TRUE(dlg.ckStartFrame->isChecked());
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // Data bits and mode belong to the dialog, but each condition editor has to follow them, not
    // just the one for condition 0.
    for (int i = 0; i < kUARTCondCount; ++i) {
        ModBus_TrigObjWidget* e = dlg.conditionEditor(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->dataWidth(), 7);
        EXPECT_FALSE(e->rtuMode());
        EXPECT_FALSE(e->gbDataAscii->isHidden());
        EXPECT_TRUE(e->gbDataHex->isHidden());
        EXPECT_TRUE(e->groupBox_2->isHidden()); // no Hex/ASCII choice of its own
    }
}

TEST(ModbusTriggerDialog, NineBitRtuConditionsStoredAndShownAgain) {
    TRIG t = protocolDefaults();
    {
        ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
        dlg.cbDataBits->setCurrentIndex(2);
        dlg.cbMode->setCurrentIndex(1);
        dlg.cbParity->setCurrentIndex(2);
        ModBus_TrigObjWidget* e = dlg.conditionEditor(0);
        EXPECT_EQ(e->dataWidth(), 9);
        // The list starts at one item, so index 2 means three.
        e->cbDataSize->setCurrentIndex(2);
        e->dataEdits[0]->setText(QStringLiteral("1FFh"));
        // Nine binary digits from bit 8 down to bit 0: the ones are bits 8 and 0, giving 101h, and
        // the zero at bit 6 is compared as well, giving mask 141h.
        e->dataEdits[1]->setText(QStringLiteral("1X0XXXXX1b"));
        // An empty edit is valid and stores mask 0, which the reopened editor shows as XXXh.
        e->dataEdits[2]->setText(QString()); // emptied: don't care
        e->raRx->click();
        ASSERT_TRUE(dlg.bnOK->isEnabled());
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[345], 5);
    EXPECT_EQ(t.bytes()[346], 2);
    EXPECT_EQ(t.bytes()[347], 1); // one stop bit with parity
    EXPECT_EQ(t.bytes()[126], 1);
    const int r = kRecord;
    EXPECT_EQ(t.bytes()[r + 2], 3);
    // Item k has its value at +3 + 2k and its mask at +35 + 2k, so the third mask is at +39.
    EXPECT_EQ(u16(t, r + 3), 0x1FF);
    EXPECT_EQ(u16(t, r + 35), 0x1FF);
    EXPECT_EQ(u16(t, r + 5), 0x101);
    EXPECT_EQ(u16(t, r + 37), 0x141);
    EXPECT_EQ(u16(t, r + 39), 0x000);
    // Kept to show that opening the dialog and pressing OK without an edit gives back the same
    // block, byte for byte.
    const TRIG stored = t;

    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_EQ(dlg.cbDataBits->currentText(), QStringLiteral("9"));
    EXPECT_EQ(dlg.cbMode->currentText(), QStringLiteral("RTU"));
    ModBus_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_TRUE(e->rtuMode());
    EXPECT_EQ(e->dataWidth(), 9);
    EXPECT_EQ(e->cbDataSize->currentIndex(), 2);
    EXPECT_EQ(e->dataEdits[0]->text(), QStringLiteral("1FFh"));
    EXPECT_EQ(e->dataEdits[1]->text(), QStringLiteral("1X0XXXXX1b"));
    EXPECT_EQ(e->dataEdits[2]->text(), QStringLiteral("XXXh"));
    EXPECT_TRUE(e->raRx->isChecked());
    dlg.bnOK->click();
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(ModbusTriggerDialog, DataSizeShowsItsRowsAndEnablesItsEdits) {
    TRIG t = protocolDefaults();
    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    // The data rows are part of the hex form, which the editors show in RTU mode.
    dlg.cbMode->setCurrentIndex(1);
    ModBus_TrigObjWidget* e = dlg.conditionEditor(1);
    // Rows appear in groups of four edits, but edits are enabled one by one. With size 6 the
    // second row is visible, while items 6 and 7 in it are disabled.
    const struct {
        int size;
        bool rows[4];
    } cases[] = {{1, {true, false, false, false}},
                 {6, {true, true, false, false}},
                 {9, {true, true, true, false}},
                 {16, {true, true, true, true}}};
    for (const auto& c : cases) {
        e->cbDataSize->setCurrentIndex(c.size - 1);
        QFrame* rows[4] = {e->frData0, e->frData4, e->frData8, e->frData12};
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(!rows[j]->isHidden(), c.rows[j]) << c.size << " row " << j;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(e->dataEdits[k]->isEnabled(), k < c.size) << c.size << " item " << k;
    }
    // The bypass count can be entered only once its check box is on.
    EXPECT_FALSE(e->spBypass->isEnabled());
    e->cbByPass->click();
    EXPECT_TRUE(e->spBypass->isEnabled());
    EXPECT_TRUE(e->lbBypass->isEnabled());
}

TEST(ModbusTriggerDialog, ModeSwitchShowsTheEditsAndStoresThem) {
    TRIG t = protocolDefaults();
    {
        ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
        ModBus_TrigObjWidget* e = dlg.conditionEditor(0);
        e->edDataASCII->setText(QStringLiteral(":01"));
        dlg.bnOK->click();
    }
    // ASCII compares seven bits of each character.
    EXPECT_EQ(t.bytes()[kRecord + 2], 3);
    // The text's length gives the item count, and each character takes one 16-bit value: three
    // items for ":01", with the colon first.
    EXPECT_EQ(u16(t, kRecord + 3), ':');
    EXPECT_EQ(u16(t, kRecord + 35), 0x7F);
    EXPECT_EQ(u16(t, kRecord + 39), 0x7F);

    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    ModBus_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->edDataASCII->text(), QStringLiteral(":01"));
    e->dataEdits[0]->setText(QStringLiteral("5Ah"));
    e->cbDataSize->setCurrentIndex(0);
    // Index 1 is eight data bits, which is why the mask below is FFh and no longer 7Fh.
    dlg.cbDataBits->setCurrentIndex(1);
    dlg.cbMode->setCurrentIndex(1);
    for (int i = 0; i < kUARTCondCount; ++i) {
        ModBus_TrigObjWidget* c = dlg.conditionEditor(i);
        EXPECT_TRUE(c->rtuMode()) << i;
        EXPECT_FALSE(c->gbDataHex->isHidden()) << i;
        EXPECT_TRUE(c->gbDataAscii->isHidden()) << i;
    }
    // The ASCII text survives the switch inside the editor, yet OK must store the hex items, since
    // the mode decides which form is written.
    EXPECT_EQ(e->edDataASCII->text(), QStringLiteral(":01")); // kept, not shown
    dlg.bnOK->click();
    EXPECT_EQ(t.bytes()[kRecord + 2], 1);
    EXPECT_EQ(u16(t, kRecord + 3), 0x5A);
    EXPECT_EQ(u16(t, kRecord + 35), 0xFF);
    // Item 1 held the character 0 from the ASCII text. With the size now 1 it must be cleared, not
    // left behind in the record.
    EXPECT_EQ(u16(t, kRecord + 5), 0);
    EXPECT_EQ(t.bytes()[113] & 1, 0); // condition 0 no longer ASCII
}

TEST(ModbusTriggerDialog, InvalidEntriesHoldOkBackAndCancelWritesNothing) {
    // A block without a clause: Default gives condition 0 a state to edit in.
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000;
    ModBus_ClauseStruct::writeDefaults(&t, false);
    const TRIG before = t;
    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_EQ(dlg.cbDataBits->currentText(), QStringLiteral("7"));
    EXPECT_EQ(dlg.cbMode->currentText(), QStringLiteral("ASCII"));
    dlg.cbMode->setCurrentIndex(1);
    ModBus_TrigObjWidget* e = dlg.conditionEditor(0);
    e->dataEdits[0]->setText(QStringLiteral("1FFh")); // 9 bits at 7
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // The text is not touched. Widening to nine bits alone makes 1FFh valid, so a change of data
    // bits has to check the conditions again.
    dlg.cbDataBits->setCurrentIndex(2);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbDataRate->setEditText(QStringLiteral("abc"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // The rate may be typed with a decimal point and a k suffix, not just picked from the list.
    dlg.cbDataRate->setEditText(QStringLiteral("38.4k"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // Changes are pending when Cancel is pressed, so an unchanged block means that the controls do
    // not write to it as they change.
    dlg.ckEndFrame->setChecked(true);
    dlg.cbParity->setCurrentIndex(1);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(ModbusTriggerDialog, DedicatedPortAndADeviceWithoutIt) {
    TRIG t = protocolDefaults(true);
    {
        ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
        EXPECT_TRUE(dlg.raUART_Port->isChecked());
        EXPECT_FALSE(dlg.spTx->isEnabled());
        EXPECT_TRUE(dlg.mappingEnabled());
    }
    // The block still asks for the dedicated port, as the first dialog closed without OK. Without
    // that port the dialog must fall back to the LA channels and enable their controls again.
    ModBus_Trigger dlg(&t, 0, 16, false, nullptr);
    EXPECT_FALSE(dlg.raUART_Port->isEnabled());
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_TRUE(dlg.spTx->isEnabled());
    dlg.bnOK->click();
    // OK stores the fallback, so the block no longer refers to a port the device lacks.
    EXPECT_EQ(t.bytes()[112], 0);
    EXPECT_FALSE(dlg.mappingEnabled());
}

TEST(ModbusTriggerDialog, StoredCodesOutsideTheListsStillSelectAnEntry) {
    TRIG t = protocolDefaults();
    t.bytes()[345] = 12; // data-bits code of a damaged file
    t.bytes()[346] = 4;
    t.bytes()[126] = 7;
    ModBus_Trigger dlg(&t, 0, 16, true, nullptr);
    // An index of -1 would mean an empty selection, and code reading the current entry would then
    // have nothing to work with.
    for (QComboBox* c : {dlg.cbDataBits, dlg.cbParity, dlg.cbMode})
        EXPECT_GE(c->currentIndex(), 0) << c->objectName().toStdString();
    // The editors need a usable width even for a code outside the list, so it must still be one of
    // 7, 8 or 9.
    const int width = dlg.conditionEditor(0)->dataWidth();
    EXPECT_GE(width, 7);
    EXPECT_LE(width, 9);
}

TEST(ModbusTriggerDialog, TheCaptureControllerFindsIt) {
    ModBus_Trigger::install();
    TRIG t = protocolDefaults();
    // The controller looks the editor up by trigger type 33 and gets it as the base class; the
    // cast shows which dialog was made. The caller owns it.
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(33, &t, 16, true, nullptr));
    EXPECT_NE(dynamic_cast<ModBus_Trigger*>(e.get()), nullptr);
    // Takes the global registration back, so that tests run later in the same process do not find
    // this dialog.
    registerClauseTriggerEditor(33, nullptr);
}

} // namespace
