/*
 * Edits eight I2C timing limits as pairs of a check box and a nanosecond field, all driven by one
 * table of names and default values. The constructor builds the pairs and fills them from the
 * model, or falls through to the Default slot when the model has no timing check set. The model
 * keeps each limit as a 16-bit count of 5 ns steps, with 0 standing for a limit that is off. OK
 * converts the fields back into those counts, while Default resets the controls and clears the
 * matching bytes in the model's block. Without a model the dialog still opens, but stores nothing.
 */
#include "triggers/i2c/widgets/SetI2CTimingViolationDlg.h"

#include "resources/MainIcons.h"
#include "triggers/i2c/I2C_ClauseStruct.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {
// One limit of the table: check and edit are the object names of its two controls and text is the
// caption. resetNs is what Default writes; openNs is shown when the dialog opens on a model whose
// limit is 0. The two differ only for tHD;DAT, which resets to 50 ns but opens with 25 ns.
struct Pair {
    const char* check;
    const char* text;
    const char* edit;
    int resetNs, openNs;
};
// In the model's order of limits.
const Pair kPairs[SetI2CTimingViolationDlg::kChecks] = {
    {"ckSTAtSU", "tSU;STA", "letSTAtSU", 800, 800}, {"ckSTAtHD", "tHD;STA", "letSTAtHD", 800, 800},
    {"ckDATtSU", "tSU;DAT", "leDATtSU", 50, 50},    {"ckDATtHD", "tHD;DAT", "leDATtHD", 50, 25},
    {"ckSTOtSU", "tSU;STO", "leSTOtSU", 800, 800},  {"cktBuf", "tBUF", "letBuf", 2500, 2500},
    {"cktLow", "tLOW", "letLow", 800, 800},         {"cktHigh", "tHIGH", "letHigh", 300, 300},
};
// Where each pair stands: first row tSU;STA, tSU;DAT, tSU;STO, tLOW; second
// row tHD;STA, tHD;DAT, tBUF, tHIGH.
const int kRow[8] = {0, 1, 0, 1, 0, 1, 0, 1};
const int kColumn[8] = {0, 0, 1, 1, 2, 2, 3, 3};
} // namespace

SetI2CTimingViolationDlg::SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent)
    : QDialog(parent), m_pModel(model) {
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
        m_checks[k] = new QCheckBox(QString::fromLatin1(kPairs[k].text), groupBox);
        m_edits[k] = new QLineEdit(groupBox);
        m_checks[k]->setObjectName(QString::fromLatin1(kPairs[k].check));
        m_edits[k]->setObjectName(QString::fromLatin1(kPairs[k].edit));
        m_edits[k]->setValidator(new QIntValidator(5, 286700, m_edits[k]));
        // Each pair takes two neighbouring grid columns, check box then field. tBUF (k = 5) has
        // row 1 and column 2, so it lands in grid columns 4 and 5; four pairs per row make the
        // eight columns the label below spans.
        grid->addWidget(m_checks[k], kRow[k], 2 * kColumn[k]);
        grid->addWidget(m_edits[k], kRow[k], 2 * kColumn[k] + 1);
        QLineEdit* e = m_edits[k];
        // clicked comes from the user's action only, not from setChecked, so code that changes a
        // tick must set the field's enabled state itself, as the Default slot does.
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
    auto* buttons = new QHBoxLayout;
    bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_DEFAULT.png")),
                                QStringLiteral("Default"), this);
    bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), QStringLiteral("OK"), this);
    bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")),
                               QStringLiteral("Cancel"), this);
    bnDefault->setObjectName(QStringLiteral("bnDefault"));
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    buttons->addWidget(bnDefault);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);
    // Wires the on_..._clicked slots by object name, so it has to follow the setObjectName calls;
    // a renamed button would silently lose its slot.
    QMetaObject::connectSlotsByName(this);

    if (m_pModel && m_pModel->fTimingViolation) {
        for (int k = 0; k < kChecks; ++k) {
            // Stored counts are shown times 5: 160 reads as 800 ns. A count of 0 leaves the box
            // unticked and offers the table's opening value instead of 0, which the validator's
            // lower end of 5 would not accept.
            const quint16 v = m_pModel->i16Timing[k];
            m_checks[k]->setChecked(v != 0);
            m_edits[k]->setText(QString::number(v ? int(v) * 5 : kPairs[k].openNs));
        }
    } else {
        on_bnDefault_clicked();
    }
}

void SetI2CTimingViolationDlg::on_bnDefault_clicked() {
    for (int k = 0; k < kChecks; ++k) {
        m_checks[k]->setChecked(false);
        m_edits[k]->setEnabled(false);
        m_edits[k]->setText(QString::number(kPairs[k].resetNs));
    }
    if (m_pModel) {
        // The model's own values stay until OK; its next encode writes these
        // bytes again from them.
        quint8* b = m_pModel->block().bytes();
        // Clears the timing-check flag bit and then the limits, eight 16-bit values in 16 bytes.
        // The constructor also comes through here when the check is off, so opening the dialog in
        // that state clears these bytes too.
        b[345] &= quint8(~0x20);
        std::memset(b + 347, 0, 16);
    }
}

void SetI2CTimingViolationDlg::on_bnOK_clicked() {
    if (m_pModel) {
        bool any = false;
        for (int k = 0; k < kChecks; ++k) {
            if (!m_checks[k]->isChecked()) {
                m_pModel->i16Timing[k] = 0;
                continue;
            }
            any = true;
            bool ok = false;
            const int ns = m_edits[k]->text().toInt(&ok);
            // Integer division rounds down to a whole 5 ns step: 1234 ns becomes 246, which shows
            // as 1230 the next time. The upper bound keeps the count within 16 bits, as 286700 / 5
            // is 57340. Text that is no number is stored as 0.
            m_pModel->i16Timing[k] = quint16(ok ? qBound(0, ns, 286700) / 5 : 0);
        }
        m_pModel->fTimingViolation = any;
    }
    accept();
}

void SetI2CTimingViolationDlg::on_bnCancel_clicked() {
    reject();
}
