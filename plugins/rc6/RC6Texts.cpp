// The RC-6 item texts and colours (DataConv), the defaults, the column list
// and the report: one row a frame (mode, toggle, control, information and
// their ASCII), idle rows unless the settings leave them out.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/rc6/VkRC6.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace rc6 {

namespace {

// Not const, because columnWidthTable returns it as a writable pointer.
uint32_t g_rc6Widths[] = {85, 40, 55, 65, 90, 0};
// The nullptr ends the list for reportDeclareColumns, which gets no count; reportColumnText passes
// the count 6, so a new column must change both.
const char* const kRc6Columns[] = {"Status", "Mode", "Toggle", "Control", "Information", "ASCII", nullptr};
constexpr uint32_t kRc6NoReport = 0x200;

// Colour n is the n-th nibble from the low end: for 0x654321 and n = 2 the shift leaves 0x6543 and
// the mask gives 3. n must stay within 0..7, or the shift leaves the 32-bit word.
int rc6Nibble(const DecodeDataSetting* c, int n) {
    return int((uint32_t(c->settingWords[kWordColour]) >> (4 * n)) & 0xF);
}

} // namespace

// The kind flags are tested in a fixed order, error and idle first, and the first match decides
// the text. Idle returns 0 although its text is set; the other decoded items return 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // Cleared up front because the error and idle returns below leave before setItemColours.
    context->colourValid = 0;
    if (code & kError) {
        snprintf(text, size_t(size), "Unknown");
        return 1;
    }
    if (code & kIdle) {
        snprintf(text, size_t(size), "Idle");
        return 0;
    }
    const int w = fieldWidthOf(uint32_t(context->settingWords[kWordWidth]));
    // An ASCII radix becomes hex for the item text; writeReport passes the radix on unchanged.
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? VQ_RADIX_HEX : context->displayRadix;
    char value[48];
    int colour = 0;
    if (code & kLeader) {
        snprintf(text, size_t(size), "Leader");
        colour = rc6Nibble(context, kColourLeader);
    } else if (code & kStartBit) {
        snprintf(text, size_t(size), "Start");
        colour = rc6Nibble(context, kColourStart);
    } else if (code & kMode) {
        snprintf(text, size_t(size), "Mode:%d", int(code & 7));
        colour = rc6Nibble(context, kColourMode);
    } else if (code & kToggle) {
        snprintf(text, size_t(size), "T:%d", int(code & 1));
        colour = rc6Nibble(context, kColourToggle);
    } else if (code & (kControl | kInformation)) {
        // The mask drops the kind flags and keeps the value: a width of 8 gives 0xFF.
        const uint32_t v = code & ((1u << w) - 1);
        vqplugin::formatValueAscii(context->displayFlags, v, radix, w, value, sizeof value);
        const bool control = (code & kControl) != 0;
        snprintf(text, size_t(size), "%s%s", control ? "Control:" : "Information:", value);
        colour = rc6Nibble(context, control ? kColourControl : kColourInformation);
    } else {
        text[0] = 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

// Gives an index into kRc6Methods: method 2 is entry 1, and any other result, 0 included, shows
// entry 0. The method is read from the same word as the field width.
int32_t rc6ShownMethod(const DecodeDataSetting* c) {
    return methodOf(c->settingsFlags, uint32_t(c->settingWords[kWordWidth])) == 2 ? 1 : 0;
}
int32_t rc6ShownWidth(const DecodeDataSetting* c) {
    return fieldWidthOf(uint32_t(c->settingWords[kWordWidth])) == 16 ? 1 : 0;
}

// The order matters: rc6ShownWidth returns 1 for 16 bits and 0 otherwise, as an index into this
// list.
const vqplugin::SettingChoice kRc6Widths[] = {{"8 Bits", nullptr}, {"16 Bits", nullptr}};
const vqplugin::SettingChoice kRc6Methods[] = {{"Mancherster", "envelope"},
                                               {"Mancherster with carrier", "carrier"}};
// The width and method rows share kWordWidth, the width from bit 0 and the method at bit 8, so
// neither may grow into the other. The doubled ampersand is Qt's way to show a single one in a
// label.
const vqplugin::Setting kRc6SettingRows[] = {
    vqplugin::channelSetting("channel", "RC-6 Channel", 0),
    vqplugin::choiceSetting("width", "Addr&&Cmd Bits", vqplugin::wordBits(kWordWidth, 0, 8), 0, kRc6Widths, 2,
                            vqplugin::SettingSlot::ChannelBox, rc6ShownWidth),
    vqplugin::checkSetting("noIdle", "Display without idle in report", vqplugin::flagBits(1), true),
    vqplugin::radioSetting("Encoding Method", vqplugin::wordBits(kWordWidth, 8, 1), 0, kRc6Methods, 2,
                           vqplugin::SettingSlot::Left, rc6ShownMethod),
    vqplugin::colourSetting("colourLeader", "Leader", kWordColour, kColourLeader, kDefaultColours),
    vqplugin::colourSetting("colourStart", "Start Bit", kWordColour, kColourStart, kDefaultColours),
    vqplugin::colourSetting("colourMode", "Mode Bits", kWordColour, kColourMode, kDefaultColours),
    vqplugin::colourSetting("colourToggle", "Toggle Bit", kWordColour, kColourToggle, kDefaultColours),
    vqplugin::colourSetting("colourControl", "Control", kWordColour, kColourControl, kDefaultColours),
    vqplugin::colourSetting("colourInformation", "Information", kWordColour, kColourInformation,
                            kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

// The row count is taken from the array, so a new row needs no change here, but a row that uses
// another settings word needs its bit in the mask of words.
const vqplugin::SettingsDeclaration kSettings = {"RC-6 Settings",
                                                 kRc6SettingRows,
                                                 int(std::size(kRc6SettingRows)),
                                                 0,
                                                 kFlagValid | kFlagNewNumbering,
                                                 1u << kWordColour | 1u << kWordRange | 1u << kWordWidth,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 2, 3, 4},
                                                 "Channel"};

// The defaults come from the same declaration as the dialog, so the two stay in step.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_rc6Widths;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kRc6Columns, 6) ? 1 : 0;
}

} // namespace rc6

using namespace rc6;

void VkRC6::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kRc6NoReport)
        return;
    writeSection(context, items);
}

namespace {

// The bytes (8 at most) as the ASCII cell; the writer escapes the line itself.
void rc6AsciiCell(paReportWriter* w, const uint8_t* bytes, int count) {
    // Room for eight characters and the closing zero; the ascii array in writeReport has the same
    // limit of eight.
    char cell[8 + 1];
    vqplugin::asciiCellText(cell, int(sizeof cell), bytes, count);
    w->setCell(5, cell);
}

} // namespace

// Fields collect in the writer's current row until an information item completes it. A leader, an
// error, a shown idle or the end of the items first writes out a row still pending, so a broken
// frame keeps the fields it had.
void VkRC6::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    // Pair p takes colour nibble p, so the pair numbers used for the cells below must follow the
    // order of the colour nibbles.
    for (int p = 0; p < 6; ++p) {
        const int index = rc6Nibble(c, p);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    // Pair 6 is the plain one: each column starts with it and writeRow returns to it.
    w->setColourPair(6, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    for (int col = 0; col < 6; ++col)
        w->setColumnColour(col, 6);
    vqplugin::reportDeclareColumns(w, kRc6Columns);
    const int64_t count = positions.count();
    // One position alone bounds no item, so outside stream mode only the columns are declared.
    if (count <= 1 && c->streamWord == 0)
        return;
    const int width = fieldWidthOf(uint32_t(c->settingWords[kWordWidth]));
    const bool idleRows = !(c->settingsFlags & kFlagNoIdleRows);
    uint8_t ascii[8];
    int asciiCount = 0;
    bool pending = false;
    // Resetting the column colours keeps a field's colour from carrying over into the next row,
    // and emptying the byte count keeps its ASCII out as well.
    auto writeRow = [&] {
        rc6AsciiCell(w, ascii, asciiCount);
        w->writeRow();
        for (int col = 0; col < 6; ++col)
            w->setColumnColour(col, 6);
        asciiCount = 0;
        pending = false;
    };
    // Low byte first: at width 16 the value 0x4142 adds 0x42, then 0x41. The two limits keep the
    // count within the eight bytes of the array; bytes past them are dropped.
    auto addBytes = [&](uint32_t v) {
        if (asciiCount < 7)
            ascii[asciiCount++] = uint8_t(v);
        if (width == 16 && asciiCount < 8)
            ascii[asciiCount++] = uint8_t(v >> 8);
    };
    // Spreads the items over the progress steps from 750 up: 10000 positions give d = 40, so i =
    // 9000 shows 975. The floor of 1 prevents a division by zero below 1000 positions.
    const int64_t d = (count / 1000) * 4 > 0 ? (count / 1000) * 4 : 1;
    char cell[paReportWriter::kCellSize];
    for (int64_t i = 0; reportContinues(c, i, count - 1); ++i) {
        setProgressWord(c, int32_t(750 + i / d));
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        // An error gets no row of its own; it only ends the frame being collected.
        if (code & kError) {
            if (pending)
                writeRow();
        } else if (code & kIdle) {
            // A hidden idle is skipped before the pending check, so it does not end a row that is
            // still open.
            if (!idleRows)
                continue;
            // The pending row has to go out before setTime, or the idle's time and text would land
            // in that frame's row.
            if (pending)
                writeRow();
            w->setTime(at);
            w->setCell(0, "Idle");
            writeRow();
        } else if (code & kLeader) {
            if (pending)
                writeRow();
            w->setTime(at);
            // Only the first column is coloured here; the later fields fill the same row. Start
            // bit items match no branch and leave the row as it is.
            w->setColumnColour(0, 0);
            w->setCell(0, "RC-6 Frame");
            pending = true;
        } else if (code & kMode) {
            vqplugin::formatValueAscii(c->displayFlags, code & 7, c->displayRadix, 3, cell, sizeof cell);
            w->setColumnColour(1, 2);
            w->setCell(1, cell);
            pending = true;
        } else if (code & kToggle) {
            snprintf(cell, sizeof cell, "%d", int(code & 1));
            w->setColumnColour(2, 3);
            w->setCell(2, cell);
            pending = true;
        } else if (code & (kControl | kInformation)) {
            const uint32_t v = code & ((1u << width) - 1);
            const bool control = (code & kControl) != 0;
            vqplugin::formatValueAscii(c->displayFlags, v, c->displayRadix, width, cell, sizeof cell);
            // Control goes to column 3 with pair 4, information to column 4 with pair 5.
            w->setColumnColour(control ? 3 : 4, control ? 4 : 5);
            w->setCell(control ? 3 : 4, cell);
            addBytes(v);
            pending = true;
            // Information closes the row, while control waits for it: at width 8, control 0x41 and
            // information 0x42 share one row with both bytes in its ASCII cell.
            if (!control)
                writeRow();
        }
    }
    // Writes a last frame that ended before its information item.
    if (pending)
        writeRow();
}
