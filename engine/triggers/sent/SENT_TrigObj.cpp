/*
 * Packs one SENT condition into its record and unpacks it again, with the data nibbles split into
 * two 16-bit groups of four. setNibbles fills the groups from a flat nibble list. The block has no
 * enable bit for a condition, so loadRecord derives that state from the care masks.
 */
#include "engine/triggers/sent/SENT_TrigObj.h"

#include "engine/triggers/sent/SENT_ClauseStruct.h"

#include <QtEndian>

namespace {
constexpr int kGroupSize = 4;

// Bits 0-2 hold the count, bit 6 the carried flag and bit 7 the not-equal flag; bits 3-5 stay as
// stored. Count 4 with not-equal over a zero byte gives 0x84.
quint8 countByte(quint8 stored, quint8 count, bool carried, bool notEqual) {
    return quint8((stored & 0x38) | (count & 0x07) | (carried ? 0x40 : 0) | (notEqual ? 0x80 : 0));
}
} // namespace

SENT_TrigObj::SENT_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kSENTCondOffset, kSENTCondSize, kSENTCondCount}) {
    buildEditor();
}

void SENT_TrigObj::setNibbles(const quint8* values, const quint8* masks, int count) {
    count = qBound(0, count, kSENTMaxNibbles);
    countA = quint8(qMin(count, kGroupSize));
    // Group B gets nibbles only once A is full: a count of 6 splits into 4 and 2.
    countB = quint8(count - countA);
    groupAValue = groupAMask = groupBValue = groupBMask = 0;
    for (int k = 0; k < count; ++k) {
        quint16& v = k < kGroupSize ? groupAValue : groupBValue;
        quint16& m = k < kGroupSize ? groupAMask : groupBMask;
        // Shifting in from the right leaves a partly filled group right-aligned: nibbles 1 and 2
        // give 0x0012, not 0x1200.
        v = quint16(v << 4 | (values[k] & 0x0F));
        m = quint16(m << 4 | (masks[k] & 0x0F));
    }
}

void SENT_TrigObj::storeRecord(quint8* r, quint8* b) {
    // Only bits 6-7 belong to auxBits; the lower six keep their stored value.
    r[0] = quint8((r[0] & 0x3F) | (auxBits & 0xC0));
    r[1] = idValue;
    r[2] = idMask;
    qToLittleEndian<quint16>(dataValue, r + 3);
    qToLittleEndian<quint16>(dataMask, r + 5);
    // Value in the low nibble, care mask in the high one: value 3 with mask 0xF is 0xF3.
    r[7] = quint8((statusValue & 0x0F) | (statusMask & 0x0F) << 4);
    r[8] = countByte(r[8], countA, fCarriedA, fNotEqualA);
    qToLittleEndian<quint16>(groupAValue, r + 9);
    qToLittleEndian<quint16>(groupAMask, r + 11);
    r[13] = countByte(r[13], countB, fCarriedB, fNotEqualB);
    qToLittleEndian<quint16>(groupBValue, r + 14);
    qToLittleEndian<quint16>(groupBMask, r + 16);
}

void SENT_TrigObj::loadRecord(quint8* r, const quint8* b) {
    auxBits = r[0] & 0xC0;
    idValue = r[1];
    idMask = r[2];
    dataValue = qFromLittleEndian<quint16>(r + 3);
    dataMask = qFromLittleEndian<quint16>(r + 5);
    statusValue = r[7] & 0x0F;
    statusMask = r[7] >> 4;
    // A group holds four nibbles, whatever a file says.
    countA = quint8(qMin(r[8] & 0x07, kGroupSize));
    fCarriedA = r[8] & 0x40;
    fNotEqualA = r[8] & 0x80;
    groupAValue = qFromLittleEndian<quint16>(r + 9);
    groupAMask = qFromLittleEndian<quint16>(r + 11);
    countB = quint8(qMin(r[13] & 0x07, kGroupSize));
    fCarriedB = r[13] & 0x40;
    fNotEqualB = r[13] & 0x80;
    groupBValue = qFromLittleEndian<quint16>(r + 14);
    groupBMask = qFromLittleEndian<quint16>(r + 16);
    // These two settings are shared by the conditions and only read here; the clause model writes
    // their bytes, and storeRecord leaves b untouched.
    fAux = b[kSENTAuxOffset] != 0;
    messageFormat = SENT_ClauseStruct::messageFormatOf(b);
    // +231 holds the tick index, not enable bits: a condition is set when it
    // compares anything.
    setSet(idMask || dataMask || statusMask || groupAMask || groupBMask);
}
