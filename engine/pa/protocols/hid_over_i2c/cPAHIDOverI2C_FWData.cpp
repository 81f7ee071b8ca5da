/*
 * Turns the I2C word stream into HID over I2C report records. Incoming bytes fill parallel stores
 * of values, NACK flags and times, and are counted in the statistics as they arrive. A STOP, or a
 * full store, ends the transaction. classify() then gives the bytes roles from their position, the
 * length fields and any repeated START, and emitRecord() walks those entries, joins byte pairs low
 * byte first and appends the records. The stores are emptied between transactions, while the last
 * kind and the last 10-bit address carry over, so beginHIDCapture() has to run before a capture's
 * first word.
 */
#include "engine/pa/protocols/hid_over_i2c/cPAHIDOverI2C_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/protocols/hid_over_i2c/HIDDescriptor.h"
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CStat.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"
#include "engine/pa/protocols/i2c/I2CWordFields.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kHsModeClass = 5;

// The descriptor's fields with the labels this side writes, made once from
// the vocabulary; the reserved field after them is 4 bytes wide here.
struct DescriptorField {
    char label[40];
    int bytes;
    const char* description; // a format over the value, or a fixed text
    bool withValue;
};
constexpr int kDescriptorFieldCount = kHIDDescriptorFieldCount + 1;
const DescriptorField* descriptorFields() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::array<DescriptorField, kDescriptorFieldCount> fields = [] {
        std::array<DescriptorField, kDescriptorFieldCount> a{};
        for (int i = 0; i < kHIDDescriptorFieldCount; ++i) {
            const HIDDescriptorField& v = kHIDDescriptorFields[i];
            // The doubled percent sign survives as a single one: a field named N gets the label
            // "N(%04X)", itself a format that descriptorByte() fills with the value later.
            snprintf(a[i].label, sizeof a[i].label, "%s(%%04X)", v.name);
            a[i].bytes = 2;
            a[i].description = v.description;
            a[i].withValue = v.withValue;
        }
        a[kHIDDescriptorFieldCount] = DescriptorField{"RESERVED(%08X)", 4, "RESERVED", false};
        return a;
    }();
    return fields.data();
}

const char* commandName(quint32 opcode) {
    // Opcode 14 is answered before the table is read; the mask keeps the index within 0-15.
    return opcode == 14 ? "VENDOR RESERVED" : kHIDCommandNames[opcode & 0xF];
}

// A cell text made on the stack: records hold Latin-1 texts, so no QString
// is built for the millions of field records of a capture.
struct Fmt {
    char b[96];
    int n;
    // The result points into this object's own buffer, so the Fmt must outlive its use. A
    // temporary passed straight to append() does, since it lives until the full expression ends.
    operator cPAHIDOverI2C_FWData::Text() const { return {b, n}; }
};

// "XXXX " of a 16-bit report word.
char* putPair(char* p, quint32 pair) {
    // Writes exactly five characters and no terminator; kReportTextCap reserves five for each byte
    // pair.
    p = pacell::putHex(p, pair, 4);
    *p++ = ' ';
    return p;
}
Fmt format(const char* f, quint32 v) {
    Fmt r;
    r.n = pacell::formatNumber(r.b, int(sizeof r.b), f, v);
    return r;
}

// A text built piece by piece into a Fmt, cut where snprintf into its
// buffer would cut it.
struct Line : Fmt {
    // The buffer stays uninitialised and no terminating zero is written, so n alone marks the end
    // of the text.
    Line() { n = 0; }
    // A literal: a copy of known length, made in place.
    template <int N> Line& text(const char (&s)[N]) {
        if (n + N - 1 < int(sizeof b)) {
            std::memcpy(b + n, s, size_t(N - 1));
            n += N - 1;
            return *this;
        }
        return put(s, N - 1);
    }
    // A null pointer adds nothing, so a missing name leaves a gap in the text.
    Line& text(const char* s) { return s ? put(s, int(std::strlen(s))) : *this; }
    // At most 8 digits: written in place while they fit.
    Line& hex(quint32 v, int digits) {
        // Room for 8 digits is required whatever the digits argument asks for. Near the end of the
        // buffer the number goes through t instead, and put() cuts it.
        if (n + 8 < int(sizeof b)) {
            n = int(pacell::putHex(b + n, v, digits) - b);
            return *this;
        }
        char t[8];
        return put(t, int(pacell::putHex(t, v, digits) - t));
    }
    Line& put(const char* s, int k) {
        // Keeps n at 95 or less, one below the buffer size. Once the line is full k becomes 0 and
        // later pieces are dropped.
        k = std::min(k, int(sizeof b) - 1 - n);
        std::memcpy(b + n, s, size_t(k));
        n += k;
        return *this;
    }
};
} // namespace

// The arrays are allocated once at full size and reused for each transaction, so storing a byte
// never allocates. An entry array of kMaxBytes is enough because classify() makes at most one
// entry per stored byte.
cPAHIDOverI2C_FWData::cPAHIDOverI2C_FWData(PAProtocolInstance* owner, int columnCount,
                                           cHIDOverI2CParam* param, cHIDOverI2CStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat), m_bytes(new quint8[kMaxBytes]),
      m_nackFlags(new quint8[kMaxBytes]), m_byteTimes(new quint64[kMaxBytes]),
      m_entries(new Entry[kMaxBytes]), m_reportText(new char[kReportTextCap]) {
    // The I2C word fields; bits 13-16 carry nothing here.
    setI2CWordFields(this,
                     {&m_nack, &m_byte, &m_stop, &m_restart, &m_start, &m_byteValid, nullptr, &m_waveValue});
}

// Only the five arrays are owned here; the param and stat objects are left to their owner.
cPAHIDOverI2C_FWData::~cPAHIDOverI2C_FWData() {
    delete[] m_bytes;
    delete[] m_nackFlags;
    delete[] m_byteTimes;
    delete[] m_entries;
    delete[] m_reportText;
}

void cPAHIDOverI2C_FWData::beginHIDCapture(int bytes, bool feedWaveform) {
    beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    HIDOverI2CSettingsBlob& s = m_param->blob();
    if (m_owner && m_owner->mainColumns) {
        // The layout depends on the address mode, so it is chosen anew for each capture, and the
        // column count is then taken from the layout now in use.
        useMainColumns(PAReportColumns(hidOverI2CColumnTable(s.addressMode)));
        setColumnCount(m_owner->mainColumns->count());
    }
    m_inTransfer = m_restarted = m_stopSeen = m_expectAddress = m_skipping = false;
    m_tenBitRecord = false;
    m_tenBitSecondSeen = 0;
    // -1 means that no 10-bit address has been seen. Both address values outlive a transaction and
    // are reset only here, so that an old capture's address can't show up in a new one.
    m_tenBitAddressTimesTwo = -1;
    m_savedTenBitAddress = -1;
    m_writeCount = m_readCount = m_segmentLength = 0;
    m_entryCount = 0;
    m_byteCount = 0;
    s.tenBitFlag = 0;
    // No earlier transaction exists yet. classify() reads this value to interpret a plain read
    // that follows a HID descriptor read.
    m_lastKind = -1;
}

// Forgets the stored bytes and the START/STOP state. m_lastKind, the saved 10-bit addresses and
// m_skipping are left alone because they have to span transactions.
void cPAHIDOverI2C_FWData::clearTransaction() {
    m_inTransfer = m_restarted = m_stopSeen = false;
    m_tenBitSecondSeen = 0;
    m_byteCount = m_writeCount = m_readCount = 0;
    m_entryCount = 0;
    m_segmentLength = 0;
}

bool cPAHIDOverI2C_FWData::handleOtherWord() {
    // The parts of one word are handled in a fixed order: START, STOP, byte, then the end of the
    // transaction. A byte carried by the STOP word is therefore stored before the transaction is
    // decoded.
    if (m_start | m_restart) {
        m_skipping = false;
        m_inTransfer = true;
        m_stopSeen = false;
        m_restarted = m_restart != 0;
        if (m_byteCount > 0) {
            if (!m_restarted) {
                // A START without a STOP before it: the transaction goes on.
                m_expectAddress = false;
            } else {
                if (i2cAddressClass(m_bytes[0]) == kHsModeClass) {
                    // The Hs-mode master code only switches the bus speed.
                    m_byteCount = m_writeCount = m_readCount = 0;
                } else {
                    // The next byte stored is the address after the repeated START, so its index
                    // is m_byteCount. Example: address and two register bytes give m_segmentLength
                    // 3 and m_writeCount 2. A 10-bit address takes one byte more off the write
                    // count.
                    m_segmentLength = m_byteCount;
                    m_writeCount = m_byteCount - (i2cAddressClass(m_bytes[0]) == kI2CTenBitClass ? 2 : 1);
                }
                // Also sends the next byte word through this method rather than the inline path of
                // handleWord(), so that it is counted as an address and not as data.
                m_expectAddress = true;
            }
        }
    }
    if (m_stop) {
        m_stopSeen = true;
        m_expectAddress = false;
        // Bytes no START opened belong to no transaction: they would
        // otherwise lead the next one.
        if (!m_inTransfer)
            clearTransaction();
    }
    bool kept = true;
    if (m_byteValid && !m_skipping) {
        // The byte that finds the store full is dropped. The records come first, then the note,
        // and only this word returns false; m_skipping then discards bytes until a START or the
        // end of a STOP word.
        if (Q_UNLIKELY(m_byteCount >= kMaxBytes)) {
            // Decode what the store holds and say where it was cut.
            if (m_inTransfer)
                finishTransaction();
            appendNote("Transaction longer than 65544 bytes: the rest is not decoded");
            clearTransaction();
            m_skipping = true;
            kept = false;
        } else {
            const quint8 byte = quint8(m_byte);
            const bool nack = m_nack != 0;
            const int mode = m_param->blob().addressMode;
            m_nackFlags[m_byteCount] = quint8(nack);
            if (m_byteCount > 0) {
                // The second byte of a 10-bit address completes it. Example: 0xF2 then 0x34 gives
                // (0xF2 & 6) << 7 = 0x100, joined with 0x34 to 0x134. The statistics take it
                // doubled, 0x268, with the width 10.
                if (mode == 2 && m_tenBitSecondSeen == 0 &&
                    i2cAddressClass(m_previousByte) == kI2CTenBitClass && m_byteCount == 1) {
                    const int address = ((m_previousByte & 6) << 7) | byte;
                    m_tenBitAddressTimesTwo = address * 2;
                    m_stat->countAddress(quint16(address * 2), nack, 10);
                    ++m_tenBitSecondSeen;
                    m_stat->countTransferByte();
                } else if (m_expectAddress) {
                    // After a repeated START only the first 10-bit address byte is sent again, so
                    // the full address is taken from the value remembered earlier.
                    if (mode == 2 && i2cAddressClass(byte) == kI2CTenBitClass && m_tenBitAddressTimesTwo >= 0)
                        m_stat->countRestartAddress(quint16(m_tenBitAddressTimesTwo), byte, nack);
                    else
                        m_stat->countAddress(byte, nack, 7);
                    m_expectAddress = false;
                } else {
                    m_stat->countDataByte(byte, nack);
                    m_stat->countTransferByte();
                }
            } else {
                // One byte can't identify a 10-bit device, so counting waits for the second byte.
                // The exception is an address following a repeated START, as after an Hs-mode
                // master code, when a full address is already known.
                if (mode == 2 && i2cAddressClass(byte) == kI2CTenBitClass) {
                    if (m_inTransfer && m_restarted && m_tenBitAddressTimesTwo >= 0)
                        m_stat->countRestartAddress(quint16(m_tenBitAddressTimesTwo), byte, nack);
                } else {
                    m_stat->countAddress(byte, nack, 7);
                }
                // The address after an Hs-mode master code is this byte.
                m_expectAddress = false;
            }
            m_byteTimes[m_byteCount] = m_runningTime;
            m_bytes[m_byteCount] = byte;
            ++m_byteCount;
            m_previousByte = byte;
        }
    }
    // clearTransaction() also drops m_inTransfer and m_stopSeen, so a transaction already closed
    // by the full-store branch isn't finished a second time here.
    if (m_stopSeen && m_inTransfer) {
        finishTransaction();
        clearTransaction();
    }
    // Done after the byte step, so a byte in the STOP word of a cut transaction is still skipped.
    if (m_stop)
        m_skipping = false;
    return kept;
}

void cPAHIDOverI2C_FWData::finishTransaction() {
    // For a 7-bit write followed by a read, the 2 stands for both address bytes: 34 stored bytes
    // with 2 written leave 30 read. classify() needs this count and m_writeCount, so it runs
    // afterwards. The transfer end is counted even when nothing could be decoded.
    m_readCount = m_byteCount - m_writeCount - 2;
    m_result = classify();
    m_stat->countTransferEnd();
    if (m_result != kNotDecoded)
        emitRecord();
}

void cPAHIDOverI2C_FWData::setEntry(int position, quint8 category, quint8 role, bool output) {
    // A segment length of 0 means that there was no repeated START, so no position is left out.
    if (position == m_segmentLength && m_segmentLength > 0)
        return; // the address byte after the repeated START
    m_entries[m_entryCount++] = {category, role, quint8(output), 0, position};
}

// Chooses the kind by testing the most specific shape first: two written bytes then a read, then a
// command, then an output report, then a plain read. Each test relies on the earlier ones having
// failed. On kNotDecoded m_lastKind keeps the previous kind.
int cPAHIDOverI2C_FWData::classify() {
    m_entryCount = 0;
    const int n = m_byteCount;
    if (n <= 0)
        return kNotDecoded;
    // Positions count from the first byte after the address; a 10-bit
    // address has a second address byte, which is not a field.
    const bool tenBit =
        m_param->blob().addressMode == 2 && i2cAddressClass(m_bytes[0]) == kI2CTenBitClass && n > 1;
    const int off = tenBit ? 1 : 0;
    const int nr = n - off; // bytes as a 7-bit transaction would hold them
    auto at = [this, off](int j) { return m_bytes[j + off]; };
    auto le = [&at](int j) { return int(at(j)) | int(at(j + 1)) << 8; };
    int result;
    // Two written bytes are a register address alone. Positions are then 0 address, 1-2 register,
    // 3 read address and 4 onwards data, which is why the loop passes over 3. The first four data
    // bytes tell a HID descriptor from a report descriptor.
    if (m_writeCount == 2 && m_readCount != 0) {
        if (nr < 7)
            return kNotDecoded;
        // Descriptor length 30, version 1.00.
        const bool hid = nr >= 8 && at(4) == 0x1E && at(5) == 0x00 && at(6) == 0x00 && at(7) == 0x01;
        const quint8 cat = hid ? kHidDesc : kReportDesc;
        for (int j = 1; j < nr; ++j)
            if (j != 3)
                setEntry(j + off, cat, j <= 2 ? kRegisterAddress : kReportData);
        result = hid ? kHidDescriptor : kReportDescriptor;
    } else if (m_restarted || (!(m_bytes[0] & 1) && (nr < 5 || le(3) != nr - 3))) {
        if (!m_restarted && nr < 4)
            return kNotDecoded;
        // The parity of the written count shows whether a report ID byte is there. Register,
        // command and data register make 6 bytes; with the ID they make 7. For 7, position 5 is
        // the ID, 6-7 the data register, 8 the read address (dropped by setEntry()), 9-10 the
        // length and 11 onwards the report.
        const int count = m_writeCount;
        for (int j = 1; j < nr; ++j) {
            quint8 role;
            if (j <= 2)
                role = kCommandRegister;
            else if (j <= 4)
                role = kCommandRole;
            else if (j == 5)
                role = (count & 1) ? kReportId : kDataRegister;
            else if (j <= count)
                role = kDataRegister;
            else if (j < count + 4)
                role = kLengthField;
            else
                role = kReportData;
            setEntry(j + off, kRequestCat, role);
        }
        result = kCommand;
    } else if (!(m_bytes[0] & 1)) {
        // An output report: its length field counts itself and the report,
        // that is every byte after the register.
        for (int j = 1; j < nr; ++j)
            setEntry(j + off, kRegisterCat,
                     j <= 2   ? kOutputRegister
                     : j <= 4 ? kLengthField
                              : kReportData,
                     true);
        result = kOutputReport;
    } else {
        if (nr < 2)
            return kNotDecoded;
        // An input report's length field counts itself and the report.
        const int length = nr >= 3 ? le(1) : -1;
        // In a plain read m_writeCount is still 0, so a length field of 0 passes as well as one
        // matching the bytes read. Example: 04 00 11 22 gives nr = 5 and length 4. Right after a
        // HID descriptor read the bytes are taken as plain request data instead.
        if (nr >= 3 && m_lastKind != kHidDescriptor && (length == m_writeCount || length == nr - 1)) {
            for (int j = 1; j < nr; ++j)
                setEntry(j + off, kRegisterCat, j <= 2 ? kLengthField : kReportData);
            result = kInputReport;
        } else {
            for (int j = 1; j < nr; ++j)
                setEntry(j + off, kRequestCat, kReportData);
            result = kRequest;
        }
    }
    m_lastKind = result;
    return result;
}

// Packs the address with the NACK flag of the chosen byte in bit 24. A first byte of 0x58 shows as
// 0x58 in 8-bit mode and as 0x2C in 7-bit mode. In 10-bit mode, without a second byte ever seen,
// only the two top address bits are known.
quint32 cPAHIDOverI2C_FWData::addressCell(int nackPosition) const {
    const int mode = m_param->blob().addressMode;
    const quint32 nack = nackPosition < m_byteCount ? m_nackFlags[nackPosition] : 0;
    quint32 address;
    if (mode == 2 && i2cAddressClass(m_bytes[0]) == kI2CTenBitClass)
        address = quint32(m_savedTenBitAddress >= 0 ? m_savedTenBitAddress : (m_bytes[0] & 6) << 7) & 0x3FF;
    else
        address = mode == 1 ? m_bytes[0] : quint32(m_bytes[0] >> 1);
    return address | nack << 24;
}

void cPAHIDOverI2C_FWData::setHeader(int status, quint32 address, int rw) {
    m_status = status;
    m_address = address;
    m_hasAddress = true;
    m_rw = rw;
}

// -1 and false make append() leave the cells unset; the header then stays empty until setHeader()
// is called again.
void cPAHIDOverI2C_FWData::clearHeader() {
    m_status = -1;
    m_hasAddress = false;
    m_rw = -1;
}

cPAHIDOverI2C_FWData::Text::Text(const char* s) : p(s), n(s ? int(std::strlen(s)) : 0) {}

void cPAHIDOverI2C_FWData::append(bool clearFirst, Text field, Text info, int position, quint8 kind) {
    if (clearFirst && m_recordsEmitted > 0)
        clearHeader();
    // Nearly every field record is longer than a record holds inside.
    m_record.cells.clearKeepingBlock();
    // A position outside the stored bytes, such as the -1 of appendNote(), falls back to the
    // running time.
    m_record.timestamp = position >= 0 && position < m_byteCount ? m_byteTimes[position] : m_runningTime;
    m_record.kind = kind != 0xFF ? kind : m_kind;
    if (m_status >= 0)
        m_record.cells.setInt(kHIDCellStatus, m_status);
    if (m_hasAddress)
        m_record.cells.setUInt(kHIDCellAddress, m_address);
    if (m_rw >= 0)
        m_record.cells.setInt(kHIDCellRW, m_rw);
    if (field.n > 0)
        m_record.cells.setLatin1(kHIDCellField, field.p, field.n);
    if (info.n > 0)
        m_record.cells.setLatin1(kHIDCellInfo, info.p, info.n);
    appendMainRecord(m_record);
    ++m_recordsEmitted;
}

void cPAHIDOverI2C_FWData::appendNote(const char* info) {
    // A note belongs to no address, so it must not inherit the header of the records before it.
    clearHeader();
    append(false, Text(), info, -1, 0);
    m_stat->statRecordNumber = int(mainRecordCount());
}

void cPAHIDOverI2C_FWData::descriptorByte(int position) {
    if (m_descIndex >= kDescriptorFieldCount)
        return; // bytes after the last field
    const DescriptorField& f = descriptorFields()[m_descIndex];
    // Bytes arrive low byte first: 1E then 00 builds 0x001E. The record is written on the field's
    // last byte and carries that byte's time.
    m_descValue |= quint32(m_bytes[position]) << (8 * m_descBytes);
    if (++m_descBytes < f.bytes)
        return;
    const quint32 v = m_descValue;
    // For field 12 the description gets only the low byte, while the label still shows the whole
    // value.
    const quint32 shown = m_descIndex == 12 ? (v & 0xFF) : v;
    Fmt text{};
    if (f.withValue)
        text = format(f.description, shown);
    // The first field of the read shows the read's header.
    const bool keep = m_readFlag;
    m_readFlag = false;
    append(!keep, format(f.label, v), f.withValue ? Text(text) : Text(f.description), position);
    ++m_descIndex;
    m_descBytes = 0;
    m_descValue = 0;
}

void cPAHIDOverI2C_FWData::reportDescriptorByte(int position) {
    static const char kInfo[] = "Report Descriptor";
    // The reader collects bytes until an item is complete. 05 01 is one item with one data byte,
    // so the record comes at the second byte.
    if (!m_items.feed(m_bytes[position]))
        return;
    const HIDItemReader::Item& item = m_items.item();
    Fmt field{};
    field.n = hidItemFieldText(item, HIDSpelling::Module, field.b, int(sizeof field.b));
    // An item without data bytes leaves m_readFlag set, so the flag waits for the first item that
    // has data.
    if (!item.longItem && item.dataBytes == 0) {
        append(true, field, kInfo, position);
        return;
    }
    const bool keep = m_readFlag;
    m_readFlag = false;
    append(!keep, field, kInfo, position);
}

void cPAHIDOverI2C_FWData::emitRecord() {
    if (m_byteCount <= 0 || m_result == kNotDecoded)
        return;
    const int cls = i2cAddressClass(m_bytes[0]);
    if (cls == kHsModeClass)
        return;
    HIDOverI2CSettingsBlob& s = m_param->blob();
    s.tenBitFlag = 0;
    m_tenBitRecord = false;
    m_recordsEmitted = 0;
    int addressNack = 0;
    if (s.addressMode == 2 && cls == kI2CTenBitClass) {
        // The whole transaction is stored, so its first two bytes always are
        // the address, whatever START came last.
        if (m_byteCount > 1)
            m_savedTenBitAddress = ((m_bytes[0] & 6) << 7) | m_bytes[1];
        // The acknowledge shown for a 10-bit address is that of its second byte when there is one.
        addressNack = m_byteCount > 1 ? 1 : 0;
        m_tenBitRecord = true;
        s.tenBitFlag = 1;
    }
    const bool read = (m_bytes[0] & 1) != 0;
    // Status 0 marks the opening START and 1 the part after a repeated START; the direction is 2
    // for a read and 3 for a write, and m_kind uses the same two values.
    setHeader(m_inTransfer ? 0 : -1, addressCell(addressNack), read ? 2 : 3);
    if (!m_inTransfer)
        m_status = -1;
    m_kind = read ? 2 : 3;
    m_readFlag = read;
    m_descIndex = m_descBytes = 0;
    m_descValue = 0;
    m_items.reset();
    m_reportTextLength = 0;

    int w = 0;
    int carry = 0;
    bool switched = false;
    bool registerData = false, requestData = false;
    int lastDataPosition = -1;
    for (int e = 0; e < m_entryCount; ++e) {
        const Entry& entry = m_entries[e];
        const int pos = entry.position;
        // setEntry() left out the read address itself, so the first entry beyond it triggers the
        // change. It happens once, and must precede the entry's own record so that record shows
        // the read's header.
        if (!switched && m_segmentLength > 0 && pos > m_segmentLength) {
            // The read after the repeated START.
            switched = true;
            const quint8 readAddress = m_bytes[m_segmentLength];
            // The mask removes the flag of the first address byte, and the flag of the read
            // address takes its place.
            quint32 cell = addressCell(0) & 0x3FF;
            cell |= quint32(m_nackFlags[m_segmentLength]) << 24;
            setHeader(1, cell, (readAddress & 1) ? 2 : 3);
            m_kind = (readAddress & 1) ? 2 : 3;
            m_readFlag = (readAddress & 1) != 0;
        }
        const quint8 byte = m_bytes[pos];
        if (entry.category == kHidDesc && entry.role == kReportData) {
            descriptorByte(pos);
            continue;
        }
        if (entry.category == kReportDesc && entry.role == kReportData) {
            reportDescriptorByte(pos);
            continue;
        }
        if (entry.category == kNoCategory) {
            clearHeader();
            continue;
        }
        // Handled before w is advanced: a single byte counted there would shift the pairing of all
        // later words.
        if (entry.role == kReportId) {
            append(false, Line().text("Report ID(").hex(byte, 2).text(")"), "Request", pos);
            continue;
        }
        ++w;
        // The first byte of a pair is only kept. The second completes the word as its high byte,
        // and its role and position decide the record.
        if (w & 1) {
            carry = byte;
            continue;
        }
        const quint32 pair = quint32(byte) << 8 | quint32(carry);
        switch (entry.category) {
        case kHidDesc:
            append(false, Line().text("HID Descriptor Address (").hex(pair, 4).text(")"), "HID Descriptor",
                   pos);
            break;
        case kReportDesc:
            append(false, Line().text("Report Descriptor Address (").hex(pair, 4).text(")"),
                   "Report Descriptor", pos);
            break;
        case kRequestCat:
            switch (entry.role) {
            case kCommandRegister:
                append(false, Line().text("Command Register(").hex(pair, 4).text(")"), "Request", pos);
                break;
            case kCommandRole:
                // Example: bytes 3E 02 give the pair 0x023E, that is opcode 2, report type 3 and
                // report ID E.
                append(true, Line().text("Command(").hex(pair, 4).text(")"),
                       Line()
                           .text("Op Code(")
                           .text(commandName((pair >> 8) & 0xF))
                           .text(");Report Type(")
                           .text(hidReportTypeName((pair >> 4) & 3, HIDSpelling::Module))
                           .text(");Report ID(")
                           .hex(pair & 0xF, 1)
                           .text("h)"),
                       pos);
                break;
            case kDataRegister:
                append(true, Line().text("Data Register(").hex(pair, 4).text(")"), "Request", pos);
                break;
            case kLengthField:
                append(false, Line().text("Length Field(").hex(pair, 4).text(")"), "Request", pos);
                clearHeader();
                break;
            default:
                // Report data is gathered over the whole transaction and written as one record
                // after the loop, with the time of its last complete pair.
                m_reportTextLength = int(putPair(m_reportText + m_reportTextLength, pair) - m_reportText);
                requestData = true;
                lastDataPosition = pos;
                break;
            }
            break;
        case kRegisterCat:
            switch (entry.role) {
            case kOutputRegister:
                append(false, Line().text("Output Register(").hex(pair, 4).text(")"), "Output Report", pos);
                break;
            case kLengthField:
                append(true, Line().text("Length Field(").hex(pair, 4).text(")"),
                       entry.output ? Text("Output Report") : Text("Input Report"), pos);
                break;
            default:
                m_reportTextLength = int(putPair(m_reportText + m_reportTextLength, pair) - m_reportText);
                registerData = true;
                lastDataPosition = pos;
                break;
            }
            break;
        }
    }
    if (registerData)
        append(true, Text(m_reportText, m_reportTextLength),
               m_readFlag ? Text("Input Report") : Text("Output Report"), lastDataPosition);
    else if (requestData)
        append(true, Text(m_reportText, m_reportTextLength), "Input Report", lastDataPosition);
    // Counted once for the transaction's records: nothing is counted while
    // they are written.
    m_stat->statRecordNumber = int(mainRecordCount());
}
