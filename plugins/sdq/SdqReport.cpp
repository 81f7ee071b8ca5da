// The SDQ report: a transaction table (BQ2024, BQ2026) or a command listing
// with the data in rows of 16 bytes (BQ2025).
#include "plugins/sdq/VkSDQ.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <vector>

using namespace sdq;

namespace {

const char* const kSdqTableNames[] = {"Cmd(h)", "D0", "D1", "D2",  "D3",   "D4",
                                      "D5",     "D6", "D7", "CRC", nullptr};
const char* const kSdqListingNames[] = {"Cmd(h)", "Length", "Data(h)", "ASCII", nullptr};
constexpr int kSdqTableColumns = 10;
constexpr int kSdqListingColumns = 4;
constexpr int kSdqPlainPair = 7;   // the table's column default
constexpr int kSdqListingPair = 2; // the listing's column default
constexpr int kSdqRowBytes = 16;

void sdqPair(paReportWriter* w, int pair, int palette) {
    w->setColourPair(pair, vqplugin::textColour(palette), vqplugin::backgroundColour(palette));
}

void sdqColumnsTo(paReportWriter* w, int count, int pair) {
    for (int c = 0; c < count; ++c)
        w->setColumnColour(c, pair);
}

// "%02X" of a byte, without the format pass.
void sdqHex(char* out, uint32_t b) {
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[(b >> 4) & 0xF];
    out[1] = digits[b & 0xF];
}

struct SdqKeptByte {
    int64_t position;
    uint8_t value;
};

// A command's data bytes: the length, then rows of 16 as hex and ASCII, each
// timed at its first byte.
void sdqFlush(paReportWriter* w, const std::vector<SdqKeptByte>& kept, int pair) {
    char cell[kSdqRowBytes * 3 + 1];
    snprintf(cell, sizeof cell, "%d ", int(kept.size()));
    w->setColumnColour(1, pair);
    w->setCell(1, cell);
    for (size_t first = 0; first < kept.size(); first += kSdqRowBytes) {
        const size_t last = first + kSdqRowBytes < kept.size() ? first + kSdqRowBytes : kept.size();
        char hex[kSdqRowBytes * 3 + 1];
        char ascii[kSdqRowBytes + 1];
        int h = 0, a = 0;
        for (size_t i = first; i < last; ++i) {
            const uint8_t b = kept[i].value;
            sdqHex(hex + h, b);
            hex[h + 2] = ' ';
            h += 3;
            // A zero byte adds nothing; others outside printable ASCII read "."
            // so that the text stays UTF-8 (the writer escapes the rest).
            if (b != 0)
                ascii[a++] = b >= 0x20 && b < 0x7F ? char(b) : '.';
        }
        hex[h] = 0;
        ascii[a] = 0;
        w->setTime(kept[first].position);
        w->setColumnColour(2, pair);
        w->setColumnColour(3, pair);
        w->setCell(2, hex, h);
        w->setCell(3, ascii, a);
        w->writeRow();
    }
}

} // namespace

void VkSDQ::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    setRangeFromSettings(context);
    writeSection(context, items);
}

void VkSDQ::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    if (model(uint32_t(context->settingWords[kWordMode])) == kBQ2025)
        writeCommandReport(w, context);
    else
        writeTransactionReport(w, context);
}

void VkSDQ::writeTransactionReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    for (int p = 0; p < 6; ++p)
        sdqPair(w, p, int((colours >> (4 * p)) & 0xF));
    sdqPair(w, kSdqPlainPair, 7);
    vqplugin::reportDeclareColumns(w, kSdqTableNames);
    sdqColumnsTo(w, kSdqTableColumns, kSdqPlainPair);
    // The idle closing the last item adds no row.
    const int64_t items = itemCount() > 0 ? itemCount() - 1 : 0;
    if (items == 0 && context->streamWord == 0)
        return;
    char cell[8];
    paProgress progress(context, rangeStart, rangeEnd, 1);
    for (int64_t i = 0; reportContinues(context, i, items); ++i) {
        const int64_t at = positions.at(i);
        if (!progress.update(at))
            break;
        const uint32_t c = uint32_t(codes.at(i));
        if (c >> 28 != 0xE)
            continue;
        const int k = int((c >> 8) & 0xFF), n = int((c >> 16) & 0xFF);
        sdqHex(cell, c);
        cell[2] = ' ';
        cell[3] = 0;
        if (k == 0) {
            w->setTime(at);
            w->setColumnColour(0, 0);
            w->setCell(0, cell, 3);
        } else if (k == n - 1) {
            w->setColumnColour(9, 4);
            w->setCell(9, cell, 3);
        } else if (k < kSdqTableColumns) {
            // A tenth byte lands in the CRC column; the last byte replaces it.
            w->setColumnColour(k, 1);
            w->setCell(k, cell, 3);
        }
        if (k + 1 == n) {
            w->writeRow();
            sdqColumnsTo(w, kSdqTableColumns, kSdqPlainPair);
        }
    }
    w->writeRow();
    sdqColumnsTo(w, kSdqTableColumns, kSdqPlainPair);
}

void VkSDQ::writeCommandReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    sdqPair(w, 0, int(colours & 0xF));
    sdqPair(w, 1, int((colours >> 4) & 0xF));
    sdqPair(w, 2, 7);
    sdqPair(w, 3, 14);
    vqplugin::reportDeclareColumns(w, kSdqListingNames);
    sdqColumnsTo(w, kSdqListingColumns, kSdqListingPair);
    const int64_t items = itemCount() > 0 ? itemCount() - 1 : 0;
    if (items == 0 && context->streamWord == 0)
        return;
    // Every data byte of a command is kept, however long its run.
    std::vector<SdqKeptByte> kept;
    int pair = 0;
    char cell[8];
    paProgress progress(context, rangeStart, rangeEnd, 1);
    for (int64_t i = 0; reportContinues(context, i, items); ++i) {
        const int64_t at = positions.at(i);
        if (!progress.update(at))
            break;
        const uint32_t c = uint32_t(codes.at(i));
        const uint32_t top = c >> 28;
        if (top == 0xF) {
            if (!kept.empty())
                sdqFlush(w, kept, pair);
            pair = ((c >> 24) & 0xF) == kTagOdd ? 1 : 0;
            w->setTime(at);
            sdqHex(cell, c);
            cell[2] = 0;
            w->setColumnColour(0, pair);
            w->setCell(0, cell, 2);
            kept.clear();
        } else if (top == 0xE) {
            kept.push_back({at, uint8_t(c)});
        }
    }
    if (!kept.empty())
        sdqFlush(w, kept, pair);
    w->writeRow();
}
