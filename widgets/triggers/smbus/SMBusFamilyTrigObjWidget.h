#pragma once
// What the SMBus and PMBus condition editors share: the address with its R/W
// bit and acknowledge, the command group's ACK choice and list, and up to
// four data bytes with their acknowledges at any or a fixed offset. Each
// editor lays out its own command group and stores its own command fields.
#include "widgets/triggers/TrigObjEditorWidget.h"

class SMBusFamilyTrigObj;

class SMBusFamilyTrigObjWidget : public TrigObjEditorWidget {
    Q_OBJECT
public:
    static constexpr int kDataBytes = 4;

    // spOffset and lbOffset enabled exactly when raAnyPos is not checked.
    virtual void updateEnabled();

    QGroupBox* gbAddr;
    QComboBox* cbAddrStatus;
    QComboBox* cbAddrAck;
    QLineEdit* leAddr;
    QGroupBox* gbCmd;
    QComboBox* cbCmdAck;
    QComboBox* cbCmd;
    QGroupBox* gbData;
    QRadioButton* raAnyPos;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QLineEdit* edData_Value[kDataBytes]; // edData_Value1 .. edData_Value4
    QComboBox* cbData_ACK[kDataBytes];   // cbData_ACK1 .. cbData_ACK4

public slots:
    void on_raAnyPos_clicked() { updateEnabled(); }
    void on_raFixOfs_clicked() { updateEnabled(); }

protected:
    // Builds the address and data groups and the command group's two boxes
    // (not yet laid out: gbCmd has no layout); the checker watches leAddr
    // and the data bytes and reports to the condition.
    SMBusFamilyTrigObjWidget(SMBusFamilyTrigObj* condition, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;

    // The address (header count 2, address, mask, ACK bit 0) and the command
    // acknowledge (bit 1) into the condition.
    void saveAddressAndCommandAck(SMBusFamilyTrigObj& o) const;
    // The data bytes with their acknowledges, and the offset.
    void saveData(SMBusFamilyTrigObj& o) const;
    void loadAddressAndCommandAck(const SMBusFamilyTrigObj& o);
    void loadData(const SMBusFamilyTrigObj& o);
    // Address, command acknowledge and data back to "XXh" and "---".
    void clearAddressAndData();
    // List item code + 1; a code the list does not have selects "XXh".
    void selectCommand(int code);

    // An ACK choice from one bit: 0 "---" not compared, 1 "ACK", 2 "NACK".
    static int ackChoice(int care, int nack, int bit);
    static QComboBox* makeAckBox(QWidget* parent);
};
