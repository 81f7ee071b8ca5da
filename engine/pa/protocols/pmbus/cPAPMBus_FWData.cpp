/*
 * Turns captured device words into PMBus records. startCapture resets the state, then handleWord
 * collects the bytes and not-acknowledged flags of one frame until a START, a repeated START or
 * flushFrame closes it, and emitRecord fills the cells from them. The last command and the
 * VOUT_MODE values outlive a frame, so a read after a repeated START is decoded with the command
 * of the write before it. flushFrame does nothing unless startCapture came first.
 */
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "engine/pa/protocols/pmbus/cPMBusStat.h"
#include "engine/pa/protocols/i2c/I2CWordFields.h"

#include <cstdio>
#include <cstring>

namespace {
// "NAME (XX)" of every command, made once: records take them without
// formatting.
struct CommandText {
    // Holds a name of up to 42 characters plus " (XX)" and the terminator. snprintf returns the
    // untruncated length, so a longer name would make length run past the text.
    char text[48];
    int length;
};
const CommandText& commandText(quint8 code) {
    static const struct Table {
        CommandText t[256];
        Table() {
            for (int i = 0; i < 256; ++i)
                t[i].length =
                    std::snprintf(t[i].text, sizeof t[i].text, "%s (%02X)", pmbusCommandName(unsigned(i)), i);
        }
    } table;
    return table.t[code];
}

} // namespace

cPAPMBus_FWData::cPAPMBus_FWData(PAProtocolInstance* owner, int columnCount, cPMBusParam* param,
                                 cPMBusStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    setI2CWordFields(this, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &m_waveValue});
}

cPAPMBus_FWData::~cPAPMBus_FWData() = default;

// A capture still open is flushed first, so its last frame becomes a record before the state is
// reset.
void cPAPMBus_FWData::startCapture(int bytes, bool waveformFeed) {
    if (m_started)
        flushFrame();
    m_param->normalize();
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, waveformFeed && m_sampleStore);
    m_started = true;
    m_stat->setRecordLink(int(mainRecordCount()));
    m_inFrame = m_restartFrame = m_stopSeen = false;
    m_byteCount = 0;
    m_pec = SMBusPecRun();
    m_pecError = false;
    m_event = 0;
    m_errorText.clear();
    // -1 means not seen yet: without a command, data is stored as a plain pair, and an unseen mode
    // or exponent goes into the cell as 0xFF.
    m_command = m_voutMode = m_voutExponent = -1;
    m_endStart = true;
    m_endRestart = false;
}

// Needs the CRC run to have taken the frame's last byte already. A run without bytes counts as
// failed, and an event text already set is kept in place of the PEC text.
void cPAPMBus_FWData::checkPec() {
    // The last byte of the transaction is the CRC of every byte before it.
    m_pecError = m_pec.bytes < 1 || m_pec.beforeLast != m_pec.last;
    if (m_pecError && m_errorText.isEmpty())
        m_errorText = kPMBusPecErrorText;
}

// The byte count is cleared only after emitRecord, which still needs it. The command and VOUT_MODE
// values are left alone for the next frame.
void cPAPMBus_FWData::endFrame() {
    m_stat->countFrameEnd();
    emitRecord();
    m_inFrame = m_restartFrame = m_stopSeen = false;
    m_byteCount = 0;
}

// No START follows the last frame, so the end of the capture is treated as one and the final byte
// is checked as PEC when the check is on. Clearing m_started makes a second call harmless to the
// records.
void cPAPMBus_FWData::flushFrame() {
    if (!m_started)
        return;
    runWordHook();
    if (m_byteCount > 0) {
        m_endStart = true;
        m_endRestart = m_repeatedStart != 0;
        if (m_param->blob().pecCheck)
            checkPec();
        endFrame();
    }
    m_pec.bytes = 0;
    m_stat->clearCounters();
    m_started = false;
}

// The order of the steps matters: a word can carry both a START and a byte, and closing the old
// frame first puts that byte into the new one.
Q_ALWAYS_INLINE void cPAPMBus_FWData::handleWord() {
    const SMBusWordFields f(m_word);
    // The capture's end closes the last frame as this word's marks say.
    m_repeatedStart = f.repeatedStart;
    const bool pec = m_param->blob().pecCheck != 0;
    // 1. A START or repeated START ends the pending frame and opens the next.
    if (f.start || f.repeatedStart) {
        // Marks without any byte since the last frame leave no record. PEC is checked only at a
        // START, because a repeated START continues the transaction and its PEC byte is still to
        // come.
        if (m_byteCount > 0) {
            m_endStart = f.start != 0;
            m_endRestart = f.repeatedStart != 0;
            if (f.start && pec)
                checkPec();
            endFrame();
        }
        // A START begins a new transaction: nothing of the last one, not
        // even of a dropped frame, counts into its PEC or its events. After
        // a repeated START the transaction's PEC goes on.
        if (f.start)
            m_pec.bytes = 0;
        m_event = 0;
        m_inFrame = true;
        m_stopSeen = false;
        if (!m_errorText.isEmpty())
            m_errorText.clear();
        m_restartFrame = f.repeatedStart != 0;
        m_packetStart = m_runningTime;
    }
    // 2.
    if (f.stop && m_inFrame)
        m_stopSeen = true;
    // 3. Events: PEC ones only once a PEC byte can have come.
    if (f.event != 0 && ((pec && m_byteCount >= 2) || (f.event >= 12 && f.event <= 14))) {
        // The code is that of the latest event, while the text stays that of the first until the
        // next frame opens.
        m_event = f.event;
        if (m_errorText.isEmpty())
            m_errorText = smbusEventName(f.event).toLatin1();
    }
    // 4. A full frame is dropped: its byte is lost.
    if (m_byteCount >= kMaxFrameBytes) {
        // A START in this same word has already emitted the frame and zeroed the count, so only a
        // frame still open is dropped. Testing before the byte is taken keeps the index inside the
        // arrays.
        m_inFrame = m_restartFrame = m_stopSeen = false;
        m_byteCount = 0;
        m_pec.bytes = 0;
        return;
    }
    // 5.
    if (!f.byteValid)
        return;
    // 6.-9.
    smbusTakeByte(m_bytes, m_nack, m_byteCount, quint8(f.byte), f.nack, *m_stat, pec ? &m_pec : nullptr);
}

void cPAPMBus_FWData::processWord() {
    handleWord();
}

void cPAPMBus_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

// Builds the cell in m_cell. Example: after VOUT_MODE 0x17, two bytes of command 0x8B give 3, 8B,
// 0, 17, 2, 2, the two bytes and their two flags, 10 bytes in all.
void cPAPMBus_FWData::commandDataCell(PAReportRecord& record, const quint8* bytes, const quint8* ackFlags,
                                      int n, quint8 command) {
    n = qBound(0, n, kMaxFrameBytes);
    if (command == 0x20 && n > 0) {
        // Bits 5 and 6 are the mode, the low five bits the raw exponent. A mode other than 0
        // leaves the earlier exponent standing. Later 0x21 and 0x8B cells carry these values, so
        // captures must be decoded in order.
        m_voutMode = (bytes[0] >> 5) & 3;
        if (m_voutMode == 0)
            m_voutExponent = bytes[0] & 0x1F;
    }
    quint8* c = m_cell;
    c[0] = kPMBusCellTag;
    c[1] = command;
    if (command == 0x21 || command == 0x8B) {
        c[2] = quint8(m_voutMode);
        c[3] = quint8(m_voutExponent);
    } else {
        c[2] = command;
        c[3] = quint8(n >> 8);
    }
    c[4] = quint8(n & 0xFF);
    c[5] = 2; // the plain pair encoding follows
    std::memcpy(c + kPMBusCellDataOffset, bytes, size_t(n));
    std::memcpy(c + kPMBusCellDataOffset + n, ackFlags, size_t(n));
    record.cells.setBytes(kPMBusCellData, c, kPMBusCellDataOffset + 2 * n);
}

// Fills the one reused record from the frame's bytes and appends it. Byte 0 is the address with
// the read bit; in a write, byte 1 is the command.
void cPAPMBus_FWData::emitRecord() {
    const int n = m_byteCount;
    if (n == 0)
        return;
    const PMBusSettingsBlob& s = m_param->blob();
    // 1 when the last byte is a PEC, which must then stay out of the data and the ASCII text; a
    // frame ended by a repeated START has none.
    const int ps = (s.pecCheck ? 1 : 0) * (m_endStart ? 1 : 0);
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.report = 0;
    auto& c = r.cells;

    // 1.
    c.setInt(kPMBusCellStatus, m_restartFrame ? 1 : 0);
    // Mode 1 shows the byte as sent, with its read bit; otherwise 0xB4 is shown as 0x5A.
    quint32 address = s.addressMode == 1 ? m_bytes[0] : quint32(m_bytes[0] >> 1);
    if (m_nack[0])
        address |= kPMBusAddressNack;
    c.setUInt(kPMBusCellAddress, address);
    const bool read = m_bytes[0] & 1;
    c.setInt(kPMBusCellRW, read ? 2 : 3);
    r.kind = read ? 2 : 3;
    // 2.
    bool errorShown = false, infoShown = false;
    // Events 12 and 14 are errors and turn the record's kind to 0; 13 is only information and
    // keeps the read or write kind.
    if (m_event == 12 || m_event == 14) {
        r.kind = 0;
        smbusSetTextCell(r, kPMBusCellError, m_errorText);
        errorShown = true;
        m_event = 0;
    } else if (m_event == 13) {
        smbusSetTextCell(r, kPMBusCellInfo, m_errorText);
        infoShown = true;
        m_event = 0;
    }
    if (n <= 1) {
        // 3. The address alone.
        for (int cell = kPMBusCellExtended; cell <= kPMBusCellInfo; ++cell)
            c.setNull(cell);
    } else {
        // 4.
        int offset = 1;
        bool extended = false;
        if (!read) {
            // FE or FF is a prefix only if a further byte follows: with address, FE, 05 and data,
            // 05 is the extended code and the data starts at byte 3.
            extended = n >= 3 && (m_bytes[1] == 0xFE || m_bytes[1] == 0xFF);
            if (extended)
                c.setInt(kPMBusCellExtended, m_bytes[2]);
            else
                c.setNull(kPMBusCellExtended);
            const CommandText& command = commandText(m_bytes[1]);
            c.setLatin1(kPMBusCellCommand, command.text, command.length);
            // Kept for the reads that follow, which carry no command byte of their own.
            m_command = m_bytes[1];
            offset = extended ? 3 : 2;
        } else {
            c.setNull(kPMBusCellExtended);
            c.setNull(kPMBusCellCommand);
        }
        // 5.
        const int count = n - ps - offset;
        if (count <= 0)
            c.setNull(kPMBusCellData);
        else if (m_command < 0)
            setRawBytesPairCell(c, kPMBusCellData, m_bytes + offset, m_nack + offset, count);
        else
            commandDataCell(r, m_bytes + offset, m_nack + offset, count, quint8(m_command));
        // 6.
        const int asciiLength = m_stat->asciiLength() - ps - (m_endRestart ? 1 : 0);
        if (asciiLength <= 0)
            c.setNull(kPMBusCellAscii);
        else
            c.setLatin1(kPMBusCellAscii, m_stat->asciiText(), asciiLength);
        // 7.
        if (ps == 1 && n > 2 && (m_stopSeen || (m_restartFrame && !extended))) {
            // "XX", "XX*" when not acknowledged: one per record, so no printf.
            static const char kHex[] = "0123456789ABCDEF";
            // Not terminated: the length passed below, 2 or 3, decides whether the star is
            // included.
            const char pecText[3] = {kHex[m_bytes[n - 1] >> 4], kHex[m_bytes[n - 1] & 0xF], '*'};
            c.setLatin1(kPMBusCellPec, pecText, m_nack[n - 1] ? 3 : 2);
            smbusSetTextCell(r, kPMBusCellError, m_errorText);
            if (!m_errorText.isEmpty())
                r.kind = 0;
            c.setNull(kPMBusCellInfo);
        } else {
            // 8.
            c.setNull(kPMBusCellPec);
            // Step 2 may have filled these cells already, and the flags keep its text from being
            // erased.
            if (!errorShown)
                c.setNull(kPMBusCellError);
            if (!infoShown)
                c.setNull(kPMBusCellInfo);
        }
    }
    m_pecError = false;
    // 9.
    appendMainRecord(r);
    // Taken after the append, so the statistics link counts the record just added.
    m_stat->setRecordLink(int(mainRecordCount()));
}
