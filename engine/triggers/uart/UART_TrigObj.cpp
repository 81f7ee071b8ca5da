/*
 * Moves one UART condition between its fields and two places in the trigger block, its own record
 * and the block's host bytes. Storing zeroes the items past the count and loading zeroes the same
 * fields, so both directions agree on where the sequence ends. Hex mode and the bypass count are
 * loaded from the host bytes alone.
 */
#include "engine/triggers/uart/UART_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kAsciiFlagsOffset = 113; // bit i: condition i is ASCII
constexpr int kBypassCountOffset = 118;
constexpr int kValuesAt = 3;
constexpr int kMasksAt = 35;

} // namespace

UART_TrigObj::UART_TrigObj(int ownerState, int index) : UART_TrigObj(ownerState, index, 0xC0) {
    buildEditor();
}

UART_TrigObj::UART_TrigObj(int ownerState, int index, quint8 clearedByte0Bits)
    : cTrigConditionOf(ownerState, index, {kUARTCondOffset, kUARTCondSize, kUARTCondCount}),
      m_clearedByte0Bits(clearedByte0Bits) {}

void UART_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    const int count = qBound(0, iDataCount, kUARTMaxItems);
    r[0] = quint8((r[0] & ~m_clearedByte0Bits & 0xFE) | (fRx ? 1 : 0));
    // The count needs five bits because a full sequence is 16 (0x10); bits 5 and 6 keep what the
    // record held.
    r[2] = quint8((r[2] & 0x60) | (fBypass ? 0x80 : 0) | (count & 31));
    // The record carries the bypass count only while bypass is on. The host byte takes it either
    // way, so a count of 5 survives switching bypass off.
    r[1] = fBypass ? quint8(iBypassCount) : 0;
    for (int k = 0; k < kUARTMaxItems; ++k) {
        qToLittleEndian<quint16>(k < count ? usValue[k] : 0, r + kValuesAt + 2 * k);
        qToLittleEndian<quint16>(k < count ? usMask[k] : 0, r + kMasksAt + 2 * k);
    }
    setTrigBit(b[kAsciiFlagsOffset], i, !fHex);
    b[kBypassCountOffset + i] = quint8(iBypassCount);
}

void UART_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    r[0] = quint8(r[0] & ~m_clearedByte0Bits);
    fBypass = r[2] & 0x80;
    fRx = r[0] & 1;
    // Blocks come from files: the record holds at most 16 items.
    iDataCount = qMin(r[2] & 31, kUARTMaxItems);
    for (int k = 0; k < kUARTMaxItems; ++k) {
        usValue[k] = k < iDataCount ? qFromLittleEndian<quint16>(r + kValuesAt + 2 * k) : 0;
        usMask[k] = k < iDataCount ? qFromLittleEndian<quint16>(r + kMasksAt + 2 * k) : 0;
    }
    fHex = !((b[kAsciiFlagsOffset] >> i) & 1);
    iBypassCount = b[kBypassCountOffset + i];
}
