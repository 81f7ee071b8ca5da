#pragma once
// The 10BASE-T1S trigger dialog: the bus on the instrument's dedicated
// 10BASE-T1S port or one LA channel, the preamble count, the two reference
// points in ns, the frame events of the simple trigger and the state-machine
// trigger over eight frame conditions; it builds the 536-byte trigger
// command.
#include "engine/triggers/t1s/XBaseT1S_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"

class QFrame;

class XBaseT1S_Trigger : public ProtocolClauseTrig<XBaseT1S_ClauseStruct, XBaseT1S_TrigObjWidget> {
    Q_OBJECT
public:
    XBaseT1S_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the 10BASE-T1S trigger type (48).
    static void install();

    QGroupBox* gbChannel;
    QRadioButton* raAuxPort;
    QFrame* line;
    QRadioButton* raLAPort;
    QLabel* lbData;
    QSpinBox* spData;
    QGroupBox* groupBox;
    QGroupBox* groupBox_2;
    QSpinBox* spPreambleUpper;
    QSpinBox* spPreambleLower;
    QGroupBox* gbReference;
    QSpinBox* sp1stPos;
    QSpinBox* sp2ndPos;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckEnd;
    QCheckBox* ckCommit;
    QCheckBox* ckSSD;
    QCheckBox* ckBeacon;
    QCheckBox* ckESDHB;
    QCheckBox* ckESDBRS;
    QCheckBox* ckESDJAB;
    QCheckBox* ckESDOK;
    QCheckBox* ckESDERR;
    QCheckBox* ckSILENCE;
    QCheckBox* ckPreambleError;
    QCheckBox* ckSymbolError;
    QCheckBox* ckFrameError;
    QCheckBox* ckCRCError;

public slots:
    void on_bnDefault_clicked() override;
    void on_raAuxPort_clicked(bool) { updateControls(); }
    void on_raLAPort_clicked(bool) { updateControls(); }
    void on_spPreambleUpper_valueChanged(int arg1);

protected:
    void syncControls(bool toModel, XBaseT1S_ClauseStruct& m) override;

private:
    void buildForm();
    void buildOptions(QVBoxLayout* left);
    void buildSimpleTrigger(QVBoxLayout* left);
    void updateControls();
};
