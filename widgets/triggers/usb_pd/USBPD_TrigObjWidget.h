#pragma once
// The editor of one USB PD condition: the start-of-packet kind, the message
// header and extended message header patterns, and a pattern over one data
// object or, where the header pattern marks an extended message, over four
// data bytes at an optional fixed offset. Patterns are texts ("XXXXh",
// "1X0Xb" or a decimal number).
#include "widgets/triggers/TrigObjEditorWidget.h"

class USBPD_TrigObj;

class USBPD_TrigObjWidget : public TrigObjEditorOf<USBPD_TrigObj, USBPD_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDataByteEdits = 4;
    static constexpr int kMaxDataObject = 7;
    static constexpr int kMaxByteOffset = 257;

    SXA_TRIG_EDITOR_OPERATIONS(USBPD_TrigObjWidget, USBPD_TrigObj);

    // Whether the header text marks an extended message: its Extended bit
    // (bit 15) compared as 1.
    bool extendedView() const;
    // The data-object or the extended group shown, and the offset labels
    // and controls that follow "Fix Pos.".
    void updateView();

    QGroupBox* gbSOP;
    QComboBox* cbSOPType;
    QGroupBox* gbMsgHdr;
    QLineEdit* leMsgHeader;
    QLabel* lbExtHdr;
    QLineEdit* leExtMsgHeader;
    QGroupBox* gbDatObj;
    QLabel* label_4;
    QSpinBox* spDatObjOfs;
    QLineEdit* leDatObj;
    QGroupBox* gbData;
    QCheckBox* ckFixOfs;
    QLabel* lbOffset;
    QSpinBox* spOffset;
    QLabel* lbOffsetUnit;
    QLineEdit* edData_Value[kDataByteEdits]; // edData_Value1 .. edData_Value4
    QLabel* lbD[kDataByteEdits];             // lbD0 .. lbD3

public slots:
    void on_leMsgHeader_textChanged(const QString&) { updateView(); }
    void on_ckFixOfs_clicked() { updateView(); }
    void on_spOffset_valueChanged(int) { updateView(); }

private:
    void buildHeaderGroups(QVBoxLayout* top);
    void buildDataGroups(QVBoxLayout* top);
};
