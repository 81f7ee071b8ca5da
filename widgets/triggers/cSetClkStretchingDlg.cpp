/*
 * Loads three check flags and a time-out from the caller's ClkStretchSettings into a form and
 * writes them back when OK is accepted, so Default and Cancel leave the settings as they were.
 * checkTimeout decides whether OK is enabled: typing reaches it through textChanged, while code
 * that changes the enabled state has to call it itself. The settings are borrowed and must stay
 * alive while the dialog can still store into them.
 */
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The cast from void* is not checked, so for a mode other than 3 model must be null or point to a
// ClkStretchSettings. With null the form opens cleared and OK stores nothing.
cSetClkStretchingDlg::cSetClkStretchingDlg(void* model, int mode, QWidget* parent)
    : QDialog(parent), m_model(mode == 3 ? nullptr : static_cast<ClkStretchSettings*>(model)) {
    setObjectName(QStringLiteral("cSetClkStretchingDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* top = new QVBoxLayout(this);
    groupBox = new QGroupBox(tr("Clock Stretching Settings"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(groupBox);
    ckTrigClkStretching = new QCheckBox(tr("Clock stretching"), groupBox);
    ckTrigTimeout = new QCheckBox(tr("Timeout check (Range: 0 ns ~ 67 ms)"), groupBox);
    leTimeout = new QLineEdit(groupBox);
    leTimeout->setValidator(new QIntValidator(0, int(kMaxTimeoutNs), leTimeout));
    lbUnit = new QLabel(tr("ns"), groupBox);
    ckViolation = new QCheckBox(tr("Violation check"), groupBox);
    grid->addWidget(ckTrigClkStretching, 0, 0, 1, 3);
    grid->addWidget(ckTrigTimeout, 1, 0, 1, 3);
    grid->addWidget(leTimeout, 2, 1);
    grid->addWidget(lbUnit, 2, 2);
    grid->addWidget(ckViolation, 3, 0, 1, 3);
    top->addWidget(groupBox);
    auto* buttons = new QHBoxLayout;
    bnDefault = new QPushButton(tr("Default"), this);
    bnOK = new QPushButton(tr("OK"), this);
    bnCancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(bnDefault);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);
    const std::pair<QObject*, const char*> names[] = {
        {ckTrigClkStretching, "ckTrigClkStretching"},
        {ckTrigTimeout, "ckTrigTimeout"},
        {leTimeout, "leTimeout"},
        {lbUnit, "lbUnit"},
        {ckViolation, "ckViolation"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    // Names come before connectSlotsByName, which finds slots such as on_bnOK_clicked by object
    // name; an unnamed button would stay unconnected.
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
    connect(leTimeout, &QLineEdit::textChanged, this, &cSetClkStretchingDlg::checkTimeout);

    if (!m_model || (!m_model->fClkStretchTrig && !m_model->fTimeoutCheck && !m_model->fViolationCheck)) {
        clearForm();
    } else {
        ckTrigClkStretching->setChecked(m_model->fClkStretchTrig);
        ckTrigTimeout->setChecked(m_model->fTimeoutCheck);
        ckViolation->setChecked(m_model->fViolationCheck);
        leTimeout->setText(m_model->fTimeoutCheck ? QString::number(m_model->uiTimeoutNs) : QString());
        leTimeout->setEnabled(m_model->fTimeoutCheck);
        lbUnit->setEnabled(m_model->fTimeoutCheck);
    }
    // Setting an empty text on an empty edit emits no textChanged, and neither does setEnabled, so
    // the first check is made here.
    checkTimeout();
}

void cSetClkStretchingDlg::clearForm() {
    ckTrigClkStretching->setChecked(false);
    ckTrigTimeout->setChecked(false);
    ckViolation->setChecked(false);
    leTimeout->clear();
    leTimeout->setEnabled(false);
    lbUnit->setEnabled(false);
}

// A disabled edit passes whatever its text. While enabled, 67108861 is refused, one above
// kMaxTimeoutNs: the text turns red and OK is disabled.
void cSetClkStretchingDlg::checkTimeout() {
    // Empty stands for 0; anything else must be a whole number in range.
    const bool bad =
        leTimeout->isEnabled() && !leTimeout->text().isEmpty() && !leTimeout->hasAcceptableInput();
    leTimeout->setStyleSheet(bad ? QStringLiteral("color:rgb(255, 0, 0)") : QString());
    bnOK->setEnabled(!bad);
}

// The clicked signal comes from the user and not from setChecked, which is why the constructor and
// clearForm set the enabled state themselves. The text survives unticking.
void cSetClkStretchingDlg::on_ckTrigTimeout_clicked(bool checked) {
    leTimeout->setEnabled(checked);
    lbUnit->setEnabled(checked);
    checkTimeout();
}

void cSetClkStretchingDlg::on_bnDefault_clicked() {
    clearForm();
    checkTimeout();
}

void cSetClkStretchingDlg::on_bnOK_clicked() {
    // The slot is public and can be called without the button, so the check is repeated before
    // anything is stored.
    checkTimeout();
    if (!bnOK->isEnabled())
        return;
    if (m_model) {
        m_model->fClkStretchTrig = ckTrigClkStretching->isChecked();
        m_model->fTimeoutCheck = ckTrigTimeout->isChecked();
        m_model->fViolationCheck = ckViolation->isChecked();
        m_model->uiTimeoutNs = leTimeout->text().isEmpty() ? 0 : leTimeout->text().toUInt();
    }
    accept();
}
