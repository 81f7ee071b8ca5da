/*
 * Registers and sets up the HID over I2C trigger dialog, leaving the form and its handling to
 * SMBusFamilyTrigger, which gets the line names and its own clause model.
 */
#include "widgets/triggers/hid_i2c/HIDoverI2C_Trigger.h"

#include "engine/triggers/hid_i2c/HIDoverI2C_ClauseStruct.h"
#include "widgets/triggers/hid_i2c/HIDoverI2C_TrigObjWidget.h"

namespace {
// A parent that is no widget casts to null, which gives a dialog without a parent.
ClauseTriggerEditor* makeHIDTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new HIDoverI2C_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}
} // namespace

void HIDoverI2C_Trigger::install() {
    registerClauseTriggerEditor(kHIDoverI2CTriggerType, &makeHIDTrigger);
}

HIDoverI2C_Trigger::HIDoverI2C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : SMBusFamilyTrigger(block, channelCount, parent, QStringLiteral("SCL"), QStringLiteral("SDA"),
                         kNoClkStretching) {
    setObjectName(QStringLiteral("HIDoverI2C_Trigger"));
    resize(796, 620);
    HIDoverI2C_TrigObjWidget::install();
    m_pModel = new HIDoverI2C_ClauseStruct(block);
    setFamilyModel(m_pModel);
    finishConstruction();
}
