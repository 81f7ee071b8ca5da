// The USB PD trigger dialog offscreen: a block without the loaded bit opens
// at the defaults, the channel range, the data rate read back and refused
// where it is no rate, OK rewriting the whole block with the bits it has no
// control for kept, OK held back by an invalid condition entry, Cancel, and
// the model freed with the dialog.
#include "engine/triggers/usb_pd/USBPD_ClauseStruct.h"
#include "widgets/triggers/cClauseObjBtn.h"
#include "widgets/foundation/VqSpinBox.h"
#include "widgets/triggers/usb_pd/USBPD_TrigObjWidget.h"
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n).toHex();
}

// A block that holds USB PD settings but was never written by the editor
// (bit 0 of +4 clear).
TRIG unloadedBlock(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    quint8* b = t.bytes();
    qToLittleEndian<quint32>(600, b + 152);
    b[329] = 5;
    b[338] = 0x60;
    b[339] = 0x0F;
    return t;
}

QList<QCheckBox*> eventBoxes(const USBPD_Trigger& d) {
    return {d.ckSOP, d.ckEOP, d.ckSOPError, d.ckEOPError, d.ckChunkError, d.ckCRC32Error};
}

TEST(USBPDTriggerDialog, AnUnloadedBlockOpensAtTheDefaultsAndOkRewritesTheBlock) {
    TRIG t = unloadedBlock(200000000);
    QPointer<USBPD_TrigObjWidget> editor;
    {
        USBPD_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("USBPD_Trigger"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Dialog"));
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_TRUE(dlg.spCCCH->isHidden());
        EXPECT_EQ(dlg.spChannel->value(), 0);
        EXPECT_EQ(dlg.spChannel->minimum(), 0);
        EXPECT_EQ(dlg.spChannel->maximum(), 15);
        EXPECT_EQ(dlg.leDatRate->text(), QStringLiteral("300"));
        for (QCheckBox* c : eventBoxes(dlg))
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_EQ(dlg.buttonsInUse(), 1);
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        ASSERT_NE(dlg.conditionEditor(7), nullptr);
        editor = dlg.conditionEditor(0);
        // State 0 selected, the clause view shows condition 0's editor.
        dlg.on_BtnTouch(dlg.graphButton(0));
        EXPECT_TRUE(dlg.isAncestorOf(editor));
        EXPECT_FALSE(editor->isHidden());

        dlg.spChannel->setValue(3);
        dlg.ckEOP->setChecked(true);
        dlg.ckCRC32Error->setChecked(true);
        dlg.ckChunkError->setChecked(true);
        dlg.leDatRate->setText(QStringLiteral("250"));
        t.bytes()[1000] = 0x5A; // OK writes all 1264 bytes, this one too
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        const quint8* b = t.bytes();
        EXPECT_EQ(b[1000], 0);
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
        EXPECT_TRUE(t.flags & kTrigFlagProtocol);
        EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);
        EXPECT_EQ(qFromLittleEndian<quint32>(b + 152), 250u);
        // CC channel 3; 400 and 200 samples a half and quarter bit at
        // 250 kbit/s; End of frame; Chunked bit and CRC32 errors.
        EXPECT_EQ(bytesOf(b + 329, 11), QByteArray("03000000"
                                                   "9001c800"
                                                   "19"
                                                   "20"
                                                   "09"));
        EXPECT_EQ(dlg.commandSize(), 292);
        std::unique_ptr<quint8[]> cmd(dlg.buildCommand());
        EXPECT_EQ(bytesOf(cmd.get(), 2), QByteArray("0800"));
        EXPECT_EQ(bytesOf(cmd.get() + 109, 7), bytesOf(b + 333, 7));
        EXPECT_EQ(dlg.channelList(), QList<int>{3});
        EXPECT_FALSE(dlg.mappingEnabled());
        EXPECT_EQ(dlg.mappingBegin(), -1);
    }
    EXPECT_TRUE(editor.isNull()); // freed with the dialog's model, once

    // Reopened, the stored entries come back; the flags without a control
    // (+339 bits 5 and 6) survive another OK.
    t.bytes()[339] |= 0x60;
    USBPD_Trigger again(&t, 0, 16, nullptr);
    EXPECT_EQ(again.spChannel->value(), 3);
    EXPECT_EQ(again.leDatRate->text(), QStringLiteral("250"));
    EXPECT_TRUE(again.ckEOP->isChecked());
    EXPECT_TRUE(again.ckCRC32Error->isChecked());
    EXPECT_TRUE(again.ckChunkError->isChecked());
    EXPECT_FALSE(again.ckSOP->isChecked());
    again.ckEOP->setChecked(false);
    again.bnOK->click();
    EXPECT_EQ(t.bytes()[338] & 0x60, 0);
    EXPECT_EQ(t.bytes()[339], 0x69);

    again.bnDefault->click();
    EXPECT_EQ(again.spChannel->value(), 0);
    EXPECT_EQ(again.leDatRate->text(), QStringLiteral("300"));
    EXPECT_FALSE(again.ckCRC32Error->isChecked());
}

TEST(USBPDTriggerDialog, TheDataRateIsAWholeNumberOfKbitPerSecondReadInTheCLocale) {
    // A user locale with a decimal comma does not change how the text reads.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* text;
        quint32 stored; // 0: refused, OK held back
    } cases[] = {
        {"300", 300}, {" 1 ", 1},   {"299.9", 299},    {"1e3", 1000},
        {"0.5", 0},   {"0", 0},     {"", 0},           {"-300", 0},
        {"abc", 0},   {"300,5", 0}, {"5000000000", 0}, {"4294967295", 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRIG t = unloadedBlock(100000000);
        const TRIG opened = t;
        USBPD_Trigger dlg(&t, 0, 16, nullptr);
        dlg.leDatRate->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.stored != 0);
        EXPECT_EQ(dlg.leDatRate->palette().color(QPalette::Text),
                  c.stored ? QColor(0, 0, 0) : QColor(255, 0, 0));
        dlg.bnOK->click();
        if (!c.stored) {
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(std::memcmp(&t, &opened, sizeof t), 0);
            continue;
        }
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 152), c.stored);
        USBPD_Trigger back(&t, 0, 16, nullptr);
        EXPECT_EQ(back.leDatRate->text(), QString::number(c.stored));
    }
    QLocale::setDefault(before);
}

TEST(USBPDTriggerDialog, AnInvalidConditionEntryHoldsOkBackAndCancelKeepsTheBlock) {
    TRIG t = unloadedBlock(100000000);
    const TRIG before = t;
    USBPD_Trigger dlg(&t, 0, 8, nullptr);
    EXPECT_EQ(dlg.spChannel->maximum(), 7);
    USBPD_TrigObjWidget* e = dlg.conditionEditor(0);
    e->leMsgHeader->setText(QStringLiteral("1FFFFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.bnOK->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    e->leMsgHeader->setText(QStringLiteral("XXXXh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // A data byte of the hidden extended view is not stored: it holds
    // nothing back.
    e->edData_Value[0]->setText(QStringLiteral("1FFh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    e->leMsgHeader->setText(QStringLiteral("8XXXh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->edData_Value[0]->setText(QStringLiteral("FFh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    dlg.ckSOP->setChecked(true);
    dlg.spChannel->setValue(6);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

} // namespace
