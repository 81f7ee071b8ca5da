// The UART trigger dialog offscreen: Default on a block without a clause,
// the dedicated port and a device without it, a wide data width reopened
// and stored unchanged, OK held back by invalid entries, and Cancel.
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "engine/triggers/uart/UART_TrigObj.h"
#include "widgets/triggers/uart/UART_TrigObjWidget.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "widgets/triggers/cClauseObjBtn.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// The rate is set once more after the defaults, so the block ends at the requested rate whatever
// writeDefaults leaves in that field.
TRIG defaultsAt(quint64 rate, bool port = false) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    UART_ClauseStruct::writeDefaults(&t, port);
    t.sampleRate = rate;
    return t;
}

// buildCommand hands over an array that the caller must free; the unique_ptr does that once the
// bytes are copied. The size is passed along because the command contains zero bytes.
QByteArray command(UART_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

// Reads through a byte pointer, so an offset that is not a multiple of four, such as 114, is fine.
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

TEST(UARTTriggerDialog, DefaultsOnABlockWithoutAClause) {
    TRIG t = defaultsAt(200000000);
    // Bit 7 of +338 must not survive: the block has no clause, so the dialog opens at its defaults
    // and OK writes 0x00 there.
    t.bytes()[338] = 0x80; // idle low, as a stale block might say
    UART_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_TRUE(dlg.raLaPort_3->isChecked());
    EXPECT_TRUE(dlg.raUART_Port->isEnabled());
    EXPECT_EQ(dlg.spTx->value(), 0);
    EXPECT_EQ(dlg.spRx->value(), 1);
    EXPECT_EQ(dlg.cbChInput->currentIndex(), 0);
    EXPECT_EQ(dlg.cbDataRate->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(dlg.cbDataBit->currentText(), QStringLiteral("8 bits"));
    EXPECT_EQ(dlg.cbParity->currentIndex(), 0);
    EXPECT_EQ(dlg.cbStopBit->currentText(), QStringLiteral("1"));
    // Index 0 is 1 stop bit and index 7 is 4.5, seven steps of a half.
    EXPECT_EQ(dlg.cbStopBit->itemText(7), QStringLiteral("4.5"));
    for (QCheckBox* c :
         {dlg.ckStartFrame, dlg.ckEndFrame, dlg.ckBreakFrame, dlg.ckParityError, dlg.ckStopBitError})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.on_BtnTouch(dlg.graphButton(0));
    EXPECT_EQ(dlg.currentButton(), 0);
    EXPECT_TRUE(dlg.andRadio()->isHidden()); // no Logic AND / OR choice
    EXPECT_TRUE(dlg.orRadio()->isHidden());
    // isVisibleTo tells whether the editor would show if the dialog did, so it works although the
    // dialog is never shown.
    EXPECT_TRUE(dlg.conditionEditor(0)->isVisibleTo(&dlg)); // shown in the clause view
    for (int i = 0; i < kUARTCondCount; ++i) {
        ASSERT_NE(dlg.conditionEditor(i), nullptr);
        EXPECT_EQ(dlg.conditionEditor(i)->dataWidth(), 8);
    }

    // The rate box takes free text with a unit; 115.2k is stored at +114 as 115200.
    dlg.cbDataRate->setEditText(QStringLiteral("115.2k"));
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
    EXPECT_EQ(u32(t, 114), 115200u);
    EXPECT_EQ(t.bytes()[337], 0x00); // Default cleared Start of frame
    EXPECT_EQ(t.bytes()[338], 0x00);
    EXPECT_EQ(t.bytes()[345], 4);
    // 200000000 / 115200 is 1736.1, rounded to the nearest tick.
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 339), 1736); // 200 MHz / 115200
    const QByteArray c = command(dlg);
    // Two little-endian 16-bit masks, Tx first: channel 0 gives 0x0001 and channel 1 gives 0x0002.
    EXPECT_EQ(c.left(4).toHex(), QByteArray("01000200"));
    EXPECT_EQ(dlg.channelList(), (QList<int>{0, 1}));
    EXPECT_FALSE(dlg.mappingEnabled());
    // The first mapped channel is reported as 14 even while the mapping is off, so callers have to
    // ask mappingEnabled first.
    EXPECT_EQ(dlg.mappingBegin(), 14);
    EXPECT_EQ(dlg.portNames(), (QStringList{QStringLiteral("Tx"), QStringLiteral("Rx")}));
}

TEST(UARTTriggerDialog, DedicatedPortAndADeviceWithoutIt) {
    TRIG t = defaultsAt(100000000);
    {
        UART_Trigger dlg(&t, 0, 16, true, nullptr);
        dlg.raUART_Port->click();
        for (QWidget* w :
             std::initializer_list<QWidget*>{dlg.spTx, dlg.spRx, dlg.lbTx, dlg.lbRx, dlg.cbChInput})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // A disabled spin box still accepts a value from code. The 3 is stored next to the port
        // choice and shows up again when the block is opened without the port.
        dlg.spTx->setValue(3);
        dlg.ckBreakFrame->setChecked(true);
        dlg.cbParity->setCurrentIndex(2);
        dlg.cbStopBit->setCurrentIndex(2);
        dlg.bnOK->click();
        EXPECT_TRUE(dlg.mappingEnabled());
        const QByteArray c = command(dlg);
        // On the dedicated port Tx and Rx are channels 14 and 15, so the masks are 0x4000 and
        // 0x8000 whatever the spin boxes hold.
        EXPECT_EQ(c.left(4).toHex(), QByteArray("00400080"));
        EXPECT_EQ(dlg.channelList(), (QList<int>{14, 15}));
        EXPECT_EQ(quint8(c[109]), 0x40); // block +337
        EXPECT_EQ(quint8(c[118]), 2);    // parity
        EXPECT_EQ(quint8(c[119]), 2);    // stop bits
        // No OK follows this click, so the block must still hold the port choice when it is
        // checked below.
        dlg.raLaPort_3->click();
        EXPECT_TRUE(dlg.spTx->isEnabled());
    }
    EXPECT_EQ(t.bytes()[112], 1);
    // Without the port on the device the block's port choice is not offered.
    UART_Trigger dlg(&t, 0, 16, false, nullptr);
    EXPECT_FALSE(dlg.raUART_Port->isEnabled());
    EXPECT_TRUE(dlg.raLaPort_3->isChecked());
    EXPECT_TRUE(dlg.spTx->isEnabled());
    EXPECT_EQ(dlg.spTx->value(), 3);
    EXPECT_TRUE(dlg.ckBreakFrame->isChecked());
    EXPECT_EQ(dlg.cbParity->currentIndex(), 2);
    dlg.bnOK->click();
    // OK stores the choice the dialog shows, so the port flag is cleared and the command goes back
    // to channels 3 and 1.
    EXPECT_EQ(t.bytes()[112], 0);
    EXPECT_EQ(command(dlg).left(4).toHex(), QByteArray("08000200"));
}

TEST(UARTTriggerDialog, WideDataReopenedAndStoredUnchanged) {
    TRIG t = defaultsAt(200000000);
    {
        UART_Trigger dlg(&t, 0, 16, true, nullptr);
        // The list starts at 4 bits, so index 8 is 12 bits. The new width has to reach the
        // condition editors before 12-bit texts are typed, or ABCh would be invalid.
        dlg.cbDataBit->setCurrentIndex(8); // 12 bits
        for (int i = 0; i < kUARTCondCount; ++i)
            EXPECT_EQ(dlg.conditionEditor(i)->dataWidth(), 12);
        UART_TrigObjWidget* e = dlg.conditionEditor(0);
        e->cbDataSize->setCurrentIndex(2);
        e->dataEdits[0]->setText(QStringLiteral("ABCh"));
        e->dataEdits[1]->setText(QStringLiteral("X5Xh"));
        e->dataEdits[2]->setText(QStringLiteral("1X0X00000000b"));
        e->raRx->click();
        ASSERT_TRUE(dlg.bnOK->isEnabled());
        dlg.bnOK->click();
    }
    // Within a record, three leading bytes are followed by sixteen 16-bit values from +3 and
    // sixteen masks from +35, 67 bytes in all. Item 1 therefore has its mask at 35 + 2 and item 2
    // at 35 + 4.
    const quint8* r = t.bytes() + 348;
    EXPECT_EQ(r[2], 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 3), 0xABC);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 35 + 2), 0x0F0);
    // 1X0X in the top digit compares bits 11 and 9 only, which makes A; the eight zeros below are
    // compared in full.
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 35 + 4), 0xAFF);
    EXPECT_TRUE(t.bytes()[231] & 1);
    const TRIG stored = t;

    UART_Trigger dlg(&t, 0, 16, true, nullptr);
    EXPECT_EQ(dlg.cbDataBit->currentIndex(), 8);
    UART_TrigObjWidget* e = dlg.conditionEditor(0);
    // The stored width has to be in force before the texts are loaded; the three-digit forms below
    // depend on it.
    EXPECT_EQ(e->dataWidth(), 12);
    EXPECT_EQ(e->dataEdits[0]->text(), QStringLiteral("ABCh"));
    EXPECT_EQ(e->dataEdits[1]->text(), QStringLiteral("X5Xh"));
    EXPECT_EQ(e->dataEdits[2]->text(), QStringLiteral("1X0X00000000b"));
    EXPECT_EQ(e->dataEdits[3]->text(), QStringLiteral("XXXh"));
    EXPECT_TRUE(e->raRx->isChecked());
    EXPECT_EQ(e->cbDataSize->currentIndex(), 2);
    dlg.bnOK->click();
    // Opening and accepting without an edit must reproduce the whole block, not just the fields
    // that are shown.
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(UARTTriggerDialog, InvalidEntriesHoldOkBack) {
    TRIG t = defaultsAt(200000000);
    const TRIG before = t;
    UART_Trigger dlg(&t, 0, 16, true, nullptr);
    UART_TrigObjWidget* e = dlg.conditionEditor(0);
    e->dataEdits[0]->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // The entry is not edited; changing the data bits alone has to check it again and release OK,
    // and going back to 8 bits has to block it again.
    dlg.cbDataBit->setCurrentIndex(5); // 9 bits: now it fits
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbDataBit->setCurrentIndex(4);
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->dataEdits[0]->setText(QString()); // emptied: don't care
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // 0.4 is a number but rounds to 0 baud, and 5000000000 is above 4294967295, the largest rate
    // that 32 bits can hold.
    const char* badRates[] = {"abc", "0", "-9600", "0.4", "", "5000000000"};
    for (const char* rate : badRates) {
        dlg.cbDataRate->setEditText(QString::fromLatin1(rate));
        EXPECT_FALSE(dlg.bnOK->isEnabled()) << rate;
    }
    dlg.cbDataRate->setCurrentIndex(0); // 110 from the list
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbDataRate->setEditText(QStringLiteral("1M"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // Cancel writes nothing.
    dlg.ckEndFrame->setChecked(true);
    // OK is enabled at this point, so the unchanged block is due to Cancel and not to an invalid
    // entry.
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

// A result of 0 stands for a text that is no usable rate. The range check has to take rounding
// into account: 4294967295.6 would round up to one more than 32 bits hold, so it gives 0, while
// 0.6 rounds up to a valid 1.
TEST(UARTTriggerDialog, RateTextsRoundToTheNearestBaud) {
    const struct {
        const char* text;
        quint32 baud;
    } rows[] = {
        {"9600", 9600},
        {"1.001k", 1001},
        {"57.6K", 57600},
        {"2.5M", 2500000},
        {"115199.6", 115200},
        {"0.6", 1},
        {"4294967295", 4294967295u},
        {"4294967295.6", 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(UART_Trigger::parseBaudRate(QString::fromLatin1(r.text)), r.baud) << r.text;
}

TEST(UARTTriggerDialog, TheCaptureControllerFindsIt) {
    // Registers the dialog for trigger type 15, which has to happen before the factory call below
    // can find it.
    UART_Trigger::install();
    TRIG t = defaultsAt(200000000);
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(15, &t, 16, true, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<UART_Trigger*>(e.get()), nullptr);
    // The model is reset before it is written to the block, so a usable trigger is stored without
    // the dialog being shown.
    e->resetClauseModel();
    e->transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(e->commandSize(), 388);
    // The sample rate changes after the block was stored: the timing follows.
    t.sampleRate = 500000000; // 250 MHz trigger clock
    e->recomputeBitTiming();
    // 250000000 / 9600 is 26041.7, rounded to 26042. Counting at the full 500 MHz would give about
    // 52083.
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 339), 26042);
    // The registration outlives this test, so it is taken back to keep later tests from finding
    // the editor.
    registerClauseTriggerEditor(15, nullptr);
}

} // namespace
