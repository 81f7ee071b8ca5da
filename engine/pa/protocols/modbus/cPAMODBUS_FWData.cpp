/*
 * Collects the instrument's character words into frames per line and writes the frames as report
 * records. beginCapture must run first: it turns the settings into times, masks and split rules.
 * handleWord then stores each character and calls flushFrames when an idle gap or a full buffer
 * ends a frame; finishFrame chooses the label and hands the frame to rtuFields or asciiFields,
 * which fill the cells, feed the statistics and end in emitRecord. Long data can write further
 * records on the way, through dataField and flushBlock. These steps share the line's one record,
 * and m_finishing tells emitRecord whose it is.
 */
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/uart/UARTLine.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"

#include <cstdio>
#include <cstring>

namespace {
const char kOverflowText[] = "Over 512bytes";
const char kBaudErrorText[] = "*** Settings error: baud rate 0, frames end only at the capture's end";

// The table of one byte's step (t[0]) and of it followed by 1, 2 and 3
// zero bytes, so four bytes take one step.
struct CrcTable {
    quint16 t[4][256];
    CrcTable() {
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? quint16((c >> 1) ^ 0xA001) : quint16(c >> 1);
            // Eight shift steps of this byte alone, starting from a zero CRC: t[0][1] is 0xC0C1.
            t[0][i] = c;
        }
        for (int s = 1; s < 4; ++s)
            for (int i = 0; i < 256; ++i)
                t[s][i] = quint16((t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF]);
    }
};
const CrcTable kCrc;

char charOf(int v) {
    return v >= 32 && v <= 126 ? char(v) : '.';
}

// charOf of every byte: data bytes are random, a branch on each mispredicts.
struct CharTable {
    char c[256];
    CharTable() {
        for (int v = 0; v < 256; ++v)
            c[v] = charOf(v);
    }
};
const CharTable kChars;

void hex2(char* out, int v) {
    std::memcpy(out, pacell::kHexPairs.text[v & 0xFF], 2);
}

// An LRC character's value: digits and 'A'-'F' as hex digits, others as
// their code (mod 256).
int lrcDigit(int c) {
    // Codes below '0' wrap round, so a space (0x20) gives 0xF0. Further down, 'A' gives 65 - 55 =
    // 10.
    if (c <= '9')
        return (c - 0x30) & 0xFF;
    if (c >= 'A' && c <= 'F')
        return c - 55;
    return c & 0xFF;
}
} // namespace

// The result's low byte is the one sent first. For 01 03 00 00 00 0A one word step and two single
// steps give 0xCDC5, seen on the line as C5 CD. With n of 0 the start value 0xFFFF comes back.
quint16 modbusCrc16(const quint8* data, int n) {
    quint16 crc = 0xFFFF;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // The running CRC only touches the first two of the four bytes. Those still have three and
        // two bytes behind them, hence tables 3 and 2; the last two bytes enter through tables 1
        // and 0.
        const quint16 x = quint16(crc ^ (data[i] | data[i + 1] << 8));
        crc = quint16(kCrc.t[3][x & 0xFF] ^ kCrc.t[2][x >> 8] ^ kCrc.t[1][data[i + 2]] ^
                      kCrc.t[0][data[i + 3]]);
    }
    for (; i < n; ++i)
        crc = quint16((crc >> 8) ^ kCrc.t[0][(crc ^ data[i]) & 0xFF]);
    return crc;
}

cPAMODBUS_FWData::cPAMODBUS_FWData(PAProtocolInstance* owner, int columnCount, cMODBUSParam* param,
                                   cMODBUSStat* stat)
    : cPAFWData(owner, columnCount), m_param(param), m_stat(stat) {
    // The word step cuts the character fields with constant shifts; the
    // table keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 6}, {nullptr, 0, 0}};
    setWordFields(fields);
    for (Line& line : m_lines) {
        std::memset(line.gap, 0, sizeof line.gap);
        line.label[0] = 0;
    }
}

cPAMODBUS_FWData::~cPAMODBUS_FWData() = default;

void cPAMODBUS_FWData::beginCapture(int bytes, bool waveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, waveform && m_sampleStore);
    // The number of records written so far is the index of the next one. It is brought up to date
    // after each append, so that counts made while a frame is decoded land on the record it
    // becomes.
    m_stat->statRecordNumber = int(mainRecordCount());
    const MODBUSSettingsBlob& s = m_param->blob();
    m_ascii = s.frameMode == 2;
    // A length of 2 gives blocks of 16 bytes. The upper bound keeps the product within an int; a
    // length outside the range gives a limit of 0, with which plainBlocks puts each byte in a
    // block of its own.
    m_blockLimit = s.blockLength > 0 && s.blockLength < (1 << 27) ? 8 * s.blockLength : 0;
    m_patternMode = s.splitOnPattern ? (s.patternPair ? 2 : 1) : 0;
    m_patternA = s.patternA;
    m_patternB = s.patternB;
    m_held = false;
    // Stored codes outside their lists are taken as their nearest bound, so
    // no mask shifts past 16 bits and every label has its text.
    const int bitsCode = qBound(0, s.dataBitsCode, 12);
    const int stopCode = qBound(0, s.stopBits, 2);
    const int parity = qBound(0, s.parity, 2);
    // Times are in picoseconds: 9600 baud gives 104166666 per bit.
    const quint64 bitTime = s.baudRate > 0 ? quint64(1e12 / double(s.baudRate)) : 0;
    // The 6 is the start bit, the first stop bit and the 4 that the data bits code leaves out.
    // Eight data bits (code 4), no parity and one stop bit make 0 + 0 + 4 + 6 = 10 bit times.
    m_charTime = quint64(stopCode + (parity != 0 ? 1 : 0) + bitsCode + 6) * bitTime;
    // A baud rate of 0 is a settings error: no character time, so frames
    // end at overflow and at the capture's end only.
    m_frameGap = bitTime ? quint64(double(m_charTime) * 4.5) : ~quint64(0) / 2;
    m_charLimit = double(m_charTime) * 1.5;
    // A gap x is over the limit when double(x) is: x past the limit's whole
    // part, the limit being far below 2^53 (22 bit times at 1 bit/s).
    m_charLimitWhole = m_charLimit < 9007199254740992.0 ? quint64(m_charLimit) : ~quint64(0);
    m_finishing = 0;
    // Code 4 means 8 data bits and a mask of 0xFF.
    m_dataMask = (1u << (bitsCode + 4)) - 1;
    static const char* const modes[] = {"RTU", "RTU", "ASCII"};
    static const char* const parities[] = {"N", "O", "E"};
    static const char* const stops[] = {"1", "1.5", "2"};
    const char* mode = modes[qBound(0, s.frameMode, 2)];
    for (int l = 0; l < 2; ++l) {
        Line& line = m_lines[l];
        line.labelLength = std::snprintf(line.label, sizeof line.label, "%s(%s %s-8-%s)", l ? "Rx" : "Tx",
                                         mode, parities[parity], stops[stopCode]);
        line.record.clearCells();
        line.lastDone = 0;
        line.idleAfter = double(m_frameGap);
        std::memset(line.start, 0, sizeof line.start);
        std::memset(line.value, 0, sizeof line.value);
        std::memset(line.parity, 0, sizeof line.parity);
        std::memset(line.gap, 0, sizeof line.gap);
        line.count = 0;
        line.timingError = false;
        line.overflow = false;
    }
    clearBlock();
    // Data bits divided by 4, rounded up: 8 bits need 11 / 4 = 2 digits, 9 bits need 12 / 4 = 3.
    m_hexDigits = (bitsCode + 4 + 3) / 4;
    m_lastRecordEnd = 0;
    // Milliseconds to picoseconds. A negative setting counts as 0, and then no frame on a shared
    // line is taken for a response.
    m_responseTimeout = quint64(qMax(0, s.responseTimeoutMs)) * 1000000000ull;
    // 1 means that no request is waiting for its answer, so the first frame of a shared line is
    // labelled Tx.
    m_toggle = 1;
    // With the external port the interface setting decides; otherwise the line is shared when Tx
    // and Rx are set to the same channel.
    m_singleLine = s.header.extPort ? s.fourWire == 0 : s.txChannel == s.rxChannel;
    if (!bitTime) {
        PAReportRecord note;
        note.kind = PAReportRecord::kKindInfo;
        note.cells.setLatin1(kMODBUSCellInfo, kBaudErrorText, int(sizeof kBaudErrorText) - 1);
        appendMainRecord(note);
        m_stat->statRecordNumber = int(mainRecordCount());
    }
}

void cPAMODBUS_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

Q_ALWAYS_INLINE void cPAMODBUS_FWData::handleWord() {
    const quint32 w = m_word;
    const int l = int(w >> MODBUSWord::kLineShift) & 1;
    m_line = l;
    const bool complete = (w & MODBUSWord::kComplete) != 0;
    Line& line = m_lines[l];
    const quint64 t = m_runningTime;
    // A data-lost row carries the time of the last word before the loss.
    m_packetStart = t;
    // The buffer is full, so the frame is written before anything can be stored past its end.
    // overflow stays set afterwards, and further characters are dropped until an idle gap clears
    // it.
    if (line.count >= kFrameChars) {
        line.overflow = true;
        flushFrames();
    }
    // On a shared line the Rx words are left out. Break words end here too, without moving the
    // time from which the idle gap is measured.
    if ((m_singleLine && l == 1) || (w & MODBUSWord::kBreak))
        return;
    if (complete) {
        // Past the frame gap after the last character, compared in doubles.
        const bool idle = double(t) > line.idleAfter;
        if (idle && line.count > 0)
            flushFrames();
        else if (idle)
            line.overflow = false;
    }
    if (!complete)
        return;
    if (!line.overflow) {
        const int n = line.count;
        // The word's time is the character's end, so its start lies one character time earlier.
        // The gap is judged from start to start and noted on the earlier character, which is why
        // it is only known now.
        const quint64 start = t - m_charTime;
        line.start[n] = start;
        if (n > 0)
            line.gap[n - 1] = start - line.start[n - 1] > m_charLimitWhole ? 1 : 0;
        // The last character's gap is none until another follows it: every
        // gap a frame reads is written in that frame.
        line.gap[n] = 0;
        line.value[n] = quint8(w & m_dataMask);
        line.parity[n] = quint8((w & MODBUSWord::kParityError) ? 1 : 0);
        line.count = n + 1;
    }
    // Dropped characters count here as well: after an overflow, storing resumes only once the line
    // has really been idle.
    line.lastDone = t;
    line.idleAfter = double(t) + double(m_frameGap);
}

// The other line goes first when its frame began earlier, which keeps the records in time order.
// finishFrame sets the count to 0, so the last test finds the other line pending only if it was
// not written above.
void cPAMODBUS_FWData::flushFrames() {
    const int l = m_line & 1;
    const int o = 1 - l;
    if (m_lines[o].count > 0 && m_lines[o].start[0] < m_lines[l].start[0])
        finishFrame(o);
    if (m_lines[l].count > 0)
        finishFrame(l);
    if (m_lines[o].count > 0)
        finishFrame(o);
}

void cPAMODBUS_FWData::finishFrame(int f) {
    // emitRecord takes no argument and finds the line through this, so it must be set before any
    // field is built.
    m_finishing = f;
    Line& line = m_lines[f];
    PAReportRecord& r = line.record;
    r.timestamp = line.start[0];
    const int n = line.count;
    if (!(m_singleLine && f == 1) && n > 0) {
        const Line* label = &line;
        int kind = f + 2;
        // Requests and responses alternate on a shared line. A frame is a response only if a
        // request came before it and it starts within the timeout; otherwise it is a new request.
        // With 1000 ms, a frame starting 200 ms after the request's last character is Rx, one
        // starting after 1500 ms is Tx again.
        if (m_singleLine) {
            if (m_toggle == 0 && line.start[0] - m_lastRecordEnd < m_responseTimeout) {
                label = &m_lines[1];
                kind = 3;
                m_toggle = 1;
            } else {
                label = &m_lines[0];
                kind = 2;
                m_toggle = 0;
            }
        }
        r.kind = quint8(kind);
        r.report = 0;
        r.cells.setLatin1(kMODBUSCellStatus, label->label, label->labelLength);
        // An ASCII frame must open with ':' (0x3A). One that does not writes no record, and its
        // characters are discarded below.
        if (!m_ascii)
            rtuFields(line, f);
        else if (line.value[0] == 0x3A)
            asciiFields(line, f);
    }
    r.clearCells();
    if (m_singleLine) {
        m_lines[0].count = 0;
        m_lines[1].count = 0;
    } else {
        line.count = 0;
    }
}

// Short frames fill what they can: the address needs one character, the function two, the check
// four and data five. In 01 03 00 00 00 0A C5 CD the data runs from 2 up to, not including, 6, and
// the last two are the CRC. Data comes before the check because it may write records of its own;
// the check then lands on the frame's last record.
void cPAMODBUS_FWData::rtuFields(Line& line, int f) {
    const int n = line.count;
    PAReportRecord& r = line.record;
    char text[16];
    if (n >= 1) {
        hex2(text, line.value[0]);
        r.cells.setLatin1(kMODBUSCellAddress, text, 2);
        m_stat->countAddress(line.value[0], f);
        line.timingError |= line.gap[0] != 0;
    }
    if (n >= 2) {
        hex2(text, line.value[1]);
        r.cells.setLatin1(kMODBUSCellFunction, text, 2);
        m_stat->countFunction(line.value[1], f);
        line.timingError |= line.gap[1] != 0;
    }
    if (n >= 5)
        dataField(line, f, 2, n - 2);
    if (n >= 4) {
        // The CRC covers all but its own two bytes, and arrives low byte first.
        const quint16 crc = modbusCrc16(line.value, n - 2);
        const bool ok = line.value[n - 2] == (crc & 0xFF) && line.value[n - 1] == (crc >> 8);
        hex2(text, line.value[n - 2]);
        text[2] = ' ';
        hex2(text + 3, line.value[n - 1]);
        text[5] = ' ';
        int len = 6;
        if (!ok) {
            std::memcpy(text + 6, "(Err)", 5);
            len = 11;
            m_stat->countCrcError(f);
        }
        r.cells.setLatin1(kMODBUSCellCheck, text, len);
        line.timingError |= (line.gap[n - 2] | line.gap[n - 1]) != 0;
    }
    emitRecord();
}

// The layout is ':' at 0, address at 1 and 2, function at 3 and 4, data from 5, then two LRC
// characters, CR and LF at the end. Every byte but the start and end marks is sent as two hex
// characters.
void cPAMODBUS_FWData::asciiFields(Line& line, int f) {
    const int n = line.count;
    PAReportRecord& r = line.record;
    // "%1 (%2h %3h)": the two characters, then their codes.
    auto pair = [&](int at, int cell) {
        char text[16];
        text[0] = charOf(line.value[at]);
        text[1] = charOf(line.value[at + 1]);
        std::memcpy(text + 2, " (", 2);
        hex2(text + 4, line.value[at]);
        std::memcpy(text + 6, "h ", 2);
        hex2(text + 8, line.value[at + 1]);
        std::memcpy(text + 10, "h)", 2);
        r.cells.setLatin1(cell, text, 12);
    };
    if (n >= 3) {
        pair(1, kMODBUSCellAddress);
        m_stat->countAddress((line.value[1] << 8) | line.value[2], f);
    }
    if (n >= 5) {
        pair(3, kMODBUSCellFunction);
        m_stat->countFunction((line.value[3] << 8) | line.value[4], f);
    }
    if (n >= 10)
        dataField(line, f, 5, n - 4);
    if (n >= 9) {
        // The bytes from the address to the last data byte plus the LRC must add up to 0 modulo
        // 256, and CR LF must close the frame. For ":010300000002FA" the sum is 01 + 03 + 02 = 06,
        // and 06 + FA = 100h, which passes.
        int sum = 0;
        for (int i = 1; i + 1 <= n - 5; i += 2)
            sum += ((lrcDigit(line.value[i]) * 16) | lrcDigit(line.value[i + 1])) & 0xFF;
        const int lrc = ((lrcDigit(line.value[n - 4]) * 16) | lrcDigit(line.value[n - 3])) & 0xFF;
        const bool ok = ((sum + lrc) & 0xFF) == 0 && line.value[n - 2] == 0x0D && line.value[n - 1] == 0x0A;
        // "%1 (%2h %3h %4h %5h) %6"
        char text[40];
        int k = 0;
        for (int i = n - 4; i < n; ++i)
            text[k++] = charOf(line.value[i]);
        text[k++] = ' ';
        text[k++] = '(';
        for (int i = n - 4; i < n; ++i) {
            hex2(text + k, line.value[i]);
            k += 2;
            text[k++] = 'h';
            text[k++] = i + 1 < n ? ' ' : ')';
        }
        text[k++] = ' ';
        if (!ok) {
            std::memcpy(text + k, "(Err)", 5);
            k += 5;
            m_stat->countCrcError(f);
        }
        r.cells.setLatin1(kMODBUSCellCheck, text, k);
    }
    emitRecord();
}

Q_ALWAYS_INLINE void cPAMODBUS_FWData::appendItem(int value, int f) {
    m_hexLength = int(uartPutHex(m_hex + m_hexLength, quint32(value), m_hexDigits) - m_hex);
    m_asciiText[m_asciiLength++] = kChars.c[value & 0xFF];
    ++m_blockCount;
    m_blockSide = f;
}

// Handles the characters from s up to, not including, e. Without a pattern plainBlocks does the
// work and the loop below starts at e, so it does not run. The last block stays in the record
// unwritten, so that the caller can add the check to it.
void cPAMODBUS_FWData::dataField(Line& line, int f, int s, int e) {
    clearBlock();
    bool timing = false;
    if (m_patternMode == 0 && !m_held)
        timing = plainBlocks(line, f, s, e);
    for (int i = m_patternMode == 0 && !m_held ? e : s; i < e; ++i) {
        const int v = line.value[i];
        const bool last = i == e - 1;
        // The number is the byte's place in its block, so it starts again from D0 in each record.
        if (line.parity[i]) {
            m_parityLength += std::snprintf(m_parityText + m_parityLength, 16, "D%d ", m_blockCount);
        }
        timing |= line.gap[i] != 0;
        if (m_patternMode == 1 && v == m_patternA) {
            flushBlock(line, !last);
            // The first pattern byte is held back, since only the next byte tells whether a block
            // starts at it. With the pattern AA 55 and a limit of 8, the data 01 AA 55 02 becomes
            // the blocks 01 and AA 55 02.
            appendItem(v, f);
        } else if (m_patternMode == 2 && !m_held && v == m_patternA) {
            m_held = true;
            m_heldValue = v;
        } else if (m_patternMode == 2 && m_held && v == m_patternB) {
            flushBlock(line, !last);
            appendItem(m_heldValue, f);
            appendItem(v, f);
            m_held = false;
        } else if (m_held) {
            appendItem(m_heldValue, f);
            m_held = false;
            if (m_blockCount > m_blockLimit)
                flushBlock(line, !last);
            appendItem(v, f);
        } else {
            appendItem(v, f);
        }
        if (m_blockCount > 0 && m_blockCount >= m_blockLimit)
            flushBlock(line, !last);
    }
    // A first pattern byte still held at the frame's end is data of this
    // frame: it is kept, not carried into the next one.
    if (m_held) {
        appendItem(m_heldValue, f);
        m_held = false;
    }
    if (timing)
        line.timingError = true;
    if (line.overflow)
        m_info = kOverflowText;
    // When the data filled its last block exactly, that block is already in the cells and nothing
    // is pending, so the note is put into the record directly.
    if (m_blockCount != 0)
        flushBlock(line, false);
    else if (m_info)
        line.record.cells.setLatin1(kMODBUSCellInfo, m_info, int(std::strlen(m_info)));
    m_info = nullptr;
}

bool cPAMODBUS_FWData::plainBlocks(Line& line, int f, int s, int e) {
    // The texts' ends are kept in registers across a block: as members they
    // would be stored and read back for every byte, the char stores into
    // the texts aliasing them.
    const int digits = m_hexDigits;
    bool timing = false;
    for (int i = s; i < e;) {
        // Takes bytes up to the block limit: with 16, twenty bytes make one written block and
        // leave 4 pending for dataField. At least one byte is taken, or a limit of 0 would never
        // move on.
        const int take = qMin(e - i, qMax(1, m_blockLimit - m_blockCount));
        char* h = m_hex + m_hexLength;
        char* a = m_asciiText + m_asciiLength;
        for (int k = 0; k < take; ++k, ++i) {
            const int v = line.value[i];
            if (Q_UNLIKELY(line.parity[i]))
                m_parityLength += std::snprintf(m_parityText + m_parityLength, 16, "D%d ", m_blockCount + k);
            timing |= line.gap[i] != 0;
            h = uartPutHex(h, quint32(v), digits);
            *a++ = kChars.c[v];
        }
        m_hexLength = int(h - m_hex);
        m_asciiLength = int(a - m_asciiText);
        m_blockCount += take;
        m_blockSide = f;
        // A block that ends together with the data is not written here; its cells wait for the
        // check.
        if (m_blockCount >= m_blockLimit)
            flushBlock(line, i != e);
    }
    return timing;
}

// Moves the pending texts into the record's cells and starts an empty block. With write false the
// record is left for the caller to complete and emit.
void cPAMODBUS_FWData::flushBlock(Line& line, bool write) {
    // A block's bytes are all filed under the record it becomes.
    if (m_blockCount > 0)
        m_stat->countDataBytes(m_blockCount, m_blockSide);
    PARecordCells& c = line.record.cells;
    c.setLatin1(kMODBUSCellData, m_hex, m_hexLength);
    c.setLatin1(kMODBUSCellAscii, m_asciiText, m_asciiLength);
    if (m_parityLength > 0)
        c.setLatin1(kMODBUSCellParity, m_parityText, m_parityLength);
    else
        c.setNull(kMODBUSCellParity);
    if (m_info)
        c.setLatin1(kMODBUSCellInfo, m_info, int(std::strlen(m_info)));
    else
        c.setNull(kMODBUSCellInfo);
    if (write)
        emitRecord();
    clearBlock();
}

void cPAMODBUS_FWData::clearBlock() {
    m_blockCount = 0;
    m_hexLength = 0;
    m_asciiLength = 0;
    m_parityLength = 0;
}

void cPAMODBUS_FWData::emitRecord() {
    const int f = m_finishing & 1;
    Line& line = m_lines[f];
    // Counted before the append, while statRecordNumber still names this record, then reset so
    // that the frame's next record does not count it again.
    if (line.timingError) {
        m_stat->countTimingError(f);
        line.timingError = false;
    }
    appendMainRecord(line.record);
    m_stat->statRecordNumber = int(mainRecordCount());
    // Records written mid-frame keep the frame's time and kind; the next
    // carries only its block.
    line.record.clearCells();
    // The time from which finishFrame measures the response timeout on a shared line.
    m_lastRecordEnd = line.lastDone;
}
