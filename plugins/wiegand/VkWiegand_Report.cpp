// The Wiegand report: one row a frame (its leading parity bit, up to eight
// data bytes, its trailing parity bit), longer frames going on in rows of
// eight bytes, and a row of its own for each invalid pulse.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/wiegand/VkWiegand.h"

#include <cstdio>

using namespace wiegand;

namespace {

enum WiegandPair { kPairData = 0, kPairParity = 1, kPairPlain = 2, kPairError = 3 };

void wiegandResetInfoColumns(paReportWriter* w) {
    for (int col = 8; col <= 10; ++col)
        w->setColumnColour(col, kPairPlain);
}

// The bit value and its check, "1: OK" or "0: Error".
void wiegandParityText(const DecodeDataSetting* c, uint32_t code, char* text, int size) {
    const int n = vqplugin::formatValueAscii(c->displayFlags, code & 1u, c->displayRadix, 1, text, size);
    const char* check = (code & kParityFailed) ? ": Error" : ": OK";
    if (n >= 0 && n < size)
        snprintf(text + n, size_t(size - n), "%s", check);
}

} // namespace

void VkWiegand::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!(context->displayFlags & 0x200u))
        writeSection(context, items, true);
    setProgressWord(context, 1000);
}

void VkWiegand::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const int64_t n = itemCount();
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    const int data = int(colours & 0xFu), parity = int((colours >> 4) & 0xFu);
    const int palette[4] = {data, parity, 7, 14};
    for (int i = 0; i < 4; ++i)
        w->setColourPair(i, vqplugin::textColour(palette[i]), vqplugin::backgroundColour(palette[i]));
    vqplugin::reportDeclareColumns(w, kColumnNames);
    for (int col = 0; col < 8; ++col)
        w->setColumnColour(col, kPairData);
    wiegandResetInfoColumns(w);
    if (n == 0 && c->streamWord == 0)
        return;
    const int32_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    int bytes = 0;
    char text[160];
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        setProgressWord(c, int32_t(750 + i / step));
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        if (code & kInvalid) {
            w->writeRow();
            wiegandResetInfoColumns(w);
            w->setTime(at);
            w->setColumnColour(10, kPairError);
            w->setCell(10, "unknown");
            w->writeRow();
            wiegandResetInfoColumns(w);
        } else if (code & kIdle) {
            w->writeRow();
            wiegandResetInfoColumns(w);
        } else if (code & kDataByte) {
            vqplugin::formatValueAscii(c->displayFlags, code & 0xFFu, c->displayRadix, 8, text, sizeof text);
            if (bytes > 0 && bytes % 8 == 0) {
                w->writeRow(); // a continuation row follows
                wiegandResetInfoColumns(w);
            }
            if (bytes % 8 == 0)
                w->setTime(at);
            w->setCell(bytes % 8, text);
            ++bytes;
        } else if (code & kLeadingParity) {
            w->setTime(at);
            wiegandParityText(c, code, text, sizeof text);
            w->setColumnColour(8, (code & kParityFailed) ? kPairError : kPairPlain);
            w->setCell(8, text);
            bytes = 0;
        } else if (code & kTrailingParity) {
            wiegandParityText(c, code, text, sizeof text);
            w->setColumnColour(9, (code & kParityFailed) ? kPairError : kPairPlain);
            w->setCell(9, text);
            w->writeRow();
            wiegandResetInfoColumns(w);
        }
    }
    if (abortRequested(c))
        w->discardRow(); // a stopped report ends before its pending row
    else
        w->writeRow();
}
