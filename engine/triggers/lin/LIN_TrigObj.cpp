/*
 * Packs one LIN condition into its record and unpacks it again: a control byte, the identifier
 * with its mask, then data values from byte 3 and data masks from byte 11.
 */
#include "engine/triggers/lin/LIN_TrigObj.h"

namespace {
constexpr quint8 kPidCompared = 0x01;
constexpr quint8 kDataCompared = 0x02;
constexpr int kLengthShift = 2;
constexpr quint8 kLengthBits = 0x1C;
constexpr int kDataValuesAt = 3;
constexpr int kDataMasksAt = 11;
} // namespace

LIN_TrigObj::LIN_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kLINCondOffset, kLINCondSize, kLINCondCount}) {
    buildEditor();
}

void LIN_TrigObj::storeRecord(quint8* r, quint8* b) {
    r[1] = pidValue;
    r[2] = pidMask;
    bool dataCompared = false;
    for (int k = 0; k < kLINDataBytes; ++k) {
        r[kDataValuesAt + k] = dataValue[k];
        r[kDataMasksAt + k] = dataMask[k];
        dataCompared |= dataMask[k] != 0;
    }
    // A length outside 1..8 is kept to the field's three bits.
    const quint8 length = quint8(qBound(1, int(dataLength), kLINDataBytes) - 1);
    // The compare bits follow from the masks, so a zero mask switches that comparison off. Eight
    // data bytes with both comparisons on give 7 << 2 | 2 | 1 = 0x1F; the top three bits keep
    // their old content.
    r[0] = quint8((r[0] & 0xE0) | length << kLengthShift | (dataCompared ? kDataCompared : 0) |
                  (pidMask ? kPidCompared : 0));
}

void LIN_TrigObj::loadRecord(quint8* r, const quint8* b) {
    pidValue = r[1];
    pidMask = r[2];
    dataLength = quint8(((r[0] & kLengthBits) >> kLengthShift) + 1);
    for (int k = 0; k < kLINDataBytes; ++k) {
        dataValue[k] = r[kDataValuesAt + k];
        dataMask[k] = r[kDataMasksAt + k];
    }
}
