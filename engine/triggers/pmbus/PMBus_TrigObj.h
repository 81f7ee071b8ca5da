#pragma once
// One PMBus trigger condition: the SMBus-family record, where a command
// from the PMBus extended-command codes may add an extended command byte.
#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"

class PMBus_TrigObj : public SMBusFamilyTrigObj, public cTrigEditorSlot<PMBus_TrigObj> {
    Q_OBJECT
public:
    PMBus_TrigObj(int ownerState, int index);

    // Header count, extended command byte and mask from the editor's
    // "Extended" choice: 3 only when the extended byte is compared at all.
    void storeExtended(bool extended, quint8 value, quint8 mask);

    bool fExtended = false;

protected:
    // The record and the host bytes of this condition.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
