// The BiSS-C trigger dialog offscreen: a block without a BiSS-C trigger
// opening with the defaults, the channels in the command, lengths the 8-bit
// field cannot hold and invalid patterns holding OK back, a type switch
// reaching every condition and surviving a reopen, the bits no control sets
// kept through OK, and Cancel.
#include "engine/triggers/bissc/BissC_ClauseStruct.h"
#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "widgets/triggers/bissc/BissC_TrigObjWidget.h"
#include "widgets/triggers/bissc/BissC_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

TEST(BissCTriggerDialog, BlockWithoutATriggerOpensWithTheDefaults) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 100000000;
    // 0x60 sets bits 5 and 6, the two frame bits, so the unchecked boxes below show that a block
    // without a clause opens with the defaults and not with its own bytes.
    t.bytes()[341] = 0x60; // left by another protocol: no clause is set
    BissC_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.objectName(), QStringLiteral("BissC_Trigger"));
    EXPECT_EQ(dlg.spMA->value(), 0);
    EXPECT_EQ(dlg.spSLO->value(), 1);
    EXPECT_EQ(dlg.spSLO->maximum(), 15);
    EXPECT_EQ(dlg.leBitLength->text(), QStringLiteral("12"));
    EXPECT_EQ(dlg.cbType->currentText(), QStringLiteral("CDM"));
    EXPECT_EQ(dlg.cbType->count(), 2);
    for (QCheckBox* c : {dlg.ckStartFrame, dlg.ckEndFrame, dlg.ckCRC6Err, dlg.ckCRC4Err})
        EXPECT_FALSE(c->isChecked()) << c->text().toStdString();
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    EXPECT_EQ(dlg.commandSize(), 316);
    EXPECT_FALSE(dlg.mappingEnabled());
    EXPECT_EQ(dlg.mappingBegin(), -1);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    BissC_TrigObjWidget* e = dlg.conditionEditor(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->leIDS->text(), QStringLiteral("XXh"));
    EXPECT_EQ(e->cbCTS->currentIndex(), 0);

    // Both channels and both boxes move off their defaults, so a value that fails to reach the
    // block cannot be hidden by a default that happens to match it.
    dlg.spMA->setValue(2);
    dlg.spSLO->setValue(5);
    dlg.ckEndFrame->setChecked(true);
    dlg.ckCRC4Err->setChecked(true);
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(t.headerWord, 100);
    EXPECT_EQ(t.clause.sampleRateCopy, 100000000u);
    // The seven bytes are 2000; 200, which is 2 us at 100 MHz; length 12; 0x20 for end of frame,
    // with the leftover bit 6 gone; and 0xA0, which is bit 5 for the CRC4 box plus bit 7, set by
    // the encoding itself and by no box.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(t.bytes() + 336), 7).toHex(), QByteArray("d007"
                                                                                                "c800"
                                                                                                "0c"
                                                                                                "20"
                                                                                                "a0"));
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    ASSERT_TRUE(c);
    // The command carries each channel as a 16-bit mask and not as a number: MA 2 becomes 1 << 2 =
    // 0x0004 and SLO 5 becomes 1 << 5 = 0x0020. channelList gives the plain numbers, MA first.
    EXPECT_EQ(qFromLittleEndian<quint16>(c.get()), 0x0004);
    EXPECT_EQ(qFromLittleEndian<quint16>(c.get() + 2), 0x0020);
    EXPECT_EQ(dlg.channelList(), (QList<int>{2, 5}));

    // A trigger derived from a protocol capture takes its two channels.
    TRIG derived;
    initTriggerBlock(&derived);
    // The first entry becomes MA and the second SLO; -1 ends the list.
    const qint16 list[] = {3, 9, -1};
    dlg.writeDefaultsFromParameters(&derived, list, 0, false, nullptr, 0);
    EXPECT_EQ(qFromLittleEndian<quint32>(derived.bytes() + 328), 3u);
    EXPECT_EQ(qFromLittleEndian<quint32>(derived.bytes() + 332), 9u);
    EXPECT_EQ(derived.sampleRate, 200000000u);
}

TEST(BissCTriggerDialog, SerialDataLengthTheFieldCannotHoldHoldsOkBack) {
    // Text that is not a number is accepted and stored as 0, while a number outside 0 to 255 is
    // refused. Cut to eight bits, 300 would otherwise be stored as 44 without notice.
    const struct {
        const char* typed;
        bool ok;
        quint8 stored;
    } cases[] = {{"26", true, 26},  {"255", true, 255}, {"abc", true, 0}, {"", true, 0},
                 {"300", false, 0}, {"256", false, 0},  {"-3", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TRIG t;
        initTriggerBlock(&t);
        BissC_ClauseStruct::writeDefaults(&t, false);
        const TRIG before = t;
        BissC_Trigger dlg(&t, 0, 16, nullptr);
        dlg.leBitLength->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.ok);
        // In Qt, click() on a disabled button does nothing, so a refused length has to leave the
        // block byte for byte as it was.
        dlg.bnOK->click();
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
            continue;
        }
        EXPECT_EQ(t.bytes()[340], c.stored);
        // A second dialog on the same block shows the number stored and not the text typed: "abc"
        // and the empty text both come back as "0".
        BissC_Trigger again(&t, 0, 16, nullptr);
        EXPECT_EQ(again.leBitLength->text(), QString::number(c.stored));
    }
}

TEST(BissCTriggerDialog, InvalidPatternHoldsOkBack) {
    TRIG t;
    initTriggerBlock(&t);
    BissC_Trigger dlg(&t, 0, 16, nullptr);
    BissC_TrigObjWidget* e = dlg.conditionEditor(0);
    ASSERT_TRUE(e);
    e->leIDS->setText(QStringLiteral("ZZh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->leIDS->setText(QStringLiteral("1X0Xb"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // This fits while the field is 8 bits wide; the same text is refused below once the field
    // holds 7 bits.
    e->leIDS->setText(QStringLiteral("80h"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // A 7-bit ADR cannot be 80h, which its field would read as 00h.
    e->cbCTS->setCurrentIndex(2);
    e->leIDS->setText(QStringLiteral("80h"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->leIDS->setText(QStringLiteral("7Fh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // Brings the refused state back, so that the next switch has to clear the error along with the
    // text. An error that outlived its text would keep OK disabled with nothing wrong on screen.
    e->leIDS->setText(QStringLiteral("80h"));
    e->cbCTS->setCurrentIndex(1); // IDS is reset to XXh and 8 bits wide again
    EXPECT_TRUE(dlg.bnOK->isEnabled());
}

TEST(BissCTriggerDialog, TypeOfDataReachesEveryConditionAndSurvivesReopening) {
    TRIG t;
    initTriggerBlock(&t);
    BissC_ClauseStruct::writeDefaults(&t, false);
    // Bits of the protocol bytes and of record 0 that no control sets.
    quint8* b = t.bytes();
    // In byte 341 the frame boxes own bits 5 and 6, and in byte 342 the encoding keeps bits 0 to
    // 2, so the bits planted here must come through OK unchanged.
    b[341] |= 0x81;
    b[342] |= 0x05;
    b[kBissCCondOffset] = 0x15;
    b[kBissCCondOffset + 8] = 0x50;
    {
        BissC_Trigger dlg(&t, 0, 16, nullptr);
        BissC_TrigObjWidget* e = dlg.conditionEditor(0);
        ASSERT_TRUE(e);
        // Gives the change of type something to reset; from a fresh editor the checks for index 0
        // and "XXh" below would pass without any reset.
        e->cbCTS->setCurrentIndex(1);
        e->leIDS->setText(QStringLiteral("5Ah"));
        dlg.cbType->setCurrentIndex(1);
        // The type is a single byte for the whole block, at +112, so the conditions have to agree
        // on it, including those that no button uses.
        for (int i = 0; i < kBissCCondCount; ++i)
            EXPECT_EQ(dlg.model()->condition(i)->dataType, BissC_TrigObj::DataCDS) << i;
        EXPECT_EQ(e->cbCTS->currentIndex(), 0);
        EXPECT_EQ(e->leIDS->text(), QStringLiteral("XXh"));
        EXPECT_TRUE(e->gbIDL->isEnabled());
        e->leIDL->setText(QStringLiteral("A5h"));
        e->cbDataSize->setCurrentIndex(2);
        e->dataEdits[0]->setText(QStringLiteral("12h"));
        e->dataEdits[1]->setText(QStringLiteral("3Xh"));
        dlg.bnOK->click();
    }
    EXPECT_EQ(b[112], 1);
    // Default, run for a block without a clause, unchecked start of frame.
    EXPECT_EQ(b[341], 0x81);
    EXPECT_EQ(b[342], 0x85);
    const quint8* r = b + kBissCCondOffset;
    EXPECT_EQ(r[0], 0x15);
    EXPECT_EQ(r[5], 0xA5);
    // The high nibble 5 was planted above and the low nibble is the data size 2.
    EXPECT_EQ(r[8], 0x52);
    EXPECT_EQ(r[9], 0x12);
    // "3Xh" is stored as value 0x30 with mask 0xF0, the don't-care nibble being 0 in both. The
    // masks start eight bytes after the values, so r[18] belongs to r[10].
    EXPECT_EQ(r[10], 0x30);
    EXPECT_EQ(r[18], 0xF0);
    const TRIG stored = t;

    {
        BissC_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbType->currentIndex(), 1);
        BissC_TrigObjWidget* e = dlg.conditionEditor(0);
        ASSERT_TRUE(e);
        // Shown as stored, not reset by the type shown.
        EXPECT_EQ(e->leIDL->text(), QStringLiteral("A5h"));
        EXPECT_EQ(e->dataEdits[1]->text(), QStringLiteral("3Xh"));
        EXPECT_EQ(e->cbDataSize->currentIndex(), 2);
        EXPECT_TRUE(e->gbIDL->isEnabled());
        EXPECT_FALSE(e->gbCTS->isEnabled());
        // OK without an edit writes the same block again.
        dlg.bnOK->click();
    }
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);

    {
        BissC_Trigger dlg(&t, 0, 16, nullptr);
        // Default changes only what the dialog holds, though in more than the condition on screen:
        // condition 3 is back to CDM too. The block keeps its CDS trigger because Cancel follows
        // instead of OK.
        dlg.on_bnDefault_clicked();
        EXPECT_EQ(dlg.cbType->currentIndex(), 0);
        EXPECT_EQ(dlg.model()->condition(3)->dataType, BissC_TrigObj::DataCDM);
        EXPECT_EQ(dlg.conditionEditor(0)->leIDL->text(), QStringLiteral("XXh"));
        dlg.bnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

} // namespace
