// The BiSS-C condition editor offscreen: its entries stored into the 25-byte
// record byte for byte, blocks read back into it (mixed nibbles in binary,
// an ID or data size the lists cannot show), the groups CTS and the type of
// data open, and a type switch resetting what the new type does not use.
#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "widgets/triggers/bissc/BissC_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <memory>

namespace {

// The object under test paired with its editor. The pointer e is borrowed from o and is never
// deleted here; it stays null when editor() hands back some other widget class.
struct Condition {
    std::unique_ptr<BissC_TrigObj> o;
    BissC_TrigObjWidget* e = nullptr;
};

// Builds a condition with its editor already switched to the given type. The function returns a
// value, so it cannot use gtest's ASSERT macros; a failed cast comes back as a null e, which
// callers check with ASSERT_TRUE.
Condition makeCondition(int type = BissC_TrigObj::DataCDM) {
    BissC_TrigObjWidget::install();
    Condition c;
    c.o = std::make_unique<BissC_TrigObj>(0, 0);
    c.e = dynamic_cast<BissC_TrigObjWidget*>(c.o->editor());
    // The type goes into the object first. applyDataType() takes no argument, so the editor has to
    // be told separately once the type is stored.
    c.o->setDataType(type);
    if (c.e)
        c.e->applyDataType();
    return c;
}

// Copies just the condition's bytes out of the trigger block, so a comparison ignores the rest of
// the block.
QByteArray recordOf(const TRIG& t) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes() + kBissCCondOffset), kBissCCondSize);
}

// Each expected record is split as the bytes lie: one leading byte, frame value and frame mask
// (two bytes each, low byte first), IDL value and mask, the bypass count, a byte with the bypass
// flag in bit 7 and the data size in its low bits, then eight data values and eight data masks.
TEST(BissCConditionEditor, EntriesStoreTheRecordByteForByte) {
    const struct {
        const char* name;
        int type;
        int cts;
        const char* ids;
        // An index into the list, not the command itself: 0 is don't care and n stands for n - 1,
        // so 3 selects 02h.
        int cmd;
        const char* idl;
        int size;
        const char* data; // eight edits, space separated
        bool bypass;
        int count;
        quint8 fill; // the record's bytes before
        // Hex of the whole record. For IDS 5Ah, 5Ah << 2 gives 0168h, stored as 68 01; its mask
        // 03FCh plus bit 15 for a CTS that matters gives 83FCh, stored as fc 83. For ADR 7Fh with
        // ID 03h the value is 8000h | 3 << 7 | 7Fh = 81FFh, stored as ff 81.
        const char* record;
    } cases[] = {
        {"command IDS 5Ah, CMD don't care", 0, 1, "5Ah", 0, "XXh", 0, "", false, 0, 0x00,
         "00"
         "6801"
         "fc83"
         "0000"
         "00"
         "00"
         "0000000000000000"
         "0000000000000000"},
        {"command IDS 5Ah, CMD 02h, CTS don't care", 0, 0, "5Ah", 3, "XXh", 0, "", false, 0, 0x00,
         "00"
         "6a01"
         "ff03"
         "0000"
         "00"
         "00"
         "0000000000000000"
         "0000000000000000"},
        {"register ADR 7Fh, ID 03h, two bytes, bypass 10", 0, 2, "7Fh", 4, "XXh", 2,
         "12h 3Xh 44h 44h 44h 44h 44h 44h", true, 10, 0x00,
         "00"
         "ff81"
         "ff83"
         "0000"
         "0a"
         "82"
         "1230000000000000"
         "fff0000000000000"},
        {"register ADR 7Fh, ID don't care", 0, 2, "7Fh", 0, "XXh", 0, "", false, 0, 0x00,
         "00"
         "7f80"
         "7f80"
         "0000"
         "00"
         "00"
         "0000000000000000"
         "0000000000000000"},
        {"CDS IDL and eight bytes, bypass 244", 1, 0, "XXh", 0, "A5h", 8, "01h 02h 03h 04h 05h 06h 07h 08h",
         true, 244, 0x00,
         "00"
         "0000"
         "0000"
         "a5ff"
         "f4"
         "88"
         "0102030405060708"
         "ffffffffffffffff"},
        {"data size 3 clears bytes 4 to 8", 1, 0, "XXh", 0, "1Xh", 3, "11h 22h 33h 44h 55h 66h 77h 88h",
         false, 0, 0x00,
         "00"
         "0000"
         "0000"
         "10f0"
         "00"
         "03"
         "1122330000000000"
         "ffffff0000000000"},
        {"bypass off stores no count", 1, 0, "XXh", 0, "XXh", 0, "", false, 50, 0x00,
         "00"
         "0000"
         "0000"
         "0000"
         "00"
         "00"
         "0000000000000000"
         "0000000000000000"},
        {"bits no field names are kept", 0, 1, "5Ah", 0, "XXh", 0, "", false, 0, 0xFF,
         "3f"
         "687d"
         "fcff"
         "0000"
         "00"
         "70"
         "0000000000000000"
         "0000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Condition k = makeCondition(c.type);
        ASSERT_TRUE(k.e);
        BissC_TrigObjWidget& e = *k.e;
        // CTS comes before CMD because it decides which list cbCMD offers: five items for
        // commands, eight for register communication.
        e.cbCTS->setCurrentIndex(c.cts);
        e.leIDS->setText(QString::fromLatin1(c.ids));
        e.cbCMD->setCurrentIndex(c.cmd);
        e.leIDL->setText(QString::fromLatin1(c.idl));
        e.cbDataSize->setCurrentIndex(c.size);
        // Skipping empty parts makes an empty string yield no entries, so the data edits stay
        // untouched; otherwise it would yield one empty text for the first edit.
        const QStringList data = QString::fromLatin1(c.data).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int j = 0; j < data.size(); ++j)
            e.dataEdits[j]->setText(data[j]);
        e.cbByPass->setChecked(c.bypass);
        e.spBypass->setValue(c.count);
        TRIG t;
        initTriggerBlock(&t);
        // Prefilling shows which bits the store leaves alone. With FFh the frame value reads back
        // as 7D68h: bits 10 to 14 survive, while bit 15 is cleared and the low ten bits become
        // 0168h.
        memset(t.bytes() + kBissCCondOffset, c.fill, kBissCCondSize);
        ASSERT_TRUE(k.o->encode(true, &t));
        EXPECT_EQ(recordOf(t).toHex(), QByteArray(c.record));
        // The type of data is stored at byte 112 of the block, outside the bytes that recordOf()
        // returns.
        EXPECT_EQ(t.bytes()[112], c.type);
        // The count stays in the condition until the next store.
        EXPECT_EQ(k.o->bypassCount, c.count);
    }
}

TEST(BissCConditionEditor, BlocksReadBackIntoTheEditor) {
    const struct {
        const char* name;
        // Commands keep IDS above a two-bit CMD; register communication keeps a three-bit ID above
        // a seven-bit ADR. A mask of FCh over A0h leaves the last two bits open within one nibble,
        // which a hex digit cannot show, so the text turns to binary: 101000XXb.
        quint16 value, mask;
        quint8 ctsValue, ctsCare;
        const char* ids;
        int cmd;
        const char* cmdText;
    } cases[] = {
        {"IDS with mixed nibbles", 0xA0 << 2, 0xFC << 2, 0, 1, "101000XXb", 0, "Don't care(Xh)"},
        {"IDS and CMD", 0x5A << 2 | 2, 0x3FF, 0, 0, "5Ah", 3, "02h"},
        {"ADR with mixed nibbles, ID 6", 6 << 7 | 0x05, 0x380 | 0x07, 1, 1, "XXXX101b", 7, "06h"},
        {"ID 7 has no item", 7 << 7 | 0x7F, 0x3FF, 1, 1, "7Fh", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Condition k = makeCondition();
        ASSERT_TRUE(k.e);
        BissC_TrigObj& o = *k.o;
        // The fields are set directly, without going through a block, so this part checks only the
        // path from the object to the widgets.
        o.frameValue = c.value;
        o.frameMask = c.mask;
        o.ctsValue = c.ctsValue;
        o.ctsCare = c.ctsCare;
        o.refreshEditor();
        const BissC_TrigObjWidget& e = *k.e;
        EXPECT_EQ(e.cbCTS->currentIndex(), c.ctsCare ? c.ctsValue + 1 : 0);
        EXPECT_EQ(e.leIDS->text(), QString::fromLatin1(c.ids));
        // ID 7 would need index 8, but the register list ends at index 7 (06h), so the selection
        // becomes -1 with an empty text.
        EXPECT_EQ(e.cbCMD->currentIndex(), c.cmd);
        EXPECT_EQ(e.cbCMD->currentText(), QString::fromLatin1(c.cmdText));
        EXPECT_EQ(e.lbIDS->text(), c.ctsValue ? QStringLiteral("ADR") : QStringLiteral("IDS"));
        EXPECT_EQ(e.cbCMD->count(), c.ctsValue ? 8 : 5);
    }

    // A data size of 15 in a block: eight bytes, all of them open.
    TRIG t;
    initTriggerBlock(&t);
    quint8* r = t.bytes() + kBissCCondOffset;
    // Bit 7 turns the bypass on and the low four bits give size 15, beyond the list's last entry
    // of 8.
    r[8] = 0x8F;
    r[7] = 9;
    r[9] = 0x3C;
    r[17] = 0xFF;
    t.bytes()[112] = 1;
    Condition k = makeCondition();
    // Passing false reads the block into the object; the widgets follow only with refreshEditor().
    // The CDS type from byte 112 replaces the CDM that makeCondition() set, as the group checks
    // below confirm.
    ASSERT_TRUE(k.o->encode(false, &t));
    k.o->refreshEditor();
    const BissC_TrigObjWidget& e = *k.e;
    EXPECT_EQ(e.cbDataSize->currentIndex(), 8);
    EXPECT_EQ(e.dataEdits[0]->text(), QStringLiteral("3Ch"));
    EXPECT_EQ(e.dataEdits[1]->text(), QStringLiteral("XXh"));
    // isEnabledTo() tests each edit's own state up to the group box, whatever the state of the
    // group or its parents.
    for (QLineEdit* d : e.dataEdits)
        EXPECT_TRUE(d->isEnabledTo(e.gbDataHex));
    EXPECT_TRUE(e.cbByPass->isChecked());
    EXPECT_EQ(e.spBypass->value(), 9);
    EXPECT_TRUE(e.gbIDL->isEnabled());
    EXPECT_FALSE(e.gbCommands->isEnabled());
}

TEST(BissCConditionEditor, CtsAndTypeOfDataOpenTheirGroups) {
    Condition k = makeCondition();
    ASSERT_TRUE(k.e);
    BissC_TrigObjWidget& e = *k.e;
    // CDM commands: no IDL, bypass or data.
    EXPECT_FALSE(e.gbIDL->isEnabled());
    EXPECT_FALSE(e.gbDataHex->isEnabled());
    EXPECT_FALSE(e.cbByPass->isEnabled());
    // Index 2 is register communication, the one CDM choice here that opens data and bypass.
    e.cbCTS->setCurrentIndex(2);
    EXPECT_EQ(e.gbCommands->title(), QStringLiteral("Register Communication"));
    EXPECT_EQ(e.lbCMD->text(), QStringLiteral("ID"));
    EXPECT_EQ(e.cbCMD->itemText(7), QStringLiteral("06h"));
    // The don't care item carries -1 as its data, which keeps it apart from the real ID 0.
    EXPECT_EQ(e.cbCMD->itemData(0).toInt(), -1);
    EXPECT_TRUE(e.gbDataHex->isEnabled());
    EXPECT_TRUE(e.cbByPass->isEnabled());
    EXPECT_FALSE(e.spBypass->isEnabled());
    // click() has no effect on a disabled check box, so this step relies on the CTS change above
    // having enabled it.
    e.cbByPass->click();
    EXPECT_TRUE(e.spBypass->isEnabled());
    EXPECT_TRUE(e.lbBypass->isEnabled());
    e.cbDataSize->setCurrentIndex(3);
    for (int j = 0; j < BissC_TrigObjWidget::kDataEdits; ++j)
        EXPECT_EQ(e.dataEdits[j]->isEnabled(), j < 3) << j;

    // Register communication with data, then CDS: CTS, IDS and CMD reset,
    // the data kept.
    e.leIDS->setText(QStringLiteral("12h"));
    e.cbCMD->setCurrentIndex(2);
    e.dataEdits[0]->setText(QStringLiteral("ABh"));
    // CDS has no use for CTS, IDS and CMD, so they fall back to don't care, while the data edits
    // survive because both modes use them.
    k.o->setDataType(BissC_TrigObj::DataCDS);
    e.applyDataType();
    EXPECT_EQ(e.cbCTS->currentIndex(), 0);
    EXPECT_EQ(e.leIDS->text(), QStringLiteral("XXh"));
    EXPECT_EQ(e.cbCMD->currentIndex(), 0);
    EXPECT_FALSE(e.gbCTS->isEnabled());
    EXPECT_FALSE(e.gbCommands->isEnabled());
    EXPECT_TRUE(e.gbIDL->isEnabled());
    EXPECT_TRUE(e.gbDataHex->isEnabled());
    EXPECT_EQ(e.dataEdits[0]->text(), QStringLiteral("ABh"));

    // Back to CDM: IDL and every data edit reset.
    e.leIDL->setText(QStringLiteral("5Xh"));
    // The type is normalized on the way in: 7 is stored as DataCDM. CTS was reset by the switch to
    // CDS, so the data group closes again too.
    k.o->setDataType(7); // anything but CDS is CDM
    EXPECT_EQ(k.o->dataType, BissC_TrigObj::DataCDM);
    e.applyDataType();
    EXPECT_EQ(e.leIDL->text(), QStringLiteral("XXh"));
    for (QLineEdit* d : e.dataEdits)
        EXPECT_EQ(d->text(), QStringLiteral("XXh"));
    EXPECT_FALSE(e.gbIDL->isEnabled());
    EXPECT_TRUE(e.gbCTS->isEnabled());
    EXPECT_FALSE(e.gbDataHex->isEnabled());

    // Clear: the editor as new.
    e.cbCTS->setCurrentIndex(2);
    e.spBypass->setValue(30);
    // Clearing must reach both sides: the widgets return to their defaults and the object no
    // longer reports a condition as set.
    k.o->clearEditor();
    EXPECT_EQ(e.cbCTS->currentIndex(), 0);
    EXPECT_EQ(e.spBypass->value(), 0);
    EXPECT_FALSE(e.cbByPass->isChecked());
    EXPECT_EQ(e.cbDataSize->currentIndex(), 0);
    EXPECT_FALSE(k.o->isSet());
}

} // namespace
