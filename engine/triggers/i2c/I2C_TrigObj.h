#pragma once
// One I2C trigger condition: an address (7-bit with R/W, a full first byte,
// or 10-bit), the acknowledge after it, and up to four data bytes at any or
// a fixed offset, each with an optional acknowledge, the address and data
// comparisons each invertible. It encodes itself into its 18-byte record
// TRIG_I2C_COND of the trigger block, which the instrument takes unchanged,
// and into a few host bytes that only the editor reads back.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

#include <QByteArray>

class I2C_TrigObj : public cTrigConditionOf<I2C_TrigObj> {
    Q_OBJECT
public:
    // Address modes of the editor.
    enum { Mode7Bit = 0, Mode8Bit = 1, Mode10Bit = 2 };

    I2C_TrigObj(int ownerState, int index);

    // What the editor's controls mean for the record. Texts are pattern
    // texts (hexadecimal with h, binary with b, decimal; X don't care); an
    // unreadable one gives all don't-care bits. rw and ack: 0 "---", 1 Read
    // or ACK, 2 Write or NACK.
    static int addressWidth(int mode) { return mode == Mode10Bit ? 10 : mode == Mode8Bit ? 8 : 7; }
    void storeAddress(int mode, const char* text, int rw);
    void storeAddressAck(int ack);
    void storeData(int j, const char* text, int ack);
    // The controls for the record: the mode, the address text (radix 16) and
    // the R/W index (left as *rw in 8-bit mode, whose box is disabled).
    int loadAddress(QByteArray* text, int* rw) const;
    int addressAckIndex() const { return i8AckMask ? 1 + (i8AckValue & 1) : 0; }
    QByteArray dataText(int j) const;
    int dataAckIndex(int j) const;

    quint8 i8Kind = 1; // 1: 7-bit or 8-bit address, 2: 10-bit
    quint8 i8AddrValue[3] = {};
    quint8 i8AddrMask[3] = {};
    quint8 i8DataValue[4] = {}; // first data byte first
    quint8 i8DataMask[4] = {};
    bool fFixedOffset = false;
    quint8 i8Offset = 0;
    quint8 i8AckValue = 0; // 1: NACK after the address
    quint8 i8AckMask = 0;  // 1: the acknowledge after the address is compared
    bool fDataEqual = true;
    bool fAddrEqual = true;
    quint8 i8AddrMode = Mode7Bit;
    quint8 i8DataAckValue = 0; // bit 3 - j: NACK after data byte j
    quint8 i8DataAckMask = 0;  // bit 3 - j: the acknowledge after data byte j is compared

protected:
    // For a condition of the family that builds its own editor.
    struct NoEditor {};
    I2C_TrigObj(int ownerState, int index, NoEditor)
        : cTrigConditionOf(ownerState, index, {kI2CCondOffset, kI2CCondSize, kI2CCondCount}) {}
    // Record bytes 1-16 (the address, its acknowledge, the data bytes after
    // i8Offset, counted up to the last with a mask or a bit of dataCare);
    // returns that count.
    int storeAddressAndData(quint8* r, quint8 dataCare) const;
    // Reads them and the fixed-offset bit back, i8Offset set first; a kind or
    // acknowledge field out of range (blocks come from files) reads as the
    // nearest value the editor can show.
    void loadAddressAndData(const quint8* r);
    // The record and host bytes of this condition (values out of range read
    // as the nearest valid one).
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
