// The SMBus condition editor offscreen: one table of entries going into the
// condition (address, R/W, acknowledges, command, data bytes, offset) and
// coming back as the form shows them; then the command lists following the
// dialog's protocol and memory type.
#include "engine/triggers/smbus/SMBus_TrigObj.h"
#include "widgets/triggers/smbus/SMBus_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A row has three parts in entry order: what is put into the form, what the condition holds after
// saveToCondition, and the texts a second editor shows for that condition. The rows are positional
// initialisers, so a field added in the middle shifts the values of all the rows behind it.
struct EditorCase {
    const char* name;
    int main;                // 0 SMBus (pattern), 1 SBS, 2 SPD (DDR4)
    const char* addr;        // leAddr, null keeps "XXh"
    // Index 0 compares nothing, 1 is Read or ACK, and 2 is Write or NACK. The address acknowledge
    // is bit 0 of ucAckCare and ucNackBits, the command acknowledge bit 1, so a NACK on the
    // command alone gives 0x02 in both and an ACK gives 0x02 and 0x00.
    int rw, addrAck;         // cbAddrStatus, cbAddrAck
    const char* cmd;         // leCmd (SMBus) or nullptr
    // Item 0 is "XXh", so a code sits one item further down: Voltage, code 09h, is item 10.
    int cmdItem;             // cbCmd index (lists)
    int cmdAck;              // cbCmdAck
    QList<const char*> data; // edData_Value1.., null keeps "XXh"
    QList<int> acks;         // cbData_ACK1..
    int offset;              // -1 any offset (spOffset then shows 7)
    // the condition
    quint8 ucAddr, ucAddrMask, ucAckCare, ucNackBits, ucCmd, ucCmdMask;
    // Compared only for the rows with a list, as a typed pattern has no list pick.
    quint16 usCmdIndex;
    // The nackUi and careUi values are each checked against two fields of the condition, the one
    // ending in Ui and its counterpart. Data byte 1 is bit 3 and byte 2 is bit 2, so a NACK on
    // byte 2 gives 0x04 in both, and an ACK on byte 1 gives care 0x08 with nack 0x00.
    quint8 data0, data1, mask0, mask1, nackUi, careUi, ucOffset;
    // the form reloaded
    const char* backAddr;
    const char* backCmd; // leCmd text, or the cbCmd item text
};

// The 7-bit address is stored shifted left by one, with R/W in bit 0: 50h becomes 0xA0, with mask
// 0xFF when Write is compared and 0xFE when it is not. An X clears its mask bit: "1X0Xb" is filled
// up to 0001X0X, value 0x08 and mask 0x7A, which shift to 0x10 and 0xF4.
const EditorCase kCases[] = {
    {"address 50h, Write",
     0,
     "50h",
     2,
     0,
     nullptr,
     0,
     0,
     {},
     {},
     -1,
     0xA0,
     0xFF,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "50h",
     "XXh"},
    {"address 50h, R/W not compared",
     0,
     "50h",
     0,
     0,
     nullptr,
     0,
     0,
     {},
     {},
     -1,
     0xA0,
     0xFE,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "50h",
     "XXh"},
    {"address XXh, Read, NACK",
     0,
     "XXh",
     1,
     2,
     nullptr,
     0,
     0,
     {},
     {},
     -1,
     0x01,
     0x01,
     0x01,
     0x01,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "XXh",
     "XXh"},
    {"address ACK", 0, "1X0Xb", 0, 1, nullptr, 0, 0, {}, {}, -1, 0x10,       0xF4, 0x01,
     0x00,          0, 0,       0, 0, 0,       0, 0, 0,  0,  0,  "0001X0Xb", "XXh"},
    {"command pattern with NACK",
     0,
     nullptr,
     0,
     0,
     "5Ah",
     0,
     2,
     {},
     {},
     -1,
     0,
     0,
     0x02,
     0x02,
     0x5A,
     0xFF,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "XXh",
     "5Ah"},
    {"SBS Voltage picked, ACK",
     1,
     nullptr,
     0,
     0,
     nullptr,
     10,
     1,
     {},
     {},
     -1,
     0,
     0,
     0x02,
     0x00,
     0x09,
     0xFF,
     9,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "XXh",
     "Voltage (09h)"},
    {"SBS XXh", 1, nullptr, 0, 0, nullptr, 0, 0, {}, {}, -1, 0,     0,    0,
     0,         0, 0,       0, 0, 0,       0, 0, 0,  0,  0,  "XXh", "XXh"},
    {"SPD byte 0Bh",
     2,
     nullptr,
     0,
     0,
     nullptr,
     12,
     0,
     {},
     {},
     -1,
     0,
     0,
     0,
     0,
     0x0B,
     0xFF,
     0x0B,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "XXh",
     "Module Nominal Votage, VDD (0Bh)"},
    {"data byte 2 with NACK",
     0,
     nullptr,
     0,
     0,
     nullptr,
     0,
     0,
     {nullptr, "5Ah"},
     {0, 2, 0, 0},
     -1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0x5A,
     0,
     0xFF,
     0x04,
     0x04,
     0,
     "XXh",
     "XXh"},
    {"data byte 1 ACK",
     0,
     nullptr,
     0,
     0,
     nullptr,
     0,
     0,
     {"3"},
     {1},
     -1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0x03,
     0,
     0xFF,
     0,
     0x00,
     0x08,
     0,
     "XXh",
     "XXh"},
    {"emptied byte after a value",
     0,
     nullptr,
     0,
     0,
     nullptr,
     0,
     0,
     {"11h", ""},
     {},
     -1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0x11,
     0,
     0xFF,
     0,
     0,
     0,
     0,
     "XXh",
     "XXh"},
    {"fixed offset 3",
     0,
     nullptr,
     0,
     0,
     nullptr,
     0,
     0,
     {},
     {},
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     3,
     "XXh",
     "XXh"},
};

// Each row gets its own condition and editor. The values are read back through a second editor on
// the same condition, so what it shows can only have come from the condition and not from widgets
// left filled.
TEST(SMBusConditionEditor, EntriesIntoTheConditionAndBack) {
    for (const EditorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SMBus_TrigObj o(0, 0);
        // The protocol has to be in the condition before rebuildForMainProtocol, which takes it
        // from there to choose between pattern and list. The list must also be filled before cbCmd
        // can take an index such as 10 or 12.
        o.ucMainProtocol = quint8(c.main);
        SMBus_TrigObjWidget w(&o);
        w.rebuildForMainProtocol();
        // The form is never shown, so isVisible would be false for both entries; isHidden tells
        // which one was hidden on purpose.
        EXPECT_EQ(w.cbCmd->isHidden(), c.main == 0);
        EXPECT_EQ(w.leCmd->isHidden(), c.main != 0);
        if (c.addr)
            w.leAddr->setText(QString::fromLatin1(c.addr));
        w.cbAddrStatus->setCurrentIndex(c.rw);
        w.cbAddrAck->setCurrentIndex(c.addrAck);
        if (c.cmd)
            w.leCmd->setText(QString::fromLatin1(c.cmd));
        w.cbCmd->setCurrentIndex(c.cmdItem);
        w.cbCmdAck->setCurrentIndex(c.cmdAck);
        // Lists shorter than four leave the remaining bytes untouched, and a null entry skips its
        // byte. An empty string is different: it is written into the field and has to end up as a
        // mask of 0.
        for (int j = 0; j < c.data.size(); ++j)
            if (c.data[j])
                w.edData_Value[j]->setText(QString::fromLatin1(c.data[j]));
        for (int j = 0; j < c.acks.size(); ++j)
            w.cbData_ACK[j]->setCurrentIndex(c.acks[j]);
        if (c.offset >= 0) {
            w.raFixOfs->click();
            w.spOffset->setValue(c.offset);
        } else {
            // A disabled spin box still takes setValue, so the 7 really is in the form and
            // ucOffset must nevertheless come out as 0.
            w.spOffset->setValue(7); // not stored with "Any Offset"
        }
        EXPECT_EQ(w.spOffset->isEnabled(), c.offset >= 0);

        w.saveToCondition();
        EXPECT_FALSE(o.isSet()); // in use once the dialog's graph holds it
        // The count is 2 in every row, whether or not the address and command are compared; what
        // is left open shows in the masks alone.
        EXPECT_EQ(o.ucHeaderCount, 2);
        EXPECT_EQ(o.ucAddr, c.ucAddr);
        EXPECT_EQ(o.ucAddrMask, c.ucAddrMask);
        EXPECT_EQ(o.ucAckCare, c.ucAckCare);
        EXPECT_EQ(o.ucNackBits, c.ucNackBits);
        EXPECT_EQ(o.ucCmd, c.ucCmd);
        EXPECT_EQ(o.ucCmdMask, c.ucCmdMask);
        EXPECT_EQ(o.fFreeCommand, c.main == 0);
        if (c.main != 0) {
            EXPECT_EQ(o.usCmdIndex, c.usCmdIndex);
        }
        EXPECT_EQ(o.aucData[0], c.data0);
        EXPECT_EQ(o.aucData[1], c.data1);
        EXPECT_EQ(o.aucDataMask[0], c.mask0);
        EXPECT_EQ(o.aucDataMask[1], c.mask1);
        // No row fills data byte 3 or 4, so their masks must stay open.
        EXPECT_EQ(o.aucDataMask[2], 0);
        EXPECT_EQ(o.aucDataMask[3], 0);
        EXPECT_EQ(o.ucDataNackUi, c.nackUi);
        EXPECT_EQ(o.ucDataAckCareUi, c.careUi);
        EXPECT_EQ(o.ucDataNack, c.nackUi);
        EXPECT_EQ(o.ucDataAckCare, c.careUi);
        EXPECT_EQ(o.fFixedOffset, c.offset >= 0);
        EXPECT_EQ(o.ucOffset, c.ucOffset);

        SMBus_TrigObjWidget back(&o);
        // Same order as above: the entry and its list come first, then the stored values are
        // selected in them.
        back.rebuildForMainProtocol();
        back.loadFromCondition();
        EXPECT_EQ(back.leAddr->text().toStdString(), c.backAddr);
        EXPECT_EQ(back.cbAddrStatus->currentIndex(), c.rw);
        EXPECT_EQ(back.cbAddrAck->currentIndex(), c.addrAck);
        EXPECT_EQ(back.cbCmdAck->currentIndex(), c.cmdAck);
        // Only the entry in use is read, since the other one is hidden for this protocol.
        EXPECT_EQ((c.main == 0 ? back.leCmd->text() : back.cbCmd->currentText()).toStdString(), c.backCmd);
        for (int j = 0; j < c.acks.size(); ++j)
            EXPECT_EQ(back.cbData_ACK[j]->currentIndex(), c.acks[j]) << j;
        EXPECT_EQ(back.raFixOfs->isChecked(), c.offset >= 0);
    }
}

// One condition is carried through several protocols. The test writes the protocol bytes straight
// into it, as the dialog would, and then calls the matching rebuild, so each step depends on the
// state the previous one left.
TEST(SMBusConditionEditor, ListsFollowTheProtocolAndMemoryType) {
    SMBus_TrigObj o(0, 0);
    SMBus_TrigObjWidget w(&o);
    // A condition stored with "SPD", "DDR3" and byte 0Bh.
    o.ucMainProtocol = 2;
    o.ucSubProtocol = 1;
    w.rebuildForMainProtocol();
    // Item 12 is code 0Bh, because "XXh" takes item 0.
    w.cbCmd->setCurrentIndex(12);
    EXPECT_EQ(w.cbCmd->currentText(), QStringLiteral("Medium Timebase Divisor (0Bh)"));
    w.saveToCondition();
    EXPECT_EQ(o.usCmdIndex, 0x0B);

    SMBus_TrigObjWidget back(&o);
    back.rebuildForMainProtocol();
    back.loadFromCondition();
    EXPECT_EQ(back.cbCmd->currentIndex(), 12);
    o.ucSubProtocol = 2; // DDR2: the byte stays picked
    back.rebuildForSubProtocol();
    // "XXh" and the 256 byte codes; the SBS list further down has "XXh" and 64 codes, which makes
    // 65.
    EXPECT_EQ(back.cbCmd->count(), 257);
    EXPECT_EQ(back.cbCmd->currentText(), QStringLiteral("DIMM configuration type (0Bh)"));

    // To plain SMBus: a pattern entry of "XXh"; the stored pick stays and
    // a list brings it back.
    o.ucMainProtocol = 0;
    back.rebuildForMainProtocol();
    EXPECT_TRUE(back.cbCmd->isHidden());
    EXPECT_FALSE(back.leCmd->isHidden());
    EXPECT_EQ(back.leCmd->text(), QStringLiteral("XXh"));
    EXPECT_EQ(o.usCmdIndex, 0x0B);
    o.ucMainProtocol = 1;
    back.rebuildForMainProtocol();
    EXPECT_FALSE(back.cbCmd->isHidden());
    EXPECT_EQ(back.cbCmd->count(), 65);
    // The same stored code 0Bh picks item 12 here too, only under the name the SBS list gives it.
    EXPECT_EQ(back.cbCmd->currentText(), QStringLiteral("AverageCurrent (0Bh)"));

    // A stored code past the list shown selects "XXh".
    o.ucCmd = 0xB0;
    // B0h would be item 177, far beyond the 65 of the SBS list. Both the load and a later rebuild
    // have to fall back to item 0 instead of leaving the box without a selection.
    o.usCmdIndex = 0xB0;
    back.loadFromCondition();
    EXPECT_EQ(back.cbCmd->currentIndex(), 0);
    back.rebuildForMainProtocol();
    EXPECT_EQ(back.cbCmd->currentIndex(), 0);

    // A pattern hidden behind a list holds nothing back.
    QHash<QObject*, bool> errors;
    // Keeps the latest report for each widget. A widget that never reported reads as false, so the
    // true for leCmd has to be seen first, or the false after the switch would prove nothing.
    QObject::connect(&o, &cTrigObj::sig_EditValueErr, [&](QObject* e, bool err) { errors[e] = err; });
    o.ucMainProtocol = 0;
    back.rebuildForMainProtocol();
    // 1FFh needs nine bits and the command is one byte.
    back.leCmd->setText(QStringLiteral("1FFh"));
    EXPECT_TRUE(errors.value(back.leCmd));
    o.ucMainProtocol = 1;
    // Switching to a list has to withdraw the error, because the user could no longer reach the
    // hidden field to correct it.
    back.rebuildForMainProtocol();
    EXPECT_FALSE(errors.value(back.leCmd));
    // And a blank condition keeps the list of the dialog's protocol.
    back.clearFields();
    EXPECT_FALSE(back.cbCmd->isHidden());
    EXPECT_EQ(back.cbCmd->currentIndex(), 0);
    // No saveToCondition follows clearFields here, so the mask must already be open in the
    // condition.
    EXPECT_EQ(o.ucCmdMask, 0);
}

} // namespace
