#include "engine/triggers/can/CAN_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kModeOffset = 113; // + i: trigger mode of condition i
constexpr int kIdWordAt = 1;     // u16: value bits 0-10, compare kind 13-15
constexpr int kIdLongAt = 3;     // u64: mask, extension value and mask, offset
constexpr int kDataValuesAt = 11;
constexpr int kDataMasksAt = 19;

constexpr quint64 kLongWritten = 0x7FFull | (quint64(CAN_TrigObj::kExtIdMask) << 16) |
                                 (quint64(CAN_TrigObj::kExtIdMask) << 40) | (0x3Full << 58);

} // namespace

CAN_TrigObj::CAN_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kCANCondOffset, kCANCondSize, kCANCondCount}) {
    buildEditor();
}

quint16 CAN_TrigObj::compareKind(int mode) {
    switch (mode) {
    case Mode29BitId:
        return 3;
    case ModeData:
        return 4;
    case Mode11BitIdData:
        return 5;
    case Mode29BitIdData:
        return 7;
    default:
        return 1;
    }
}

void CAN_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    r[0] &= 0xFC;
    const quint16 word = qFromLittleEndian<quint16>(r + kIdWordAt);
    qToLittleEndian<quint16>(quint16((word & 0x1800) | (idValue & kBaseIdMask) | compareKind(mode) << 13),
                             r + kIdWordAt);
    const quint64 fields = (idMask & kBaseIdMask) | quint64((idValue >> 11) & kExtIdMask) << 16 |
                           quint64((idMask >> 11) & kExtIdMask) << 40 | quint64(dataOffset & 0x3F) << 58;
    const quint64 kept = qFromLittleEndian<quint64>(r + kIdLongAt) & ~kLongWritten;
    qToLittleEndian<quint64>(kept | fields, r + kIdLongAt);
    for (int k = 0; k < kCANDataBytes; ++k) {
        r[kDataValuesAt + k] = dataValue[k];
        r[kDataMasksAt + k] = dataMask[k];
    }
    b[kModeOffset + i] = mode;
}

void CAN_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    const quint16 word = qFromLittleEndian<quint16>(r + kIdWordAt);
    const quint64 fields = qFromLittleEndian<quint64>(r + kIdLongAt);
    dataOffset = quint8(fields >> 58);
    idMask = quint32(fields & kBaseIdMask) | quint32((fields >> 40) & kExtIdMask) << 11;
    idValue = quint32(word & kBaseIdMask) | quint32((fields >> 16) & kExtIdMask) << 11;
    for (int k = 0; k < kCANDataBytes; ++k) {
        dataValue[k] = r[kDataValuesAt + k];
        dataMask[k] = r[kDataMasksAt + k];
    }
    mode = b[kModeOffset + i];
}
