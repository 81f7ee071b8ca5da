// The LIN condition editor offscreen, as one table: the texts typed into
// it give the condition's protected identifier, length and data, come back
// as texts, and save again to the same record; plus the fields the LIN
// version enables.
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// One row holds the typed texts, the value and mask bits they must give, and the texts shown after
// reloading. An empty list in dataValue or dataBack means that nothing is compared for that row.
struct EditorCase {
    const char* name;
    const char* id;     // null keeps the cleared text
    const char* parity; // null keeps the cleared text
    QList<const char*> data;
    int length;
    // The identifier fills bits 0-5 and the parity bits 6-7. "12h" with "10b" gives 0x12 | 2 << 6
    // = 0x92 and mask 0x3F | 0xC0 = 0xFF.
    quint8 pidValue, pidMask;
    // A mask bit of 1 means the bit is compared, so "1Xh" is value 0x10 with mask 0xF0.
    QList<quint8> dataValue, dataMask;
    const char* idBack;
    const char* parityBack;
    QList<const char*> dataBack;
};

// A hex digit can show X for a whole nibble but not for part of one. "1X0Xb" is padded to 0000
// 1X0X, value 0x08 and mask 0xFA, and therefore comes back in binary with all eight digits. Other
// texts come back as hex, so decimal "255" returns as "FFh".
const EditorCase kCases[] = {
    {"cleared",
     nullptr,
     nullptr,
     {},
     4,
     0,
     0,
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     "XXh",
     "Xh",
     {"XXh", "XXh"}},
    {"identifier, don't-care parity", "12h", nullptr, {}, 4, 0x12, 0x3F, {}, {}, "12h", "Xh", {}},
    {"identifier and parity", "12h", "10b", {}, 1, 0x92, 0xFF, {}, {}, "12h", "2h", {}},
    {"decimal parity, emptied identifier", "", "3", {}, 8, 0xC0, 0xC0, {}, {}, "XXh", "3h", {}},
    {"emptied parity", "3Fh", "", {}, 4, 0x3F, 0x3F, {}, {}, "3Fh", "Xh", {}},
    {"data with a don't-care nibble",
     nullptr,
     nullptr,
     {"1Xh", "A5h"},
     2,
     0,
     0,
     {0x10, 0xA5},
     {0xF0, 0xFF},
     "XXh",
     "Xh",
     {"1Xh", "A5h"}},
    {"half-cared nibble comes back binary",
     nullptr,
     nullptr,
     {"1X0Xb"},
     4,
     0,
     0,
     {0x08},
     {0xFA},
     "XXh",
     "Xh",
     {"00001X0Xb"}},
    {"emptied and unreadable data are don't care",
     nullptr,
     nullptr,
     {"", "G1h", "255"},
     3,
     0,
     0,
     {0, 0, 0xFF},
     {0, 0, 0xFF},
     "XXh",
     "Xh",
     {"XXh", "XXh", "FFh"}},
};

// Adds byte 231, which holds the conditions' in-use bits, to the condition's record, so that a
// comparison covers both.
QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kLINCondOffset + kLINCondSize * i,
                      kLINCondSize) +
           char(t.bytes()[231]);
}

TEST(LINConditionEditor, EntriesIntoTheRecordAndBack) {
    // The factory is static and outlives a single test, so it is reset before the first condition
    // object is made. The test builds its own editor widget.
    LIN_TrigObj::setEditorFactory(nullptr);
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LIN_TrigObj o(0, 1);
        LIN_TrigObjWidget w(&o);
        // Rows with null texts rely on this: they leave the field as clearFields set it.
        w.clearFields();
        if (c.id)
            w.edID_Value->setText(QString::fromLatin1(c.id));
        if (c.parity)
            w.edParity->setText(QString::fromLatin1(c.parity));
        for (int k = 0; k < c.data.size(); ++k)
            w.dataEdits[k]->setText(QString::fromLatin1(c.data[k]));
        w.spDataSize->setValue(c.length);
        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.pidValue, c.pidValue);
        EXPECT_EQ(o.pidMask, c.pidMask);
        EXPECT_EQ(o.dataLength, c.length);
        for (int k = 0; k < c.dataValue.size(); ++k) {
            EXPECT_EQ(o.dataValue[k], c.dataValue[k]) << k;
            EXPECT_EQ(o.dataMask[k], c.dataMask[k]) << k;
        }
        TRIG first;
        initTriggerBlock(&first);
        o.encode(true, &first);

        // A new object and a new widget make sure that the texts come from the encoded record and
        // not from the earlier typing.
        LIN_TrigObj back(0, 1);
        back.encode(false, &first);
        LIN_TrigObjWidget shown(&back);
        shown.loadFromCondition();
        EXPECT_EQ(shown.edID_Value->text(), QString::fromLatin1(c.idBack));
        EXPECT_EQ(shown.edParity->text(), QString::fromLatin1(c.parityBack));
        EXPECT_EQ(shown.spDataSize->value(), c.length);
        for (int k = 0; k < c.dataBack.size(); ++k)
            EXPECT_EQ(shown.dataEdits[k]->text(), QString::fromLatin1(c.dataBack[k])) << k;
        // Saving the reloaded texts unchanged has to give the same bits, so each displayed form,
        // binary ones included, must parse back to its value and mask.
        shown.saveToCondition();
        TRIG second;
        initTriggerBlock(&second);
        back.encode(true, &second);
        EXPECT_EQ(record(second, 1).toHex(), record(first, 1).toHex());
    }
}

TEST(LINConditionEditor, TheVersionEnablesLengthAndData) {
    LIN_TrigObj::setEditorFactory(nullptr);
    LIN_TrigObj o(0, 0);
    LIN_TrigObjWidget w(&o);
    // Keeps the last state signalled for each field. value() returns false for a field that has
    // not signalled.
    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    const auto colour = [](QLineEdit* e) { return e->palette().color(QPalette::Active, QPalette::Text); };
    w.clearFields();
    EXPECT_FALSE(w.spDataSize->isEnabled()); // LIN 1.3: no length, all eight bytes
    EXPECT_FALSE(w.lbDataSize->isEnabled());
    for (QLineEdit* e : w.dataEdits)
        EXPECT_TRUE(e->isEnabled());

    // 1FFh is 511, too large for one data byte.
    w.dataEdits[5]->setText(QStringLiteral("1FFh"));
    EXPECT_TRUE(errors.value(w.dataEdits[5]));
    // The version is assigned straight to the condition's field, so updateEnabled has to follow
    // for the widget to take it up.
    o.fLin2x = true;
    w.spDataSize->setValue(3);
    w.updateEnabled();
    EXPECT_TRUE(w.spDataSize->isEnabled());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(w.dataEdits[k]->isEnabled(), k < 3) << k;
    EXPECT_EQ(colour(w.dataEdits[4]), cEditValueChecker::disabledColour());
    EXPECT_FALSE(errors.value(w.dataEdits[5])); // not stored, so not invalid
    // Length 6 brings byte 5 back into use. Its text was kept while disabled, so the error returns
    // without retyping, and the length change alone is enough to trigger the check.
    w.spDataSize->setValue(6);
    EXPECT_TRUE(w.dataEdits[5]->isEnabled());
    EXPECT_TRUE(errors.value(w.dataEdits[5]));

    o.fLin2x = false;
    w.updateEnabled();
    EXPECT_FALSE(w.spDataSize->isEnabled());
    for (QLineEdit* e : w.dataEdits)
        EXPECT_TRUE(e->isEnabled());

    // The identifier takes six bits, the parity two.
    w.edID_Value->setText(QStringLiteral("40h"));
    // 40h is 64, one past the largest six-bit value, 3Fh.
    EXPECT_TRUE(errors.value(w.edID_Value));
    w.edID_Value->setText(QStringLiteral("3Fh"));
    EXPECT_FALSE(errors.value(w.edID_Value));
    w.edParity->setText(QStringLiteral("4"));
    EXPECT_TRUE(errors.value(w.edParity));
    // A don't-care digit is valid as long as the pattern fits the two bits.
    w.edParity->setText(QStringLiteral("1Xb"));
    EXPECT_FALSE(errors.value(w.edParity));
}

} // namespace
