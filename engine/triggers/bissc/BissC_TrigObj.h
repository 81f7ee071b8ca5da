#pragma once
// One BiSS-C trigger condition: a control frame of the master (CDM: the
// control select bit CTS with a command, IDS and CMD, or a register
// communication, ADR and slave ID) or of the slave (CDS: the IDL field),
// with up to eight data bytes and a bypass byte count, every bit under its
// own care mask. It encodes itself into its 25-byte record of the trigger
// block, which the instrument takes unchanged; the type of data is one byte
// of the block that all eight conditions share.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class BissC_TrigObj : public cTrigConditionOf<BissC_TrigObj> {
    Q_OBJECT
public:
    enum DataType : quint8 { DataCDM = 0, DataCDS = 1 };
    static constexpr int kDataBytes = 8;
    static constexpr int kMaxBypass = 244;
    // Frame field bits: register communication bits 0-6 ADR, 7-9 ID;
    // commands bits 0-1 CMD, 2-9 IDS.
    static constexpr quint16 kFrameBits = 0x3FF;

    BissC_TrigObj(int ownerState, int index);

    // Anything but CDS is CDM.
    void setDataType(int type) { dataType = type == DataCDS ? DataCDS : DataCDM; }

    quint16 frameValue = 0;
    quint16 frameMask = 0; // 1 bits are compared
    quint8 ctsValue = 0;   // 0 commands, 1 register communication
    quint8 ctsCare = 0;
    quint8 idlValue = 0;
    quint8 idlMask = 0;
    quint8 dataValue[kDataBytes] = {};
    quint8 dataMask[kDataBytes] = {};
    quint8 dataSize = 0;    // data bytes used, 0..8
    quint8 bypassCount = 0; // bytes, 0..244
    bool bypassOn = false;
    quint8 dataType = DataCDM;

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
