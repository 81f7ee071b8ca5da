/*
 * Groups the decoded bus items into transfers and writes result groups of three words that name
 * the field each byte belongs to. run stores data bytes until a repeated start or a stop, because
 * their meaning can depend on later bytes; classify then labels the bytes since the last start as
 * a descriptor, a write or a read. Addresses and starts go out as they come, which keeps the
 * results in bus order. A command matched in the custom formats selects a record, and its current
 * field is carried across a repeated start when the format says so.
 */
#include "plugins/hid_over_i2c/HidTransactions.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

#include <algorithm>

namespace hidi2c {

// The byte buffers get their full size once and do not grow; run checks m_count against
// kTransferBytes before it stores.
TransactionInterpreter::TransactionInterpreter()
    : m_start(kTransferBytes), m_read(kTransferBytes), m_value(kTransferBytes), m_ackPos(kTransferBytes),
      m_nack(kTransferBytes) {}

void TransactionInterpreter::reset() {
    m_count = 0;
    m_first = 0;
    m_extended = false;
    forgetRecord();
}

// A record of -1 means that no format applies; currentField then gives null and the bytes take
// their standard names.
void TransactionInterpreter::forgetRecord() {
    m_record = -1;
    m_field = 0;
    m_fieldBytes = 0;
    m_varBytes = 0;
}

const CustomFieldSpec* TransactionInterpreter::currentField() const {
    if (m_record < 0)
        return nullptr;
    const CustomFormatRecord& r = m_formats->records()[size_t(m_record)];
    // Null also once the record's fields are used up. The second test keeps the index inside the
    // fields array even if fieldCount is larger.
    return m_field < r.fieldCount && m_field < kFieldSlots ? &r.fields[m_field] : nullptr;
}

void TransactionInterpreter::nextField() {
    ++m_field;
    m_fieldBytes = 0;
}

void TransactionInterpreter::group(uint32_t w1, uint32_t w2, uint32_t w3, int64_t pos) {
    // Codes and positions grow by the same number of entries, so an index in one list fits the
    // other.
    uint32_t* c = m_outCodes->extend(3);
    c[0] = w1;
    c[1] = w2;
    c[2] = w3;
    int64_t* p = m_outPositions->extend(3);
    p[0] = pos;
    p[1] = pos;
    p[2] = pos;
}

void TransactionInterpreter::matchFormat() {
    forgetRecord();
    // The command's low byte comes first: 3F then 02 gives 0x023F. Its low four bits are F, so the
    // next byte is a report ID and must match too.
    const uint32_t command = uint32_t(m_value[3]) << 8 | m_value[2];
    m_extended = (m_value[2] & 0xF) == 0xF;
    const auto& records = m_formats->records();
    const size_t n = std::min(records.size(), size_t(kLookupRecords));
    for (size_t k = 0; k < n; ++k) {
        if (uint32_t(records[k].key) != command)
            continue;
        if (m_extended && (m_count <= 4 || records[k].reportId != int32_t(m_value[4])))
            continue;
        // The first match wins; a later record with the same key and report ID is not reached.
        m_record = int32_t(k);
        return;
    }
}

void TransactionInterpreter::fieldByte(int i, uint32_t kind, int field, bool end, bool variableByte) {
    uint32_t index = uint32_t(i);
    if (variableByte) {
        const bool bigEndian = currentField() && (currentField()->flags & kFieldBigEndian);
        // Counts up from 1 for big-endian, else down to 1. With 10 bytes and the last fixed byte
        // at index 5, bytes 6 to 9 get 4, 3, 2, 1. m_varBytes must already include this byte.
        index = bigEndian ? uint32_t(m_varBytes) : uint32_t(m_count - m_varBytes - m_anchor);
    }
    const uint32_t nack = m_nack[size_t(i)] ? kNackBit : 0;
    byteGroups(kind << 28 | uint32_t(field & 0xFF) << 20 | nack | (end ? kFieldEndBit : 0),
               (index & 0xFFFF) << 8, i);
}

void TransactionInterpreter::byteGroups(uint32_t w1, uint32_t w2, int i) {
    // The byte's group and its acknowledge's, six items in one step.
    const uint32_t ack = 0x10000000u | (m_nack[size_t(i)] ? 1u : 0u);
    uint32_t* c = m_outCodes->extend(6);
    c[0] = w1;
    c[1] = w2;
    c[2] = m_value[size_t(i)];
    c[3] = ack;
    c[4] = ack;
    c[5] = ack;
    const int64_t start = m_start[size_t(i)], ackAt = m_ackPos[size_t(i)];
    int64_t* p = m_outPositions->extend(6);
    p[0] = start;
    p[1] = start;
    p[2] = start;
    p[3] = ackAt;
    p[4] = ackAt;
    p[5] = ackAt;
}

// One byte of a matched format: false when the format has no field left.
bool TransactionInterpreter::recordByte(int i, uint32_t kind, bool variableEvery16) {
    const CustomFieldSpec* f = currentField();
    if (!f)
        return false;
    // A dummy field takes one byte and is marked as written data even in a read.
    if (f->flags & kFieldDummy) {
        m_anchor = i;
        nextField();
        fieldByte(i, kKindWriteData, kFieldDummyName, true, false);
    } else if (f->flags & kFieldVariable) {
        // A variable field stays current and takes the bytes that follow; only its end mark
        // repeats, after 16 bytes or after its length. With length 2 the 2nd and 4th bytes carry
        // it.
        ++m_fieldBytes;
        ++m_varBytes;
        const bool end = variableEvery16 ? m_fieldBytes > 15 : f->length <= m_fieldBytes;
        fieldByte(i, kind, f->nameIndex, end, true);
        if (end)
            m_fieldBytes = 0;
    } else {
        m_anchor = i;
        ++m_fieldBytes;
        const bool end = m_fieldBytes >= f->length;
        const int name = f->nameIndex;
        // The name is read before this step, since the byte still belongs to the field it
        // completes.
        if (end)
            nextField();
        fieldByte(i, kind, name, end, false);
    }
    return true;
}

void TransactionInterpreter::writeBytes(int h, bool atStop) {
    for (int i = h; i < m_count; ++i) {
        if (i == h) {
            m_varBytes = 0;
            fieldByte(i, kKindWriteData, kFieldCommandRegister, false, false);
        } else if (i == h + 1) {
            fieldByte(i, kKindWriteData, kFieldCommandRegister, true, false);
        } else if (i == h + 2) {
            fieldByte(i, kKindWriteData, kFieldCommand, false, false);
        } else if (i == h + 3) {
            // The command is complete with this byte, so the format can be looked up now, and the
            // bytes after it depend on the result.
            matchFormat();
            fieldByte(i, kKindWriteData, kFieldCommand, true, false);
        } else if (i == h + 4 && m_extended) {
            // recordByte writes the byte itself when it returns true; on false nothing has been
            // written, and the byte goes out as register data.
            fieldByte(i, kKindWriteData, kFieldReportId, true, false);
        } else if (m_record < 0 || !recordByte(i, kKindWriteData, !atStop)) {
            fieldByte(i, kKindWriteData, kFieldDataRegister, true, false);
        }
    }
}

void TransactionInterpreter::readBytes(int h, bool atStop) {
    int reportBytes = 0;
    for (int i = h; i < m_count; ++i) {
        // Without a format the first two bytes read are the length and the rest go in pairs, the
        // second byte of each ending it. At a stop a matched format describes the read from its
        // first byte.
        if ((m_record < 0 || !atStop) && i < h + 2)
            fieldByte(i, kKindReadData, kFieldLengthField, i == h + 1, false);
        else if (m_record < 0 || !recordByte(i, kKindReadData, false))
            fieldByte(i, kKindReadData, kFieldReportField, (reportBytes++ & 1) == 1, false);
    }
}

void TransactionInterpreter::classify(bool atStop) {
    const int h = m_first;
    // No byte has come since the last start, so there is nothing to label.
    if (h >= m_count)
        return;
    const auto b = [this](int k) { return m_value[size_t(k)]; };
    const auto r = [this](int k) { return m_read[size_t(k)] != 0; };
    bool descriptor = false, reportDescriptor = false;
    if (m_count >= 2) {
        // Register 0 0 is tested first and wins over the report descriptor test, which also
        // accepts a second byte of 0. A write of 20 00 followed by a read is a report descriptor.
        descriptor = b(0) == 0 && b(1) == 0 && !r(0) && !r(1);
        // Only this transfer's bytes decide: at a repeated start right after a
        // two-byte register write the read that follows is the descriptor.
        if (atStop)
            reportDescriptor = m_count >= 3 && b(1) == 0 && !r(0) && !r(1) && r(2);
        else if (!(b(0) == 0 && b(1) != 0))
            reportDescriptor = b(1) == 0 && (m_count >= 3 ? r(2) : !r(0) && !r(1));
    }
    if (descriptor || reportDescriptor) {
        for (int i = h; i < m_count; ++i) {
            const uint32_t nack = m_nack[size_t(i)] ? kNackBit : 0;
            const uint32_t w1 =
                descriptor ? (0x20000000u | nack | (i & 1 ? kFieldEndBit : 0)) : (0x30000000u | nack);
            byteGroups(w1, uint32_t(i & 0xFFFF) << 8, i);
        }
    } else if (!r(h)) {
        writeBytes(h, atStop);
    } else {
        readBytes(h, atStop);
    }
}

void TransactionInterpreter::run(const VQcUIntArray& codes, const VQcI64Array& positions, int64_t* next,
                                 const CustomFormats& formats, uint32_t mode, VQcUIntArray& outCodes,
                                 VQcI64Array& outPositions) {
    m_formats = &formats;
    m_outCodes = &outCodes;
    m_outPositions = &outPositions;
    // The newest item is left for the next call, so a stop is handled once another item has
    // followed it.
    const int64_t last = std::min(codes.count(), positions.count()) - 1;
    for (int64_t k = *next; k < last; ++k) {
        const uint32_t code = codes.at(k);
        const int64_t pos = positions.at(k);
        const uint8_t value = uint8_t(code & 0xFF);
        switch (kindOf(code)) {
        case kKindWriteData:
        case kKindReadData:
            if (m_count < kTransferBytes) {
                m_value[size_t(m_count)] = value;
                m_start[size_t(m_count)] = pos;
                m_read[size_t(m_count)] = kindOf(code) == kKindReadData;
            }
            break;
        case kKindDataAck:
            if (m_count < kTransferBytes) {
                m_ackPos[size_t(m_count)] = pos;
                m_nack[size_t(m_count)] = value != 0;
                // A byte counts only when its acknowledge arrives; without one, the next data byte
                // takes its place. Bytes beyond the buffer are dropped.
                ++m_count;
            }
            break;
        case kKindAddrAck:
        case kKindRw:
            group(code, code, code, pos);
            break;
        case kKindAddr10Second:
        case kKindAddr10First:
        case kKindAddr8:
        case kKindAddr7:
        case kKindIdle: {
            const CustomFieldSpec* f = (mode & kModeCustomFormat) ? currentField() : nullptr;
            // A format can name the address as one of its fields. It then uses up that field;
            // otherwise an address or idle item ends the match.
            if (f && (f->flags & kFieldSlaveAddress)) {
                group(kSlaveAddressWord, 0, value, pos);
                nextField();
            } else {
                forgetRecord();
                group(code, code, code, pos);
            }
            break;
        }
        case kKindStart:
            if (value == 0) {
                group(item(kKindStart), item(kKindStart), item(kKindStart), pos);
                m_count = 0;
                m_first = 0;
                m_extended = false;
                forgetRecord();
            } else {
                // The bytes so far must be labelled before the start is written and before m_first
                // moves, or they would be listed after it or skipped. m_count goes on, so the
                // register bytes stay at 0 and 1 for the read.
                classify(false);
                group(code, code, code, pos);
                m_first = m_count;
                const CustomFieldSpec* f = currentField();
                if (f && (f->flags & kFieldRepeatedStart))
                    nextField();
                else
                    forgetRecord();
            }
            break;
        case kKindStop:
            classify(true);
            group(item(kKindStop), item(kKindStop), item(kKindStop), pos);
            forgetRecord();
            m_count = 0;
            m_first = 0;
            break;
        default:
            break;
        }
    }
    // The caller's mark moves forward only, so no item is read twice, and a list with no new items
    // leaves it as it was.
    if (last > *next)
        *next = last;
}

} // namespace hidi2c
