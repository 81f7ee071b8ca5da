#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/can/CANNames.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"

#include <cstring>

namespace {
// Buffer index from which each assembly step runs: base and extended frames.
// Step 1 (extended identifier) never runs for base frames.
constexpr int kNever = 1 << 30;
const int kBaseSteps[8] = {1, kNever, 3, 4, 4, 4, 4, 1};
const int kExtSteps[8] = {1, 4, 5, 6, 6, 6, 6, 1};

const int kFdLengths[8] = {8, 12, 16, 20, 24, 32, 48, 64};
// Stuff count by the 3-bit Gray code the instrument sends.
const quint16 kStuffCount[8] = {0, 1, 3, 2, 7, 6, 4, 5};

constexpr int kStepDone = 8;
} // namespace

// name, format, value type, width, stretch
const PAColumnInfo kCANColumns[] = {
    kPATimestampColumn,        {10, 9, "Frame Types", 120, false},
    {11, 2, "ID", 100, false}, {1, 3, "DLC", 50, false},
    {3, 4, "Data", 300, true}, {14, 2, "CRC", 80, false},
    {11, 3, "ACK", 30, false}, {2, 1, "Error", 200, false},
    paInformationColumn(200),  {},
};

const int kCANColumnOrder[6] = {5, 0, 1, 2, 3, 4};

cPACAN_FWData::cPACAN_FWData(PAProtocolInstance* owner, int columnCount, cCANParam* param, cCANStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat), m_thresholds(kBaseSteps) {
    // handleWord cuts the other fields (byte 0..7, end 8, start 9, byte
    // valid 10, event 11..14) with constant shifts; the table keeps only the
    // levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 12}, {nullptr, 0, 0}};
    setWordFields(fields);
    m_buffer[0] = 0;
    m_data[0] = 1;
}

cPACAN_FWData::~cPACAN_FWData() = default;

int cPACAN_FWData::frameLength(quint8 dlc, bool fd) {
    if (fd && (dlc & 8))
        return kFdLengths[dlc & 7];
    return dlc & 0x0F;
}

void cPACAN_FWData::initCapture(int bytes, bool logSamples) {
    // Without a sample store there is nothing to feed.
    beginCapture(bytes, logSamples && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    m_inFrame = m_endSeen = false;
    m_step = kStepDone;
    m_fd = 0;
    m_identifier = 0;
    m_buffer[0] = 0;
    // A frame left open by the previous capture is not carried into this one.
    m_count = 0;
    m_pendingBytes = 0;
    m_stat->countError(0);
}

void cPACAN_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
    flushDataBytes();
}

Q_ALWAYS_INLINE bool cPACAN_FWData::handleWord() {
    const quint32 w = m_word;
    const int event = int(w >> 11 & 15u);
    if (w & (1u << 9)) {
        if (m_count) {
            emitRecord();
            m_count = 0;
        }
        m_inFrame = true;
        m_endSeen = false;
        m_frameEvent = 0;
        m_error = nullptr;
        m_crcBytes = 0;
        m_crc = 0;
        m_thresholds = kBaseSteps;
        m_ack = 0;
        m_step = 0;
        m_ide = 0;
        m_kindKnown = m_idKnown = m_specialCounted = false;
        m_packetStart = m_runningTime;
    }
    if ((w & (1u << 8)) && m_inFrame)
        m_endSeen = true;
    if (event && m_inFrame) {
        m_frameEvent = quint8(event);
        if (event < kCANOverloadEvent && !m_error) {
            m_error = canErrorNames[event];
            m_stat->countError(event);
        }
    }
    if (Q_UNLIKELY(m_count >= kMaxFrameBytes)) {
        // The buffer is full: the frame is dropped without a record.
        flushDataBytes();
        m_inFrame = m_endSeen = false;
        m_count = 0;
        return false;
    }
    if (m_inFrame && (w & (1u << 10))) {
        const quint8 byte = quint8(w);
        m_buffer[m_count] = byte;
        // A data byte before the field's last one only lands: the step
        // runs from its threshold on, which every byte after the control
        // field has passed.
        if (m_step == 3 && m_fieldIndex + 1 < m_dataLength) {
            m_data[1 + m_fieldIndex++] = byte;
            ++m_pendingBytes;
        } else if (m_step < kStepDone && m_count >= m_thresholds[m_step]) {
            runStep(byte);
        }
        ++m_count;
    }
    if (m_endSeen && m_inFrame) {
        emitRecord();
        m_inFrame = m_endSeen = false;
        m_count = 0;
    }
    return true;
}

void cPACAN_FWData::processWord() {
    handleWord();
}

void cPACAN_FWData::countPendingBytes() {
    m_stat->countDataBytes(int(m_identifier), m_kind, m_pendingBytes);
    m_pendingBytes = 0;
}

void cPACAN_FWData::startFdCrc() {
    m_crcLength = m_dataLength <= 16 ? 17 : 21;
    m_crcBits = 0;
    m_crcBytes = 0;
    m_step = m_param->isIsoCrc() ? 5 : 6;
}

void cPACAN_FWData::runStep(quint8 byte) {
    switch (m_step) {
    case 0: // identifier
        if (m_frameEvent == kCANOverloadEvent || m_frameEvent == kCANErrorFrameEvent) {
            m_kind = m_frameEvent - 4;
            m_kindKnown = true;
            if (!m_specialCounted) {
                m_stat->countFrame(m_kind, 0);
                m_specialCounted = true;
            }
            m_fd = 0;
            return; // step 0 again for every further byte
        }
        m_ide = byte & 1;
        m_identifier = ((quint32(m_buffer[0]) << 6) | (byte >> 2)) & 0x7FF;
        m_fd = 0;
        if (m_ide) {
            m_thresholds = kExtSteps;
            m_step = 1;
        } else {
            m_rtr = (byte >> 1) & 1;
            m_kind = m_rtr ? kCANRemote : kCANData;
            m_kindKnown = m_idKnown = true;
            m_step = 2;
            m_stat->countFrame(m_kind, int(m_identifier));
        }
        return;
    case 1: // extended identifier
        m_identifier =
            (m_identifier << 18) | (quint32(m_buffer[2]) << 10) | (quint32(m_buffer[3]) << 2) | (byte >> 3);
        m_rtr = (byte >> 2) & 1;
        m_kind = m_rtr ? kCANRemoteExt : kCANDataExt;
        m_kindKnown = m_idKnown = true;
        m_stat->countFrame(m_kind, int(m_identifier));
        m_step = 2;
        return;
    case 2: { // control field
        quint8 dlc;
        if (extendedKind()) {
            m_fd = m_buffer[4] & 1;
            dlc = byte; // b5
        } else {
            m_fd = m_buffer[2] & 1;
            dlc = byte; // b3
        }
        m_dataLength = frameLength(dlc, m_fd != 0);
        m_fieldIndex = 0;
        const bool remote = m_kind == kCANRemote || m_kind == kCANRemoteExt;
        if (remote || m_dataLength == 0) {
            // An FD frame without data still ends in the FD CRC field.
            if (m_fd && !remote)
                startFdCrc();
            else
                m_step = 4;
        } else {
            m_step = 3;
        }
        return;
    }
    case 3: // data
        if (m_fieldIndex < m_dataLength) {
            m_data[1 + m_fieldIndex] = byte;
            ++m_fieldIndex;
            ++m_pendingBytes;
        }
        if (m_fieldIndex >= m_dataLength) {
            flushDataBytes();
            if (m_fd)
                startFdCrc();
            else
                m_step = 4;
            m_crcBytes = 0;
        }
        return;
    case 4: // classic CRC: 15 bits and the delimiter
        m_crc = (m_crc << 8) | byte;
        ++m_fieldIndex;
        if (++m_crcBytes >= 2) {
            m_crc >>= 1;
            m_step = 7;
        }
        return;
    case 5: // stuff count: Gray code in bits 3..1, parity in bit 0
        m_stuffCount = kStuffCount[(byte >> 1) & 7];
        m_crcBits = 0;
        ++m_fieldIndex;
        m_step = 6;
        return;
    case 6: // CAN FD CRC, delimiter in bit 0 of the last byte
        m_crc = (m_crc << 8) | byte;
        m_crcBits += 8;
        ++m_fieldIndex;
        ++m_crcBytes;
        if (m_crcBits >= m_crcLength) {
            const quint32 v = m_crc & 0xFFFFFF;
            m_crc = m_crcLength == 17 ? ((v & ~0xFFu) >> 7) | ((v & 0x02) >> 1)
                                      : ((v & ~0xFFu) >> 3) | ((v & 0x3E) >> 1);
            m_step = 7;
        }
        return;
    case 7: // acknowledge
        m_ack = byte >> 7;
        m_step = kStepDone;
        return;
    default:
        return;
    }
}

void cPACAN_FWData::emitRecord() {
    flushDataBytes();
    if (m_count == 0)
        return;
    if (!m_kindKnown && (m_frameEvent == kCANOverloadEvent || m_frameEvent == kCANErrorFrameEvent)) {
        // An overload or error frame too short for step 0 still counts once.
        m_kind = m_frameEvent - 4;
        m_kindKnown = true;
        m_stat->countFrame(m_kind, 0);
        m_specialCounted = true;
    }
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    PARecordCells& c = r.cells;
    // Only what this frame decoded: nothing is shown of an earlier frame, and
    // overload and error frames have no identifier.
    const bool special = m_kind == kCANOverload || m_kind == kCANErrorFrame;
    if (m_kindKnown)
        c.setUInt(kCANCellKind, uint(m_kind));
    if (m_idKnown && !special)
        c.setUInt(kCANCellId, m_identifier);
    const bool dataKind = m_kind == kCANData || m_kind == kCANDataExt;
    const bool complete = m_step > 3;
    if (m_step > 2 && dataKind)
        c.setInt(kCANCellDlc, m_dataLength);
    if (complete) {
        if (dataKind)
            c.setBytes(kCANCellData, m_data, 1 + m_dataLength);
        c.setUInt(kCANCellCrc, m_crc);
        c.setUInt(kCANCellAck, m_ack);
    }
    // A frame cut short by an error still names it.
    if (complete || m_error)
        c.setLatin1(kCANCellError, m_error ? m_error : "", m_error ? int(std::strlen(m_error)) : 0);
    if (complete) {
        if (m_fd && m_param->isIsoCrc()) {
            char info[16] = {'S', 'C', ':'};
            c.setLatin1(kCANCellInfo, info, int(pacell::putDec(info + 3, quint32(m_stuffCount)) - info));
        } else {
            c.setLatin1(kCANCellInfo, "", 0);
        }
    }
    if (!complete || m_error)
        r.kind = 0;
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}
