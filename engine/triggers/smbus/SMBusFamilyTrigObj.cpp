#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"

#include <cstring>

bool SMBusFamilyTrigObj::encodeRecord(bool encode, TRIG* block) {
    const int i = index();
    if (!block || i < 0 || i >= kSMBusCondCount)
        return false;
    quint8* r = block->bytes() + kSMBusCondOffset + kSMBusCondSize * i;
    if (encode) {
        if (editor())
            editor()->commitToOwner();
        r[0] = quint8((r[0] & 0x9C) | (ucHeaderCount & 3));
        r[7] = quint8((r[7] & 0x88) | (ucAckCare & 7) << 4 | (ucNackBits & 7));
        quint8 nack = ucDataNack & 0x0F, care = ucDataAckCare & 0x0F;
        r[1] = ucAddr;
        r[2] = ucCmd;
        r[3] = ucExtCmd;
        r[4] = ucAddrMask;
        r[5] = ucCmdMask;
        r[6] = ucExtCmdMask;
        quint8 value[4], mask[4];
        std::memcpy(value, aucData, 4);
        std::memcpy(mask, aucDataMask, 4);
        // n: one more than the last data byte that carries a condition.
        int n = 0;
        for (int j = 0; j < 4; ++j)
            if (mask[j] || ((care >> (3 - j)) & 1))
                n = j + 1;
        if (n >= 1 && n <= 3) {
            quint8 v[4] = {}, m[4] = {};
            std::memcpy(v + 4 - n, value, size_t(n));
            std::memcpy(m + 4 - n, mask, size_t(n));
            std::memcpy(value, v, 4);
            std::memcpy(mask, m, 4);
            nack = quint8(nack >> (4 - n));
            care = quint8(care >> (4 - n));
        }
        std::memcpy(r + 9, value, 4);
        std::memcpy(r + 13, mask, 4);
        r[17] = quint8(care << 4 | nack);
        r[0] = quint8((r[0] & 0x7F) | (fFixedOffset ? 0x80 : 0));
        // The end of the data in the frame: past 255 it stays at 255 rather
        // than wrapping to a position near the start.
        r[8] = quint8(qMin(int(ucOffset) + n, 255));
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
    std::memcpy(aucData, r + 9, 4);
    std::memcpy(aucDataMask, r + 13, 4);
    fFixedOffset = r[0] & 0x80;
    // A count outside 1..3 (all four, none, or a damaged record) leaves the
    // bytes as stored.
    const int n = int(r[8]) - int(ucOffset);
    if (n > 0 && n < 4) {
        quint8 v[4] = {}, m[4] = {};
        std::memcpy(v, aucData + 4 - n, size_t(n));
        std::memcpy(m, aucDataMask + 4 - n, size_t(n));
        std::memcpy(aucData, v, 4);
        std::memcpy(aucDataMask, m, 4);
    }
    return true;
}
