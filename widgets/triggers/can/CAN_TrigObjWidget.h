#pragma once
// The editor of one CAN frame condition: what is compared (an 11- or 29-bit
// identifier, the data, or both), the identifier pattern, the data offset
// and the patterns of up to eight data bytes.
#include "widgets/triggers/TrigObjEditorWidget.h"

class CAN_TrigObj;

class CAN_TrigObjWidget : public TrigObjEditorOf<CAN_TrigObj, CAN_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDataEdits = 8;

    SXA_TRIG_EDITOR_OPERATIONS(CAN_TrigObjWidget, CAN_TrigObj);

    void updateEnabled();
    int currentMode() const { return m_iMode; }

    QLabel* label_2;
    QComboBox* cbTrigMode;
    QLabel* label_5;
    QLineEdit* edID_Value;
    QGroupBox* gbData;
    QGroupBox* groupBox;
    QLabel* lbDataOfs;
    QSpinBox* spDataOfs;
    QLabel* lbDataOfsByte;
    // edData_Value1 .. edData_Value8
    QLineEdit* dataEdits[kDataEdits];

public slots:
    void on_cbTrigMode_currentIndexChanged(int index);

private:
    // -2 while the mode list is filled, -1 until the fields were first set.
    int m_iMode = -2;
};
