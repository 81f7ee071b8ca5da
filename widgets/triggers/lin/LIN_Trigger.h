#pragma once
// The LIN trigger dialog: the LA channel of the LIN line, the bit rate, the
// LIN version, the simple frame and error events, the checksum kind, and
// the state-machine trigger over eight frame conditions; it builds the
// 269-byte trigger command.
#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"

class LIN_Trigger : public ProtocolClauseTrig<LIN_ClauseStruct, LIN_TrigObjWidget> {
    Q_OBJECT
public:
    LIN_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the LIN trigger type (11).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* lbCH;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QComboBox* cbLinVersion;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckDataFrame;
    QCheckBox* ckWakeUpFrame;
    QCheckBox* ckSyncFrame;
    QGroupBox* groupBox_4;
    QCheckBox* ckSyncError;
    QCheckBox* ckParityError;
    QCheckBox* ckStopError;
    QCheckBox* ckChkSumError;
    QGroupBox* groupBox_2;
    QRadioButton* raClassic;
    QRadioButton* raEnhanced;

public slots:
    void on_bnDefault_clicked() override;
    void on_cbLinVersion_currentIndexChanged(int index);

protected:
    void syncControls(bool toModel, LIN_ClauseStruct& m) override;

private:
    void buildForm();
};
