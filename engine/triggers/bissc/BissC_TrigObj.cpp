/*
 * Packs one BiSS-C condition into its 25-byte record and unpacks it again. storeRecord and
 * loadRecord mirror each other over the same offsets, and both also handle the data type byte,
 * which lies outside the record. Bits that no field covers are kept on a store, so the record must
 * hold valid content beforehand.
 */
#include "engine/triggers/bissc/BissC_TrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kFlagsAt = 0;          // bits 6, 7 cleared; bits 0-5 the host's
constexpr int kFrameValueAt = 1;
constexpr int kFrameMaskAt = 3;
constexpr int kIdlValueAt = 5;
constexpr int kIdlMaskAt = 6;
constexpr int kBypassCountAt = 7;
constexpr int kSizeAt = 8; // bit 7 bypass on, bits 0-3 data size
constexpr int kDataAt = 9;
constexpr int kDataMaskAt = 17;

constexpr quint8 kFlagsKept = 0x3F;
constexpr quint16 kCtsBit = 0x8000;
constexpr quint16 kWordKept = 0x7C00; // bits 10-14
constexpr quint8 kBypassOn = 0x80;
constexpr quint8 kSizeBits = 0x0F;
constexpr quint8 kSizeKept = 0x70;

// Merges the ten frame bits and CTS in bit 15 with the kept bits 10-14. An old word of 0x0400 with
// frame 0x3FF and cts set becomes 0x87FF.
void putFrameWord(quint8* at, quint16 frame, bool cts) {
    const quint16 kept = qFromLittleEndian<quint16>(at) & kWordKept;
    qToLittleEndian<quint16>(quint16(kept | (frame & BissC_TrigObj::kFrameBits) | (cts ? kCtsBit : 0)), at);
}
} // namespace

BissC_TrigObj::BissC_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kBissCCondOffset, kBissCCondSize, kBissCCondCount}) {
    buildEditor();
}

void BissC_TrigObj::storeRecord(quint8* r, quint8* b) {
    r[kFlagsAt] &= kFlagsKept;
    putFrameWord(r + kFrameValueAt, frameValue, ctsValue != 0);
    putFrameWord(r + kFrameMaskAt, frameMask, ctsCare != 0);
    r[kIdlValueAt] = idlValue;
    r[kIdlMaskAt] = idlMask;
    // With the bypass off the count is stored as 0, so a count typed earlier does not survive a
    // store and load.
    r[kBypassCountAt] = bypassOn ? bypassCount : 0;
    const quint8 size = qMin<quint8>(dataSize, kDataBytes);
    // Example: an old byte of 0x10, bypass on and size 3 give 0x93.
    r[kSizeAt] = quint8((r[kSizeAt] & kSizeKept) | (bypassOn ? kBypassOn : 0) | size);
    // All eight bytes are written whatever the size, so values beyond dataSize survive a round
    // trip.
    std::memcpy(r + kDataAt, dataValue, kDataBytes);
    std::memcpy(r + kDataMaskAt, dataMask, kDataBytes);
    b[kBissCDataTypeOffset] = dataType;
}

void BissC_TrigObj::loadRecord(quint8* r, const quint8* b) {
    // Loading changes the record as well: bits 6 and 7 are cleared, which is why r is not const
    // here.
    r[kFlagsAt] &= kFlagsKept;
    const quint16 value = qFromLittleEndian<quint16>(r + kFrameValueAt);
    const quint16 mask = qFromLittleEndian<quint16>(r + kFrameMaskAt);
    frameValue = value & kFrameBits;
    ctsValue = (value & kCtsBit) ? 1 : 0;
    frameMask = mask & kFrameBits;
    ctsCare = (mask & kCtsBit) ? 1 : 0;
    idlValue = r[kIdlValueAt];
    idlMask = r[kIdlMaskAt];
    bypassCount = r[kBypassCountAt];
    bypassOn = r[kSizeAt] & kBypassOn;
    // Four bits can say up to 15; the size indexes eight-entry arrays.
    dataSize = qMin<quint8>(r[kSizeAt] & kSizeBits, kDataBytes);
    std::memcpy(dataValue, r + kDataAt, kDataBytes);
    std::memcpy(dataMask, r + kDataMaskAt, kDataBytes);
    setDataType(b[kBissCDataTypeOffset]);
}
