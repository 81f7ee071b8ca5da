// The CAN condition editor offscreen, as one table: a mode and the texts
// typed into it give the condition's identifier, data and offset, and the
// record saved, loaded and saved again is the same byte for byte; plus the
// identifier text on switching modes.
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/can/CAN_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cstring>

namespace {

struct EditorCase {
    const char* name;
    int mode;                // -1: the cleared editor as it stands
    const char* id;          // identifier text; null keeps it
    QList<const char*> data; // data texts from byte 1 (others keep "XXh")
    int offset;
    quint32 idValue, idMask; // as stored (record order)
    QList<quint8> dataValue, dataMask;
    const char* idBack; // identifier text after loading it again
    QList<const char*> dataBack;
};

const EditorCase kCases[] = {
    // "XXXh" leaves bits 0-11 don't care; the positions above it are cared 0.
    {"cleared", -1, nullptr, {}, 0, 0, 0x1FFFF000, {0, 0}, {0, 0}, "XXXh", {"XXh", "XXh"}},
    {"11 bits, full", 0, "7FFh", {}, 0, 0x7FF, 0x1FFFFFFF, {}, {}, "7FFh", {}},
    {"11 bits, partial", 0, "1Xh", {}, 0, 0x010, 0x1FFFFFF0, {}, {}, "01Xh", {}},
    {"11 bits, binary with don't cares", 0, "1X0Xb", {}, 0, 0x008, 0x1FFFFFFA, {}, {}, "00000001X0Xb", {}},
    {"29 bits, full", 1, "1FFFFFFFh", {}, 0, 0x1FFFFFFF, 0x1FFFFFFF, {}, {}, "1FFFFFFFh", {}},
    {"29 bits, base identifier only", 1, "1FFC0000h", {}, 0, 0x7FF, 0x1FFFFFFF, {}, {}, "1FFC0000h", {}},
    {"29 bits, extension only", 1, "3FFFFh", {}, 0, 0x1FFFF800, 0x1FFFFFFF, {}, {}, "0003FFFFh", {}},
    // Bits 16-28 cared: 18-28 the base identifier, 16-17 the top of the extension.
    {"29 bits, partial across both fields",
     1,
     "0004XXXXh",
     {},
     0,
     0x001,
     0x180007FF,
     {},
     {},
     "0004XXXXh",
     {}},
    {"data",
     2,
     nullptr,
     {"A5h", "1Xh", "", "255"},
     5,
     0,
     0,
     {0xA5, 0x10, 0, 0xFF},
     {0xFF, 0xF0, 0, 0xFF},
     "XXXXXXXXh",
     {"A5h", "1Xh", "XXh", "FFh"}},
    {"11 bits + data, an emptied byte",
     3,
     "123h",
     {"", "55h"},
     63,
     0x123,
     0x1FFFFFFF,
     {0, 0x55},
     {0, 0xFF},
     "123h",
     {"XXh", "55h"}},
    {"29 bits + data, half-cared nibble",
     4,
     "XXXXXXXXh",
     {"1X0Xb"},
     1,
     0,
     0,
     {0x08},
     {0xFA},
     "XXXXXXXXh",
     {"00001X0Xb"}},
    {"unreadable data is don't care", 2, nullptr, {"G1h"}, 0, 0, 0, {0}, {0}, "XXXXXXXXh", {"XXh"}},
};

QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kCANCondOffset + kCANCondSize * i,
                      kCANCondSize) +
           char(t.bytes()[113 + i]) + char(t.bytes()[231]);
}

TEST(CANConditionEditor, EntriesIntoTheRecordAndBack) {
    CAN_TrigObj::setEditorFactory(nullptr);
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CAN_TrigObj o(0, 2);
        CAN_TrigObjWidget w(&o);
        w.clearFields();
        if (c.mode >= 0)
            w.cbTrigMode->setCurrentIndex(c.mode);
        if (c.id)
            w.edID_Value->setText(QString::fromLatin1(c.id));
        for (int k = 0; k < c.data.size(); ++k)
            w.dataEdits[k]->setText(QString::fromLatin1(c.data[k]));
        w.spDataOfs->setValue(c.offset);
        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.mode, quint8(c.mode < 0 ? 0 : c.mode));
        EXPECT_EQ(o.idValue, c.idValue);
        EXPECT_EQ(o.idMask, c.idMask);
        EXPECT_EQ(o.dataOffset, c.offset);
        for (int k = 0; k < c.dataValue.size(); ++k) {
            EXPECT_EQ(o.dataValue[k], c.dataValue[k]) << k;
            EXPECT_EQ(o.dataMask[k], c.dataMask[k]) << k;
        }
        TRIG first;
        initTriggerBlock(&first);
        o.encode(true, &first);

        CAN_TrigObj back(0, 2);
        back.encode(false, &first);
        CAN_TrigObjWidget shown(&back);
        shown.loadFromCondition();
        EXPECT_EQ(shown.cbTrigMode->currentIndex(), o.mode);
        EXPECT_EQ(shown.edID_Value->text(), QString::fromLatin1(c.idBack));
        for (int k = 0; k < c.dataBack.size(); ++k)
            EXPECT_EQ(shown.dataEdits[k]->text(), QString::fromLatin1(c.dataBack[k])) << k;
        EXPECT_EQ(shown.spDataOfs->value(), c.offset);
        shown.saveToCondition();
        TRIG second;
        initTriggerBlock(&second);
        back.encode(true, &second);
        EXPECT_EQ(record(second, 2).toHex(), record(first, 2).toHex());
    }
}

TEST(CANConditionEditor, ClearedEditorAndModeSwitches) {
    CAN_TrigObj::setEditorFactory(nullptr);
    CAN_TrigObj o(0, 0);
    CAN_TrigObjWidget w(&o);
    w.clearFields();
    EXPECT_EQ(w.cbTrigMode->currentText(), QStringLiteral("11 Bits ID"));
    EXPECT_EQ(w.edID_Value->text(), QStringLiteral("XXXh"));
    for (QLineEdit* e : w.dataEdits) {
        EXPECT_EQ(e->text(), QStringLiteral("XXh"));
        EXPECT_FALSE(e->isEnabled());
    }
    EXPECT_FALSE(w.spDataOfs->isEnabled());
    EXPECT_FALSE(w.gbData->isEnabled());
    w.saveToCondition();
    TRIG t;
    initTriggerBlock(&t);
    o.encode(true, &t);
    const quint8* r = t.bytes() + kCANCondOffset;
    EXPECT_EQ(r[2] >> 5, 1); // compare kind: 11-bit identifier
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(r[19 + k], 0) << k;
    EXPECT_EQ(r[10] >> 2, 0); // data offset

    struct Step {
        int mode;
        const char* id; // text after switching
        bool idEnabled, dataEnabled;
    };
    w.edID_Value->setText(QStringLiteral("7FFh"));
    const Step steps[] = {
        {4, "XXXXXXXXh", true, true}, {0, "XXXh", true, false},      {3, "XXXh", true, true},
        {2, "XXXh", false, true},     {1, "XXXXXXXXh", true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        w.cbTrigMode->setCurrentIndex(s.mode);
        EXPECT_EQ(w.edID_Value->text(), QString::fromLatin1(s.id));
        EXPECT_EQ(w.edID_Value->isEnabled(), s.idEnabled);
        EXPECT_EQ(w.dataEdits[7]->isEnabled(), s.dataEnabled);
        EXPECT_EQ(w.currentMode(), s.mode);
    }
    // "Data" keeps a typed identifier for a switch back to the same width.
    w.cbTrigMode->setCurrentIndex(3);
    w.edID_Value->setText(QStringLiteral("123h"));
    w.cbTrigMode->setCurrentIndex(2);
    EXPECT_EQ(w.edID_Value->text(), QStringLiteral("123h"));
}

TEST(CANConditionEditor, IdentifierWidthFollowsTheMode) {
    CAN_TrigObj::setEditorFactory(nullptr);
    CAN_TrigObj o(0, 0);
    CAN_TrigObjWidget w(&o);
    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    w.clearFields();
    w.edID_Value->setText(QStringLiteral("1FFFFFFFh"));
    EXPECT_TRUE(errors.value(w.edID_Value)); // 29 bits in an 11-bit field
    w.cbTrigMode->setCurrentIndex(1);
    w.edID_Value->setText(QStringLiteral("1FFFFFFFh"));
    EXPECT_FALSE(errors.value(w.edID_Value));
    w.edID_Value->setText(QStringLiteral("3FFFFFFFh"));
    EXPECT_TRUE(errors.value(w.edID_Value));
    w.cbTrigMode->setCurrentIndex(2); // disabled: holds nothing stored
    EXPECT_FALSE(errors.value(w.edID_Value));
}

} // namespace
