// The codec SSI report: one row a transaction, its time that of its read or
// write item, with the address and data in hex.
#include "plugins/codec_ssi/VkCODEC_SSI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>

using namespace codec_ssi;

namespace {

// The null ends the list, since reportDeclareColumns is given no count.
const char* const kSsiColumns[] = {"Rd/Wr", "Address", "Data", nullptr};
// Pairs 0 to 5 hold the item colours, so plain cells take the next one.
constexpr int kSsiPlainPair = 6;

void ssiPair(paReportWriter* w, int pair, int index) {
    w->setColourPair(pair, vqplugin::textColour(index), vqplugin::backgroundColour(index));
}

} // namespace

void VkCODEC_SSI::buildReport(DecodeDataSetting* context, int64_t items) {
    // Display flag 0x200: no text report after the decode.
    if (context->displayFlags & 0x200u)
        return;
    // writeReport measures its progress between rangeStart and rangeEnd, so both are set from the
    // range word before the section is written.
    setRangeFromSettings(context);
    writeSection(context, items);
}

void VkCODEC_SSI::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    // Pair p takes nibble p of the colour word, so the kColour values serve as pair numbers below:
    // with the default 0x812365, pair 0 gets index 5 and pair 5 gets index 8.
    for (int p = 0; p < 6; ++p)
        ssiPair(w, p, int((colours >> (4 * p)) & 0xF));
    ssiPair(w, kSsiPlainPair, 7);
    ssiPair(w, 7, 14);
    vqplugin::reportDeclareColumns(w, kSsiColumns);
    for (int c = 0; c < 3; ++c)
        w->setColumnColour(c, kSsiPlainPair);
    const int64_t items = itemCount();
    if (items == 0 && context->streamWord == 0)
        return;
    char cell[8];
    for (int64_t i = 0; reportContinues(context, i, items); ++i) {
        const int64_t at = positions.at(i);
        if (!updateProgress(context, rangeStart, rangeEnd, at, 1))
            return; // stopped: the pending row is not written
        const uint32_t c = uint32_t(codes.at(i));
        // The kind alone selects the cell; markers, SYNC and turnaround items fall to the default
        // and add nothing to the row.
        switch (c >> 28) {
        case kRead >> 28:
            w->setTime(at);
            w->setColumnColour(0, kColourRead);
            w->setCell(0, "RD");
            break;
        case kWrite >> 28:
            w->setTime(at);
            w->setColumnColour(0, kColourWrite);
            w->setCell(0, "WR");
            break;
        case kAddress >> 28:
            snprintf(cell, sizeof cell, "%03X", c & 0x1FF);
            w->setCell(1, cell);
            w->setColumnColour(1, kColourAddress);
            break;
        case kData >> 28:
            snprintf(cell, sizeof cell, "%02X", c & 0x1FF);
            w->setCell(2, cell);
            w->setColumnColour(2, kColourData);
            // Data is a transaction's last item, so its row is complete here.
            w->writeRow();
            break;
        default:
            break;
        }
    }
    // A last transaction cut off before its data still has its cells pending; this writes them.
    w->writeRow();
}
