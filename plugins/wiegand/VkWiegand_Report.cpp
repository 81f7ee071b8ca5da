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

// The pairs of the three information columns as the writer holds them: a
// change only where one differs, since each change makes the writer build
// its row codes again.
struct WiegandInfoPairs {
    paReportWriter* w;
    int pair[3] = {-1, -1, -1};
    void set(int column, int p) {
        if (pair[column - 8] != p) {
            pair[column - 8] = p;
            w->setColumnColour(column, p);
        }
    }
    void reset() {
        for (int col = 8; col <= 10; ++col)
            set(col, kPairPlain);
    }
};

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
    WiegandInfoPairs info{w};
    info.reset();
    if (n == 0 && c->streamWord == 0)
        return;
    const int32_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    // Every cell text a report can hold, made once: the 256 byte values and
    // the four parity cells.
    char byteTexts[256][40];
    for (uint32_t v = 0; v < 256; ++v)
        vqplugin::formatValueAscii(c->displayFlags, v, c->displayRadix, 8, byteTexts[v], sizeof byteTexts[v]);
    char parityTexts[4][48];
    for (uint32_t v = 0; v < 4; ++v)
        wiegandParityText(c, (v & 1u) | ((v & 2u) ? kParityFailed : 0u), parityTexts[v],
                          sizeof parityTexts[v]);
    auto parityText = [&](uint32_t code) {
        return parityTexts[(code & 1u) | ((code & kParityFailed) ? 2u : 0u)];
    };
    int bytes = 0;
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        setProgressWord(c, int32_t(750 + i / step));
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        if (code & kInvalid) {
            w->writeRow();
            info.reset();
            w->setTime(at);
            info.set(10, kPairError);
            w->setCell(10, "unknown");
            w->writeRow();
            info.reset();
        } else if (code & kIdle) {
            w->writeRow();
            info.reset();
        } else if (code & kDataByte) {
            if (bytes > 0 && bytes % 8 == 0) {
                w->writeRow(); // a continuation row follows
                info.reset();
            }
            if (bytes % 8 == 0)
                w->setTime(at);
            w->setCell(bytes % 8, byteTexts[code & 0xFFu]);
            ++bytes;
        } else if (code & kLeadingParity) {
            w->setTime(at);
            info.set(8, (code & kParityFailed) ? kPairError : kPairPlain);
            w->setCell(8, parityText(code));
            bytes = 0;
        } else if (code & kTrailingParity) {
            info.set(9, (code & kParityFailed) ? kPairError : kPairPlain);
            w->setCell(9, parityText(code));
            w->writeRow();
            info.reset();
        }
    }
    if (abortRequested(c))
        w->discardRow(); // a stopped report ends before its pending row
    else
        w->writeRow();
}
