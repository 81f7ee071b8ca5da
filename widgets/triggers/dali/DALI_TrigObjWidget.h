#pragma once
// The editor of one DALI trigger condition: the frame type (102 control gear
// or 103 control device), the command type, then the address, the data or
// command and the opcode, picked from lists that write the matching values
// and masks of the three frame bytes, or typed directly with "Custome"; plus
// five option flags that it only stores.
#include "widgets/triggers/TrigObjEditorWidget.h"

class DALI_TrigObj;

class DALI_TrigObjWidget : public TrigObjEditorOf<DALI_TrigObj, DALI_TrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(DALI_TrigObjWidget, DALI_TrigObj);

    void setDataRowHidden(bool hidden);
    void setOpcodeRowHidden(bool hidden);
    // A mask entry is a hexadecimal byte, or empty (don't care).
    static bool maskTextValid(const QString& text);

    QComboBox* cbDALIType;
    QCheckBox* cbCustome;
    QComboBox* cbDALICMDType;
    QCheckBox* cbArc;
    QLabel* labelAddr;
    QComboBox* cbAddr;
    QLabel* labelData;
    QComboBox* cbData;
    QLabel* labelOpcode;
    QComboBox* cbOpcode;
    QGroupBox* gbData;
    QLineEdit* editAddr;
    QLabel* labelCData;
    QLineEdit* editData;
    QLabel* labelCOpcode;
    QLineEdit* editOpcode;
    QLineEdit* editAddrMask;
    QLineEdit* editDataMask;
    QLineEdit* editOpcodeMask;
    QCheckBox* cbDataNot;
    QCheckBox* cbAuxPtn;
    QCheckBox* cbAuxMask;
    QCheckBox* cbBackFrame;
    QCheckBox* cbDataRange;

public slots:
    void on_cbDALIType_currentIndexChanged(int index);
    void on_cbDALICMDType_currentIndexChanged(int index);
    void on_cbAddr_currentIndexChanged(int index);
    void on_cbData_currentIndexChanged(int index);
    void on_cbOpcode_currentIndexChanged(int index);
    void on_cbArc_toggled(bool checked);
    void on_cbCustome_toggled(bool checked);
    void on_editAddr_textChanged(QString qsTmp) { filterHex(editAddr, qsTmp); }
    void on_editData_textChanged(QString qsTmp) { filterHex(editData, qsTmp); }
    void on_editOpcode_textChanged(QString qsTmp) { filterHex(editOpcode, qsTmp); }

private:
    enum Kind { ShortAddress, GroupAddress, Broadcast, Response, Special, NoKind };
    void buildForm();
    int frameType() const;
    Kind kind() const;
    // The selector bit of short, group and broadcast addresses: 0 for
    // direct arc power, 1 for a command.
    int selector() const;
    bool arcApplies() const;
    void fillGearData();
    void filterHex(QLineEdit* edit, const QString& text);
    void checkMask(QLineEdit* edit);
};
