#pragma once
// The I3C trigger dialog, also opened for MCTP over I3C and MCTP over
// SMBus/I2C: SCL and SDA on two LA channels or the dedicated I2C port, the
// simple triggers, the SDR and HDR error triggers, the timing-violation
// limits and the state-machine trigger over eight I3C conditions; it builds
// the I2C family's 279-byte trigger command.
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "widgets/triggers/i2c/I2CFamilyTrigger.h"

class I3C_TrigObjWidget;

class I3C_Trigger : public I2CFamilyTriggerOf<I3C_ClauseStruct, I3C_TrigObjWidget> {
    Q_OBJECT
public:
    I3C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog for the I3C, MCTP over I3C and MCTP over
    // SMBus/I2C trigger types.
    static void install();

    QPushButton* bnTimingViolation;
    QGroupBox* gbErrTrig;
    QCheckBox* ckTE[6];
    QCheckBox* ckCRCErr;
    QCheckBox* ckParityErr;
    QCheckBox* ckPreambleErr;
    QCheckBox* ckReadDdrNackErr;

public slots:
    void on_bnTimingViolation_clicked();

protected:
    void protocolToModel() override;
    void protocolFromModel() override;
    void protocolDefaults() override;

private:
    QList<QCheckBox*> errorBoxes() const;
};
