#pragma once
// The PROFIBUS trigger dialog: the line on an LA channel or the dedicated
// "UART TX Port", the start-bit level, the bit rate, the simple telegram
// events and errors, the parity and the state-machine trigger over eight
// telegram conditions; it builds the 371-byte trigger command.
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"

class ProfiBus_Trigger : public ProtocolClauseTrig<ProfiBus_ClauseStruct, ProfiBus_TrigObjWidget> {
    Q_OBJECT
public:
    ProfiBus_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);

    // Registers the dialog as the editor of the PROFIBUS trigger type (13).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raUART_Port;
    QRadioButton* raLaPort;
    QLabel* lbCH;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbInput;
    QGroupBox* groupBox_2;
    QComboBox* cbDataRate;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckChkSumErr;
    QCheckBox* ckSDErr;
    QCheckBox* ckEDErr;
    QCheckBox* ckLEErr;
    QCheckBox* ckDASAErr;
    QCheckBox* ckParityErr;
    QGroupBox* gbParity;
    QComboBox* cbParitySel;

public slots:
    void on_bnDefault_clicked() override;
    void on_ckParityErr_clicked() { updateControls(); }
    void on_raUART_Port_clicked() { updateControls(); }
    void on_raLaPort_clicked() { updateControls(); }

protected:
    void syncControls(bool toModel, ProfiBus_ClauseStruct& m) override;

private:
    void buildForm();
    void updateControls();

    bool m_fHasDedicatedPort;
};
