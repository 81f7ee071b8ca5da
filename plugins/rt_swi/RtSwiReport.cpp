// The report of the RT_SWI decoder: a row per frame with its two command
// bytes and up to sixteen data bytes, a further row for every sixteen more.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/rt_swi/VkRT_SWI.h"

#include <cstdio>

using namespace rt_swi;

void VkRT_SWI::buildReport(DecodeDataSetting* context, int64_t) {
    if (!context || (context->displayFlags & 0x200u))
        return;
    writeSection(context, positions.count());
}

// Walks the codes once and gathers cells into a row in hand, which is written when the next frame
// starts, when its last column fills or when the items end.
void VkRT_SWI::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    static const int kPalette[7] = {3, 5, 1, 9, 11, 7, 14};
    const char* const* names = reportColumnNames();
    for (int i = 0; i < kColumnCount; ++i)
        w->setColumnName(i, names[i]);
    for (int i = 0; i < 7; ++i)
        w->setColourPair(i, vqplugin::textColour(kPalette[i]), vqplugin::backgroundColour(kPalette[i]));
    w->writeHeader();
    // The closing idle item is no row.
    const int64_t items = codes.count() - 1;
    // With no items the report stops after its header, unless the stream word is set.
    if (items <= 0 && context->streamWord == 0)
        return;
    for (int i = 0; i < kColumnCount; ++i)
        w->setColumnColour(i, 5);
    int64_t start = 0, end = 0;
    lineDecodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    bool anyByte = false;
    char cell[4];
    for (int64_t i = 0;; ++i) {
        if (!reportContinues(context, i, items)) {
            w->writeRow(); // the row in hand is kept
            return;
        }
        const int64_t p = positions.at(i);
        // Stopping here leaves the row in hand unwritten, unlike the end of the items above.
        if (!progress.update(p))
            return;
        const uint32_t code = codes.at(i);
        // Breaks and idle stretches add no cells; the byte index alone decides where rows begin.
        if ((code & kKindMask) != kByte)
            continue;
        const unsigned k = (code >> 8) & 0xFFu;
        snprintf(cell, sizeof cell, "%02X", code & 0xFFu);
        if (k == 0) {
            // Byte 0 opens a frame, so the previous frame's row goes out first; before the first
            // byte there is none.
            if (anyByte)
                w->writeRow();
            w->setTime(p);
            w->setCell(0, cell);
        } else if (k == 1) {
            w->setCell(1, cell);
        } else {
            // Data columns repeat every sixteen bytes: k = 2 gives column 2, k = 17 column 17, and
            // k = 18 column 2 again.
            const int column = 2 + int((k - 2) % 16);
            if (k % 16 == 2) {
                w->setTime(p);
                w->setCell(column, cell);
            } else if (k % 16 == 1) {
                w->setCell(column, cell);
                // k = 17, 33 and so on fill the last column, so the row is complete.
                w->writeRow();
            } else {
                w->setCell(column, cell);
            }
        }
        anyByte = true;
    }
}
