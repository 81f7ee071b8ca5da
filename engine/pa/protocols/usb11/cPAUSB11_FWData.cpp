/*
 * Assembles USB packets from protocol words and writes one report record per packet. A start word
 * opens a packet, valid words add bytes, and the end mark closes it; the first byte is the PID
 * that selects how the cells are filled. The previous PID, the request code and the data-packet
 * index live on across packets, so that a data packet can be tied to the SETUP before it. Words
 * must therefore arrive in capture order, after beginCapture() has cleared this state.
 */
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"

#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

#include <cstring>

namespace {
const char* const kErrorTexts[8] = {"", "PID", "CRC-5", "CRC-16", "EOP", "Bit Stuffing", "", ""};

constexpr int kSetupPid = 0x2D;
constexpr int kSofPid = 0xA5;

// Mirrors the low five bits: 00001 becomes 10000.
int reverse5(int x) {
    return ((x & 1) << 4) | ((x & 2) << 2) | (x & 4) | ((x & 8) >> 2) | ((x & 16) >> 4);
}
// Upper-case hex digits of v into out; returns the end.
char* putHex(char* out, unsigned v, int digits) {
    for (int i = digits - 1; i >= 0; --i)
        *out++ = "0123456789ABCDEF"[(v >> (4 * i)) & 15];
    return out;
}
char* putText(char* out, const char* text) {
    while (*text)
        *out++ = *text++;
    return out;
}

// Mirrors a byte by swapping its halves, then pairs, then single bits: 0x01 becomes 0x80.
int reverse8(int x) {
    x = ((x & 0xF0) >> 4) | ((x & 0x0F) << 4);
    x = ((x & 0xCC) >> 2) | ((x & 0x33) << 2);
    return ((x & 0xAA) >> 1) | ((x & 0x55) << 1);
}
} // namespace

const char* usb11PacketErrorText(int code) {
    return kErrorTexts[code & 7];
}

cPAUSB11_FWData::cPAUSB11_FWData(PAProtocolInstance* owner, int columnCount, cUSB11Stat* stat)
    : cPAFWData(owner, columnCount), m_stat(stat) {
    // Each entry gives the highest bit and the width of a field, so the error code is in bits
    // 11-13; the null entry ends the list.
    const PAWordField fields[] = {
        {&m_byte, 7, 8},       {&m_eop, 8, 1},         {&m_sop, 9, 1},  {&m_valid, 10, 1},
        {&m_errorCode, 13, 3}, {&m_waveValue, 27, 14}, {nullptr, 0, 0},
    };
    setWordFields(fields);
}

cPAUSB11_FWData::~cPAUSB11_FWData() = default;

void cPAUSB11_FWData::beginCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    m_count = 0;
    m_inPacket = false;
    m_endSeen = false;
    m_error = "";
    m_prevPid = 0;
    m_requestCode = 0;
    m_dataIndex = 0;
}

void cPAUSB11_FWData::append(PAReportRecord& r) {
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}

void cPAUSB11_FWData::processWord() {
    if (m_sop) {
        // A packet without its end: it still gets its record.
        if (m_count > 0) {
            emitRecord();
            m_count = 0;
        }
        m_inPacket = true;
        m_endSeen = false;
        m_error = "";
        m_packetStart = m_runningTime;
    }
    if (m_inPacket && m_eop)
        m_endSeen = true;
    // The first error of a packet wins.
    if (m_errorCode != 0 && !*m_error)
        m_error = kErrorTexts[m_errorCode & 7];
    // Checked before a byte is stored, which keeps the write below inside the buffer. An overlong
    // packet is dropped without a record, and its remaining words are ignored until the next
    // start. A packet that ends exactly at the limit has already been written by then.
    if (m_count >= kMaxPacketBytes) {
        m_inPacket = m_endSeen = false;
        m_count = 0;
        return;
    }
    if (!m_inPacket)
        return;
    if (m_valid) {
        if (m_count == 0) {
            m_pid = m_byte & 0xFF;
            m_stat->beginPacket(m_pid);
        } else {
            m_stat->countByte();
        }
        m_bytes[m_count++] = quint8(m_byte);
    }
    // Comes after the byte is stored, so a word carrying both a byte and the end mark still adds
    // its byte.
    if (m_endSeen) {
        emitRecord();
        m_stat->endPacket(m_pid);
        m_inPacket = m_endSeen = false;
        m_count = 0;
    }
}

void cPAUSB11_FWData::putError(PAReportRecord& r) {
    if (!*m_error)
        return;
    r.cells.setLatin1(kUSB11CellError, m_error, int(qstrlen(m_error)));
    // Replaces the kind 15 that emitRecord() sets, so it must run after that.
    r.kind = 0;
}

void cPAUSB11_FWData::fillToken(PAReportRecord& r, int pid) {
    putError(r);
    // A token cut short has no address field to show: bytes past the count
    // are those of an earlier packet.
    if (m_count < 3)
        return;
    // The address is the low seven bits of the first byte; the endpoint takes that byte's top bit
    // and three bits of the second. Bytes 85 00 give address 5, endpoint 1.
    const int b1 = m_bytes[1], b2 = m_bytes[2];
    // Texts built by hand: one of them per packet, tens of millions a capture.
    char text[40];
    char* end = text;
    if (pid == kSofPid) {
        end = putText(end, "Frame No.:");
        const int frame = ((b2 << 8) | b1) & 0x7FF;
        char digits[4];
        int n = 0;
        // Collects the digits in reverse, at least one so that frame 0 shows "0". The 11-bit frame
        // number ends at 2047, so four places are enough.
        for (int v = frame; n == 0 || v > 0; v /= 10)
            digits[n++] = char('0' + v % 10);
        while (n > 0)
            *end++ = digits[--n];
        end = putText(end, ";");
    } else {
        r.cells.setInt(kUSB11CellAddress, b1 & 0x7F);
        r.cells.setInt(kUSB11CellEndpoint, ((b2 << 1) | (b1 >> 7)) & 0x0F);
    }
    end = putText(end, "CRC5:");
    // The CRC is the top five bits of the second byte, shown mirrored: 0x08 gives 10.
    end = putHex(end, unsigned(reverse5(b2 >> 3)), 2);
    r.cells.setLatin1(kUSB11CellInfo, text, int(end - text));
}

void cPAUSB11_FWData::fillData(PAReportRecord& r) {
    const int n = m_count;
    int crc = 0;
    // A PID, two CRC bytes and at least one data byte. A shorter packet gets no Data cell, does
    // not advance the packet index and shows its CRC as 0000.
    if (n >= 4) {
        const int length = n - 3;
        if (m_prevPid == kSetupPid) {
            // bRequest and the descriptor type (high byte of wValue) of the
            // setup data; a byte the packet does not carry counts as 0.
            const int request = length >= 2 ? m_bytes[2] : 0;
            const int type = length >= 4 ? m_bytes[4] : 0;
            m_requestCode = quint8((type & 0x0F) | (request << 4));
            m_dataIndex = 0;
        }
        quint8 cell[6 + kMaxPacketBytes];
        // Bytes 1 to 4 hold the request and type, previous PID, packet index and length in the
        // order of the detail tag, highest byte first.
        cell[0] = 3;
        cell[1] = m_requestCode;
        cell[2] = quint8(m_prevPid);
        cell[3] = quint8(((length >> 8) & 0x0F) | (m_dataIndex << 4));
        cell[4] = quint8(length & 0xFF);
        cell[5] = 1;
        std::memcpy(cell + 6, m_bytes + 1, size_t(length));
        r.cells.setBytes(kUSB11CellData, cell, 6 + length);
        ++m_dataIndex;
        // Each CRC byte is mirrored and the first becomes the high one: 01 80 is shown as 8001.
        crc = (reverse8(m_bytes[n - 2]) << 8) | reverse8(m_bytes[n - 1]);
    }
    putError(r);
    char text[16];
    char* end = putHex(putText(text, "CRC16:"), unsigned(crc), 4);
    r.cells.setLatin1(kUSB11CellInfo, text, int(end - text));
}

void cPAUSB11_FWData::emitRecord() {
    if (m_count <= 0)
        return;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = 15;
    const int pid = m_bytes[0];
    const int type = usb11PidType(pid);
    if (type >= 0) {
        r.cells.setInt(kUSB11CellPid, type);
        switch (usb11PidHandler(type)) {
        case kUSB11Token:
            fillToken(r, pid);
            break;
        case kUSB11Data:
            fillData(r);
            break;
        case kUSB11Handshake:
            putError(r);
            break;
        }
        // Set after the cells are filled, because fillData() has to see the PID of the packet
        // before. An invalid PID leaves it unchanged.
        m_prevPid = pid;
    } else {
        r.cells.setInt(kUSB11CellPid, kUSB11InvalidPidType);
        putError(r);
    }
    append(r);
}
