/*
 * Encodes one MDIO condition into its 9-byte record, while the two comparison choices go to
 * per-condition bytes outside it. Each address takes two record bytes, with the invert and spare
 * flags in the upper bits of the first.
 */
#include "engine/triggers/mdio/MDIO_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kRegComparisonOffset = 112; // + i
constexpr int kPhyComparisonOffset = 120; // + i
constexpr quint8 kStValue = 0x10;
constexpr quint8 kStCompared = 0x20;
constexpr quint8 kSpare = 0x40;
constexpr quint8 kInvert = 0x80;

// Bits 5-7 of the field bytes are the instrument's; only the flags of the
// first bytes are ours.
void putFirst(quint8& byte, const MDIO_TrigObj::Address& a) {
    // Bit 5 is not ours and keeps its value; the other seven bits are rebuilt from the address.
    byte = quint8((byte & 0x20) | (a.first & MDIO_TrigObj::kFieldBits) | (a.spare ? kSpare : 0) |
                  (a.invert ? kInvert : 0));
}
void putSecond(quint8& byte, quint8 field) {
    byte = quint8((byte & ~MDIO_TrigObj::kFieldBits) | (field & MDIO_TrigObj::kFieldBits));
}
void getAddress(const quint8* r, quint8 stored, MDIO_TrigObj::Address& a) {
    a.first = r[0] & MDIO_TrigObj::kFieldBits;
    a.second = r[1] & MDIO_TrigObj::kFieldBits;
    a.spare = r[0] & kSpare;
    a.invert = r[0] & kInvert;
    a.comparison = MDIO_TrigObj::comparisonOf(stored);
}
} // namespace

MDIO_TrigObj::MDIO_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kMDIOCondOffset, kMDIOCondSize, kMDIOCondCount}) {
    buildEditor();
}

// The high four bits are ignored: 0x13 reads as 3, CmpAtMost, while 0x07 is beyond the list and
// reads as CmpEqual.
quint8 MDIO_TrigObj::comparisonOf(quint8 stored) {
    const quint8 c = stored & 0x0F;
    return c < kComparisonCount ? c : quint8(CmpEqual);
}

void MDIO_TrigObj::storeRecord(quint8* r, quint8* b) {
    r[0] = quint8((opMask & kOpMaskBits) | (stValue ? kStValue : 0) | (stCompared ? kStCompared : 0));
    putFirst(r[1], phy);
    putSecond(r[2], phy.second);
    putFirst(r[3], reg);
    putSecond(r[4], reg.second);
    // The pattern and its mask are stored high byte first, unlike the block's channel numbers:
    // 0x1234 puts 0x12 in byte 5 and 0x34 in byte 6.
    qToBigEndian<quint16>(dataValue, r + 5);
    qToBigEndian<quint16>(dataMask, r + 7);
    // Condition 2 uses +114 for the register choice and +122 for the PHY choice.
    b[kRegComparisonOffset + index()] = comparisonOf(reg.comparison);
    b[kPhyComparisonOffset + index()] = comparisonOf(phy.comparison);
}

void MDIO_TrigObj::loadRecord(quint8* r, const quint8* b) {
    opMask = r[0] & kOpMaskBits;
    stValue = r[0] & kStValue;
    stCompared = r[0] & kStCompared;
    getAddress(r + 1, b[kPhyComparisonOffset + index()], phy);
    getAddress(r + 3, b[kRegComparisonOffset + index()], reg);
    dataValue = qFromBigEndian<quint16>(r + 5);
    dataMask = qFromBigEndian<quint16>(r + 7);
}
