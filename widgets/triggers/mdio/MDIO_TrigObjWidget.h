#pragma once
// The editor of one MDIO condition: the start code, the operation code
// listed for it, comparisons of the PHY and register addresses with a value,
// a masked pattern or a range, and the 16-bit DATA pattern. Patterns are
// texts ("XXh", "1X0Xb" or a decimal number).
#include "widgets/triggers/TrigObjEditorWidget.h"

class MDIO_TrigObj;
class QFrame;

class MDIO_TrigObjWidget : public TrigObjEditorOf<MDIO_TrigObj, MDIO_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kAddressBits = 5;
    static constexpr int kDataBits = 16;

    SXA_TRIG_EDITOR_OPERATIONS(MDIO_TrigObjWidget, MDIO_TrigObj);

    // Labels and edit visibility of both address rows for their comparisons.
    void updateRangeFields();

    QLabel* label;
    QComboBox* cbST;
    QLabel* label_2;
    QComboBox* cbOP;
    QLabel* label_3;
    QFrame* frame;
    QComboBox* cbPhyAdrRange;
    QLabel* lbPhyAdrRange1;
    QLineEdit* edPhyAdr1;
    QLabel* lbPhyAdrRange2;
    QLineEdit* edPhyAdr2;
    QLabel* label_5;
    QFrame* frame_2;
    QComboBox* cbRegAdrRange;
    QLabel* lbRegAdrRange1;
    QLineEdit* edRegAdr1;
    QLabel* lbRegAdrRange2;
    QLineEdit* edRegAdr2;
    QLabel* lbTA;
    QLineEdit* edTAValue;
    QLabel* label_4;
    QLineEdit* edData_Value1;

public slots:
    void on_cbPhyAdrRange_currentIndexChanged(int) { updateRangeFields(); }
    void on_cbRegAdrRange_currentIndexChanged(int) { updateRangeFields(); }
    void on_cbST_currentIndexChanged(int index);

private:
    struct AddressRow {
        QComboBox* comparison;
        QLabel* label1;
        QLineEdit* edit1;
        QLabel* label2;
        QLineEdit* edit2;
    };
    AddressRow phyRow() const {
        return {cbPhyAdrRange, lbPhyAdrRange1, edPhyAdr1, lbPhyAdrRange2, edPhyAdr2};
    }
    AddressRow regRow() const {
        return {cbRegAdrRange, lbRegAdrRange1, edRegAdr1, lbRegAdrRange2, edRegAdr2};
    }
    QFrame* buildAddressRow(const char* initial2, QComboBox** cmp, QLabel** l1, QLineEdit** e1, QLabel** l2,
                            QLineEdit** e2);
    static void showRange(const AddressRow& row, QChar letter);
};
