/*
 * Edits the conditions of one MCTP filter in a mode fixed at construction: m_which 1 works with
 * message types alone, other values with a frame kind and a command. The base panel keeps the
 * working copy m_work and the table, and the overrides here give the texts and decide which slots
 * are listed. A new condition comes from a modal dialog and goes through addCondition().
 */
#include "widgets/pa/protocols/mctp/MCTPFilterWidget.h"

#include "widgets/pa/protocols/mctp/MCTPFilterSettingDlg.h"
#include "ui_MCTPFilterWidget.h"

MCTPFilterWidget::MCTPFilterWidget(cMCTPFilter* filter, int which, QWidget* parent)
    : cPAConditionPanel(filter, parent), m_which(which) {
    m_ui->setupUi(this);
    if (m_which == 1)
        setUpConditions(tr("MsgType"), QString());
    else
        setUpConditions(tr("Type"), tr("Command"));
    const int w = width() - 30;
    if (m_which == 1) {
        m_ui->tbCondition->setColumnWidth(0, w);
        m_ui->tbCondition->setColumnHidden(1, true);
    } else {
        m_ui->tbCondition->setColumnWidth(0, int(0.6 * w));
        m_ui->tbCondition->setColumnWidth(1, int(0.4 * w));
    }
}

QString MCTPFilterWidget::listText(int index) const {
    return m_which == 1 ? filterMsgTypeName(index) : filterFrameName(index);
}

QString MCTPFilterWidget::commandText(int index) const {
    return m_which == 1 ? QString() : filterCccName(index);
}

// Index 0 means none. A slot with list 0 and command 5 is listed in packet mode but not in message
// mode, which ignores the command.
bool MCTPFilterWidget::isListed(int i) const {
    return m_which == 1 ? m_work.listIndex[i] != 0 : m_work.listIndex[i] != 0 || m_work.commandIndex[i] != 0;
}

void MCTPFilterWidget::on_bnAddCondition_clicked() {
    auto* dlg = new MCTPFilterSettingDlg(0, 0, m_which, this);
    dlg->setWindowTitle(m_ui->raShow->isChecked() ? tr("Show Items Settings") : tr("Hide Items Settings"));
    const int result = runConditionDialog ? runConditionDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted && hasRoom()) {
        // The choices live in the dialog, so they are read before it is deleted.
        const int list = dlg->listIndex();
        const int command = m_which == 1 ? 0 : dlg->commandIndex();
        if (list != 0 || command != 0)
            addCondition(list, command);
    }
    delete dlg;
}

void MCTPFilterWidget::on_bnDelete_clicked() {
    deleteCurrentCondition();
}
