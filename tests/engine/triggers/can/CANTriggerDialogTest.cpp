// The CAN trigger dialog offscreen: a block from writeDefaults opening with
// the dialog's defaults, rates shown through their formatted text and read
// back, a stored sample point outside the slider, the dedicated port and
// CAN H, OK held back by an invalid rate or pattern, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/can/CAN_TrigObjWidget.h"
#include "widgets/triggers/can/CAN_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// The sample rate has to be in the block before writeDefaults runs, because that call works out
// the timing words from it: 200 MHz gives 500 samples a bit at 400 kbit/s, while 0 Hz would give
// zeros.
TRIG defaultsAt(quint64 rate, bool port = false) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    CAN_ClauseStruct::writeDefaults(&t, port);
    return t;
}

// buildCommand hands over a new array that the caller owns. The unique_ptr frees it on return,
// after QByteArray has copied commandSize() bytes out of it.
QByteArray command(CAN_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

// Fields sit at odd offsets such as 121 and are little-endian, so they are read bytewise; casting
// the pointer to quint32 would be misaligned and would depend on the host's byte order.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

// A block from writeDefaults carries no protocol flag, so the dialog ignores its stored 400 kbit/s
// and event bit and opens with its own defaults. OK then writes those defaults and sets the flag.
TEST(CANTriggerDialog, WriteDefaultsBlockOpensWithTheDialogsDefaults) {
    TRIG t = defaultsAt(200000000);
    ASSERT_EQ(u32(t, 121), 400000u); // the block's own defaults
    // One event bit is stored here, so the unticked boxes below show that the dialog did not take
    // this byte over.
    ASSERT_TRUE(t.bytes()[333] & 0x20);
    CAN_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raLaPort_3->isChecked());
    EXPECT_EQ(dlg.spCH->value(), 0);
    EXPECT_EQ(dlg.spCH->maximum(), 15);
    EXPECT_EQ(dlg.cbChInput->currentText(), QStringLiteral("CAN L"));
    for (QCheckBox* c : {dlg.ckStartFrame, dlg.ckEndFrame, dlg.ckDataFrame, dlg.ckRemoteFrame,
                         dlg.ckErrorFrame, dlg.ckOverloadFrame, dlg.ckAckErrorFrame, dlg.ckCRCErrorFrame})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("500K"));
    EXPECT_EQ(dlg.cbFDDataRate->currentText(), QStringLiteral("5M"));
    EXPECT_TRUE(dlg.raIsoCRC->isChecked());
    EXPECT_EQ(dlg.m_sdSamplePoint->value(), 80);
    EXPECT_EQ(dlg.m_txtSamplePoint->text(), QStringLiteral("Sample Point [80%]"));
    EXPECT_FALSE(dlg.m_cbCANFD->isChecked());
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_TRUE(dlg.andRadio()->isHidden());
    // The lists are the formatted rates without "Hz".
    EXPECT_EQ(dlg.cbDataRate->itemText(0), QStringLiteral("33.30K"));
    EXPECT_EQ(dlg.cbDataRate->itemText(9), QStringLiteral("1M"));
    EXPECT_EQ(dlg.cbFDDataRate->count(), 20);
    EXPECT_EQ(dlg.cbFDDataRate->itemText(2), QStringLiteral("1.50M"));
    EXPECT_EQ(dlg.cbFDDataRate->itemText(19), QStringLiteral("10M"));
    // ASSERT ends the test on a missing editor before the next line dereferences one.
    for (int i = 0; i < kCANCondCount; ++i)
        ASSERT_NE(dlg.conditionEditor(i), nullptr);
    EXPECT_EQ(dlg.conditionEditor(0)->edID_Value->text(), QStringLiteral("XXXh"));

    ASSERT_TRUE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    // writeDefaults leaves 101 here, the upper half of 0x006504F0; OK replaces it with 100.
    EXPECT_EQ(u16(t, 2), 100);
    EXPECT_EQ(t.bytes()[112], 0);
    EXPECT_EQ(u32(t, 121), 500000u);
    EXPECT_EQ(u32(t, 125), 5000000u);
    EXPECT_EQ(u32(t, 129), 80u);
    EXPECT_EQ(t.bytes()[133], 0);
    // Bits 0 to 5 hold events. Bits 6 and 7 are masked out because encoding carries them over
    // unchanged.
    EXPECT_EQ(t.bytes()[333] & 0x3F, 0);
    EXPECT_EQ(t.bytes()[334], 0);
    // Bit 6 alone stands for the ISO CRC choice, in step with raIsoCRC above.
    EXPECT_EQ(t.bytes()[343] & 0x40, 0x40);
    EXPECT_EQ(u16(t, 335), 400); // 200 MHz / 500 kbit/s
    // 80 % of the 400 samples in a bit.
    EXPECT_EQ(u16(t, 337), 320);
    EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(command(dlg).left(2).toHex(), QByteArray("0100"));
    EXPECT_EQ(dlg.channelList(), QList<int>{0});
    EXPECT_FALSE(dlg.mappingEnabled());
    EXPECT_EQ(dlg.mappingBegin(), 15);
    EXPECT_EQ(dlg.portNames(), QStringList{QStringLiteral("CAN")});
}

// Rates pass through their displayed text in both directions, so opening a block and pressing OK
// can change it: 123456 is shown as 123.46K and saved as 123460.
TEST(CANTriggerDialog, StoredRatesAndSamplePoint) {
    struct RateCase {
        quint32 stored;
        const char* shown;
        quint32 readBack;
    };
    const RateCase cases[] = {
        {83300, "83.30K", 83300},
        {1000000, "1M", 1000000},
        {123456, "123.46K", 123460}, // not in the list: its formatted text
        {2500000, "2.50M", 2500000},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TRIG t = defaultsAt(200000000);
        { // a block that holds a CAN clause
            // Pressing OK once sets the protocol flag. Without it the second dialog would open
            // with its own defaults and never show the rates patched in below.
            CAN_Trigger dlg(&t, 0, 16, nullptr);
            dlg.bnOK->click();
        }
        qToLittleEndian<quint32>(c.stored, t.bytes() + 121);
        qToLittleEndian<quint32>(c.stored, t.bytes() + 125);
        // The slider does not reach 65. It does accept 75, as used further down, so the 80
        // expected below is the default and not the nearest end of the range.
        qToLittleEndian<quint32>(65, t.bytes() + 129);
        CAN_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbDataRate->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(dlg.cbFDDataRate->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(dlg.m_sdSamplePoint->value(), 80);
        EXPECT_EQ(dlg.m_txtSamplePoint->text(), QStringLiteral("Sample Point [80%]"));
        dlg.bnOK->click();
        EXPECT_EQ(u32(t, 121), c.readBack);
        EXPECT_EQ(u32(t, 125), c.readBack);
        // The replacement value is written back too, so OK overwrites the stored 65.
        EXPECT_EQ(u32(t, 129), 80u);
    }

    // Typed rates with suffixes, and the slider's label following it.
    TRIG t = defaultsAt(100000000);
    CAN_Trigger dlg(&t, 0, 16, nullptr);
    dlg.cbDataRate->setEditText(QStringLiteral("250k"));
    // With CAN FD off the data-phase words would repeat the nominal timing, so the 2 Mbit/s
    // results below depend on this box.
    dlg.m_cbCANFD->setChecked(true);
    dlg.cbFDDataRate->setEditText(QStringLiteral("2m"));
    dlg.raNonIsoCRC->setChecked(true);
    dlg.m_sdSamplePoint->setValue(75);
    EXPECT_EQ(dlg.m_txtSamplePoint->text(), QStringLiteral("Sample Point [75%]"));
    dlg.bnOK->click();
    EXPECT_EQ(u32(t, 121), 250000u);
    EXPECT_EQ(u32(t, 125), 2000000u);
    EXPECT_EQ(u32(t, 129), 75u);
    EXPECT_EQ(t.bytes()[133], 1);
    EXPECT_EQ(t.bytes()[343] & 0x40, 0);
    EXPECT_EQ(u16(t, 335), 400); // 100 MHz / 250 kbit/s
    EXPECT_EQ(u16(t, 337), 300);
    // 100 MHz / 2 Mbit/s gives 50 samples a bit.
    EXPECT_EQ(u16(t, 339), 50);
    EXPECT_EQ(u16(t, 341), 38); // 37.5 rounded
}

// Choosing the dedicated port changes the channel that is sent, but not the channel that is
// stored, so the user's spin box value is still there when the block is reopened.
TEST(CANTriggerDialog, DedicatedPortCanHAndEvents) {
    TRIG t = defaultsAt(200000000);
    {
        CAN_Trigger dlg(&t, 0, 16, nullptr);
        dlg.spCH->setValue(5);
        dlg.cbChInput->setCurrentIndex(1); // CAN H
        dlg.ckStartFrame->setChecked(true);
        dlg.ckRemoteFrame->setChecked(true);
        dlg.ckCRCErrorFrame->setChecked(true);
        dlg.raCAN_Port->click();
        EXPECT_FALSE(dlg.spCH->isEnabled());
        EXPECT_FALSE(dlg.cbChInput->isEnabled());
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        // The mask is 1 << 15 = 0x8000, which little-endian order turns into the bytes 00 80.
        EXPECT_EQ(command(dlg).left(2).toHex(), QByteArray("0080")); // the port's channel 15
        EXPECT_EQ(dlg.channelList(), QList<int>{15});
        // OK has already written the block, so this click changes the widgets only; byte 112 still
        // reads 1 below.
        dlg.raLaPort_3->click();
        EXPECT_TRUE(dlg.spCH->isEnabled());
        EXPECT_TRUE(dlg.cbChInput->isEnabled());
    }
    EXPECT_EQ(t.bytes()[112], 1);
    EXPECT_EQ(u32(t, 329), 5u); // the channel word keeps the spin box
    EXPECT_EQ(t.bytes()[333] & 0x3F, 0x24);
    EXPECT_EQ(t.bytes()[334], 0x84); // CAN H in bit 7, CRC error in bit 2

    CAN_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raCAN_Port->isChecked());
    EXPECT_FALSE(dlg.spCH->isEnabled());
    EXPECT_EQ(dlg.spCH->value(), 5);
    EXPECT_EQ(dlg.cbChInput->currentIndex(), 1);
    EXPECT_TRUE(dlg.ckStartFrame->isChecked());
    EXPECT_TRUE(dlg.ckRemoteFrame->isChecked());
    EXPECT_TRUE(dlg.ckCRCErrorFrame->isChecked());
    EXPECT_FALSE(dlg.ckAckErrorFrame->isChecked());
}

// Each change of an entry re-evaluates whether OK is enabled, and the caller's block stays
// untouched until OK is accepted. The whole block is compared with a copy to prove that.
TEST(CANTriggerDialog, InvalidEntriesHoldOkBackAndCancelWritesNothing) {
    TRIG t = defaultsAt(200000000);
    const TRIG before = t;
    CAN_Trigger dlg(&t, 0, 16, nullptr);
    // The last case is a well-formed number that is too large: 5000M is 5,000,000,000, and the
    // 32-bit rate word ends at 4,294,967,295.
    for (const char* rate : {"abc", "", "0", "-500K", "5000M"}) {
        dlg.cbDataRate->setEditText(QString::fromLatin1(rate));
        EXPECT_FALSE(dlg.bnOK->isEnabled()) << rate;
    }
    dlg.cbDataRate->setCurrentIndex(0);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // The data-phase rate counts only while CAN FD is on.
    dlg.cbFDDataRate->setEditText(QStringLiteral("fast"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // The bad text entered earlier starts to count as soon as the box is ticked, without being
    // edited again.
    dlg.m_cbCANFD->setChecked(true);
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.cbFDDataRate->setEditText(QStringLiteral("8M"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    CAN_TrigObjWidget* e = dlg.conditionEditor(0);
    e->edID_Value->setText(QStringLiteral("800h")); // 12 bits
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->edID_Value->clear(); // emptied: don't care
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    e->cbTrigMode->setCurrentIndex(2);
    // 1FFh needs nine bits, one more than a data byte has.
    e->dataEdits[3]->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.bnOK->click(); // disabled: nothing happens
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    // The entry is made valid again so that Cancel below throws away changes that OK would have
    // accepted.
    e->dataEdits[3]->setText(QStringLiteral("1Fh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    dlg.ckEndFrame->setChecked(true);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST(CANTriggerDialog, ConditionSavedThroughTheDialogAndReopened) {
    TRIG t = defaultsAt(200000000);
    {
        CAN_Trigger dlg(&t, 0, 16, nullptr);
        CAN_TrigObjWidget* e = dlg.conditionEditor(0);
        e->cbTrigMode->setCurrentIndex(4);
        e->edID_Value->setText(QStringLiteral("1FFC0000h"));
        e->dataEdits[0]->setText(QStringLiteral("A5h"));
        e->spDataOfs->setValue(3);
        dlg.bnOK->click();
    }
    const quint8* r = t.bytes() + kCANCondOffset;
    // The upper 11 bits of the 29-bit text, 0x1FFC0000 >> 18 = 0x7FF, land in the low bits of this
    // word. Bits 13 to 15 are all set for a 29-bit identifier combined with data.
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 1), 0x7FF | 7 << 13);
    EXPECT_EQ(r[11], 0xA5);
    // Both hex digits were given, so the mask for data byte 0 covers all eight bits.
    EXPECT_EQ(r[19], 0xFF);
    EXPECT_EQ(t.bytes()[113], 4);
    // Bit 0 marks condition 0 as in use.
    EXPECT_TRUE(t.bytes()[231] & 1);
    const TRIG stored = t;

    CAN_Trigger dlg(&t, 0, 16, nullptr);
    CAN_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->cbTrigMode->currentIndex(), 4);
    EXPECT_EQ(e->edID_Value->text(), QStringLiteral("1FFC0000h"));
    EXPECT_EQ(e->dataEdits[0]->text(), QStringLiteral("A5h"));
    EXPECT_EQ(e->spDataOfs->value(), 3);
    // A second OK without edits must reproduce the block byte for byte, so decoding and encoding
    // have to be exact inverses here.
    dlg.bnOK->click();
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(CANTriggerDialog, TheCaptureControllerFindsIt) {
    CAN_Trigger::install();
    TRIG t = defaultsAt(200000000);
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(8, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<CAN_Trigger*>(e.get()), nullptr);
    e->resetClauseModel();
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 336);
    // The registration outlives this test, so it is taken back to keep later tests in the same
    // process independent of it.
    registerClauseTriggerEditor(8, nullptr);
}

} // namespace
