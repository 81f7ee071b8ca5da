/*
 * Holds a pair of list indexes that OK takes from the two boxes given to bindBoxes() and Cancel
 * leaves as it was; a new choice in the frame box is passed on to listChanged().
 */
#include "widgets/pa/framework/PAConditionDlg.h"

#include "widgets/resources/MainIcons.h"

#include <QComboBox>

cPAConditionDlg::cPAConditionDlg(int listIndex, int commandIndex, QWidget* parent)
    : QDialog(parent), m_list(listIndex), m_command(commandIndex) {
    initMainIconResources();
}

void cPAConditionDlg::bindBoxes(QComboBox* list, QComboBox* command) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_listBox = list;
    m_commandBox = command;
}

void cPAConditionDlg::on_bnOK_clicked() {
    // An empty box reports -1, which is stored as 0, as is an unbound box.
    m_list = m_listBox ? qMax(0, m_listBox->currentIndex()) : 0;
    m_command = m_commandBox ? qMax(0, m_commandBox->currentIndex()) : 0;
    accept();
}

void cPAConditionDlg::on_bnCancel_clicked() {
    reject();
}

void cPAConditionDlg::on_cbFrameFilter_currentIndexChanged(int index) {
    listChanged(index);
}

void cPAConditionDlg::on_cbCmdFilter_currentIndexChanged(int) {}
