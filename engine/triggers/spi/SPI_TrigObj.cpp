/*
 * Packs a condition's words into the two bit fields of its record and unpacks them again. Both
 * directions walk from the last used word back to the first, so they must place words at the same
 * bit positions. The direction and word count lie outside the record, in per-condition bytes of
 * the block, and loading also needs the block's shared word size to find the word borders.
 */
#include "engine/triggers/spi/SPI_TrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kDirectionOffset = 112;
constexpr int kWordCountOffset = 120;
constexpr int kLastBitAt = 1;
constexpr int kValuesAt = 3;
constexpr int kMasksAt = 19;
constexpr int kFieldBytes = kSPIFieldBits / 8;
constexpr quint16 kLastBitMask = 0x0FFF;
constexpr quint8 kMaxDirection = 3;

void setFieldBit(quint8* field, int e, bool on) {
    setTrigBit(field[e / 8], e % 8, on);
}

bool fieldBit(const quint8* field, int e) {
    return (field[e / 8] >> (e % 8)) & 1;
}
} // namespace

SPI_TrigObj::SPI_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kSPICondOffset, kSPICondSize, kSPICondCount}) {
    buildEditor();
}

// Words without a mask still count when a later one has one: masks {0xFF, 0, 0xFF} give 3.
int SPI_TrigObj::usedWords() const {
    for (int k = kSPIMaxWords; k > 0; --k)
        if (masks[k - 1] != 0)
            return k;
    return 0;
}

void SPI_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    const int ws = int(qMin<quint32>(wordSize, kSPIMaxWordSize));
    setTrigBit(r[0], 5, flags & ReferredToDelay);
    setTrigBit(r[0], 4, flags & DualData);
    setTrigBit(r[0], 3, flags & FixedOffset);
    const int n = usedWords();
    // Clears values and masks together, as the fields are adjacent; bits that no word covers must
    // not keep old contents.
    std::memset(r + kValuesAt, 0, 2 * kFieldBytes);
    // The last words are placed first; a word that does not fit whole
    // into the 128 bits is left out, and so are the words before it.
    int e = 0;
    // With three 8-bit words, word 3 takes bits 0-7, word 2 bits 8-15 and word 1 bits 16-23. With
    // five 32-bit words, words 5 to 2 fill the field and word 1 is left out.
    for (int k = n; k >= 1 && ws > 0 && e + ws <= kSPIFieldBits; --k, e += ws) {
        for (int j = 0; j < ws; ++j) {
            setFieldBit(r + kValuesAt, e + j, (values[k - 1] >> j) & 1);
            setFieldBit(r + kMasksAt, e + j, (masks[k - 1] >> j) & 1);
        }
    }
    quint16 lastBit = qFromLittleEndian<quint16>(r + kLastBitAt) & ~kLastBitMask;
    // Stores the position of the sequence's last bit, counted from the frame start: offset 2 with
    // three 8-bit words gives (2 + 3) * 8 - 1 = 39. The upper four bits of this u16 are kept.
    if (ws != 0 && (flags & FixedOffset) && n != 0)
        lastBit |= quint16(((int(offset) + n) * ws - 1) & kLastBitMask);
    qToLittleEndian<quint16>(lastBit, r + kLastBitAt);
    b[kDirectionOffset + i] = flags & DirectionMask;
    b[kWordCountOffset + i] = quint8(n);
}

void SPI_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // Blocks come from files: the direction reads as one of the four, the
    // word count as at most eight and the word size as at most 32 bits.
    flags = quint8(qMin<quint8>(b[kDirectionOffset + i] & DirectionMask, kMaxDirection) |
                   ((r[0] & 0x20) ? ReferredToDelay : 0) | ((r[0] & 0x10) ? DualData : 0) |
                   ((r[0] & 0x08) ? FixedOffset : 0));
    const int ws = qMin(b[kSPIWordSizeOffset] & 0x3F, kSPIMaxWordSize);
    wordSize = quint32(ws);
    const int n = qMin<int>(b[kWordCountOffset + i], kSPIMaxWords);
    std::memset(values, 0, sizeof values);
    std::memset(masks, 0, sizeof masks);
    int e = 0;
    for (int k = n; k >= 1 && ws > 0 && kSPIFieldBits - e >= ws; --k, e += ws) {
        for (int j = 0; j < ws; ++j) {
            values[k - 1] |= quint32(fieldBit(r + kValuesAt, e + j)) << j;
            masks[k - 1] |= quint32(fieldBit(r + kMasksAt, e + j)) << j;
        }
    }
    offset = 0;
    if (ws != 0 && (flags & FixedOffset) && n != 0) {
        // Reverses the sum in storeRecord: (39 + 1) / 8 - 3 = 2. A last bit too small for the word
        // count would give a negative offset, so it is bounded at 0.
        const int words = ((qFromLittleEndian<quint16>(r + kLastBitAt) & kLastBitMask) + 1) / ws - n;
        offset = quint16(qBound(0, words, int(kSPIMaxOffset)));
    }
}
