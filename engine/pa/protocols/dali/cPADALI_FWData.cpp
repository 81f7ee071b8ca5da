/*
 * Rebuilds DALI frames from the instrument's word stream and makes one report record of each.
 * handleWord gathers bytes, start time and error texts until an end mark or a time-out closes the
 * frame; one, two or three bytes then select writeBackward, write16 or write24. Each writer runs
 * beginFrame, fills cells, and ends with finishFrame, which appends the record. m_lastCommand
 * carries a forward command over to the answer that follows, since the answer is described by it.
 * Most descriptions are made once per key and then copied from a cache.
 */
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/protocols/dali/DALINames.h"
#include "engine/pa/protocols/dali/cDALIStat.h"

#include <cstring>

namespace {
// A pending frame without end mark is closed this many time-out intervals
// after the last frame ended.
constexpr double kTimeoutIntervals = 102.0;
// More bytes than a frame has are not kept counting.
constexpr int kMaxCount = 4;

const char* const kErrorNames[4] = {"", "Frame Size", "Forward Frame", "Backward Frame"};

QString frameHex2(int v) {
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Texts every frame writes, made once: the decimal of 0-255, "Group (a)"
// of the group bytes 128-159. Copying bytes
// just written on the stack would stall each cell's copy.
struct FixedTexts {
    char dec[256][4];
    quint8 decLength[256];
    char group[32][12];
    quint8 groupLength[32];
    FixedTexts() {
        for (int v = 0; v < 256; ++v) {
            decLength[v] = quint8(pacell::putDec(dec[v], v) - dec[v]);
        }
        // The longest text, "Group (159)", takes 11 of the 12 bytes.
        for (int g = 0; g < 32; ++g) {
            char* p = pacell::putText(group[g], "Group (");
            p = pacell::putDec(p, 128 + g);
            *p++ = ')';
            groupLength[g] = quint8(p - group[g]);
        }
    }
};
const FixedTexts kFixed;

// Sizes of the text tables (see the decoder's members).
constexpr size_t kAnswerKeys = size_t(kDALIAnswerRows) * 256;
constexpr size_t kSpecialKeys = 64 * 256;
// One key per opcode and instance byte: opcode 2 with instance byte 5 is 2 * 256 + 5 = 517.
constexpr size_t kInstanceKeys = size_t(kDALIInstanceCommandCount) * 256;
} // namespace

cPADALI_FWData::cPADALI_FWData(PAProtocolInstance* owner, int columnCount, cDALIStat* stat)
    : cPAFWData(owner, columnCount), m_stat(stat) {
    // The word step cuts the frame fields with constant shifts; the table
    // keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 15}, {nullptr, 0, 0}};
    setWordFields(fields);
    // The tables get their full size here because putCached indexes them without a bounds check.
    m_answerTexts.resize(kAnswerKeys);
    m_commandTexts.resize(256);
    m_arcTexts.resize(256);
    m_specialTexts.resize(kSpecialKeys);
    m_instanceTexts.resize(kInstanceKeys);
    m_deviceTexts.resize(kDALIDeviceCommandCount);
}

cPADALI_FWData::~cPADALI_FWData() = default;

QString cPADALI_FWData::describeAnswer(int command, int answer) {
    return daliDescribeAnswer(command, answer);
}

// Resets what handleWord carries from word to word and from chunk to chunk. The cached texts stay,
// as they depend on their keys alone.
void cPADALI_FWData::beginCapture(int bytes, bool feedWaveform, int dataRate) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_count = 0;
    m_frameStart = 0;
    m_b1 = m_b2 = m_b3 = 0;
    m_errorText.clear();
    m_lastCommand = 0;
    m_written = false;
    m_lastWrittenStart = 0;
    m_lastEnd = 0;
    // A data rate of 0 (a damaged settings blob) leaves no time-out rather
    // than a division by it.
    m_interval = dataRate > 0 ? 10 * (quint64(1000000000000ull) / quint64(dataRate)) : 0;
}

void cPADALI_FWData::processWord() {
    handleWord();
}

void cPADALI_FWData::decodeWords() {
    forEachProtocolWord([this] { handleWord(); });
}

Q_ALWAYS_INLINE void cPADALI_FWData::handleWord() {
    const quint32 w = m_word;
    // At a data rate of 1000, m_interval is 10 * (10^12 / 1000) = 10^10, so the limit lies 1.02 *
    // 10^12 after m_lastEnd. The test on m_count keeps idle time without a pending byte from
    // closing anything.
    const bool timedOut = m_count > 0 && m_interval > 0 &&
                          double(m_runningTime) > kTimeoutIntervals * double(m_interval) + double(m_lastEnd);
    if (w & (1u << 10)) { // a byte
        const int byte = int(w & 0xFF);
        if (m_count == 0) {
            m_frameStart = m_runningTime;
            m_b1 = byte;
        } else if (m_count == 1) {
            m_b2 = byte;
        } else if (m_count == 2) {
            m_b3 = byte;
        }
        // Bits 12..11 choose the text: 0x1000 gives index 2, "Forward Frame". Texts from several
        // bytes of a frame are joined without a separator.
        if (Q_UNLIKELY(w & (3u << 11)))
            m_errorText += QLatin1String(kErrorNames[(w >> 11) & 3]);
        // The count stops at 4, a value no writer takes, so a frame of four or more bytes makes no
        // record.
        if (m_count < kMaxCount)
            ++m_count;
    }
    // Either of bits 8 and 9 closes the frame. The byte is stored before this test because one
    // word can carry both the last byte and the mark.
    if (!(w & (3u << 8)) && !timedOut) // no end mark
        return;
    // A frame is written once for its start time; the first of a capture
    // whatever its time.
    const bool fresh = !m_written || m_frameStart != m_lastWrittenStart;
    if (fresh) {
        if (m_count == 1)
            writeBackward();
        else if (m_count == 2)
            write16();
        else if (m_count == 3)
            write24();
    }
    // Runs for frames that made no record too, so their count and error texts do not leak into the
    // next one.
    m_count = 0;
    m_b2 = 0;
    m_errorText.clear();
    m_lastEnd = m_runningTime;
}

// Calls make only the first time a key is used, so the text must depend on nothing but the key.
// The entry's offset then tells where the text lies: 0 and up is a place in m_textPool, kWide - i
// is entry i of m_wideTexts. Offsets are kept rather than pointers because the pool may move as it
// grows. With keepEmpty false an empty text leaves the cell untouched.
template <class Make>
void cPADALI_FWData::putCached(std::vector<CachedText>& table, size_t at, int cell, Make make,
                               bool keepEmpty) {
    CachedText& t = table[at];
    if (Q_UNLIKELY(t.offset == kNotMade)) {
        const QString text = make();
        bool latin1 = true;
        // One character beyond Latin-1 sends the whole text to m_wideTexts, as the pool holds one
        // byte per character.
        for (QChar c : text)
            latin1 = latin1 && c.unicode() < 0x100;
        if (latin1) {
            t.offset = qint32(m_textPool.size());
            t.length = text.size();
            for (QChar c : text)
                m_textPool.push_back(char(c.unicode()));
        } else {
            t.offset = kWide - qint32(m_wideTexts.size());
            m_wideTexts.push_back(text);
        }
    }
    if (Q_UNLIKELY(t.offset <= kWide))
        m_record.cells.setText(cell, m_wideTexts[size_t(kWide - t.offset)]);
    else if (keepEmpty || t.length > 0)
        m_record.cells.setLatin1(cell, m_textPool.data() + t.offset, t.length);
}

void cPADALI_FWData::putLatin1(int cell, const char* text, int n) {
    m_record.cells.setLatin1(cell, text, n);
}

void cPADALI_FWData::putData(int bytes) {
    // The pairs in one store, so the cell's copy reads what one write wrote.
    const auto pair = [](int b) {
        quint16 v;
        std::memcpy(&v, pacell::kHexPairs.text[b & 0xFF], 2);
        return quint64(v);
    };
    // The first byte's pair sits in the lowest 16 bits, which a little-endian host stores first:
    // 0x12 and 0x05 give "1205". Pairs beyond the frame may be left from an earlier one; the
    // length 2 * bytes cuts them off.
    const quint64 pairs = pair(m_b1) | pair(m_b2) << 16 | pair(m_b3) << 32;
    char text[8];
    std::memcpy(text, &pairs, 8);
    putLatin1(kDALICellData, text, 2 * bytes);
    // The bytes as one number, first byte highest: 0x12 and 0x05 give 0x1205 = 4613. finishFrame
    // counts an errored frame under this value.
    m_dataValue = bytes == 1   ? (m_b1 & 0xFF)
                  : bytes == 2 ? (m_b1 & 0xFF) << 8 | (m_b2 & 0xFF)
                               : (m_b1 & 0xFF) << 16 | (m_b2 & 0xFF) << 8 | (m_b3 & 0xFF);
}

void cPADALI_FWData::count(int value, int category) {
    // Set before countItem, which files the frame under it. The record is appended later, in
    // finishFrame, so this is the number of records ahead of it.
    m_stat->statRecordNumber = int(mainRecordCount());
    m_stat->countItem(value, category);
}

// m_record is reused for each frame, so the cells of the previous one must go first. The start
// time and m_written kept here are what handleWord compares to avoid writing the same frame twice.
void cPADALI_FWData::beginFrame() {
    m_record.clearCells();
    m_record.kind = kDALIKindUndecoded;
    m_record.timestamp = m_frameStart;
    m_lastWrittenStart = m_frameStart;
    m_written = true;
}

void cPADALI_FWData::finishFrame() {
    // Must follow the writer's own choice of kind, which an error overrides. Such a frame is
    // counted under Error in addition to any category its writer has counted.
    if (!m_errorText.isEmpty()) {
        m_record.cells.setText(kDALICellError, m_errorText);
        m_record.kind = kDALIKindOther;
        count(m_dataValue, kDALIStatError);
    }
    appendMainRecord(m_record);
    m_b1 = m_b2 = 0;
}

void cPADALI_FWData::writeBackward() {
    beginFrame();
    m_record.kind = kDALIKindBackward;
    putData(1);
    const int command = m_lastCommand, answer = m_b1;
    // The bounds keep the key inside the table: command 144 with answer 4 is 144 * 256 + 4 =
    // 36868. Other values are described afresh without the cache.
    if (command >= 0 && command < kDALIAnswerRows && answer >= 0 && answer < 256)
        putCached(m_answerTexts, size_t(command) * 256 + size_t(answer), kDALICellDescription,
                  [&] { return describeAnswer(command, answer); });
    else
        m_record.cells.setText(kDALICellDescription, describeAnswer(command, answer));
    count(m_b1, kDALIStatResponse);
    finishFrame();
}

void cPADALI_FWData::write16() {
    beginFrame();
    const int a = m_b1, d = m_b2;
    putData(2);
    // The command's text: cell 3 of the three addressed forms.
    const auto command = [&] {
        // Bit 0 of the address byte tells how d is read: 1 makes it a command number, 0 a direct
        // arc power level.
        if (a & 1)
            putCached(m_commandTexts, size_t(d), kDALICellDescription,
                      [d] { return QStringLiteral("%1_%2").arg(d).arg(daliCommandName(d)); });
        else
            putCached(m_arcTexts, size_t(d), kDALICellDescription,
                      [d] { return QStringLiteral("Arc power level = %1").arg(d); });
    };
    // For a = 7 the short address is (7 >> 1) & 63 = 3, and the odd byte makes d a command.
    if (a <= 127) {
        m_record.kind = kDALIKindAddressed;
        putLatin1(kDALICellType, "Short Address", 13);
        putLatin1(kDALICellAddress, kFixed.dec[(a >> 1) & 63], kFixed.decLength[(a >> 1) & 63]);
        command();
        count(d, kDALIStatShort);
        m_lastCommand = d;
    } else if (a <= 159) {
        // For a = 131 the type is "Group (131)" and the address (131 >> 1) & 15 = 1.
        m_record.kind = kDALIKindAddressed;
        putLatin1(kDALICellType, kFixed.group[a - 128], kFixed.groupLength[a - 128]);
        putLatin1(kDALICellAddress, kFixed.dec[(a >> 1) & 15], kFixed.decLength[(a >> 1) & 15]);
        command();
        count(d, kDALIStatGroup);
        m_lastCommand = d;
    } else if (a >= 254) {
        m_record.kind = kDALIKindOther;
        putLatin1(kDALICellType, "Broadcast", 9);
        putLatin1(kDALICellAddress, "all", 3);
        command();
        count(d, kDALIStatBroadcast);
        m_lastCommand = d;
    } else if ((a & 1) && a < 224) {
        // Odd bytes 161 to 223 give rows 16 to 47, exactly those for which daliSpecialCode returns
        // a code.
        const int row = (a >> 1) & 63;
        const int code = daliSpecialCode(row);
        m_record.kind = kDALIKindSpecial;
        putLatin1(kDALICellType, "Special CMD", 11);
        putCached(m_specialTexts, size_t(row) * 256 + size_t(d), kDALICellDescription, [row, code, d] {
            // Codes 267 and 268 carry their value in bits 6..1 of the data byte, so d = 7 is shown
            // as 3(03h). The final "h" is added after toUpper to stay lower case.
            const int value = (code == 267 || code == 268) ? (d >> 1) & 63 : d;
            return QStringLiteral("%1_%2 = %3(%4")
                       .arg(QString::number(code), daliSpecialName(row), QString::number(value), frameHex2(value))
                       .toUpper() +
                   QStringLiteral("h)");
        });
        // Counted by code, so one special command has a single child whatever its data byte.
        count(code, kDALIStatSpecial);
        m_lastCommand = code;
    } else {
        // Reached by even first bytes 160 to 252 and odd ones 225 to 253. No category is counted
        // and m_lastCommand keeps its value.
        m_record.kind = kDALIKindOther;
        putLatin1(kDALICellType, "Unknown CMD", 11);
    }
    finishFrame();
}

// Counts no category of its own; a 24-bit frame enters the statistics only through finishFrame,
// when it has an error.
void cPADALI_FWData::write24() {
    beginFrame();
    const int a = m_b1, i = m_b2, o = m_b3;
    putData(3);
    // Keeps a following answer from being described by a 16-bit command sent before this frame.
    m_lastCommand = 0;
    // The longest text, the one for 0xC5, needs 46 characters.
    char text[64];
    if ((a & 1) && a >= 160 && a <= 223) {
        m_record.kind = kDALIKindSpecial;
        putLatin1(kDALICellType, "Special CMD", 11);
        // "%1 = %2, %3 = %4" of two labels and the two bytes.
        const auto pair = [&](const char* first, const char* second) {
            char* p = pacell::putText(text, first);
            p = pacell::putText(p, " = ");
            p = pacell::putDec(p, i);
            p = pacell::putText(p, ", ");
            p = pacell::putText(p, second);
            p = pacell::putText(p, " = ");
            p = pacell::putDec(p, o);
            putLatin1(kDALICellDescription, text, int(p - text));
        };
        QString special;
        switch (a) {
        case 0xC1:
            // The first group shows the name alone, the second adds byte o in decimal and hex.
            // Other instance bytes leave the text empty and so the cell unset.
            switch (i) {
            case 0:
            case 2:
            case 3:
            case 4:
            case 10:
                special = daliSpecialDeviceCommandName(i);
                break;
            case 1:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
            case 32:
            case 33:
            case 48:
            case 49:
            case 50:
            case 51:
                special = QStringLiteral("%1 = %2(%3")
                              .arg(daliSpecialDeviceCommandName(i), QString::number(o), frameHex2(o))
                              .toUpper() +
                          QStringLiteral("h)");
                break;
            default:
                break;
            }
            if (!special.isEmpty())
                m_record.cells.setText(kDALICellDescription, special);
            break;
        case 0xC5:
            pair("DIRECT WRITE MEMORY (offset", ",data");
            break;
        case 0xC7:
            // The middle byte belongs to the first label: i = 1 and o = 2 give "DTR1 = 1, DTR0 =
            // 2".
            pair("DTR1", "DTR0");
            break;
        case 0xC9:
            pair("DTR2", "DTR1");
            break;
        default:
            break;
        }
    } else {
        // First bytes from 160 to 253 that failed the test above match none of these branches;
        // they keep the kind set by beginFrame and get no type or address.
        if (a <= 127) {
            m_record.kind = kDALIKindAddressed;
            putLatin1(kDALICellType, "Short Address", 13);
            putLatin1(kDALICellAddress, kFixed.dec[(a >> 1) & 63], kFixed.decLength[(a >> 1) & 63]);
        } else if (a <= 159) {
            m_record.kind = kDALIKindAddressed;
            putLatin1(kDALICellType, kFixed.group[a - 128], kFixed.groupLength[a - 128]);
            putLatin1(kDALICellAddress, kFixed.dec[(a >> 1) & 15], kFixed.decLength[(a >> 1) & 15]);
        } else if (a >= 254) {
            m_record.kind = kDALIKindOther;
            putLatin1(kDALICellType, "Broadcast", 9);
            putLatin1(kDALICellAddress, "all", 3);
        }
        // A name the tables lack is no text: the cell stays empty.
        if (i == 254 && o < kDALIDeviceCommandCount)
            putCached(
                m_deviceTexts, size_t(o), kDALICellDescription, [o] { return daliDeviceCommandName(o); },
                false);
        else if (i != 254 && o < kDALIInstanceCommandCount)
            putCached(
                m_instanceTexts, size_t(o) * 256 + size_t(i), kDALICellDescription,
                [o, i] {
                    // The opcode goes before the underscore because the filter reads its command
                    // number from there.
                    return QStringLiteral("%1_%2 = %3")
                        .arg(QString::number(o), daliInstanceCommandName(o), QString::number(i));
                },
                false);
    }
    finishFrame();
}
