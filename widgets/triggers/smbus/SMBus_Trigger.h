#pragma once
// The SMBus trigger dialog: SMBCLK and SMBDAT on two LA channels or the
// dedicated I2C port, the protocol the command codes follow (SMBus, Smart
// Battery, SPD with a memory type), clock stretching, the simple trigger
// events with the PEC check and the state-machine trigger over eight SMBus
// conditions; it builds the I2C family's 279-byte trigger command.
#include "engine/triggers/smbus/SMBus_ClauseStruct.h"
#include "widgets/triggers/smbus/SMBusFamilyTrigger.h"

class SMBus_TrigObjWidget;
class QComboBox;

class SMBus_Trigger : public SMBusFamilyTriggerOf<SMBus_ClauseStruct, SMBus_TrigObjWidget> {
    Q_OBJECT
public:
    SMBus_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the SMBus trigger type (27).
    static void install();

    QGroupBox* gbSelProtocols;
    QComboBox* cbMainProtocols;
    QComboBox* cbSubProtocols;
    QCheckBox* ckPEC;

public slots:
    void on_cbMainProtocols_currentIndexChanged(int index);
    void on_cbSubProtocols_currentIndexChanged(int index);

protected:
    void protocolToModel() override;
    void protocolFromModel() override;
    void protocolDefaults() override;
    void updatePortControls() override;
};
