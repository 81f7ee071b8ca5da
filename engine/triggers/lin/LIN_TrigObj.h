#pragma once
// One LIN trigger condition: the protected identifier and up to eight data
// bytes, each compared under a care mask. It encodes itself into its 19-byte
// record of the trigger block, which the instrument takes unchanged.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kLINDataBytes = 8;

class LIN_TrigObj : public cTrigConditionOf<LIN_TrigObj> {
    Q_OBJECT
public:
    LIN_TrigObj(int ownerState, int index);

    quint8 pidValue = 0; // bits 0-5 frame identifier, 6-7 parity
    quint8 pidMask = 0;  // 1 bits are compared
    quint8 dataValue[kLINDataBytes] = {};
    quint8 dataMask[kLINDataBytes] = {};
    quint8 dataLength = 1; // bytes, 1..8
    // The version chosen in the dialog, for the editor; not encoded.
    bool fLin2x = false;

protected:
    // The fields of this condition's record.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
