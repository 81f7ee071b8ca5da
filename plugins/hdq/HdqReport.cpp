// The HDQ report, normal form: one row per transaction, begun by its command.
#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>

using namespace hdq;

namespace {
const char* const kNormalNames[] = {"Address/Command Code", "Write/Read", "Data/Content", "Units", "Information"};
const int kNormalPalette[7] = {3, 5, 1, 9, 11, 7, 14};
} // namespace

void HDQ_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    setRangeFromSettings(context);
    writeSection(context, items);
}

void HDQ_Analysis::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    for (int c = 0; c < 5; ++c)
        w->setColumnName(c, kNormalNames[c]);
    for (int p = 0; p < 7; ++p)
        w->setColourPair(p, vqplugin::textColour(kNormalPalette[p]), vqplugin::backgroundColour(kNormalPalette[p]));
    w->writeHeader();
    // The closing idle and the terminator after it are not reported.
    const int64_t items = codes.count() >= 2 ? codes.count() - 2 : 0;
    if (items == 0 && context->streamWord == 0)
        return;
    w->setColumnColour(0, 0);
    w->setColumnColour(1, 2);
    w->setColumnColour(2, 1);
    w->setColumnColour(3, 5);
    w->setColumnColour(4, 5);
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    const bool named = (option & kOptionBattery) && modelIndex(option) == 4;
    bool pending = false, control = false;
    char text[96];
    for (int64_t i = 0;; ++i) {
        if (!reportContinues(context, i, items))
            break;
        const int64_t at = positions.at(i);
        if (!updateProgress(context, rangeStart, rangeEnd, at, 1))
            return; // stopped: the pending row is dropped
        const uint32_t c = uint32_t(codes.at(i));
        if (c & kCommand) {
            if (pending)
                w->writeRow();
            pending = true;
            w->setColumnColour(4, 5);
            w->setTime(at);
            w->setColumnColour(0, 0);
            const uint32_t address = c & 0x7F;
            control = address <= 1;
            if (named) {
                snprintf(text, sizeof text, "(%02Xh) %s", address, model4CommandName(address));
                w->setCell(3, model4Unit(address));
            } else {
                snprintf(text, sizeof text, "%02X", address);
            }
            w->setCell(0, text);
        } else if ((c & 0xFF000000u) == kError) {
            w->setColumnColour(4, 6);
            const uint32_t n = c & 0xFF;
            w->setCell(4, n == 0 ? "Address Error" : n == 1 ? "Rd/Wr bit Error" : "Data Error");
        } else if (c == kWrite) {
            w->setColumnColour(1, 4);
            w->setCell(1, "Write");
        } else if (c == kRead) {
            w->setColumnColour(1, 3);
            w->setCell(1, "Read");
        } else if ((c & 0xFF000000u) == kData) {
            const uint32_t d = c & 0xFF;
            if (named && control)
                snprintf(text, sizeof text, "%u, %s", d, model4SubcommandName(d));
            else
                snprintf(text, sizeof text, named ? "%u" : "%02X", d);
            w->setCell(2, text);
            w->setColumnColour(2, 1);
        }
    }
    if (pending)
        w->writeRow();
}
