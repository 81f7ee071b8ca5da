// The USB 1.1 condition editor offscreen: the address comparison of every
// operator over any bit count, and one table of forms through the condition
// that owns the editor, each with its address labels, the offset labels,
// the fields it stores, and the texts an editor restored from them shows.
#include "engine/triggers/usb11/USB11_TrigObj.h"
#include "widgets/triggers/usb11/USB11_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <memory>

namespace {

using W = USB11_TrigObjWidget;

// The operator index runs =, !=, >=, <=, In Range, Not In Range. Odd indexes set invert. Up to
// index 3 limit is the mask of the first text and the second text is ignored; for 4 and 5 it is
// the upper bound.
TEST(USB11ConditionEditor, ParseAddressConditionOverAnyBitCount) {
    // An X digit gives zeros in both value and mask: 1Xh over 8 bits is 0x10 with mask 0xF0, and
    // 1X0X1b is 0x11 with mask 0x15. The mask stays within the bit count, so 7Fh over 7 bits gives
    // 0x7F.
    const struct {
        int op, bits;
        const char *first, *second;
        quint32 value, limit;
        bool invert;
    } cases[] = {
        {0, 8, "12h", "XXh", 0x12, 0xFF, false},
        {1, 8, "12h", "34h", 0x12, 0xFF, true},
        {2, 8, "1Xh", "34h", 0x10, 0xF0, false},
        {3, 8, "1Xh", "34h", 0x10, 0xF0, true},
        {4, 8, "0Ah", "14h", 0x0A, 0x14, false},
        {5, 8, "0Ah", "14h", 0x0A, 0x14, true},
        {0, 8, "XXh", "XXh", 0x00, 0x00, false},
        {0, 7, "7Fh", "XXh", 0x7F, 0x7F, false},
        {0, 5, "1X0X1b", "XXh", 0x11, 0x15, false},
        {4, 5, "03h", "1Eh", 0x03, 0x1E, false},
        {1, 5, "1Fh", "XXh", 0x1F, 0x1F, true},
        // An operator outside the list compares as "=".
        {9, 8, "5Xh", "14h", 0x50, 0xF0, false},
        {-1, 8, "12h", "14h", 0x12, 0xFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.bits << " " << c.first << " " << c.second);
        const W::AddressCondition a = W::parseAddressCondition(c.op, c.bits, QString::fromLatin1(c.first),
                                                               QString::fromLatin1(c.second));
        EXPECT_EQ(a.value, c.value);
        EXPECT_EQ(a.limit, c.limit);
        EXPECT_EQ(a.invert, c.invert);
        EXPECT_FALSE(a.fourth);
    }
}

// A condition built with its editor, as the dialog builds them.
struct Edited {
    // The condition owns the editor and w only points to it, so w is valid just as long as o
    // lives.
    std::unique_ptr<USB11_TrigObj> o;
    W* w = nullptr;
    QHash<QObject*, bool> errors;

    explicit Edited(int index) {
        // The factory has to be installed before the condition is constructed and is removed
        // straight after, so that conditions built by later tests do not pick it up.
        W::install();
        o = std::make_unique<USB11_TrigObj>(index, index);
        USB11_TrigObj::setEditorFactory(nullptr);
        // Yields null if the condition has some other editor or none, which the form test asserts
        // against before using w.
        w = dynamic_cast<W*>(o->editor());
        // The slot keeps the latest error state of each edit. It captures this, so an Edited must
        // stay where it was constructed.
        QObject::connect(o.get(), &cTrigObj::sig_EditValueErr,
                         [this](QObject* e, bool err) { errors[e] = err; });
    }
    // The second address defaults to all X, which suits the operators that take a single address.
    void address(int op, const char* a1, const char* a2 = "XXh") const {
        w->edAddress_1->setText(QString::fromLatin1(a1));
        w->edAddress_2->setText(QString::fromLatin1(a2));
        w->cbAddrRange->setCurrentIndex(op);
    }
    void data(const char* d1, const char* d2, const char* d3, const char* d4) const {
        const char* t[] = {d1, d2, d3, d4};
        for (int k = 0; k < 4; ++k)
            w->edData_Value[k]->setText(QString::fromLatin1(t[k]));
    }
    void fixed(int offset) const {
        w->spOffset->setValue(offset);
        // A click emits clicked() as a user's would, which setChecked() does not.
        w->raFixPos->click();
    }
};

// Asks isHidden() and not isVisible(), because the editor is never shown here and isVisible()
// would be false for every label.
QString shown(const QLabel* l) {
    return l->isHidden() ? QStringLiteral("<hidden>") : l->text();
}

// A row gives the action on the form, then what the form must look like, what saving must store
// and what a second editor must show from the stored fields.
struct EditorCase {
    const char* name;
    std::function<void(const Edited&)> act;
    const char *label1, *label2; // null: hidden
    bool secondEdit;
    const char* offsets; // the four offset labels; null: hidden
    quint8 address, limit, control, offset;
    const char* restored; // the texts of A1, A2 and the four data edits restored
};

TEST(USB11ConditionEditor, FormsStoreTheirFieldsAndRestoreTheirTexts) {
    // Addresses have 7 bits and bit 7 is the invert flag: != 12h is stored as 0x92 with mask 0x7F,
    // and 1Xh gets mask 0x70. The data count reaches up to the last byte with a pattern, so only
    // the second byte filled gives 2, and 0x08 is added for a fixed offset.
    const EditorCase cases[] = {
        {"equal", [](const Edited& e) { e.address(0, "12h"); }, "A =", nullptr, false, nullptr, 0x12, 0x7F, 0,
         0, "12h XXh XXh XXh XXh XXh"},
        {"not equal", [](const Edited& e) { e.address(1, "12h"); }, "A !=", nullptr, false, nullptr, 0x92,
         0x7F, 0, 0, "12h XXh XXh XXh XXh XXh"},
        {"at least, masked", [](const Edited& e) { e.address(2, "1Xh"); }, "A >=", nullptr, false, nullptr,
         0x10, 0x70, 0, 0, "1Xh XXh XXh XXh XXh XXh"},
        {"at most", [](const Edited& e) { e.address(3, "05h"); }, "A <=", nullptr, false, nullptr, 0x85, 0x7F,
         0, 0, "05h XXh XXh XXh XXh XXh"},
        {"in range", [](const Edited& e) { e.address(4, "0Ah", "14h"); }, nullptr, "< A <", true, nullptr,
         0x0A, 0x14, 0, 0, "0Ah 14h XXh XXh XXh XXh"},
        {"not in range", [](const Edited& e) { e.address(5, "0Ah", "14h"); }, "A >", "OR  A <", true, nullptr,
         0x8A, 0x14, 0, 0, "0Ah 14h XXh XXh XXh XXh"},
        {"second byte only", [](const Edited& e) { e.data("XXh", "12h", "XXh", "XXh"); }, "A =", nullptr,
         false, nullptr, 0, 0, 2, 0, "XXh XXh XXh 12h XXh XXh"},
        {"fixed offset 7",
         [](const Edited& e) {
             // The third edit is the last one filled, so the count is 3 although the second is all
             // X.
             e.data("01h", "XXh", "X3h", "XXh");
             e.fixed(7);
         },
         "A =", nullptr, false, "7 8 9 10", 0, 0, 0x08 | 3, 7, "XXh XXh 01h XXh X3h XXh"},
        {"any offset keeps no offset",
         [](const Edited& e) {
             e.data("XXh", "XXh", "XXh", "FFh");
             // The offset is entered without choosing the fixed position, so it must be stored as
             // 0.
             e.w->spOffset->setValue(5);
         },
         "A =", nullptr, false, nullptr, 0, 0, 4, 0, "XXh XXh XXh XXh XXh FFh"},
        {"cleared",
         [](const Edited& e) {
             // Operator, addresses, data and offset are all changed first, so that clearFields has
             // something to undo in each group.
             e.address(5, "0Ah", "14h");
             e.data("01h", "02h", "03h", "04h");
             e.fixed(9);
             e.w->clearFields();
         },
         "A =", nullptr, false, nullptr, 0, 0, 0, 0, "XXh XXh XXh XXh XXh XXh"},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e(0);
        ASSERT_NE(e.w, nullptr);
        c.act(e);
        W& w = *e.w;
        // The labels are read before anything is saved: they have to follow the controls directly.
        EXPECT_EQ(shown(w.lbAddrRange1),
                  c.label1 ? QString::fromLatin1(c.label1) : QStringLiteral("<hidden>"));
        EXPECT_EQ(shown(w.lbAddrRange2),
                  c.label2 ? QString::fromLatin1(c.label2) : QStringLiteral("<hidden>"));
        EXPECT_FALSE(w.edAddress_1->isHidden());
        EXPECT_EQ(!w.edAddress_2->isHidden(), c.secondEdit);
        QStringList offsets;
        for (QLabel* l : w.lbD)
            offsets << shown(l);
        EXPECT_EQ(offsets.join(' '), c.offsets ? QString::fromLatin1(c.offsets)
                                               : QStringLiteral("<hidden> <hidden> <hidden> <hidden>"));
        // The offset controls are usable exactly when the four offset labels are shown, that is
        // with the fixed position chosen.
        EXPECT_EQ(w.spOffset->isEnabled(), c.offsets != nullptr);
        EXPECT_EQ(w.lbOffset->isEnabled(), c.offsets != nullptr);

        w.saveToCondition();
        EXPECT_EQ(e.o->address, c.address);
        EXPECT_EQ(e.o->addressLimit, c.limit);
        EXPECT_EQ(e.o->dataControl, c.control);
        EXPECT_EQ(e.o->dataOffset, c.offset);

        // The fields are copied by hand into a second condition, with no encoding between, so a
        // wrong text points to saving or loading alone.
        Edited back(1);
        // The operator must be copied as well: = and >= store the same address and limit, and only
        // this field tells them apart.
        back.o->addressOperator = e.o->addressOperator;
        back.o->address = e.o->address;
        back.o->addressLimit = e.o->addressLimit;
        back.o->dataControl = e.o->dataControl;
        back.o->dataOffset = e.o->dataOffset;
        for (int k = 0; k < 4; ++k) {
            back.o->dataValue[k] = e.o->dataValue[k];
            // The mask tells an X from a zero digit. Without it X3h would come back as 03h.
            back.o->dataMask[k] = e.o->dataMask[k];
        }
        back.w->loadFromCondition();
        QStringList texts{back.w->edAddress_1->text(), back.w->edAddress_2->text()};
        for (QLineEdit* d : back.w->edData_Value)
            texts << d->text();
        EXPECT_EQ(texts.join(' '), QString::fromLatin1(c.restored));
        // The operator and the choice of position are not part of the texts, so they are compared
        // with the first editor separately.
        EXPECT_EQ(back.w->cbAddrRange->currentIndex(), w.cbAddrRange->currentIndex());
        EXPECT_EQ(back.w->raFixPos->isChecked(), w.raFixPos->isChecked());
        EXPECT_EQ(shown(back.w->lbAddrRange2), shown(w.lbAddrRange2));
    }
}

TEST(USB11ConditionEditor, PidFrameNumberAndInvalidEntries) {
    Edited e(0);
    W& w = *e.w;
    EXPECT_EQ(w.objectName(), QStringLiteral("USB11_TrigObjWidget"));
    EXPECT_EQ(w.cbPIDSel->count(), 11);
    EXPECT_EQ(w.cbPIDSel->currentText(), QStringLiteral("Any"));
    EXPECT_EQ(w.cbAddrRange->itemText(5), QStringLiteral("Not In Range"));
    EXPECT_EQ(w.spOffset->maximum(), 255);
    EXPECT_TRUE(w.raAnyPos->isChecked());

    w.cbPIDSel->setCurrentIndex(2);
    // Frame numbers have 11 bits; the X clears the low four in both value and mask, so each is
    // 0x7F0.
    w.edFrameNum->setText(QStringLiteral("7FXh"));
    w.saveToCondition();
    EXPECT_EQ(e.o->pidKind, 2);
    EXPECT_EQ(e.o->frameValue, 0x7F0);
    EXPECT_EQ(e.o->frameMask, 0x7F0);
    Edited back(1);
    back.o->pidKind = 2;
    back.o->frameValue = 0x7F0;
    back.o->frameMask = 0x7F0;
    back.w->loadFromCondition();
    EXPECT_EQ(back.w->cbPIDSel->currentText(), QStringLiteral("SETUP"));
    EXPECT_EQ(back.w->edFrameNum->text(), QStringLiteral("7FXh"));

    // Each pattern is checked at its own width and reported through the
    // condition.
    const struct {
        QLineEdit* edit;
        const char *bad, *good;
    } entries[] = {{w.edAddress_1, "80h", "7Fh"},
                   {w.edAddress_2, "FFh", "7Fh"},
                   {w.edFrameNum, "800h", "7FFh"},
                   {w.edData_Value[3], "100h", "FFh"}};
    for (const auto& x : entries) {
        SCOPED_TRACE(x.edit->objectName().toStdString());
        x.edit->setText(QString::fromLatin1(x.bad));
        // A missing entry reads as false here and as true in the check below, so each check passes
        // only if the condition really sent the signal.
        EXPECT_TRUE(e.errors.value(x.edit));
        x.edit->setText(QString::fromLatin1(x.good));
        EXPECT_FALSE(e.errors.value(x.edit, true));
    }
}

} // namespace
