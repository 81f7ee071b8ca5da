#pragma once
// The editor of one USB 1.1 condition: the PID, a comparison of the device
// address with one value, a masked pattern or a range, the frame-number
// pattern and up to four data-byte patterns at any or a fixed offset.
// Patterns are texts ("XXh", "1X0Xb" or a decimal number).
#include "widgets/triggers/TrigObjEditorWidget.h"

class USB11_TrigObj;
class QFrame;

class USB11_TrigObjWidget : public TrigObjEditorOf<USB11_TrigObj, USB11_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDataByteEdits = 4;
    static constexpr int kAddressBits = 7;
    static constexpr int kFrameBits = 11;
    static constexpr int kByteBits = 8;
    static constexpr int kMaxOffset = 255;

    SXA_TRIG_EDITOR_OPERATIONS(USB11_TrigObjWidget, USB11_TrigObj);

    struct AddressCondition {
        quint32 value = 0; // the first text's value (a pattern or the lower bound)
        quint32 limit = 0; // the first text's mask, or the second's value for a range
        bool invert = false;
        bool fourth = false; // always clear: the record's limit bit 7
    };
    // The address comparison of an operator index over two pattern texts of
    // bits bits; an unknown operator compares the first pattern as "=".
    static AddressCondition parseAddressCondition(int op, int bits, const QString& first,
                                                  const QString& second);

    // The address labels for the operator, and the offset labels and
    // controls that follow "Fixed Offset".
    void updateView();

    QLabel* label_5;
    QComboBox* cbPIDSel;
    QLabel* label;
    QLineEdit* edFrameNum;
    QLabel* label_2;
    QComboBox* cbAddrRange;
    QLabel* lbAddrRange1;
    QLineEdit* edAddress_1;
    QLabel* lbAddrRange2;
    QLineEdit* edAddress_2;
    QGroupBox* gbData;
    QLineEdit* edData_Value[kDataByteEdits]; // edData_Value1 .. edData_Value4
    QLabel* lbD[kDataByteEdits];             // lbD0 .. lbD3
    QFrame* gbDataOfs;
    QRadioButton* raAnyPos;
    QRadioButton* raFixPos;
    QLabel* lbOffset;
    QSpinBox* spOffset;
    QLabel* lbOffsetUnit;

public slots:
    void on_raAnyPos_clicked() { updateView(); }
    void on_raFixPos_clicked() { updateView(); }
    void on_cbAddrRange_currentIndexChanged(int) { updateView(); }
    void on_spOffset_valueChanged(int) { updateView(); }

private:
    void buildAddressRows(QGridLayout* grid);
    void buildDataGroup(QVBoxLayout* top);
};
