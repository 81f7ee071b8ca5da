#pragma once
// The clause model of the SMBus trigger: the shared SMBus-family model with
// the dialog's protocol ("SMBus", "SBS", "SPD") and SPD memory type.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"
#include "engine/triggers/smbus/SMBusFamilyClause.h"

class SMBus_ClauseStruct
    : public cClauseTrigOf<SMBus_TrigObj, kSMBusCondCount, kSMBusTriggerType, SMBusFamilyClause> {
public:
    using cClauseTrigOf::cClauseTrigOf;

    quint8 ucMainProtocol = 0; // 0 "SMBus", 1 "SBS", 2 "SPD"
    quint8 ucSubProtocol = 0;  // 0 "DDR4", 1 "DDR3", 2 "DDR2", 3 "DDR", 4 "SPD SDRAM"

protected:
    void encodeProtocolSettings(bool encode) override;
};
