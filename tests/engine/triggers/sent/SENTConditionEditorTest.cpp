// The SENT condition editor offscreen, as one table: the entries of an
// editor in a message format go into the condition (values, care masks,
// nibble groups) and come back as texts; plus the nibble count, the
// operator button and the serial layouts.
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kFast = SENT_ClauseStruct::FastChannel;
constexpr int kShort = SENT_ClauseStruct::ShortSerial;
constexpr int kEnhanced = SENT_ClauseStruct::EnhancedSerial;

// What the condition must hold after saving. A row of the fast format is checked against the
// members up to bMask, a serial row against the last four.
struct Stored {
    quint8 scValue, scMask;
    quint8 countA;
    quint16 aValue, aMask;
    // Group A takes the first four nibbles and group B the rest. The last nibble of a group is its
    // lowest digit: six nibbles 1 to 6 give 0x1234 in A and 0x0056 in B.
    quint8 countB;
    quint16 bValue, bMask;
    quint8 idValue, idMask;
    quint16 dataValue, dataMask;
};

struct EditorCase {
    const char* name;
    int format;
    int nibbles;               // spNumOfNibbles
    // Null and an empty text differ: null leaves the field as the editor set it up, while ""
    // empties it, which must also mean don't care.
    const char* sc;            // S&C text; null keeps the cleared text
    QList<const char*> nibble; // edNumDat1.. texts
    const char* id;            // edMsgID; null keeps the cleared text
    const char* data;          // edDat
    Stored stored;
    QList<const char*> back; // fast: edSC, edNumDat1..8; serial: edMsgID, edDat
};

// In group A the entries A, X and 5 give value 0x0A05 and mask 0x0F0F, so a don't-care nibble
// keeps its place. 1X01b gives 9 with mask 0xB; no hex digit can show that, so it returns in
// binary. 12Xh in the 16-bit field is filled up with a compared zero: mask 0xFFF0, shown again as
// 012Xh.
const EditorCase kCases[] = {
    {"a cleared condition",
     kFast,
     0,
     nullptr,
     {},
     nullptr,
     nullptr,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {"Xh", "Xh", "Xh", "Xh", "Xh", "Xh", "Xh", "Xh", "Xh"}},
    {"six nibbles split into two groups",
     kFast,
     6,
     "Ah",
     {"1h", "2h", "3h", "4h", "5h", "6h"},
     nullptr,
     nullptr,
     {0xA, 0xF, 4, 0x1234, 0xFFFF, 2, 0x0056, 0x00FF, 0, 0, 0, 0},
     {"Ah", "1h", "2h", "3h", "4h", "5h", "6h", "Xh", "Xh"}},
    {"a don't-care nibble inside group A",
     kFast,
     3,
     nullptr,
     {"Ah", "Xh", "5h"},
     nullptr,
     nullptr,
     {0, 0, 3, 0x0A05, 0x0F0F, 0, 0, 0, 0, 0, 0, 0},
     {"Xh", "Ah", "Xh", "5h", "Xh", "Xh", "Xh", "Xh", "Xh"}},
    {"a half-cared nibble comes back binary",
     kFast,
     1,
     "1X01b",
     {"1X01b"},
     nullptr,
     nullptr,
     {9, 0xB, 1, 0x9, 0xB, 0, 0, 0, 0, 0, 0, 0},
     {"1X01b", "1X01b", "Xh", "Xh", "Xh", "Xh", "Xh", "Xh", "Xh"}},
    {"eight nibbles, decimal and binary entries",
     kFast,
     8,
     "3",
     {"0", "15", "0101b", "Fh", "8h", "9h", "Ah", "Bh"},
     nullptr,
     nullptr,
     {3, 0xF, 4, 0x0F5F, 0xFFFF, 4, 0x89AB, 0xFFFF, 0, 0, 0, 0},
     {"3h", "0h", "Fh", "5h", "Fh", "8h", "9h", "Ah", "Bh"}},
    {"emptied fast fields are don't care",
     kFast,
     2,
     "",
     {"", ""},
     nullptr,
     nullptr,
     {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {"Xh", "Xh", "Xh"}},
    {"enhanced identifier and data",
     kEnhanced,
     0,
     nullptr,
     {},
     "A5h",
     "12Xh",
     {0, 0, 0, 0, 0, 0, 0, 0, 0xA5, 0xFF, 0x0120, 0xFFF0},
     {"A5h", "012Xh"}},
    {"short identifier and data",
     kShort,
     0,
     nullptr,
     {},
     "5h",
     "3Xh",
     {0, 0, 0, 0, 0, 0, 0, 0, 0x5, 0xF, 0x30, 0xF0},
     {"5h", "3Xh"}},
    {"emptied serial fields are don't care",
     kEnhanced,
     0,
     nullptr,
     {},
     "",
     "",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {"XXh", "XXXXh"}},
};

TEST(SENTConditionEditor, EntriesIntoTheConditionAndBack) {
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SENT_TrigObj o(0, 0);
        // Values an earlier save left: the fields of the other format keep them.
        o.idValue = 0x11;
        o.idMask = 0x22;
        // The serial rows start with a mask that no save of theirs may change; the fast rows write
        // this member themselves.
        o.groupAMask = c.format == kFast ? 0 : 0x0F0F;
        o.messageFormat = quint8(c.format);
        SENT_TrigObjWidget w(&o);
        // The editor takes its layout from the condition's messageFormat, so the format has to be
        // set before this call and the entries made after it.
        w.applyMessageFormat();
        // The count goes first because it decides which nibble edits take entries.
        w.spNumOfNibbles->setValue(c.nibbles);
        if (c.sc)
            w.edSC->setText(QString::fromLatin1(c.sc));
        for (int k = 0; k < c.nibble.size(); ++k)
            w.edNumDat[k]->setText(QString::fromLatin1(c.nibble[k]));
        if (c.id)
            w.edMsgID->setText(QString::fromLatin1(c.id));
        if (c.data)
            w.edDat->setText(QString::fromLatin1(c.data));
        w.saveToCondition();

        const Stored& s = c.stored;
        if (c.format == kFast) {
            EXPECT_EQ(o.statusValue, s.scValue);
            // The mask is zero for don't care, so a value of 0 with mask 0 differs from a compared
            // zero, which has mask 0xF.
            EXPECT_EQ(o.statusMask, s.scMask);
            EXPECT_EQ(o.countA, s.countA);
            EXPECT_EQ(o.groupAValue, s.aValue);
            EXPECT_EQ(o.groupAMask, s.aMask);
            EXPECT_EQ(o.countB, s.countB);
            EXPECT_EQ(o.groupBValue, s.bValue);
            EXPECT_EQ(o.groupBMask, s.bMask);
            EXPECT_FALSE(o.fNotEqualA);
            EXPECT_EQ(o.idValue, 0x11); // serial fields untouched
            EXPECT_EQ(o.idMask, 0x22);
        } else {
            EXPECT_EQ(o.idValue, s.idValue);
            EXPECT_EQ(o.idMask, s.idMask);
            EXPECT_EQ(o.dataValue, s.dataValue);
            EXPECT_EQ(o.dataMask, s.dataMask);
            EXPECT_EQ(o.groupAMask, 0x0F0F); // fast fields untouched
        }

        // A second editor on the same condition can get its texts from nowhere else, so nothing
        // typed into the first one can hide a lost value.
        SENT_TrigObjWidget back(&o);
        back.applyMessageFormat();
        back.loadFromCondition();
        if (c.format == kFast) {
            EXPECT_EQ(back.spNumOfNibbles->value(), c.nibbles);
            EXPECT_EQ(back.edSC->text(), QString::fromLatin1(c.back[0]));
            for (int k = 1; k < c.back.size(); ++k)
                EXPECT_EQ(back.edNumDat[k - 1]->text(), QString::fromLatin1(c.back[k])) << k;
            // The edits past the count are disabled even though their text is the same Xh as a
            // don't-care nibble inside it.
            for (int k = 0; k < SENT_TrigObjWidget::kNibbleEdits; ++k)
                EXPECT_EQ(back.edNumDat[k]->isEnabled(), k < c.nibbles) << k;
            EXPECT_EQ(back.operatorIcon(), QStringLiteral(":/image/res/VAV_EQU.png"));
        } else {
            EXPECT_EQ(back.edMsgID->text(), QString::fromLatin1(c.back[0]));
            EXPECT_EQ(back.edDat->text(), QString::fromLatin1(c.back[1]));
        }
    }
}

TEST(SENTConditionEditor, ClearedConditionShowsNothingToCompare) {
    SENT_TrigObj o(0, 0);
    SENT_TrigObjWidget w(&o);
    w.spNumOfNibbles->setValue(3);
    w.edNumDat[0]->setText(QStringLiteral("7h"));
    // Switches the operator to not equal, so that clearing has something to undo.
    w.on_bnFastDatOper_clicked();
    w.clearFields();
    EXPECT_EQ(w.edSC->text(), QStringLiteral("Xh"));
    // Under the fast format the serial fields rest in the short widths: one digit for the
    // identifier, two for the data.
    EXPECT_EQ(w.edMsgID->text(), QStringLiteral("Xh"));
    EXPECT_EQ(w.edDat->text(), QStringLiteral("XXh"));
    for (QLineEdit* e : w.edNumDat) {
        EXPECT_EQ(e->text(), QStringLiteral("Xh"));
        // A count of zero leaves no nibble to type into.
        EXPECT_FALSE(e->isEnabled());
    }
    EXPECT_EQ(w.spNumOfNibbles->value(), 0);
    EXPECT_FALSE(w.notEqual());
    EXPECT_EQ(w.operatorIcon(), QStringLiteral(":/image/res/VAV_EQU.png"));
    EXPECT_TRUE(w.gbFastCh->isEnabled());
    EXPECT_FALSE(w.gbSlowCh->isEnabled());
    EXPECT_FALSE(w.gbAUX->isEnabled());
    EXPECT_TRUE(w.gbAUX->isHidden());
}

TEST(SENTConditionEditor, LoweringAndRaisingTheNibbleCount) {
    SENT_TrigObj o(0, 0);
    SENT_TrigObjWidget w(&o);
    w.spNumOfNibbles->setValue(5);
    for (int k = 0; k < 5; ++k)
        w.edNumDat[k]->setText(QStringLiteral("%1h").arg(k + 1));
    w.spNumOfNibbles->setValue(2);
    // Nibbles still inside the count keep their entries.
    EXPECT_EQ(w.edNumDat[1]->text(), QStringLiteral("2h"));
    for (int k = 2; k < 8; ++k) {
        EXPECT_FALSE(w.edNumDat[k]->isEnabled()) << k;
        EXPECT_EQ(w.edNumDat[k]->text(), QStringLiteral("Xh")) << k;
    }
    // Raising the count again enables the fields but does not bring back 3h to 5h; lowering it
    // dropped them for good.
    w.spNumOfNibbles->setValue(5);
    for (int k = 2; k < 5; ++k) {
        EXPECT_TRUE(w.edNumDat[k]->isEnabled()) << k;
        EXPECT_EQ(w.edNumDat[k]->text(), QStringLiteral("Xh")) << k;
    }
    EXPECT_FALSE(w.edNumDat[5]->isEnabled());
}

TEST(SENTConditionEditor, OperatorButtonTogglesNotEqual) {
    // The second argument picks the record, so the bytes read further down are those of record 1.
    SENT_TrigObj o(0, 1);
    SENT_TrigObjWidget w(&o);
    // Six nibbles put four in group A and two in group B, so the operator can be checked in both.
    w.spNumOfNibbles->setValue(6);
    w.bnFastDatOper->click();
    EXPECT_TRUE(w.notEqual());
    EXPECT_EQ(w.operatorIcon(), QStringLiteral(":/image/res/VAV_NEQ.png"));
    // Our drawn sign is there under that name.
    EXPECT_FALSE(QIcon(w.operatorIcon()).availableSizes().isEmpty());
    EXPECT_FALSE(w.bnFastDatOper->icon().isNull());
    w.saveToCondition();
    TRIG t;
    initTriggerBlock(&t);
    o.encode(true, &t);
    // Records are 18 bytes long and start at 340.
    const quint8* r = t.bytes() + 340 + 18;
    // The low bits hold the nibble count and bit 7 means not equal. One button serves both groups,
    // so the bit is expected in A and in B.
    EXPECT_EQ(r[8], 0x80 | 4);
    EXPECT_EQ(r[13], 0x80 | 2);

    w.bnFastDatOper->click();
    EXPECT_FALSE(w.notEqual());
    EXPECT_EQ(w.operatorIcon(), QStringLiteral(":/image/res/VAV_EQU.png"));
    EXPECT_FALSE(QIcon(w.operatorIcon()).availableSizes().isEmpty());
    w.saveToCondition();
    // Written into the same block again: bit 7 has to be cleared there and not just left unset.
    o.encode(true, &t);
    EXPECT_EQ(r[8], 4);
    EXPECT_EQ(r[13], 2);
    // A condition read back shows its operator.
    o.fNotEqualA = true;
    w.loadFromCondition();
    EXPECT_TRUE(w.notEqual());
    EXPECT_EQ(w.operatorIcon(), QStringLiteral(":/image/res/VAV_NEQ.png"));
}

TEST(SENTConditionEditor, SerialLayoutsTakeTheFastFieldsOff) {
    SENT_TrigObj o(0, 0);
    SENT_TrigObjWidget w(&o);
    QHash<QObject*, bool> errors;
    // Keeps the last state reported for each field, so the checks below see what the condition
    // would tell its dialog.
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    const auto colour = [](QLineEdit* e) { return e->palette().color(QPalette::Active, QPalette::Text); };
    w.spNumOfNibbles->setValue(2);
    w.edNumDat[0]->setText(QStringLiteral("1Fh")); // five bits in a nibble
    EXPECT_TRUE(errors.value(w.edNumDat[0]));
    EXPECT_EQ(colour(w.edNumDat[0]), cEditValueChecker::errorColour());

    o.messageFormat = kShort;
    w.applyMessageFormat();
    EXPECT_FALSE(w.gbFastCh->isEnabled());
    EXPECT_TRUE(w.gbSlowCh->isEnabled());
    for (QLineEdit* e : w.edNumDat) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->text(), QStringLiteral("Xh"));
        EXPECT_EQ(colour(e), cEditValueChecker::disabledColour());
    }
    EXPECT_FALSE(w.edSC->isEnabled());
    EXPECT_EQ(w.edSC->text(), QStringLiteral("Xh"));
    EXPECT_FALSE(errors.value(w.edNumDat[0])); // no longer holds OK back
    EXPECT_EQ(w.edMsgID->text(), QStringLiteral("Xh"));
    EXPECT_EQ(w.edDat->text(), QStringLiteral("XXh"));
    // Off the checker: a text typed into a fast field is not checked.
    errors.clear();
    w.edSC->setText(QStringLiteral("zz"));
    EXPECT_FALSE(errors.contains(w.edSC));
    // The short widths: 4-bit identifier, 8-bit data.
    w.edMsgID->setText(QStringLiteral("1Fh"));
    // 1Fh needs five bits and the short identifier has four.
    EXPECT_TRUE(errors.value(w.edMsgID));
    w.edDat->setText(QStringLiteral("FFh"));
    EXPECT_FALSE(errors.value(w.edDat));

    o.messageFormat = kEnhanced;
    w.applyMessageFormat();
    // A change from one serial layout to the other resets the texts to the new width, so the
    // rejected 1Fh is gone.
    EXPECT_EQ(w.edMsgID->text(), QStringLiteral("XXh"));
    EXPECT_EQ(w.edDat->text(), QStringLiteral("XXXXh"));
    w.edMsgID->setText(QStringLiteral("1Fh"));
    // The same 1Fh fits the 8-bit identifier of the enhanced layout.
    EXPECT_FALSE(errors.value(w.edMsgID));

    // Back to the fast channel: the serial fields are parked, the nibbles
    // the count covers take entries again.
    w.edMsgID->setText(QStringLiteral("1FFh"));
    EXPECT_TRUE(errors.value(w.edMsgID));
    o.messageFormat = kFast;
    w.applyMessageFormat();
    // Parking a field also withdraws its error; otherwise an entry the user can no longer reach
    // would keep OK disabled.
    EXPECT_FALSE(errors.value(w.edMsgID));
    EXPECT_FALSE(w.edMsgID->isEnabled());
    EXPECT_EQ(w.edMsgID->text(), QStringLiteral("Xh"));
    EXPECT_EQ(w.edDat->text(), QStringLiteral("XXh"));
    EXPECT_TRUE(w.edSC->isEnabled());
    // The count of 2 set at the start outlasts both serial layouts, so index 1 is enabled and
    // index 2 is not.
    EXPECT_TRUE(w.edNumDat[1]->isEnabled());
    EXPECT_FALSE(w.edNumDat[2]->isEnabled());
    // The zz typed while the field was off the checker has been replaced, so no unchecked text
    // comes back into use.
    EXPECT_EQ(w.edSC->text(), QStringLiteral("Xh"));
    w.edSC->setText(QStringLiteral("zz")); // on the checker again
    EXPECT_TRUE(errors.value(w.edSC));
}

} // namespace
