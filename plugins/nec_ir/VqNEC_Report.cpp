// The NEC report: one row per frame (or repeat), its fields, stop burst and
// the fields' bytes as ASCII; Idle rows unless the settings leave them out.
#include "engine/plugins/PluginUtil.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <algorithm>
#include <cstring>

using namespace nec;

namespace {

// Pair 9 is what writeReport sets up for cells without a colour of their own. The size 32,
// terminator included, bounds the cells, the ASCII text and the formatted value alike, so a value
// can be copied into a cell whole.
enum { kNecPlainPair = 9, kNecAsciiSize = 32 };

// A row as it is collected: the writer sees it only when it is written, so
// an abort leaves the pending row out.
struct NecRow {
    char cells[7][kNecAsciiSize];
    int pairs[7];
    int64_t time = 0;
    char ascii[kNecAsciiSize];
    int asciiLength = 0;
    void clearCells() {
        for (int i = 0; i < 7; ++i) {
            cells[i][0] = 0;
            pairs[i] = kNecPlainPair;
        }
        asciiLength = 0;
        ascii[0] = 0;
    }
    // A byte as the ASCII column shows it; what does not fit whole is dropped.
    void addByte(uint8_t b) {
        const bool quote = b == '"';
        const int need = quote ? 2 : 1;
        // One place stays free for the terminator: at length 30 a plain byte still fits, but a
        // quote with its backslash needs two places and is dropped.
        if (asciiLength + need >= kNecAsciiSize)
            return;
        if (quote)
            ascii[asciiLength++] = '\\';
        // The signed cast makes bytes from 0x80 up negative, so they become dots together with the
        // values below 30.
        ascii[asciiLength++] = int8_t(b) < 30 ? '.' : char(b);
        ascii[asciiLength] = 0;
    }
};

} // namespace

void VqNECAnalysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200u)
        return;
    writeSection(context, items, true);
}

void VqNECAnalysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const bool ext = (c->settingsFlags & kExtended) != 0;
    const bool noIdle = (c->settingsFlags & kNoIdle) != 0;
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    // Nibble k of the colour word gives the palette index of pair k: 0 leader, 1 address, 2
    // inverted address, 3 command, 4 inverted command, 5 repeat, 6 stop. Pairs 7 and 8 are kept
    // for inverted fields with the bad-complement bit.
    auto nibble = [colours](int k) { return int((colours >> (4 * k)) & 0xFu); };
    for (int k = 0; k < 7; ++k)
        w->setColourPair(k, vqplugin::textColour(nibble(k)), vqplugin::backgroundColour(nibble(k)));
    w->setColourPair(7, 0x0000FFu, vqplugin::backgroundColour(nibble(1)));
    w->setColourPair(8, 0x0000FFu, vqplugin::backgroundColour(nibble(3)));
    w->setColourPair(9, 0x000000u, 0xFFFFFFu);
    const char* const* names = columnNames(ext);
    vqplugin::reportDeclareColumns(w, names);
    const int columnCount = ext ? 5 : 7;
    for (int i = 0; i < columnCount; ++i)
        w->setColumnColour(i, kNecPlainPair);
    const int64_t n = itemCount();
    // A finished decode without items gets the column header only; with a stream word set,
    // reportContinues decides in the loop.
    if (n == 0 && c->streamWord == 0)
        return;
    const int stopColumn = ext ? 3 : 5, asciiColumn = ext ? 4 : 6, commandColumn = ext ? 2 : 3;
    const int widthBits = ext ? 16 : 8;
    const uint32_t mask = ext ? 0xFFFFu : 0xFFu;
    // The report has a column for characters already, so the value cells turn to hex when the
    // display radix is ASCII.
    const uint32_t radix = c->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : c->displayRadix;
    // Below 1000 items the division gives 0; the floor of 1 keeps i / step defined.
    const int64_t step = std::max<int64_t>(1, n / 1000 * 4);
    NecRow row;
    row.clearCells();
    int pending = 0;
    auto emit = [&] {
        w->setTime(row.time);
        for (int col = 0; col < asciiColumn; ++col) {
            w->setColumnColour(col, row.pairs[col]);
            if (row.cells[col][0])
                w->setCell(col, row.cells[col]);
        }
    };
    // Clearing also puts the pairs back to plain, so a short frame can't inherit the colours of
    // the one before; row.time stays until the next leader, repeat or Idle item sets it.
    auto flush = [&] {
        emit();
        w->setColumnColour(asciiColumn, kNecPlainPair);
        w->setCell(asciiColumn, row.ascii);
        w->writeRow();
        row.clearCells();
        pending = 0;
    };
    // Field and stop items only fill the row. It goes out when an Unknown, Idle, leader or repeat
    // item follows while pending is nonzero.
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        setProgressWord(c, int32_t(750 + i / step));
        const uint32_t code = codes.at(i);
        if (code & kUnknown) {
            if (pending)
                flush();
        } else if (code & kIdle) {
            // Skipped before the flush, so a pending row stays open until the next item that
            // closes it.
            if (noIdle)
                continue;
            if (pending)
                flush();
            row.time = positions.at(i);
            // Column 0 keeps the colours it has.
            for (int col = 1; col < 7; ++col)
                row.cells[col][0] = 0;
            strcpy(row.cells[0], "Idle");
            row.asciiLength = 0;
            row.ascii[0] = 0;
            emit();
            w->writeRow();
            row.cells[0][0] = 0;
            pending = 0;
        } else if (code & (kLeader | kRepeat)) {
            if (pending)
                flush();
            row.time = positions.at(i);
            const bool leader = (code & kLeader) != 0;
            strcpy(row.cells[0], leader ? "Leader" : "Repeat");
            row.pairs[0] = leader ? 0 : 5;
            // The status text alone makes no row: a later field or stop burst has to set pending
            // first.
            pending = 0;
        } else if (code & kStop) {
            strcpy(row.cells[stopColumn], "Y");
            row.pairs[stopColumn] = 6;
            pending = stopColumn;
        } else {
            const uint32_t value = code & mask;
            char text[kNecAsciiSize] = {};
            vqplugin::formatValueAscii(c->displayFlags, value, radix, widthBits, text, sizeof text);
            row.addByte(uint8_t(value));
            // The low byte comes first: the extended value 0x4241 reads "AB".
            if (ext)
                row.addByte(uint8_t(value >> 8));
            int column = 0, pair = 0;
            const bool bad = (code & kBadComplement) != 0;
            if (code & kAddress) {
                column = 1, pair = 1, pending = 1;
            } else if ((code & kInvAddress) && !ext) {
                column = 2, pair = bad ? 7 : 2, pending = 2;
            } else if (code & kCommand) {
                column = commandColumn, pair = 3;
            } else if ((code & kInvCommand) && !ext) {
                column = 4, pair = bad ? 8 : 4, pending = 4;
            } else {
                continue;
            }
            memcpy(row.cells[column], text, sizeof text);
            row.pairs[column] = pair;
        }
    }
}
