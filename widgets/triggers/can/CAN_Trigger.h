#pragma once
// The CAN trigger dialog: the CAN line on an LA channel (CAN L or CAN H) or
// the dedicated CAN port, the nominal bit rate, the CAN FD options (CRC
// kind, data-phase bit rate, sample point), the simple frame events and the
// state-machine trigger over four frame conditions; it builds the 336-byte
// trigger command.
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/can/CAN_TrigObjWidget.h"

class QSlider;

class CAN_Trigger : public ProtocolClauseTrig<CAN_ClauseStruct, CAN_TrigObjWidget> {
    Q_OBJECT
public:
    CAN_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // The text a bit rate is shown as in the rate lists ("83.30K", "1M").
    static QString rateText(quint32 bitRate);
    // Registers the dialog as the editor of the CAN trigger type (8).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raCAN_Port;
    QRadioButton* raLaPort_3;
    QComboBox* cbChInput;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QGroupBox* m_cbCANFD;
    QRadioButton* raIsoCRC;
    QRadioButton* raNonIsoCRC;
    QGroupBox* groupBox_4;
    QComboBox* cbFDDataRate;
    QLabel* m_txtSamplePoint;
    QSlider* m_sdSamplePoint;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckDataFrame;
    QCheckBox* ckRemoteFrame;
    QCheckBox* ckErrorFrame;
    QCheckBox* ckOverloadFrame;
    QCheckBox* ckAckErrorFrame;
    QCheckBox* ckCRCErrorFrame;

public slots:
    void on_bnDefault_clicked() override;
    void on_raLaPort_3_clicked() { updateControls(); }
    void on_raCAN_Port_clicked() { updateControls(); }
    void on_m_sdSamplePoint_sliderMoved(int position);

protected:
    void syncControls(bool toModel, CAN_ClauseStruct& m) override;

private:
    void buildForm();
    void updateControls();
    void checkRates();
};
