#pragma once
// The SMBus word-stream decoder. The instrument recognises START, repeated
// START, STOP, bytes with their acknowledge bit and clock-stretching and PEC
// events; this groups the bytes of one START..STOP (or ..repeated START)
// into a packet, checks the Packet Error Code, counts statistics, names
// Smart Battery commands and SPD bytes and writes one record per packet
// (one per flag for a written Smart Battery bit-flag word).
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusDecoderParts.h"
#include "engine/pa/protocols/smbus/SpdDecode.h"

#include <QByteArray>

class cSMBusParam;
class cSMBusStat;

class cPASMBus_FWData : public cPAFWData {
public:
    static constexpr int kMaxPacketBytes = 1024;

    cPASMBus_FWData(PAProtocolInstance* owner, int columnCount, cSMBusParam* param, cSMBusStat* stat);
    ~cPASMBus_FWData() override;

    // Callers hold the statistics mutex (the module's ProcessData does).
    void beginCapture(int bytes, bool waveformFeed);
    void finishCapture();
    void processWord() override;
    // The word loop over the chunk set as input, each word decoded in place.
    void decodeWords();
    void emitRecord() override;

    bool started() const { return m_started; }
    int pendingBytes() const { return m_byteCount; }

private:
    void handleWord();
    void dropPacket();
    void endPacket();
    void append(PAReportRecord& r);
    // Data cell of n bytes from position from; left empty for n <= 0.
    void setData(PAReportRecord& r, int from, int n);
    // The Smart Battery and SPD texts of n values from index.
    void formatTexts(bool battery, bool spd, int n, int index, QByteArray* batteryText, QByteArray* spdText);

    cSMBusParam* m_param;
    cSMBusStat* m_stat;

    int m_byteCount = 0;
    int m_values[kMaxPacketBytes] = {};
    quint8 m_bytes[kMaxPacketBytes] = {};
    quint8 m_nack[kMaxPacketBytes] = {};
    bool m_inPacket = false;
    bool m_startedByRepeatedStart = false;
    bool m_stopSeen = false;
    bool m_started = false;
    int m_writeCount = 0;
    int m_readCount = 0;
    // The PEC runs over every byte since the last START: the CRC up to the
    // byte before the last, and the last byte, are all the check needs.
    SMBusPecRun m_pec;
    bool m_pecError = false;
    QByteArray m_pendingText;
    int m_eventCode = 0;
    int m_lastBatteryCommand = -1;
    int m_lastSpdOffset = -1;
    int m_spdPrevious = 0;
    SpdDecodeContext m_spd;

    PAReportRecord m_record;
};
