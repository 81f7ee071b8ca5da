/*
 * Adapts the UART condition editor to Modbus. install hands ModBus_TrigObj a factory for these
 * editors and a hook that passes them the frame mode. The mode lives in m_fRtuMode, and showMode
 * copies it to the inherited Hex/ASCII buttons after each step that may have changed them.
 */
#include "widgets/triggers/modbus/ModBus_TrigObjWidget.h"

#include "engine/triggers/modbus/ModBus_TrigObj.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>

namespace {
// Returns null if the condition is not a ModBus_TrigObj.
cTrigObjEditor* makeEditor(cTrigObj* owner) {
    auto* o = qobject_cast<ModBus_TrigObj*>(owner);
    return o ? new ModBus_TrigObjWidget(o) : nullptr;
}

void setEditorRtuMode(cTrigObjEditor* editor, bool rtu) {
    if (auto* e = dynamic_cast<ModBus_TrigObjWidget*>(editor))
        e->setRtuMode(rtu);
}
} // namespace

void ModBus_TrigObjWidget::install() {
    ModBus_TrigObj::setEditorFactory(&makeEditor);
    ModBus_TrigObj::setRtuModeHook(&setEditorRtuMode);
}

ModBus_TrigObjWidget::ModBus_TrigObjWidget(ModBus_TrigObj* owner, QWidget* parent)
    : UART_TrigObjWidget(owner, parent), frData0(dataRows[0]), frData4(dataRows[1]), frData8(dataRows[2]),
      frData12(dataRows[3]) {
    setObjectName(QStringLiteral("ModBus_TrigObjWidget"));
    resize(351, 274);
    m_asciiMask = 0x007F;
    // The frame mode is the dialog's choice.
    groupBox_2->hide();
    groupBox->setTitle(QString());
    showMode();
}

void ModBus_TrigObjWidget::setRtuMode(bool rtu) {
    m_fRtuMode = rtu;
    showMode();
}

void ModBus_TrigObjWidget::showMode() {
    // The hidden Hex/ASCII buttons carry the mode to what the UART editor
    // shows and stores.
    raHex->setChecked(m_fRtuMode);
    raASCII->setChecked(!m_fRtuMode);
    updateEnabled();
}

// Row j appears once the size index reaches 4 * j: index 5 shows rows 0 and 1, and index -1 shows
// none.
void ModBus_TrigObjWidget::updateEnabled() {
    UART_TrigObjWidget::updateEnabled();
    const int n = cbDataSize->currentIndex();
    for (int j = 0; j < 4; ++j)
        dataRows[j]->setVisible(n >= 4 * j);
}

void ModBus_TrigObjWidget::clearFields() {
    UART_TrigObjWidget::clearFields();
    showMode();
}

// showMode runs last, so the dialog's mode wins over whatever the base class selected.
void ModBus_TrigObjWidget::loadFromCondition() {
    UART_TrigObjWidget::loadFromCondition();
    showMode();
}
