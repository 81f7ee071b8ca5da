/*
 * Adds the protocol, memory type and PEC choices to the SMBus family form. A protocol change runs
 * a slot that sets the visible controls and hands the index to every condition; the hook from
 * SMBus_TrigObjWidget::install serves to rebuild the editors. protocolToModel and
 * protocolFromModel copy the same choices to and from the clause model.
 */
#include "widgets/triggers/smbus/SMBus_Trigger.h"

#include "engine/triggers/smbus/SMBus_ClauseStruct.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"
#include "widgets/triggers/smbus/SMBus_TrigObjWidget.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
// The position of "SPD" in cbMainProtocols.
constexpr int kTriggerMainSPD = 2;
constexpr int kSMBusClkDialogMode = 1;
} // namespace

void SMBus_Trigger::install() {
    installAs<SMBus_Trigger>(kSMBusTriggerType);
}

SMBus_Trigger::SMBus_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : SMBusFamilyTriggerOf(block, channelCount, parent, tr("SMBCLK"), tr("SMBDAT"), kSMBusClkDialogMode) {
    setObjectName(QStringLiteral("SMBus_Trigger"));
    resize(846, 625);
    // The protocol choice sits below the channels, the PEC check with the
    // simple trigger events.
    gbSelProtocols = new QGroupBox(tr("Protocols Select"), this);
    auto* gp = new QVBoxLayout(gbSelProtocols);
    cbMainProtocols = new QComboBox(gbSelProtocols);
    cbMainProtocols->addItems({QStringLiteral("SMBus"), QStringLiteral("SBS"), QStringLiteral("SPD")});
    cbSubProtocols = new QComboBox(gbSelProtocols);
    cbSubProtocols->addItems({QStringLiteral("DDR4"), QStringLiteral("DDR3"), QStringLiteral("DDR2"),
                              QStringLiteral("DDR"), QStringLiteral("SPD SDRAM")});
    gp->addWidget(cbMainProtocols);
    gp->addWidget(cbSubProtocols);
    // Position 1 makes the group the second entry of the left column.
    leftColumn()->insertWidget(1, gbSelProtocols);
    ckPEC = new QCheckBox(tr("Check PEC"), gbSimpleTrig);
    gbSimpleTrig->layout()->addWidget(ckPEC);
    const std::pair<QObject*, const char*> names[] = {
        {gbSelProtocols, "gbSelProtocols"},
        {cbMainProtocols, "cbMainProtocols"},
        {cbSubProtocols, "cbSubProtocols"},
        {ckPEC, "ckPEC"},
    };
    setObjectNames(names);
    // Connected after the lists are filled: adding the first item moves the index from -1 to 0,
    // which would run the slots before the model exists. qOverload picks the int form of the
    // signal.
    connect(cbMainProtocols, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SMBus_Trigger::on_cbMainProtocols_currentIndexChanged);
    connect(cbSubProtocols, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SMBus_Trigger::on_cbSubProtocols_currentIndexChanged);

    createModel();
    // Every condition editor starts with the plain SMBus command entry.
    on_cbMainProtocols_currentIndexChanged(cbMainProtocols->currentIndex());
    on_cbSubProtocols_currentIndexChanged(cbSubProtocols->currentIndex());
    finishConstruction();
}

void SMBus_Trigger::protocolToModel() {
    m_pModel->fCheckPec = ckPEC->isChecked();
    m_pModel->ucMainProtocol = quint8(cbMainProtocols->currentIndex());
    m_pModel->ucSubProtocol = quint8(cbSubProtocols->currentIndex());
}

void SMBus_Trigger::protocolFromModel() {
    const SMBus_ClauseStruct& m = *m_pModel;
    ckPEC->setChecked(m.fCheckPec);
    // A change of either index runs its slot, so the editors follow.
    cbMainProtocols->setCurrentIndex(m.ucMainProtocol < cbMainProtocols->count() ? m.ucMainProtocol : 0);
    // An index beyond the list falls back to 0: a stored 7 selects "DDR4".
    cbSubProtocols->setCurrentIndex(m.ucSubProtocol < cbSubProtocols->count() ? m.ucSubProtocol : 0);
}

void SMBus_Trigger::protocolDefaults() {
    ckPEC->setChecked(false);
    cbMainProtocols->setCurrentIndex(0);
    // Hidden outright, because neither slot runs when its list is already at 0.
    cbSubProtocols->hide();
    cbSubProtocols->setCurrentIndex(0);
}

void SMBus_Trigger::updatePortControls() {
    I2CFamilyTrigger::updatePortControls();
    // The memory type list shows for SPD alone. The base class's update comes first, and both
    // protocol slots pass through here.
    cbSubProtocols->setVisible(cbMainProtocols->currentIndex() == kTriggerMainSPD);
}

void SMBus_Trigger::on_cbMainProtocols_currentIndexChanged(int index) {
    updatePortControls();
    // The editor argument is unused: the condition takes the index, and its editor follows through
    // the hook.
    eachCondition([index](SMBus_TrigObj* o, SMBus_TrigObjWidget*) { o->setMainProtocol(index); });
}

void SMBus_Trigger::on_cbSubProtocols_currentIndexChanged(int index) {
    updatePortControls();
    // Every condition gets the memory type, but an editor whose condition is not set to SPD leaves
    // its command list unchanged.
    eachCondition([index](SMBus_TrigObj* o, SMBus_TrigObjWidget*) { o->setSubProtocol(index); });
}
