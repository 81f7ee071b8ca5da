#pragma once
// One DALI trigger condition: a value and a care mask for each of the three
// frame bytes (address, data, opcode) with five option flags, in its 7-byte
// record of the trigger block; the editor's list choices are kept in the
// block's host bytes so that a loaded block shows them again.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class DALI_TrigObj : public cTrigConditionOf<DALI_TrigObj> {
    Q_OBJECT
public:
    DALI_TrigObj(int ownerState, int index);

    // Positions in the editor's lists; the block keeps their low 8 bits.
    int frameType = 0; // 0 "102", 1 "103"
    int commandType = 0;
    int addressPos = 0;
    int dataPos = 0;
    int opcodePos = 0;
    quint8 fArcPower = 0;
    quint8 fCustom = 0;
    // Option flags, 0 or 1.
    quint8 cbAuxMask = 0, cbAuxPtn = 0, cbBackFrame = 0, cbDataNot = 0, cbDataRange = 0;
    quint8 addressValue = 0, addressMask = 0;
    quint8 dataValue = 0, dataMask = 0;
    quint8 opcodeValue = 0, opcodeMask = 0;

protected:
    // The record and host bytes of this condition.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
