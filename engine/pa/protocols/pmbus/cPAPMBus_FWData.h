#pragma once
// The PMBus word-stream decoder. The instrument recognises START, repeated
// START, STOP, bytes with their acknowledge bit and clock-stretching and PEC
// events; this gathers the bytes from one START or repeated START to the
// next into a frame, checks the Packet Error Code over the transaction,
// counts statistics and writes one record per frame, whose Data cell carries
// the frame's PMBus command once one is known. It reads the SMBus family's
// device word.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusDecoderParts.h"

#include <QByteArray>

class cPMBusParam;
class cPMBusStat;

class cPAPMBus_FWData final : public cPAFWData {
public:
    // A frame never holds more bytes; one that would is dropped.
    static constexpr int kMaxFrameBytes = 1024;

    cPAPMBus_FWData(PAProtocolInstance* owner, int columnCount, cPMBusParam* param, cPMBusStat* stat);
    ~cPAPMBus_FWData() override;

    // Callers hold the statistics mutex (the module's ProcessData does).
    void startCapture(int bytes, bool waveformFeed);
    // The end of the capture: the pending frame is written as if a START
    // followed.
    void flushFrame();
    // The protocol words of the input set by setInput(), each through
    // processWord().
    void decodeWords();
    void processWord() override;
    void emitRecord() override;

    // The Data cell of a frame whose command is known: VOUT_MODE (20h)
    // updates the remembered mode and exponent first.
    void commandDataCell(PAReportRecord& record, const quint8* bytes, const quint8* ackFlags, int n,
                         quint8 command);

    bool started() const { return m_started; }
    int pendingBytes() const { return m_byteCount; }
    int lastCommand() const { return m_command; }
    int voutMode() const { return m_voutMode; }
    int voutExponent() const { return m_voutExponent; }

private:
    // processWord()'s body, inlined into the word loop.
    void handleWord();
    void checkPec();
    void endFrame();

    cPMBusParam* m_param;
    cPMBusStat* m_stat;

    // Word fields.
    bool m_repeatedStart = false; // of the last word

    int m_byteCount = 0;
    quint8 m_bytes[kMaxFrameBytes] = {};
    quint8 m_nack[kMaxFrameBytes] = {};
    bool m_inFrame = false;
    bool m_restartFrame = false;
    bool m_stopSeen = false;
    bool m_started = false;
    // START and repeated-START bits of the word that ends the frame.
    bool m_endStart = true;
    bool m_endRestart = false;
    // The PEC runs over every byte since the last START (across repeated
    // STARTs): the CRC up to the byte before the last, and the last byte,
    // are all the check needs.
    SMBusPecRun m_pec;
    bool m_pecError = false;
    QByteArray m_errorText;
    int m_event = 0;
    int m_command = -1;
    int m_voutMode = -1;
    int m_voutExponent = -1;

    PAReportRecord m_record;
    // The command data cell being built: a 6-byte head, bytes and flags.
    quint8 m_cell[6 + 2 * kMaxFrameBytes];
};
