/*
 * Edits one I3C trigger condition for an I3C_TrigObj. saveTo gathers the controls into an
 * I3CCondEntries for the object to store, and loadFrom goes the other way. The command list steers
 * the rest: its handler shows the Data or the HDR group, resets address and data for a newly
 * chosen command, and switches the Data group to its ENTDAA layout, whose bytes come from the
 * owner. m_fLoading keeps that handler from wiping values while loadFrom sets the list. The owner
 * may be null; steps that need it are then skipped.
 */
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"

#include "engine/protocols/i3c/I3CCccNames.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/cCnterObjDlg.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
using E = I3CCondEntries;

// Clearing first makes a refill safe to repeat, and adding the first item to an empty box selects
// it, so a filled list starts at index 0.
void fill(QComboBox* box, std::initializer_list<const char*> items) {
    box->clear();
    for (const char* t : items)
        box->addItem(QString::fromLatin1(t));
}

// Three list entries from kHdrDdr on use the HDR group; the first of them is also the one for
// which applyGroups enables the preamble.
bool isHdrEntry(int e) {
    return e >= E::kHdrDdr && e <= E::kHdrDdr + 2;
}

// The names come from the one I3C command table; the trigger's list adds
// the kind of each command and names the reserved codes its own way.
QString cccText(int code) {
    // Both ends are included. The reserved and vendor ranges are tested before the name lookup, so
    // the table's own text for those codes is never used; the tests below for the kind of command
    // see just the codes left over.
    auto in = [code](int a, int b) { return code >= a && code <= b; };
    if (in(0x0D, 0x11) || in(0x13, 0x1F))
        return QStringLiteral("MIPI Reserved") + QString(9, QLatin1Char(' '));
    if (in(0x2E, 0x48) || in(0x9E, 0xBF) || code == 0xFF)
        return QStringLiteral("MIPI Sensor WG Reserved");
    if (in(0x49, 0x57) || in(0xC0, 0xD6))
        return QStringLiteral("MIPI Reserved for other WG's");
    if (in(0x58, 0x5B) || in(0xD7, 0xDA))
        return QStringLiteral("MIPI Debug WG Reserved");
    if (in(0x5C, 0x60) || in(0xDB, 0xDF))
        return QStringLiteral("MIPI RIO WG Reserved");
    if (in(0x61, 0x7F))
        return QStringLiteral("Vendor Extension (Broadcast)");
    if (in(0xE0, 0xFE))
        return QStringLiteral("Vendor Extension");
    // Code 08h keeps the name DEFSLVS here whatever the table says. Codes below 80h are broadcast
    // and those from 80h on direct; 00h and 01h have a space before the bracket, so 08h gives
    // "DEFSLVS(Broadcast)".
    const QString name = code == 0x08 ? QStringLiteral("DEFSLVS") : QString::fromLatin1(i3cCccNameText(code));
    if (code < 0x80)
        return name + (code <= 0x01 ? QStringLiteral(" (Broadcast)") : QStringLiteral("(Broadcast)"));
    if (in(0x87, 0x8A) || code == 0x93)
        return name + QStringLiteral("(Direct Set)");
    if (in(0x8B, 0x91) || code == 0x94 || code == 0x95)
        return name + QStringLiteral("(Direct Get)");
    return name + QStringLiteral("(Direct)");
}
} // namespace

// Entry 0 means any command, and entry e stands for code e - 1 up to the two "All" entries, which
// are tested first because they have no code. Entry 9 is code 8 and reads "08h
// DEFSLVS(Broadcast)". An entry off the list gives an empty string.
QString i3cTriggerCccEntryText(int e) {
    if (e == 0)
        return QStringLiteral("XXh").leftJustified(26, QLatin1Char(' '));
    if (e == E::kAllBroadcast)
        return QStringLiteral("All Broadcast CCC");
    if (e == E::kAllDirect)
        return QStringLiteral("All Direct CCC");
    if (e < 0 || e > E::kAllDirect)
        return QString();
    const int code = e - 1;
    return QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper() + QStringLiteral("h ") +
           cccText(code);
}

// Builds the controls, names them, fills the lists and only then connects slots by name, so
// on_cbCCC_currentIndexChanged does not run while the form is incomplete. A null owner is
// accepted.
I3C_TrigObjWidget::I3C_TrigObjWidget(I3C_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "I3C_TrigObjWidget", 267, 603, parent) {
    auto* top = new QVBoxLayout(this);

    gbAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto* ga = new QGridLayout(gbAddress);
    edAddr_Value = new QLineEdit(QStringLiteral("XXh"), gbAddress);
    cbAddr_ACK = new QComboBox(gbAddress);
    fill(cbAddr_ACK, {"---", "ACK", "NACK"});
    cbAddr_RW = new QComboBox(gbAddress);
    fill(cbAddr_RW, {"---", "Read", "Write"});
    ga->addWidget(new QLabel(QStringLiteral("Value"), gbAddress), 0, 0);
    ga->addWidget(new QLabel(QStringLiteral("ACK"), gbAddress), 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("R/W"), gbAddress), 0, 2);
    ga->addWidget(edAddr_Value, 1, 0);
    ga->addWidget(cbAddr_ACK, 1, 1);
    ga->addWidget(cbAddr_RW, 1, 2);

    gbCommand = new QGroupBox(QStringLiteral("Common Command Code / Transition Bit "), this);
    auto* gc = new QHBoxLayout(gbCommand);
    cbCCC = new QComboBox(gbCommand);
    cbT = new QComboBox(gbCommand);
    fill(cbT, {"--", "0 ", "1 "});
    gc->addWidget(cbCCC, 3);
    gc->addWidget(cbT, 1);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QGridLayout(gbData);
    makeOffsetChoice(gbData, 255, tr("Byte(s)"), {&raAnyPos, &raFixOfs, &spOffset, &lbOffset});
    gd->addWidget(raAnyPos, 0, 0, 1, 2);
    gd->addWidget(raFixOfs, 1, 0);
    gd->addWidget(spOffset, 1, 1);
    gd->addWidget(lbOffset, 1, 2);
    for (int j = 0; j < 4; ++j) {
        edData_Value[j] = new QLineEdit(QStringLiteral("XXh"), gbData);
        cbData_ACK[j] = new QComboBox(gbData);
        gd->addWidget(edData_Value[j], 2 + j, 0, 1, 2);
        gd->addWidget(cbData_ACK[j], 2 + j, 2);
        // Object names count from 1 while the arrays count from 0: edData_Value[0] is named
        // edData_Value1.
        edData_Value[j]->setObjectName(QStringLiteral("edData_Value%1").arg(j + 1));
        cbData_ACK[j]->setObjectName(QStringLiteral("cbData_ACK%1").arg(j + 1));
    }

    gbHDRData = new QGroupBox(QStringLiteral("HDR Data"), this);
    auto* gh = new QGridLayout(gbHDRData);
    makeOffsetChoice(gbHDRData, 63, tr("Word(s)"),
                     {&raAnyPos_HDR, &raFixOfs_HDR, &spOffset_HDR, &lbOffset_HDR});
    lbPreamble_HDR = new QLabel(QStringLiteral("Preamble"), gbHDRData);
    cbPreamble_HDR = new QComboBox(gbHDRData);
    fill(cbPreamble_HDR, {"--", "2'b00", "2'b01", "2'b10", "2'b11"});
    lbData_HDR = new QLabel(QStringLiteral("Payload"), gbHDRData);
    edData_HDR = new QLineEdit(QStringLiteral("XXXXh"), gbHDRData);
    lbP1_HDR = new QLabel(QStringLiteral("P1"), gbHDRData);
    cbP1_HDR = new QComboBox(gbHDRData);
    fill(cbP1_HDR, {"---", "0", "1"});
    lbP0_HDR = new QLabel(QStringLiteral("P0"), gbHDRData);
    cbP0_HDR = new QComboBox(gbHDRData);
    fill(cbP0_HDR, {"---", "0", "1"});
    gh->addWidget(raAnyPos_HDR, 0, 0, 1, 2);
    gh->addWidget(raFixOfs_HDR, 1, 0);
    gh->addWidget(spOffset_HDR, 1, 1);
    gh->addWidget(lbOffset_HDR, 1, 2);
    gh->addWidget(lbPreamble_HDR, 2, 0);
    gh->addWidget(lbData_HDR, 2, 1);
    gh->addWidget(lbP1_HDR, 2, 2);
    gh->addWidget(lbP0_HDR, 2, 3);
    gh->addWidget(cbPreamble_HDR, 3, 0);
    gh->addWidget(edData_HDR, 3, 1);
    gh->addWidget(cbP1_HDR, 3, 2);
    gh->addWidget(cbP0_HDR, 3, 3);

    top->addWidget(gbAddress);
    top->addWidget(gbCommand);
    // The HDR group takes the Data group's place while an HDR command is chosen.
    top->addWidget(gbData);
    top->addWidget(gbHDRData);
    top->addStretch();
    gbHDRData->hide();
    raAnyPos->setChecked(true);
    raAnyPos_HDR->setChecked(true);

    // The name cbCCC is what connects the list to on_cbCCC_currentIndexChanged; without it,
    // choosing a command would no longer switch the groups.
    const std::pair<QObject*, const char*> names[] = {
        {gbAddress, "gbAddress"},
        {edAddr_Value, "edAddr_Value"},
        {cbAddr_ACK, "cbAddr_ACK"},
        {cbAddr_RW, "cbAddr_RW"},
        {gbCommand, "gbCommand"},
        {cbCCC, "cbCCC"},
        {cbT, "cbT"},
        {gbData, "gbData"},
        {raAnyPos, "raAnyPos"},
        {raFixOfs, "raFixOfs"},
        {spOffset, "spOffset"},
        {lbOffset, "lbOffset"},
        {gbHDRData, "gbHDRData"},
        {raAnyPos_HDR, "raAnyPos_HDR"},
        {raFixOfs_HDR, "raFixOfs_HDR"},
        {spOffset_HDR, "spOffset_HDR"},
        {lbOffset_HDR, "lbOffset_HDR"},
        {lbPreamble_HDR, "lbPreamble_HDR"},
        {cbPreamble_HDR, "cbPreamble_HDR"},
        {lbData_HDR, "lbData_HDR"},
        {edData_HDR, "edData_HDR"},
        {lbP1_HDR, "lbP1_HDR"},
        {cbP1_HDR, "cbP1_HDR"},
        {lbP0_HDR, "lbP0_HDR"},
        {cbP0_HDR, "cbP0_HDR"},
    };
    setObjectNames(names);

    for (QComboBox* c : cbData_ACK)
        fill(c, {"---", "T(0)", "T(1)"});
    {
        const QSignalBlocker block(cbCCC);
        // Items are added in entry order, so the list index is the entry number that saveTo,
        // loadFrom and applyGroups use directly. An item inserted in between would shift every
        // command after it.
        cbCCC->clear();
        for (int e = 0; e <= E::kAllDirect; ++e)
            cbCCC->addItem(i3cTriggerCccEntryText(e));
    }
    // These four controls are hidden, so the P1 and P0 indexes that saveTo reads stay at the first
    // item, "---".
    for (QWidget* w : std::initializer_list<QWidget*>{lbP1_HDR, cbP1_HDR, lbP0_HDR, cbP0_HDR})
        w->hide();

    m_checker.addEdit(edAddr_Value, 7);
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, 8);
    // The HDR payload has a checker of its own, so its error signal is connected to the owner
    // separately below.
    m_hdrChecker.addEdit(edData_HDR, 16);
    reportTo(m_pOwner);
    if (m_pOwner)
        connect(&m_hdrChecker, &cEditValueChecker::sig_EditValueErr, m_pOwner, &cTrigObj::on_EditValueErr);
    QMetaObject::connectSlotsByName(this);
    updateOffsetControls();
}

I3C_TrigObjWidget::~I3C_TrigObjWidget() {
    // Done in the destructor body, while the edit still exists; child widgets are deleted later,
    // by QWidget's destructor.
    m_hdrChecker.removeAll();
}

// The owner decides from the chosen entry; without an owner the normal layout is used.
bool I3C_TrigObjWidget::entdaaLayout() const {
    return m_pOwner && m_pOwner->entdaaLayout(cbCCC->currentIndex());
}

// Passes list indexes and texts on as they are; turning them into values and masks is left to
// storeEntries. Both groups are read, including the one that is hidden.
void I3C_TrigObjWidget::saveTo(I3C_TrigObj& o) {
    E e;
    e.address = edAddr_Value->text().toLatin1();
    e.rw = cbAddr_RW->currentIndex();
    e.ack = cbAddr_ACK->currentIndex();
    e.ccc = cbCCC->currentIndex();
    e.t = cbT->currentIndex();
    for (int j = 0; j < 4; ++j) {
        e.data[j] = edData_Value[j]->text().toLatin1();
        e.dataT[j] = cbData_ACK[j]->currentIndex();
    }
    e.fixedOffset = raFixOfs->isChecked();
    e.offset = spOffset->value();
    e.hdr = edData_HDR->text().toLatin1();
    e.preamble = cbPreamble_HDR->currentIndex();
    e.p1 = cbP1_HDR->currentIndex();
    e.p0 = cbP0_HDR->currentIndex();
    e.hdrFixedOffset = raFixOfs_HDR->isChecked();
    e.hdrOffset = spOffset_HDR->value();
    o.storeEntries(e);
}

void I3C_TrigObjWidget::loadFrom(const I3C_TrigObj& o) {
    E e;
    o.loadEntries(&e);
    // From here to the reset below, the command handler leaves address, data and the owner's bytes
    // alone. Without the flag, setting the command would replace the address just loaded with 7Eh.
    m_fLoading = true;
    cbAddr_RW->setCurrentIndex(e.rw);
    edAddr_Value->setText(QString::fromLatin1(e.address));
    cbAddr_ACK->setCurrentIndex(e.ack);
    // setCurrentIndex emits nothing when the index stays the same, so the handler is called
    // directly in that case; otherwise the groups could keep the state of an earlier condition.
    if (cbCCC->currentIndex() == e.ccc)
        on_cbCCC_currentIndexChanged(e.ccc);
    else
        cbCCC->setCurrentIndex(e.ccc);
    cbT->setCurrentIndex(e.t);
    // Fills the fields of the group in use. The object's command value is tested as well as the
    // list entry, so codes 20h to 22h take the HDR path even if the entry is a different one.
    if (isHdrEntry(e.ccc) || (o.i8CccValue >= 0x20 && o.i8CccValue <= 0x22)) {
        edData_HDR->setText(QString::fromLatin1(e.hdr));
        if (e.preamble)
            cbPreamble_HDR->setCurrentIndex(e.preamble);
    } else {
        for (int j = 0; j < 4; ++j) {
            edData_Value[j]->setText(QString::fromLatin1(e.data[j]));
            cbData_ACK[j]->setCurrentIndex(o.fEntdaa ? 0 : e.dataT[j]);
        }
    }
    // Qt ignores unchecking the checked button of an exclusive pair, so both calls are needed: for
    // a floating offset it is the one that checks raAnyPos that moves the choice.
    raFixOfs->setChecked(e.fixedOffset);
    raAnyPos->setChecked(!e.fixedOffset);
    raFixOfs_HDR->setChecked(e.fixedOffset);
    raAnyPos_HDR->setChecked(!e.fixedOffset);
    spOffset->setValue(e.offset);
    spOffset_HDR->setValue(e.hdrOffset);
    m_fLoading = false;
    updateOffsetControls();
}

// Setting the command to 0 runs its handler only if another entry was chosen, so the address, R/W
// and data fields are reset here too instead of relying on it.
void I3C_TrigObjWidget::clearFields() {
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
    cbCCC->setCurrentIndex(0);
    cbT->setCurrentIndex(0);
    raAnyPos->setChecked(true);
    raFixOfs->setChecked(false);
    spOffset->setValue(0);
    edData_HDR->setText(QStringLiteral("XXXXh"));
    cbPreamble_HDR->setCurrentIndex(0);
    cbP1_HDR->setCurrentIndex(0);
    cbP0_HDR->setCurrentIndex(0);
    raAnyPos_HDR->setChecked(true);
    raFixOfs_HDR->setChecked(false);
    spOffset_HDR->setValue(0);
    updateOffsetControls();
    for (int j = 0; j < 4; ++j) {
        // The owner keeps value and mask bytes besides the texts; both are cleared, or the ENTDAA
        // layout could bring back the old bytes.
        if (m_pOwner) {
            m_pOwner->i8DataValue[j] = 0;
            m_pOwner->i8DataMask[j] = 0;
        }
        edData_Value[j]->setText(QStringLiteral("XXh"));
        cbData_ACK[j]->setCurrentIndex(0);
    }
    if (m_pOwner)
        m_pOwner->i8TValue = m_pOwner->i8TMask = 0;
}

void I3C_TrigObjWidget::updateOffsetControls() {
    // isHidden tells whether the group itself was hidden. isVisible would also be false for both
    // groups before the editor is on screen, and the wrong pair would be updated.
    if (gbData->isHidden()) {
        const bool fixed = !raAnyPos_HDR->isChecked();
        lbOffset_HDR->setEnabled(fixed);
        spOffset_HDR->setEnabled(fixed);
    } else {
        const bool fixed = !raAnyPos->isChecked();
        lbOffset->setEnabled(fixed);
        spOffset->setEnabled(fixed);
    }
    setEntdaaMode(entdaaLayout());
}

void I3C_TrigObjWidget::setEntdaaMode(bool on) {
    // The group title doubles as the record of the current layout, so this test and the two titles
    // set below must change together.
    const bool wasOn = gbData->title() != QLatin1String("Data");
    for (QComboBox* c : cbData_ACK) {
        if (on)
            c->setCurrentIndex(0);
        c->setVisible(!on);
    }
    gbData->setTitle(on ? QStringLiteral("Data (ENTDAA)") : QStringLiteral("Data"));
    // Only on entering the layout: a later offset change keeps what was typed.
    if (on && !wasOn)
        showEntdaaData();
}

// Replaces the four data texts with what the owner holds, so the owner's bytes must be up to date
// before the layout is entered.
void I3C_TrigObjWidget::showEntdaaData() {
    if (!m_pOwner)
        return;
    QByteArray data[4];
    m_pOwner->loadEntdaaData(data);
    for (int j = 0; j < 4; ++j)
        edData_Value[j]->setText(QString::fromLatin1(data[j]));
}

// Shows exactly one of the two data groups. gbData is hidden before updateOffsetControls is called
// because that method looks at it to choose which offset controls to set.
void I3C_TrigObjWidget::applyGroups(int e) {
    if (isHdrEntry(e)) {
        gbData->hide();
        gbHDRData->show();
        gbHDRData->setEnabled(true);
        updateOffsetControls();
        lbPreamble_HDR->setEnabled(e == E::kHdrDdr);
        cbPreamble_HDR->setEnabled(e == E::kHdrDdr);
        return;
    }
    gbHDRData->hide();
    gbData->show();
    // The group stays in view but disabled for the five entries after the HDR ones, for kRstdaa,
    // and for kEntdaa when the owner's index is 0. Later conditions, or an editor without an
    // owner, keep it enabled for kEntdaa.
    const bool off = (e >= E::kHdrDdr + 3 && e <= E::kHdrDdr + 7) || e == E::kRstdaa ||
                     (e == E::kEntdaa && m_pOwner && m_pOwner->index() == 0);
    gbData->setEnabled(!off);
}

// A command picked by the user starts the condition afresh, while one set by loadFrom changes the
// layout only. The order matters: data is reset first, then the groups are chosen, and the ENTDAA
// layout comes last.
void I3C_TrigObjWidget::on_cbCCC_currentIndexChanged(int index) {
    if (!m_fLoading) {
        for (int j = 0; j < 4; ++j) {
            edData_Value[j]->setText(QStringLiteral("XXh"));
            cbData_ACK[j]->setCurrentIndex(0);
            cbData_ACK[j]->setEnabled(true);
        }
    }
    applyGroups(index);
    if (!m_fLoading) {
        if (index == 0) {
            edAddr_Value->setText(QStringLiteral("XXh"));
            cbAddr_RW->setCurrentIndex(0);
        } else {
            // I3C command codes are sent to the broadcast address 7Eh as a write, so both are
            // filled in; index 2 is "Write" in cbAddr_RW. Entry 0 above asks for no particular
            // command and goes back to any address and direction.
            edAddr_Value->setText(QStringLiteral("7Eh"));
            cbAddr_RW->setCurrentIndex(2);
        }
        // Clears the owner's bytes before setEntdaaMode below, which loads the data fields from
        // them when the layout is entered; done later, the fields would show the previous
        // command's data.
        if ((index == E::kRstdaa || index == E::kEntdaa) && m_pOwner) {
            std::fill(std::begin(m_pOwner->i8DataValue), std::end(m_pOwner->i8DataValue), 0);
            std::fill(std::begin(m_pOwner->i8DataMask), std::end(m_pOwner->i8DataMask), 0);
            m_pOwner->i8TValue = m_pOwner->i8TMask = 0;
        }
        for (QComboBox* c : cbData_ACK)
            fill(c, {"---", "T(0)", "T(1)"});
    }
    setEntdaaMode(entdaaLayout());
}
