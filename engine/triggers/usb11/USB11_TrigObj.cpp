/*
 * Converts one USB 1.1 condition between editor choices, its fields and its bytes in the trigger
 * block. The two setters turn an operator or a byte pattern into the compact form the fields keep,
 * and storing and loading then copy that form to and from the record. The PID and operator indexes
 * travel in host bytes, because the record holds only what follows from them. Each index is
 * checked against its table on the way in and out.
 */
#include "engine/triggers/usb11/USB11_TrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kOperatorOffset = 112; // + i: address operator of condition i
constexpr int kPidKindOffset = 120;  // + i: PID index of condition i
constexpr int kPidAt = 1;
constexpr int kSpareAt = 2;
constexpr int kFrameValueAt = 3;
constexpr int kFrameMaskAt = 5;
constexpr int kAddressAt = 7;
constexpr int kAddressLimitAt = 8;
constexpr int kDataOffsetAt = 9;
constexpr int kDataControlAt = 10;
constexpr int kDataValuesAt = 11;
constexpr int kDataMasksAt = 15;
constexpr quint8 kPidChosen = 0xF0;
constexpr quint8 kRecordFixedOffset = 0x80; // byte 10 bit 7

// Only the low 11 bits change: storing 0x0123 over 0xA955 leaves 0xA923.
void putFrameBits(quint8* at, quint16 v) {
    const quint16 kept = qFromLittleEndian<quint16>(at) & ~USB11_TrigObj::kFrameBits;
    qToLittleEndian<quint16>(quint16(kept | (v & USB11_TrigObj::kFrameBits)), at);
}
quint16 frameBits(const quint8* at) {
    return qFromLittleEndian<quint16>(at) & USB11_TrigObj::kFrameBits;
}
// Host bytes come from capture files and the settings store.
quint8 tableIndex(int v, int count) {
    // Anything outside the table becomes row 0, which is "Any" for a PID and "=" for an operator,
    // so the result can index the tables directly.
    return v >= 0 && v < count ? quint8(v) : 0;
}
} // namespace

USB11_TrigObj::USB11_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kUSB11CondOffset, kUSB11CondSize, kUSB11CondCount}) {
    buildEditor();
}

const USB11Pid& USB11_TrigObj::pid(int kind) {
    return kPids[tableIndex(kind, kPidCount)];
}

quint8 USB11_TrigObj::pidByte(int kind) {
    const quint8 code = pid(kind).code;
    return code ? quint8(kPidChosen | code) : 0;
}

// The operator is checked first, so an unknown one acts as "=" and does not invert. Bit 7 of the
// value is dropped and comes from the operator alone: "!=" with value 5 stores 0x85.
void USB11_TrigObj::setAddressComparison(int op, quint8 value, quint8 limit) {
    addressOperator = tableIndex(op, kOperatorCount);
    address = quint8((value & kAddressBits) | (operatorInverts(addressOperator) ? kAddressInvert : 0));
    addressLimit = limit & kAddressBits;
}

// Masks FF 00 FF 00 give a count of 3, the gap being covered by its zero mask; with a fixed offset
// dataControl is then 0x0B. Four zero masks give a count of 0.
void USB11_TrigObj::setDataPattern(const quint8* values, const quint8* masks, bool fixedOffset,
                                   quint8 offset) {
    quint8 count = 0;
    for (int k = 0; k < kDataBytes; ++k) {
        dataValue[k] = values[k];
        dataMask[k] = masks[k];
        if (masks[k])
            count = quint8(k + 1);
    }
    dataControl = quint8(count | (fixedOffset ? kFixedOffset : 0));
    dataOffset = fixedOffset ? offset : 0;
}

void USB11_TrigObj::storeRecord(quint8* r, quint8* b) {
    r[kPidAt] = pidByte(pidKind);
    r[kSpareAt] = spare;
    putFrameBits(r + kFrameValueAt, frameValue);
    putFrameBits(r + kFrameMaskAt, frameMask);
    r[kAddressAt] = address;
    r[kAddressLimitAt] = addressLimit;
    r[kDataOffsetAt] = dataOffset;
    // The fixed-offset flag is bit 3 in the field but bit 7 in the record, so 0x0B is stored as
    // 0x83 when the kept bits 3-6 are clear.
    r[kDataControlAt] =
        quint8((r[kDataControlAt] & ~(kRecordFixedOffset | kDataCountBits)) | (dataControl & kDataCountBits) |
               ((dataControl & kFixedOffset) ? kRecordFixedOffset : 0));
    std::memcpy(r + kDataValuesAt, dataValue, kDataBytes);
    std::memcpy(r + kDataMasksAt, dataMask, kDataBytes);
    // The operator needs its own byte since "!=", "<=" and "Not In Range" all set the same invert
    // bit and cannot be told apart from the record.
    b[kOperatorOffset + index()] = tableIndex(addressOperator, kOperatorCount);
    b[kPidKindOffset + index()] = tableIndex(pidKind, kPidCount);
}

void USB11_TrigObj::loadRecord(quint8* r, const quint8* b) {
    // Byte 1 follows from the PID index; it is not read back.
    spare = r[kSpareAt];
    frameValue = frameBits(r + kFrameValueAt);
    frameMask = frameBits(r + kFrameMaskAt);
    address = r[kAddressAt];
    addressLimit = r[kAddressLimitAt];
    dataOffset = r[kDataOffsetAt];
    // Moves the flag back from bit 7 to bit 3 and drops record bits 3-6, which have no field.
    dataControl = quint8((r[kDataControlAt] & kDataCountBits) |
                         ((r[kDataControlAt] & kRecordFixedOffset) ? kFixedOffset : 0));
    std::memcpy(dataValue, r + kDataValuesAt, kDataBytes);
    std::memcpy(dataMask, r + kDataMasksAt, kDataBytes);
    addressOperator = tableIndex(b[kOperatorOffset + index()], kOperatorCount);
    pidKind = tableIndex(b[kPidKindOffset + index()], kPidCount);
}
