#pragma once
// The PMBus trigger dialog: the SMBus-family dialog with PMBCLK and PMBDAT,
// no protocol choice, and a checkable "Check PEC" group that offers "Group
// Command" or "None Group CMD"; its eight conditions are PMBus conditions.
#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "widgets/triggers/smbus/SMBusFamilyTrigger.h"

class PMBus_TrigObjWidget;

class PMBus_Trigger : public SMBusFamilyTriggerOf<PMBus_ClauseStruct, PMBus_TrigObjWidget> {
    Q_OBJECT
public:
    PMBus_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the PMBus trigger type (28).
    static void install();

    QGroupBox* gbPEC;
    QRadioButton* rdGroupCmd;
    QRadioButton* rdNoneGroupCmd;

protected:
    void protocolToModel() override;
    void protocolFromModel() override;
    void protocolDefaults() override;
};
