#include "engine/triggers/uart/UART_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kAsciiFlagsOffset = 113; // bit i: condition i is ASCII
constexpr int kBypassCountOffset = 118;
constexpr int kValuesAt = 3;
constexpr int kMasksAt = 35;

} // namespace

UART_TrigObj::UART_TrigObj(int ownerState, int index) : UART_TrigObj(ownerState, index, 0xC0) {
    installEditor(editorFactory());
}

UART_TrigObj::UART_TrigObj(int ownerState, int index, quint8 clearedByte0Bits)
    : cTrigObj(ownerState, index, KindCondition), m_clearedByte0Bits(clearedByte0Bits) {}

bool UART_TrigObj::encode(bool encode, TRIG* block) {
    quint8* r = conditionRecord(block, kUARTCondOffset, kUARTCondSize, kUARTCondCount);
    if (!r)
        return false;
    const int i = index();
    quint8* b = block->bytes();
    if (encode) {
        commitEditor();
        const int count = qBound(0, iDataCount, kUARTMaxItems);
        r[0] = quint8((r[0] & ~m_clearedByte0Bits & 0xFE) | (fRx ? 1 : 0));
        r[2] = quint8((r[2] & 0x60) | (fBypass ? 0x80 : 0) | (count & 31));
        r[1] = fBypass ? quint8(iBypassCount) : 0;
        for (int k = 0; k < kUARTMaxItems; ++k) {
            qToLittleEndian<quint16>(k < count ? usValue[k] : 0, r + kValuesAt + 2 * k);
            qToLittleEndian<quint16>(k < count ? usMask[k] : 0, r + kMasksAt + 2 * k);
        }
        setTrigBit(b[kAsciiFlagsOffset], i, !fHex);
        b[kBypassCountOffset + i] = quint8(iBypassCount);
        storeEnabledBit(block);
        return true;
    }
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
    loadEnabledBit(block);
    return true;
}
