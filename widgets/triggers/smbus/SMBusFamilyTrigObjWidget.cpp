/*
 * Moves the address, acknowledge and data part of a condition between the controls and an
 * SMBusFamilyTrigObj. The save and load methods form pairs that a derived editor calls around the
 * handling of its own command field. A compared item is held as a value and a mask or care bit;
 * where that bit is clear, the control shows "---" or a don't-care pattern. The bit positions used
 * when saving must match those used when loading.
 */
#include "widgets/triggers/smbus/SMBusFamilyTrigObjWidget.h"

#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The care bit decides first, so a NACK bit without it is ignored: care 2 and nack 2 give 2 for
// bit 1 and 0 for bit 0.
int SMBusFamilyTrigObjWidget::ackChoice(int care, int nack, int bit) {
    return !((care >> bit) & 1) ? 0 : ((nack >> bit) & 1) ? 2 : 1;
}

QComboBox* SMBusFamilyTrigObjWidget::makeAckBox(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setMaxCount(5);
    // The item order is the numbering that ackChoice returns and the save methods test.
    c->addItems({QStringLiteral("---"), QStringLiteral("ACK"), QStringLiteral("NACK")});
    return c;
}

SMBusFamilyTrigObjWidget::SMBusFamilyTrigObjWidget(SMBusFamilyTrigObj* condition, QWidget* parent)
    : TrigObjEditorWidget(parent) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    gbAddr = new QGroupBox(tr("Address(7b)"), this);
    auto* addr = new QHBoxLayout(gbAddr);
    cbAddrStatus = new QComboBox(gbAddr);
    cbAddrStatus->addItems({QStringLiteral("---"), tr("Read"), tr("Write")});
    cbAddrAck = makeAckBox(gbAddr);
    leAddr = new QLineEdit(gbAddr);
    addr->addWidget(cbAddrStatus);
    addr->addWidget(cbAddrAck);
    addr->addWidget(leAddr);
    top->addWidget(gbAddr);

    gbCmd = new QGroupBox(tr("Command"), this);
    cbCmdAck = makeAckBox(gbCmd);
    cbCmd = new QComboBox(gbCmd);
    top->addWidget(gbCmd);

    gbData = new QGroupBox(tr("Data"), this);
    auto* data = new QVBoxLayout(gbData);
    addOffsetRows(data, gbData, 255, {&raAnyPos, &raFixOfs, &spOffset, &lbOffset});
    auto* bytes = new QFormLayout;
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j] = new QLineEdit(gbData);
        // Object names count from 1 and the array from 0: edData_Value[0] is "edData_Value1".
        edData_Value[j]->setObjectName(QStringLiteral("edData_Value%1").arg(j + 1));
        cbData_ACK[j] = makeAckBox(gbData);
        cbData_ACK[j]->setObjectName(QStringLiteral("cbData_ACK%1").arg(j + 1));
        bytes->addRow(edData_Value[j], cbData_ACK[j]);
    }
    data->addLayout(bytes);
    top->addWidget(gbData);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {gbAddr, "gbAddr"},       {cbAddrStatus, "cbAddrStatus"},
        {cbAddrAck, "cbAddrAck"}, {leAddr, "leAddr"},
        {gbCmd, "gbCmd"},         {cbCmdAck, "cbCmdAck"},
        {cbCmd, "cbCmd"},         {gbData, "gbData"},
        {raAnyPos, "raAnyPos"},   {raFixOfs, "raFixOfs"},
        {spOffset, "spOffset"},   {lbOffset, "lbOffset"},
    };
    setObjectNames(names);

    m_checker.removeAll();
    // The widths, 7 bits here and 8 for the data, must equal those given to readPattern and
    // patternText.
    m_checker.addEdit(leAddr, 7);
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, 8);
    reportTo(condition);
    // setChecked emits no clicked signal, so the offset controls are not updated here; the derived
    // editor has to call updateEnabled.
    raAnyPos->setChecked(true);
}

void SMBusFamilyTrigObjWidget::closeEvent(QCloseEvent* event) {
    event->accept();
}

void SMBusFamilyTrigObjWidget::updateEnabled() {
    const bool fixed = !raAnyPos->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
}

// Changes the controls alone, not the condition, and leaves the position choice and offset as they
// are.
void SMBusFamilyTrigObjWidget::clearAddressAndData() {
    cbAddrStatus->setCurrentIndex(0);
    cbAddrAck->setCurrentIndex(0);
    cbCmdAck->setCurrentIndex(0);
    leAddr->setText(QStringLiteral("XXh"));
    cbCmd->setCurrentIndex(0);
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j]->setText(QStringLiteral("XXh"));
        cbData_ACK[j]->setCurrentIndex(0);
    }
}

void SMBusFamilyTrigObjWidget::saveAddressAndCommandAck(SMBusFamilyTrigObj& o) const {
    quint8 v = 0, m = 0;
    readPattern(leAddr->text(), 7, &v, &m);
    o.ucHeaderCount = 2;
    const int rw = cbAddrStatus->currentIndex();
    // The R/W bit goes below the seven address bits. Address 50h with Read gives A1h and mask FFh;
    // with Write A0h and FFh; with "---" A0h and mask FEh.
    o.ucAddr = quint8(v << 1 | (rw == 1 ? 1 : 0));
    o.ucAddrMask = quint8(m << 1 | (rw != 0 ? 1 : 0));
    const int addrAck = cbAddrAck->currentIndex();
    // These two assignments also clear bit 1, so they must come before the command's bits are
    // added. Address ACK with command NACK ends as ucNackBits 2 and ucAckCare 3.
    o.ucNackBits = addrAck == 2 ? 1 : 0;
    o.ucAckCare = addrAck != 0 ? 1 : 0;
    const int cmdAck = cbCmdAck->currentIndex();
    if (cmdAck > 0) {
        o.ucNackBits = quint8(o.ucNackBits | (cmdAck == 2 ? 0x02 : 0));
        o.ucAckCare |= 0x02;
    }
}

void SMBusFamilyTrigObjWidget::saveData(SMBusFamilyTrigObj& o) const {
    o.ucDataNackUi = 0;
    o.ucDataAckCareUi = 0;
    for (int j = 0; j < kDataBytes; ++j) {
        readPattern(edData_Value[j]->text(), 8, &o.aucData[j], &o.aucDataMask[j]);
        const int ack = cbData_ACK[j]->currentIndex();
        // The first byte has the highest bit: byte 0 uses bit 3 and byte 3 uses bit 0. NACK on the
        // first byte alone gives 8 in both fields.
        const quint8 bit = quint8(1u << (3 - j));
        if (ack == 2)
            o.ucDataNackUi |= bit;
        if (ack != 0)
            o.ucDataAckCareUi |= bit;
    }
    // loadData reads the Ui pair back; the other pair receives the same bits.
    o.ucDataNack = o.ucDataNackUi;
    o.ucDataAckCare = o.ucDataAckCareUi;
    o.fFixedOffset = raFixOfs->isChecked();
    // At any position the offset is stored as 0, whatever the disabled spin box still shows.
    o.ucOffset = o.fFixedOffset ? quint8(spOffset->value()) : 0;
}

void SMBusFamilyTrigObjWidget::loadAddressAndCommandAck(const SMBusFamilyTrigObj& o) {
    cbAddrStatus->setCurrentIndex(!(o.ucAddrMask & 1) ? 0 : (o.ucAddr & 1) ? 1 : 2);
    leAddr->setText(patternText(quint8(o.ucAddr >> 1), quint8(o.ucAddrMask >> 1), 7));
    cbAddrAck->setCurrentIndex(ackChoice(o.ucAckCare, o.ucNackBits, 0));
    cbCmdAck->setCurrentIndex(ackChoice(o.ucAckCare, o.ucNackBits, 1));
}

void SMBusFamilyTrigObjWidget::loadData(const SMBusFamilyTrigObj& o) {
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j]->setText(patternText(o.aucData[j], o.aucDataMask[j], 8));
        // The same reversed bit order as in saveData.
        cbData_ACK[j]->setCurrentIndex(ackChoice(o.ucDataAckCareUi, o.ucDataNackUi, 3 - j));
    }
    // Qt does not let the checked button of an exclusive group be unchecked directly, so the call
    // that passes true does the switching. Neither call emits clicked, so the caller must run
    // updateEnabled afterwards.
    raFixOfs->setChecked(o.fFixedOffset);
    raAnyPos->setChecked(!o.fFixedOffset);
    spOffset->setValue(o.ucOffset);
}

void SMBusFamilyTrigObjWidget::selectCommand(int code) {
    // A code the shown list does not have (a block from a file) selects
    // "XXh" rather than no item.
    const int k = code + 1;
    cbCmd->setCurrentIndex(k >= 0 && k < cbCmd->count() ? k : 0);
}
