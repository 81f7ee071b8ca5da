#include "engine/triggers/i2c/I2C_TrigObj.h"

#include "engine/triggers/TrigPattern.h"
#include "engine/triggers/TrigPatternText.h"

#include <cstring>

namespace {
// GUI thread.
cTrigObjEditorFactory g_editorFactory = nullptr;

// Host bytes of the editor, per condition.
constexpr int kModeOffset = 118;
constexpr int kOffsetOffset = 126;
constexpr int kDataAckValueOffset = 134;
constexpr int kDataAckMaskOffset = 142;
constexpr int kEnabledOffset = 231;

// Value and care bits of a pattern text of width bits, most significant first.
void readPattern(const char* text, int width, quint32* value, quint32* care) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    std::memset(p.bits, 'X', sizeof p.bits);
    p.bitCount = width;
    patternFromText(&p, text ? text : "", 0);
    *value = *care = 0;
    for (int i = 0; i < width; ++i) {
        *care = *care << 1 | (p.bits[i] != 'X');
        *value = *value << 1 | (p.bits[i] == '1');
    }
}

QByteArray patternText(quint32 value, quint32 care, int width) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    p.bitCount = width;
    for (int i = 0; i < width; ++i) {
        const int bit = width - 1 - i;
        p.bits[i] = !((care >> bit) & 1) ? 'X' : ((value >> bit) & 1) ? '1' : '0';
    }
    char text[72];
    patternToText(p, text, 16);
    return QByteArray(text);
}
} // namespace

void I2C_TrigObj::storeAddress(int mode, const char* text, int rw) {
    mode = qBound(0, mode, 2);
    quint32 value, care;
    readPattern(text, addressWidth(mode), &value, &care);
    i8Kind = mode == Mode10Bit ? 2 : 1;
    if (mode == Mode7Bit) {
        care = care << 1 | (rw != 0);
        value = value << 1 | (rw == 1);
    }
    for (int k = 0; k < 3; ++k) {
        i8AddrValue[k] = quint8(value >> (8 * k));
        i8AddrMask[k] = quint8(care >> (8 * k));
    }
    if (mode == Mode10Bit) {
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
    i8AckValue = ack == 2 ? 1 : 0;
    i8AckMask = ack != 0 ? 1 : 0;
}

void I2C_TrigObj::storeData(int j, const char* text, int ack) {
    if (j < 0 || j > 3)
        return;
    quint32 value, care;
    readPattern(text, 8, &value, &care);
    i8DataValue[j] = quint8(value);
    i8DataMask[j] = quint8(care);
    const quint8 bit = quint8(1u << (3 - j));
    i8DataAckValue = quint8(ack == 2 ? i8DataAckValue | bit : i8DataAckValue & ~bit);
    i8DataAckMask = quint8(ack != 0 ? i8DataAckMask | bit : i8DataAckMask & ~bit);
}

int I2C_TrigObj::loadAddress(QByteArray* text, int* rw) const {
    quint32 value = quint32(i8AddrValue[0]) | quint32(i8AddrValue[1]) << 8 | quint32(i8AddrValue[2]) << 16;
    quint32 care = quint32(i8AddrMask[0]) | quint32(i8AddrMask[1]) << 8 | quint32(i8AddrMask[2]) << 16;
    const auto rwOf = [&] { return !(care & 1) ? 0 : (value & 1) ? 1 : 2; };
    int mode = i8AddrMode;
    if (mode == Mode10Bit) {
        if (rw)
            *rw = rwOf();
        value = (value & 6) << 7 | ((value >> 8) & 0xFF);
        care = (care & 6) << 7 | ((care >> 8) & 0xFF);
    } else if (mode != Mode8Bit) {
        mode = Mode7Bit;
        if (rw)
            *rw = rwOf();
        value >>= 1;
        care >>= 1;
    }
    const int w = addressWidth(mode);
    if (text)
        *text = patternText(value, care, w);
    return mode;
}

QByteArray I2C_TrigObj::dataText(int j) const {
    return j >= 0 && j < 4 ? patternText(i8DataValue[j], i8DataMask[j], 8) : QByteArray("XXh");
}

int I2C_TrigObj::dataAckIndex(int j) const {
    if (j < 0 || j > 3 || !((i8DataAckMask >> (3 - j)) & 1))
        return 0;
    return 1 + ((i8DataAckValue >> (3 - j)) & 1);
}

void I2C_TrigObj::setEditorFactory(cTrigObjEditorFactory factory) {
    g_editorFactory = factory;
}

I2C_TrigObj::I2C_TrigObj(int ownerState, int index) : cTrigObj(ownerState, index, KindCondition) {
    if (g_editorFactory) {
        setEditor(g_editorFactory(this));
        if (cTrigObjEditor* e = editor())
            e->hideEditor();
    }
}

bool I2C_TrigObj::encode(bool encode, TRIG* block) {
    const int i = index();
    if (!block || i < 0 || i >= kI2CCondCount)
        return false;
    quint8* b = block->bytes();
    quint8* r = b + kI2CCondOffset + kI2CCondSize * i;
    if (encode) {
        if (editor())
            editor()->commitToOwner();
        r[0] = quint8((r[0] & 0x10) | (i8Kind & 3) | (fAddrEqual ? 0 : 4) | (fDataEqual ? 0 : 8));
        r[7] = quint8((r[7] & 0x88) | (i8AckMask & 7) << 4 | (i8AckValue & 7));
        quint8 ackValue = i8DataAckValue & 0x0F, ackMask = i8DataAckMask & 0x0F;
        std::memcpy(r + 1, i8AddrValue, 3);
        std::memcpy(r + 4, i8AddrMask, 3);
        quint8 value[4], mask[4];
        std::memcpy(value, i8DataValue, 4);
        std::memcpy(mask, i8DataMask, 4);
        // n: one more than the last data byte that carries a condition.
        int n = 0;
        for (int j = 0; j < 4; ++j)
            if (mask[j] || ((ackMask >> (3 - j)) & 1))
                n = j + 1;
        if (n >= 1 && n <= 3) {
            // The used bytes go to the end of the record's four.
            quint8 v[4] = {}, m[4] = {};
            std::memcpy(v + 4 - n, value, size_t(n));
            std::memcpy(m + 4 - n, mask, size_t(n));
            std::memcpy(value, v, 4);
            std::memcpy(mask, m, 4);
            ackValue = quint8(ackValue >> (4 - n));
            ackMask = quint8(ackMask >> (4 - n));
        }
        std::memcpy(r + 9, value, 4);
        std::memcpy(r + 13, mask, 4);
        r[17] = quint8(ackMask << 4 | ackValue);
        r[0] = quint8((r[0] & 0x7F) | (fFixedOffset ? 0x80 : 0));
        r[8] = quint8(qMin(255, int(i8Offset) + n)); // past 255 it stays there, unwrapped
        b[kModeOffset + i] = i8AddrMode;
        b[kOffsetOffset + i] = i8Offset;
        b[kDataAckValueOffset + i] = i8DataAckValue;
        b[kDataAckMaskOffset + i] = i8DataAckMask;
        b[kEnabledOffset] = quint8(isSet() ? b[kEnabledOffset] | (1u << i) : b[kEnabledOffset] & ~(1u << i));
        return true;
    }
    r[0] &= 0x9F;
    // Blocks come from files: a kind, mode or acknowledge field out of range
    // reads as the nearest value the editor can show.
    const int kind = r[0] & 3;
    i8Kind = quint8(kind == 0 ? 1 : kind == 3 ? 2 : kind);
    i8AckMask = quint8(qMin((r[7] >> 4) & 7, 1));
    i8AckValue = quint8(qMin(r[7] & 7, 1));
    fAddrEqual = !(r[0] & 4);
    fDataEqual = !(r[0] & 8);
    std::memcpy(i8AddrValue, r + 1, 3);
    std::memcpy(i8AddrMask, r + 4, 3);
    std::memcpy(i8DataValue, r + 9, 4);
    std::memcpy(i8DataMask, r + 13, 4);
    fFixedOffset = r[0] & 0x80;
    i8Offset = b[kOffsetOffset + i];
    i8AddrMode = quint8(qMin<int>(b[kModeOffset + i], Mode10Bit));
    i8DataAckValue = b[kDataAckValueOffset + i] & 0x0F;
    i8DataAckMask = b[kDataAckMaskOffset + i] & 0x0F;
    if (r[8] > i8Offset && r[8] - i8Offset <= 3) {
        const int n = r[8] - i8Offset;
        quint8 v[4] = {}, m[4] = {};
        std::memcpy(v, i8DataValue + 4 - n, size_t(n));
        std::memcpy(m, i8DataMask + 4 - n, size_t(n));
        std::memcpy(i8DataValue, v, 4);
        std::memcpy(i8DataMask, m, 4);
    }
    setSet((b[kEnabledOffset] >> i) & 1);
    return true;
}
