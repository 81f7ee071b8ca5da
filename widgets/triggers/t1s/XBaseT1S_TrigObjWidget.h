#pragma once
// The editor of one 10BASE-T1S frame condition: the destination and source
// addresses, the Ethertype/Length bytes and eight data bytes, each a pattern
// text ("12h", "XXh", "1X0Xb" or a decimal number). The data bytes are raw
// payload at an optional offset, or the IPv4 source and destination
// addresses, whose fully compared bytes are shown in decimal.
#include "widgets/triggers/TrigObjEditorWidget.h"

class XBaseT1S_TrigObj;

class XBaseT1S_TrigObjWidget : public TrigObjEditorOf<XBaseT1S_TrigObj, XBaseT1S_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kAddressEdits = 6;
    static constexpr int kEthTypeEdits = 2;
    static constexpr int kDataEdits = 8;

    SXA_TRIG_EDITOR_OPERATIONS(XBaseT1S_TrigObjWidget, XBaseT1S_TrigObj);

    void setTabChain();

    QLabel* label_DA;
    QLineEdit* in_DA[kAddressEdits]; // in_DA1 .. in_DA6
    QLabel* label_SA;
    QLineEdit* in_SA[kAddressEdits]; // in_SA1 .. in_SA6
    QLabel* label_ET;
    QLineEdit* in_ET[kEthTypeEdits]; // in_ET1, in_ET2
    QLabel* label_D;
    QLabel* label_9;
    QComboBox* cbDataType;
    QGroupBox* cbOffset;
    QSpinBox* spOfs;
    QGroupBox* gbIPv4;
    QLineEdit* Input_IP[kDataEdits]; // Input_D1_IP .. Input_D8_IP
    QGroupBox* gbRaw;
    QLabel* label_Dn[kDataEdits];   // label_D1 .. label_D8
    QLineEdit* Input_D[kDataEdits]; // Input_D1 .. Input_D8

public slots:
    void on_cbOffset_clicked(bool checked);
    void on_spOfs_valueChanged(int arg1);
    void on_cbDataType_currentIndexChanged(int index);

private:
    // The raw data bytes read "Byte offset + 1" .. "Byte offset + 8".
    void relabelData(int offset);
};
