#include "widgets/triggers/modbus/ModBus_Trigger.h"

#include "engine/triggers/modbus/ModBus_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kDataBitsCodeBase = 3; // list index 0 = 7 data bits = code 3
constexpr int kDataBitsBase = 4;     // code + 4 = data bits

// A stored code outside a list selects the list's Default entry.
int listIndex(QComboBox* list, int index) {
    return index >= 0 && index < list->count() ? index : 0;
}
} // namespace

void ModBus_Trigger::install() {
    installAs<ModBus_Trigger>(kModbusTriggerType);
}

ModBus_Trigger::ModBus_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : UARTFamilyTrigOf(block, channelCount, hasDedicatedPort, parent) {
    buildForm();
    openSerialModel();
    syncBlock(false);
    // Entries are checked at the width chosen now, not only at OK: a 9-bit
    // pattern would otherwise be held back as invalid at the old width.
    connect(cbDataBits, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit setDataWidth(index + kDataBitsCodeBase + kDataBitsBase); });
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    finishSerialOpen();
}

void ModBus_Trigger::buildForm() {
    QVBoxLayout* left = nullptr;
    QGridLayout* options = beginSerialForm("ModBus_Trigger", 819, &left, "raLaPort");
    raLaPort = m_pLaPort;
    cbDataBits = new QComboBox(groupBox_2);
    cbDataBits->addItems({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    cbParity = new QComboBox(groupBox_2);
    cbParity->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")});
    cbMode = new QComboBox(groupBox_2);
    cbMode->addItems({QStringLiteral("ASCII"), QStringLiteral("RTU")});
    addOptionRows(
        options,
        {{"label_5", "Data Bits", cbDataBits}, {"label_4", "Parity", cbParity}, {"label_2", "Mode", cbMode}});
    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {startFrame(), endFrame(), parityError(), breakFrame()});

    const std::pair<QObject*, const char*> names[] = {
        {cbDataBits, "cbDataBits"},
        {cbParity, "cbParity"},
        {cbMode, "cbMode"},
    };
    endForm(left, QSize(651, 560), true, names);
}

void ModBus_Trigger::syncControls(bool toModel, ModBus_ClauseStruct& m) {
    if (toModel) {
        storeLine(m);
        m.iMode = cbMode->currentIndex();
        m.iParity = cbParity->currentIndex();
        m.iDataBits = cbDataBits->currentIndex() + kDataBitsCodeBase;
        // The conditions are collected at the chosen data width.
        emit setDataWidth(m.iDataBits + kDataBitsBase);
        m.iStopBits = m.iParity != 0 ? 1 : 2;
        if (m.fFixedStopBits)
            m.iStopBits = 1;
        return;
    }
    loadLine(m);
    cbDataBits->setCurrentIndex(listIndex(cbDataBits, m.iDataBits - kDataBitsCodeBase));
    cbParity->setCurrentIndex(listIndex(cbParity, m.iParity));
    {
        // The editors follow the mode even when the list already shows it.
        const QSignalBlocker quiet(cbMode);
        cbMode->setCurrentIndex(listIndex(cbMode, m.iMode));
    }
    on_cbMode_currentIndexChanged(cbMode->currentIndex());
    updateControls();
}

void ModBus_Trigger::prepareConditions(ModBus_ClauseStruct& m) {
    // The model reads a stored data-bits code as one of 7..9 data bits.
    showAtDataWidth(m.iDataBits + kDataBitsBase);
}

void ModBus_Trigger::on_bnDefault_clicked() {
    defaultLine();
    cbMode->setCurrentIndex(0);
    cbDataBits->setCurrentIndex(0);
    updateControls();
    emit setDataWidth(kDataBitsCodeBase + kDataBitsBase);
    resetClause();
}

void ModBus_Trigger::on_cbMode_currentIndexChanged(int index) {
    updateControls();
    eachCondition([index](ModBus_TrigObj* o, ModBus_TrigObjWidget*) { o->setRtuMode(index != 0); });
}
