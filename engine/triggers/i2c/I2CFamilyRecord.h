#pragma once
// What the I2C-family triggers (I2C, HID over I2C, I3C, SMBus, PMBus) share
// in the trigger block: the data bytes of the 18-byte condition record, the
// bus-event byte at +344 and the eight timing limits at +347.
#include <QtGlobal>

#include <array>

struct ClkStretchSettings;

// Bytes 1-3 of the condition record hold the address byte and the two bytes
// after it, 4-6 their masks; byte 7 the acknowledge care bits (4-6) and
// NACK bits (0-2) of the address and command, bits 3 and 7 carried. Each
// protocol reads byte 7 back its own way.
void storeI2CRecordHeader(quint8* r, std::array<quint8, 3> value, std::array<quint8, 3> mask, quint8 ackCare,
                          quint8 nackBits);
void loadI2CRecordHeader(const quint8* r, std::array<quint8*, 3> value, std::array<quint8*, 3> mask);

// The model keeps a condition's four data bytes left-aligned, data byte 1
// first; the record keeps the compared ones right-aligned (values at +9,
// masks at +13) and byte 8 is the offset plus their count n: one more than
// the last data byte with a mask or with its bit (3 - j) of care set. Writes
// them and byte 8 (saturating at 255) into record r and returns n.
int storeI2CRecordData(quint8* r, const quint8 value[4], const quint8 mask[4], quint8 care, quint8 offset);
// Reads them back; a count outside 1..3 (all four, none, or a damaged
// record) leaves the bytes as stored.
void loadI2CRecordData(const quint8* r, quint8 offset, quint8 value[4], quint8 mask[4]);
// Acknowledge bits of the data bytes (data byte 1 in bit 3) as the record
// keeps them: the last compared byte in bit 0.
quint8 alignI2CDataBits(quint8 bits, int n);

// An I3C condition record in the layout of an I2C one, for a bus the
// instrument reads in its I2C mode: the address (kind 1) or the address and
// the byte after it (kind 2) under their masks, the acknowledge of the last
// of them, the data bytes and their acknowledges (the I3C T bits, the first
// compared byte in bit 3, become the I2C ones, the last in bit 0); nothing
// inverted.
void i3cRecordAsI2C(quint8* r);

// The simple trigger events of byte +344; bits 0 and 7 are carried.
struct I2CBusEvents {
    bool fStart = false;
    bool fRepeatStart = false;
    bool fStop = false;
    bool fAck = false;
    bool fNack = false;

    void storeEvents(quint8* byte) const;
    void loadEvents(quint8 byte);
};

// The clock-stretching settings in the block: the row's flag at +113, the
// time-out in ns at +114 and the clock-stretch word at +340.
constexpr int kI2CClkStretchingOffset = 113;
constexpr int kI2CTimeoutNsOffset = 114;
constexpr int kI2CStretchWordOffset = 340;
// Writes them, the word's time-out in sample periods of periodNs; the bits
// of the word the settings do not own are kept.
void storeI2CClkStretch(quint8* b, bool on, const ClkStretchSettings& c, quint32 periodNs);
// Reads them back, the time-out as stored.
void loadI2CClkStretch(const quint8* b, bool* on, ClkStretchSettings* c);

// The divisor of the timing limits for a rate, 0 above 200 MHz.
int i2cTimingDivisor(quint64 rate);
// tSU;STA .. tHIGH in 5 ns at +347, scaled down by divisor; above 200 MHz
// (divisor 0) the stored words stay. A stored word that the 16-bit limit
// cannot hold once scaled up saturates.
void storeI2CTimingLimits(quint8* b, const quint16 limits[8], int divisor);
void loadI2CTimingLimits(const quint8* b, quint16 limits[8], int divisor);
