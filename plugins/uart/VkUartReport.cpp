// What the user sees of the UART items: their texts and colours, the report
// columns, and the report of data bytes in rows per direction.
#include "VkUart.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace uart {

namespace {

enum ColumnSet { kSetAscii, kSet16, kSet32 };

ColumnSet columnSet(const DecodeDataSetting* c) {
    const uint32_t w1 = uint32_t(c->settingWords[kRangeWord]);
    if (w1 & kAsciiOnly)
        return kSetAscii;
    return (w1 & kReport32) ? kSet32 : kSet16;
}

// The names after "Clock"; dataNames holds the "D<n>" texts.
int columnNames(ColumnSet set, const char** names, char (*dataNames)[4]) {
    int n = 0;
    names[n++] = "State";
    const int data = set == kSetAscii ? 0 : set == kSet32 ? 32 : 16;
    for (int i = 0; i < data; ++i) {
        snprintf(dataNames[i], 4, "D%d", i);
        names[n++] = dataNames[i];
    }
    names[n++] = "ASCII";
    names[n++] = "Information";
    return n;
}

uint32_t g_columnWidths[40];

// Palette index of a direction's rows: Tx in bits 3..0, Rx in bits 7..4.
int directionColour(const DecodeDataSetting* c, int direction) {
    const uint32_t w3 = uint32_t(c->settingWords[kColourWord]);
    const bool rxShown = (uint32_t(c->settingWords[kOptionWord]) & kShownIsRx) != 0;
    const bool isTx = (direction == 0) != rxShown;
    return int(isTx ? w3 & 15 : (w3 >> 4) & 15);
}

const char* directionName(const DecodeDataSetting* c, int direction) {
    const bool rxShown = (uint32_t(c->settingWords[kOptionWord]) & kShownIsRx) != 0;
    return (direction == 0) != rxShown ? "Tx" : "Rx";
}

} // namespace

int valueWidth(int dataBits) {
    if (dataBits < 1)
        return 4;
    return (dataBits + 3) / 4 * 4;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t code64, char* text, int32_t size) {
    if (!c)
        return 0;
    const int index = directionColour(c, 0);
    c->textColour = vqplugin::textColour(index);
    c->backColour = vqplugin::backgroundColour(index);
    c->colourValid = 0;
    const uint32_t code = uint32_t(code64) & ~(1u << 29);
    const bool canWrite = text && size > 0;
    auto put = [&](const char* t) {
        if (canWrite)
            vqplugin::copyTextField(text, size_t(size), t);
    };
    switch (code & kKindMask) {
    case kStart:
        put("S");
        return 1;
    case kParity:
        put((code >> 4) & 1 ? "1" : "0");
        return 1;
    case kStop:
        put("P");
        return 1;
    case kData: {
        const int n = int((code >> 20) & 15) + 4;
        const uint32_t value = (code >> 4) & 0xFFFFu & ((1u << n) - 1u);
        if (canWrite) {
            const int len = vqplugin::formatValueAscii(c->displayFlags, value, c->displayRadix, valueWidth(n),
                                                       text, size);
            if ((code & 15) && len >= 0 && len + 1 < size) {
                text[len] = '*';
                text[len + 1] = 0;
            }
        }
        return 1;
    }
    case kBreakStart:
    case kIdle:
    case kShortIdle:
        put("IDLE");
        return 0;
    default:
        return 1;
    }
}

int32_t reportColumnText(const DecodeDataSetting* c, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    const char* names[40];
    char dataNames[32][4];
    const int n = columnNames(columnSet(c), names, dataNames);
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

void updateColumnWidths(const DecodeDataSetting* c) {
    const ColumnSet set = columnSet(c);
    int n = 0;
    g_columnWidths[n++] = 65;
    if (set == kSetAscii) {
        g_columnWidths[n++] = 350;
        g_columnWidths[n++] = 150;
    } else {
        for (int i = 0; i < (set == kSet32 ? 32 : 16); ++i)
            g_columnWidths[n++] = 35;
        g_columnWidths[n++] = 150;
        g_columnWidths[n++] = 220;
    }
    while (n < 40)
        g_columnWidths[n++] = 0;
}

void formatText(const UartFrameParams* p, char* text, int size) {
    if (!text || size <= 0)
        return;
    // Truncated as integers; anything outside the ranges reads as 9600 8N1.
    auto whole = [](double v) { return std::isfinite(v) && v > -1e9 && v < 1e9 ? int(v) : -1; };
    int baud = p ? whole(p->baud) : 0;
    int bits = p ? whole(p->dataBits) : 0;
    int parity = p ? whole(p->parity) : -1;
    double stop = p ? p->stopBits : 0;
    if (baud < 1 || bits < 1 || parity < 0 || parity > 4 || !(stop > 0) || !std::isfinite(stop)) {
        baud = 9600;
        bits = 8;
        parity = 0;
        stop = 1;
    }
    static const char* const letters[5] = {"N", "O", "E", "M", "S"};
    if (stop == std::floor(stop) && stop < 1e9)
        snprintf(text, size_t(size), "Baud rate: %dbps, %s-%d-%d", baud, letters[parity], bits, int(stop));
    else
        snprintf(text, size_t(size), "Baud rate: %dbps, %s-%d-%.1f", baud, letters[parity], bits, stop);
}

UartFrameParams paramsFromSettings(const DecodeDataSetting* c) {
    const uint32_t w0 = uint32_t(c->settingWords[kBaudWord]);
    const uint32_t w1 = uint32_t(c->settingWords[kRangeWord]);
    UartFrameParams p{};
    p.baud = double(w0 & 0x3FFFFFFFu);
    p.idleHigh = w0 < 0x40000000u ? 1.0 : 0.0;
    p.dataBits = double(((w1 >> 19) & 31) + 4);
    p.parity = double((w1 >> 16) & 7);
    p.stopBits = 1.0 + double((w1 >> 5) & 7) / 2.0;
    p.score = 0;
    return p;
}

void writeDefaults(DecodeDataSetting* c) {
    c->settingsFlags = uint16_t(kFlagNoAutoDetect);
    c->roleChannels[0] = 0;
    c->roleChannels[1] = 1;
    c->roleCount = 2;
    c->settingWords[kBaudWord] = 9600;
    c->settingWords[kRangeWord] = 0x01200000;
    c->settingWords[kOptionWord] = 0x25330A0A;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
}

} // namespace uart

using namespace uart;

bool VkUart::buildReport(DecodeDataSetting* c, const UartFrameParams* used) {
    reportMapping.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return true;
    // Without a mapping the report stays empty; the decode is still good.
    if (writer->open(c, codes[0].count() + codes[1].count(), false))
        writeReport(writer, c, used);
    reportMapping = writer->finish();
    delete writer;
    return true;
}

namespace {

struct PendingByte {
    int64_t pos;
    int bits;
    uint32_t value;
    bool error;
};

// The rows of one report pass: the pending bytes of the run being built and
// how they are written.
struct RowBuilder {
    paReportWriter* w = nullptr;
    const DecodeDataSetting* c = nullptr;
    int rowSize = 16;
    int patternLen = 0;
    uint32_t pattern[2] = {0, 0};
    bool asciiOnly = false;
    int patternColour = 0;
    char info[64] = {};
    bool infoPending = true;
    std::vector<PendingByte> row;

    bool endsWithPattern() const {
        const size_t n = row.size();
        if (patternLen == 0 || n <= size_t(patternLen))
            return false;
        for (int k = 0; k < patternLen; ++k)
            if (row[n - size_t(patternLen) + size_t(k)].value != pattern[k])
                return false;
        return true;
    }

    void append(const PendingByte& b) {
        row.push_back(b);
        if (endsWithPattern() || row.size() == size_t(rowSize + patternLen))
            write(row.size() - size_t(patternLen), true);
    }

    // Writes the first n bytes as one row; a pattern flush keeps the rest as
    // the start of the next row.
    void write(size_t n, bool patternFlush) {
        std::string ascii;
        const bool crlf = patternFlush && row.size() >= 2 && row[0].value == 0x0D && row[1].value == 0x0A;
        char cell[paReportWriter::kCellSize];
        for (size_t j = 0; j < n; ++j) {
            const PendingByte& b = row[j];
            if (!asciiOnly) {
                const int len = vqplugin::formatValueAscii(c->displayFlags, b.value, c->displayRadix,
                                                           valueWidth(b.bits), cell, int(sizeof cell) - 1);
                if (b.error && len >= 0) {
                    cell[len] = '*';
                    cell[len + 1] = 0;
                }
                w->setCell(int(j) + 1, cell);
            }
            if (b.bits <= 8 && !(crlf && j < 2))
                ascii += b.value >= 0x20 && b.value <= 0x7E ? char(b.value) : '.';
        }
        const int asciiColumn = asciiOnly ? 1 : rowSize + 1;
        w->setCell(asciiColumn, ascii.c_str());
        const int lastColumn = asciiOnly ? 3 : rowSize + 2;
        for (int col = 0; col <= lastColumn; ++col)
            w->setColumnColour(col, colour);
        if (patternFlush) {
            for (int k = 0; k < patternLen && size_t(k) < n && row[size_t(k)].value == pattern[k]; ++k)
                w->setColumnColour(k + 1, patternColour);
        } else if (patternLen > 0 && n > size_t(patternLen)) {
            bool leading = true;
            for (int k = 0; k < patternLen; ++k)
                leading = leading && row[size_t(k)].value == pattern[k];
            if (leading)
                for (int k = 0; k < patternLen; ++k)
                    w->setColumnColour(k + 1, patternColour);
        }
        if (infoPending) {
            w->setCell(asciiColumn + 1, info);
            infoPending = false;
        }
        w->setCell(0, name);
        w->setTime(row[0].pos);
        w->writeRow();
        row.erase(row.begin(), row.begin() + std::ptrdiff_t(n));
    }

    void flushRun() {
        if (!row.empty())
            write(row.size(), false);
    }

    int colour = 0;
    const char* name = "";
};

} // namespace

void VkUart::writeReport(paReportWriter* w, DecodeDataSetting* c, const UartFrameParams* used) {
    const ColumnSet set = columnSet(c);
    const char* names[40];
    char dataNames[32][4];
    const int columns = columnNames(set, names, dataNames);
    for (int i = 0; i < columns; ++i)
        w->setColumnName(i, names[i]);
    for (int p = 0; p < 16; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    w->writeHeader();
    for (int i = 0; i < columns; ++i)
        w->setColumnColour(i, 2);

    const uint32_t flags = c->settingsFlags;
    const uint32_t w2 = uint32_t(c->settingWords[kOptionWord]);
    RowBuilder rb;
    rb.w = w;
    rb.c = c;
    rb.pattern[0] = w2 & 0xFFu;
    rb.pattern[1] = (w2 >> 8) & 0xFFu;
    rb.asciiOnly = set == kSetAscii;
    rb.patternColour = int((uint32_t(c->settingWords[kColourWord]) >> 8) & 15);
    formatText(used, rb.info, sizeof rb.info);
    rb.rowSize = set == kSetAscii ? 128 : set == kSet32 ? 32 : 16;
    rb.patternLen = ((flags & kFlagPatternWrap) ? 1 : 0) + ((flags & kFlagSecondPattern) ? 1 : 0);
    const bool wrapOnIdle = (w2 & kIdleBreakWrap) || (flags & kFlagWrapOnIdle);
    const int usedBits = used ? int(used->dataBits) : 0;
    const uint32_t mask = usedBits >= 1 && usedBits <= 16 ? (1u << usedBits) - 1u : 0xFFFFu;

    const bool two = (flags & kFlagTwoDirections) != 0;
    const int64_t count[2] = {codes[0].count(), two ? codes[1].count() : 0};
    int64_t next[2] = {1, 1};
    while (next[0] < count[0] || next[1] < count[1]) {
        int d;
        if (next[0] >= count[0])
            d = 1;
        else if (next[1] >= count[1])
            d = 0;
        else
            d = positions[1].at(next[1]) < positions[0].at(next[0]) ? 1 : 0;
        rb.colour = directionColour(c, d);
        rb.name = directionName(c, d);
        rb.row.clear();
        while (next[d] < count[d]) {
            const uint32_t code = codes[d].at(next[d]) & ~(1u << 29);
            const int64_t pos = positions[d].at(next[d]);
            ++next[d];
            const uint32_t kind = code & kKindMask;
            if (kind == kData) {
                const int bits = int((code >> 20) & 15) + 4;
                const uint32_t value = (code >> 4) & 0xFFFFu & ((1u << bits) - 1u) & mask;
                rb.append({pos, bits, value, (code & 15) != 0});
            } else if ((kind == kIdle || kind == kBreakStart) && wrapOnIdle) {
                break;
            }
        }
        rb.flushRun();
    }
}
