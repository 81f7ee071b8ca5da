// The report of the ST7669 decoder: one row per command (8-bit) or per
// data/command bit (9-bit), its parameter or data byte beside it, and a row
// per byte read back that keeps the time of the row before it.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/st7669/CVkST7669.h"

#include <climits>
#include <cstdio>

using namespace st7669;

namespace {

// The first four values are also the nibble numbers of the colour word, and writeReport fills
// those pairs by index, so their order is tied to the word's layout.
enum Pair { kPairDc = 0, kPairCommand = 1, kPairData = 2, kPairRead = 3, kPairPlain = 4, kPairNop = 5 };

void plainColumns(paReportWriter* w) {
    w->setColumnColour(0, kPairPlain);
    w->setColumnColour(1, kPairPlain);
}

} // namespace

// Builds rows of two cells from the stored codes. In the 9-bit types the D/C item opens the row
// and the byte after it fills column 1. In the 8-bit types each command or data byte opens its own
// row, data leaving column 0 empty. Idle, cut and error items match no branch and give no row.
void CVkST7669::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const int64_t n = itemCount();
    if (n == 0 && c->streamWord == 0)
        return;
    const Type type = interfaceType(c);
    const bool nine = nineBit(type);
    const bool read = readBack(type);
    const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 4; ++i) {
        const int index = int((colours >> (4 * i)) & 0xF);
        w->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(kPairPlain, 0, 0xFFFFFF);
    w->setColourPair(kPairNop, 0xFFFFFF, 0x0000FF);
    vqplugin::reportDeclareColumns(w, columnNames(nine));
    plainColumns(w);

    // The count is capped before the cast, since a larger one would not fit in 32 bits.
    const int64_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    char value[64];
    char cell[96];
    // A new row at item i: the one in hand written first.
    auto newRow = [&](int64_t i, bool timed) {
        w->writeRow();
        // Each row starts plain, so that colours of the row just written do not stay on cells this
        // one leaves empty.
        plainColumns(w);
        if (timed)
            w->setTime(positions.at(i));
    };
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        // The report's share of the progress range starts at 750; values past the maximum are not
        // set.
        const int64_t progress = 750 + i / step;
        if (progress <= VQ_PROGRESS_MAX)
            setProgressWord(c, int32_t(progress));
        const uint32_t code = codes.at(i);
        if (code & kCodeRead) {
            // Answers stored under a read-back type are left out when the type now set has no LCD
            // SI.
            if (!read)
                continue;
            newRow(i, false);
            vqplugin::formatValueAsciiCsv(c->displayFlags, code & 0xFF, c->displayRadix, 8, value, sizeof value);
            w->setCell(1, value);
            w->setColumnColour(1, kPairRead);
        } else if (code & kCodeCommand) {
            const int column = nine ? 1 : 0;
            if (!nine) {
                newRow(i, true);
            }
            if (const char* name = commandName(code & 0xFF)) {
                vqplugin::formatValueAsciiCsv(c->displayFlags, code & 0xFF, c->displayRadix, 8, value,
                                              sizeof value);
                snprintf(cell, sizeof cell, "%s (%s)", name, value);
                w->setCell(column, cell);
                w->setColumnColour(column, kPairCommand);
            } else {
                w->setCell(column, "NOP");
                w->setColumnColour(column, kPairNop);
            }
        } else if (code & kCodeData) {
            if (!nine)
                newRow(i, true);
            vqplugin::formatValueAsciiCsv(c->displayFlags, code & 0xFF, c->displayRadix, 8, value, sizeof value);
            w->setCell(1, value);
            w->setColumnColour(1, kPairData);
        } else if (code & (kCodeDcCommand | kCodeDcData)) {
            newRow(i, true);
            w->setCell(0, (code & kCodeDcCommand) ? "Command" : "Data");
            w->setColumnColour(0, kPairDc);
        }
    }
}
