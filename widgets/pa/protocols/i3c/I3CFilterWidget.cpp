/*
 * Lets the user add and delete the I3C filter's frame and command conditions. The add slot opens
 * the editor on the "any" pair and hands an accepted pair of list indexes to the base panel, while
 * the two text overrides turn such indexes back into words.
 */
#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"

#include "widgets/pa/protocols/i3c/I3CFilterSettingDlg.h"
#include "ui_I3CFilterWidget.h"

I3CFilterWidget::I3CFilterWidget(cI3CFilter* filter, QWidget* parent) : cPAConditionPanel(filter, parent) {
    m_ui->setupUi(this);
    setUpConditions(QStringLiteral("Frame"), QStringLiteral("Command"));
    const int column = (width() - 30) / 2;
    m_ui->tbCondition->setColumnWidth(0, column);
    m_ui->tbCondition->setColumnWidth(1, column);
}

QString I3CFilterWidget::listText(int index) const {
    return i3cFilterFrameText(index);
}

QString I3CFilterWidget::commandText(int index) const {
    return i3cFilterCccText(index);
}

void I3CFilterWidget::on_bnAddCondition_clicked() {
    const I3CFilterCondition initial;
    auto* dlg = new I3CFilterSettingDlg(&initial, this);
    dlg->setWindowTitle(QStringLiteral("Hide Items Settings"));
    const int result = runConditionDialog ? runConditionDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        const I3CFilterCondition c = dlg->condition();
        addCondition(c.frame, c.ccc);
    }
    // The editor is made anew for each click; it goes only here, after condition() has copied the
    // pair out.
    delete dlg;
}

void I3CFilterWidget::on_bnDelete_clicked() {
    deleteCurrentCondition();
}
