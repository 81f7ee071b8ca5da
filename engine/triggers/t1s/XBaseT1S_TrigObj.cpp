/*
 * Copies one Ethernet frame condition between its fields and its record at fixed byte positions.
 * Addresses, Ethertype and data move unchanged with their masks, while the offset and the data
 * count share bytes with bits that storing preserves. The data type travels separately, in a block
 * byte chosen by the condition's index.
 */
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"

#include <cstring>

namespace {
constexpr int kDataTypeOffset = 129; // + i: data type of condition i
constexpr int kReservedAt = 3;       // u16, written 0
constexpr int kDAAt = 5;
constexpr int kDAMaskAt = 11;
constexpr int kSAAt = 17;
constexpr int kSAMaskAt = 23;
constexpr int kEthTypeAt = 29;
constexpr int kEthTypeMaskAt = 31;
constexpr int kOffsetLowAt = 33;
constexpr int kOffsetHighAt = 34; // bits 0-2 offset bits 8-10, bit 7 offset on
constexpr int kDataCountAt = 35;  // bits 0-3
constexpr int kDataAt = 36;
constexpr int kDataMaskAt = 44;

constexpr quint8 kOffsetOn = 0x80;
constexpr quint8 kOffsetHighBits = 0x07;
constexpr quint8 kDataCountBits = 0x0F;
constexpr quint16 kOffsetBits = 0x7FF;
} // namespace

XBaseT1S_TrigObj::XBaseT1S_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kT1SCondOffset, kT1SCondSize, kT1SCondCount}) {
    buildEditor();
}

void XBaseT1S_TrigObj::storeRecord(quint8* r, quint8* b) {
    r[kReservedAt] = r[kReservedAt + 1] = 0;
    std::memcpy(r + kDAAt, ucDA, kAddressBytes);
    std::memcpy(r + kDAMaskAt, ucDAMask, kAddressBytes);
    std::memcpy(r + kSAAt, ucSA, kAddressBytes);
    std::memcpy(r + kSAMaskAt, ucSAMask, kAddressBytes);
    std::memcpy(r + kEthTypeAt, ucEthType, kEthTypeBytes);
    std::memcpy(r + kEthTypeMaskAt, ucEthTypeMask, kEthTypeBytes);
    // The 11-bit offset spans two bytes: 1499 (0x5DB) stores 0xDB in the low byte and 5 in the
    // high one, or 0x85 with the offset enabled. Bits 3-6 of the high byte are kept.
    const quint16 offset = usOffset & kOffsetBits;
    r[kOffsetLowAt] = quint8(offset);
    r[kOffsetHighAt] = quint8((r[kOffsetHighAt] & ~(kOffsetOn | kOffsetHighBits)) |
                              (fOffsetEn ? kOffsetOn : 0) | (offset >> 8));
    // Recounted on each store, so a value set by hand is overwritten. It counts bytes with a mask,
    // not the last one's position: masks FF 00 F0 and then zeros give 2. The most is 8, which fits
    // the four bits.
    ucDataCnt = 0;
    for (quint8 m : ucDataMask)
        ucDataCnt += m != 0;
    r[kDataCountAt] = quint8((r[kDataCountAt] & ~kDataCountBits) | ucDataCnt);
    std::memcpy(r + kDataAt, ucData, kDataBytes);
    std::memcpy(r + kDataMaskAt, ucDataMask, kDataBytes);
    b[kDataTypeOffset + index()] = ucDataType;
}

void XBaseT1S_TrigObj::loadRecord(quint8* r, const quint8* b) {
    // Loaded for reading only: storeRecord writes zeros here, whatever these bytes held.
    std::memcpy(ucRsvd, r + kReservedAt, sizeof ucRsvd);
    std::memcpy(ucDA, r + kDAAt, kAddressBytes);
    std::memcpy(ucDAMask, r + kDAMaskAt, kAddressBytes);
    std::memcpy(ucSA, r + kSAAt, kAddressBytes);
    std::memcpy(ucSAMask, r + kSAMaskAt, kAddressBytes);
    std::memcpy(ucEthType, r + kEthTypeAt, kEthTypeBytes);
    std::memcpy(ucEthTypeMask, r + kEthTypeMaskAt, kEthTypeBytes);
    usOffset = quint16(r[kOffsetLowAt] | (r[kOffsetHighAt] & kOffsetHighBits) << 8);
    fOffsetEn = r[kOffsetHighAt] & kOffsetOn;
    // Taken as stored, without checking it against the masks; the next store counts afresh.
    ucDataCnt = r[kDataCountAt] & kDataCountBits;
    std::memcpy(ucData, r + kDataAt, kDataBytes);
    std::memcpy(ucDataMask, r + kDataMaskAt, kDataBytes);
    // A block from a file may hold any byte here; the editor knows only
    // these two types, so anything else is raw data.
    ucDataType = b[kDataTypeOffset + index()] == DataIPv4 ? DataIPv4 : DataRaw;
}
