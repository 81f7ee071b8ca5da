#include "widgets/triggers/pmbus/PMBus_Trigger.h"

#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "widgets/triggers/pmbus/PMBus_TrigObjWidget.h"
#include "widgets/triggers/ObjectNames.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kPMBusClkDialogMode = 2;
} // namespace

void PMBus_Trigger::install() {
    installAs<PMBus_Trigger>(kPMBusTriggerType);
}

PMBus_Trigger::PMBus_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : SMBusFamilyTriggerOf(block, channelCount, parent, tr("PMBCLK"), tr("PMBDAT"), kPMBusClkDialogMode) {
    setObjectName(QStringLiteral("PMBus_Trigger"));
    resize(804, 620);
    // The PEC group sits below the simple trigger events; while it is
    // unchecked the group box itself disables its two choices.
    gbPEC = new QGroupBox(tr("Check PEC"), this);
    gbPEC->setCheckable(true);
    auto* gp = new QVBoxLayout(gbPEC);
    rdGroupCmd = new QRadioButton(tr("Group Command"), gbPEC);
    rdNoneGroupCmd = new QRadioButton(tr("None Group CMD"), gbPEC);
    gp->addWidget(rdGroupCmd);
    gp->addWidget(rdNoneGroupCmd);
    leftColumn()->insertWidget(leftColumn()->indexOf(gbSimpleTrig) + 1, gbPEC);
    const std::pair<QObject*, const char*> names[] = {
        {gbPEC, "gbPEC"},
        {rdGroupCmd, "rdGroupCmd"},
        {rdNoneGroupCmd, "rdNoneGroupCmd"},
    };
    setObjectNames(names);

    createModel();
    finishConstruction();
}

void PMBus_Trigger::protocolToModel() {
    m_pModel->fCheckPec = gbPEC->isChecked();
    // Taken whether or not the PEC check is on: the choice stays with the
    // radio button while the group box holds it disabled.
    m_pModel->fGroupCommand = rdGroupCmd->isChecked();
}

void PMBus_Trigger::protocolFromModel() {
    gbPEC->setChecked(m_pModel->fCheckPec);
    if (m_pModel->fGroupCommand)
        rdGroupCmd->setChecked(true);
    else
        rdNoneGroupCmd->setChecked(true);
}

void PMBus_Trigger::protocolDefaults() {
    gbPEC->setChecked(false);
    rdNoneGroupCmd->setChecked(true);
}
