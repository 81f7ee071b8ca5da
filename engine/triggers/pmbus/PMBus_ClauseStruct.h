#pragma once
// The clause model of the PMBus trigger: the shared SMBus-family model with
// the Group Command flag beside the packet-error-code check.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"
#include "engine/triggers/smbus/SMBusFamilyClause.h"

class PMBus_ClauseStruct
    : public cClauseTrigOf<PMBus_TrigObj, kSMBusCondCount, kPMBusTriggerType, SMBusFamilyClause> {
public:
    using cClauseTrigOf::cClauseTrigOf;

    // +345 bit 6.
    bool fGroupCommand = false;

protected:
    void encodeProtocolSettings(bool encode) override;
};
