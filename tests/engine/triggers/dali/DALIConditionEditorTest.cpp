// The DALI condition editor offscreen: the list cascade as one table (what
// each choice writes into the six byte edits and which lists it builds),
// typing into the value and mask edits, the custom entry, and a condition
// stored through its record and shown again.
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {

using Editor = DALI_TrigObjWidget;

// One row of the cascade table. A row may list fewer than six texts: aggregate initialisation
// leaves the rest null, so {"DF"} checks editAddr alone. An empty string is different from null,
// as it demands an empty edit.
struct CascadeCase {
    const char* name;
    std::function<void(Editor&)> choose;
    // editAddr, editAddrMask, editData, editDataMask, editOpcode, editOpcodeMask;
    // null: not checked
    const char* texts[6];
    const char* firstOpcode; // first item of the opcode list; null: not checked
    const char* firstData;   // first item of the data list; null: not checked
};

// The type goes first because the command list depends on it: type 1 has four entries, while rows
// below use position 4 under type 0. Setting the command first would pick from the list of the
// previous type.
void pick(Editor& e, int type, int command) {
    e.cbDALIType->setCurrentIndex(type);
    e.cbDALICMDType->setCurrentIndex(command);
}

// Expected bytes are hex. A 102 short address gives position * 2 + 1, so position 5 gives 0B; a
// group adds 80, so group 5 gives 8B. Arc power clears bit 0, which turns 0B into 0A. An "any"
// entry opens the mask instead: 81 keeps bits 7 and 0 and drops the six address bits, and E1 for
// groups drops four. Data position 256 comes after the 256 plain values and gives value 00 with
// mask 00.
const CascadeCase kCases[] = {
    {"fresh: 102 short address 0, command 0",
     [](Editor&) {},
     {"01", "FF", "00", "FF", "", ""},
     nullptr,
     "0_OFF"},
    {"102 short address 5",
     [](Editor& e) { e.cbAddr->setCurrentIndex(5); },
     {"0B", "FF", "00", "FF"},
     nullptr,
     nullptr},
    {"102 short address 5 with arc power, level kept",
     [](Editor& e) {
         e.cbAddr->setCurrentIndex(5);
         // Position 200 is C8. It is chosen before arc power, which rebuilds the data list with
         // level texts, so the row fails if the rebuild resets the position or the edit.
         e.cbData->setCurrentIndex(200);
         e.cbArc->setChecked(true);
     },
     {"0A", "FF", "C8", "FF"},
     nullptr,
     "Arc power level = 0"},
    {"arc power off again gives the commands back",
     [](Editor& e) {
         // A full round trip of the box: bit 0 of the address is cleared and set again, and the
         // data list changes to levels and back to commands.
         e.cbArc->setChecked(true);
         e.cbArc->setChecked(false);
     },
     {"01", "FF"},
     nullptr,
     "0_OFF"},
    {"any short address", [](Editor& e) { e.cbAddr->setCurrentIndex(64); }, {"01", "81"}, nullptr, nullptr},
    {"any short address with arc power",
     [](Editor& e) {
         // Address first, arc power second: the mask 81 must survive the second step, while the
         // value drops from 01 to 00 because bit 0 is still compared.
         e.cbAddr->setCurrentIndex(64);
         e.cbArc->setChecked(true);
     },
     {"00", "81"},
     nullptr,
     nullptr},
    {"any command",
     [](Editor& e) { e.cbData->setCurrentIndex(256); },
     {nullptr, nullptr, "00", "00"},
     nullptr,
     nullptr},
    {"group 5",
     [](Editor& e) { pick(e, 0, 1), e.cbAddr->setCurrentIndex(5); },
     {"8B", "FF"},
     nullptr,
     "0_OFF"},
    {"any group address",
     [](Editor& e) { pick(e, 0, 1), e.cbAddr->setCurrentIndex(16); },
     {"81", "E1"},
     nullptr,
     nullptr},
    {"broadcast with arc power",
     [](Editor& e) {
         // A broadcast address with arc power ends in a clear bit 0 (FE), like the short address
         // rows, and the data list shows levels.
         pick(e, 0, 2);
         e.cbArc->setChecked(true);
     },
     {"FE", "FF"},
     nullptr,
     "Arc power level = 0"},
    {"special command TERMINATE keeps the mask",
     [](Editor& e) {
         pick(e, 0, 4);
         // 7F is a mask that no list choice in this table produces. Typed before the address
         // choice, it shows that choosing a special command rewrites editAddr and leaves
         // editAddrMask as it was.
         e.editAddrMask->setText(QStringLiteral("7F"));
         // Position 16 gives A1, and the next row's position 47 gives DF. Both fit A1 plus twice
         // the distance from 16: 31 * 2 = 62 = 3E, and A1 + 3E = DF.
         e.cbAddr->setCurrentIndex(16);
     },
     {"A1", "7F"},
     nullptr,
     "value = 0"},
    {"special command row 47",
     [](Editor& e) { pick(e, 0, 4), e.cbAddr->setCurrentIndex(47); },
     {"DF"},
     nullptr,
     nullptr},
    {"response 7",
     [](Editor& e) { pick(e, 0, 3), e.cbAddr->setCurrentIndex(7); },
     {"07", "FF", "FF", "FF", "FF", "FF"},
     nullptr,
     nullptr},
    {"any response",
     [](Editor& e) { pick(e, 0, 3), e.cbAddr->setCurrentIndex(256); },
     {"00", "00", "FF", "FF", "FF", "FF"},
     nullptr,
     nullptr},
    {"103 short address 3",
     [](Editor& e) { pick(e, 1, 0), e.cbAddr->setCurrentIndex(3); },
     {"07", "FF", "00", "FF", "00", "FF"},
     "0_",
     "value = 0"},
    {"103 group 2 ignores a stale arc power",
     [](Editor& e) {
         // Arc power is set while the type is still 102 and stays set through the switch. The 103
         // address must keep bit 0, so group 2 gives 80 + 2 * 2 + 1 = 85 and not 84, and the data
         // list must show values, not levels.
         e.cbArc->setChecked(true);
         pick(e, 1, 1);
         e.cbAddr->setCurrentIndex(2);
     },
     {"85", "FF"},
     nullptr,
     "value = 0"},
    {"103 any value and any instance command",
     [](Editor& e) {
         // pick() comes first, since it sets up the lists that the two positions below index.
         pick(e, 1, 0);
         e.cbData->setCurrentIndex(256);
         e.cbOpcode->setCurrentIndex(256);
     },
     {nullptr, nullptr, "00", "00", "00", "00"},
     nullptr,
     nullptr},
    {"103 special C5 with data position 254 keeps its opcode list",
     [](Editor& e) {
         // Under instance commands data position 254 swaps the opcode list for the device
         // commands. With a special command the same position must be plain data, FE, and leave
         // the opcode list alone.
         pick(e, 1, 3);
         e.cbAddr->setCurrentIndex(1);
         e.cbData->setCurrentIndex(254);
     },
     {"C5", "81", "FE", "FF", "00", "FF"},
     "data = 0",
     "DIRECT WRITE MEMORY (offset = 0)"},
    {"103 special C7 and C9 lists",
     [](Editor& e) { pick(e, 1, 3), e.cbAddr->setCurrentIndex(2); },
     {"C7", "81"},
     "DTR0 = 0",
     "DTR1 = 0"},
    {"103 special C1",
     [](Editor& e) { pick(e, 1, 3); },
     {"C1", "81", "00", "FF", "00", "FF"},
     "0",
     "0_TERMINATE"},
    {"103 instance 254 switches to device commands",
     [](Editor& e) {
         // Data position 254 (FE) is a switch as well as a value: it replaces the opcode list by
         // the device commands and the opcode restarts at 00.
         pick(e, 1, 0);
         e.cbData->setCurrentIndex(254);
     },
     {nullptr, nullptr, "FE", "FF", "00", "FF"},
     "0_IDENTIFY DEVICE",
     nullptr},
    {"another data position keeps the device commands",
     [](Editor& e) {
         // Leaving position 254 does not undo the switch: the data byte becomes 03 but the opcode
         // list still starts with the device commands. The next row shows what does undo it.
         pick(e, 1, 0);
         e.cbData->setCurrentIndex(254);
         e.cbData->setCurrentIndex(3);
     },
     {nullptr, nullptr, "03", "FF"},
     "0_IDENTIFY DEVICE",
     nullptr},
    {"choosing the address again brings the instance commands back",
     [](Editor& e) {
         // Choosing an address rebuilds both lower lists, so data falls back from FE to 00 and the
         // opcode list starts with "0_" again. Position 9 gives 9 * 2 + 1 = 19, which is 13 in
         // hex.
         pick(e, 1, 0);
         e.cbData->setCurrentIndex(254);
         e.cbAddr->setCurrentIndex(9);
     },
     {"13", "FF", "00", "FF"},
     "0_",
     "value = 0"},
    {"103 to 102 keeps the opcodes",
     [](Editor& e) {
         // The opcode edits keep 05 and FF after the switch to 102, although that type hides them.
         // They are empty in a fresh 102 editor, as the first row shows, so their text depends on
         // the path taken.
         pick(e, 1, 0);
         e.cbOpcode->setCurrentIndex(5);
         e.cbDALIType->setCurrentIndex(0);
     },
     {"01", "FF", "00", "FF", "05", "FF"},
     nullptr,
     "0_OFF"},
};

// Runs each table row on a new condition and editor. The cascade depends on earlier choices, so
// sharing one editor would let a row inherit lists or texts from the row before it.
TEST(DALIConditionEditor, ListCascade) {
    const char* const names[6] = {"editAddr",     "editAddrMask", "editData",
                                  "editDataMask", "editOpcode",   "editOpcodeMask"};
    for (const CascadeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The condition is declared before its editor. Locals are destroyed in reverse order, so
        // the editor goes first, while the object it was given still exists.
        DALI_TrigObj o(0, 0);
        Editor e(&o);
        c.choose(e);
        // The order must match the names array and CascadeCase::texts, because one index k is used
        // for all three.
        QLineEdit* const edits[6] = {e.editAddr,     e.editAddrMask, e.editData,
                                     e.editDataMask, e.editOpcode,   e.editOpcodeMask};
        for (int k = 0; k < 6; ++k)
            if (c.texts[k]) {
                EXPECT_EQ(edits[k]->text(), QString::fromLatin1(c.texts[k])) << names[k];
            }
        if (c.firstOpcode) {
            EXPECT_EQ(e.cbOpcode->itemText(0), QString::fromLatin1(c.firstOpcode));
        }
        if (c.firstData) {
            EXPECT_EQ(e.cbData->itemText(0), QString::fromLatin1(c.firstData));
        }
    }
}

// The editor is not shown here, so isVisible() would be false for every child. isHidden() still
// tells which widgets the editor has hidden itself, and that is what these checks rely on.
TEST(DALIConditionEditor, RowsAndBoxesFollowTheChoice) {
    DALI_TrigObj o(0, 0);
    Editor e(&o);
    EXPECT_TRUE(e.cbOpcode->isHidden()); // 102: no opcode byte
    EXPECT_TRUE(e.editOpcode->isHidden());
    EXPECT_FALSE(e.cbArc->isHidden());
    // 256 byte values plus the closing "any" entry, which therefore sits at 256. The address list
    // is built the same way: 64 short addresses and one closing entry make 65.
    EXPECT_EQ(e.cbData->count(), 257);
    EXPECT_EQ(e.cbData->itemText(256), QStringLiteral("Any command"));
    EXPECT_EQ(e.cbAddr->count(), 65);
    pick(e, 0, 3); // response: no data byte, no arc power
    EXPECT_TRUE(e.cbData->isHidden());
    EXPECT_TRUE(e.labelCData->isHidden());
    // The data list is disabled as well as hidden for a response.
    EXPECT_FALSE(e.cbData->isEnabled());
    EXPECT_TRUE(e.cbArc->isHidden());
    // A response list has an entry per byte value, so its closing entry is at 256 and not at 64 as
    // for short addresses.
    EXPECT_EQ(e.cbAddr->itemText(256), QStringLiteral("Any Resp."));
    // Going from the response view to 103 has to bring back the data row and add the opcode row,
    // but not the arc power box.
    pick(e, 1, 0);
    EXPECT_FALSE(e.cbOpcode->isHidden());
    EXPECT_FALSE(e.cbData->isHidden());
    EXPECT_TRUE(e.cbArc->isHidden());
    EXPECT_EQ(e.cbDALICMDType->count(), 4);
    EXPECT_EQ(e.cbAddr->count(), 65);
    EXPECT_EQ(e.cbData->itemText(256), QStringLiteral("Any value"));
    EXPECT_EQ(e.cbOpcode->count(), 257);
    EXPECT_EQ(e.cbOpcode->itemText(256), QStringLiteral("Any DALI_103 command"));
    // The way back to 102 must hide the opcode row again, not only leave it hidden from
    // construction.
    pick(e, 0, 0);
    EXPECT_TRUE(e.cbOpcode->isHidden());
}

// Value edits filter what is typed, so wrong characters vanish. Mask edits keep wrong text, and
// report it through the condition's signal and the text colour.
TEST(DALIConditionEditor, TypingIntoValueAndMaskEdits) {
    DALI_TrigObj o(0, 0);
    Editor e(&o);
    // Holds the last state reported for each edit. An edit with no report reads as free of errors
    // through the default in value().
    QHash<QObject*, bool> errors;
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* w, bool err) { errors[w] = err; });
    // Characters that are not hex digits are dropped, letters are raised to upper case, and the
    // text stops at two digits: "g1z2f" loses g and z, keeps 1 and 2, and has no room for f.
    const struct {
        const char* typed;
        const char* shown;
    } values[] = {{"g1z2f", "12"}, {"abc", "AB"}, {"x", ""}, {"0f", "0F"}};
    for (const auto& v : values) {
        e.editAddr->setText(QString::fromLatin1(v.typed));
        EXPECT_EQ(e.editAddr->text(), QString::fromLatin1(v.shown)) << v.typed;
        // The opcode edit is hidden for 102 but filters in the same way. The last row leaves 0F in
        // it, which is the value expected in opcodeValue at the end.
        e.editOpcode->setText(QString::fromLatin1(v.typed));
        EXPECT_EQ(e.editOpcode->text(), QString::fromLatin1(v.shown)) << v.typed;
    }
    e.editData->setText(QString());
    e.editAddr->setText(QString());
    // The order matters: the empty mask follows two invalid ones, so it must actively clear the
    // error and the colour. "1FF" is hex but does not fit a byte. The stored value counts only for
    // valid masks.
    const struct {
        const char* mask;
        bool valid;
        quint8 stored;
    } masks[] = {{"zz", false, 0}, {"1FF", false, 0}, {"", true, 0}, {"e1", true, 0xE1}, {"0F", true, 0x0F}};
    for (const auto& m : masks) {
        e.editDataMask->setText(QString::fromLatin1(m.mask));
        EXPECT_EQ(errors.value(e.editDataMask, false), !m.valid) << m.mask;
        EXPECT_EQ(e.editDataMask->palette().color(QPalette::Active, QPalette::Text),
                  m.valid ? cEditValueChecker::normalColour() : cEditValueChecker::errorColour())
            << m.mask;
        // Saving is done only for masks the editor accepts; an empty mask is one of them and
        // stores 0.
        if (m.valid) {
            e.saveToCondition();
            EXPECT_EQ(o.dataMask, m.stored) << m.mask;
        }
    }
    EXPECT_EQ(o.addressValue, 0); // emptied value edits store 0
    EXPECT_EQ(o.dataValue, 0);
    EXPECT_EQ(o.opcodeValue, 0x0F);
}

// In custom entry the lists are switched off and the value edits become the source of the stored
// bytes.
TEST(DALIConditionEditor, CustomEntry) {
    DALI_TrigObj o(0, 0);
    Editor e(&o);
    // Type 103 is chosen before the lists are disabled, so the stored frameType must be 1 even
    // though custom entry is on.
    e.cbDALIType->setCurrentIndex(1);
    e.cbCustome->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{e.cbDALICMDType, e.cbAddr, e.cbData, e.cbOpcode})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Entering custom mode fills the three masks with FF, so typed values are compared in full
    // until a mask is changed.
    for (QLineEdit* m : {e.editAddrMask, e.editDataMask, e.editOpcodeMask})
        EXPECT_EQ(m->text(), QStringLiteral("FF"));
    EXPECT_TRUE(e.editAddr->isEnabled());
    e.editAddr->setText(QStringLiteral("3c"));
    e.editData->setText(QStringLiteral("a0"));
    e.editOpcode->setText(QStringLiteral("81"));
    e.cbDataNot->setChecked(true);
    e.cbBackFrame->setChecked(true);
    e.saveToCondition();
    EXPECT_EQ(o.fCustom, 1);
    EXPECT_EQ(o.frameType, 1);
    EXPECT_EQ(o.addressValue, 0x3C);
    EXPECT_EQ(o.dataValue, 0xA0);
    EXPECT_EQ(o.opcodeValue, 0x81);
    EXPECT_EQ(o.cbDataNot, 1);
    EXPECT_EQ(o.cbBackFrame, 1);
    // A box that was not touched must stay 0 while its neighbours are set.
    EXPECT_EQ(o.cbAuxPtn, 0);

    // Leaving custom entry goes back to the lists' first positions.
    e.cbCustome->setChecked(false);
    EXPECT_TRUE(e.cbAddr->isEnabled());
    EXPECT_FALSE(e.editAddr->isEnabled());
    // The typed bytes are not mapped back to list positions: 3C was in the address edit, yet the
    // list returns to 0.
    EXPECT_EQ(e.cbAddr->currentIndex(), 0);
    EXPECT_EQ(e.cbDALICMDType->currentIndex(), 0);
}

// Takes a condition from editor to object to block, then through a second object into a second
// editor, and compares the two forms.
TEST(DALIConditionEditor, StoredConditionShownAgain) {
    const struct {
        const char* name;
        std::function<void(Editor&)> choose;
        // A value of -1 in opcodePos means that the opcode list is not compared, which the two 102
        // cases use.
        int addressPos, dataPos, opcodePos; // list positions shown again
    } cases[] = {
        {"102 group 3, QUERY STATUS",
         [](Editor& e) {
             pick(e, 0, 1);
             e.cbAddr->setCurrentIndex(3);
             e.cbData->setCurrentIndex(144);
         },
         3, 144, -1},
        {"102 arc power level 77",
         [](Editor& e) {
             // Arc power is checked before the positions, so 77 is chosen from the list of levels.
             e.cbArc->setChecked(true);
             e.cbAddr->setCurrentIndex(10);
             e.cbData->setCurrentIndex(77);
         },
         10, 77, -1},
        // A closing entry (position 256) is kept as 0 by the record's byte:
        // the list shows its first entry, the edits the stored bytes.
        {"103 any value",
         [](Editor& e) {
             // Position 256 does not fit a byte: its low 8 bits are 0, hence the expected data
             // position 0. The opcode position 129 fits and comes back unchanged.
             pick(e, 1, 0);
             e.cbData->setCurrentIndex(256);
             e.cbOpcode->setCurrentIndex(129);
         },
         0, 0, 129},
        {"103 special C9",
         [](Editor& e) { pick(e, 1, 3), e.cbAddr->setCurrentIndex(3), e.cbOpcode->setCurrentIndex(9); }, 3, 0,
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DALI_TrigObj o(0, 2);
        Editor e(&o);
        c.choose(e);
        e.cbAuxPtn->setChecked(true);
        // The texts are taken before the store, so they are what the user saw and not something
        // the store may have changed.
        const QStringList texts = {e.editAddr->text(),     e.editAddrMask->text(), e.editData->text(),
                                   e.editDataMask->text(), e.editOpcode->text(),   e.editOpcodeMask->text()};
        TRIG t;
        initTriggerBlock(&t);
        // Two steps are needed: saveToCondition() moves the form into the object, then
        // encode(true) moves the object into the block. encode(false) and loadFromCondition() go
        // the opposite way.
        e.saveToCondition();
        o.encode(true, &t);

        // A new object and a new editor share nothing with the first pair except the block, so
        // whatever reappears was really stored.
        DALI_TrigObj back(0, 2);
        back.encode(false, &t);
        Editor shown(&back);
        shown.loadFromCondition();
        EXPECT_EQ(shown.cbDALIType->currentIndex(), e.cbDALIType->currentIndex());
        EXPECT_EQ(shown.cbDALICMDType->currentIndex(), e.cbDALICMDType->currentIndex());
        EXPECT_EQ(shown.cbArc->isChecked(), e.cbArc->isChecked());
        EXPECT_EQ(shown.cbAddr->currentIndex(), c.addressPos);
        EXPECT_EQ(shown.cbData->currentIndex(), c.dataPos);
        if (c.opcodePos >= 0) {
            EXPECT_EQ(shown.cbOpcode->currentIndex(), c.opcodePos);
        }
        // One flag set and another clear together show that the option bits are not mixed up on
        // the way.
        EXPECT_TRUE(shown.cbAuxPtn->isChecked());
        EXPECT_FALSE(shown.cbDataNot->isChecked());
        const QStringList got = {shown.editAddr->text(),   shown.editAddrMask->text(),
                                 shown.editData->text(),   shown.editDataMask->text(),
                                 shown.editOpcode->text(), shown.editOpcodeMask->text()};
        // Edits that were empty are skipped, since the record holds a byte that reads back as a
        // number, not as an empty text.
        for (int k = 0; k < 6; ++k)
            if (!texts[k].isEmpty()) {
                EXPECT_EQ(got[k], texts[k]) << k;
            }
    }

    // Positions past their lists select no entry; the bytes still show.
    DALI_TrigObj o(0, 0);
    // The fields are set directly, because the lists cannot produce these positions: 9 is past the
    // command types and 200 is past the address entries.
    o.frameType = 0;
    o.commandType = 9;
    o.addressPos = 200;
    o.addressValue = 0x5A;
    o.addressMask = 0xFF;
    Editor e(&o);
    e.loadFromCondition();
    // -1 is how a combo box reports that nothing is selected. The address edit is filled from
    // addressValue, so it does not need a list entry.
    EXPECT_EQ(e.cbDALICMDType->currentIndex(), -1);
    EXPECT_EQ(e.editAddr->text(), QStringLiteral("5A"));
}

} // namespace
