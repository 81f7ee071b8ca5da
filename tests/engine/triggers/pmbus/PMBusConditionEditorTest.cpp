// The PMBus condition editor offscreen: one table of command, command
// acknowledge and "Extended" byte entries going into the condition, through
// the trigger block and back into a fresh editor; then the command list and
// the extended byte's part in holding OK back.
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"
#include "widgets/triggers/pmbus/PMBus_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>

namespace {

struct ExtCase {
    const char* name;
    int cmdItem, cmdAck; // cbCmd, cbCmdAck
    bool extended;       // ckExtended
    const char* extText; // leExtCmd, null keeps "XXh"
    int extAck;          // cbExtCmdAck
    // the condition
    quint8 ucCmd, ucCmdMask, ucHeaderCount, ucExtCmd, ucExtCmdMask, ucNackBits, ucAckCare;
    // the form reloaded
    const char* backCmd; // cbCmd's text
    const char* backExt; // leExtCmd's text
    int backExtAck;
};

const ExtCase kCases[] = {
    {"STATUS_WORD with NACK", 0x79 + 1, 2, false, nullptr, 0, 0x79, 0xFF, 2, 0, 0, 0x02, 0x02,
     "STATUS_WORD (79h)", "XXh", 0},
    {"PMBUS_COMMAND_EXT, extended 0Ah", 256, 0, true, "0Ah", 0, 0xFF, 0xFF, 3, 0x0A, 0xFF, 0, 0,
     "PMBUS_COMMAND_EXT (FFh)", "0Ah", 0},
    {"extended, emptied pattern", 1, 1, true, "", 2, 0x00, 0xFF, 2, 0, 0, 0x04, 0x06, "PAGE (00h)", "XXh", 2},
    {"XXh with an extended pattern", 0, 0, true, "12h", 2, 0, 0, 3, 0x12, 0xFF, 0x04, 0x04, "XXh", "12h", 2},
    {"extended partly don't care", 0xFE + 1, 0, true, "1X0Xb", 1, 0xFE, 0xFF, 3, 0x08, 0xFA, 0, 0x04,
     "MFR_SPECIFIC_COMMAND_EXT (FEh)", "00001X0Xb", 1},
    {"extended unchecked stores nothing of it", 5, 0, false, "55h", 2, 0x04, 0xFF, 2, 0, 0, 0, 0,
     "PHASE (04h)", "XXh", 0},
};

TEST(PMBusConditionEditor, CommandAndExtendedByteIntoTheBlockAndBack) {
    // The editors here are built by hand, not by the conditions.
    PMBus_TrigObj::setEditorFactory(nullptr);
    for (const ExtCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PMBus_TrigObj o(0, 0);
        // Left over from an earlier pick: every command field is rewritten.
        o.ucCmd = 0x33;
        o.ucCmdMask = 0x0F;
        o.ucExtCmd = 0x77;
        o.ucExtCmdMask = 0xFF;
        o.ucHeaderCount = 3;
        PMBus_TrigObjWidget w(&o);
        EXPECT_FALSE(w.leExtCmd->isEnabled());
        EXPECT_FALSE(w.cbExtCmdAck->isEnabled());
        w.cbCmd->setCurrentIndex(c.cmdItem);
        w.cbCmdAck->setCurrentIndex(c.cmdAck);
        if (c.extended || c.extText) {
            // The entry is made while enabled, then the box set as the case says.
            w.ckExtended->click();
            if (c.extText)
                w.leExtCmd->setText(QString::fromLatin1(c.extText));
            w.cbExtCmdAck->setCurrentIndex(c.extAck);
            if (!c.extended)
                w.ckExtended->click();
        }
        EXPECT_EQ(w.leExtCmd->isEnabled(), c.extended);
        EXPECT_EQ(w.cbExtCmdAck->isEnabled(), c.extended);

        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        EXPECT_EQ(o.ucCmd, c.ucCmd);
        EXPECT_EQ(o.ucCmdMask, c.ucCmdMask);
        EXPECT_EQ(o.ucHeaderCount, c.ucHeaderCount);
        EXPECT_EQ(o.ucExtCmd, c.ucExtCmd);
        EXPECT_EQ(o.ucExtCmdMask, c.ucExtCmdMask);
        EXPECT_EQ(o.ucNackBits, c.ucNackBits);
        EXPECT_EQ(o.ucAckCare, c.ucAckCare);
        EXPECT_EQ(o.fExtended, c.extended);

        TRIG t;
        initTriggerBlock(&t);
        ASSERT_TRUE(o.encode(true, &t));
        const quint8* r = t.bytes() + kSMBusCondOffset;
        EXPECT_EQ(r[0] & 3, c.ucHeaderCount);
        EXPECT_EQ(r[2], c.ucCmd);
        EXPECT_EQ(r[3], c.ucExtCmd);
        EXPECT_EQ(r[6], c.ucExtCmdMask);
        EXPECT_EQ(t.bytes()[126], c.extended ? 1 : 0);

        PMBus_TrigObj read(0, 0);
        ASSERT_TRUE(read.encode(false, &t));
        PMBus_TrigObjWidget back(&read);
        back.loadFromCondition();
        EXPECT_EQ(back.cbCmd->currentText().toStdString(), c.backCmd);
        EXPECT_EQ(back.cbCmdAck->currentIndex(), c.cmdAck);
        EXPECT_EQ(back.ckExtended->isChecked(), c.extended);
        EXPECT_EQ(back.leExtCmd->text().toStdString(), c.backExt);
        EXPECT_EQ(back.cbExtCmdAck->currentIndex(), c.backExtAck);
        EXPECT_EQ(back.leExtCmd->isEnabled(), c.extended);
    }
}

TEST(PMBusConditionEditor, CommandListWithTheEditorsOwnTexts) {
    PMBus_TrigObj o(0, 0);
    PMBus_TrigObjWidget w(&o);
    ASSERT_EQ(w.cbCmd->count(), 257);
    const std::pair<int, const char*> items[] = {
        {0, "XXh"},
        {1, "PAGE (00h)"},
        {0x0A, "Reserved (09h)"},
        {0x1A + 1, "QUERT (1Ah)"},
        {0x3A + 1, "FAN_COFIG_1_2 (3Ah)"},
        {0x67 + 1, "Reserved (Used In Rev. 1.0) (67h)"},
        {0x70 + 1, "Reserved (Test Input Fuse A) (70h)"},
        {0x83 + 1, "Reserved (83h)"},
        {0x85 + 1, "Reserved (85h)"},
        {0x86 + 1, "READ_EIN (86h)"},
        {0xAD + 1, "IC_DEVICE_ID (ADh)"},
        {0xBF + 1, "USER_DATA_15 (BFh)"},
        {0xC3 + 1, "Reserved (C3h)"},
        {0xC4 + 1, "MFR_SPECIFIC_C4 (C4h)"},
        {256, "PMBUS_COMMAND_EXT (FFh)"},
    };
    for (const auto& i : items)
        EXPECT_EQ(w.cbCmd->itemText(i.first).toStdString(), i.second) << i.first;
}

TEST(PMBusConditionEditor, ExtendedByteHoldsOkBackOnlyWhileChecked) {
    PMBus_TrigObj o(0, 0);
    PMBus_TrigObjWidget w(&o);
    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    w.ckExtended->click();
    w.leExtCmd->setText(QStringLiteral("1FFh")); // nine bits in a byte
    EXPECT_TRUE(errors.value(w.leExtCmd));
    w.ckExtended->click(); // not stored, so not in the way
    EXPECT_FALSE(errors.value(w.leExtCmd));
    w.ckExtended->click();
    EXPECT_TRUE(errors.value(w.leExtCmd));

    // A blank condition: all back to "XXh", the extended byte off; the
    // offset choice stays.
    w.raFixOfs->click();
    w.cbCmd->setCurrentIndex(9);
    w.clearFields();
    EXPECT_FALSE(errors.value(w.leExtCmd));
    EXPECT_EQ(w.cbCmd->currentIndex(), 0);
    EXPECT_FALSE(w.ckExtended->isChecked());
    EXPECT_FALSE(w.leExtCmd->isEnabled());
    EXPECT_EQ(w.leExtCmd->text(), QStringLiteral("XXh"));
    EXPECT_TRUE(w.raFixOfs->isChecked());
}

} // namespace
