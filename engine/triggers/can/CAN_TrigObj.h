#pragma once
// One CAN trigger condition: an 11- or 29-bit identifier and up to eight
// data bytes at a data offset, each compared under a care mask. It encodes
// itself into its 27-byte record of the trigger block, which the instrument
// takes unchanged, and keeps its trigger mode in the block's host bytes.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kCANDataBytes = 8;

class CAN_TrigObj : public cTrigConditionOf<CAN_TrigObj> {
    Q_OBJECT
public:
    // Trigger modes, the index of the editor's mode list.
    enum Mode { Mode11BitId = 0, Mode29BitId = 1, ModeData = 2, Mode11BitIdData = 3, Mode29BitIdData = 4 };
    // Identifiers: bits 0-10 the base identifier (first on the bus), bits
    // 11-28 the extension of a 29-bit identifier.
    static constexpr quint32 kBaseIdMask = 0x7FF;
    static constexpr quint32 kExtIdMask = 0x3FFFF;

    CAN_TrigObj(int ownerState, int index);

    // Bits 13-15 of the record's identifier word: bit 13 identifier
    // compared, 14 a 29-bit identifier, 15 data compared. A mode outside the
    // list compares an 11-bit identifier.
    static quint16 compareKind(int mode);

    quint32 idValue = 0;
    quint32 idMask = 0; // 1 bits are compared
    quint8 dataValue[kCANDataBytes] = {};
    quint8 dataMask[kCANDataBytes] = {};
    quint8 mode = Mode11BitId;
    quint8 dataOffset = 0; // 0..63 bytes

protected:
    // The record and host bytes of this condition.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
