#pragma once
// The PROFIBUS word-stream decoder. The instrument recognises the
// characters of the bus and sends one word per character with start and end
// of telegram marks and an error code; this collects a telegram's
// characters, writes one report row per character naming its field (by the
// start delimiter: SD1, SD2, SD3, SD4, short acknowledgement SC), checks the
// fields the instrument does not, and counts the telegram in the statistics.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <memory>

class cProfiBusStat;

// Protocol word fields (bits 31..30 = 10): bits 7..0 the character, 8 end of
// telegram, 9 start of telegram, 10 a character is present, 13..11 the error
// code (1 parity, 2 FCS, 3 SD, 4 ED, 5 LE, 6 SA), 27..14 the waveform field.

// Cells of a PROFIBUS row (cell i is report column i + 1).
enum ProfiBusCell {
    kProfiBusCellHex = 0, // "Frame (Hex)": the field and the character
    kProfiBusCellDec = 1, // "Frame (Dec)": the character as a number
    kProfiBusCellError = 2,
    kProfiBusCellInfo = 3,
};

// Row kinds.
enum ProfiBusKind {
    kProfiBusKindError = 0,      // the last row of a telegram with a fault the instrument named
    kProfiBusKindFieldCheck = 7, // a field that fails the decoder's check
    kProfiBusKindNormal = 15,
};

constexpr int kProfiBusMaxTelegram = 1024;

// A cell 0 text, "<label> (XX)" or "XX".
struct ProfiBusHexText {
    char text[15];
    quint8 size;
};

class cPAProfiBus_FWData : public cPAFWData {
public:
    cPAProfiBus_FWData(PAProtocolInstance* owner, int columnCount, cProfiBusStat* stat);
    ~cPAProfiBus_FWData() override;

    // First chunk of a capture: outside a telegram, the statistics' row
    // number from the main report.
    void beginCapture(int bytes, bool feedWaveform);
    void processWord() override;
    // Writes the collected telegram's rows (nothing when none is collected).
    void emitRecord() override;
    // Forgets a telegram in progress (the final call writes none).
    void dropTelegram() {
        m_count = 0;
        m_inTelegram = false;
        m_endSeen = false;
    }

    int pendingBytes() const { return m_count; }
    bool inTelegram() const { return m_inTelegram; }

private:
    // Row k of the telegram: character k, stamped with its time, the next
    // of the telegram's rows; they go to the list together at its end.
    void beginRow(int k);
    // Cell 0: "<label> (XX)", or "XX" alone without a label; cell 1 the
    // character as a number.
    void setHex(int label, int b);
    // Inline: the length of a literal text is known where it is called.
    void setInfo(const char* text) {
        if (*text)
            m_row->cells.setLatin1(kProfiBusCellInfo, text, int(__builtin_strlen(text)));
    }
    void setAddress(int sa, int da, int fc, bool haveFc);
    // The last row written of a telegram: the first named fault, if any.
    void finishLastRow(bool endDelimiter);

    void emitSD1();
    void emitSD2();
    void emitSD3();
    void emitSD4();
    void emitOther();
    // Rows of characters from..to-1 labelled by a fixed layout of the kind.
    void emitFixed(const quint8* labels, int count);

    // Fields of the current word.
    int m_wordByte = 0, m_wordEnd = 0, m_wordStart = 0, m_wordValid = 0, m_wordError = 0;

    cProfiBusStat* m_stat;
    // Cell 0's texts by label and character.
    const ProfiBusHexText (*m_hexTexts)[256];

    // The telegram's rows, built before any is appended; m_row the one
    // being written.
    std::unique_ptr<PAReportRecord[]> m_rows;
    int m_rowCount = 0;
    PAReportRecord* m_row = nullptr;
    int m_startDelimiter = 0;
    bool m_inTelegram = false;
    bool m_endSeen = false;
    // The first named fault of the telegram ("" none); a static text.
    const char* m_errorText = "";
    int m_count = 0;
    quint8 m_bytes[kProfiBusMaxTelegram];
    // Entry 0: the start mark's time; entry k + 1: the time of character k.
    quint64 m_byteTimes[kProfiBusMaxTelegram + 1];
};
