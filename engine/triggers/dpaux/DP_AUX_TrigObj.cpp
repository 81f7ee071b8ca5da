/*
 * Converts one AUX condition between the editor's fields and its trigger-block record, with a
 * separate flag word per condition outside the record. Storing and loading mirror each other over
 * the same offsets, so a layout change has to be made in both.
 */
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"

#include "engine/triggerblock/TriggerBlock.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kFlagWordOffset = 112; // + 2 i, u16
constexpr int kI2CReplyAt = 0;       // bit 0; bits 1-7 are the instrument's
constexpr int kCountAt = 1;
constexpr int kValueAt = 2;
constexpr int kMaskAt = 22;

constexpr quint8 kCountBits = 0x1F;
constexpr int kReplyBit = 5;
constexpr int kFlag6Bit = 6;
constexpr int kFlag7Bit = 7;
} // namespace

DP_AUX_TrigObj::DP_AUX_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kDPAuxCondOffset, kDPAuxCondSize, kDPAuxCondCount}) {
    buildEditor();
}

void DP_AUX_TrigObj::storeRecord(quint8* r, quint8* b) {
    // Clamping comes before packing: a count of 40 is stored as 31, whereas its low five bits
    // alone would read back as 8.
    const quint8 count = quint8(qBound(0, byteCount, kMaxByteCount));
    setTrigBit(r[kI2CReplyAt], 0, i2cReply);
    r[kCountAt] = quint8((r[kCountAt] & ~kCountBits) | count);
    setTrigBit(r[kCountAt], kReplyBit, reply);
    setTrigBit(r[kCountAt], kFlag6Bit, flag6);
    setTrigBit(r[kCountAt], kFlag7Bit, flag7);
    std::memcpy(r + kValueAt, value, kBytes);
    std::memcpy(r + kMaskAt, mask, kBytes);
    // The word is indexed by condition, so condition 3 uses block bytes 118 and 119, low byte
    // first.
    qToLittleEndian<quint16>(flagWord, b + kFlagWordOffset + 2 * index());
}

void DP_AUX_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const quint8 c = r[kCountAt];
    byteCount = c & kCountBits;
    reply = (c >> kReplyBit) & 1;
    flag6 = (c >> kFlag6Bit) & 1;
    flag7 = (c >> kFlag7Bit) & 1;
    i2cReply = r[kI2CReplyAt] & 1;
    std::memcpy(value, r + kValueAt, kBytes);
    std::memcpy(mask, r + kMaskAt, kBytes);
    flagWord = qFromLittleEndian<quint16>(b + kFlagWordOffset + 2 * index());
}
