#pragma once
// The USB 1.1 trigger dialog: the LA channels of D+ and D-, the bus speed,
// the bus events and errors and the state-machine trigger over eight packet
// conditions; it builds the 269-byte trigger command.
#include "engine/triggers/usb11/USB11_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/usb11/USB11_TrigObjWidget.h"

class VqSpinBox;

class USB11_Trigger : public ProtocolClauseTrig<USB11_ClauseStruct, USB11_TrigObjWidget> {
    Q_OBJECT
public:
    USB11_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~USB11_Trigger() override;

    // Registers the dialog as the editor of the USB 1.1 trigger type (16).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* lbDp;
    QSpinBox* spDp;
    QLabel* lbDn;
    QSpinBox* spDn;
    QGroupBox* groupBox;
    QComboBox* cbSpeed;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckSe0Frame;
    QCheckBox* ckBusIdle;
    QCheckBox* ckIdleState;
    QGroupBox* groupBox_2;
    QCheckBox* ckPidErr;
    QCheckBox* ckCRC5Err;
    QCheckBox* ckCRC16Err;
    QCheckBox* ckEopError;
    QCheckBox* ckBitstuffErr;
    // Made and hidden with the dialog; nothing reads them.
    VqSpinBox* m_pHiddenSpin[2];

public slots:
    void on_bnDefault_clicked() override;

protected:
    void syncControls(bool toModel, USB11_ClauseStruct& m) override;

private:
    void buildForm();
};
