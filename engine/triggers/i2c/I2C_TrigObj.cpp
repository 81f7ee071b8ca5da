/*
 * Translates the I2C condition editor's texts and list choices into value and mask bytes, and
 * those bytes into the condition's record in the trigger block. The store functions for address,
 * acknowledge and data fill the fields, which storeRecord then packs; loadRecord restores the
 * fields, and loadAddress and its companions turn them back into control contents. Host bytes
 * beside the record keep what it does not hold in the editor's form, such as the address mode, the
 * offset and the unshifted acknowledge bits.
 */
#include "engine/triggers/i2c/I2C_TrigObj.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/i2c/I2CFamilyRecord.h"

#include <cstring>

namespace {
// Host bytes of the editor, per condition.
constexpr int kModeOffset = 118;
constexpr int kOffsetOffset = 126;
constexpr int kDataAckValueOffset = 134;
constexpr int kDataAckMaskOffset = 142;
} // namespace

void I2C_TrigObj::storeAddress(int mode, const char* text, int rw) {
    mode = qBound(0, mode, 2);
    quint32 value, care;
    patternBitsFromText(text, addressWidth(mode), &value, &care);
    i8Kind = mode == Mode10Bit ? 2 : 1;
    if (mode == Mode7Bit) {
        // The R/W bit joins below the address as it does on the bus: 50h with Read gives value A1
        // and mask FF, while "---" leaves bit 0 uncompared with mask FE.
        care = care << 1 | (rw != 0);
        value = value << 1 | (rw == 1);
    }
    for (int k = 0; k < 3; ++k) {
        i8AddrValue[k] = quint8(value >> (8 * k));
        i8AddrMask[k] = quint8(care >> (8 * k));
    }
    if (mode == Mode10Bit) {
        // A 10-bit address starts with 11110 and its top two bits: 2A5h gives F4, A5. Mask F8
        // compares that prefix even where the address digits are don't care. Read makes the first
        // byte F5.
        i8AddrValue[0] = quint8(0xF0 | ((value >> 8) & 3) << 1);
        i8AddrValue[1] = quint8(value);
        i8AddrMask[0] = quint8(0xF8 | ((care >> 8) & 3) << 1);
        i8AddrMask[1] = quint8(care);
        if (rw != 0) {
            i8AddrMask[0] |= 1;
            i8AddrValue[0] = quint8((i8AddrValue[0] & ~1) | (rw == 1));
        }
    }
    i8AddrMode = quint8(mode);
}

void I2C_TrigObj::storeAddressAck(int ack) {
    // ACK stores value 0 with mask 1, NACK stores 1 with 1, and "---" clears both.
    i8AckValue = ack == 2 ? 1 : 0;
    i8AckMask = ack != 0 ? 1 : 0;
}

void I2C_TrigObj::storeData(int j, const char* text, int ack) {
    if (j < 0 || j > 3)
        return;
    quint32 value, care;
    patternBitsFromText(text, 8, &value, &care);
    i8DataValue[j] = quint8(value);
    i8DataMask[j] = quint8(care);
    // Data byte 0 uses bit 3 and byte 3 uses bit 0; the other bytes' bits stay untouched.
    const quint8 bit = quint8(1u << (3 - j));
    i8DataAckValue = quint8(ack == 2 ? i8DataAckValue | bit : i8DataAckValue & ~bit);
    i8DataAckMask = quint8(ack != 0 ? i8DataAckMask | bit : i8DataAckMask & ~bit);
}

int I2C_TrigObj::loadAddress(QByteArray* text, int* rw) const {
    quint32 value = quint32(i8AddrValue[0]) | quint32(i8AddrValue[1]) << 8 | quint32(i8AddrValue[2]) << 16;
    quint32 care = quint32(i8AddrMask[0]) | quint32(i8AddrMask[1]) << 8 | quint32(i8AddrMask[2]) << 16;
    // Has to be called before value and care are rearranged below, since bit 0 is lost there.
    const auto rwOf = [&] { return !(care & 1) ? 0 : (value & 1) ? 1 : 2; };
    int mode = i8AddrMode;
    if (mode == Mode10Bit) {
        if (rw)
            *rw = rwOf();
        // Undoes the split: F5, A5 gives 4 << 7 = 200h, joined with A5 to 2A5h.
        value = (value & 6) << 7 | ((value >> 8) & 0xFF);
        care = (care & 6) << 7 | ((care >> 8) & 0xFF);
    } else if (mode != Mode8Bit) {
        // A mode that is neither 10-bit nor 8-bit is treated as 7-bit, and the returned mode says
        // so.
        mode = Mode7Bit;
        if (rw)
            *rw = rwOf();
        value >>= 1;
        care >>= 1;
    }
    const int w = addressWidth(mode);
    if (text)
        *text = patternBitsText(value, care, w);
    return mode;
}

QByteArray I2C_TrigObj::dataText(int j) const {
    return j >= 0 && j < 4 ? patternBitsText(i8DataValue[j], i8DataMask[j], 8) : QByteArray("XXh");
}

int I2C_TrigObj::dataAckIndex(int j) const {
    if (j < 0 || j > 3 || !((i8DataAckMask >> (3 - j)) & 1))
        return 0;
    return 1 + ((i8DataAckValue >> (3 - j)) & 1);
}

I2C_TrigObj::I2C_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kI2CCondOffset, kI2CCondSize, kI2CCondCount}) {
    buildEditor();
}

void I2C_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    // Equality is stored inverted, so a set bit means "not equal". Bit 4 is carried, and bit 7
    // follows below.
    r[0] = quint8((r[0] & 0x10) | (i8Kind & 3) | (fAddrEqual ? 0 : 4) | (fDataEqual ? 0 : 8));
    // Passing the acknowledge mask makes a byte count even if its data is don't care but its
    // acknowledge is compared.
    const int n = storeAddressAndData(r, i8DataAckMask);
    // Needs n to line the bits up with the right-aligned data: mask 1100 and value 0100 with n = 2
    // give 0x31, an ACK and then a NACK.
    r[17] = quint8(alignI2CDataBits(i8DataAckMask, n) << 4 | alignI2CDataBits(i8DataAckValue, n));
    r[0] = quint8((r[0] & 0x7F) | (fFixedOffset ? 0x80 : 0));
    b[kModeOffset + i] = i8AddrMode;
    b[kOffsetOffset + i] = i8Offset;
    b[kDataAckValueOffset + i] = i8DataAckValue;
    b[kDataAckMaskOffset + i] = i8DataAckMask;
}

void I2C_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // Clears bits 5 and 6 in the record itself, not just in the fields read from it.
    r[0] &= 0x9F;
    fAddrEqual = !(r[0] & 4);
    fDataEqual = !(r[0] & 8);
    // Must precede loadAddressAndData, which needs the offset to realign the data bytes.
    i8Offset = b[kOffsetOffset + i];
    loadAddressAndData(r);
    // A mode out of range reads as the nearest one.
    i8AddrMode = quint8(qMin<int>(b[kModeOffset + i], Mode10Bit));
    // The host bytes hold these bits by data byte, so byte 17 need not be shifted back.
    i8DataAckValue = b[kDataAckValueOffset + i] & 0x0F;
    i8DataAckMask = b[kDataAckMaskOffset + i] & 0x0F;
}

int I2C_TrigObj::storeAddressAndData(quint8* r, quint8 dataCare) const {
    r[7] = quint8((r[7] & 0x88) | (i8AckMask & 7) << 4 | (i8AckValue & 7));
    std::memcpy(r + 1, i8AddrValue, 3);
    std::memcpy(r + 4, i8AddrMask, 3);
    return storeI2CRecordData(r, i8DataValue, i8DataMask, dataCare, i8Offset);
}

void I2C_TrigObj::loadAddressAndData(const quint8* r) {
    const int kind = r[0] & 3;
    // Kind 0 reads as 1 and kind 3 as 2.
    i8Kind = quint8(kind == 0 ? 1 : kind == 3 ? 2 : kind);
    // A nonzero three-bit field collapses to 1, so a stored 5 still shows as compared.
    i8AckMask = quint8(qMin((r[7] >> 4) & 7, 1));
    i8AckValue = quint8(qMin(r[7] & 7, 1));
    std::memcpy(i8AddrValue, r + 1, 3);
    std::memcpy(i8AddrMask, r + 4, 3);
    fFixedOffset = r[0] & 0x80;
    loadI2CRecordData(r, i8Offset, i8DataValue, i8DataMask);
}
