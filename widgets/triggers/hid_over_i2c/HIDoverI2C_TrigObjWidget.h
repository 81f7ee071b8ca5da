#pragma once
// The editor of one HID over I2C trigger condition: address mode, address
// pattern, R/W and acknowledge, and the HID pattern the data must hold.
#include "widgets/triggers/TrigObjEditorWidget.h"
#include "widgets/triggers/i2c/I2CAddressTrigObjWidget.h"

class HIDoverI2C_TrigObj;

class HIDoverI2C_TrigObjWidget
    : public TrigObjEditorOf<HIDoverI2C_TrigObj, HIDoverI2C_TrigObjWidget, I2CAddressTrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(HIDoverI2C_TrigObjWidget, HIDoverI2C_TrigObj);

    QGroupBox* gbData;
    QComboBox* cbDescriptor;

public slots:
    void on_cbDescriptor_currentIndexChanged(int index);
};
