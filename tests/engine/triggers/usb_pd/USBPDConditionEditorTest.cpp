// The USB PD condition editor offscreen, through the condition that owns it:
// one table of forms, each with the view its header text selects, the
// offset labels of "Fix Pos.", the entries reported invalid, the 22-byte
// record it stores, and the same record and entries stored again from an
// editor restored from the block.
#include "engine/triggers/usb_pd/USBPD_TrigObj.h"
#include "widgets/triggers/usb_pd/USBPD_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <memory>

namespace {

using W = USBPD_TrigObjWidget;

// A condition built with its editor, as the dialog builds them.
struct Edited {
    // Owns the condition, and through it the editor; w is only a borrowed pointer and dies with o.
    std::unique_ptr<USBPD_TrigObj> o;
    W* w = nullptr;
    // The last state reported for each entry. An entry that never reported has no key, which is
    // different from one reported valid.
    QHash<QObject*, bool> errors;

    // The factory is shared by all conditions, so it is installed just for this construction and
    // removed at once. The signal is connected afterwards, so reports made during construction are
    // not recorded. The lambda holds this, so an Edited must stay where it was built.
    explicit Edited(int index) {
        W::install();
        o = std::make_unique<USBPD_TrigObj>(index, index);
        USBPD_TrigObj::setEditorFactory(nullptr);
        w = dynamic_cast<W*>(o->editor());
        QObject::connect(o.get(), &cTrigObj::sig_EditValueErr,
                         [this](QObject* e, bool err) { errors[e] = err; });
    }
    // Looks the entry up by object name and gives null for an unknown one, which type() would then
    // dereference; the names in the table must match exactly.
    QLineEdit* edit(const char* name) const { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void type(const char* name, const char* text) const { edit(name)->setText(QString::fromLatin1(text)); }
    // setChecked does not emit clicked, so the signal is sent by hand to reach handlers bound to a
    // user's click. It is sent even if the state did not change, as with fix(false, 10).
    void fix(bool checked, int offset) const {
        w->spOffset->setValue(offset);
        w->ckFixOfs->setChecked(checked);
        emit w->ckFixOfs->clicked(checked);
    }
    // Stores the condition into t and returns only its own record, found by its index. The
    // caller's block stays filled, which the read-back in the test relies on.
    QByteArray record(TRIG& t) const {
        o->encode(true, &t);
        return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kUSBPDCondOffset +
                              kUSBPDCondSize * o->index(),
                          kUSBPDCondSize)
            .toHex();
    }
};

// One form to fill in and everything expected of it. labels also acts as a switch: a non-null text
// means that "Fix Pos." is checked.
struct EditorCase {
    const char* name;
    std::function<void(const Edited&)> act;
    bool extended;      // gbData and the extended header shown, gbDatObj hidden
    const char* labels; // the four offset labels with "Fix Pos." checked; null: hidden
    QList<const char*> invalid;
    QList<const char*> valid; // entries reported valid (hidden ones among them)
    const char* record;       // 22 bytes in hex, blanks ignored; null: not stored
    int dataObject;
};

// toHex writes lower-case digits, so the records in the table have to be lower case too.
QByteArray hex(const char* text) {
    return QByteArray(text).replace(' ', "");
}

// In a record the 16-bit fields are stored low byte first and the four data bytes in reading
// order: 1234h becomes 3412, 12345678h stays 12345678. Each X clears its mask bits, so 0XXXh gives
// value 0000 and mask F000, stored as 00f0.
const EditorCase kCases[] = {
    {"cleared form: Any, every mask 0, data object 0",
     [](const Edited&) {},
     false,
     nullptr,
     {},
     {"leMsgHeader", "leExtMsgHeader", "leDatObj", "edData_Value1"},
     "0040 0000 0000 0000 0000 0000 0000 00000000 00000000",
     0},
    {"XXXXh, data object 2, XXXXXX12h: offset 8, kind 4",
     [](const Edited& e) {
         // The data object is stored as a byte offset, 2 * 4 = 8, in the first byte, and kind 4 in
         // the high half of the second.
         e.w->cbSOPType->setCurrentIndex(1);
         e.w->spDatObjOfs->setValue(2);
         e.type("leDatObj", "XXXXXX12h");
     },
     false,
     nullptr,
     {},
     {"leDatObj"},
     "0840 0100 ffff 0000 0000 0000 0000 00000012 000000ff",
     2},
    {"0XXXh keeps the data-object view; the hidden extended header is stored",
     [](const Edited& e) {
         // The top bit of 0XXXh is compared as 0, so the view does not switch. Data object 7 gives
         // offset 7 * 4 = 28, or 1c.
         e.w->cbSOPType->setCurrentIndex(6);
         e.type("leMsgHeader", "0XXXh");
         e.type("leExtMsgHeader", "1234h");
         e.w->spDatObjOfs->setValue(7);
         e.type("leDatObj", "12345678h");
     },
     false,
     nullptr,
     {},
     {"leExtMsgHeader"},
     "1c40 3433 ffff 0000 00f0 3412 ffff 12345678 ffffffff",
     7},
    {"8XXXh, bytes 01h XXh XXh FFh fixed at 4: data bytes, kind 1",
     [](const Edited& e) {
         // Bytes 2 and 3 stay XXh, so their masks are 00 and only the outer two are compared.
         e.w->cbSOPType->setCurrentIndex(2);
         e.type("leMsgHeader", "8XXXh");
         e.type("edData_Value1", "01h");
         e.type("edData_Value4", "FFh");
         e.fix(true, 4);
     },
     true,
     "4 5 6 7",
     {},
     {"edData_Value1", "edData_Value4"},
     "0410 2200 ffff 0080 00f0 0000 0000 010000ff ff0000ff",
     0},
    {"binary Extended bit, Fix Pos. at 10: labels 10 to 13",
     [](const Edited& e) {
         // The binary form fixes a single bit, mask 8000, where 8XXXh fixes four, mask F000;
         // either is enough to select the extended view.
         e.w->cbSOPType->setCurrentIndex(7);
         e.type("leMsgHeader", "1XXXXXXXXXXXXXXXb");
         e.type("edData_Value2", "5Ah");
         e.fix(true, 10);
     },
     true,
     "10 11 12 13",
     {},
     {},
     "0a10 3230 ffff 0080 0080 0000 0000 005a0000 00ff0000",
     0},
    {"extended without Fix Pos.: offset 0 stored, the data object kept",
     [](const Edited& e) {
         // The leading digits missing from 1X0Xb count as zeros that are compared: value 08, mask
         // 11111010 = fa. The record's offset is 0, so the data object 3 expected after the
         // read-back has to come from elsewhere in the block.
         e.w->spDatObjOfs->setValue(3);
         e.type("leMsgHeader", "8000h");
         e.type("edData_Value1", "1X0Xb");
         e.fix(false, 10);
     },
     true,
     nullptr,
     {},
     {"edData_Value1"},
     "0010 0000 0000 0080 ffff 0000 0000 08000000 fa000000",
     3},
    {"invalid entries: the data object and the extended header are reported, a hidden data byte is not",
     [](const Edited& e) {
         // Each text has one digit too many: nine for 32 bits, five for 16, three for 8. The
         // extended header is reported although hidden, because it is stored in either view.
         e.type("leDatObj", "123456789h");
         e.type("leExtMsgHeader", "1FFFFh");
         e.type("edData_Value1", "1FFh");
     },
     false,
     nullptr,
     {"leDatObj", "leExtMsgHeader"},
     {"edData_Value1", "leMsgHeader"},
     nullptr,
     0},
    {"the same in the extended view: the data byte is reported, the hidden data object is not",
     [](const Edited& e) {
         // The header is typed last, so the change of view itself has to report the two earlier
         // entries anew, withdrawing one error and raising the other.
         e.type("leDatObj", "123456789h");
         e.type("edData_Value1", "1FFh");
         e.type("leMsgHeader", "8XXXh");
     },
     true,
     nullptr,
     {"edData_Value1"},
     {"leDatObj"},
     nullptr,
     0},
};

// The editor is never shown, so isVisible would be false throughout; isHidden tells what the
// editor itself has hidden. isEnabledTo likewise leaves out the state of gbData and its parents.
void expectView(const Edited& e, const EditorCase& c) {
    const W& w = *e.w;
    EXPECT_EQ(w.gbData->isHidden(), !c.extended);
    EXPECT_EQ(w.leExtMsgHeader->isHidden(), !c.extended);
    EXPECT_EQ(w.lbExtHdr->isHidden(), !c.extended);
    EXPECT_EQ(w.gbDatObj->isHidden(), c.extended);
    const bool fixed = c.labels != nullptr;
    QStringList labels;
    for (QLabel* l : w.lbD) {
        EXPECT_EQ(l->isHidden(), !fixed);
        labels << l->text();
    }
    if (fixed) {
        EXPECT_EQ(labels.join(QLatin1Char(' ')), QString::fromLatin1(c.labels));
    }
    EXPECT_EQ(w.spOffset->isEnabledTo(w.gbData), fixed);
    EXPECT_EQ(w.lbOffset->isEnabledTo(w.gbData), fixed);
    EXPECT_EQ(w.lbOffsetUnit->isEnabledTo(w.gbData), fixed);
}

TEST(USBPDConditionEditor, FormsStoreTheirRecordAndComeBackFromTheBlock) {
    {
        Edited e(0);
        EXPECT_EQ(e.w->objectName(), QStringLiteral("USBPD_TrigObjWidget"));
        EXPECT_EQ(e.w->size(), QSize(276, 350));
        ASSERT_EQ(e.w->cbSOPType->count(), 8);
        EXPECT_EQ(e.w->cbSOPType->itemText(4), QStringLiteral("SOP'_Debug"));
        EXPECT_EQ(e.w->lbExtHdr->text(), QStringLiteral("Extended Message Header "));
        EXPECT_EQ(e.w->spDatObjOfs->maximum(), 7);
        EXPECT_EQ(e.w->spOffset->maximum(), 257);
    }
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // An index other than 0 puts the record 5 * 22 = 110 bytes into the condition area, so
        // code that ignored the index would fail.
        const int index = 5;
        Edited e(index);
        e.w->clearFields();
        EXPECT_EQ(e.w->leMsgHeader->text(), QStringLiteral("XXXXh"));
        EXPECT_EQ(e.w->leDatObj->text(), QStringLiteral("XXXXXXXXh"));
        EXPECT_EQ(e.w->edData_Value[3]->text(), QStringLiteral("XXh"));
        c.act(e);
        expectView(e, c);
        for (const char* name : c.invalid) {
            EXPECT_TRUE(e.errors.value(e.edit(name), false)) << name;
            EXPECT_EQ(e.edit(name)->palette().color(QPalette::Text), QColor(255, 0, 0)) << name;
        }
        for (const char* name : c.valid) {
            // Checked first because a missing key would read as false below and pass for a valid
            // entry.
            ASSERT_TRUE(e.errors.contains(e.edit(name))) << name;
            EXPECT_FALSE(e.errors.value(e.edit(name))) << name;
        }
        if (!c.record)
            continue;
        TRIG t;
        initTriggerBlock(&t);
        // This call also fills t, so it has to come before the read-back.
        EXPECT_EQ(e.record(t), hex(c.record));
        EXPECT_EQ(e.o->dataObject, c.dataObject);

        // A condition read back from the block shows the same form and
        // stores the same record.
        Edited back(index);
        // Decoding fills only the condition; refreshEditor then carries its values into the
        // entries. No clearFields comes first, so the form shown rests on the block alone.
        back.o->encode(false, &t);
        back.o->refreshEditor();
        expectView(back, c);
        EXPECT_EQ(back.w->cbSOPType->currentIndex(), e.w->cbSOPType->currentIndex());
        EXPECT_EQ(back.w->spDatObjOfs->value(), c.dataObject);
        // key() gives null when no entry is stored as true, meaning that the restored form
        // reported no error.
        EXPECT_TRUE(back.errors.key(true) == nullptr);
        TRIG again;
        initTriggerBlock(&again);
        // A fresh block is used so that bytes left by the first encode cannot make the comparison
        // pass.
        EXPECT_EQ(back.record(again), hex(c.record));
    }
}

} // namespace
