// The UART condition editor offscreen, as one table: the entries of an
// editor at a data width go into the condition's items (values and masks)
// and come back as texts; plus the checker's view of invalid and disabled
// entries.
#include "engine/triggers/uart/UART_TrigObj.h"
#include "widgets/triggers/uart/UART_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QHash>

namespace {

// A set mask bit means that the bit of the value is compared; a clear one is don't care, and the
// value holds 0 there. 1Xh is therefore value 0x10 with mask 0xF0.
struct Item {
    quint16 value, mask;
};

// One row drives a full round trip: texts typed into one editor, the items expected in the
// condition, and the texts a second editor shows from it. Lists may be shorter than the sixteen
// entries; only what they name is compared, apart from the masks past the count.
struct EditorCase {
    const char* name;
    int width;
    int dataSize;             // cbDataSize index + 1; 0 = ASCII mode
    const char* ascii;        // ASCII text (ASCII mode)
    QList<const char*> texts; // hex entries 0.. (others keep the fresh text)
    int count;                // stored iDataCount
    QList<Item> items;        // stored items 0..
    QList<const char*> back;  // texts after loading the condition again
};

// In 1X0Xb bit 3 is 1, bit 1 is 0 and bits 2 and 0 are open, so the value is 0x08. The four digits
// not typed count as compared zeros, which makes the mask 0xFA. A hex digit can only be wholly
// compared or wholly X, so such an item needs the binary form when it is shown again.
const EditorCase kCases[] = {
    {"fresh at 8 bits", 8, 8, nullptr, {}, 8, {{0, 0}, {0, 0}}, {"XXh", "XXh"}},
    {"values and a don't-care digit",
     8,
     3,
     nullptr,
     {"41h", "1Xh", "255"},
     3,
     {{0x41, 0xFF}, {0x10, 0xF0}, {0xFF, 0xFF}},
     {"41h", "1Xh", "FFh"}},
    {"X mixed inside a digit comes back binary", 8, 1, nullptr, {"1X0Xb"}, 1, {{0x08, 0xFA}}, {"00001X0Xb"}},
    {"emptied entry after a value is all don't care",
     8,
     2,
     nullptr,
     {"41h", ""},
     2,
     {{0x41, 0xFF}, {0, 0}},
     {"41h", "XXh"}},
    {"12 bits", 12, 2, nullptr, {"ABCh", "X5Xh"}, 2, {{0xABC, 0xFFF}, {0x050, 0x0F0}}, {"ABCh", "X5Xh"}},
    {"16 bits, a bad digit is all don't care",
     16,
     2,
     nullptr,
     {"FFFFh", "G1h"},
     2,
     {{0xFFFF, 0xFFFF}, {0, 0}},
     {"FFFFh", "XXXXh"}},
    {"4 bits", 4, 1, nullptr, {"1010b"}, 1, {{0xA, 0xF}}, {"Ah"}},
    {"Data Size 3 leaves later entries out",
     8,
     3,
     nullptr,
     {"01h", "02h", "03h", "04h", "05h"},
     3,
     {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {0, 0}, {0, 0}},
     {"01h", "02h", "03h", "XXh", "XXh"}},
    {"ASCII", 8, 0, "OK", {}, 2, {{'O', 0xFF}, {'K', 0xFF}, {0, 0}}, {}},
    {"ASCII longer than 16 keeps 16", 8, 0, "ABCDEFGHIJKLMNOPQRST", {}, 16, {{'A', 0xFF}, {'P', 0xFF}}, {}},
    {"empty ASCII stores no item", 8, 0, "", {}, 0, {{0, 0}}, {}},
};

TEST(UARTConditionEditor, EntriesIntoTheConditionAndBack) {
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UART_TrigObj o(0, 0);
        UART_TrigObjWidget w(&o);
        w.setDataWidth(c.width);
        // The fresh text depends on the width, XXh at 8 bits and XXXXh at 16, so the width is set
        // before the fields are cleared.
        w.clearFields();
        const bool ascii = c.dataSize == 0;
        if (ascii) {
            w.raASCII->click();
            w.edDataASCII->setText(QString::fromLatin1(c.ascii));
        } else {
            // The list starts at size 1, so size 3 is index 2. Entries from that index on are
            // still typed in below, to show that they are not stored.
            w.cbDataSize->setCurrentIndex(c.dataSize - 1);
            for (int k = 0; k < c.texts.size(); ++k)
                w.dataEdits[k]->setText(QString::fromLatin1(c.texts[k]));
        }
        w.saveToCondition();
        EXPECT_EQ(o.fHex, !ascii);
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.iDataCount, c.count);
        // Rows list only the leading items, except the long ASCII one, whose second item is the
        // last that fits.
        for (int k = 0; k < c.items.size(); ++k) {
            // "ASCII longer than 16": the second listed item is item 15.
            const int at = (ascii && c.count == 16 && k == 1) ? 15 : k;
            EXPECT_EQ(o.usValue[at], c.items[k].value) << at;
            EXPECT_EQ(o.usMask[at], c.items[k].mask) << at;
        }
        // Items past the count must compare nothing, even if their entries held text. With a count
        // of 16 the loop has nothing to check.
        for (int k = c.count; k < 16; ++k)
            EXPECT_EQ(o.usMask[k], 0) << k;

        // A second editor on the same condition shows only what was stored, not texts left over in
        // the first. It gets the width before loading, since the number of digits shown depends on
        // it.
        UART_TrigObjWidget back(&o);
        back.setDataWidth(c.width);
        back.loadFromCondition();
        EXPECT_EQ(back.raHex->isChecked(), !ascii);
        // An empty ASCII text has count 0 and so expects index -1, which is a combo box with no
        // selection.
        EXPECT_EQ(back.cbDataSize->currentIndex(), c.count - 1);
        if (ascii) {
            EXPECT_EQ(back.edDataASCII->text(), QString::fromLatin1(c.ascii).left(16));
        }
        // ASCII rows have an empty list here, so their hex entries are not compared.
        for (int k = 0; k < c.back.size(); ++k)
            EXPECT_EQ(back.dataEdits[k]->text(), QString::fromLatin1(c.back[k])) << k;
    }
}

TEST(UARTConditionEditor, FreshLineBypassAndWidths) {
    UART_TrigObj o(0, 3);
    UART_TrigObjWidget w(&o);
    for (QLineEdit* e : w.dataEdits)
        EXPECT_EQ(e->text(), QStringLiteral("XXh"));
    // Index 7 is Data Size 8, which is why entry 7 is enabled below and entry 8 is not.
    EXPECT_EQ(w.cbDataSize->currentIndex(), 7);
    EXPECT_TRUE(w.raTx->isChecked());
    EXPECT_FALSE(w.raRx->isChecked());
    EXPECT_TRUE(w.raHex->isChecked());
    EXPECT_FALSE(w.cbByPass->isChecked());
    EXPECT_FALSE(w.spBypass->isEnabled());
    EXPECT_TRUE(w.dataEdits[7]->isEnabled());
    EXPECT_FALSE(w.dataEdits[8]->isEnabled());
    w.setDataWidth(9);
    w.clearFields();
    // Nine bits need three hex digits.
    EXPECT_EQ(w.dataEdits[0]->text(), QStringLiteral("XXXh"));

    w.raRx->click();
    w.cbByPass->click();
    EXPECT_TRUE(w.spBypass->isEnabled());
    EXPECT_TRUE(w.lbBypass->isEnabled());
    w.spBypass->setValue(200);
    w.saveToCondition();
    EXPECT_TRUE(o.fRx);
    EXPECT_TRUE(o.fBypass);
    EXPECT_EQ(o.iBypassCount, 200);
    // The record keeps the count and the line.
    TRIG t;
    initTriggerBlock(&t);
    o.encode(true, &t);
    // Records are 67 bytes long and start at +348; the condition was made with index 3, so its
    // record is at 549.
    const quint8* r = t.bytes() + 348 + 67 * 3;
    EXPECT_EQ(r[0] & 1, 1);
    EXPECT_EQ(r[1], 200);
    // The low bits hold the data count 8, and bit 7 is set along with the bypass.
    EXPECT_EQ(r[2], 0x80 | 8);
}

TEST(UARTConditionEditor, CheckerMarksInvalidAndDisabledEntries) {
    UART_TrigObj o(0, 0);
    UART_TrigObjWidget w(&o);
    // Holds the last state reported for each entry. An entry that was never reported reads as
    // false, the same as a valid one.
    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    // The Active group is named explicitly so that a disabled entry is judged by the same colour
    // group as an enabled one.
    const auto colour = [](QLineEdit* e) { return e->palette().color(QPalette::Active, QPalette::Text); };

    w.dataEdits[0]->setText(QStringLiteral("1FFh")); // nine bits at a width of 8
    EXPECT_TRUE(errors.value(w.dataEdits[0]));
    EXPECT_EQ(colour(w.dataEdits[0]), cEditValueChecker::errorColour());
    w.dataEdits[0]->setText(QString()); // emptied: don't care, not invalid
    EXPECT_FALSE(errors.value(w.dataEdits[0]));
    w.dataEdits[0]->setText(QStringLiteral("1FFh"));
    // The text is not touched here: a change of width alone has to check the entries again.
    w.setDataWidth(9); // now it fits
    EXPECT_FALSE(errors.value(w.dataEdits[0]));
    w.setDataWidth(8);
    EXPECT_TRUE(errors.value(w.dataEdits[0]));

    // Beyond Data Size, or in ASCII mode, an entry is not stored: grey, valid.
    w.dataEdits[5]->setText(QStringLiteral("zz"));
    // Data Size is still 8, so entry 5 is in use and its text counts as invalid until the size
    // drops to 3.
    EXPECT_TRUE(errors.value(w.dataEdits[5]));
    w.cbDataSize->setCurrentIndex(2);
    EXPECT_FALSE(w.dataEdits[5]->isEnabled());
    EXPECT_FALSE(errors.value(w.dataEdits[5]));
    EXPECT_EQ(colour(w.dataEdits[5]), cEditValueChecker::disabledColour());
    // Entry 0 is still within the size, so its error must survive the change that cleared entry 5.
    EXPECT_TRUE(errors.value(w.dataEdits[0]));
    w.raASCII->click();
    EXPECT_FALSE(errors.value(w.dataEdits[0]));
    EXPECT_TRUE(w.gbDataHex->isHidden());
    w.raHex->click();
    // Hiding the hex entries kept their texts, so returning to hex mode reports the old error
    // again.
    EXPECT_TRUE(errors.value(w.dataEdits[0]));
}

} // namespace
