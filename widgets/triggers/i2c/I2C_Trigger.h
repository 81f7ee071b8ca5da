#pragma once
// The I2C trigger dialog: SCL and SDA on two LA channels or the dedicated
// I2C port, the simple trigger events, the clock-stretching and
// timing-violation checks, and the state-machine trigger over eight I2C
// conditions; it builds the 279-byte trigger command.
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "widgets/triggers/i2c/I2CFamilyTrigger.h"

class I2C_TrigObjWidget;

class I2C_Trigger : public I2CFamilyTriggerOf<I2C_ClauseStruct, I2C_TrigObjWidget> {
    Q_OBJECT
public:
    I2C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the I2C trigger type (9).
    static void install();

    QPushButton* bnTimingViolation;

public slots:
    void on_bnTimingViolation_clicked();

protected:
    // The timing-violation limits live in the model between their dialog
    // and OK; Default leaves them and clears clock stretching.
    void protocolToModel() override {}
    void protocolFromModel() override {}
    void protocolDefaults() override;
};
