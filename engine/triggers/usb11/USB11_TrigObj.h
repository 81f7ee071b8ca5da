#pragma once
// One USB 1.1 trigger condition: the packet identifier, a comparison on the
// 7-bit device address, a pattern over the 11-bit frame number and up to four
// data bytes at any or a fixed offset. It encodes itself into its 19-byte
// record of the trigger block, which the instrument takes unchanged, and keeps
// its PID and address-operator choices in the block's host bytes.
#include "engine/protocols/usb11/UsbNames.h"
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

struct USB11Pid {
    const char* text;
    quint8 code; // the USB PID type, 0 for any packet
};

// A row of the protocol's PID names as the editor offers it.
constexpr USB11Pid usb11TriggerPid(int row) {
    return {usb11::kPidNames[row].name, usb11::kPidNames[row].code};
}

class USB11_TrigObj : public cTrigConditionOf<USB11_TrigObj> {
    Q_OBJECT
public:
    enum AddressOperator : quint8 { OpEqual, OpNotEqual, OpAtLeast, OpAtMost, OpInRange, OpNotInRange };
    static constexpr int kPidCount = 11;
    static constexpr int kOperatorCount = 6;
    static constexpr int kDataBytes = 4;
    // In the order of the editor's combo boxes.
    static constexpr USB11Pid kPids[kPidCount] = {{"Any", 0},         usb11TriggerPid(0), usb11TriggerPid(1),
                                                  usb11TriggerPid(2), usb11TriggerPid(3), usb11TriggerPid(4),
                                                  usb11TriggerPid(5), usb11TriggerPid(6), usb11TriggerPid(7),
                                                  usb11TriggerPid(8), usb11TriggerPid(9)};
    static constexpr const char* kOperatorTexts[kOperatorCount] = {
        "=", "!=", ">=", "<=", "In Range", "Not In Range"};
    static constexpr quint16 kFrameBits = 0x07FF;
    static constexpr quint8 kAddressBits = 0x7F;
    static constexpr quint8 kAddressInvert = 0x80;
    static constexpr quint8 kDataCountBits = 0x07; // data control: bytes compared, 0..4
    static constexpr quint8 kFixedOffset = 0x08;   // data control: at dataOffset, not anywhere

    USB11_TrigObj(int ownerState, int index);

    // The row of a PID index; an index outside the table is "Any".
    static const USB11Pid& pid(int kind);
    // "!=", "<=" and "Not In Range" set the address invert bit.
    static bool operatorInverts(int op) { return op == OpNotEqual || op == OpAtMost || op == OpNotInRange; }
    // The record byte of a PID index: 0xF0 | code, 0 for "Any".
    static quint8 pidByte(int kind);

    // What the editor stores for an operator: value (A1's value or the lower
    // bound) with the operator's invert bit, and limit (A1's mask or the
    // upper bound); 7 bits of each are kept.
    void setAddressComparison(int op, quint8 value, quint8 limit);
    // Up to four data bytes; the count reaches to the last byte with a
    // non-zero mask. Without a fixed offset the offset is 0.
    void setDataPattern(const quint8* values, const quint8* masks, bool fixedOffset, quint8 offset);

    quint8 addressOperator = OpEqual; // index of kOperatorTexts
    quint8 pidKind = 0;               // index of kPids
    quint8 spare = 0;                 // record byte 2 as last read
    quint16 frameValue = 0;           // bits 0-10
    quint16 frameMask = 0;            // 1 bits are compared
    quint8 address = 0;               // bits 0-6 address or lower bound, bit 7 invert
    quint8 addressLimit = 0;          // bits 0-6 address mask or upper bound
    quint8 dataOffset = 0;
    quint8 dataControl = 0; // kDataCountBits | kFixedOffset
    quint8 dataValue[kDataBytes] = {};
    quint8 dataMask[kDataBytes] = {};

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
