// The HID over I2C trigger dialog offscreen: the condition editor's
// descriptor list and address controls into the record, Default, OK and
// Cancel, the dedicated port, a reopened trigger keeping its enabled
// conditions, and the form without the I2C clock-stretching and timing
// controls.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_TrigObjWidget.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Each test prepares a TRIG block, opens a dialog on it and operates the dialog's widgets as a
// user would. OK carries the widgets' state into that block, while Cancel leaves the block alone,
// so the checks read either the block at fixed byte offsets or the command that buildCommand
// makes. Two tests open a second dialog on the same block, and what it shows can only have come
// through the block. Condition editors are reached through the dialog's model, and the last test
// gets its dialog from the editor registry.
HIDoverI2C_TrigObjWidget* editorOf(HIDoverI2C_Trigger& dlg, int i) {
    return dynamic_cast<HIDoverI2C_TrigObjWidget*>(dlg.model()->condition(i)->editor());
}

// The array from buildCommand belongs to the caller, hence the unique_ptr; QByteArray copies
// commandSize() bytes before the array is freed on return.
QByteArray command(HIDoverI2C_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

TEST(HIDoverI2CTrigger, EditorIntoTheRecordAndReopened) {
    TRIG t;
    SMBusFamilyClause::writeDefaults(&t, false);
    t.sampleRate = 200000000;
    QByteArray stored;
    {
        HIDoverI2C_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.raLaPort->isChecked());
        EXPECT_EQ(dlg.spSDA->value(), 1);
        EXPECT_EQ(dlg.lbSCK->text(), "SCL");
        HIDoverI2C_TrigObjWidget* e = editorOf(dlg, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->bnAddrEqu, nullptr); // the pattern has no equality toggle
        EXPECT_EQ(e->findChild<QWidget*>(QStringLiteral("bnAddrEqu")), nullptr);
        ASSERT_EQ(e->cbDescriptor->count(), 60);
        EXPECT_EQ(e->cbDescriptor->itemText(1), "wHIDDescLength:HID Desc(001Eh)");
        // The separator is no choice; an item row reads.
        e->cbDescriptor->setCurrentIndex(2);
        // Index 2 is the separator, so the selection moves on to row 3, the first item.
        EXPECT_EQ(e->cbDescriptor->currentText(), "USAGE_PAGE (05h)");
        EXPECT_EQ(e->cbAddr_RW->currentText(), "Read");
        e->cbDescriptor->setCurrentText("INPUT (81h)");
        e->edAddr_Value->setText("15h");
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        e->cbAddressMode->setCurrentIndex(2);
        EXPECT_EQ(e->edAddr_Value->text(), "15h");
        e->cbAddressMode->setCurrentIndex(0);
        // A 7-bit address ends at 7Fh (127), so 1FFh (511) switches OK off. Valid text must return
        // before OK is clicked below, since click() does nothing on a disabled button.
        e->edAddr_Value->setText("1FFh"); // no 7-bit value
        EXPECT_FALSE(dlg.bnOK->isEnabled());
        e->edAddr_Value->setText("15h");
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        dlg.ckStart->setChecked(true);
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const QByteArray c = command(dlg);
        // The command opens with two little-endian 16-bit channel masks: SCL on 0 gives 0001h (01
        // 00), SDA on 1 gives 0002h (02 00).
        EXPECT_EQ(c.left(4).toHex(), QByteArray("01000200"));
        // Condition 0's 18-byte record starts at command byte 135. Address 15h with Read becomes
        // 15h << 1 | 1 = 2Bh with care mask FFh, and the INPUT item puts 81h in record byte 12
        // with its care mask in byte 16.
        EXPECT_EQ(c.mid(135, 18).toHex(' '),
                  QByteArray("01 2b 00 00 ff 00 00 00 01 00 00 00 81 00 00 00 ff 00"));
        // Byte 231 has one bit per condition in use, here bit 0; bit 5 of byte 344 is the Start
        // check.
        EXPECT_EQ(t.bytes()[231] & 1, 1);
        EXPECT_EQ(t.bytes()[344] & 0x20, 0x20);
        stored = c;
    }
    {
        HIDoverI2C_Trigger again(&t, 0, 16, nullptr);
        HIDoverI2C_TrigObjWidget* b = editorOf(again, 0);
        EXPECT_TRUE(again.model()->condition(0)->isSet());
        EXPECT_EQ(b->cbDescriptor->currentText(), "INPUT (81h)");
        EXPECT_EQ(b->edAddr_Value->text(), "15h");
        EXPECT_EQ(b->cbAddr_RW->currentText(), "Read");
        EXPECT_TRUE(again.ckStart->isChecked());
        EXPECT_EQ(command(again), stored); // a silent rebuild gives the same command
    }
}

TEST(HIDoverI2CTrigger, PortDefaultAndCancel) {
    TRIG t;
    SMBusFamilyClause::writeDefaults(&t, false);
    {
        HIDoverI2C_Trigger dlg(&t, 0, 16, nullptr);
        dlg.raI2CPort->click();
        // The dedicated port fixes the lines to channels 14 and 15, so the channel entry is
        // disabled.
        EXPECT_FALSE(dlg.spSCK->isEnabled());
        dlg.ckNACK->setChecked(true);
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), 14);
        EXPECT_EQ(dlg.portNames(), (QStringList{"SCL", "SDA"}));
        // Channels 14 and 15 give the masks 4000h and 8000h, stored low byte first.
        EXPECT_EQ(command(dlg).left(4).toHex(), QByteArray("00400080"));
        EXPECT_EQ(dlg.channelList(), (QList<int>{14, 15}));
    }
    // The snapshot is taken after the first dialog's OK, so the comparison at the end covers only
    // what Default and Cancel do in the second dialog.
    const TRIG stored = t;
    {
        HIDoverI2C_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.raI2CPort->isChecked());
        EXPECT_TRUE(dlg.ckNACK->isChecked());
        dlg.bnDefault->click();
        EXPECT_TRUE(dlg.raLaPort->isChecked());
        EXPECT_FALSE(dlg.ckNACK->isChecked());
        dlg.bnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(HIDoverI2CTrigger, NoClockStretchingOrTimingControls) {
    TRIG t;
    SMBusFamilyClause::writeDefaults(&t, false);
    HIDoverI2C_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.objectName(), "HIDoverI2C_Trigger");
    // The null members alone would not reveal a control that was created but not stored in them,
    // so the lookup by object name checks the widget tree as well.
    EXPECT_EQ(dlg.ckClkStretching, nullptr);
    EXPECT_EQ(dlg.bnClkStretching, nullptr);
    EXPECT_EQ(dlg.findChild<QCheckBox*>("ckClkStretching"), nullptr);
    EXPECT_EQ(dlg.findChild<QToolButton*>("bnClkStretching"), nullptr);
    EXPECT_EQ(dlg.findChild<QPushButton*>("bnTimingViolation"), nullptr);
    for (const char* name : {"groupBox_3", "raI2CPort", "raLaPort", "lbSCK", "spSCK", "lbSDA", "spSDA",
                             "gbSimpleTrig", "ckStart", "ckRStart", "ckStop", "ckACK", "ckNACK",
                             "gbClauseTrig", "bnDefault", "bnOK", "bnCancel"})
        EXPECT_NE(dlg.findChild<QObject*>(name), nullptr) << name;

    // +113 onwards belongs to the conditions here, not to clock stretching.
    HIDoverI2C_TrigObjWidget* e = editorOf(dlg, 0);
    ASSERT_NE(e, nullptr);
    e->cbAddressMode->setCurrentIndex(2);
    e->cbDescriptor->setCurrentIndex(1);
    dlg.bnOK->click();
    // Byte 113 + i is the address mode of condition i and byte 121 + i its descriptor row. Byte
    // 114 is therefore condition 1's mode and stays 0; in the plain I2C block, 113 to 117 hold the
    // clock-stretch switch and time-out.
    EXPECT_EQ(t.bytes()[113], 2);
    EXPECT_EQ(t.bytes()[114], 0);
    EXPECT_EQ(t.bytes()[121], 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 340), 0u);
}

TEST(HIDoverI2CTrigger, DefaultsFromAProtocolCapture) {
    struct Case {
        const char* name;
        bool hasList;
        // An entry of -1 ends the list, and a line without an entry keeps its default, SCL 0 or
        // SDA 1. With hasList false a null pointer is passed and these values are not read.
        qint16 list[2];
        quint32 scl, sda;
    } cases[] = {
        {"two channels", true, {6, 3}, 6, 3},
        {"an unused second entry keeps SDA on 1", true, {5, -1}, 5, 1},
        {"no entries", true, {-1, -1}, 0, 1},
        {"no list", false, {0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        TRIG t;
        SMBusFamilyClause::writeDefaults(&t, false);
        HIDoverI2C_Trigger dlg(&t, 0, 16, nullptr);
        TRIG out;
        // The 5Ah fill makes a field that writeDefaultsFrom skips show up as a wrong value instead
        // of a lucky zero.
        std::memset(&out, 0x5A, sizeof out);
        dlg.writeDefaultsFrom(&out, c.hasList ? c.list : nullptr, 0, true, nullptr, 0);
        EXPECT_EQ(qFromLittleEndian<quint32>(out.bytes() + 329), c.scl) << c.name;
        EXPECT_EQ(qFromLittleEndian<quint32>(out.bytes() + 333), c.sda) << c.name;
        EXPECT_EQ(out.bytes()[328], 1) << c.name;
        EXPECT_EQ(out.clause.sampleRateCopy, 200000000u) << c.name;
    }
}

TEST(HIDoverI2CTrigger, TheCaptureControllerFindsIt) {
    HIDoverI2C_Trigger::install();
    TRIG t;
    SMBusFamilyClause::writeDefaults(&t, false);
    // Type 29 is the key under which install() registered the dialog. The block is declared before
    // the editor, so it outlives the editor that was given its address.
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(29, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<HIDoverI2C_Trigger*>(e.get()), nullptr);
    // The registry returns the ClauseTriggerEditor interface, so a dynamic_cast is needed to reach
    // the QDialog side of the same object.
    EXPECT_EQ(dynamic_cast<QDialog*>(e.get())->windowTitle(), QStringLiteral("HIDoverI2C Trigger Settings"));
    // Registering null replaces the entry made by install(), so it does not carry over into later
    // tests of the same program.
    registerClauseTriggerEditor(29, nullptr);
}

} // namespace
