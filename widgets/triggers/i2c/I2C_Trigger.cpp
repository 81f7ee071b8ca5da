/*
 * Sets up the I2C dialog on the family form and adds a timing-violation button whose dialog works
 * on the model directly. The model must exist before stretchFields takes addresses inside it, and
 * the fields must be bound before finishConstruction reads through them.
 */
#include "widgets/triggers/i2c/I2C_Trigger.h"

#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "widgets/triggers/i2c/I2C_TrigObjWidget.h"
#include "widgets/triggers/i2c/SetI2CTimingViolationDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Differs from kNoClkStretching (-1), so the base builds the clock-stretching row that
// protocolDefaults uses without a null test.
constexpr int kI2CClkDialogMode = 0;

I2CFamilyTrigger::Form i2cForm() {
    I2CFamilyTrigger::Form f;
    f.clkStretchMode = kI2CClkDialogMode;
    f.clauseSize = QSize(790, 600);
    f.smallIcons = false;
    return f;
}
} // namespace

void I2C_Trigger::install() {
    installAs<I2C_Trigger>(kI2CTriggerType);
}

I2C_Trigger::I2C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : I2CFamilyTriggerOf(block, channelCount, parent, i2cForm()) {
    setObjectName(QStringLiteral("I2C_Trigger"));
    resize(1010, 680);
    // The timing-violation button sits between the channels and the clock
    // stretching row.
    bnTimingViolation = new QPushButton(QStringLiteral("Timing Violation"), this);
    bnTimingViolation->setObjectName(QStringLiteral("bnTimingViolation"));
    leftColumn()->insertWidget(1, bnTimingViolation);
    connect(bnTimingViolation, &QPushButton::clicked, this, &I2C_Trigger::on_bnTimingViolation_clicked);

    createModel();
    bindFields(stretchFields(m_pModel, &I2C_ClauseStruct::fI2CPort));
    finishConstruction();
}

void I2C_Trigger::protocolDefaults() {
    // setChecked emits no clicked signal, so the button and the options are switched off here
    // rather than by on_ckClkStretching_clicked.
    ckClkStretching->setChecked(false);
    bnClkStretching->setEnabled(false);
    clearStretchOptions();
}

void I2C_Trigger::on_bnTimingViolation_clicked() {
    runModelDialog<SetI2CTimingViolationDlg>(QStringLiteral("Timing Violation Settings"));
}
