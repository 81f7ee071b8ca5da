/*
 * Extends the SMBus family's condition editor with a PMBus command list and an optional extended
 * command byte. Address, data and the command's acknowledge go through inherited helpers; this
 * code adds the command and extended parts to the same condition. The Extended box decides whether
 * the extra byte and its acknowledge are enabled and stored.
 */
#include "widgets/triggers/pmbus/PMBus_TrigObjWidget.h"

#include "engine/triggers/pmbus/PMBusCommandList.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

PMBus_TrigObjWidget::PMBus_TrigObjWidget(PMBus_TrigObj* condition, QWidget* parent)
    : TrigObjEditorOf(condition, condition, parent) {
    setObjectName(QStringLiteral("PMBus_TrigObjWidget"));
    resize(306, 436);
    // The inherited cbCmdAck and cbCmd are placed in this grid beside the new controls.
    auto* grid = new QGridLayout(gbCmd);
    ckExtended = new QCheckBox(tr("Extended"), gbCmd);
    cbExtCmdAck = makeAckBox(gbCmd);
    leExtCmd = new QLineEdit(gbCmd);
    grid->addWidget(cbCmdAck, 0, 0);
    grid->addWidget(cbCmd, 0, 1, 1, 3);
    grid->addWidget(ckExtended, 1, 0, 1, 2);
    grid->addWidget(cbExtCmdAck, 1, 2);
    grid->addWidget(leExtCmd, 1, 3);
    const std::pair<QObject*, const char*> names[] = {
        {ckExtended, "ckExtended"},
        {cbExtCmdAck, "cbExtCmdAck"},
        {leExtCmd, "leExtCmd"},
    };
    setObjectNames(names);

    cbCmd->addItems(pmbusCommandItems());
    m_checker.addEdit(leExtCmd, 8);
    QMetaObject::connectSlotsByName(this);
    // The blank form; the condition is not changed.
    clearFields();
}

void PMBus_TrigObjWidget::updateEnabled() {
    SMBusFamilyTrigObjWidget::updateEnabled();
    const bool extended = ckExtended->isChecked();
    leExtCmd->setEnabled(extended);
    cbExtCmdAck->setEnabled(extended);
    // An extended byte switched off is not stored, so its text must not
    // hold OK back either; switched on, it counts again.
    m_checker.checkAll();
}

void PMBus_TrigObjWidget::clearFields() {
    clearAddressAndData();
    cbExtCmdAck->setCurrentIndex(0);
    leExtCmd->setText(QStringLiteral("XXh"));
    ckExtended->setChecked(false);
    // Called directly because setChecked emits no signal when the box was already off.
    updateEnabled();
}

void PMBus_TrigObjWidget::saveTo(PMBus_TrigObj& o) {
    o.ucCmd = o.ucExtCmd = o.ucCmdMask = o.ucExtCmdMask = 0;
    saveAddressAndCommandAck(o);
    const int k = cbCmd->currentIndex();
    // Entry 0 compares no command; entry k means code k - 1, so entry 1 is command 0x00 with a
    // full mask.
    if (k >= 1) {
        o.ucCmd = quint8(k - 1);
        o.ucCmdMask = 0xFF;
    }
    const bool extended = ckExtended->isChecked();
    // Both stay 0 when the byte is switched off, so leftover text is not stored.
    quint8 value = 0, mask = 0;
    if (extended)
        readPattern(leExtCmd->text(), 8, &value, &mask);
    o.storeExtended(extended, value, mask);
    const int extAck = cbExtCmdAck->currentIndex();
    // Bit 2 belongs to the extended byte's acknowledge. It is ORed in after
    // saveAddressAndCommandAck to leave the other bits alone. Choice 1 sets only the care bit, and
    // choice 2 sets the NACK bit as well.
    if (extended && extAck > 0) {
        o.ucNackBits = quint8(o.ucNackBits | (extAck == 2 ? 0x04 : 0));
        o.ucAckCare |= 0x04;
    }
    saveData(o);
}

void PMBus_TrigObjWidget::loadFrom(const PMBus_TrigObj& o) {
    loadAddressAndCommandAck(o);
    // A zero mask means no command is compared, passed on as -1.
    selectCommand(o.ucCmdMask != 0 ? o.ucCmd : -1);
    leExtCmd->setText(patternText(o.ucExtCmd, o.ucExtCmdMask, 8));
    ckExtended->setChecked(o.fExtended);
    cbExtCmdAck->setCurrentIndex(ackChoice(o.ucAckCare, o.ucNackBits, 2));
    loadData(o);
    updateEnabled();
}
