/*
 * Turns protocol words into I2C report records, one per transfer or per part of a long one.
 * handleWord stores the bytes with their NACK flags and keeps m_stat counting; a START, a STOP or
 * a full record makes it call emitRecord, which works out address, direction and data from the
 * stored bytes and hands the fields to deliver. The byte count is cleared only after that call, as
 * the record is built from it. beginI2CCapture has to run before the first word of a capture.
 */
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/i2c/cI2CStat.h"
#include "engine/pa/protocols/i2c/I2CWordFields.h"

namespace {
// value and mask apply to the byte shifted right by one; its R/W bit is tested apart, through rw.
struct AddressClass {
    int value;
    int mask;
    int rw; // -1 any
    const char* text;
};
// First matching row wins; the zero mask ends the list.
const AddressClass kClasses[] = {
    {0x00, 0x7F, 0, "general call address"},
    {0x00, 0x7F, 1, "START byte"},
    {0x01, 0x7F, -1, "CBUS address"},
    {0x02, 0x7F, -1, "reserved for different bus format"},
    {0x03, 0x7F, -1, "reserved for future purposes"},
    {0x04, 0x7C, -1, "Hs-mode master code"},
    {0x7C, 0x7C, 1, "device ID"},
    {0x78, 0x7C, -1, "10-bit slave addressing"},
    {0, 0, -1, " "},
};

// Class of every byte value, built once.
struct ClassTable {
    quint8 cls[256];
    ClassTable() {
        for (int b = 0; b < 256; ++b) {
            int i = 0;
            // The row position is the class number, so kI2CTenBitClass depends on the order of
            // kClasses. For 0xF2 the shifted byte is 0x79 and 0x79 & 0x7C is 0x78, so i stops at
            // 7; 0xA0 gives 0x50, matches no row and ends on the zero mask with 8.
            for (; kClasses[i].mask; ++i)
                if (((b >> 1) & kClasses[i].mask) == kClasses[i].value &&
                    (kClasses[i].rw < 0 || kClasses[i].rw == (b & 1)))
                    break;
            cls[b] = quint8(i);
        }
    }
};
const ClassTable kClassTable;

const char kViolationText[] = "Clock Stretching Position Violation";
const char kStretchText[] = "Clock Stretching";
const char kTimeoutText[] = "Clock Stretching Timeout";
const char kLegendText[] = "* = NACK";
const char kNoStartText[] = "No START";

const char* eventText(int code) {
    switch (code) {
    case I2CWord::kEventViolation:
        return kViolationText;
    case I2CWord::kEventStretch:
        return kStretchText;
    case I2CWord::kEventTimeout:
        return kTimeoutText;
    }
    return nullptr;
}

const char* const kFixedTexts[] = {
    kClasses[0].text, kClasses[1].text, kClasses[2].text, kClasses[3].text, kClasses[4].text,
    kClasses[5].text, kClasses[6].text, kClasses[7].text, kClasses[8].text, kViolationText,
    kStretchText,     kTimeoutText,     kLegendText,      kNoStartText,
};
} // namespace

const char* const* i2cFixedTexts(int* count) {
    if (count)
        *count = int(sizeof kFixedTexts / sizeof kFixedTexts[0]);
    return kFixedTexts;
}

int i2cAddressClass(quint8 byte) {
    return kClassTable.cls[byte];
}

const char* i2cAddressClassText(int cls) {
    return cls >= 0 && cls <= 8 ? kClasses[cls].text : kClasses[8].text;
}

// The destructor frees the two arrays but not param or stat, which must outlive the decoder's use
// of them.
cPAI2C_FWData::cPAI2C_FWData(PAProtocolInstance* owner, int columnCount, cI2CParam* param, cI2CStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat), m_bytes(new quint8[kMaxBytes]),
      m_nackFlags(new quint8[kMaxBytes]) {
    setI2CWordFields(this,
                     {&m_nack, &m_byte, &m_stop, &m_restart, &m_start, &m_byteValid, &m_event, &m_waveValue});
}

cPAI2C_FWData::~cPAI2C_FWData() {
    delete[] m_bytes;
    delete[] m_nackFlags;
}

int cPAI2C_FWData::modeWidth() const {
    const int mode = m_param->blob().addressMode;
    return mode == 2 ? 10 : mode == 1 ? 8 : 7;
}

// A capture can end inside a transfer, so the state carried from word to word is reset before the
// legend goes out.
void cPAI2C_FWData::beginI2CCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    I2CSettingsBlob& s = m_param->blob();
    if (m_owner && m_owner->mainColumns) {
        useMainColumns(PAReportColumns(i2cColumnTable(s.addressMode, true)));
        // The data-lost text goes to the last column of the layout shown.
        setColumnCount(m_owner->mainColumns->count());
    }
    s.header.layoutSelector = 32;
    m_inTransfer = m_restarted = m_stopSeen = m_noStart = false;
    m_tenBitRecord.store(false, std::memory_order_relaxed);
    m_tenBitSecondSeen = 0;
    m_savedTenBitAddress = -1;
    m_tenBitAddressTimesTwo = -1;
    m_continuation = false;
    m_continuationCount = 0;
    m_byteCount = 0;
    m_pendingEvent = 0;
    s.tenBitFlag = 0;
    m_savedFirstByte = -1;
    m_addressWidth = modeWidth();
    m_recordStartTime = 0;

    I2CRecordFields legend;
    legend.time = m_recordStartTime;
    legend.kind = 15;
    legend.info = kLegendText;
    deliver(legend);
    // The first transfer is the row after the legend, whatever rows came before.
    m_stat->statRecordNumber = int(mainRecordCount());
}

bool cPAI2C_FWData::handleWord() {
    // An event waits for the next record written, and a later one replaces it. As this runs before
    // the START check, an event in a START word goes to the transfer which that word closes, if it
    // has bytes.
    if (m_event >= I2CWord::kEventViolation && m_event <= I2CWord::kEventTimeout)
        m_pendingEvent = m_event;
    if (m_start | m_restart) {
        // Emitted before the flags below change, since the record still needs the old transfer's
        // m_restarted, m_noStart and m_continuation.
        if (m_byteCount > 0) {
            emitRecord();
            m_byteCount = 0;
        }
        // Nothing of the transfer that ends here carries into the next one;
        // only a repeated START keeps the 10-bit address written before it.
        m_inTransfer = true;
        m_stopSeen = false;
        m_noStart = false;
        m_savedFirstByte = -1;
        m_continuation = false;
        m_continuationCount = 0;
        m_restarted = m_restart != 0;
        // After a 10-bit write and a repeated START m_tenBitSecondSeen stays 1, so the byte after
        // the one-byte read address counts as data, not as a second address byte.
        if (!m_restarted) {
            m_tenBitSecondSeen = 0;
            m_tenBitAddressTimesTwo = -1;
            m_savedTenBitAddress = -1;
        }
        m_recordStartTime = m_runningTime;
        // A data-lost row carries the time of the transfer it cut into.
        m_packetStart = m_recordStartTime;
    }
    if (m_stop)
        m_stopSeen = true;
    if (Q_UNLIKELY(m_byteCount >= kMaxBytes)) {
        m_inTransfer = m_restarted = m_stopSeen = false;
        emitRecord();
        m_byteCount = 0;
        return false;
    }
    if (m_byteValid) {
        const quint8 byte = quint8(m_byte);
        const bool nack = m_nack != 0;
        // Split before the byte is counted, so that each record keeps the
        // ASCII text of its own bytes.
        if (Q_UNLIKELY(m_byteCount == (m_continuationCount == 0 ? kFirstSplit : kLaterSplit))) {
            // Later records of the transfer start with data, so its first byte is saved once, for
            // the R/W bit.
            if (m_savedFirstByte < 0)
                m_savedFirstByte = m_bytes[0];
            emitRecord();
            m_byteCount = 0;
            m_stat->resetAscii();
            ++m_continuationCount;
            m_recordStartTime = m_runningTime;
            m_packetStart = m_recordStartTime;
            m_continuation = true;
        }
        if (m_byteCount > 0) {
            // The second address byte is looked for only until it is found; otherwise a data byte
            // such as 0xF0 would turn the one after it into an address.
            if (m_addressWidth == 10 && m_tenBitSecondSeen == 0 && !m_continuation &&
                i2cAddressClass(m_previousByte) == kI2CTenBitClass) {
                // Bits 1 and 2 of the first byte become address bits 8 and 9: 0xF2 then 0x34 gives
                // 0x100 | 0x34 = 0x134, counted as 0x268.
                const int address = ((m_previousByte & 6) << 7) | byte;
                m_tenBitAddressTimesTwo = address * 2;
                m_stat->countAddress(quint16(address * 2), nack, 10);
                ++m_tenBitSecondSeen;
                m_stat->appendAscii(byte);
            } else {
                m_stat->appendAscii(byte);
                m_stat->countDataByte(byte, nack);
            }
        } else if (!m_continuation) {
            // Bytes without a START are still stored; a STOP does not close them, but the next
            // START or a split does.
            if (!m_inTransfer)
                m_noStart = true;
            // Set afresh, as the transfer before may have left the width at 10.
            m_addressWidth = modeWidth();
            if (i2cAddressClass(byte) == kI2CTenBitClass) {
                m_addressWidth = 10;
                if (m_inTransfer && m_restarted && m_tenBitAddressTimesTwo >= 0)
                    m_stat->countRestartAddress(quint16(m_tenBitAddressTimesTwo), byte, nack);
            } else {
                m_stat->countAddress(byte, nack, m_addressWidth);
            }
        } else {
            // First byte of a continuation record: data of the transfer.
            m_stat->appendAscii(byte);
            m_stat->countDataByte(byte, nack);
        }
        m_nackFlags[m_byteCount] = quint8(nack);
        m_bytes[m_byteCount] = byte;
        ++m_byteCount;
        m_previousByte = byte;
    }
    // Tested after the byte is stored, so a byte in the STOP word still belongs to this transfer.
    // A START and STOP with no byte between them leave no row.
    if (m_stopSeen && m_inTransfer) {
        if (m_byteCount > 0)
            m_stat->countTransferEnd();
        emitRecord();
        m_inTransfer = m_restarted = m_stopSeen = false;
        m_tenBitSecondSeen = 0;
        m_byteCount = 0;
        m_continuation = false;
        m_continuationCount = 0;
    }
    return true;
}

void cPAI2C_FWData::emitRecord() {
    // The pending event is kept here, so it shows in the next record that has bytes.
    if (m_byteCount <= 0)
        return;
    I2CRecordFields f;
    f.time = m_recordStartTime;
    f.kind = 15;
    int addressBytes = 0;
    int firstByte = m_bytes[0];
    if (m_continuation) {
        // A continuation sets no address or status and takes only its direction from the
        // transfer's first byte.
        firstByte = m_savedFirstByte >= 0 ? m_savedFirstByte : m_bytes[0];
    } else {
        f.status = m_noStart ? -1 : (m_restarted ? 1 : 0);
        I2CSettingsBlob& s = m_param->blob();
        s.tenBitFlag = 0;
        const int cls = i2cAddressClass(m_bytes[0]);
        m_tenBitRecord.store(false, std::memory_order_relaxed);
        const int mode = s.addressMode;
        if ((mode == 0 || mode == 2) && cls == kI2CTenBitClass) {
            if (!m_restarted) {
                // With a single byte stored only the upper two address bits are known: 0xF2 alone
                // gives 0x100, and the NACK flag is that of byte 0.
                m_savedTenBitAddress = ((m_bytes[0] & 6) << 7) | (m_byteCount > 1 ? m_bytes[1] : 0);
                f.addressNack = m_nackFlags[m_byteCount > 1 ? 1 : 0] != 0;
                addressBytes = m_byteCount > 1 ? 2 : 1;
            } else {
                f.addressNack = m_nackFlags[0] != 0;
                addressBytes = 1;
            }
            // A read after a repeated START with no 10-bit write before it
            // shows the address bits of its own byte.
            const int shown = m_savedTenBitAddress >= 0 ? m_savedTenBitAddress : ((m_bytes[0] & 6) << 7);
            f.address = shown & 0x3FF;
            f.addressDigits = 3;
            m_tenBitRecord.store(true, std::memory_order_relaxed);
            s.tenBitFlag = 1;
        } else {
            // 0xA1 shows as A1 in 8-bit mode and as 50 in the others.
            f.address = mode == 1 ? m_bytes[0] : (m_bytes[0] >> 1);
            f.addressDigits = mode == 2 ? 3 : 2;
            f.addressNack = m_nackFlags[0] != 0;
            addressBytes = 1;
        }
        f.info = i2cAddressClassText(cls);
    }
    const bool read = (firstByte & 1) != 0;
    f.rw = read ? 2 : 3;
    f.kind = read ? 2 : 3;
    const int dataCount = m_byteCount - addressBytes;
    if (dataCount > 0) {
        // The fields point into the decoder's own buffers, which later bytes overwrite, so a sink
        // has to copy what it keeps.
        f.data = m_bytes + addressBytes;
        f.nacks = m_nackFlags + addressBytes;
        f.dataCount = dataCount;
        f.ascii = m_stat->ascii();
        f.asciiLength = m_stat->asciiLength();
        if (addressBytes == 2 && f.asciiLength > 0) {
            ++f.ascii; // the second address byte is not data
            --f.asciiLength;
        }
    }
    if (m_noStart) {
        f.error = kNoStartText;
        f.kind = 0;
    }
    if (const char* text = eventText(m_pendingEvent)) {
        // A stretch replaces the address class text and leaves the kind alone; the other events
        // replace a "No START" text and set kind 0.
        if (m_pendingEvent == I2CWord::kEventStretch) {
            f.info = text;
        } else {
            f.error = text;
            f.kind = 0;
        }
    }
    m_pendingEvent = 0;
    deliver(f);
    m_stat->statRecordNumber = int(mainRecordCount());
}

void cPAI2C_FWData::deliver(const I2CRecordFields& f) {
    if (m_sink) {
        m_sink(m_sinkContext, f);
        return;
    }
    m_record.clearCells();
    buildI2CRecord(f, m_record);
    appendMainRecord(m_record);
}
