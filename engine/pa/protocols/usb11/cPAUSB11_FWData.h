#pragma once
// The USB 1.1 word-stream decoder. The instrument sends one protocol word
// per packet byte and marks where packets start and end; this reassembles
// the bytes into one record per packet: the packet type, address and
// endpoint of tokens, the tagged data cell of data packets, the error the
// instrument reported and the CRC fields as received (never recomputed).
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cUSB11Stat;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the byte (the first of
// a packet is its PID), 8 end of packet, 9 start of packet, 10 byte valid,
// 13..11 the error code, 27..14 the line levels for the waveform.
enum USB11Error {
    kUSB11NoError = 0,
    kUSB11PidError = 1,
    kUSB11Crc5Error = 2,
    kUSB11Crc16Error = 3,
    kUSB11EopError = 4,
    kUSB11BitStuffError = 5,
};

// Cells of a USB 1.1 record (cell i is report column i + 1).
enum USB11Cell {
    kUSB11CellPid = 0,      // record type
    kUSB11CellAddress = 1,  // tokens other than SOF
    kUSB11CellEndpoint = 2, // tokens other than SOF
    kUSB11CellData = 3,     // tagged data cell
    kUSB11CellError = 4,
    kUSB11CellInfo = 5, // CRC texts, SOF frame number
};

// The error text of a code 0..7; codes 6 and 7 (and 0) have none.
const char* usb11PacketErrorText(int code);

class cPAUSB11_FWData : public cPAFWData {
public:
    static constexpr int kMaxPacketBytes = 1024;

    cPAUSB11_FWData(PAProtocolInstance* owner, int columnCount, cUSB11Stat* stat);
    ~cPAUSB11_FWData() override;

    // First chunk of a capture: packet and control-transfer state cleared.
    // Callers hold the statistics mutex.
    void beginCapture(int bytes, bool feedWaveform);
    void processWord() override;
    // The record of the buffered packet, if any.
    void emitRecord() override;

    int pendingBytes() const { return m_count; }
    int previousPid() const { return m_prevPid; }
    int requestCode() const { return m_requestCode; }
    int dataPacketIndex() const { return m_dataIndex; }

private:
    void append(PAReportRecord& r);
    void fillToken(PAReportRecord& r, int pid);
    void fillData(PAReportRecord& r);
    void putError(PAReportRecord& r);

    // Fields of the current word.
    int m_byte = 0, m_eop = 0, m_sop = 0, m_valid = 0, m_errorCode = 0;

    cUSB11Stat* m_stat;

    quint8 m_bytes[kMaxPacketBytes] = {};
    int m_count = 0;
    bool m_inPacket = false;
    bool m_endSeen = false;
    const char* m_error = ""; // the packet's first error text; "" none
    int m_pid = 0;
    int m_prevPid = 0;        // PID of the last packet found in the PID table
    quint8 m_requestCode = 0; // (bRequest << 4) | descriptor type, latched after SETUP
    quint8 m_dataIndex = 0;   // data packets since the last SETUP

    PAReportRecord m_record;
};
