/*
 * Shows one SMBus condition as a form and turns its entries into value and care-mask bytes, and
 * back. install gives the condition class a factory for editors and a hook for protocol changes,
 * so it has to run before the conditions are built. saveToCondition and loadFromCondition share
 * one bit layout and must change together. The command has two entries, a pattern edit and a list,
 * and which of them is hidden is itself state that saving and keptCommand read.
 */
#include "triggers/smbus/widgets/SMBus_TrigObjWidget.h"

#include "resources/TriggerResources.h"
#include "triggers/TrigPatternText.h"
#include "triggers/smbus/SMBusCommandLists.h"
#include "triggers/smbus/SMBus_TrigObj.h"
#include "triggers/widgets/cCnterObjDlg.h"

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
#include <cstring>

namespace {
// Item positions in the dialog's main protocol box, where 0 is plain SMBus. These two pick the
// command from a list.
constexpr int kMainSBS = 1;
constexpr int kMainSPD = 2;

// Only SMBus conditions call it, from their constructor.
cTrigObjEditor* makeEditor(cTrigObj* owner) {
    return owner ? new SMBus_TrigObjWidget(static_cast<SMBus_TrigObj*>(owner)) : nullptr;
}

// The cast turns a null editor, or one of another class, into a no-op. A new main protocol may
// swap pattern and list, while a new memory type just refills the list.
void rebuildEditor(cTrigObjEditor* editor, bool mainProtocol) {
    if (auto* e = dynamic_cast<SMBus_TrigObjWidget*>(editor)) {
        if (mainProtocol)
            e->rebuildForMainProtocol();
        else
            e->rebuildForSubProtocol();
    }
}

// A pattern's value and care mask; an empty or bad text is all don't care.
void patternBits(const QString& text, int width, quint8* value, quint8* mask) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    // The parse result is not checked, so positions the parser leaves alone must already read as
    // don't care.
    std::memset(p.bits, 'X', sizeof p.bits);
    p.bitCount = width;
    const QByteArray t = text.toLatin1();
    patternFromText(&p, t.constData(), 0);
    quint8 v = 0, m = 0;
    for (int j = 0; j < width; ++j) {
        // bits[0] is the most significant bit, so each round shifts left. For width 3 and the bits
        // 1, X, 0 this ends with value 100 and mask 101 in binary; a don't-care bit is 0 in both.
        v = quint8(v << 1 | (p.bits[j] == '1' ? 1 : 0));
        m = quint8(m << 1 | (p.bits[j] == 'X' ? 0 : 1));
    }
    *value = v;
    *mask = m;
}

// The inverse of patternBits. The mask is tested first, so a value bit without its care bit shows
// as X. Width 7, value 0x50 and mask 0x7F give the bits 1010000.
QString patternText(quint8 value, quint8 mask, int width) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    p.bitCount = width;
    for (int j = 0; j < width; ++j) {
        const int bit = 1 << (width - 1 - j);
        p.bits[j] = !(mask & bit) ? 'X' : (value & bit) ? '1' : '0';
    }
    char text[sizeof p.bits + 2];
    patternToText(p, text, 16);
    return QString::fromLatin1(text);
}

// An ACK choice: 0 "---" not compared, 1 "ACK", 2 "NACK".
int ackChoice(int care, int nack, int bit) {
    // The care bit is decisive: with care 0x02 and nack 0x03, bit 1 gives 2 and bit 0 gives 0.
    return !((care >> bit) & 1) ? 0 : ((nack >> bit) & 1) ? 2 : 1;
}

QComboBox* ackBox(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setMaxCount(5);
    c->addItems({QStringLiteral("---"), QStringLiteral("ACK"), QStringLiteral("NACK")});
    return c;
}
} // namespace

void SMBus_TrigObjWidget::install() {
    SMBus_TrigObj::setEditorFactory(&makeEditor);
    SMBus_TrigObj::setProtocolHook(&rebuildEditor);
}

SMBus_TrigObjWidget::SMBus_TrigObjWidget(SMBus_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_pCondition(condition) {
    initTriggerResources();
    setObjectName(QStringLiteral("SMBus_TrigObjWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(291, 403);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    gbAddr = new QGroupBox(tr("Address(7b)"), this);
    auto* addr = new QHBoxLayout(gbAddr);
    cbAddrStatus = new QComboBox(gbAddr);
    cbAddrStatus->addItems({QStringLiteral("---"), tr("Read"), tr("Write")});
    cbAddrAck = ackBox(gbAddr);
    leAddr = new QLineEdit(gbAddr);
    addr->addWidget(cbAddrStatus);
    addr->addWidget(cbAddrAck);
    addr->addWidget(leAddr);
    top->addWidget(gbAddr);

    gbCmd = new QGroupBox(tr("Command"), this);
    auto* cmd = new QHBoxLayout(gbCmd);
    cbCmdAck = ackBox(gbCmd);
    cbCmd = new QComboBox(gbCmd);
    leCmd = new QLineEdit(gbCmd);
    cmd->addWidget(cbCmdAck);
    cmd->addWidget(cbCmd, 1);
    cmd->addWidget(leCmd, 1);
    top->addWidget(gbCmd);

    gbData = new QGroupBox(tr("Data"), this);
    auto* data = new QVBoxLayout(gbData);
    auto* radios = new QHBoxLayout;
    raAnyPos = new QRadioButton(tr("Any Offset"), gbData);
    raFixOfs = new QRadioButton(tr("Fixed Offset"), gbData);
    radios->addWidget(raAnyPos);
    radios->addWidget(raFixOfs);
    data->addLayout(radios);
    auto* offset = new QHBoxLayout;
    spOffset = new QSpinBox(gbData);
    spOffset->setRange(0, 255);
    lbOffset = new QLabel(tr("Byte(s)"), gbData);
    offset->addWidget(spOffset);
    offset->addWidget(lbOffset);
    offset->addStretch();
    data->addLayout(offset);
    auto* bytes = new QFormLayout;
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j] = new QLineEdit(gbData);
        edData_Value[j]->setObjectName(QStringLiteral("edData_Value%1").arg(j + 1));
        cbData_ACK[j] = ackBox(gbData);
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
        {cbCmd, "cbCmd"},         {leCmd, "leCmd"},
        {gbData, "gbData"},       {raAnyPos, "raAnyPos"},
        {raFixOfs, "raFixOfs"},   {spOffset, "spOffset"},
        {lbOffset, "lbOffset"},
    };
    for (const auto& n : names)
        n.first->setObjectName(QString::fromLatin1(n.second));

    cbCmd->addItems(smbusSbsCommandItems());
    m_checker.removeAll();
    m_checker.addEdit(leAddr, 7);
    m_checker.addEdit(leCmd, 8);
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, 8);
    if (m_pCondition)
        connect(&m_checker, &cEditValueChecker::sig_EditValueErr, m_pCondition, &cTrigObj::on_EditValueErr);
    // Slots are matched by object name, so this has to follow the naming loop, or the two radio
    // button slots stay unconnected.
    QMetaObject::connectSlotsByName(this);
    raAnyPos->setChecked(true);
    // The blank form; the condition is not changed.
    clearForm();
}

SMBus_TrigObjWidget::~SMBus_TrigObjWidget() {
    // The edits are children that the QWidget base deletes after m_checker is gone, so they leave
    // the checker while both still exist.
    m_checker.removeAll();
}

void SMBus_TrigObjWidget::showIn(QObject* host) {
    showTrigObjEditorIn(this, host);
}

void SMBus_TrigObjWidget::closeEvent(QCloseEvent* event) {
    event->accept();
}

void SMBus_TrigObjWidget::updateEnabled() {
    const bool fixed = !raAnyPos->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
}

// Visibility doubles as state: saveToCondition and keptCommand ask cbCmd->isHidden(). That reports
// the explicit hide, so it also holds while the editor is off screen, where isVisible would be
// false for both entries.
void SMBus_TrigObjWidget::showCommandList(bool list) {
    cbCmd->setVisible(list);
    leCmd->setVisible(!list);
    // A hidden pattern is not stored, so it must not hold OK back either.
    leCmd->setEnabled(!list);
    m_checker.checkAll();
}

void SMBus_TrigObjWidget::clearForm() {
    cbAddrStatus->setCurrentIndex(0);
    cbAddrAck->setCurrentIndex(0);
    cbCmdAck->setCurrentIndex(0);
    leAddr->setText(QStringLiteral("XXh"));
    leCmd->setText(QStringLiteral("XXh"));
    cbCmd->setCurrentIndex(0);
    // A blank condition keeps the entry form of the dialog's protocol.
    const int main = m_pCondition ? m_pCondition->ucMainProtocol : 0;
    showCommandList(main == kMainSBS || main == kMainSPD);
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j]->setText(QStringLiteral("XXh"));
        cbData_ACK[j]->setCurrentIndex(0);
    }
    updateEnabled();
}

// The stored mask has to go too. keptCommand falls back on the stored command when the list shows
// no pick, so the next protocol change could bring the cleared command back.
void SMBus_TrigObjWidget::clearFields() {
    clearForm();
    if (m_pCondition)
        m_pCondition->ucCmdMask = 0;
}

void SMBus_TrigObjWidget::saveToCondition() {
    if (!m_pCondition)
        return;
    SMBus_TrigObj& o = *m_pCondition;
    quint8 v = 0, m = 0;
    patternBits(leAddr->text(), 7, &v, &m);
    o.ucHeaderCount = 2;
    const int rw = cbAddrStatus->currentIndex();
    // The address sits in bits 7 to 1 and R/W in bit 0, 1 for read. Address 0x50 with Read gives
    // 0xA1 and mask 0xFF; with "---" it gives 0xA0 and mask 0xFE.
    o.ucAddr = quint8(v << 1 | (rw == 1 ? 1 : 0));
    o.ucAddrMask = quint8(m << 1 | (rw != 0 ? 1 : 0));
    const int addrAck = cbAddrAck->currentIndex();
    // Bit 0 belongs to the address, bit 1 to the command. These assignments also clear the old
    // command bit, so they must come before the command part ORs its own in.
    o.ucNackBits = addrAck == 2 ? 1 : 0;
    o.ucAckCare = addrAck != 0 ? 1 : 0;
    const bool free = cbCmd->isHidden();
    if (free) {
        patternBits(leCmd->text(), 8, &o.ucCmd, &o.ucCmdMask);
    } else {
        // Item 0 is "XXh", so item k stands for code k - 1. Item 1 stores code 0 with mask 0xFF
        // and item 0 stores code 0 with mask 0; the mask alone tells them apart.
        const int k = cbCmd->currentIndex();
        o.ucCmd = k >= 1 ? quint8(k - 1) : 0;
        o.ucCmdMask = k >= 1 ? 0xFF : 0;
        o.usCmdIndex = k >= 1 ? quint16(k - 1) : 0;
    }
    const int cmdAck = cbCmdAck->currentIndex();
    if (cmdAck > 0) {
        o.ucNackBits = quint8(o.ucNackBits | (cmdAck == 2 ? 0x02 : 0));
        o.ucAckCare |= 0x02;
    }
    o.ucDataNackUi = 0;
    o.ucDataAckCareUi = 0;
    for (int j = 0; j < kDataBytes; ++j) {
        patternBits(edData_Value[j]->text(), 8, &o.aucData[j], &o.aucDataMask[j]);
        const int ack = cbData_ACK[j]->currentIndex();
        // The first data byte owns bit 3 and the fourth bit 0, so a NACK on the second byte sets
        // 0x04. loadFromCondition relies on the same order.
        const quint8 bit = quint8(1u << (3 - j));
        if (ack == 2)
            o.ucDataNackUi |= bit;
        if (ack != 0)
            o.ucDataAckCareUi |= bit;
    }
    o.ucDataNack = o.ucDataNackUi;
    o.ucDataAckCare = o.ucDataAckCareUi;
    o.fFixedOffset = raFixOfs->isChecked();
    o.ucOffset = o.fFixedOffset ? quint8(spOffset->value()) : 0;
    o.fFreeCommand = free;
    o.setSet(true);
}

void SMBus_TrigObjWidget::selectCommand(int code) {
    // A code the shown list does not have (a block from a file) selects
    // "XXh" rather than no item.
    const int k = code + 1;
    cbCmd->setCurrentIndex(k >= 0 && k < cbCmd->count() ? k : 0);
}

void SMBus_TrigObjWidget::loadFromCondition() {
    if (!m_pCondition)
        return;
    const SMBus_TrigObj& o = *m_pCondition;
    cbAddrStatus->setCurrentIndex(!(o.ucAddrMask & 1) ? 0 : (o.ucAddr & 1) ? 1 : 2);
    leAddr->setText(patternText(quint8(o.ucAddr >> 1), quint8(o.ucAddrMask >> 1), 7));
    cbAddrAck->setCurrentIndex(ackChoice(o.ucAckCare, o.ucNackBits, 0));
    if (o.fFreeCommand) {
        leCmd->setText(patternText(o.ucCmd, o.ucCmdMask, 8));
        showCommandList(false);
    } else {
        showCommandList(true);
        // The mask decides whether a command is set, because code 0 is a real entry.
        selectCommand(o.ucCmdMask != 0 ? o.ucCmd : -1);
    }
    cbCmdAck->setCurrentIndex(ackChoice(o.ucAckCare, o.ucNackBits, 1));
    for (int j = 0; j < kDataBytes; ++j) {
        edData_Value[j]->setText(patternText(o.aucData[j], o.aucDataMask[j], 8));
        cbData_ACK[j]->setCurrentIndex(ackChoice(o.ucDataAckCareUi, o.ucDataNackUi, 3 - j));
    }
    // Qt ignores setChecked(false) on the checked button of an exclusive pair, so the switch is
    // made by whichever call passes true. Both calls are needed to cover both cases.
    raFixOfs->setChecked(o.fFixedOffset);
    raAnyPos->setChecked(!o.fFixedOffset);
    spOffset->setValue(o.ucOffset);
    updateEnabled();
}

int SMBus_TrigObjWidget::keptCommand() const {
    // The pick the list shows, else the one the condition stored.
    if (!cbCmd->isHidden() && cbCmd->currentIndex() >= 1)
        return cbCmd->currentIndex() - 1;
    // Both callers have checked m_pCondition. usCmdIndex is written for a list pick only, so after
    // pick 0x10 and a later pattern 0x22 the two differ and the result is -1, no command.
    const SMBus_TrigObj& o = *m_pCondition;
    return o.ucCmdMask != 0 && o.usCmdIndex == o.ucCmd ? o.usCmdIndex : -1;
}

void SMBus_TrigObjWidget::fillCommandList(int mainProtocol, int subProtocol) {
    // Clearing and refilling move the current index; the blocker keeps these passing changes from
    // being signalled.
    const QSignalBlocker block(cbCmd);
    cbCmd->clear();
    cbCmd->addItems(mainProtocol == kMainSBS ? smbusSbsCommandItems() : smbusSpdCommandItems(subProtocol));
}

void SMBus_TrigObjWidget::rebuildForMainProtocol() {
    if (!m_pCondition)
        return;
    const SMBus_TrigObj& o = *m_pCondition;
    // Without a list the pattern edit starts blank. The condition keeps its stored command until
    // the next save.
    if (o.ucMainProtocol != kMainSBS && o.ucMainProtocol != kMainSPD) {
        showCommandList(false);
        leCmd->setText(QStringLiteral("XXh"));
        return;
    }
    // Read before the refill drops the pick, and before showCommandList changes the hidden state
    // that keptCommand looks at.
    const int keep = keptCommand();
    fillCommandList(o.ucMainProtocol, o.ucSubProtocol);
    selectCommand(keep);
    showCommandList(true);
}

void SMBus_TrigObjWidget::rebuildForSubProtocol() {
    if (!m_pCondition || m_pCondition->ucMainProtocol != kMainSPD)
        return;
    const int keep = keptCommand();
    fillCommandList(kMainSPD, m_pCondition->ucSubProtocol);
    selectCommand(keep);
}

void SMBus_TrigObjWidget::on_raAnyPos_clicked() {
    updateEnabled();
}

void SMBus_TrigObjWidget::on_raFixOfs_clicked() {
    updateEnabled();
}
