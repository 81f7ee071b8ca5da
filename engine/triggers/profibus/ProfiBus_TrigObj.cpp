/*
 * Moves one PROFIBUS condition between its fields and the trigger block, where it owns a record
 * (r) and one telegram-kind byte among the block's shared bytes (b). The setters fill the fields,
 * storeRecord writes them out and loadRecord reads them back with the kind, header count and data
 * length clamped. Storing merges into the old record, so bits that no field owns survive only if
 * the record still holds its earlier content.
 */
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"

#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <QtEndian>

namespace {
constexpr int kIndexOffset = 112;
constexpr int kHeaderValuesAt = 4;
constexpr int kHeaderMasksAt = 9;
constexpr int kDataOffsetAt = 14;
constexpr int kDataInfoAt = 15;
constexpr int kDataValuesAt = 16;
constexpr int kDataMasksAt = 24;
// The record keeps the fixed-offset flag in bit 7, while dataInfo keeps it in bit 4
// (kFixedOffset), so store and load translate the flag instead of copying the byte.
constexpr quint8 kRecordFixedOffset = 0x80;

// The telegram kinds with the header fields and data units a condition compares.
constexpr ProfiBusDelimiter trigDelimiter(int kind, quint8 headerFields, quint8 dataUnits) {
    return {kProfiBusStartDelimiters[kind].name, kProfiBusStartDelimiters[kind].byte, headerFields, dataUnits};
}
// The position in this table is the kind stored in the block, so the order must match the
// Delimiter enum.
constexpr ProfiBusDelimiter kDelimiters[ProfiBus_TrigObj::kDelimiterCount] = {
    trigDelimiter(0, 3, 0), trigDelimiter(1, 5, 8), trigDelimiter(2, 3, 8), trigDelimiter(3, 2, 0),
    trigDelimiter(4, 0, 0),
};

// Five header bytes: the low four as a u32, the fifth after them.
void putHeader(quint8* at, quint64 v) {
    // Header field k lands in byte k: 0x0504030201 is stored as 01 02 03 04 05.
    qToLittleEndian<quint32>(quint32(v), at);
    at[4] = quint8(v >> 32);
}
quint64 getHeader(const quint8* at) {
    // The fifth byte is widened before the shift, because shifting a 32-bit int by 32 is
    // undefined.
    return quint64(qFromLittleEndian<quint32>(at)) | quint64(at[4]) << 32;
}
} // namespace

ProfiBus_TrigObj::ProfiBus_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kProfiBusCondOffset, kProfiBusCondSize, kProfiBusCondCount}) {
    buildEditor();
}

const ProfiBusDelimiter& ProfiBus_TrigObj::delimiter(int index) {
    return kDelimiters[index >= 0 && index < kDelimiterCount ? index : SD1];
}

void ProfiBus_TrigObj::setStartDelimiter(int index) {
    const ProfiBusDelimiter& d = delimiter(index);
    // Taken from the entry found, not from the argument, so index, byte and field count agree
    // after the fallback: index 9 stores 0.
    sdIndex = quint8(&d - kDelimiters);
    sdByte = d.sdByte;
    headerCount = d.headerFields;
}

void ProfiBus_TrigObj::setDataPattern(const quint8 values[kProfiBusDataUnits],
                                      const quint8 masks[kProfiBusDataUnits], quint8 offset,
                                      bool fixedOffset) {
    int length = 0;
    for (int k = 0; k < kProfiBusDataUnits; ++k) {
        dataValues[k] = values[k];
        dataMasks[k] = masks[k];
        // Units without care bits before the last compared one still count: masks on units 0 and 3
        // alone give length 4.
        if (masks[k])
            length = k + 1;
    }
    dataOffset = offset;
    dataInfo = quint8(length | (fixedOffset ? kFixedOffset : 0));
}

void ProfiBus_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    r[1] = sdByte;
    r[2] = ffByte;
    r[3] = quint8((r[3] & 0xF8) | (headerCount & 0x07));
    putHeader(r + kHeaderValuesAt, headerValues);
    putHeader(r + kHeaderMasksAt, headerMasks);
    r[kDataOffsetAt] = dataOffset;
    // Bits 4-6 of the record byte are carried. With those clear, length 4 at a fixed offset is
    // stored as 0x84.
    r[kDataInfoAt] = quint8((r[kDataInfoAt] & 0x70) | (dataInfo & kDataLengthMask) |
                            ((dataInfo & kFixedOffset) ? kRecordFixedOffset : 0));
    for (int k = 0; k < kProfiBusDataUnits; ++k) {
        r[kDataValuesAt + k] = dataValues[k];
        r[kDataMasksAt + k] = dataMasks[k];
    }
    b[kIndexOffset + i] = sdIndex;
}

void ProfiBus_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // Blocks come from files: an unknown kind reads as SD1, and counts and
    // lengths stay within what the record can hold.
    sdIndex = b[kIndexOffset + i] < kDelimiterCount ? b[kIndexOffset + i] : quint8(SD1);
    // Byte and header count come from the record, not from the kind table, so they can differ from
    // what delimiter(sdIndex) gives.
    sdByte = r[1];
    ffByte = r[2];
    // Three bits can hold up to 7, but there are five header fields, so 7 reads as 5.
    headerCount = quint8(qMin(r[3] & 0x07, kProfiBusHeaderFields));
    headerValues = getHeader(r + kHeaderValuesAt);
    headerMasks = getHeader(r + kHeaderMasksAt);
    dataOffset = r[kDataOffsetAt];
    dataInfo = quint8(qMin(r[kDataInfoAt] & kDataLengthMask, kProfiBusDataUnits) |
                      ((r[kDataInfoAt] & kRecordFixedOffset) ? kFixedOffset : 0));
    for (int k = 0; k < kProfiBusDataUnits; ++k) {
        dataValues[k] = r[kDataValuesAt + k];
        dataMasks[k] = r[kDataMasksAt + k];
    }
}
