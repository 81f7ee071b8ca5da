#include "engine/pa/protocols/uart/cPAUART_FWData.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/uart/UARTLine.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/uart/cUARTStat.h"

#include <cstring>

namespace {
// Names of the 256 low-byte values; the 512-entry table of 9-bit values
// repeats them, and wider values (10 to 16 data bits) are named the same
// way, by their low byte.
struct CharNames {
    char text[256][2];
    quint8 length[256];
    CharNames() {
        for (int v = 0; v < 256; ++v) {
            text[v][0] = v >= 32 && v <= 126 ? char(v) : '.';
            text[v][1] = 0;
            length[v] = 1;
        }
        text[39][1] = '\'';
        length[39] = 2;
        text[42][1] = ' ';
        length[42] = 2;
    }
};
const CharNames kNames;

const char kBaudErrorText[] = "*** Settings error: baud rate 0, pauses do not end lines";

// "D<i> " for every position holding the error code; returns the length.
int errorPositions(const quint8* errors, int count, int code, char* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (errors[i] != code)
            continue;
        out[n++] = 'D';
        char digits[4];
        int k = 0;
        for (int v = i; k == 0 || v; v /= 10)
            digits[k++] = char('0' + v % 10);
        while (k)
            out[n++] = digits[--k];
        out[n++] = ' ';
    }
    return n;
}
} // namespace

int uartCharName(int value, const char** text) {
    const int v = value & 0xFF;
    *text = kNames.text[v];
    return kNames.length[v];
}

cPAUART_FWData::cPAUART_FWData(PAProtocolInstance* owner, int columnCount, cUARTParam* param, cUARTStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // The word step cuts the character fields with constant shifts; the
    // table keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 6}, {nullptr, 0, 0}};
    setWordFields(fields);
    clearLine(m_lines[0]);
    clearLine(m_lines[1]);
}

cPAUART_FWData::~cPAUART_FWData() = default;

void cPAUART_FWData::clearLine(Line& line) {
    line.count = 0;
    line.hexLength = 0;
    line.asciiLength = 0;
    line.anyError = false;
}

void cPAUART_FWData::beginCapture(int bytes, bool waveformLogging) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, waveformLogging && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    UARTSettingsBlob& s = m_param->blob();
    if (s.lineWrapStamp != kUARTLineWrapStamp)
        m_param->setLineWrapDefaults();
    // The line arrays hold 256 positions: a stored length beyond them is capped.
    m_lineLimit = qMin(s.lineLength, int(kMaxLineLength));
    m_wrapOnIdleBreak = s.wrapOnIdleBreak != 0;
    m_wrapOnPattern = s.wrapOnPattern != 0 && s.patternPair == 0;
    m_wrapOnPatternPair = s.wrapOnPattern != 0 && s.patternPair != 0;
    m_pattern1 = s.pattern1;
    m_pattern2 = s.pattern2;
    for (Line& line : m_lines)
        line.held = false;
    // A stored data-bits index outside 0-12 is taken as its nearest bound
    // (4 or 16 bits), so the mask never shifts past 16 bits.
    const int index = qBound(0, s.dataBitsIndex, 12);
    const int bits = index + 4;
    // A baud rate of 0 is a settings error: no gap unit, so pauses end no
    // line, and the report says why.
    m_charGapUnit = s.baudRate > 0 ? quint64(1000000000000ll / qint64(s.baudRate)) * quint64(index + 2) : 0;
    m_record.clearCells();
    m_dataMask = (1u << bits) - 1;
    m_stat->setDataMask(m_dataMask);
    for (Line& line : m_lines) {
        line.start = 0;
        line.lastChar = 0;
        line.pauseAfter = 2.0 * double(m_charGapUnit);
        std::memset(line.values, 0, sizeof line.values);
        clearLine(line);
    }
    m_hexDigits = (bits + 3) / 4;
    if (s.baudRate <= 0) {
        PAReportRecord note;
        note.kind = PAReportRecord::kKindInfo;
        note.cells.setLatin1(kUARTCellInfo, kBaudErrorText, int(sizeof kBaudErrorText) - 1);
        appendMainRecord(note);
        m_stat->statRecordNumber = int(mainRecordCount());
    }
}

Q_ALWAYS_INLINE void cPAUART_FWData::append(Line& line, int channel, int value, int error) {
    if (Q_UNLIKELY(line.count >= kLinePositions))
        emitLine(channel); // not reached with the capped length; the arrays stay whole
    const int at = line.count;
    line.values[at] = quint16(value);
    line.errors[at] = quint8(error);
    line.anyError |= error != 0;
    line.hexLength = int(uartPutHex(line.hex + line.hexLength, quint32(value), m_hexDigits) - line.hex);
    const int v = value & 0xFF;
    line.ascii[line.asciiLength] = kNames.text[v][0];
    line.ascii[line.asciiLength + 1] = kNames.text[v][1];
    line.asciiLength += kNames.length[v];
    line.count = at + 1;
}

void cPAUART_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

Q_ALWAYS_INLINE bool cPAUART_FWData::handleWord() {
    const quint32 w = m_word;
    const int ch = int(w >> UARTWord::kChannelShift) & 1;
    m_channel = ch;
    const bool idleBreak = (w & UARTWord::kIdleBreak) != 0;
    const int v = int(w & m_dataMask);
    const quint64 t = m_runningTime;
    Line& line = m_lines[ch];
    // A data-lost row carries the time of the last word before the loss.
    m_packetStart = t;
    if (m_wrapOnIdleBreak) {
        if (idleBreak)
            emitRecord();
        if (line.count > 0 && m_charGapUnit != 0 && double(t) > line.pauseAfter)
            emitRecord();
    }
    if (!(w & UARTWord::kCharValid) || idleBreak)
        return true;
    const int error = int(w >> UARTWord::kErrorShift) & 3;
    if (line.count == 0)
        line.start = t;
    line.lastChar = t;
    line.pauseAfter = double(t) + 2.0 * double(m_charGapUnit);
    if (m_wrapOnPattern && v == m_pattern1) {
        emitRecord();
        append(line, ch, v, error);
    } else if (m_wrapOnPatternPair && !line.held && v == m_pattern1) {
        line.held = true;
        line.heldValue = v;
        line.heldError = error;
    } else if (line.held && v == m_pattern2) {
        emitRecord();
        append(line, ch, line.heldValue, line.heldError);
        append(line, ch, v, error);
        line.held = false;
    } else if (line.held) {
        append(line, ch, line.heldValue, line.heldError);
        if (line.count > m_lineLimit)
            emitRecord();
        append(line, ch, v, error);
        line.held = false;
    } else {
        append(line, ch, v, error);
    }
    if (line.count >= m_lineLimit)
        emitRecord();
    return true;
}

void cPAUART_FWData::emitRecord() {
    Line& tx = m_lines[0];
    Line& rx = m_lines[1];
    if (rx.hexLength > 0 && rx.start < tx.start)
        emitLine(1);
    if (tx.hexLength > 0 && tx.start < rx.start)
        emitLine(0);
    if (m_lines[m_channel & 1].hexLength > 0)
        emitLine(m_channel & 1);
}

void cPAUART_FWData::emitLine(int channel) {
    Line& line = m_lines[channel & 1];
    PAReportRecord& r = m_record;
    r.timestamp = line.start;
    r.kind = channel ? 3 : 2;
    // Cells in increasing index order: each is appended in place.
    r.cells.setInt(kUARTCellStatus, channel ? 1 : 0);
    r.cells.setLatin1(kUARTCellHex, line.hex, line.hexLength);
    r.cells.setLatin1(kUARTCellAscii, line.ascii, line.asciiLength);
    if (line.anyError) {
        char text[kLinePositions * 6];
        const int parity = errorPositions(line.errors, line.count, 1, text);
        if (parity > 0)
            r.cells.setLatin1(kUARTCellParity, text, parity);
        const int stop = errorPositions(line.errors, line.count, 2, text);
        if (stop > 0)
            r.cells.setLatin1(kUARTCellStopBit, text, stop);
    }
    m_stat->countLine(line.values, line.count, channel);
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
    r.clearCells();
    clearLine(line);
    line.start = m_runningTime;
}

void cPAUART_FWData::finishCapture() {
    runWordHook();
    // A first pattern character still held back is received data: it ends
    // its line rather than being dropped.
    for (int ch = 0; ch < 2; ++ch) {
        Line& line = m_lines[ch];
        if (line.held) {
            if (line.count == 0)
                line.start = line.lastChar;
            append(line, ch, line.heldValue, line.heldError);
            line.held = false;
        }
    }
    const Line& tx = m_lines[0];
    const Line& rx = m_lines[1];
    // Equal starts: Tx first.
    const int first = rx.hexLength > 0 && tx.hexLength > 0 && rx.start < tx.start ? 1 : 0;
    for (int ch : {first, 1 - first})
        if (m_lines[ch].hexLength > 0)
            emitLine(ch);
    m_stat->finishCapture();
}
