#pragma once
// The DALI word-stream decoder. The instrument decodes the Manchester bits
// and sends each frame as bytes with end marks and error codes; this makes
// one report record per frame (8-bit answer, 16-bit forward frame, 24-bit
// DALI-2 forward frame), names commands and answers, and counts the frame
// in the statistics.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>

#include <vector>

class cDALIStat;
class QMutex;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the byte, 8 and 9 end
// of frame, 10 byte present, 12..11 error code (1 frame size, 2 forward
// frame, 3 backward frame), 27..13 the waveform field.

// Cells of a DALI record (cell i is report column i + 1).
enum DALICell {
    kDALICellData = 0,
    kDALICellType = 1,
    kDALICellAddress = 2,
    kDALICellDescription = 3,
    kDALICellError = 4,
};

// Record kinds.
enum DALIKind {
    kDALIKindUndecoded = 0, // 24-bit frame with an address byte of no known form
    kDALIKindOther = 6,     // broadcast, unknown command, any frame with an error
    kDALIKindBackward = 8,
    kDALIKindAddressed = 9,
    kDALIKindSpecial = 13,
};

class cPADALI_FWData : public cPAFWData {
public:
    cPADALI_FWData(PAProtocolInstance* owner, int columnCount, cDALIStat* stat);
    ~cPADALI_FWData() override;

    // First chunk of a capture: frame state cleared, time-out interval from
    // the data rate (bit/s; 0 or less: frames end only by their end mark).
    void beginCapture(int bytes, bool feedWaveform, int dataRate);
    void processWord() override;
    // The chunk's protocol words, the word step inlined.
    void decodeWords();
    // The final call writes no pending frame.
    void emitRecord() override {}

    // The answer description of the protocol's vocabulary, as the module reads it (DALINames.h).
    static QString describeAnswer(int command, int answer);

    int lastCommand() const { return m_lastCommand; }
    int pendingBytes() const { return m_count; }
    quint64 timeoutInterval() const { return m_interval; }

private:
    // A cell text made once per key, kept as setText stores it: Latin-1
    // bytes in the text pool, or (offset kWide - i) wide text i when it has
    // characters past Latin-1. Keys are dense, so the texts sit close by.
    struct CachedText {
        qint32 offset = kNotMade;
        qint32 length = 0;
    };
    static constexpr qint32 kNotMade = -1, kWide = -2;
    // Cell `cell` of the record from table[at], made by make() on first use;
    // an empty text sets no cell unless keepEmpty.
    template <class Make>
    void putCached(std::vector<CachedText>& table, size_t at, int cell, Make make, bool keepEmpty = true);
    void putLatin1(int cell, const char* text, int n);

    void handleWord();
    void writeBackward();
    void write16();
    void write24();
    // Record time, error step, statistics record number, append.
    void beginFrame();
    void finishFrame();
    void count(int value, int category);
    // The frame's bytes in hex (2 digits each) into the data cell.
    void putData(int bytes);

    cDALIStat* m_stat;

    int m_count = 0; // bytes of the pending frame
    quint64 m_frameStart = 0;
    int m_b1 = 0, m_b2 = 0, m_b3 = 0;
    QString m_errorText;
    // The frame's bytes as one number, for the error statistics.
    int m_dataValue = 0;
    int m_lastCommand = 0;
    bool m_written = false; // a frame was written this capture
    quint64 m_lastWrittenStart = 0;
    quint64 m_lastEnd = 0;
    quint64 m_interval = 0; // ps; 0: no time-out

    // The record every frame is built in; the list copies it.
    PAReportRecord m_record;

    // Texts by their key: answers (command * 256 + answer), 16-bit commands
    // and arc power levels (data byte), special commands (row * 256 + data
    // byte), 24-bit instance commands (opcode * 256 + instance byte) and
    // device commands (opcode).
    std::vector<CachedText> m_answerTexts, m_commandTexts, m_arcTexts, m_specialTexts, m_instanceTexts,
        m_deviceTexts;
    std::vector<char> m_textPool;
    std::vector<QString> m_wideTexts;
};
