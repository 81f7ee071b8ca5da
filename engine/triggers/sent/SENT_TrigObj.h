#pragma once
// One SENT trigger condition: the fast channel (status and communication
// nibble, up to eight data nibbles in two groups of four) or a serial
// message (identifier and data), each compared under a care mask. It
// encodes itself into its 18-byte record of the trigger block.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kSENTMaxNibbles = 8;

class SENT_TrigObj : public cTrigConditionOf<SENT_TrigObj> {
    Q_OBJECT
public:
    SENT_TrigObj(int ownerState, int index);

    // Data nibbles 1..count (values and care masks, 4 bits each) into group
    // A (nibbles 1-4) and group B (5-8), the first nibble most significant.
    void setNibbles(const quint8* values, const quint8* masks, int count);

    quint8 auxBits = 0; // bits 6-7 of record byte 0
    quint8 idValue = 0, idMask = 0;
    quint16 dataValue = 0, dataMask = 0;
    quint8 statusValue = 0, statusMask = 0; // 4 bits each
    quint8 countA = 0;
    bool fCarriedA = false, fNotEqualA = false;
    quint16 groupAValue = 0, groupAMask = 0;
    quint8 countB = 0;
    bool fCarriedB = false, fNotEqualB = false;
    quint16 groupBValue = 0, groupBMask = 0;
    // Handed to every condition by the dialog.
    bool fAux = false;
    quint8 messageFormat = 0;

protected:
    // The fields of this condition's record. The enable bit is not kept in
    // the block (+231 holds the tick index); a condition read back is set
    // when one of its care masks is not 0.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
    bool keepsEnabledBit() const override { return false; }
};
