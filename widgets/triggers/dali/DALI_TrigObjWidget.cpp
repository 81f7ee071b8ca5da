/*
 * Runs the DALI condition form as a chain of drop-down lists: a frame type refills the command
 * types, a command type refills the addresses and data, and on control-device frames an address
 * refills data and opcodes. The address, data and opcode handlers turn a picked position into
 * value and mask texts in the edit fields, and saveTo takes the frame bytes from those fields, not
 * from the lists. The chain is driven by currentIndexChanged, so a list must be set before the
 * lists that depend on it, and loadFrom writes the stored bytes last.
 */
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"

#include "engine/triggers/dali/DALI_CommandTables.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// At least two upper-case hexadecimal digits.
QString hx(int v) {
    // Padding only lengthens: 5 becomes "05", while a value above 0xFF would keep its three
    // digits.
    return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Text that does not parse, the empty text included, gives 0, so an empty mask entry is stored as
// a mask that compares no bit. Longer text keeps its low byte: "1FF" gives 0xFF.
quint8 hexByte(const QString& text) {
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    return ok ? quint8(v & 0xFF) : 0;
}

// The handler of the list runs inside this call, with -1 when clear drops the selection and with 0
// when the first entries arrive. A caller that wants another position has to select it afterwards.
// The closing entry lands behind the regular ones, at position 256 in a list of 256 byte values,
// which is where the handlers expect the "any" choice.
void refill(QComboBox* list, DALIList items, const QString& closing = QString()) {
    list->clear();
    QStringList l = daliListItems(items);
    if (!closing.isEmpty())
        l << closing;
    list->addItems(l);
}

} // namespace

DALI_TrigObjWidget::DALI_TrigObjWidget(DALI_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "DALI_TrigObjWidget", 484, 596, parent) {
    // buildForm also sets the object names, and connectSlotsByName matches slot names such as
    // on_cbArc_toggled against them, so it has to run after the form is built. The lists are
    // filled after both, or the first cascade would reach no handler.
    buildForm();
    QMetaObject::connectSlotsByName(this);
    for (QLineEdit* m : {editAddrMask, editDataMask, editOpcodeMask})
        connect(m, &QLineEdit::textChanged, this, [this, m] { checkMask(m); });
    // Adding "102" builds the control-gear lists and their entries.
    cbDALIType->addItems(daliFrameTypes());
}

void DALI_TrigObjWidget::buildForm() {
    QFont fontB;
    fontB.setPointSize(9);
    auto* grid = new QGridLayout(this);

    auto* lists = new QVBoxLayout;
    auto* typeRow = new QHBoxLayout;
    cbDALIType = new QComboBox(this);
    cbCustome = new QCheckBox(QStringLiteral("Custome"), this);
    typeRow->addWidget(cbDALIType);
    typeRow->addWidget(cbCustome);
    typeRow->addStretch();
    lists->addLayout(typeRow);
    auto* cmdRow = new QHBoxLayout;
    cbDALICMDType = new QComboBox(this);
    cbArc = new QCheckBox(QStringLiteral("Arc power"), this);
    cmdRow->addWidget(cbDALICMDType);
    cmdRow->addWidget(cbArc);
    cmdRow->addStretch();
    lists->addLayout(cmdRow);
    labelAddr = new QLabel(QStringLiteral("Address byte"), this);
    cbAddr = new QComboBox(this);
    labelData = new QLabel(QStringLiteral("Data byte"), this);
    cbData = new QComboBox(this);
    labelOpcode = new QLabel(QStringLiteral("Opcode byte"), this);
    cbOpcode = new QComboBox(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{labelAddr, cbAddr, labelData, cbData, labelOpcode, cbOpcode})
        lists->addWidget(w);
    grid->addLayout(lists, 0, 0);

    gbData = new QGroupBox(QStringLiteral("Data (8 bits)"), this);
    auto* bytes = new QGridLayout(gbData);
    auto* label_4 = new QLabel(QStringLiteral("Address byte"), gbData);
    editAddr = new QLineEdit(gbData);
    labelCData = new QLabel(QStringLiteral("Data byte"), gbData);
    editData = new QLineEdit(gbData);
    labelCOpcode = new QLabel(QStringLiteral("Opcode byte"), gbData);
    editOpcode = new QLineEdit(gbData);
    auto* label = new QLabel(QStringLiteral("Address byte Mask"), gbData);
    editAddrMask = new QLineEdit(gbData);
    auto* label_2 = new QLabel(QStringLiteral("Data byte Mask"), gbData);
    editDataMask = new QLineEdit(gbData);
    auto* label_3 = new QLabel(QStringLiteral("Opcode byte mask"), gbData);
    editOpcodeMask = new QLineEdit(gbData);
    // Row 0 holds the values and row 1 the masks. Cell c takes grid columns 2c and 2c + 1, so the
    // opcode label sits in column 4 and its field in column 5.
    const std::pair<QLabel*, QLineEdit*> cells[2][3] = {
        {{label_4, editAddr}, {labelCData, editData}, {labelCOpcode, editOpcode}},
        {{label, editAddrMask}, {label_2, editDataMask}, {label_3, editOpcodeMask}}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            cells[r][c].first->setFont(fontB);
            cells[r][c].second->setAlignment(Qt::AlignCenter);
            bytes->addWidget(cells[r][c].first, r, 2 * c);
            bytes->addWidget(cells[r][c].second, r, 2 * c + 1);
        }
    grid->addWidget(gbData, 1, 0);

    auto* options = new QVBoxLayout;
    cbDataNot = new QCheckBox(QStringLiteral("cbDataNot"), this);
    cbAuxPtn = new QCheckBox(QStringLiteral("cbAuxPtn"), this);
    cbAuxMask = new QCheckBox(QStringLiteral("cbAuxMask"), this);
    cbBackFrame = new QCheckBox(QStringLiteral("cbBackFrame"), this);
    cbDataRange = new QCheckBox(QStringLiteral("cbDataRange"), this);
    for (QCheckBox* c : {cbDataNot, cbAuxPtn, cbAuxMask, cbBackFrame, cbDataRange})
        options->addWidget(c);
    grid->addLayout(options, 2, 0);

    // These names are functional: a widget renamed here without renaming its on_ slot is no longer
    // connected to it.
    const std::pair<QObject*, const char*> names[] = {
        {cbDALIType, "cbDALIType"},
        {cbCustome, "cbCustome"},
        {cbDALICMDType, "cbDALICMDType"},
        {cbArc, "cbArc"},
        {labelAddr, "labelAddr"},
        {cbAddr, "cbAddr"},
        {labelData, "labelData"},
        {cbData, "cbData"},
        {labelOpcode, "labelOpcode"},
        {cbOpcode, "cbOpcode"},
        {gbData, "gbData"},
        {label_4, "label_4"},
        {editAddr, "editAddr"},
        {labelCData, "labelCData"},
        {editData, "editData"},
        {labelCOpcode, "labelCOpcode"},
        {editOpcode, "editOpcode"},
        {label, "label"},
        {editAddrMask, "editAddrMask"},
        {label_2, "label_2"},
        {editDataMask, "editDataMask"},
        {label_3, "label_3"},
        {editOpcodeMask, "editOpcodeMask"},
        {cbDataNot, "cbDataNot"},
        {cbAuxPtn, "cbAuxPtn"},
        {cbAuxMask, "cbAuxMask"},
        {cbBackFrame, "cbBackFrame"},
        {cbDataRange, "cbDataRange"},
    };
    setObjectNames(names);
}

int DALI_TrigObjWidget::frameType() const {
    return cbDALIType->currentIndex();
}

// The gear list follows the order of the enum, so its position is cast directly. The
// control-device list has no response entry: positions 0 to 2 match the enum, but position 3 means
// Special, which is 4 in the enum. No selection (-1) or a position past the list gives NoKind.
DALI_TrigObjWidget::Kind DALI_TrigObjWidget::kind() const {
    const int c = cbDALICMDType->currentIndex();
    switch (frameType()) {
    case 0:
        return c >= 0 && c <= Special ? Kind(c) : NoKind;
    case 1:
        return c >= 0 && c <= Broadcast ? Kind(c) : c == 3 ? Special : NoKind;
    default:
        return NoKind;
    }
}

int DALI_TrigObjWidget::selector() const {
    // "Arc power" belongs to control-gear frames; it is hidden for the others
    // and must not change their address byte.
    return frameType() == 0 && cbArc->isChecked() ? 0 : 1;
}

// Short, group and broadcast addresses of gear frames carry the selector bit that arc power
// clears; responses and special commands have none.
bool DALI_TrigObjWidget::arcApplies() const {
    const Kind k = kind();
    return frameType() == 0 && (k == ShortAddress || k == GroupAddress || k == Broadcast);
}

// Refilling drops the data position back to 0, so a caller that wants to keep the position saves
// it first, as on_cbArc_toggled does.
void DALI_TrigObjWidget::fillGearData() {
    if (arcApplies() && cbArc->isChecked())
        refill(cbData, DALIList::ArcPower, daliAnyItem(DALIList::ArcPower));
    else
        refill(cbData, DALIList::GearCommand, daliAnyItem(DALIList::GearCommand));
}

// Hides the list together with the value field and both labels of the data byte; the mask field
// stays in view.
void DALI_TrigObjWidget::setDataRowHidden(bool hidden) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbData, labelData, labelCData, editData})
        w->setHidden(hidden);
}

void DALI_TrigObjWidget::setOpcodeRowHidden(bool hidden) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbOpcode, labelOpcode, labelCOpcode, editOpcode})
        w->setHidden(hidden);
}

// Reached through the signal and also called directly by clearFields, because selecting a position
// that is already current sends no signal.
void DALI_TrigObjWidget::on_cbDALIType_currentIndexChanged(int index) {
    if (index < 0)
        return;
    cbDALICMDType->clear();
    setOpcodeRowHidden(index == 0);
    cbArc->setHidden(index != 0);
    // Selecting the first new entry runs on_cbDALICMDType_currentIndexChanged before this call
    // returns. That handler enables the lists again, so with "Custome" ticked they have to be
    // disabled after it and not before.
    cbDALICMDType->addItems(daliCommandTypes(index));
    if (cbCustome->isChecked())
        for (QWidget* w : std::initializer_list<QWidget*>{cbDALICMDType, cbAddr, cbData, cbOpcode})
            w->setEnabled(false);
}

// Chooses the lists for the new command type. Each refill runs the handler of the refilled list,
// so the value and mask fields already follow entry 0 of the new lists while this method is still
// working.
void DALI_TrigObjWidget::on_cbDALICMDType_currentIndexChanged(int index) {
    if (index < 0)
        return;
    const Kind k = kind();
    if (frameType() == 0) {
        cbAddr->setEnabled(true);
        cbData->setEnabled(true);
        cbOpcode->setEnabled(false);
        // Shown by default for gear frames; the response and special cases below hide it again.
        cbArc->setHidden(false);
        switch (k) {
        case ShortAddress:
        case GroupAddress:
            refill(cbAddr, k == ShortAddress ? DALIList::ShortAddress : DALIList::GroupAddress,
                   daliAnyItem(k == ShortAddress ? DALIList::ShortAddress : DALIList::GroupAddress));
            fillGearData();
            setDataRowHidden(false);
            break;
        case Broadcast:
            refill(cbAddr, DALIList::Broadcast);
            fillGearData();
            setDataRowHidden(false);
            break;
        case Response:
            refill(cbAddr, DALIList::Number, daliAnyItem(DALIList::Number));
            // A response is described by one byte, which is taken from the address list, so the
            // data row is put out of use.
            cbData->setEnabled(false);
            setDataRowHidden(true);
            cbArc->setHidden(true);
            break;
        case Special:
            refill(cbAddr, DALIList::GearSpecial);
            refill(cbData, DALIList::Value);
            setDataRowHidden(false);
            cbArc->setHidden(true);
            break;
        case NoKind:
            break;
        }
        cbAddr->setCurrentIndex(0);
        cbData->setCurrentIndex(0);
        return;
    }
    // Control devices: the address position decides the data and opcode
    // lists, so the address list is filled last.
    for (QComboBox* c : {cbAddr, cbData, cbOpcode})
        c->setEnabled(true);
    setDataRowHidden(false);
    setOpcodeRowHidden(false);
    // Emptied before the choice below, so that a command type without a kind leaves no entries of
    // the previous one behind.
    cbAddr->clear();
    cbData->clear();
    cbOpcode->clear();
    switch (k) {
    case Special:
        refill(cbData, DALIList::DeviceSpecial);
        refill(cbOpcode, DALIList::Number);
        refill(cbAddr, DALIList::DeviceSpecialByte);
        on_cbData_currentIndexChanged(0);
        break;
    case ShortAddress:
    case GroupAddress:
    case Broadcast: {
        refill(cbData, DALIList::Value, daliAnyItem(DALIList::Value));
        refill(cbOpcode, DALIList::InstanceCommand, daliAnyItem(DALIList::GearCommand));
        // The last refill selects address 0 and thereby runs on_cbAddr_currentIndexChanged, which
        // fills the data and opcode lists again to suit that address.
        const DALIList a = k == ShortAddress   ? DALIList::ShortAddress
                           : k == GroupAddress ? DALIList::GroupAddress
                                               : DALIList::Broadcast;
        refill(cbAddr, a, daliAnyItem(a));
        break;
    }
    default:
        break;
    }
}

// Writes the address byte and its mask from the picked position. On control-device frames it first
// refills the data and opcode lists, which resets their positions, so loadFrom has to restore
// those after the address.
void DALI_TrigObjWidget::on_cbAddr_currentIndexChanged(int index) {
    if (index < 0)
        return;
    const int t = frameType();
    const Kind k = kind();
    const int s = selector();
    if (t == 1) {
        // The data and opcode lists of this address.
        static const DALIList kSpecialLists[4][2] = {
            {DALIList::DeviceSpecial, DALIList::Number},
            {DALIList::DirectWriteOffset, DALIList::DataValue},
            {DALIList::Dtr1, DALIList::Dtr0},
            {DALIList::Dtr2, DALIList::Dtr1},
        };
        // The first special address has lists without an "any" entry; the next three get one. A
        // position past the table keeps the lists as they are.
        if (k == Special) {
            if (index < 4) {
                const DALIList d = kSpecialLists[index][0], o = kSpecialLists[index][1];
                refill(cbData, d, index == 0 ? QString() : daliAnyItem(d));
                refill(cbOpcode, o, index == 0 ? QString() : daliAnyItem(o));
            }
        } else {
            refill(cbData, DALIList::Value, daliAnyItem(DALIList::Value));
            refill(cbOpcode, DALIList::InstanceCommand, daliAnyItem(DALIList::InstanceCommand));
        }
    }
    switch (k) {
    case ShortAddress:
        // The address sits in bits 6-1 and the selector in bit 0: address 5 gives 2 * 5 + 1 = 0B
        // for a command and 0A for arc power. Position 64 is "any": its mask 81 compares bit 7,
        // which is 0 for short addresses, and the selector, and ignores the six address bits.
        editAddr->setText(hx(index < 64 ? 2 * index + s : s));
        editAddrMask->setText(index < 64 ? QStringLiteral("FF") : QStringLiteral("81"));
        break;
    case GroupAddress:
        // Groups start at 0x80 with the number in bits 4-1: group 3 as a command gives 0x80 + 6 +
        // 1 = 87. For "any" at position 16 the mask E1 compares the top three bits and the
        // selector and ignores the four group bits.
        editAddr->setText(hx(index < 16 ? 0x80 + 2 * index + s : 0x80 + s));
        editAddrMask->setText(index < 16 ? QStringLiteral("FF") : QStringLiteral("E1"));
        break;
    case Broadcast:
        // FF for a command and FE for arc power; the position in the list plays no part.
        editAddr->setText(hx(0xFE + s));
        editAddrMask->setText(QStringLiteral("FF"));
        break;
    case Response:
        // The position is the response byte itself. Position 256 is "any", stored as 00 with mask
        // 00.
        editAddr->setText(index < 256 ? hx(index) : QStringLiteral("00"));
        editAddrMask->setText(index < 256 ? QStringLiteral("FF") : QStringLiteral("00"));
        for (QLineEdit* e : {editData, editDataMask, editOpcode, editOpcodeMask})
            e->setText(QStringLiteral("FF"));
        break;
    case Special:
        if (t == 0) {
            // Special commands take the odd bytes from 81 upwards: position 3 gives 0x81 + 6 = 87.
            editAddr->setText(hx(0x81 + 2 * index));
        } else {
            // Here the byte comes from the text of the entry. Setting it runs filterHex, which
            // keeps at most two hexadecimal digits of it.
            editAddr->setText(cbAddr->itemText(index));
            editAddrMask->setText(QStringLiteral("81"));
            editData->setText(QStringLiteral("00"));
            editDataMask->setText(QStringLiteral("FF"));
            editOpcode->setText(QStringLiteral("00"));
            editOpcodeMask->setText(QStringLiteral("FF"));
        }
        break;
    case NoKind:
        break;
    }
}

void DALI_TrigObjWidget::on_cbData_currentIndexChanged(int index) {
    if (index < 0)
        return;
    // Positions 0 to 255 are the byte itself; 256 is the "any" entry, and its mask 00 makes the
    // value irrelevant.
    if (index == 256) {
        editData->setText(QStringLiteral("00"));
        editDataMask->setText(QStringLiteral("00"));
        return;
    }
    editData->setText(hx(index));
    editDataMask->setText(QStringLiteral("FF"));
    // 254 as the instance byte addresses the device itself.
    if (frameType() == 1 && index == 254 && kind() != Special)
        refill(cbOpcode, DALIList::DeviceCommand, daliAnyItem(DALIList::DeviceCommand));
}

// Frames other than type 1 have no opcode to pick, so both fields are held at FF whatever the
// position is.
void DALI_TrigObjWidget::on_cbOpcode_currentIndexChanged(int index) {
    if (index < 0)
        return;
    if (frameType() != 1) {
        editOpcode->setText(QStringLiteral("FF"));
        editOpcodeMask->setText(QStringLiteral("FF"));
        return;
    }
    editOpcode->setText(index == 256 ? QStringLiteral("00") : hx(index));
    editOpcodeMask->setText(index == 256 ? QStringLiteral("00") : QStringLiteral("FF"));
}

void DALI_TrigObjWidget::on_cbArc_toggled(bool) {
    // Only where the box is offered: elsewhere the data list is not a
    // command or arc-power list.
    if (!arcApplies())
        return;
    // Rewrites the address byte for the changed selector bit, for example 0B to 0A for short
    // address 5. arcApplies has ensured a gear frame, so this call does not refill the data list.
    on_cbAddr_currentIndexChanged(cbAddr->currentIndex());
    // Both lists use the position as the byte, so the same position is selected again after the
    // refill has reset it to 0.
    const int p = cbData->currentIndex();
    fillGearData();
    cbData->setCurrentIndex(p);
}

// Switches between picking from the lists and typing the three bytes; the lists and the value
// fields are enabled in opposition.
void DALI_TrigObjWidget::on_cbCustome_toggled(bool checked) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbDALICMDType, cbAddr, cbData, cbOpcode, cbArc})
        w->setEnabled(!checked);
    cbArc->setHidden(!arcApplies());
    for (QLineEdit* e : {editAddr, editData, editOpcode})
        e->setEnabled(checked);
    if (!checked) {
        // The command type goes first because a change of it refills the lists behind it.
        for (QComboBox* c : {cbDALICMDType, cbAddr, cbData, cbOpcode})
            c->setCurrentIndex(0);
        cbArc->setChecked(false);
        // A loaded frame type past its list leaves no entry selected; the first one is then
        // chosen, which also rebuilds the command types.
        for (QComboBox* c : {cbDALIType, cbDALICMDType})
            if (c->currentIndex() < 0)
                c->setCurrentIndex(0);
    } else {
        // Typed bytes start out compared in full. loadFrom relies on writing the stored masks
        // after this, or they would be lost here.
        for (QLineEdit* e : {editAddrMask, editDataMask, editOpcodeMask})
            e->setText(QStringLiteral("FF"));
        // A response may have hidden the data row, and its byte must be reachable for typing.
        setDataRowHidden(false);
    }
}

// Strips other characters, then keeps the first two digits in upper case: "1g2f" becomes "12".
void DALI_TrigObjWidget::filterHex(QLineEdit* edit, const QString& text) {
    static const QRegularExpression notHex(QStringLiteral("[^abcdefABCDEF0123456789]"));
    QString s = text;
    s.remove(notHex);
    s = s.left(2).toUpper();
    // setText sends textChanged again and so re-enters this method. The second pass finds nothing
    // to change, which ends the recursion.
    if (s != text)
        edit->setText(s);
}

bool DALI_TrigObjWidget::maskTextValid(const QString& text) {
    if (text.isEmpty())
        return true;
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    bool ok = false;
    // The pattern turns away texts that toUInt accepts though they are not bare digits, such as
    // one with spaces around it. ok is tested last because toUInt sets it, and because a number
    // too large for it returns 0, which would pass the range test.
    return hex.match(text).hasMatch() && text.toUInt(&ok, 16) <= 0xFF && ok;
}

void DALI_TrigObjWidget::checkMask(QLineEdit* edit) {
    // A mask that is no byte would be stored as something else: it holds OK
    // back until it is one.
    const bool err = !maskTextValid(edit->text());
    cEditValueChecker::markError(edit, err);
    if (m_pOwner)
        m_pOwner->on_EditValueErr(edit, err);
}

// Returns to entry 0 throughout, which is short address 0 sent as a command: address byte 01 with
// mask FF, data 00 with mask FF.
void DALI_TrigObjWidget::clearFields() {
    for (QComboBox* c : {cbDALIType, cbDALICMDType, cbAddr, cbData, cbOpcode})
        c->setCurrentIndex(0);
    cbArc->setChecked(false);
    cbCustome->setChecked(false);
    // Rebuilds the lists even if the type was already 0. Both boxes must be cleared before this:
    // "Custome" would disable the new lists, and "Arc power" would give the arc-power list and a
    // cleared selector bit.
    on_cbDALIType_currentIndexChanged(0);
    m_checker.checkAll();
}

void DALI_TrigObjWidget::saveTo(DALI_TrigObj& o) {
    o.cbAuxMask = cbAuxMask->isChecked();
    o.cbAuxPtn = cbAuxPtn->isChecked();
    o.cbBackFrame = cbBackFrame->isChecked();
    o.cbDataNot = cbDataNot->isChecked();
    o.cbDataRange = cbDataRange->isChecked();
    // Values and masks come from the texts, so typed bytes are stored even where they differ from
    // the list positions saved below.
    o.addressValue = hexByte(editAddr->text());
    o.addressMask = hexByte(editAddrMask->text());
    o.dataValue = hexByte(editData->text());
    o.dataMask = hexByte(editDataMask->text());
    o.opcodeValue = hexByte(editOpcode->text());
    o.opcodeMask = hexByte(editOpcodeMask->text());
    o.frameType = cbDALIType->currentIndex();
    o.commandType = cbDALICMDType->currentIndex();
    o.addressPos = cbAddr->currentIndex();
    o.dataPos = cbData->currentIndex();
    o.opcodePos = cbOpcode->currentIndex();
    o.fArcPower = cbArc->isChecked();
    o.fCustom = cbCustome->isChecked();
}

void DALI_TrigObjWidget::loadFrom(const DALI_TrigObj& o) {
    cbAuxMask->setChecked(o.cbAuxMask);
    cbAuxPtn->setChecked(o.cbAuxPtn);
    cbBackFrame->setChecked(o.cbBackFrame);
    cbDataNot->setChecked(o.cbDataNot);
    cbDataRange->setChecked(o.cbDataRange);
    // Emptying and refilling forces the cascade to run even when the stored type equals the one
    // shown.
    cbDALIType->clear();
    cbDALIType->addItems(daliFrameTypes());
    // Each choice runs its cascade; a stored position past its list selects
    // no entry.
    cbDALIType->setCurrentIndex(o.frameType);
    // Follows the direction of the cascade: a command type refills addresses and data, an address
    // can refill data and opcodes, and data position 254 can refill the opcodes. Selecting in
    // another order would let a refill reset a position already restored.
    cbDALICMDType->setCurrentIndex(o.commandType);
    cbArc->setChecked(o.fArcPower);
    cbAddr->setCurrentIndex(o.addressPos);
    cbData->setCurrentIndex(o.dataPos);
    cbOpcode->setCurrentIndex(o.opcodePos);
    cbCustome->setChecked(o.fCustom);
    // The stored bytes win over what the cascades wrote.
    editAddr->setText(hx(o.addressValue));
    editData->setText(hx(o.dataValue));
    editOpcode->setText(hx(o.opcodeValue));
    editAddrMask->setText(hx(o.addressMask));
    editDataMask->setText(hx(o.dataMask));
    editOpcodeMask->setText(hx(o.opcodeMask));
    m_checker.checkAll();
}
