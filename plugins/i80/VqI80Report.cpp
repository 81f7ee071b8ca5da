// Item texts and colours, channel names, the report's columns and the report
// of the 8080 bus decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i80/VqI80Analysis.h"

#include <cstdio>

namespace i80 {

// Indexed by role slot. The last slot's name is empty because the D/C line has no fixed slot: it
// takes the one right after the data lines in use, and channelName writes its text itself.
const char* const kRoleNames[kSlots] = {"WR",  "RD",  "CS",  "D0",  "D1",  "D2",  "D3",  "D4",  "D5",  "D6",
                                        "D7",  "D8",  "D9",  "D10", "D11", "D12", "D13", "D14", "D15", "D16",
                                        "D17", "D18", "D19", "D20", "D21", "D22", "D23", ""};

namespace {

const char* const kColumnNames[] = {"Data/Command", "Write/Read", "Data", "ASCII", nullptr};
constexpr int kColumnCount = 4;
enum Pair { kPairCommand, kPairData, kPairRead, kPairWrite, kPairPlain };
constexpr int kPlainColour = 7;

bool isItem(uint32_t code) {
    return !(code & (kUnknown | kError | kIdle));
}

} // namespace

// The table is static, so the pointer stays valid after the return, and a caller that writes
// through it changes the widths for later callers too. A 0 follows the last column's width.
uint32_t* columnWidthTable() {
    static uint32_t widths[kColumnCount + 1] = {100, 90, 100, 70, 0};
    return widths;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumnNames, kColumnCount);
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    // Tested before the name table, which knows the same slot as a data line: with an 8-bit bus
    // the D/C role is the slot that kRoleNames calls D8.
    if (context && dcInUse(context) && role == kSlotData + busWidth(context)) {
        if (!text || size <= 0)
            return 0;
        snprintf(text, size_t(size), "%d D/C", context->roleChannels[role]);
        return 1;
    }
    return vqplugin::channelNameText(context, role, kRoleNames, kSlots, text, size);
}

// Splits a word into bytes, highest first, so a 16-bit 0x4142 is passed on as 0x41, 0x42. A width
// of 18 rounds up to 3 bytes, which is also all that the array holds, so width must not exceed 24.
int asciiText(uint32_t code, int width, char* text, int size) {
    const int count = (width + 7) / 8;
    uint8_t bytes[3];
    for (int i = 0; i < count; ++i)
        bytes[i] = uint8_t(code >> (8 * (count - 1 - i)));
    if (size > 0)
        text[0] = 0;
    return vqplugin::asciiCellText(text, size, bytes, count);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    // A group record shows its first code.
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const bool compact = (context->displayFlags & kCompactFlag) != 0;
    // Cleared before the cases split, so the idle case, which sets no colours, can't leave the
    // mark of an earlier item standing.
    context->colourValid = 0;
    int k = 0;
    // The order decides when several marks are set: unknown wins over idle, and idle over error.
    // Idle writes its text but still returns 0, unlike the other two.
    if (code & kUnknown) {
        vqplugin::putValueText(text, size, compact ? "U" : "Unknown");
    } else if (code & kIdle) {
        vqplugin::putValueText(text, size, compact ? "I" : "Idle");
        return 0;
    } else if (code & kError) {
        vqplugin::putValueText(text, size, compact ? "E" : "Error");
    } else {
        char value[128];
        value[0] = 0;
        vqplugin::formatValue(context->displayFlags, code & kValueMask, context->displayRadix,
                              busWidth(context), value, sizeof value, vqplugin::asciiNameTable());
        const char* prefix = "";
        if (code & kRead)
            prefix = "Read: ";
        else if (code & kWrite)
            prefix = "Write: ";
        // With D/C in use the colour tells command from data and the direction shows only in the
        // prefix. Without it the colour tells read from write, and a word with neither mark keeps
        // colour 0.
        if (dcInUse(context))
            k = colourOf(context, (code & kCommand) ? kColourCommand : kColourData);
        else if (code & (kRead | kWrite))
            k = colourOf(context, (code & kRead) ? kColourRead : kColourWrite);
        char out[160];
        snprintf(out, sizeof out, "%s%s", compact ? "" : prefix, value);
        vqplugin::putValueText(text, size, out);
        vqplugin::setItemColours(context, k);
        return 1;
    }
    // Unknown and error items: their colours, but no valid-colours mark.
    vqplugin::setItemColours(context, k);
    context->colourValid = 0;
    return 1;
}

} // namespace i80

using namespace i80;

void VqI80Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, items);
}

void VqI80Analysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    // The order must match enum Pair, as the loop below uses the pair number as the index here.
    const int colours[] = {colourOf(c, kColourCommand), colourOf(c, kColourData), colourOf(c, kColourRead),
                           colourOf(c, kColourWrite), kPlainColour};
    for (int pair = 0; pair <= kPairPlain; ++pair)
        w->setColourPair(pair, vqplugin::textColour(colours[pair]),
                         vqplugin::backgroundColour(colours[pair]));
    vqplugin::reportDeclareColumns(w, kColumnNames);
    auto plainColumns = [w] {
        for (int i = 0; i < kColumnCount; ++i)
            w->setColumnColour(i, kPairPlain);
    };
    plainColumns();
    const int64_t n = itemCount();
    if (n == 1)
        return;
    const bool dc = dcInUse(c);
    const int width = busWidth(c);
    // Spreads the progress words over the last quarter: 100000 items give a step of 400, so 250
    // words from 750 up to 999. The division rounds down, so 1999 items still get step 4 and would
    // run past 1000; the test in the loop stops the writing there.
    const int64_t step = n - 1 >= 1000 ? 4 * ((n - 1) / 1000) : 1;
    // The word rises only where i reaches a multiple of the step.
    int64_t stepLeft = 0;
    int32_t progress = 750;
    const bool live = c->streamWord != 0;
    const uint32_t* codeView = live ? nullptr : codes.view();
    const int64_t* positionView = live ? nullptr : positions.view();
    // Direct reading needs both views. While streamWord is set, or if either view is null, items
    // come through at() and reportContinues decides whether the loop goes on. Both ways stop
    // before the last item.
    const bool viewed = codeView && positionView;
    char text[128];
    for (int64_t i = 0; viewed ? i < n - 1 && !abortRequested(c) : reportContinues(c, i, n - 1); ++i) {
        if (stepLeft == 0) {
            if (progress <= 1000)
                setProgressWord(c, progress);
            ++progress;
            stepLeft = step;
        }
        --stepLeft;
        const uint32_t code = viewed ? codeView[i] : codes.at(i);
        if (!isItem(code))
            continue;
        w->setTime(viewed ? positionView[i] : positions.at(i));
        const bool command = (code & kCommand) != 0;
        if (command || (code & kData)) {
            if (command)
                w->setCell(0, "Command", 7);
            else
                w->setCell(0, "Data", 4);
            w->setColumnColour(0, dc ? (command ? kPairCommand : kPairData) : kPairPlain);
        }
        // Without D/C, a word that isn't marked as read takes the write pair, even where the
        // Write/Read cell stays empty.
        const int pair =
            dc ? (command ? kPairCommand : kPairData) : ((code & kRead) ? kPairRead : kPairWrite);
        w->setColumnColour(1, pair);
        w->setColumnColour(2, pair);
        if (code & kRead)
            w->setCell(1, "Read", 4);
        else if (code & kWrite)
            w->setCell(1, "Write", 5);
        text[0] = 0;
        int length = vqplugin::formatValue(c->displayFlags, code & kValueMask, c->displayRadix, width, text,
                                           sizeof text, vqplugin::asciiNameTable());
        w->setCell(2, text, length);
        length = asciiText(code, width, text, sizeof text);
        w->setCell(3, text, length);
        w->writeRow();
        // Column 0 gets its colour only for words marked command or data, so without this reset a
        // later row could show the colour of the one before.
        plainColumns();
    }
}
