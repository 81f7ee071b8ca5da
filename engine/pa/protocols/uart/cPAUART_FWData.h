#pragma once
// The UART word-stream decoder: one protocol word per received character (or
// idle/break event) on the Tx or Rx line. Each line's characters are
// collected into a text line that ends at a character count, an idle/break
// event, a pause or a data pattern; an ended line becomes one report record
// (hex, character names, positions of parity and stop-bit errors) and is
// counted into the statistics.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cUARTParam;
class cUARTStat;

// Protocol word fields.
namespace UARTWord {
constexpr int kDataShift = 0; // bits 0-15
constexpr quint32 kCharValid = 1u << 16;
constexpr quint32 kFlag17 = 1u << 17;
constexpr quint32 kIdleBreak = 1u << 18;
constexpr int kErrorShift = 19;   // bits 19-20: 1 parity, 2 stop bit
constexpr int kChannelShift = 21; // 0 Tx, 1 Rx
constexpr int kWaveShift = 22;    // bits 22-27
} // namespace UARTWord

// Cells of a UART record (cell i is report column i + 1).
enum UARTCell {
    kUARTCellStatus = 0, // 0 Tx, 1 Rx
    kUARTCellHex = 1,
    kUARTCellAscii = 2,
    kUARTCellParity = 3,
    kUARTCellStopBit = 4,
    kUARTCellInfo = 5,
};

// The name of a received value in the ASCII cell: its character when the
// low 8 bits are 32-126 ("''" for 39, "* " for 42), else ".". Returns the
// length (1 or 2).
int uartCharName(int value, const char** text);

class cPAUART_FWData : public cPAFWData {
public:
    // Positions of a line: a line holds at most its length limit + 1.
    static constexpr int kLinePositions = 256;
    static constexpr int kMaxLineLength = kLinePositions - 1;

    cPAUART_FWData(PAProtocolInstance* owner, int columnCount, cUARTParam* param, cUARTStat* stat);
    ~cPAUART_FWData() override;

    // First chunk of a capture: the line-wrap settings (their defaults and
    // stamp written into a blob without them), masks and the gap unit.
    void beginCapture(int bytes, bool waveformLogging);
    void processWord() override { handleWord(); }
    bool handleWord();
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Ends the line of the current word's channel, and the other line first
    // when it started earlier, so records stay in time order.
    void emitRecord() override;
    void emitLine(int channel);
    // The final call: the pending lines, earlier start first.
    void finishCapture();

    quint32 dataMask() const { return m_dataMask; }
    int hexDigits() const { return m_hexDigits; }
    quint64 charGapUnit() const { return m_charGapUnit; }
    int lineLengthLimit() const { return m_lineLimit; }
    int lineCount(int channel) const { return m_lines[channel & 1].count; }

private:
    struct Line {
        quint64 start = 0;
        quint64 lastChar = 0;
        // double(lastChar) + two gap units: a character after it ends the line.
        double pauseAfter = 0;
        int count = 0;
        int hexLength = 0;
        int asciiLength = 0;
        bool anyError = false;
        bool held = false;
        int heldValue = 0;
        int heldError = 0;
        quint16 values[kLinePositions];
        quint8 errors[kLinePositions];
        char hex[kLinePositions * 5];
        char ascii[kLinePositions * 2];
    };

    void append(Line& line, int channel, int value, int error);
    void clearLine(Line& line);

    // The current word's channel (read when a line is ended).
    int m_channel = 0;

    cUARTParam* m_param;
    cUARTStat* m_stat;

    // Settings taken at capture start.
    quint32 m_dataMask = 0xFF;
    int m_hexDigits = 2;
    quint64 m_charGapUnit = 0;
    int m_lineLimit = 8;
    bool m_wrapOnIdleBreak = false;
    bool m_wrapOnPattern = false;
    bool m_wrapOnPatternPair = false;
    int m_pattern1 = 0;
    int m_pattern2 = 0;

    Line m_lines[2];
    // The record every line is built in; the list copies it.
    PAReportRecord m_record;
};
