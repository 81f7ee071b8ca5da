// The 10BASE-T1S condition editor offscreen, through the condition that owns
// it: texts typed into the form reach the 52-byte record byte-exact, invalid
// texts are marked and reported, the offset relabels the data bytes, the
// data type switches the data group, and a stored condition comes back as
// texts.
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using W = XBaseT1S_TrigObjWidget;

// The data type is kept beside the record, one byte per condition: condition i has its byte at 129
// + i, so condition 2 is checked at 131 and condition 1 at 130.
constexpr int kTypeAt = 129;

// A condition built with its editor, as the dialogs build them.
struct Edited {
    // The condition owns its editor; w is a plain pointer into it and is valid as long as o lives.
    std::unique_ptr<XBaseT1S_TrigObj> o;
    W* w = nullptr;
    // The last state reported for a field. A field without an entry has never been reported, which
    // is different from one reported as valid.
    QHash<QObject*, bool> errors;

    // The order matters: install() has to come before the condition is built, and the factory is
    // reset before editor() is read, so the editor must already come from the constructor.
    // Resetting it also keeps later tests free of editors they did not ask for. The signal handler
    // holds this, so an Edited has to stay where it was built. If the cast fails w stays null,
    // hence the ASSERT_TRUE(e.w) at the start of the tests.
    explicit Edited(int index) {
        W::install();
        o = std::make_unique<XBaseT1S_TrigObj>(index, index);
        XBaseT1S_TrigObj::setEditorFactory(nullptr);
        w = dynamic_cast<W*>(o->editor());
        QObject::connect(o.get(), &cTrigObj::sig_EditValueErr,
                         [this](QObject* e, bool err) { errors[e] = err; });
    }
    QLineEdit* edit(const char* name) const { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // setText() emits textChanged but not textEdited, so the form's checks have to work from the
    // former. The name must exist in the form, because the pointer is used without a test.
    void type(const char* name, const char* text) const { edit(name)->setText(QString::fromLatin1(text)); }
    // setChecked() emits toggled but never clicked, which Qt keeps for user activation, so clicked
    // is emitted by hand. Unlike click(), this sets a given state instead of flipping the present
    // one.
    void clickOffset(bool checked) const {
        w->cbOffset->setChecked(checked);
        emit w->cbOffset->clicked(checked);
    }
    QString label(int k) const { return w->findChild<QLabel*>(QStringLiteral("label_D%1").arg(k))->text(); }
    // Stores the condition into t first and then copies its 52 bytes out; index 2 starts 104 bytes
    // after kT1SCondOffset. The caller's block is changed by the call, so bytes beside the record,
    // such as the data type, can be checked afterwards.
    QByteArray record(TRIG& t) const {
        o->encode(true, &t);
        return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kT1SCondOffset +
                              kT1SCondSize * o->index(),
                          kT1SCondSize);
    }
};

// One run of the form: act works on a freshly cleared editor, and the remaining members are what
// must be seen afterwards. Fields not named in invalid must have been reported as valid.
struct EditorCase {
    const char* name;
    std::function<void(const Edited&)> act;
    const char* record; // 52 bytes in hex, blanks ignored; null: not stored
    int type;
    QList<const char*> invalid;
    const char* byte1Label;
    bool raw; // the raw data group shows, the Offset box is enabled
};

// The groups follow the record: bytes 0-2, two reserved bytes, destination and mask, source and
// mask, Ethertype and mask, offset low byte, offset high bits with the flag, mask count, eight
// data bytes, eight masks.
const char* const kZeroRecord =
    "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 00 00 00"
    " 0000000000000000 0000000000000000";

const EditorCase kCases[] = {
    {"cleared form: every mask 0, raw data, no offset",
     [](const Edited&) {},
     kZeroRecord,
     0,
     {},
     "Byte 1",
     true},
    {"hex, binary and emptied texts",
     [](const Edited& e) {
         e.type("in_DA1", "12h");
         // Short binary texts are filled with compared zeros on the left: 1X0X becomes 00001X0X,
         // which gives value 08 and mask 1111 1010 = FA.
         e.type("in_DA2", "1X0Xb");
         e.type("in_DA6", "xxh");
         e.type("in_SA1", "3Xh");
         // An emptied field counts as don't care: value 0 and mask 0, the same as XXh.
         e.type("in_SA2", "");
         e.type("in_ET1", "88h");
         e.type("in_ET2", "b5H");
         e.type("Input_D1", "255");
         e.type("Input_D2", "");
         // Reads as 00000X1X, so value 02 and mask FA. With D1 compared and D2 empty, two masks
         // are non-zero and the count byte is 02.
         e.type("Input_D3", "0X1Xb");
     },
     "000000 0000 120800000000 FFFA00000000 300000000000 F00000000000 88B5 FFFF 00 00 02"
     " FF00020000000000 FF00FA0000000000",
     0,
     {},
     "Byte 1",
     true},
    {"Offset checked at 100 relabels the bytes and sets the flag",
     [](const Edited& e) {
         // 100 is 0x64 in byte +33, and the checked box adds bit 7 of +34, hence 64 80. The first
         // data byte is then labelled 100 + 1.
         e.w->spOfs->setValue(100);
         e.clickOffset(true);
     },
     "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 64 80 00"
     " 0000000000000000 0000000000000000",
     0,
     {},
     "Byte 101",
     true},
    {"Offset unchecked again: labels from 1, the value kept, the flag clear",
     [](const Edited& e) {
         e.w->spOfs->setValue(100);
         e.clickOffset(true);
         e.clickOffset(false);
     },
     "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 64 00 00"
     " 0000000000000000 0000000000000000",
     0,
     {},
     "Byte 1",
     true},
    {"IPv4: decimal source, don't-care destination, offset 12 forced",
     [](const Edited& e) {
         e.w->spOfs->setValue(100);
         e.clickOffset(true);
         // The IPv4 type stores its own offset, 12 (0C) with the flag set, whatever the box holds.
         // The box keeps its 100, so the hidden raw labels still start at 101.
         e.w->cbDataType->setCurrentIndex(1);
         e.type("Input_D1_IP", "192");
         e.type("Input_D2_IP", "168");
         e.type("Input_D3_IP", "1");
         e.type("Input_D4_IP", "10");
         // These four masks become 0, so the count is 4. Left alone, the cleared IPv4 fields
         // compare against 0 with full masks, which gives the count of 8 in the next case.
         for (const char* n : {"Input_D5_IP", "Input_D6_IP", "Input_D7_IP", "Input_D8_IP"})
             e.type(n, "XXh");
         e.type("Input_D1", "77h"); // the hidden raw bytes are not taken
     },
     "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 0C 80 04"
     " C0A8010A00000000 FFFFFFFF00000000",
     1,
     {},
     "Byte 101",
     false},
    {"IPv4 from a cleared form compares 0.0.0.0 twice",
     [](const Edited& e) { e.w->cbDataType->setCurrentIndex(1); },
     "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 0C 80 08"
     " 0000000000000000 FFFFFFFFFFFFFFFF",
     1,
     {},
     "Byte 1",
     false},
    {"back to raw data: the raw bytes and the box's offset again",
     [](const Edited& e) {
         e.w->cbDataType->setCurrentIndex(1);
         e.type("Input_D1_IP", "192");
         // The 192 typed for IPv4 must not leak into the raw bytes: the record holds 5A alone, and
         // the offset and flag return to the unchecked box's 0.
         e.w->cbDataType->setCurrentIndex(0);
         e.type("Input_D1", "5Ah");
     },
     "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 00 00 01"
     " 5A00000000000000 FF00000000000000",
     0,
     {},
     "Byte 1",
     true},
    {"too wide and stray texts turn red, the hidden IPv4 bytes too",
     [](const Edited& e) {
         // Each text breaks a different limit: 1FFh and 256 exceed a byte, g is no hex digit or
         // suffix, and 1X0X1X0X1b has nine binary digits.
         e.type("in_DA6", "1FFh");
         e.type("in_SA1", "256");
         e.type("in_ET1", "12g");
         e.type("Input_D8", "1X0X1X0X1b");
         e.type("Input_D2_IP", "300");
         e.type("in_DA1", "1FFh");
         // The second text has to withdraw the error raised by the first, so in_DA1 is absent from
         // the expected list.
         e.type("in_DA1", "FFh"); // corrected
     },
     nullptr,
     0,
     {"in_DA6", "in_SA1", "in_ET1", "Input_D8", "Input_D2_IP"},
     "Byte 1",
     true},
};

// A spin box has a line edit of its own, which the recursive findChildren() also returns. It is
// left out by its parent, leaving 6 + 6 address, 2 Ethertype, 8 raw and 8 IPv4 fields = 30.
QList<QLineEdit*> watchedEdits(const W* w) {
    QList<QLineEdit*> all;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->parent() != w->spOfs)
            all << e;
    return all;
}

TEST(T1SConditionEditor, FormIntoTheRecord) {
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Edited e(2);
        ASSERT_TRUE(e.w);
        // Runs after the signal is connected and makes the editor report every field once; the
        // case with an empty act relies on this for all 30 entries.
        e.o->clearEditor();
        c.act(e);
        const QList<QLineEdit*> edits = watchedEdits(e.w);
        ASSERT_EQ(edits.size(), 30);
        for (QLineEdit* edit : edits) {
            SCOPED_TRACE(edit->objectName().toStdString());
            const bool invalid = std::any_of(c.invalid.begin(), c.invalid.end(), [&](const char* n) {
                return edit->objectName() == QLatin1String(n);
            });
            // Checked before the value, because value() returns false for a missing key and a
            // field never reported would pass as valid.
            ASSERT_TRUE(e.errors.contains(edit));
            EXPECT_EQ(e.errors.value(edit), invalid);
            EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text),
                      invalid ? cEditValueChecker::errorColour() : cEditValueChecker::normalColour());
        }
        EXPECT_EQ(e.label(1), QString::fromLatin1(c.byte1Label));
        // mid(5) drops "Byte ", so with offset 100 this compares 108 with 101 + 7.
        EXPECT_EQ(e.label(8).mid(5).toInt(), e.label(1).mid(5).toInt() + 7);
        // isHidden() tells whether the group itself was hidden. The form is never shown here, so
        // isVisible() would be false for both groups.
        EXPECT_EQ(!e.w->gbRaw->isHidden(), c.raw);
        EXPECT_EQ(!e.w->gbIPv4->isHidden(), !c.raw);
        EXPECT_EQ(e.w->cbOffset->isEnabled(), c.raw);
        if (!c.record)
            continue;
        TRIG t;
        initTriggerBlock(&t);
        // record() fills t, so this must run before the type byte is read from the same block.
        EXPECT_EQ(e.record(t).toHex(' '), QByteArray::fromHex(c.record).toHex(' '));
        EXPECT_EQ(t.bytes()[kTypeAt + 2], c.type);
    }
}

TEST(T1SConditionEditor, FormShape) {
    Edited e(0);
    ASSERT_TRUE(e.w);
    EXPECT_EQ(e.w->objectName(), "XBaseT1S_TrigObjWidget");
    EXPECT_EQ(e.w->windowTitle(), "Form");
    EXPECT_EQ(e.w->size(), QSize(670, 377));
    EXPECT_TRUE(e.w->isHidden()); // until a dialog places it
    ASSERT_EQ(e.w->cbDataType->count(), 2);
    EXPECT_EQ(e.w->cbDataType->itemText(0), "Raw Data");
    EXPECT_EQ(e.w->cbDataType->itemText(1), "IPv4 ");
    EXPECT_TRUE(e.w->cbOffset->isCheckable());
    EXPECT_FALSE(e.w->cbOffset->isChecked());
    // The spin box clamps to its maximum; 1499 is 0x5DB and fits the 11 offset bits of the record.
    e.w->spOfs->setValue(5000);
    EXPECT_EQ(e.w->spOfs->value(), 1499);
    // Tab order: the addresses, the Ethertype, then the data bytes.
    EXPECT_EQ(e.edit("in_DA6")->nextInFocusChain(), e.edit("in_SA1"));
    EXPECT_EQ(e.edit("in_ET2")->nextInFocusChain(), e.edit("Input_D1"));
    EXPECT_EQ(e.edit("Input_D8")->nextInFocusChain(), e.edit("Input_D1_IP"));
}

// A stored condition shown in the form: decoded from a block, then
// refreshed, one after the other in the same editor.
TEST(T1SConditionEditor, StoredConditionAsTexts) {
    Edited e(1);
    ASSERT_TRUE(e.w);
    e.o->clearEditor();
    // Puts the texts into the place of condition 1 in a fresh block, decodes them into the object
    // and then copies the object into the form. Without refreshEditor() the form would keep its
    // former texts. The record must be the full 52 bytes, as its own length decides how much is
    // copied.
    const auto load = [&](const char* record, quint8 type) {
        TRIG t;
        initTriggerBlock(&t);
        const QByteArray r = QByteArray::fromHex(record);
        std::memcpy(t.bytes() + kT1SCondOffset + kT1SCondSize, r.constData(), size_t(r.size()));
        t.bytes()[kTypeAt + 1] = type;
        e.o->encode(false, &t);
        e.o->refreshEditor();
    };
    const auto text = [&](const char* name) { return e.edit(name)->text(); };

    // Raw data at offset 1499.
    load("000000 0000 AB0000000000 FF0000000000 000000000000 000000000000 0800 FF00 DB 85 04"
         " 1200300800000000 FF00F0FA00000000",
         0);
    EXPECT_EQ(text("in_DA1"), "ABh");
    EXPECT_EQ(text("in_DA2"), "XXh");
    EXPECT_EQ(text("in_ET1"), "08h");
    EXPECT_EQ(text("in_ET2"), "XXh");
    EXPECT_EQ(text("Input_D1"), "12h");
    EXPECT_EQ(text("Input_D2"), "XXh");
    EXPECT_EQ(text("Input_D3"), "3Xh");
    // Value 08 with mask FA frees bits 2 and 0 only. No hex digit can express half-free nibbles,
    // so the text is binary.
    EXPECT_EQ(text("Input_D4"), "00001X0Xb");
    EXPECT_EQ(text("Input_D1_IP"), "18"); // fully compared: decimal
    EXPECT_EQ(text("Input_D3_IP"), "3Xh");
    EXPECT_TRUE(e.w->cbOffset->isChecked());
    EXPECT_TRUE(e.w->cbOffset->isEnabled());
    EXPECT_TRUE(e.w->spOfs->isEnabled());
    // DB + 256 * (85 & 7) = 219 + 1280 = 1499; bit 7 of 85 is what checks the box.
    EXPECT_EQ(e.w->spOfs->value(), 1499);
    EXPECT_EQ(e.label(1), "Byte 1500");
    EXPECT_FALSE(e.w->gbRaw->isHidden());

    // IPv4 reopens with the Offset box disabled although raw data showed.
    load("000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 0C 80 05"
         " C0C0A8010A000000 FFF0FFFFFF000000",
         1);
    EXPECT_EQ(e.w->cbDataType->currentIndex(), 1);
    EXPECT_FALSE(e.w->cbOffset->isEnabled());
    EXPECT_TRUE(e.w->gbRaw->isHidden());
    EXPECT_FALSE(e.w->gbIPv4->isHidden());
    EXPECT_EQ(text("Input_D1_IP"), "192");
    EXPECT_EQ(text("Input_D2_IP"), "CXh");
    EXPECT_EQ(text("Input_D5_IP"), "10");
    EXPECT_EQ(text("Input_D6_IP"), "XXh");
    // The raw fields are filled from the same bytes even while their group is hidden.
    EXPECT_EQ(text("Input_D2"), "CXh");
    for (QLineEdit* edit : watchedEdits(e.w))
        EXPECT_FALSE(e.errors.value(edit)) << edit->objectName().toStdString();

    // Raw data without an offset: the box unchecked, the labels from 1, and
    // the stored offset kept for the next store rather than the last one
    // shown.
    const char* const unused =
        "000000 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 21 00 00"
        " 0000000000000000 0000000000000000";
    load(unused, 0);
    EXPECT_TRUE(e.w->cbOffset->isEnabled());
    EXPECT_FALSE(e.w->cbOffset->isChecked());
    EXPECT_EQ(e.label(1), "Byte 1");
    EXPECT_FALSE(e.w->gbRaw->isHidden());
    TRIG t;
    initTriggerBlock(&t);
    // The box takes the stored 33 although the flag is clear; otherwise the 12 from the IPv4
    // condition before it would be written back.
    EXPECT_EQ(e.w->spOfs->value(), 0x21);
    EXPECT_EQ(e.record(t).toHex(' '), QByteArray::fromHex(unused).toHex(' '));
}

// Decoding changes the object and leaves the form alone, and a later store takes its values from
// the form. The 99 read from the block therefore gives way to the 12h typed earlier.
TEST(T1SConditionEditor, EncodeWithoutRefreshWritesTheForm) {
    Edited e(0);
    ASSERT_TRUE(e.w);
    e.o->clearEditor();
    e.type("in_DA1", "12h");
    TRIG stored;
    initTriggerBlock(&stored);
    quint8* r = stored.bytes() + kT1SCondOffset;
    r[5] = 0x99;  // destination byte 1
    r[11] = 0xFF; // its mask
    // The offset flag and offset bit 8. Both must be gone after the store, since the form has no
    // offset.
    r[34] = 0x80 | 1;
    stored.bytes()[kTypeAt] = 1;
    e.o->encode(false, &stored);
    // Shows that the decode did reach the object, so the old form values below are not the result
    // of a decode that did nothing.
    EXPECT_EQ(e.o->ucDA[0], 0x99);
    EXPECT_EQ(e.o->ucDataType, 1);
    EXPECT_EQ(e.record(stored).toHex(' '),
              QByteArray::fromHex("000000 0000 120000000000 FF0000000000 000000000000 000000000000 0000 0000"
                                  " 00 00 00 0000000000000000 0000000000000000")
                  .toHex(' '));
    // The type byte follows the form as well: the 1 set above turns into raw data, 0.
    EXPECT_EQ(stored.bytes()[kTypeAt], 0);
}

} // namespace
