/*
 * Registers the dialog for its trigger type and builds it in the order the base needs: the form,
 * then createModel, and finishConstruction last, since that loads the block through the model into
 * the controls.
 */
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_Trigger.h"

#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_TrigObjWidget.h"

void HIDoverI2C_Trigger::install() {
    installAs<HIDoverI2C_Trigger>(kHIDoverI2CTriggerType);
}

HIDoverI2C_Trigger::HIDoverI2C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : SMBusFamilyTriggerOf(block, channelCount, parent, QStringLiteral("SCL"), QStringLiteral("SDA"),
                           kNoClkStretching) {
    setObjectName(QStringLiteral("HIDoverI2C_Trigger"));
    resize(796, 620);
    createModel();
    finishConstruction();
}
