/*
 * Converts the condition shared by SMBus and PMBus to and from its record, plus three host bytes
 * per condition at the offsets in m_at. The I2C helpers handle the header and data bytes.
 */
#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"

#include "engine/triggers/i2c/I2CFamilyRecord.h"

void SMBusFamilyTrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    r[0] = quint8((r[0] & 0x9C) | (ucHeaderCount & 3));
    storeI2CRecordHeader(r, {ucAddr, ucCmd, ucExtCmd}, {ucAddrMask, ucCmdMask, ucExtCmdMask}, ucAckCare,
                         ucNackBits);
    const int n = storeI2CRecordData(r, aucData, aucDataMask, ucDataAckCare, ucOffset);
    // Needs the count n returned by the data step, since both nibbles are aligned to the compared
    // bytes.
    r[17] = quint8(alignI2CDataBits(ucDataAckCare, n) << 4 | alignI2CDataBits(ucDataNack, n));
    r[0] = quint8((r[0] & 0x7F) | (fFixedOffset ? 0x80 : 0));
    b[m_at.offset + i] = ucOffset;
    b[m_at.dataNackUi + i] = ucDataNackUi;
    b[m_at.dataAckCareUi + i] = ucDataAckCareUi;
}

void SMBusFamilyTrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // Must precede loadI2CRecordData, which subtracts it from record byte 8: 6 less offset 4
    // leaves two data bytes.
    ucOffset = b[m_at.offset + i];
    // Loading also clears bits 5 and 6 in the record itself.
    r[0] &= 0x9F;
    ucHeaderCount = r[0] & 3;
    ucAckCare = (r[7] >> 4) & 7;
    ucNackBits = r[7] & 7;
    ucDataAckCare = r[17] >> 4;
    ucDataNack = r[17] & 0x0F;
    loadI2CRecordHeader(r, {&ucAddr, &ucCmd, &ucExtCmd}, {&ucAddrMask, &ucCmdMask, &ucExtCmdMask});
    fFixedOffset = r[0] & 0x80;
    loadI2CRecordData(r, ucOffset, aucData, aucDataMask);
    ucDataNackUi = b[m_at.dataNackUi + i] & 0x0F;
    ucDataAckCareUi = b[m_at.dataAckCareUi + i] & 0x0F;
}
