// The PROFIBUS condition editor offscreen: the field list of each telegram
// kind, the data-unit labels, and one table of typed texts going into the
// condition's header and data bytes and back.
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The labels of the fields shown, "-" marking a disabled one.
QStringList shownFields(ProfiBus_TrigObjWidget& w) {
    // Child widgets of a form that is never shown are not visible, so isHidden() is used: it tells
    // whether the editor itself took the field off. A label must be hidden with its edit, or a
    // name would stand beside nothing.
    QStringList out;
    for (int n = 0; n < ProfiBus_TrigObjWidget::kFields; ++n) {
        if (w.edits[n]->isHidden()) {
            EXPECT_TRUE(w.labels[n]->isHidden()) << n;
            continue;
        }
        // An enabled DA field gives "DA", while a disabled FCS field gives "-FCS", so one list
        // checks order, presence and enabled state together.
        out << (w.edits[n]->isEnabled() ? QString() : QStringLiteral("-")) + w.labels[n]->text();
    }
    return out;
}

TEST(ProfiBusConditionEditor, FieldsOfEachTelegramKind) {
    // The factory is static and would outlive an earlier test in the same process; it is taken out
    // here because the test makes its own editor for the condition.
    ProfiBus_TrigObj::setEditorFactory(nullptr);
    ProfiBus_TrigObj o(0, 0);
    ProfiBus_TrigObjWidget w(&o);
    w.clearFields();
    EXPECT_EQ(shownFields(w), (QStringList{"DA", "SA", "FC", "-FCS", "-EDH"}));
    EXPECT_EQ(w.edits[4]->text(), QStringLiteral("16h"));
    EXPECT_TRUE(w.ckAnyOfs->isHidden());

    w.cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD2);
    // The edits are shared by the kinds and filled from index 0, so an index changes its meaning
    // with the selection. Here 0 to 2 are fixed, 3 to 7 are header bytes, 8 to 15 data units, and
    // 16 and 17 the closing fields.
    EXPECT_EQ(shownFields(w),
              (QStringList{"-LE", "-LEr", "-SD2", "DA", "SA", "FC", "DSAP", "SSAP", "DU 0+", "DU 1+", "DU 2+",
                           "DU 3+", "DU 4+", "DU 5+", "DU 6+", "DU 7+", "-FCS", "-EDH"}));
    EXPECT_EQ(w.edits[2]->text(), QStringLiteral("68h"));
    EXPECT_EQ(w.edits[17]->text(), QStringLiteral("16h"));
    // Index 3 showed FCS under SD1 and is DA now, so it must start as don't care and not keep the
    // text of its former role.
    EXPECT_EQ(w.edits[3]->text(), QStringLiteral("XXh"));
    EXPECT_EQ(w.edits[0]->palette().color(QPalette::Active, QPalette::Text),
              cEditValueChecker::disabledColour());
    EXPECT_FALSE(w.ckAnyOfs->isHidden());
    // Offset 3 at a fixed position, then any offset.
    w.ckAnyOfs->click();
    w.spOffset->setValue(3);
    // Labels count on from the offset: index 8 is the first data unit and shows 3, index 15 is the
    // eighth and shows 3 + 7 = 10.
    EXPECT_EQ(w.labels[8]->text(), QStringLiteral("DU 3"));
    EXPECT_EQ(w.labels[15]->text(), QStringLiteral("DU 10"));
    w.ckAnyOfs->click();
    EXPECT_EQ(w.labels[8]->text(), QStringLiteral("DU 3+"));
    EXPECT_EQ(w.labels[15]->text(), QStringLiteral("DU 10+"));

    w.cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD3);
    // Three header fields, eight data units and two closing fields make 13.
    EXPECT_EQ(shownFields(w).size(), 13);
    // The first data unit now sits at index 3. Its label still counts from 3, so offset and check
    // box survive a change of kind.
    EXPECT_EQ(w.labels[3]->text(), QStringLiteral("DU 3+"));
    w.cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD4);
    EXPECT_EQ(shownFields(w), (QStringList{"DA", "SA", "-EDH"}));
    w.cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SC);
    // This kind has no fields, so the offset controls, which serve the data units alone, go too.
    EXPECT_TRUE(shownFields(w).isEmpty());
    EXPECT_TRUE(w.ckAnyOfs->isHidden());
    EXPECT_TRUE(w.spOffset->isHidden());
}

// One row is a full round trip: what is typed, what the condition must hold, and what a second
// editor must show. Edit numbers count from 1 here, while the array in the widget counts from 0.
struct EditorCase {
    const char* name;
    int kind;
    QList<std::pair<int, const char*>> typed; // edit number (1..18), text
    bool anyOffset;
    int offset;
    // The first header field is the lowest byte: 5Ah, 03h and X7h give 0x07035A with mask
    // 0x0FFFFF. A don't-care digit is 0 in both value and mask.
    quint64 headerValues, headerMasks;
    QList<quint8> dataValues, dataMasks;
    int dataLength;
    QList<std::pair<int, const char*>> back; // texts after loading again
};

// In 1X0X0000b the bits compared are 10101111, so the mask is 0xAF and the value 0x80. The data
// length follows the masks and not the values: 0Xh in the third unit compares a zero, and the
// length is still 3.
const EditorCase kCases[] = {
    {"SD1 cleared", ProfiBus_TrigObj::SD1, {}, true, 0, 0, 0, {}, {}, 0, {{1, "XXh"}, {5, "16h"}}},
    {"SD1 values",
     ProfiBus_TrigObj::SD1,
     {{1, "5Ah"}, {2, "3"}, {3, "X7h"}},
     true,
     0,
     0x07035A,
     0x0FFFFF,
     {},
     {},
     0,
     {{1, "5Ah"}, {2, "03h"}, {3, "X7h"}}},
    {"half-cared header byte in binary",
     ProfiBus_TrigObj::SD1,
     {{1, "1X0X0000b"}},
     true,
     0,
     0x80,
     0xAF,
     {},
     {},
     0,
     {{1, "1X0X0000b"}}},
    {"an emptied field after a value",
     ProfiBus_TrigObj::SD4,
     {{1, "12h"}, {2, ""}},
     false,
     4,
     0x12,
     0xFF,
     {},
     {},
     0,
     {{1, "12h"}, {2, "XXh"}}},
    {"SD2 header and data",
     ProfiBus_TrigObj::SD2,
     {{4, "01h"}, {8, "05h"}, {9, "AAh"}, {11, "1Xh"}},
     false,
     2,
     0x0500000001,
     0xFF000000FF,
     {0xAA, 0, 0x10},
     {0xFF, 0, 0xF0},
     3,
     {{4, "01h"}, {5, "XXh"}, {8, "05h"}, {9, "AAh"}, {10, "XXh"}, {11, "1Xh"}, {12, "XXh"}}},
    {"data length from the last cared unit",
     ProfiBus_TrigObj::SD3,
     {{6, "0Xh"}},
     true,
     0,
     0,
     0,
     {0, 0, 0},
     {0, 0, 0xF0},
     3,
     {{6, "0Xh"}}},
    {"an unreadable data unit is don't care",
     ProfiBus_TrigObj::SD3,
     {{4, "G1h"}},
     true,
     0,
     0,
     0,
     {0},
     {0},
     0,
     {{4, "XXh"}}},
    {"SC stores no field", ProfiBus_TrigObj::SC, {}, true, 0, 0, 0, {}, {}, 0, {}},
};

TEST(ProfiBusConditionEditor, EntriesIntoTheConditionAndBack) {
    ProfiBus_TrigObj::setEditorFactory(nullptr);
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ProfiBus_TrigObj o(0, 5);
        ProfiBus_TrigObjWidget w(&o);
        w.clearFields();
        // The kind comes before the texts because it decides which field an edit number stands
        // for: edit 4 is DA under SD2 but the first data unit under SD3.
        w.cbSDSel->setCurrentIndex(c.kind);
        for (const auto& t : c.typed)
            w.edits[t.first - 1]->setText(QString::fromLatin1(t.second));
        w.ckAnyOfs->setChecked(c.anyOffset);
        w.spOffset->setValue(c.offset);
        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.sdIndex, c.kind);
        EXPECT_EQ(o.sdByte, ProfiBus_TrigObj::delimiter(c.kind).sdByte);
        EXPECT_EQ(o.headerCount, ProfiBus_TrigObj::delimiter(c.kind).headerFields);
        EXPECT_EQ(o.headerValues, c.headerValues);
        EXPECT_EQ(o.headerMasks, c.headerMasks);
        // Rows list just the leading units they care about; units past the end of the lists are
        // not compared.
        for (int u = 0; u < c.dataMasks.size(); ++u) {
            EXPECT_EQ(o.dataValues[u], c.dataValues[u]) << u;
            EXPECT_EQ(o.dataMasks[u], c.dataMasks[u]) << u;
        }
        EXPECT_EQ(o.dataLength(), c.dataLength);
        // The stored bit has the opposite sense of the check box: it is set when the offset is
        // fixed.
        EXPECT_EQ(bool(o.dataInfo & ProfiBus_TrigObj::kFixedOffset), !c.anyOffset);
        // The offset is stored even for a kind without data units, as the SD4 row with offset 4
        // shows.
        EXPECT_EQ(o.dataOffset, c.offset);

        TRIG t;
        initTriggerBlock(&t);
        o.encode(true, &t);
        // Built with the same arguments as the first condition, so that it reads the record just
        // written. The way through the block's bytes proves that kind, masks and offset all
        // survive storage.
        ProfiBus_TrigObj back(0, 5);
        back.encode(false, &t);
        ProfiBus_TrigObjWidget shown(&back);
        // No clearFields() comes first: loading alone has to select the kind and lay out the
        // fields.
        shown.loadFromCondition();
        EXPECT_EQ(shown.cbSDSel->currentIndex(), c.kind);
        // Texts come back in a normal form, so an entry of "3" is expected as "03h".
        for (const auto& b : c.back)
            EXPECT_EQ(shown.edits[b.first - 1]->text(), QString::fromLatin1(b.second)) << b.first;
        EXPECT_EQ(shown.ckAnyOfs->isChecked(), c.anyOffset);
        EXPECT_EQ(shown.spOffset->value(), c.offset);
    }
}

TEST(ProfiBusConditionEditor, ClearingAndAStoredIndexOutsideTheKinds) {
    ProfiBus_TrigObj::setEditorFactory(nullptr);
    ProfiBus_TrigObj o(0, 0);
    ProfiBus_TrigObjWidget w(&o);
    w.clearFields();
    w.cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD2);
    w.edits[3]->setText(QStringLiteral("7Fh"));
    w.clearFields();
    EXPECT_EQ(w.cbSDSel->currentIndex(), ProfiBus_TrigObj::SD1);
    // Index 3 took 7Fh as DA under SD2; after clearing it is the FCS field of SD1 and must not
    // keep that text.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(w.edits[n]->text(), QStringLiteral("XXh")) << n;
    EXPECT_EQ(w.edits[4]->text(), QStringLiteral("16h"));
    EXPECT_TRUE(w.edits[5]->isHidden());
    // Cleared again while SD1 is shown: the entries go as well.
    w.edits[0]->setText(QStringLiteral("5Ah"));
    // The selector is already on SD1, so no change of kind takes place and clearFields() has to
    // reset the texts on its own.
    w.clearFields();
    EXPECT_EQ(w.edits[0]->text(), QStringLiteral("XXh"));

    // A kind index beyond the five (a field set past the record's check)
    // shows and stores SD1.
    o.sdIndex = 9;
    o.headerValues = 0x33;
    o.headerMasks = 0xFF;
    w.loadFromCondition();
    EXPECT_EQ(w.cbSDSel->currentIndex(), ProfiBus_TrigObj::SD1);
    EXPECT_EQ(w.edits[0]->text(), QStringLiteral("33h"));
    w.saveToCondition();
    // Saving writes the corrected kind and its delimiter back, so the index 9 does not outlive one
    // load and save.
    EXPECT_EQ(o.sdIndex, ProfiBus_TrigObj::SD1);
    EXPECT_EQ(o.sdByte, 0x10);
    // Read from a block, too.
    TRIG t;
    initTriggerBlock(&t);
    o.encode(true, &t);
    // Byte 112 holds the kind index of the first condition. The value 200 must fall back to SD1
    // while the header bytes of the record are still read.
    t.bytes()[112] = 200;
    ProfiBus_TrigObj back(0, 0);
    back.encode(false, &t);
    ProfiBus_TrigObjWidget shown(&back);
    shown.loadFromCondition();
    EXPECT_EQ(shown.cbSDSel->currentIndex(), ProfiBus_TrigObj::SD1);
    EXPECT_EQ(shown.edits[0]->text(), QStringLiteral("33h"));
}

} // namespace
