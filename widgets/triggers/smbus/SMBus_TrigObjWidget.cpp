/*
 * Edits the command of an SMBus condition in one of two controls: the pattern edit for plain
 * SMBus, or the list for SBS and SPD. Which of them is hidden is the state that saveTo and
 * keptCommand go by. The hook set in install lets a condition have its editor rebuilt after a
 * protocol change, and the rebuild tries to keep the chosen command.
 */
#include "widgets/triggers/smbus/SMBus_TrigObjWidget.h"

#include "engine/triggers/smbus/SMBusCommandLists.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
// These match the item positions in the dialog's cbMainProtocols, where 0 is plain SMBus.
constexpr int kMainSBS = 1;
constexpr int kMainSPD = 2;

void rebuildEditor(cTrigObjEditor* editor, bool mainProtocol) {
    // A null editor or one of another type fails the cast and is left alone.
    if (auto* e = dynamic_cast<SMBus_TrigObjWidget*>(editor)) {
        if (mainProtocol)
            e->rebuildForMainProtocol();
        else
            e->rebuildForSubProtocol();
    }
}
} // namespace

void SMBus_TrigObjWidget::install() {
    TrigObjEditorOf::install();
    SMBus_TrigObj::setProtocolHook(&rebuildEditor);
}

SMBus_TrigObjWidget::SMBus_TrigObjWidget(SMBus_TrigObj* condition, QWidget* parent)
    : TrigObjEditorOf(condition, condition, parent) {
    setObjectName(QStringLiteral("SMBus_TrigObjWidget"));
    resize(291, 403);
    auto* cmd = new QHBoxLayout(gbCmd);
    leCmd = new QLineEdit(gbCmd);
    leCmd->setObjectName(QStringLiteral("leCmd"));
    cmd->addWidget(cbCmdAck);
    cmd->addWidget(cbCmd, 1);
    cmd->addWidget(leCmd, 1);

    cbCmd->addItems(smbusSbsCommandItems());
    m_checker.addEdit(leCmd, 8);
    QMetaObject::connectSlotsByName(this);
    // The blank form; the condition is not changed.
    clearForm();
}

void SMBus_TrigObjWidget::showCommandList(bool list) {
    cbCmd->setVisible(list);
    leCmd->setVisible(!list);
    // A hidden pattern is not stored, so it must not hold OK back either.
    leCmd->setEnabled(!list);
    // Enabling or disabling leCmd changes what counts, so the check is run again at once.
    m_checker.checkAll();
}

void SMBus_TrigObjWidget::clearForm() {
    clearAddressAndData();
    leCmd->setText(QStringLiteral("XXh"));
    // A blank condition keeps the entry form of the dialog's protocol.
    const int main = m_pOwner ? m_pOwner->ucMainProtocol : 0;
    showCommandList(main == kMainSBS || main == kMainSPD);
    updateEnabled();
}

void SMBus_TrigObjWidget::clearFields() {
    clearForm();
    // Without this, keptCommand could find the old stored pick at the next rebuild and select it
    // again.
    if (m_pOwner)
        m_pOwner->ucCmdMask = 0;
}

void SMBus_TrigObjWidget::saveTo(SMBus_TrigObj& o) {
    saveAddressAndCommandAck(o);
    // isHidden reports an explicit hide, so it gives the right answer even while the dialog itself
    // is not on screen, when isVisible would be false for both controls.
    const bool free = cbCmd->isHidden();
    if (free) {
        readPattern(leCmd->text(), 8, &o.ucCmd, &o.ucCmdMask);
    } else {
        // Item 0 is "XXh" and compares nothing. Item 17 stores command 10h with mask FFh.
        const int k = cbCmd->currentIndex();
        o.ucCmd = k >= 1 ? quint8(k - 1) : 0;
        o.ucCmdMask = k >= 1 ? 0xFF : 0;
        o.usCmdIndex = k >= 1 ? quint16(k - 1) : 0;
    }
    saveData(o);
    o.fFreeCommand = free;
}

void SMBus_TrigObjWidget::loadFrom(const SMBus_TrigObj& o) {
    loadAddressAndCommandAck(o);
    if (o.fFreeCommand) {
        leCmd->setText(patternText(o.ucCmd, o.ucCmdMask, 8));
        showCommandList(false);
    } else {
        showCommandList(true);
        selectCommand(o.ucCmdMask != 0 ? o.ucCmd : -1);
    }
    loadData(o);
    updateEnabled();
}

// Callers must have checked m_pOwner, which is used here without a test.
int SMBus_TrigObjWidget::keptCommand() const {
    // The pick the list shows, else the one the condition stored.
    if (!cbCmd->isHidden() && cbCmd->currentIndex() >= 1)
        return cbCmd->currentIndex() - 1;
    const SMBus_TrigObj& o = *m_pOwner;
    // A pattern saved later changes ucCmd but not usCmdIndex, so a mismatch means the stored
    // command is no list pick: index 16 with command 20h gives -1.
    return o.ucCmdMask != 0 && o.usCmdIndex == o.ucCmd ? o.usCmdIndex : -1;
}

void SMBus_TrigObjWidget::fillCommandList(int mainProtocol, int subProtocol) {
    // Clearing and refilling would otherwise announce index changes that are not the user's
    // choice.
    const QSignalBlocker block(cbCmd);
    cbCmd->clear();
    cbCmd->addItems(mainProtocol == kMainSBS ? smbusSbsCommandItems() : smbusSpdCommandItems(subProtocol));
}

void SMBus_TrigObjWidget::rebuildForMainProtocol() {
    if (!m_pOwner)
        return;
    const SMBus_TrigObj& o = *m_pOwner;
    if (o.ucMainProtocol != kMainSBS && o.ucMainProtocol != kMainSPD) {
        showCommandList(false);
        leCmd->setText(QStringLiteral("XXh"));
        return;
    }
    // Must be read before fillCommandList empties the list.
    const int keep = keptCommand();
    fillCommandList(o.ucMainProtocol, o.ucSubProtocol);
    selectCommand(keep);
    showCommandList(true);
}

void SMBus_TrigObjWidget::rebuildForSubProtocol() {
    // The memory type matters to the SPD list alone, so under other protocols the entry stays as
    // it is.
    if (!m_pOwner || m_pOwner->ucMainProtocol != kMainSPD)
        return;
    const int keep = keptCommand();
    fillCommandList(kMainSPD, m_pOwner->ucSubProtocol);
    selectCommand(keep);
}
