/*
 * Hosts one condition's editor and derives the state of OK from the errors its entries report.
 * adoptCondition decodes the condition, connects its error signal and places the editor;
 * onEditValueErr then keeps the latest verdict per entry. The subclass must have created frame,
 * with a layout, and bnOK before adopting.
 */
#include "widgets/triggers/SingleConditionDlg.h"

#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/cTrigObj.h"

#include <QFrame>
#include <QLayout>
#include <QPushButton>

#include <cstring>

SingleConditionDlg::SingleConditionDlg(QWidget* parent) : QDialog(parent) {}

SingleConditionDlg::~SingleConditionDlg() {
    // The condition takes its editor with it; the editor reports to this
    // dialog while it is taken down.
    if (m_pCondition)
        disconnect(m_pCondition, nullptr, this, nullptr);
    delete m_pCondition;
}

std::unique_ptr<TRIG> SingleConditionDlg::zeroedBlock() {
    auto block = std::make_unique<TRIG>();
    std::memset(block.get(), 0, sizeof(TRIG));
    return block;
}

void SingleConditionDlg::adoptCondition(cTrigObj* condition, TRIG* block, QSize frameSize, bool show) {
    m_pCondition = condition;
    condition->encode(false, block);
    // Connected before the editor is filled below, so an error reported during that step already
    // counts.
    connect(condition, &cTrigObj::sig_EditValueErr, this, &SingleConditionDlg::onEditValueErr);
    if (auto* editor = dynamic_cast<QWidget*>(condition->editor())) {
        frame->layout()->addWidget(editor);
        editor->show();
    }
    frame->setFixedSize(frameSize);
    adjustSize();
    if (show)
        condition->refreshEditor();
    else
        condition->clearEditor();
}

bool SingleConditionDlg::okAllowed() const {
    return m_pCondition && bnOK->isEnabled();
}

// Verdicts are kept per entry: with two invalid entries, correcting one leaves OK disabled until
// the other is corrected too.
void SingleConditionDlg::onEditValueErr(QObject* edit, bool error) {
    if (edit)
        m_editErrors[edit] = error;
    bool any = false;
    for (auto it = m_editErrors.cbegin(); it != m_editErrors.cend() && !any; ++it)
        any = it.value();
    bnOK->setEnabled(!any);
}

void SingleConditionDlg::on_bnDefault_clicked() {
    if (m_pCondition)
        m_pCondition->clearEditor();
}
