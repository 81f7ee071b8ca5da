// The I3C trigger dialog and its condition editor offscreen: the CCC list,
// the editor's reactions to the chosen command, an HDR-DDR condition into
// the record and back, Default, the OK gate of the pattern edits, and the
// command the instrument gets for the I3C and both MCTP trigger types.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"
#include "widgets/triggers/i3c/I3C_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>

namespace {

TRIG defaultsAt(quint64 rate) {
    TRIG t;
    I3C_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = rate;
    return t;
}

// Gives null if the editor is of another type. The widget belongs to the dialog's condition, so
// the pointer is used only while that dialog exists.
I3C_TrigObjWidget* editorOf(I3C_Trigger& dlg, int i) {
    return dynamic_cast<I3C_TrigObjWidget*>(dlg.model()->condition(i)->editor());
}

QByteArray command(I3C_Trigger& dlg) {
    // buildCommand() returns an array the caller must free. The bytes are copied into the
    // QByteArray before the pointer releases it.
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

// Entry 0 is any command, entry n + 1 is command n, and 257 and 258 are the two classes. An entry
// past the end gives an empty text. The trailing blanks belong to the texts.
TEST(I3CTrigger, CccListTexts) {
    const struct {
        int entry;
        const char* text;
    } cases[] = {
        {0, "XXh                       "},
        {0x00 + 1, "00h ENEC (Broadcast)"},
        {0x07 + 1, "07h ENTDAA(Broadcast)"},
        {0x08 + 1, "08h DEFSLVS(Broadcast)"},
        {0x0D + 1, "0Dh MIPI Reserved         "},
        {0x22 + 1, "22h ENTHDR2(Broadcast)"},
        {0x58 + 1, "58h MIPI Debug WG Reserved"},
        {0x61 + 1, "61h Vendor Extension (Broadcast)"},
        {0x87 + 1, "87h SETDASA(Direct Set)"},
        {0x8D + 1, "8Dh GETPID(Direct Get)"},
        {0x99 + 1, "99h GETXTIME(Direct)"},
        {0xE0 + 1, "E0h Vendor Extension"},
        {0xFF + 1, "FFh MIPI Sensor WG Reserved"},
        {257, "All Broadcast CCC"},
        {258, "All Direct CCC"},
        {259, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(i3cTriggerCccEntryText(c.entry), QString::fromLatin1(c.text)) << c.entry;
}

TEST(I3CTrigger, DefaultsThenHdrConditionIntoTheCommand) {
    TRIG t = defaultsAt(200000000);
    I3C_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_TRUE(dlg.spSCK->isEnabled());
    EXPECT_EQ(dlg.spSDA->value(), 1);
    EXPECT_FALSE(dlg.ckStart->isChecked());
    EXPECT_TRUE(dlg.ckACK->isHidden());
    EXPECT_EQ(dlg.commandSize(), 279);

    I3C_TrigObjWidget* e = editorOf(dlg, 0);
    ASSERT_NE(e, nullptr);
    // One entry for any command, 256 command values and two classes: 259.
    EXPECT_EQ(e->cbCCC->count(), 259);
    e->cbCCC->setCurrentIndex(I3CCondEntries::kHdrDdr);
    EXPECT_TRUE(e->gbData->isHidden());
    EXPECT_FALSE(e->gbHDRData->isHidden());
    EXPECT_TRUE(e->cbPreamble_HDR->isEnabled());
    // Nobody typed this address: choosing the HDR command fills in 7Eh and Write, which is why the
    // record below has FC under mask FF.
    EXPECT_EQ(e->edAddr_Value->text(), QStringLiteral("7Eh"));
    EXPECT_EQ(e->cbAddr_RW->currentText(), QStringLiteral("Write"));
    e->cbPreamble_HDR->setCurrentIndex(3); // 2'b10
    e->edData_HDR->setText(QStringLiteral("12X4h"));
    e->raFixOfs_HDR->setChecked(true);
    e->spOffset_HDR->setValue(2);
    dlg.spSCK->setValue(3);
    dlg.spSDA->setValue(5);
    dlg.on_bnOK_clicked();

    const QByteArray c = command(dlg);
    // Two little-endian 16-bit channel masks, clock then data: 0x0008 is channel 3 and 0x0020 is
    // channel 5.
    EXPECT_EQ(c.left(4).toHex(), QByteArray("08002000"));
    EXPECT_EQ(dlg.channelList(), (QList<int>{3, 5}));
    // The first condition's record within the command. Byte 8 is word offset 2 * 2 plus 2 data
    // bytes = 6, and 12X4h appears as 12 04 under mask ff 0f.
    EXPECT_EQ(c.mid(135, 18).toHex(' '), QByteArray("82 fc 20 00 ff ff 00 00 06 00 00 12 04 00 00 ff 0f c4"));
    EXPECT_EQ(t.bytes()[345] & 0x10, 0x10); // the HDR bit from the condition

    // Read back, the editor shows the same entries and the same command.
    I3C_Trigger again(&t, 0, 16, nullptr);
    I3C_TrigObjWidget* b = editorOf(again, 0);
    EXPECT_EQ(b->cbCCC->currentIndex(), I3CCondEntries::kHdrDdr);
    EXPECT_EQ(b->edData_HDR->text(), QStringLiteral("12X4h"));
    EXPECT_EQ(b->cbPreamble_HDR->currentIndex(), 3);
    EXPECT_TRUE(b->raFixOfs_HDR->isChecked());
    EXPECT_EQ(b->spOffset_HDR->value(), 2);
    EXPECT_EQ(b->edAddr_Value->text(), QStringLiteral("7Eh"));
    // No OK was pressed on this dialog, so loading the block alone must restore everything the
    // command is built from.
    EXPECT_EQ(command(again), c);

    again.raI2CPort->setChecked(true);
    // setChecked() does not emit clicked(), so the slot has to be called by hand for the port
    // change to take effect.
    again.on_raI2CPort_clicked();
    EXPECT_FALSE(again.spSCK->isEnabled());
    again.on_bnOK_clicked();
    // The I2C port uses fixed channels, and the 3 and 5 set earlier no longer count: 0x4000 is
    // channel 14 and 0x8000 is channel 15.
    EXPECT_EQ(command(again).left(4).toHex(), QByteArray("00400080"));
    EXPECT_EQ(again.channelList(), (QList<int>{14, 15}));
}

TEST(I3CTrigger, EditorFollowsTheChosenCommand) {
    TRIG t = defaultsAt(200000000);
    I3C_Trigger dlg(&t, 0, 16, nullptr);
    I3C_TrigObjWidget* first = editorOf(dlg, 0);
    I3C_TrigObjWidget* later = editorOf(dlg, 3);
    ASSERT_TRUE(first && later);

    first->cbCCC->setCurrentIndex(I3CCondEntries::kRstdaa);
    EXPECT_FALSE(first->gbData->isEnabled());
    EXPECT_EQ(first->edAddr_Value->text(), QStringLiteral("7Eh"));
    // Going back to any command also takes back the address and R/W that the command had filled
    // in.
    first->cbCCC->setCurrentIndex(0);
    EXPECT_EQ(first->edAddr_Value->text(), QStringLiteral("XXh"));
    EXPECT_EQ(first->cbAddr_RW->currentIndex(), 0);
    // Entry n + 1 is command n, so these are commands 23h to 27h. Their plain data group stays
    // visible but disabled, unlike HDR-DDR, which swaps it for its own group.
    for (int e = 36; e <= 40; ++e) {
        first->cbCCC->setCurrentIndex(e);
        EXPECT_FALSE(first->gbData->isHidden()) << e;
        EXPECT_FALSE(first->gbData->isEnabled()) << e;
    }

    // ENTDAA: no layout in the first condition, the 32-bit layout in a later one.
    first->cbCCC->setCurrentIndex(I3CCondEntries::kEntdaa);
    EXPECT_FALSE(first->gbData->isEnabled());
    EXPECT_EQ(first->gbData->title(), QStringLiteral("Data"));
    later->cbCCC->setCurrentIndex(I3CCondEntries::kEntdaa);
    EXPECT_TRUE(later->gbData->isEnabled());
    EXPECT_EQ(later->gbData->title(), QStringLiteral("Data (ENTDAA)"));
    // This layout treats the four bytes as one run of 32 bits that also fills the T positions, so
    // there is no separate T choice to offer.
    EXPECT_TRUE(later->cbData_ACK[0]->isHidden());
    later->edData_Value[0]->setText(QStringLiteral("FFh"));
    later->edData_Value[1]->setText(QStringLiteral("00h"));
    later->edData_Value[2]->setText(QStringLiteral("FFh"));
    later->edData_Value[3]->setText(QStringLiteral("81h"));
    // What was typed survives an offset change.
    later->raFixOfs->setChecked(true);
    later->spOffset->setValue(1);
    EXPECT_EQ(later->edData_Value[3]->text(), QStringLiteral("81h"));
    dlg.on_bnOK_clicked();
    // One flag byte per condition from 145 on. It is set only for the later condition, although
    // both chose ENTDAA.
    EXPECT_EQ(t.bytes()[145 + 3], 1);
    EXPECT_EQ(t.bytes()[145 + 0], 0);
    I3C_Trigger again(&t, 0, 16, nullptr);
    // The last byte is the telling one, as its bits are split between the data field and a T slot
    // and must be joined again on loading.
    EXPECT_EQ(editorOf(again, 3)->edData_Value[3]->text(), QStringLiteral("81h"));
    EXPECT_EQ(editorOf(again, 3)->gbData->title(), QStringLiteral("Data (ENTDAA)"));
}

TEST(I3CTrigger, HiddenAckAndNackKeepTheBlockUntilDefault) {
    TRIG t = defaultsAt(200000000);
    {
        I3C_Trigger dlg(&t, 0, 16, nullptr);
        for (QCheckBox* c : {dlg.ckACK, dlg.ckNACK}) {
            EXPECT_TRUE(c->isHidden());
            // Hidden but still children of the clause group, so they can carry the stored bits
            // from opening to OK.
            EXPECT_EQ(c->parentWidget(), dlg.gbClauseTrig);
        }
        dlg.ckStop->setChecked(true);
        dlg.bnOK->click();
    }
    // The boxes cannot be ticked by a user, so the bits are put into the block directly. With Stop
    // at 0x08 the three make 0x0E.
    t.bytes()[344] |= 0x06; // ACK and NACK, as a stored block may hold them
    {
        I3C_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_TRUE(dlg.ckStop->isChecked());
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[344] & 0x0E, 0x0E);
    {
        I3C_Trigger dlg(&t, 0, 16, nullptr);
        // Default resets the hidden boxes as well. It is the one step in this test that removes
        // ACK and NACK from the block.
        dlg.bnDefault->click();
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[344] & 0x0E, 0);
}

TEST(I3CTrigger, OkFollowsEveryPatternEdit) {
    TRIG t = defaultsAt(200000000);
    I3C_Trigger dlg(&t, 0, 16, nullptr);
    I3C_TrigObjWidget* e = editorOf(dlg, 0);
    ASSERT_NE(e, nullptr);
    // One edit of each kind: the address, a data byte and the HDR word. The HDR edit is tried
    // without choosing an HDR command first, and its text still counts for OK.
    for (QLineEdit* edit : {e->edAddr_Value, e->edData_Value[2], e->edData_HDR}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(dlg.bnOK->isEnabled());
        edit->setText(QStringLiteral("zzh"));
        EXPECT_FALSE(dlg.bnOK->isEnabled());
        // The HDR word takes four digits and the others two. Each edit is made valid again because
        // the next round begins by expecting OK enabled.
        edit->setText(edit == e->edData_HDR ? QStringLiteral("XXXXh") : QStringLiteral("XXh"));
        EXPECT_TRUE(dlg.bnOK->isEnabled());
    }
}

TEST(I3CTriggerCapture, AllThreeTypesSendTheSameCommand) {
    ctk::SimDevice sim;
    ASSERT_TRUE(sim.connect());
    // Registers the dialog for the clause trigger types, so that on_TriggerSetting() finds an
    // editor for each type in the loop.
    I3C_Trigger::install();
    QByteArray first;
    for (int type : {32, 49, 50}) {
        SCOPED_TRACE(type);
        ctk::Owner owner;
        LaCapture capture(&owner);
        capture.setVMIndex(sim.slot);
        capture.setSampleRate(100000000);
        // The device is shared by all three rounds, so its log is emptied to make sure the command
        // read below comes from this round.
        sim.clear();
        capture.on_TriggerSetting(type);
        const QByteArray sent = sim.lastCommand(1);
        ASSERT_EQ(sent.size(), 279);
        EXPECT_TRUE(ctk::inOrder(sim.log(), {"paSetPassCnt 0", "paSendCmd 1,279"})) << sim.log();
        // The first type supplies the reference, and the following two are compared with it.
        if (first.isEmpty())
            first = sent;
        EXPECT_EQ(sent, first);
        // The stored block rebuilt without a dialog shown gives the same bytes.
        I3C_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
        EXPECT_EQ(command(dlg), sent);
        // The types differ in the stored block even though the command bytes are the same.
        EXPECT_EQ(capture.triggerBlock().triggerType, type);
    }
    for (int type : {32, 49, 50})
        registerClauseTriggerEditor(type, nullptr);
}

} // namespace
