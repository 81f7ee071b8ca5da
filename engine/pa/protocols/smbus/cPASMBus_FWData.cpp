/*
 * Turns instrument words into report records. beginCapture() resets the packet state, then
 * processWord() or decodeWords() passes each word to handleWord(), which collects bytes in m_bytes
 * and m_nack until a START, a repeated START or a STOP ends the packet. emitRecord() then fills
 * the cells by the packet's shape, and finishCapture() writes a packet still open at the end. The
 * byte counts, the PEC run and the last battery command and SPD offset outlive a repeated START,
 * so a read half is judged together with its write half.
 */
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"
#include "engine/pa/protocols/smbus/SMBusText.h"
#include "engine/pa/protocols/smbus/SmartBattery.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"
#include "engine/pa/protocols/i2c/I2CWordFields.h"

#include <QVarLengthArray>

#include <cstring>

namespace {
// The ASCII cell: the packet's text from start, its last trim characters
// left out, as asciiSlice() gives it, without a QString per record.
void setAsciiCell(PARecordCells& c, const cSMBusStat& stat, int start, int trim) {
    // With 6 characters, start 2 and trim 1, end is 5 and three characters are shown. A negative
    // trim counts as 0, and a start beyond end gives an empty cell, not a negative length.
    const int end = qMax(0, stat.asciiLength() - (trim > 0 ? trim : 0));
    const bool inside = start >= 0 && start <= end;
    c.setLatin1(kSMBusCellAscii, inside ? stat.asciiText() + start : "", inside ? end - start : 0);
}

// The reserved-address row of every address byte and each row's text
// length, worked out once instead of a table walk and a strlen per record.
struct ReservedLookup {
    quint8 row[256];
    int length[kReservedAddressCount];
};

const ReservedLookup& reservedLookup() {
    static const ReservedLookup table = [] {
        ReservedLookup t{};
        for (int b = 0; b < 256; ++b)
            t.row[b] = quint8(reservedAddressClass(quint8(b)));
        for (int k = 0; k < kReservedAddressCount; ++k)
            t.length[k] = int(std::strlen(reservedAddresses[k].description));
        return t;
    }();
    return table;
}
} // namespace

cPASMBus_FWData::cPASMBus_FWData(PAProtocolInstance* owner, int columnCount, cSMBusParam* param,
                                 cSMBusStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    setI2CWordFields(this, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &m_waveValue});
}

cPASMBus_FWData::~cPASMBus_FWData() = default;

void cPASMBus_FWData::beginCapture(int bytes, bool waveformFeed) {
    // A capture left open is closed first, so its last packet is written before the state below is
    // reset.
    if (m_started)
        finishCapture();
    m_param->normalize();
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, waveformFeed && m_sampleStore);
    m_started = true;
    m_stat->setRecordLink(int(mainRecordCount()));
    m_inPacket = m_startedByRepeatedStart = m_stopSeen = false;
    m_byteCount = 0;
    m_pec = SMBusPecRun();
    m_lastBatteryCommand = m_lastSpdOffset = -1;
    m_pecError = false;
    m_writeCount = m_readCount = 0;
    m_spdPrevious = 0;
    m_spd = SpdDecodeContext();
    m_eventCode = 0;
    m_pendingText.clear();
}

// A second call returns at once, as m_started is already false. A packet still open here is
// written without a PEC check, which only step 6 of handleWord() makes.
void cPASMBus_FWData::finishCapture() {
    if (!m_started)
        return;
    if (m_byteCount > 0) {
        m_stat->countPacketEnd();
        emitRecord();
        m_byteCount = 0;
    }
    runWordHook();
    m_pec.bytes = 0;
    m_stat->clearCounters();
    m_started = false;
}

// For a packet that overran the buffer. Unlike endPacket() it also forgets the battery command and
// SPD offset, so no later read is decoded by a discarded packet. With m_inPacket false, the bytes
// that follow are ignored until the next START.
void cPASMBus_FWData::dropPacket() {
    m_stat->clearAscii();
    m_inPacket = m_startedByRepeatedStart = m_stopSeen = false;
    m_byteCount = m_writeCount = m_readCount = m_pec.bytes = 0;
    m_lastBatteryCommand = m_lastSpdOffset = -1;
}

// Runs after the record is written. The battery command and SPD offset stay, so a read in a later
// packet can still be decoded by them.
void cPASMBus_FWData::endPacket() {
    m_inPacket = m_startedByRepeatedStart = m_stopSeen = false;
    m_byteCount = m_writeCount = m_readCount = m_pec.bytes = 0;
}

void cPASMBus_FWData::processWord() {
    handleWord();
}

void cPASMBus_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

// One word may pass several of these tests, so their order matters: the old packet is written
// before the new one opens, an event is noted before the record that shows it, and a byte is
// stored before the STOP that ends its packet.
Q_ALWAYS_INLINE void cPASMBus_FWData::handleWord() {
    const SMBusWordFields f(m_word);
    const bool pec = m_param->blob().pecCheck != 0;
    // 1. A START or repeated START ends the open packet and opens the next.
    if (f.start || f.repeatedStart) {
        // emitRecord() reads the start time and flags of the old packet, so it must run before
        // they are overwritten below.
        if (m_byteCount > 0) {
            m_stat->countPacketEnd();
            emitRecord();
            m_byteCount = 0;
        }
        m_inPacket = true;
        m_stopSeen = false;
        // Mostly empty: no call into the text class per packet.
        if (!m_pendingText.isEmpty())
            m_pendingText.clear();
        m_startedByRepeatedStart = f.repeatedStart != 0;
        m_packetStart = m_runningTime;
        // Only a plain START begins new counts. After a repeated START the write half stays
        // counted: address and command, then a read address and two data bytes, end as 2 writes
        // and 3 reads, and the PEC run goes on across both halves.
        if (f.start) {
            m_writeCount = m_readCount = 0;
            m_pec.bytes = 0;
        }
    }
    // 2.
    if (f.stop && m_inPacket)
        m_stopSeen = true;
    // 3. Events: PEC ones only once a PEC byte can have come.
    if (f.event != 0 && ((pec && m_byteCount >= 2) || (f.event >= 12 && f.event <= 14))) {
        // The first text of a packet is kept, while a later event still replaces the code. Codes
        // from 15 up set no text.
        m_eventCode = f.event;
        if (f.event < 15 && m_pendingText.isEmpty())
            m_pendingText = smbusEventName(f.event).toLatin1();
    }
    // 4. The packet buffer is full: only a new packet may follow.
    if (m_byteCount >= kMaxPacketBytes) {
        // A word without a START came after byte 1024, so the packet gives no record. One of
        // exactly 1024 bytes is still written when its STOP comes with the last byte or a START
        // follows.
        dropPacket();
        return;
    }
    // 5.
    if (f.byteValid && m_inPacket) {
        smbusTakeByte(m_bytes, m_nack, m_byteCount, quint8(f.byte), f.nack, *m_stat, pec ? &m_pec : nullptr);
        if (m_bytes[0] & 1)
            ++m_readCount;
        else
            ++m_writeCount;
    }
    // 6. The STOP: check the PEC and write the packet.
    if (m_stopSeen && m_inPacket) {
        if (pec && m_byteCount >= 2) {
            // The CRC of every byte but the last equals the last.
            const quint8 expected = m_pec.bytes >= 2 ? m_pec.beforeLast : 0;
            m_pecError = m_pec.bytes < 1 || expected != m_pec.last;
            if (m_pecError && m_pendingText.isEmpty())
                m_pendingText = smbusEventName(1).toLatin1();
        }
        m_stat->countPacketEnd();
        emitRecord();
        endPacket();
    }
}

void cPASMBus_FWData::append(PAReportRecord& r) {
    appendMainRecord(r);
    m_stat->setRecordLink(int(mainRecordCount()));
}

void cPASMBus_FWData::setData(PAReportRecord& r, int from, int n) {
    if (n <= 0 || from < 0 || from + n > m_byteCount) {
        r.cells.setNull(kSMBusCellData);
        return;
    }
    setRawBytesPairCell(r.cells, kSMBusCellData, m_bytes + from, m_nack + from, n);
}

// Decodes by the remembered command and offset, which is how a read gets its meaning from the
// write before it. emitRecord() updates them first when the packet has its own command byte.
void cPASMBus_FWData::formatTexts(bool battery, bool spd, int n, int index, QByteArray* batteryText,
                                  QByteArray* spdText) {
    // Lengths beyond the packet are cut to it; the formatters refuse the rest.
    if (index >= 0 && index < m_byteCount)
        n = qMin(n, m_byteCount - index);
    else
        n = 0;
    // The formatters read ints: widened here, for the few packets they see.
    if (battery || spd)
        for (int i = 0; i < m_byteCount; ++i)
            m_values[i] = m_bytes[i];
    if (battery)
        formatSmartBatteryValue(nullptr, m_lastBatteryCommand, m_values, n, index, batteryText);
    if (spd) {
        // The decoder sees the first data byte of the record before; this record's byte takes its
        // place only after the call.
        m_spd.previous = m_spdPrevious;
        formatSpdValue(&m_spd, m_lastSpdOffset, m_values, n, index, spdText);
        if (index >= 0 && index < m_byteCount)
            m_spdPrevious = m_values[index];
    }
}

void cPASMBus_FWData::emitRecord() {
    const int bc = m_byteCount;
    if (bc == 0)
        return;
    const SMBusSettingsBlob& s = m_param->blob();
    const int pec = s.pecCheck ? 1 : 0;
    const int mode = s.addressMode == 1 ? 1 : 0;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    r.report = 0;
    auto& c = r.cells;

    // 2.
    c.setInt(kSMBusCellStatus, m_startedByRepeatedStart ? 1 : 0);
    const ReservedLookup& reserved = reservedLookup();
    const int addressClass = reserved.row[m_bytes[0]];
    quint32 address = mode == 1 ? m_bytes[0] : quint32(m_bytes[0] >> 1);
    if (m_nack[0])
        address |= kSMBusAddressNack;
    c.setUInt(kSMBusCellAddress, address);
    // 3.
    const int w = m_writeCount, rd = m_readCount;
    // Address, command and one data byte make w 3, or 4 with a checked PEC byte; address, one byte
    // and PEC also make 3 and count as having no command. The second form is a two-byte write
    // without a STOP, as before a repeated START.
    bool commandShape = !m_startedByRepeatedStart &&
                        ((bc - pec + 1 > 2 && w - pec > 2) || (w == 2 && rd == 0 && !m_stopSeen));
    // 4.
    const bool read = m_bytes[0] & 1;
    if (read) {
        c.setInt(kSMBusCellRW, 2);
        r.kind = 2;
        commandShape = false;
    } else {
        c.setInt(kSMBusCellRW, 3);
        r.kind = 3;
    }
    // 5.
    bool errorShown = false, infoShown = false;
    // Events 12 and 14 fill Error and set kind 0, event 13 fills Information. Clearing the code
    // keeps the next record from showing it again.
    if (m_eventCode == 12 || m_eventCode == 14) {
        r.kind = 0;
        smbusSetTextCell(r, kSMBusCellError, m_pendingText);
        errorShown = true;
        m_eventCode = 0;
    } else if (m_eventCode == 13) {
        smbusSetTextCell(r, kSMBusCellInfo, m_pendingText);
        infoShown = true;
        m_eventCode = 0;
    }
    // 6.
    const int address7 = m_bytes[0] >> 1;
    const bool isBattery = address7 == kSmartBatteryAddress;
    const bool isSpd = (address7 & 0x70) == 0x50;
    QByteArray batteryText, spdText;
    // 7.
    const bool unterminated = w > 4 && rd == 0 && !m_stopSeen;
    // The shortest block write has address, command, count and two data bytes, 5 in w. The
    // shortest block read has address, count and two data bytes, 4 in rd, after a two-byte write.
    // A checked PEC byte is taken off first.
    bool isBlock =
        (w - pec > 4 && rd == 0) || (w == 2 && rd - pec > 3) || (w > 4 && rd - pec > 3) || unterminated;
    if (!read && !commandShape)
        isBlock = false;
    // A first data byte that cannot be the count of the bytes after it (nor
    // of those before an unchecked PEC byte) makes no block: without PEC
    // checking a word with a PEC byte has the length of a block, and taking
    // its low byte for a count would drop it. The fixed-length forms keep
    // their count-less data as they are.
    if (isBlock && !unterminated) {
        const int countAt = commandShape ? 2 : 1;
        // n runs from the count byte to the last data byte. Address, command, count 3 and three
        // data bytes give n 4, and the count equals n - 1. The word 0x1234 with an unchecked PEC
        // byte gives n 3; its low byte 0x34 is neither 2 nor 1, so it is no block.
        const int n = bc - pec - countAt;
        const int count = bc > countAt ? m_bytes[countAt] : -1;
        if (count >= 0 && count != n - 1 && !(pec == 0 && count == n - 2) && n != 4 && n != 8)
            isBlock = false;
    }

    if (bc <= 1) {
        // 8. A quick command: address only.
        for (int cell : {kSMBusCellCommand, kSMBusCellData, kSMBusCellAscii, kSMBusCellPec, kSMBusCellError,
                         kSMBusCellInfo})
            c.setNull(cell);
        append(r);
        return;
    }
    bool fixedLength = false;
    if (!read && commandShape) {
        // 9. Command, then data.
        char hex[2];
        pacell::putHex(hex, m_bytes[1], 2);
        const char* name = nullptr;
        if (isBattery) {
            m_lastBatteryCommand = m_bytes[1];
            name = m_bytes[1] < kSmartBatteryCommandCount ? smartBatteryCommands[m_bytes[1]].name : "Unknown";
        } else if (isSpd) {
            m_lastSpdOffset = m_bytes[1];
            name = spdByteNameText(m_bytes[1]);
        }
        if (isBattery || isSpd) {
            // "name (XX)" on the stack: no text buffer per record.
            const int length = name ? int(std::strlen(name)) : 0;
            // Five characters go beside the name: a space, two parentheses and two digits.
            // cSMBusFilter reads the code back from the digits before the closing parenthesis, so
            // this ending must stay as it is.
            QVarLengthArray<char, 128> command(length + 5);
            char* p = command.data();
            if (length)
                std::memcpy(p, name, size_t(length));
            p += length;
            *p++ = ' ';
            *p++ = '(';
            *p++ = hex[0];
            *p++ = hex[1];
            *p++ = ')';
            c.setLatin1(kSMBusCellCommand, command.data(), int(p - command.data()));
        } else {
            c.setLatin1(kSMBusCellCommand, hex, 2);
        }
        if (isBlock) {
            // A count that matches gets its own cell, and Data starts after it. With no match and
            // n at 4 or 8, the bytes are taken as a value without a count, so Data starts where
            // the count would have been.
            const int n = bc - pec - 2;
            if (m_bytes[2] == n - 1)
                c.setInt(kSMBusCellByteCount, m_bytes[2]);
            else if (n == 4 || n == 8)
                fixedLength = true;
            if (unterminated) {
                setData(r, 3, bc - 3);
                formatTexts(isBattery, isSpd, bc - 3, 3, &batteryText, &spdText);
                // Positions in the ASCII text run one behind those in m_bytes, so 2 here goes with
                // data from byte 3.
                setAsciiCell(c, *m_stat, 2, 0);
            } else {
                if (fixedLength)
                    setData(r, 2, bc - pec - 2);
                else
                    setData(r, 3, bc - pec - 3);
                formatTexts(isBattery, isSpd, bc - pec - 3, 3, &batteryText, &spdText);
                setAsciiCell(c, *m_stat, 2, pec);
            }
        } else {
            c.setNull(kSMBusCellByteCount);
            if (bc > 2) {
                // With PEC checking on, this leaves out the last byte even if no STOP came; step
                // 11 then writes the cell again. For address, command and two data bytes before a
                // repeated START, one byte is written here and both there.
                setData(r, 2, bc - pec - 2);
                formatTexts(isBattery, isSpd, bc - pec - 2, 2, &batteryText, &spdText);
                setAsciiCell(c, *m_stat, 1, m_stopSeen ? pec : 0);
            } else {
                c.setNull(kSMBusCellData);
                c.setNull(kSMBusCellAscii);
            }
        }
    } else {
        // 10. No command byte.
        c.setNull(kSMBusCellCommand);
        if (isBlock) {
            const int n = bc - pec - 1;
            if (m_bytes[1] == n - 1)
                c.setInt(kSMBusCellByteCount, m_bytes[1]);
            else if (n == 4 || n == 8)
                fixedLength = true;
            if (bc > 2) {
                if (fixedLength)
                    setData(r, 1, bc - pec - 1);
                else
                    setData(r, 2, bc - pec - 2);
                formatTexts(isBattery, isSpd, bc - pec - 2, 2, &batteryText, &spdText);
                setAsciiCell(c, *m_stat, 1, pec);
            }
        } else {
            c.setNull(kSMBusCellByteCount);
            setData(r, 1, bc - pec - 1);
            // The text is decoded by the command of an earlier write, which is then forgotten. A
            // later read does not reuse it, and step 12 keeps the flags of a word read here in one
            // record.
            formatTexts(isBattery, isSpd, bc - pec - 1, 1, &batteryText, &spdText);
            if (isBattery)
                m_lastBatteryCommand = -1;
            setAsciiCell(c, *m_stat, 0, m_stopSeen ? pec : 0);
        }
    }
    // 11. The PEC byte.
    if (pec && bc >= 2) {
        if (m_pecError || m_stopSeen) {
            char p[3];
            char* end = pacell::putHex(p, m_bytes[bc - 1], 2);
            if (m_nack[bc - 1])
                *end++ = '*';
            c.setLatin1(kSMBusCellPec, p, int(end - p));
            smbusSetTextCell(r, kSMBusCellError, m_pendingText);
            if (!m_pendingText.isEmpty())
                r.kind = 0;
            m_pecError = false;
        } else if (!unterminated && bc > 2) {
            // Ended by a repeated START: no PEC byte to leave out.
            setData(r, 2, bc - 2);
            batteryText.clear();
            spdText.clear();
            formatTexts(isBattery, isSpd, bc - pec - 2, 2, &batteryText, &spdText);
        }
    } else {
        c.setNull(kSMBusCellPec);
        if (!errorShown)
            c.setNull(kSMBusCellError);
    }
    // 12. Information; a written bit-flag word gives one record per flag.
    if (isBattery && !batteryText.isEmpty()) {
        if (m_lastBatteryCommand == 0x03 || m_lastBatteryCommand == 0x16) {
            const QList<QByteArray> words = batteryText.split(' ');
            bool first = true;
            for (const QByteArray& word : words) {
                if (word.isEmpty())
                    continue;
                if (first) {
                    smbusSetTextCell(r, kSMBusCellInfo, word);
                    append(r);
                    first = false;
                    // The same record is used for every flag, so the packet's cells are emptied
                    // once and later records carry the flag in Information.
                    for (int cell : {kSMBusCellStatus, kSMBusCellAddress, kSMBusCellRW, kSMBusCellCommand,
                                     kSMBusCellData, kSMBusCellAscii, kSMBusCellPec, kSMBusCellError})
                        c.setNull(cell);
                    continue;
                }
                smbusSetTextCell(r, kSMBusCellInfo, word);
                append(r);
            }
            // A text of spaces alone yields no word; the packet still gets one record.
            if (first)
                append(r);
            return;
        }
        smbusSetTextCell(r, kSMBusCellInfo, batteryText);
    } else if (isSpd && !spdText.isEmpty()) {
        smbusSetTextCell(r, kSMBusCellInfo, spdText);
    } else if (!infoShown) {
        // Reached only when neither a decoded text nor event 13 supplied the Information text.
        r.cells.setLatin1(kSMBusCellInfo, reservedAddresses[addressClass].description,
                          reserved.length[addressClass]);
    }
    // 13.
    append(r);
}
