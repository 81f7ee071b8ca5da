#pragma once
// The MDIO trigger dialog: the LA channels of MDC and MDIO, the MDC edge
// that latches MDIO, the preamble length, the simple frame and TA-error
// triggers and the state-machine trigger over eight frame conditions; it
// builds the 184-byte trigger command.
#include "engine/triggers/mdio/MDIO_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/mdio/MDIO_TrigObjWidget.h"

class MDIO_Trigger : public ProtocolClauseTrig<MDIO_ClauseStruct, MDIO_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kDefaultPreambleBits = 32;

    MDIO_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the MDIO trigger type (12).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* label_2;
    QSpinBox* spMDC;
    QLabel* label_3;
    QSpinBox* spMDIO;
    QLabel* label_4;
    QComboBox* cbClockEdge;
    QGroupBox* groupBox;
    QSpinBox* spIdleBit;
    QLabel* label;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckFrameStart;
    QCheckBox* ckFrameStop;
    QCheckBox* ckTAErr;

public slots:
    void on_bnDefault_clicked() override;

protected:
    void syncControls(bool toModel, MDIO_ClauseStruct& m) override;

private:
    void buildForm();
};
