#pragma once
// The I3C word-stream decoder: protocol words become one transfer part at a
// time in a slot (symbols with their times, bytes, ACK/T-bits, HDR preamble
// and parity bits, error codes); each START, repeated START and STOP hands
// the part to emitRecord. The MCTP decoder derives from this class and reads
// the slot, so the slot fields, the word-field members and the virtual
// order are a fixed interface.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>
#include <string>
#include <vector>

class cI3CParam;
class cI3CStat;

// Symbol codes of a slot: the character is the code.
namespace I3CSymbol {
constexpr quint8 kStart = '0';
constexpr quint8 kRestart = '1';
constexpr quint8 kAddress = '2';
constexpr quint8 kCcc = '5';
constexpr quint8 kData = '7';
constexpr quint8 kStop = '<';
constexpr quint8 kHdrRestart = '=';
constexpr quint8 kHdrCmd = '>';
constexpr quint8 kHdrData = '?';
constexpr quint8 kHdrCrc = 0x40;
constexpr quint8 kHdrExit = 'A';
} // namespace I3CSymbol

// Transfer kinds (a slot's kind and a record's Type value).
namespace I3CKind {
constexpr int kIdle = 0;
constexpr int kWaitAddr = 1;
constexpr int kI2CStatic = 2;
constexpr int kWaitCcc = 3;
constexpr int kBroadcast = 5;
constexpr int kDirect = 6;
constexpr int kPrivate = 7;
constexpr int kEntdaa = 8;
constexpr int kHdrDdr = 10;
constexpr int kHdrTsp = 11;
constexpr int kHdrTsl = 12;
constexpr int kHdrBt = 13;
constexpr int kHdrMl = 14;
constexpr int kHotJoin = 15;
constexpr int kHdrRestartRow = 16;
constexpr int kHdrExitRow = 17;
constexpr int kIbi = 18;
} // namespace I3CKind

// Bus modes of a slot.
namespace I3CMode {
constexpr int kSdr = 32;
constexpr int kHdrDdr = 33;
constexpr int kHdrTsl = 34;
constexpr int kHdrTsp = 35;
constexpr int kHdrBt = 36;
constexpr int kHdrMl = 37;
} // namespace I3CMode

// Error codes of a slot (the instrument's event codes share the numbering).
namespace I3CError {
constexpr int kPec = 1;
constexpr int kDdrCrc = 2;
constexpr int kDdrPreamble = 3;
constexpr int kDdrParity = 4;
constexpr int kTE0 = 5;
constexpr int kTE1 = 6;
constexpr int kTE2 = 7;
constexpr int kTE3 = 8;
constexpr int kTE4 = 9;
constexpr int kTE5 = 10;
constexpr int kDdrNack = 11;
} // namespace I3CError

struct I3CTransferSlot {
    int restartCount = 0;
    int kind = I3CKind::kIdle;
    int mode = I3CMode::kSdr;
    int ccc = -1;
    std::vector<quint64> symbolTimes; // picoseconds
    std::vector<quint8> symbols;
    std::vector<quint8> hdrPreambleBits;
    std::vector<quint16> dataBytes;
    int hdrPhase = 0;
    std::vector<quint8> ackBits;
    std::vector<quint8> parityBits;
    std::vector<int> errorCodes;
    std::vector<QString> symbolNotes;

    void reset();
    // After a repeated START: the lists go, the transfer's state stays.
    void clearContents();
};

struct I3CEntdaaTarget {
    quint8 valid;
    quint8 pid[6];
    quint8 bcr;
    quint8 dcr;
    qint32 round;
};

// A part that never sees START or STOP (a bad stream) is cut here: no real
// transfer comes near it (write and read lengths are 16-bit, an HDR word is
// three symbols).
constexpr int kI3CMaxSlotSymbols = 1 << 18;

class cPAI3C_FWData : public cPAFWData {
public:
    static constexpr int kSlotCount = 8;

    // param may be null (a derived decoder without I3C settings).
    cPAI3C_FWData(PAProtocolInstance* owner, int columnCount, cI3CParam* param = nullptr);
    ~cPAI3C_FWData() override;

    // The statistics that emitted parts count their errors in (may be null).
    void setStat(cI3CStat* stat) { m_stat = stat; }
    cI3CStat* stat() const { return m_stat; }

    // Re-arms the base, the ENTDAA table, the slots, the statistics and the
    // custom static addresses for a capture.
    void beginCapture(int bytes, bool feedWaveform);
    // The same with the sample rate given instead of the settings' one.
    void beginCapture(int bytes, bool feedWaveform, quint64 sampleRate);
    // The module's capture start: the above with waveform logging from the
    // settings, then the current column layout, marker 2 and the start-up
    // options.
    void beginI3CCapture(int bytes);

    bool processWordI3C();
    void processWord() override { processWordI3C(); }
    void emitRecord() override;

    void addSymbol(char symbol, int kind);
    // The final call of a capture: emits a transfer still open.
    void finishCapture();
    void loadCustomStaticAddresses();
    // The folder whose "I3C_CustomStaticAddr.bin" loadCustomStaticAddresses
    // reads; the PA work folder when empty.
    void setWorkFolder(const QString& folder) { m_workFolder = folder; }
    const QString& workFolder() const { return m_workFolder; }

    quint8 option205() const { return m_option205; }
    int startupMode() const { return m_startupMode; }

    const I3CTransferSlot& slot(int i = 0) const { return transferSlots[i]; }

    int curSlot = 0;
    // The transfer slots ("slots" is taken by Qt as a keyword).
    I3CTransferSlot transferSlots[kSlotCount];
    int entdaaRound = 0;
    I3CEntdaaTarget entdaaTargets[128] = {};
    PAReportRecord currentRecord;
    // The error, information and NACK texts of the row being built.
    std::string m_errorText, m_infoText, m_nackText;
    int wAck = 0, wByte = 0, wByteValid = 0, wStart = 0, wRestart = 0, wStop = 0, wEvent = 0;
    quint8 customAddrFlags[256] = {};

protected:
    cI3CParam* m_param;
    cI3CStat* m_stat = nullptr;

private:
    void beginI3CState();
    // addSymbol on a slot the caller already holds (the word loop's).
    void addSymbolTo(I3CTransferSlot& s, char symbol, int kind);

    QString m_workFolder;
    quint8 m_option205 = 0;
    int m_startupMode = 0;
};

// The symbol of each of the first count data entries of a part (the third
// part of an HDR word has no entry).
std::vector<quint8> i3cEntrySymbols(const I3CTransferSlot& s, int count);
// The RAW(h) cell of a part: version 3, counts, header, bytes, their
// symbols and flags (bit 2 preamble, bit 1 parity, bit 0 ACK/T-bit).
QByteArray i3cRawRecord(const I3CTransferSlot& s);
// The same bytes written to raw (room for kI3CRawRecordMax); returns their count.
constexpr int kI3CRawRecordMax = 11 + 3 * 255;
int i3cRawRecordInto(const I3CTransferSlot& s, quint8* raw);
// HDR-DDR CRC-5 (x^5 + x^2 + 1) over a word's 16 bits, high bit first.
int i3cCrc5(int crc, quint16 word);

// Puts the current layout in place of another one in the instance (and in
// the process-wide choice); true when it changed the instance's layout.
bool i3cShowCurrentColumns(PAProtocolInstance* instance);
