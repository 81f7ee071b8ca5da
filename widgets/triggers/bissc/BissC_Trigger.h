#pragma once
// The BiSS-C trigger dialog: the LA channels of MA and SLO, the serial data
// length, the type of data (the master's CDM or the slave's CDS) that all
// eight conditions look at, start and stop of frame, the CRC6 and CRC4
// error triggers and the state-machine trigger over eight control-frame
// conditions; it builds the 316-byte trigger command.
#include "engine/triggers/bissc/BissC_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/bissc/BissC_TrigObjWidget.h"

class BissC_Trigger : public ProtocolClauseTrig<BissC_ClauseStruct, BissC_TrigObjWidget> {
    Q_OBJECT
public:
    BissC_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the BiSS-C trigger type (45).
    static void install();

    QGroupBox* gbChannel;
    QLabel* lbMA;
    QSpinBox* spMA;
    QLabel* lbSLO;
    QSpinBox* spSLO;
    QGroupBox* gbOption;
    QLabel* label;
    QLineEdit* leBitLength;
    QLabel* label_2;
    QComboBox* cbType;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QGroupBox* groupBox_4;
    QCheckBox* ckCRC6Err;
    QCheckBox* ckCRC4Err;

public slots:
    void on_bnDefault_clicked() override;
    void on_cbType_currentIndexChanged(int index);

protected:
    void syncControls(bool toModel, BissC_ClauseStruct& m) override;
    void prepareConditions(BissC_ClauseStruct& m) override;

private:
    void buildForm();
    // Paints the length red and holds OK back while its field cannot hold it.
    void checkDataLength();
};
