#pragma once
// The Modbus word-stream decoder. The instrument sends one word per
// received RS-485 character with the line it came from; this collects each
// line's characters into frames that end at an idle gap of more than 3.5
// character times, and writes each frame as one record (or several, one per
// data block): status, address, function, data in hex and as text, the CRC
// (RTU) or LRC with CR LF (ASCII) and its check, parity errors. On one
// shared line requests and responses are told apart by their timing.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cMODBUSParam;
class cMODBUSStat;

// Protocol word fields (bits 31..30 = 10).
namespace MODBUSWord {
constexpr quint32 kComplete = 1u << 16; // the word carries a character (bits 0-15)
constexpr quint32 kBreak = 1u << 18;
constexpr quint32 kParityError = 1u << 20;
constexpr int kLineShift = 21; // 0 Tx, 1 Rx
} // namespace MODBUSWord

// Cells of a Modbus record (cell i is report column i + 1).
enum MODBUSCell {
    kMODBUSCellStatus = 0,
    kMODBUSCellAddress = 1,
    kMODBUSCellFunction = 2,
    kMODBUSCellData = 3,
    kMODBUSCellAscii = 4,
    kMODBUSCellCheck = 5,
    kMODBUSCellParity = 6,
    kMODBUSCellInfo = 7,
};

// CRC-16 of the Modbus serial line (0xA001 reflected, initial 0xFFFF).
quint16 modbusCrc16(const quint8* data, int n);

class cPAMODBUS_FWData : public cPAFWData {
public:
    static constexpr int kFrameChars = 512;

    cPAMODBUS_FWData(PAProtocolInstance* owner, int columnCount, cMODBUSParam* param, cMODBUSStat* stat);
    ~cPAMODBUS_FWData() override;

    // First chunk of a capture: the settings are taken here.
    void beginCapture(int bytes, bool waveform);
    void processWord() override { handleWord(); }
    void handleWord();
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // Writes the frame of the line being finished.
    void emitRecord() override;
    // Both lines' pending frames, the older first.
    void flushFrames();

    quint64 characterTime() const { return m_charTime; }
    quint64 frameEndGap() const { return m_frameGap; }
    bool singleLine() const { return m_singleLine; }
    int hexDigits() const { return m_hexDigits; }
    int charCount(int line) const { return m_lines[line & 1].count; }

private:
    struct Line {
        quint64 start[kFrameChars];
        quint8 value[kFrameChars];
        quint8 parity[kFrameChars];
        quint8 gap[kFrameChars];
        int count = 0;
        quint64 lastDone = 0;
        // double(lastDone) + double(frame gap): the time a frame ends after.
        double idleAfter = 0;
        bool timingError = false;
        bool overflow = false;
        char label[24];
        int labelLength = 0;
        PAReportRecord record;
    };

    void finishFrame(int f);
    void rtuFields(Line& line, int f);
    void asciiFields(Line& line, int f);
    void dataField(Line& line, int f, int s, int e);
    // dataField's bytes without a pattern to split at; returns whether a
    // gap between them was too long.
    bool plainBlocks(Line& line, int f, int s, int e);
    void appendItem(int value, int f);
    void flushBlock(Line& line, bool write);
    void clearBlock();

    // The current word's line (read when its frame is flushed).
    int m_line = 0;

    cMODBUSParam* m_param;
    cMODBUSStat* m_stat;

    // Settings taken at capture start.
    bool m_ascii = false;
    quint32 m_dataMask = 0xFF;
    quint64 m_charTime = 0;
    quint64 m_frameGap = 0;
    double m_charLimit = 0;
    quint64 m_charLimitWhole = 0;
    int m_hexDigits = 2;
    int m_blockLimit = 0;
    int m_patternMode = 0; // 0 none, 1 one byte, 2 two bytes
    int m_patternA = 0;
    int m_patternB = 0;
    bool m_singleLine = false;
    quint64 m_responseTimeout = 0;

    bool m_held = false;
    int m_heldValue = 0;
    int m_finishing = 0;
    quint8 m_toggle = 1;
    quint64 m_lastRecordEnd = 0;

    // Data block being built.
    int m_blockCount = 0;
    int m_blockSide = 0; // the side its data bytes are counted for
    int m_hexLength = 0;
    int m_asciiLength = 0;
    int m_parityLength = 0;
    const char* m_info = nullptr;
    char m_hex[(kFrameChars + 2) * 5];
    char m_asciiText[kFrameChars + 2];
    char m_parityText[(kFrameChars + 2) * 6];

    Line m_lines[2];
};
