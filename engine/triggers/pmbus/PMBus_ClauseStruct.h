#pragma once
// The clause model of the PMBus trigger: the shared SMBus-family model with
// the Group Command flag beside the packet-error-code check.
#include "engine/triggers/smbus/SMBusFamilyClause.h"

class PMBus_TrigObj;

constexpr int kPMBusTriggerType = 28;

class PMBus_ClauseStruct : public SMBusFamilyClause {
public:
    explicit PMBus_ClauseStruct(const TRIG* block);

    PMBus_TrigObj* condition(int i) const;

    // +345 bit 6.
    bool fGroupCommand = false;

protected:
    void encodeProtocolSettings(bool encode) override;
};
