/*
 * Lays out eight pairs of a checkbox and a limit edit and moves them between the form and the
 * model. The constructor fills the rows through showStored, or with the defaults when that returns
 * false, and OK writes them back with storeRows. Index k ties together the label, grid place and
 * object names of a pair, so kTexts, kRow, kColumn and TimingLimitRows::kRows must keep the same
 * order.
 */
#include "widgets/triggers/i2c/SetI2CTimingViolationDlg.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "widgets/triggers/TimingLimitRows.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// In the model's order of limits.
const char* const kTexts[SetI2CTimingViolationDlg::kChecks] = {
    "tSU;STA", "tHD;STA", "tSU;DAT", "tHD;DAT", "tSU;STO", "tBUF", "tLOW", "tHIGH",
};
// Where each pair stands: first row tSU;STA, tSU;DAT, tSU;STO, tLOW; second
// row tHD;STA, tHD;DAT, tBUF, tHIGH.
const int kRow[8] = {0, 1, 0, 1, 0, 1, 0, 1};
const int kColumn[8] = {0, 0, 1, 1, 2, 2, 3, 3};
} // namespace

SetI2CTimingViolationDlg::SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent)
    : TimingLimitDialog(model, parent) {
    initMainIconResources();
    setObjectName(QStringLiteral("SetI2CTimingViolationDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(727, 331);
    auto* top = new QVBoxLayout(this);
    groupBox = new QGroupBox(QStringLiteral("Timing Violation (Unit: ns / Range: 5 ns ~ 286.7 us)"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(groupBox);
    for (int k = 0; k < kChecks; ++k) {
        m_checks[k] = new QCheckBox(QString::fromLatin1(kTexts[k]), groupBox);
        m_edits[k] = new QLineEdit(groupBox);
        m_checks[k]->setObjectName(QString::fromLatin1(TimingLimitRows::kRows[k].check));
        m_edits[k]->setObjectName(QString::fromLatin1(TimingLimitRows::kRows[k].edit));
        m_edits[k]->setValidator(TimingLimitRows::makeValidator(m_edits[k]));
        // Each pair takes two grid columns, checkbox then edit: tBUF is k = 5 with row 1 and
        // column 2, so its checkbox lands in grid column 4 and its edit in column 5.
        grid->addWidget(m_checks[k], kRow[k], 2 * kColumn[k]);
        grid->addWidget(m_edits[k], kRow[k], 2 * kColumn[k] + 1);
        QLineEdit* e = m_edits[k];
        // clicked is not emitted by setChecked, so ticking a box from code leaves the edit's
        // enabled state alone.
        connect(m_checks[k], &QCheckBox::clicked, e, &QLineEdit::setEnabled);
    }
    auto* label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 2, 0, 1, 8);
    top->addWidget(groupBox);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    top->addWidget(line);
    QHBoxLayout* buttons = makeButtonRow(this, false);
    const std::pair<QObject*, const char*> names[] = {
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    top->addLayout(buttons);
    // Finds the button slots by object name, so the names above must be set first.
    QMetaObject::connectSlotsByName(this);

    // The edits keep the enabled state of the form here.
    if (!showStored())
        on_bnDefault_clicked();
}

void SetI2CTimingViolationDlg::on_bnOK_clicked() {
    // Stored before accept so that the model holds the limits when exec returns; runModelDialog
    // deletes the dialog right after that.
    storeRows();
    accept();
}
