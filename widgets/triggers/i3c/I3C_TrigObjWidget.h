#pragma once
// The editor of one I3C trigger condition: address pattern, ACK and R/W,
// the Common Command Code with its T bit, and either four data bytes with
// their T bits (32 bits of the answer for ENTDAA in a later condition) or,
// for the HDR commands, one 16-bit word with its preamble.
#include "widgets/triggers/TrigObjEditorWidget.h"

class I3C_TrigObj;

// The text of CCC list entry e (0..258); empty past the list.
QString i3cTriggerCccEntryText(int e);

class I3C_TrigObjWidget : public TrigObjEditorOf<I3C_TrigObj, I3C_TrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(I3C_TrigObjWidget, I3C_TrigObj);
    ~I3C_TrigObjWidget() override;

    void updateOffsetControls();
    void setEntdaaMode(bool on);

    QGroupBox* gbAddress;
    QLineEdit* edAddr_Value;
    QComboBox* cbAddr_ACK;
    QComboBox* cbAddr_RW;
    QGroupBox* gbCommand;
    QComboBox* cbCCC;
    QComboBox* cbT;
    QGroupBox* gbData;
    QRadioButton* raAnyPos;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QLineEdit* edData_Value[4];
    QComboBox* cbData_ACK[4];
    QGroupBox* gbHDRData;
    QRadioButton* raAnyPos_HDR;
    QRadioButton* raFixOfs_HDR;
    QSpinBox* spOffset_HDR;
    QLabel* lbOffset_HDR;
    QLabel* lbPreamble_HDR;
    QComboBox* cbPreamble_HDR;
    QLabel* lbData_HDR;
    QLineEdit* edData_HDR;
    QLabel* lbP1_HDR;
    QComboBox* cbP1_HDR;
    QLabel* lbP0_HDR;
    QComboBox* cbP0_HDR;

public slots:
    void on_cbCCC_currentIndexChanged(int index);
    void on_spOffset_valueChanged(int) { setEntdaaMode(entdaaLayout()); }
    void on_raAnyPos_clicked() { updateOffsetControls(); }
    void on_raFixOfs_clicked() { updateOffsetControls(); }
    void on_raAnyPos_HDR_clicked() { updateOffsetControls(); }
    void on_raFixOfs_HDR_clicked() { updateOffsetControls(); }

private:
    bool entdaaLayout() const;
    void applyGroups(int entry);
    void showEntdaaData();

    cEditValueChecker m_hdrChecker;
    // While a stored condition is shown, the CCC reaction only places groups.
    bool m_fLoading = false;
};
