#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"

#include "engine/triggers/i2c/I2CFamilyRecord.h"

bool SMBusFamilyTrigObj::encodeRecord(bool encode, TRIG* block) {
    quint8* r = conditionRecord(block, kSMBusCondOffset, kSMBusCondSize, kSMBusCondCount);
    if (!r)
        return false;
    if (encode) {
        commitEditor();
        r[0] = quint8((r[0] & 0x9C) | (ucHeaderCount & 3));
        r[7] = quint8((r[7] & 0x88) | (ucAckCare & 7) << 4 | (ucNackBits & 7));
        r[1] = ucAddr;
        r[2] = ucCmd;
        r[3] = ucExtCmd;
        r[4] = ucAddrMask;
        r[5] = ucCmdMask;
        r[6] = ucExtCmdMask;
        const int n = storeI2CRecordData(r, aucData, aucDataMask, ucDataAckCare, ucOffset);
        r[17] = quint8(alignI2CDataBits(ucDataAckCare, n) << 4 | alignI2CDataBits(ucDataNack, n));
        r[0] = quint8((r[0] & 0x7F) | (fFixedOffset ? 0x80 : 0));
        return true;
    }
    r[0] &= 0x9F;
    ucHeaderCount = r[0] & 3;
    ucAckCare = (r[7] >> 4) & 7;
    ucNackBits = r[7] & 7;
    ucDataAckCare = r[17] >> 4;
    ucDataNack = r[17] & 0x0F;
    ucAddr = r[1];
    ucCmd = r[2];
    ucExtCmd = r[3];
    ucAddrMask = r[4];
    ucCmdMask = r[5];
    ucExtCmdMask = r[6];
    fFixedOffset = r[0] & 0x80;
    loadI2CRecordData(r, ucOffset, aucData, aucDataMask);
    return true;
}

bool SMBusFamilyTrigObj::encodeCondition(bool encode, TRIG* block, const HostBytes& at) {
    const int i = index();
    if (!conditionRecord(block, kSMBusCondOffset, kSMBusCondSize, kSMBusCondCount))
        return false;
    quint8* b = block->bytes();
    if (encode) {
        encodeRecord(true, block);
        b[at.offset + i] = ucOffset;
        b[at.dataNackUi + i] = ucDataNackUi;
        b[at.dataAckCareUi + i] = ucDataAckCareUi;
        storeEnabledBit(block);
        return true;
    }
    ucOffset = b[at.offset + i];
    encodeRecord(false, block);
    ucDataNackUi = b[at.dataNackUi + i] & 0x0F;
    ucDataAckCareUi = b[at.dataAckCareUi + i] & 0x0F;
    loadEnabledBit(block);
    return true;
}
