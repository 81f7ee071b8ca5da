#pragma once
// The condition record the SMBus and PMBus triggers share: the address, the
// command and (PMBus) extended command bytes with their acknowledges, and up
// to four data bytes at any or a fixed offset. The compared data bytes sit
// right-aligned in the record, which the instrument takes unchanged; the
// model keeps them left-aligned, data byte 1 first.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class SMBusFamilyTrigObj : public cTrigCondition {
public:
    // Where a protocol's editor keeps its per-condition bytes (+offset + i).
    struct HostBytes {
        int offset;
        int dataNackUi;
        int dataAckCareUi;
    };
    SMBusFamilyTrigObj(int ownerState, int index, HostBytes at)
        : cTrigCondition(ownerState, index, {kSMBusCondOffset, kSMBusCondSize, kSMBusCondCount}), m_at(at) {}

    quint8 ucHeaderCount = 0; // 2: address and command, 3: with the extended command
    quint8 ucAddr = 0;        // bits 1-7 the address, bit 0 R/W (1 read)
    quint8 ucCmd = 0;
    quint8 ucExtCmd = 0;
    quint8 ucAddrMask = 0;
    quint8 ucCmdMask = 0;
    quint8 ucExtCmdMask = 0;
    quint8 aucData[4] = {};
    quint8 aucDataMask[4] = {};
    bool fFixedOffset = false;
    quint8 ucOffset = 0;
    quint8 ucNackBits = 0; // bit 0 address, bit 1 command, bit 2 extended command
    quint8 ucAckCare = 0;
    quint8 ucDataNack = 0; // record nibbles, the last compared byte in bit 0
    quint8 ucDataAckCare = 0;
    quint8 ucDataNackUi = 0; // the editor's choices, data byte 1 in bit 3
    quint8 ucDataAckCareUi = 0;

protected:
    // The record plus the host bytes both editors keep per condition; the
    // protocol adds its own. Reading takes the data count from record byte 8
    // less ucOffset, so ucOffset is read first.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;

private:
    HostBytes m_at;
};
