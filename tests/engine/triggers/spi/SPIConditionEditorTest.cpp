// The SPI condition editor offscreen, as one table: the entries at a word
// size go into the condition (flags, offset, values and masks) and come back
// as texts; which words are enabled; and the fixed offset refused where its
// last bit would not fit the record's 12-bit field.
#include "engine/triggers/spi/SPI_TrigObj.h"
#include "widgets/triggers/spi/SPI_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

struct Word {
    quint32 value, mask;
};

struct EditorCase {
    const char* name;
    int wordSize;
    int direction;            // cbDataDir index
    int offset;               // -1: any offset
    QList<const char*> texts; // word edits 1.. (others keep the cleared text)
    quint8 flags;
    QList<Word> words; // stored words 1..; the others must have mask 0
    int enabled;       // word edits enabled
    bool offsetOk;
    QList<const char*> back; // texts after loading the condition again
};

const EditorCase kCases[] = {
    {"cleared", 8, 0, -1, {}, 0x00, {}, 8, true, {"XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh"}},
    {"12-bit word",
     12,
     0,
     -1,
     {"ABCh", "X5Xh"},
     0x00,
     {{0xABC, 0xFFF}, {0x050, 0x0F0}},
     8,
     true,
     {"ABCh", "X5Xh", "XXXh"}},
    {"MISO after the output delay", 8, 1, -1, {"7Fh"}, 0x21, {{0x7F, 0xFF}}, 8, true, {"7Fh"}},
    {"dual data", 8, 2, -1, {"1h"}, 0x42, {{0x01, 0xFF}}, 8, true, {"01h"}},
    {"dual data after the delay", 8, 3, -1, {"10b"}, 0x63, {{0x02, 0xFF}}, 8, true, {"02h"}},
    // At 32 bits four words fit: the others are disabled but still saved.
    {"widest size",
     32,
     0,
     -1,
     {"12345678h", "XXXXXXXXh", "XXXXXXXXh", "XXXXXXXXh", "XXXXXXXXh", "CAFEF00Dh"},
     0x00,
     {{0x12345678, 0xFFFFFFFF}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0xCAFEF00D, 0xFFFFFFFF}},
     4,
     true,
     {"12345678h", "XXXXXXXXh", "XXXXXXXXh", "XXXXXXXXh", "XXXXXXXXh", "CAFEF00Dh"}},
    {"17 bits fit seven", 17, 0, -1, {}, 0x00, {}, 7, true, {}},
    {"emptied word after a value",
     8,
     0,
     -1,
     {"41h", ""},
     0x00,
     {{0x41, 0xFF}, {0, 0}},
     8,
     true,
     {"41h", "XXh"}},
    {"mixed X comes back binary", 8, 0, -1, {"1X0Xb"}, 0x00, {{0x08, 0xFA}}, 8, true, {"00001X0Xb"}},
    // (offset + words) x size - 1 must stay within 4095.
    {"8 bits, offset 511", 8, 0, 511, {"41h"}, 0x80, {{0x41, 0xFF}}, 8, true, {"41h"}},
    {"8 bits, offset 512", 8, 0, 512, {"41h"}, 0x80, {{0x41, 0xFF}}, 8, false, {"41h"}},
    {"8 bits, offset 510 with two words",
     8,
     0,
     510,
     {"41h", "42h"},
     0x80,
     {{0x41, 0xFF}, {0x42, 0xFF}},
     8,
     true,
     {}},
    {"8 bits, offset 511 with two words",
     8,
     0,
     511,
     {"41h", "42h"},
     0x80,
     {{0x41, 0xFF}, {0x42, 0xFF}},
     8,
     false,
     {}},
    {"32 bits, offset 127", 32, 0, 127, {"1h"}, 0x80, {{1, 0xFFFFFFFF}}, 4, true, {"00000001h"}},
    {"32 bits, offset 128", 32, 0, 128, {"1h"}, 0x80, {{1, 0xFFFFFFFF}}, 4, false, {}},
    {"no word compared: any offset fits", 32, 0, 2047, {}, 0x80, {}, 4, true, {}},
};

TEST(SPIConditionEditor, EntriesIntoTheConditionAndBack) {
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SPI_TrigObj o(0, 0);
        SPI_TrigObjWidget w(&o);
        QHash<QObject*, bool> errors;
        QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
        w.onSetDataWidth(c.wordSize);
        w.clearFields();
        w.cbDataDir->setCurrentIndex(c.direction);
        if (c.offset >= 0) {
            w.raFixOfs->click();
            w.spOffset->setValue(c.offset);
        }
        for (int k = 0; k < c.texts.size(); ++k)
            w.edData_Value[k]->setText(QString::fromLatin1(c.texts[k]));
        for (int k = 0; k < SPI_TrigObjWidget::kWords; ++k) {
            EXPECT_EQ(w.edData_Value[k]->isEnabled(), k < c.enabled) << k;
            EXPECT_EQ(w.label[k]->isEnabled(), k < c.enabled) << k;
        }
        EXPECT_EQ(w.spOffset->isEnabled(), c.offset >= 0);
        EXPECT_EQ(w.offsetFits(), c.offsetOk);
        EXPECT_EQ(errors.value(w.spOffset), !c.offsetOk);
        if (!c.offsetOk) {
            EXPECT_EQ(w.spOffset->palette().color(QPalette::Text), cEditValueChecker::errorColour());
        }

        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.flags, c.flags);
        EXPECT_EQ(o.offset, c.offset >= 0 ? c.offset : 0);
        EXPECT_EQ(o.wordSize, quint32(c.wordSize));
        for (int k = 0; k < SPI_TrigObjWidget::kWords; ++k) {
            const Word want = k < c.words.size() ? c.words[k] : Word{0, 0};
            EXPECT_EQ(o.values[k], want.value) << k;
            EXPECT_EQ(o.masks[k], want.mask) << k;
        }

        SPI_TrigObjWidget back(&o);
        back.loadFromCondition();
        EXPECT_EQ(back.wordSize(), c.wordSize);
        EXPECT_EQ(back.cbDataDir->currentIndex(), c.direction);
        EXPECT_EQ(back.raFixOfs->isChecked(), c.offset >= 0);
        EXPECT_EQ(back.raAnyOfs->isChecked(), c.offset < 0);
        for (int k = 0; k < c.back.size(); ++k)
            EXPECT_EQ(back.edData_Value[k]->text(), QString::fromLatin1(c.back[k])) << k;
    }
}

TEST(SPIConditionEditor, WordSizeChangeRechecksTheWords) {
    SPI_TrigObj o(0, 0);
    SPI_TrigObjWidget w(&o);
    // Until the word size is known no word can be entered.
    EXPECT_EQ(w.wordSize(), -1);
    EXPECT_FALSE(w.edData_Value[0]->isEnabled());
    EXPECT_EQ(w.edData_Value[0]->text(), QStringLiteral("XXh"));

    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    w.onSetDataWidth(8);
    w.edData_Value[0]->setText(QStringLiteral("1FFh"));
    EXPECT_TRUE(errors.value(w.edData_Value[0]));
    w.onSetDataWidth(16);
    EXPECT_FALSE(errors.value(w.edData_Value[0]));
    EXPECT_EQ(w.edData_Value[0]->text(), QStringLiteral("1FFh"));
    // A word that compared nothing keeps comparing nothing at the new size.
    EXPECT_EQ(w.edData_Value[1]->text(), QStringLiteral("XXXXh"));
    w.saveToCondition();
    EXPECT_EQ(o.masks[0], 0xFFFFu);
    EXPECT_EQ(o.masks[1], 0u);
    w.onSetDataWidth(8);
    EXPECT_TRUE(errors.value(w.edData_Value[0]));
    // A word past what fits holds no entry the check would refuse.
    w.edData_Value[7]->setText(QStringLiteral("zz"));
    EXPECT_TRUE(errors.value(w.edData_Value[7]));
    w.onSetDataWidth(32);
    EXPECT_FALSE(w.edData_Value[7]->isEnabled());
    EXPECT_FALSE(errors.value(w.edData_Value[7]));
    EXPECT_EQ(w.edData_Value[7]->palette().color(QPalette::Text), cEditValueChecker::disabledColour());
}

} // namespace
