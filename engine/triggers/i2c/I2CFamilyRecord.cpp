/*
 * Packs and unpacks the parts of the trigger block that the I2C-family models share: condition
 * headers and data bytes, bus events, timing limits and clock stretching. The functions work on
 * raw record or block pointers and keep no state, so the caller supplies the matching offset or
 * divisor on both the store and the load. Bits that a setting does not own are merged from what
 * the block already holds.
 */
#include "engine/triggers/i2c/I2CFamilyRecord.h"

#include "engine/protocols/i2c/ClkStretchSettings.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kValuesAt = 9;
constexpr int kMasksAt = 13;
constexpr int kEndAt = 8;
constexpr int kTimingOffset = 347;
} // namespace

void storeI2CRecordHeader(quint8* r, std::array<quint8, 3> value, std::array<quint8, 3> mask, quint8 ackCare,
                          quint8 nackBits) {
    // Mask 0x88 preserves bits 3 and 7, and the & 7 keeps an oversized argument from spilling into
    // them.
    r[7] = quint8((r[7] & 0x88) | (ackCare & 7) << 4 | (nackBits & 7));
    std::memcpy(r + 1, value.data(), 3);
    std::memcpy(r + 4, mask.data(), 3);
}

void loadI2CRecordHeader(const quint8* r, std::array<quint8*, 3> value, std::array<quint8*, 3> mask) {
    for (int k = 0; k < 3; ++k) {
        *value[k] = r[1 + k];
        *mask[k] = r[4 + k];
    }
}

// For example, masks FF, FF, 0, 0 with offset 5 and no care bits give n = 2: the values go to
// record bytes 11-12, the masks to 15-16, and byte 8 becomes 7. A don't-care byte before the last
// compared one still counts, because it holds a position.
int storeI2CRecordData(quint8* r, const quint8 value[4], const quint8 mask[4], quint8 care, quint8 offset) {
    int n = 0;
    for (int j = 0; j < 4; ++j)
        if (mask[j] || ((care >> (3 - j)) & 1))
            n = j + 1;
    quint8 v[4], m[4];
    std::memcpy(v, value, 4);
    std::memcpy(m, mask, 4);
    if (n >= 1 && n <= 3) {
        std::memset(v, 0, 4);
        std::memset(m, 0, 4);
        std::memcpy(v + 4 - n, value, size_t(n));
        std::memcpy(m + 4 - n, mask, size_t(n));
    }
    std::memcpy(r + kValuesAt, v, 4);
    std::memcpy(r + kMasksAt, m, 4);
    // Past 255 the end stays there rather than wrapping to a position near the start.
    r[kEndAt] = quint8(qMin(255, int(offset) + n));
    return n;
}

void loadI2CRecordData(const quint8* r, quint8 offset, quint8 value[4], quint8 mask[4]) {
    std::memcpy(value, r + kValuesAt, 4);
    std::memcpy(mask, r + kMasksAt, 4);
    // The count is not stored by itself, so the offset passed here must be the one used when
    // storing; another offset would shift the bytes wrongly.
    const int n = int(r[kEndAt]) - int(offset);
    if (n > 0 && n < 4) {
        quint8 v[4] = {}, m[4] = {};
        std::memcpy(v, value + 4 - n, size_t(n));
        std::memcpy(m, mask + 4 - n, size_t(n));
        std::memcpy(value, v, 4);
        std::memcpy(mask, m, 4);
    }
}

quint8 alignI2CDataBits(quint8 bits, int n) {
    bits &= 0x0F;
    // With n = 2, bits 1100 become 0011; the bits of bytes beyond the count drop out.
    return n >= 1 && n <= 3 ? quint8(bits >> (4 - n)) : bits;
}

void i3cRecordAsI2C(quint8* r) {
    const int kind = r[0] & 3;
    // The header's last acknowledge: the address's, or the T bit after the
    // byte after it.
    const int care = kind == 2 ? (r[7] >> 5) & 1 : (r[7] >> 4) & 1;
    const int nack = kind == 2 ? (r[7] >> 1) & 1 : r[7] & 1;
    // Keeps the kind and the fixed-offset bit and clears the comparison inversions in bits 2 and
    // 3.
    r[0] = quint8(r[0] & 0x83);
    r[7] = quint8((r[7] & 0x88) | (care << 4) | nack);
    // The compared data bytes: as many as the offset and count reach (four
    // at most), or those with a mask behind a fixed offset.
    const int end = r[8];
    int n = end < 4 ? end : 4;
    if (r[0] & 0x80) {
        n = 4;
        // Masks are right-aligned in bytes 13-16, so the scan starts at 13 and stops at the first
        // nonzero one; if just 15 and 16 are set, n is 2.
        while (n > 0 && r[17 - n] == 0)
            --n;
    }
    quint8 bits = 0;
    for (int j = 0; j < n; ++j) {
        const int back = n - 1 - j;
        // Care sits in the high nibble and value in the low one, and both are mirrored within n.
        // With n = 2, 0xC8 becomes 0x32; a value bit without its care bit is dropped.
        if ((r[17] >> (7 - j)) & 1)
            bits = quint8(bits | (1u << (4 + back)) | (((r[17] >> (3 - j)) & 1u) << back));
    }
    r[17] = bits;
}

namespace {
const TrigFlagBit<I2CBusEvents> kEventBits[] = {
    {&I2CBusEvents::fNack, 0x02},        {&I2CBusEvents::fAck, 0x04},   {&I2CBusEvents::fStop, 0x08},
    {&I2CBusEvents::fRepeatStart, 0x10}, {&I2CBusEvents::fStart, 0x20},
};
} // namespace

void I2CBusEvents::storeEvents(quint8* byte) const {
    // Bit 6 is cleared; only bits 0 and 7 are carried.
    *byte &= 0x81;
    storeTrigFlags(*this, *byte, kEventBits);
}

void I2CBusEvents::loadEvents(quint8 byte) {
    loadTrigFlags(*this, byte, kEventBits);
}

int i2cTimingDivisor(quint64 rate) {
    // 200 MHz gives 1 and 50 MHz gives 4; faster rates truncate to 0, and a zero rate is caught
    // before the division.
    return rate == 0 ? 0 : int(200000000.0 / double(rate));
}

void storeI2CTimingLimits(quint8* b, const quint16 limits[8], int divisor) {
    if (divisor != 0)
        for (int k = 0; k < 8; ++k)
            qToLittleEndian<quint16>(quint16(limits[k] / divisor), b + kTimingOffset + 2 * k);
}

void loadI2CTimingLimits(const quint8* b, quint16 limits[8], int divisor) {
    for (int k = 0; k < 8; ++k) {
        // The product is formed in 32 bits so that 20000 times 4 reaches the clamp as 80000
        // instead of wrapping.
        const quint32 v = quint32(qFromLittleEndian<quint16>(b + kTimingOffset + 2 * k)) * quint32(divisor);
        limits[k] = quint16(qMin<quint32>(v, 0xFFFF));
    }
}

void storeI2CClkStretch(quint8* b, bool on, const ClkStretchSettings& c, quint32 periodNs) {
    b[kI2CClkStretchingOffset] = on ? 1 : 0;
    qToLittleEndian<quint32>(c.uiTimeoutNs, b + kI2CTimeoutNsOffset);
    qToLittleEndian<quint32>(
        storeClkStretch(qFromLittleEndian<quint32>(b + kI2CStretchWordOffset), c, periodNs),
        b + kI2CStretchWordOffset);
}

void loadI2CClkStretch(const quint8* b, bool* on, ClkStretchSettings* c) {
    *on = b[kI2CClkStretchingOffset] != 0;
    loadClkStretchChecks(qFromLittleEndian<quint32>(b + kI2CStretchWordOffset), c);
    c->uiTimeoutNs = qFromLittleEndian<quint32>(b + kI2CTimeoutNsOffset);
}
