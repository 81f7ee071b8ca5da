#pragma once
// The editor of one BiSS-C control-frame condition: CTS, then IDS and CMD
// for a command or ADR and ID for a register communication, the slave's IDL
// field, the bypass byte count and up to eight data bytes, each a pattern of
// '0', '1' and don't-care bits. Which groups are open follows CTS and the
// type of data the dialog chose.
#include "widgets/triggers/TrigObjEditorWidget.h"

class BissC_TrigObj;
class QFrame;

class BissC_TrigObjWidget : public TrigObjEditorOf<BissC_TrigObj, BissC_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDataEdits = 8;
    static constexpr int kRegisterCtsIndex = 2;

    SXA_TRIG_EDITOR_OPERATIONS(BissC_TrigObjWidget, BissC_TrigObj);

    // After the dialog changed the owner's type of data: the groups it uses
    // opened, the fields it does not use reset.
    void applyDataType();
    // CTS's labels, ID or CMD list and open groups.
    void applyCtsMode();
    // The data edits of the data size and the bypass count of its check box.
    void updateEnabled();

    QGroupBox* gbCTS;
    QComboBox* cbCTS;
    QGroupBox* gbCommands;
    QLabel* lbIDS;
    QLineEdit* leIDS;
    QLabel* lbCMD;
    QComboBox* cbCMD;
    QGroupBox* gbIDL;
    QLineEdit* leIDL;
    QCheckBox* cbByPass;
    QSpinBox* spBypass;
    QLabel* lbBypass;
    QGroupBox* gbDataHex;
    QLabel* label_10;
    QComboBox* cbDataSize;
    QFrame* frData0;
    QLabel* label;
    QFrame* frData4;
    QLabel* label_2;
    QFrame* frData8;
    // edData, edData_2 .. edData_8
    QLineEdit* dataEdits[kDataEdits];

public slots:
    void on_cbByPass_clicked() { updateEnabled(); }
    void on_cbDataSize_currentIndexChanged(int) { updateEnabled(); }
    void on_cbCTS_currentIndexChanged(int) { applyCtsMode(); }

private:
    // Opens the groups of the owner's type of data, resetting nothing.
    void enableForDataType();
    void setBypassRowEnabled(bool on);
};
