#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"

#include "engine/pa/protocols/profibus/ProfiBusNames.h"
#include "engine/pa/protocols/profibus/cProfiBusStat.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <algorithm>
#include <cstring>

namespace {
const char kHexDigits[] = "0123456789ABCDEF";

char* putHex(char* p, int b) {
    *p++ = kHexDigits[(b >> 4) & 15];
    *p++ = kHexDigits[b & 15];
    return p;
}

// The labels are a few characters: copied without a call.
char* putText(char* p, const char* s) {
    while (*s)
        *p++ = *s++;
    return p;
}

// Field labels of cell 0; kNoLabel shows the character alone.
enum Label {
    kNoLabel,
    kSD1,
    kSD2,
    kSD3,
    kSD4,
    kSC,
    kLE,
    kLEr,
    kDA,
    kSA,
    kFC,
    kDSAP,
    kSSAP,
    kDU,
    kFCS,
    kED,
    kLabelCount,
};
const char* const kLabelText[kLabelCount] = {"",
                                             kProfiBusStartDelimiters[0].name,
                                             kProfiBusStartDelimiters[1].name,
                                             kProfiBusStartDelimiters[2].name,
                                             kProfiBusStartDelimiters[3].name,
                                             kProfiBusStartDelimiters[4].name,
                                             "LE",
                                             "LEr",
                                             "DA",
                                             "SA",
                                             "FC",
                                             "DSAP",
                                             "SSAP",
                                             "DU",
                                             "FCS",
                                             "ED"};

// Cell 0's text of every label and character, made once: a row copies it
// from memory written long ago rather than reading back bytes it has just
// put together, which stalls the copy on every row.
using HexTable = ProfiBusHexText[kLabelCount][256];

const HexTable& hexTexts() {
    static const HexTable* table = [] {
        static HexTable t;
        for (int l = 0; l < kLabelCount; ++l)
            for (int b = 0; b < 256; ++b) {
                const bool prefixed = *kLabelText[l] != 0;
                char* p = putText(t[l][b].text, kLabelText[l]);
                if (prefixed) {
                    *p++ = ' ';
                    *p++ = '(';
                }
                p = putHex(p, b);
                if (prefixed)
                    *p++ = ')';
                t[l][b].size = quint8(p - t[l][b].text);
            }
        return &t;
    }();
    return *table;
}

const quint8 kSD1Labels[6] = {kSD1, kDA, kSA, kFC, kFCS, kED};
const quint8 kSD3Labels[14] = {kSD3, kDA, kSA, kFC, kDU, kDU, kDU, kDU, kDU, kDU, kDU, kDU, kFCS, kED};
const quint8 kSD4Labels[4] = {kSD4, kDA, kSA, kED};
// The fixed head of an SD2 telegram, and its DA when it is cut short.
const quint8 kSD2HeadLabels[5] = {kSD2, kLE, kLEr, kSD2, kDA};
} // namespace

cPAProfiBus_FWData::cPAProfiBus_FWData(PAProtocolInstance* owner, int columnCount, cProfiBusStat* stat)
    : cPAFWData(owner, columnCount), m_stat(stat), m_hexTexts(hexTexts()),
      m_rows(new PAReportRecord[kProfiBusMaxTelegram]) {
    const PAWordField fields[] = {
        {&m_wordEnd, 8, 1},    {&m_wordStart, 9, 1},   {&m_wordValid, 10, 1}, {&m_wordByte, 7, 8},
        {&m_wordError, 13, 3}, {&m_waveValue, 27, 14}, {nullptr, 0, 0},
    };
    setWordFields(fields);
    m_byteTimes[0] = 0;
}

cPAProfiBus_FWData::~cPAProfiBus_FWData() = default;

void cPAProfiBus_FWData::beginCapture(int bytes, bool feedWaveform) {
    cPAFWData::beginCapture(bytes, feedWaveform);
    m_stat->statRecordNumber = int(mainRecordCount());
    // Nothing of the last capture's unfinished telegram carries over.
    dropTelegram();
}

void cPAProfiBus_FWData::processWord() {
    if (m_wordStart) {
        if (m_count > 0) {
            emitRecord();
            m_count = 0;
        }
        m_inTelegram = true;
        m_endSeen = false;
        m_errorText = "";
        m_packetStart = m_runningTime;
        m_byteTimes[0] = m_runningTime;
    }
    if (m_wordEnd)
        m_endSeen = true;
    if (m_wordError && !*m_errorText) {
        // Only the first named fault of a telegram is kept; 7 has no name.
        if (const char* name = profiBusErrorName(m_wordError))
            m_errorText = name;
    }
    if (m_count >= kProfiBusMaxTelegram) {
        // A telegram longer than any the bus allows is dropped unwritten.
        dropTelegram();
        return;
    }
    if (!m_inTelegram)
        return;
    if (m_wordValid) {
        m_packetStart = m_runningTime;
        const int b = m_wordByte & 0xFF;
        if (m_count == 0) {
            m_stat->countFirstByte(b);
            m_startDelimiter = b;
        } else {
            m_stat->countNextByte(m_startDelimiter, b);
        }
        m_bytes[m_count++] = quint8(b);
        m_byteTimes[m_count] = m_packetStart;
    }
    if (m_endSeen) {
        // An end mark before any character ends an empty telegram: there is
        // nothing to count, and the kind item belongs to an earlier one.
        if (m_count > 0)
            m_stat->countTelegramEnd(m_startDelimiter);
        emitRecord();
        dropTelegram();
    }
}

void cPAProfiBus_FWData::beginRow(int k) {
    m_row = &m_rows[m_rowCount++];
    m_row->clearCells();
    m_row->kind = kProfiBusKindNormal;
    m_row->timestamp = m_byteTimes[k];
}

void cPAProfiBus_FWData::setHex(int label, int b) {
    const ProfiBusHexText& t = m_hexTexts[label][b & 0xFF];
    m_row->cells.setLatin1(kProfiBusCellHex, t.text, t.size);
    m_row->cells.setInt(kProfiBusCellDec, b);
}

void cPAProfiBus_FWData::setAddress(int sa, int da, int fc, bool haveFc) {
    char text[32];
    char* p = putText(text, "Addr ");
    p = putHex(p, sa);
    p = putText(p, "->");
    p = putHex(p, da);
    const ProfiBusDirection direction = haveFc ? profiBusDirection(fc) : kProfiBusNoDirection;
    if (direction != kProfiBusNoDirection)
        p = putText(p, direction == kProfiBusRequest ? " (Request)" : " (Response)");
    m_row->cells.setLatin1(kProfiBusCellInfo, text, int(p - text));
}

void cPAProfiBus_FWData::finishLastRow(bool endDelimiter) {
    if (endDelimiter)
        setInfo("End Delimiter");
    if (*m_errorText) {
        m_row->cells.setLatin1(kProfiBusCellError, m_errorText, int(std::strlen(m_errorText)));
        m_row->kind = kProfiBusKindError;
    }
}

void cPAProfiBus_FWData::emitRecord() {
    if (m_count <= 0)
        return;
    switch (m_bytes[0]) {
    case kProfiBusSD1Byte:
        emitFixed(kSD1Labels, 6);
        break;
    case kProfiBusSD2Byte:
        emitSD2();
        break;
    case kProfiBusSD3Byte:
        emitFixed(kSD3Labels, 14);
        break;
    case kProfiBusSD4Byte:
        emitFixed(kSD4Labels, 4);
        break;
    default:
        emitOther();
        break;
    }
    appendMainRecords(m_rows.get(), m_rowCount);
    m_rowCount = 0;
    m_stat->statRecordNumber = int(mainRecordCount());
}

// SD1, SD3 and SD4 lay their characters out at fixed positions; SD1 and SD3
// carry FC at 3, SD4 has none. A telegram cut short gets rows for the
// characters it has, the last of them with the fault; characters past the
// layout are not shown.
void cPAProfiBus_FWData::emitFixed(const quint8* labels, int total) {
    const bool hasFc = total > 4;
    const int n = std::min(m_count, total);
    const quint8* b = m_bytes;
    for (int k = 0; k < n; ++k) {
        beginRow(k);
        setHex(labels[k], b[k]);
        if (k == 0)
            setInfo("Start Delimiter");
        else if (k == 2)
            setAddress(b[2], b[1], n > 3 ? b[3] : 0, hasFc && n > 3);
        else if (k == 3 && hasFc)
            setInfo(profiBusFunctionName(b[3]));
        if (k == n - 1)
            finishLastRow(k == total - 1);
    }
}

void cPAProfiBus_FWData::emitSD2() {
    const int len = m_count;
    const quint8* b = m_bytes;
    auto row = [&](int k, int label) {
        beginRow(k);
        setHex(label, b[k]);
        switch (k) {
        case 0:
            setInfo("Start Delimiter");
            break;
        case 1:
            setInfo("DataLen");
            break;
        case 2:
            if (b[2] != b[1]) {
                m_row->kind = kProfiBusKindFieldCheck;
                setInfo("LEr Error(Not equal to LE)");
            }
            break;
        case 3:
            if (b[3] != b[0]) {
                m_row->kind = kProfiBusKindFieldCheck;
                setInfo("SD2 Error(Not equal to SD2)");
            }
            break;
        default:
            break;
        }
    };
    if (len < 6) {
        // Cut short before its FCS and ED: the head as far as it came.
        for (int k = 0; k < len; ++k) {
            row(k, kSD2HeadLabels[k]);
            if (k == len - 1)
                finishLastRow(false);
        }
        return;
    }
    for (int k = 0; k < 4; ++k) {
        row(k, kSD2HeadLabels[k]);
    }
    if (len >= 7) {
        row(4, kDA);
    }
    if (len >= 9) {
        row(5, kSA);
        setAddress(b[5], b[4], b[6], true);
        row(6, kFC);
        setInfo(profiBusFunctionName(b[6]));
    }
    if (len >= 10) {
        row(7, (b[4] & 0x80) ? kDSAP : kNoLabel);
        if (b[7] != 0x3C) {
            m_row->kind = kProfiBusKindFieldCheck;
            setInfo("Error(Not equal to 3C)");
        }
    }
    if (len >= 11) {
        row(8, (b[5] & 0x80) ? kSSAP : kNoLabel);
        if (b[8] != 0x3E) {
            m_row->kind = kProfiBusKindFieldCheck;
            setInfo("Error(Not equal to 3E)");
        }
    }
    for (int k = 9; k <= len - 3; ++k) {
        row(k, kDU);
    }
    row(len - 2, kFCS);
    row(len - 1, kED);
    finishLastRow(true);
}

void cPAProfiBus_FWData::emitOther() {
    const int b = m_bytes[0];
    beginRow(0);
    m_row->timestamp = m_packetStart;
    if (b == kProfiBusSCByte) {
        setHex(kSC, b);
    } else {
        m_row->cells.setInt(kProfiBusCellDec, b);
        setInfo("Error SD!!");
    }
    finishLastRow(false);
}
