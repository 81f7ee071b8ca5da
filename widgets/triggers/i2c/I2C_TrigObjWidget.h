#pragma once
// The editor of one I2C trigger condition: address mode, address pattern,
// R/W and acknowledge, data bytes at any or a fixed offset with their
// acknowledges, and the equal / not-equal toggles of both comparisons.
#include "widgets/triggers/TrigObjEditorWidget.h"
#include "widgets/triggers/i2c/I2CAddressTrigObjWidget.h"

class I2C_TrigObj;
class QLabel;
class QRadioButton;
class QSpinBox;

class I2C_TrigObjWidget : public TrigObjEditorOf<I2C_TrigObj, I2C_TrigObjWidget, I2CAddressTrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(I2C_TrigObjWidget, I2C_TrigObj);

    QGroupBox* gbData;
    QRadioButton* raAnyPos;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QToolButton* bnDataEqu;
    QLineEdit* edData_Value[4];
    QComboBox* cbData_ACK[4];
    bool fAddrEqual = true;
    bool fDataEqual = true;

public slots:
    void on_raAnyPos_clicked() { updateControls(); }
    void on_raFixOfs_clicked() { updateControls(); }
    void on_bnAddrEqu_clicked();
    void on_bnDataEqu_clicked();

protected:
    void updateControls() override;

private:
    void updateEqualIcons();
};
