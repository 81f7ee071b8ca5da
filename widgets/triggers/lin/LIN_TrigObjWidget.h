#pragma once
// The editor of one LIN frame condition: the frame identifier and its two
// parity bits (the protected identifier), the data length and eight data
// bytes, each a pattern of '0', '1' and don't-care bits.
#include "widgets/triggers/TrigObjEditorWidget.h"

class LIN_TrigObj;

class LIN_TrigObjWidget : public TrigObjEditorOf<LIN_TrigObj, LIN_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDataEdits = 8;

    SXA_TRIG_EDITOR_OPERATIONS(LIN_TrigObjWidget, LIN_TrigObj);

    // Enables the length and data bytes the owner's LIN version uses.
    void updateEnabled();

    QLabel* label_5;
    QLineEdit* edID_Value;
    QLabel* label;
    QLineEdit* edParity;
    QLabel* lbDataSize;
    QSpinBox* spDataSize;
    QGroupBox* gbData;
    // edData_Value1 .. edData_Value8
    QLineEdit* dataEdits[kDataEdits];

public slots:
    void on_spDataSize_valueChanged(int) { updateEnabled(); }
};
