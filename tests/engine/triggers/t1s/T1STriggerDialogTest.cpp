// The 10BASE-T1S trigger dialog offscreen: a block without a trigger opens
// at the defaults, the port choice reaches the command, the preamble bounds,
// positions reopened after a change of rate, OK held back by an invalid
// condition entry, and Cancel.
#include "engine/triggers/t1s/XBaseT1S_ClauseStruct.h"
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

using C = XBaseT1S_ClauseStruct;

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// A block that holds settings but no trigger (bit 0 of +4 clear).
TRIG untriggeredBlock(quint64 rate) {
    // Bytes +332 to +337 get values that differ from the dialog's defaults: port 1 against 0,
    // preamble 0x33 against 0x61, first position 9 against 2. A dialog that loaded them in spite
    // of the clear trigger bit would fail the checks on its opening state.
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    quint8* b = t.bytes();
    b[332] = 1;
    b[333] = 0x1F;
    b[336] = 0x33;
    b[337] = 9;
    return t;
}

// ckSILENCE is left out because the dialog hides it; the first test checks that separately.
QList<QCheckBox*> eventBoxes(const XBaseT1S_Trigger& d) {
    return {d.ckStart,         d.ckEnd,         d.ckCommit,     d.ckSSD,     d.ckBeacon,
            d.ckESDHB,         d.ckESDBRS,      d.ckESDJAB,     d.ckESDOK,   d.ckESDERR,
            d.ckPreambleError, d.ckSymbolError, d.ckFrameError, d.ckCRCError};
}

TEST(T1STriggerDialog, ABlockWithoutATriggerOpensAtTheDefaultsAndThePortReachesTheCommand) {
    TRIG t = untriggeredBlock(100000000);
    // QPointer turns null when its widget is destroyed. It is declared outside the inner scope so
    // that it can still be asked once the dialog is gone.
    QPointer<XBaseT1S_TrigObjWidget> editor;
    {
        XBaseT1S_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("XBaseT1S_Trigger"));
        EXPECT_TRUE(dlg.windowTitle().isEmpty());
        EXPECT_TRUE(dlg.raLAPort->isChecked());
        EXPECT_TRUE(dlg.spData->isEnabled());
        EXPECT_EQ(dlg.spData->maximum(), 15);
        for (QCheckBox* c : eventBoxes(dlg))
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_TRUE(dlg.ckSILENCE->isHidden());
        EXPECT_EQ(dlg.spPreambleUpper->value(), 6);
        EXPECT_EQ(dlg.spPreambleLower->value(), 1);
        // The upper count is the limit of the lower box, so a maximum of 6 here follows from the
        // value 6 above.
        EXPECT_EQ(dlg.spPreambleLower->maximum(), 6);
        EXPECT_EQ(dlg.sp1stPos->value(), 20);
        EXPECT_EQ(dlg.sp2ndPos->value(), 60);
        EXPECT_EQ(dlg.sp1stPos->suffix(), QStringLiteral(" ns"));
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        ASSERT_NE(dlg.conditionEditor(7), nullptr);
        editor = dlg.conditionEditor(0);

        dlg.spData->setValue(3);
        dlg.ckBeacon->setChecked(true);
        dlg.ckSymbolError->setChecked(true);
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const quint8* b = t.bytes();
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(t.clause.sampleRateCopy, 100000000u);
        // From +328: channel 3 in four little-endian bytes, port 0, three bytes of event bits,
        // then 0x61 for preamble 6 ~ 1. At 100 MHz a period is 10 ns, so 20 ns and 60 ns become 2
        // and 6; 0a is the periods in 100 ns and 07 the second position plus one.
        EXPECT_EQ(bytesOf(b + 328, 13).toHex(), QByteArray("03000000000100046102060a07"));
        EXPECT_EQ(dlg.commandSize(), 536);
        std::unique_ptr<quint8[]> la(dlg.buildCommand());
        // Channel 3 is bit 3 of a little-endian mask, hence 08 00.
        EXPECT_EQ(bytesOf(la.get(), 2).toHex(), QByteArray("0800"));
        // Byte 109 of the command corresponds to +333 of the block, so these eight bytes repeat
        // the end of the run checked above.
        EXPECT_EQ(bytesOf(la.get() + 109, 8).toHex(), QByteArray("0100046102060a07"));
        EXPECT_EQ(dlg.channelList(), QList<int>{3});
        EXPECT_FALSE(dlg.mappingEnabled());

        // The dedicated port: the channel box is disabled, the command
        // carries the port's mask and channel 15.
        dlg.raAuxPort->click();
        EXPECT_FALSE(dlg.spData->isEnabled());
        EXPECT_FALSE(dlg.lbData->isEnabled());
        dlg.bnOK->click();
        std::unique_ptr<quint8[]> port(dlg.buildCommand());
        // Bit 15 gives 0x8000, sent low byte first.
        EXPECT_EQ(bytesOf(port.get(), 2).toHex(), QByteArray("0080"));
        EXPECT_EQ(dlg.channelList(), QList<int>{15});
        EXPECT_TRUE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), 15);
        EXPECT_TRUE(dlg.portNames().isEmpty());
    }
    EXPECT_TRUE(editor.isNull()); // freed with the dialog's model, once
}

TEST(T1STriggerDialog, PreambleMinimumNeverExceedsTheMaximum) {
    TRIG t = untriggeredBlock(100000000);
    XBaseT1S_Trigger dlg(&t, 0, 16, nullptr);
    // The lower value 5 is legal while the upper is 6. Dropping the upper to 3 lowers the maximum
    // of the lower box and pulls its value down with it; raising the upper to 12 moves only the
    // maximum, and the value stays at 3.
    dlg.spPreambleLower->setValue(5);
    dlg.spPreambleUpper->setValue(3);
    EXPECT_EQ(dlg.spPreambleLower->value(), 3);
    EXPECT_EQ(dlg.spPreambleLower->maximum(), 3);
    dlg.spPreambleUpper->setValue(12);
    EXPECT_EQ(dlg.spPreambleLower->value(), 3);
    EXPECT_EQ(dlg.spPreambleLower->maximum(), 12);
    dlg.spPreambleLower->setValue(12);
    dlg.bnOK->click();
    // The upper count sits in the high nibble and the lower in the low one, so 12 and 12 give
    // 0xCC.
    EXPECT_EQ(t.bytes()[336], 0xCC);

    // Reopened, the stored count shows with its bounds; Default brings back
    // 6 ~ 1.
    XBaseT1S_Trigger again(&t, 0, 16, nullptr);
    // The bounds have to be loaded before the lower count: a spin box clamps to its maximum, so 12
    // would turn into 6 under the default bound.
    EXPECT_EQ(again.spPreambleUpper->value(), 12);
    EXPECT_EQ(again.spPreambleLower->value(), 12);
    again.bnDefault->click();
    EXPECT_EQ(again.spPreambleUpper->value(), 6);
    EXPECT_EQ(again.spPreambleLower->value(), 1);
    EXPECT_EQ(again.spPreambleLower->maximum(), 6);
}

TEST(T1STriggerDialog, PositionsSurviveAChangeOfRate) {
    TRIG t = untriggeredBlock(400000000);
    {
        XBaseT1S_Trigger dlg(&t, 0, 16, nullptr);
        dlg.sp1stPos->setValue(32);
        dlg.sp2ndPos->setValue(72);
        dlg.bnOK->click();
    }
    // 32, 72 and 100 ns divided by 4 ns give 8, 18 and 25; the last byte is 18 + 1.
    EXPECT_EQ(bytesOf(t.bytes() + 337, 4).toHex(), QByteArray("08121913")); // 4000-ps periods
    // Only the current rate changes. The copy stored with the clause still says 400 MHz, and the
    // position bytes count its periods: 8 periods of 4 ns are 32 ns, while at 6666 ps they would
    // read as about 53 ns.
    t.sampleRate = 150000000;
    XBaseT1S_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.sp1stPos->value(), 32);
    EXPECT_EQ(dlg.sp2ndPos->value(), 72);
    dlg.bnOK->click();
    // The division drops the remainder: 32000 / 6666 is 4.8 and gives 4, 72000 / 6666 is 10.8 and
    // gives 10.
    EXPECT_EQ(bytesOf(t.bytes() + 337, 4).toHex(), QByteArray("040a0f0b")); // 6666-ps periods
}

TEST(T1STriggerDialog, AnInvalidConditionEntryHoldsOkBackAndCancelKeepsTheBlock) {
    TRIG t = untriggeredBlock(100000000);
    const TRIG before = t;
    XBaseT1S_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    QLineEdit* da = dlg.conditionEditor(0)->in_DA[0];
    // 1FFh needs nine bits and is refused, while 12h is accepted further down.
    da->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // A click on a disabled button does nothing in Qt, so neither the result nor the block may
    // change.
    dlg.bnOK->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    da->setText(QStringLiteral("12h"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // These edits are valid, so it is Cancel alone that must keep them out of the block.
    dlg.ckStart->setChecked(true);
    dlg.spData->setValue(9);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

} // namespace
