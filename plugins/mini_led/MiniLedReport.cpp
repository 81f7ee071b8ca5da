// Item texts and colours, the report's columns and the report of the
// mini-LED driver decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mini_led/VkMiniLED.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace miniled {

namespace {

// `code` is the number of clock edges counted while LE was high, as decodeCommands stores it in
// the command item.
struct CommandRow {
    uint32_t code;
    const char* name;
};

// ICND counts are rising clock edges only. The table covers 0 to 15; a higher count finds no row
// and is shown as Reserved.
const CommandRow kIcndCommands[] = {
    {0, "UNKNOWN"}, {1, "DATA_LATCH"}, {2, "UNKNOWN"},  {3, "VSYNC"},   {4, "UNKNOWN"},  {5, "WR_CFG"},
    {6, "UNKNOWN"}, {7, "RD_CFG"},     {8, "UNKNOWN"},  {9, "SOFT_RST"}, {10, "UNKNOWN"}, {11, "EN_OP"},
    {12, "DIS_OP"}, {13, "UNKNOWN"},   {14, "PRE_ACT"}, {15, "UNKNOWN"},
};

// For MBI the decoder counts both clock edges, so these codes are edges and not whole periods.
// Counts without a row, such as 8 or 27 to 36, come out as Reserved.
const CommandRow kMbiCommands[] = {
    {0, "UNKNOWN"},
    {1, "Individual Latch"},
    {2, "VSYNC "},
    {3, "VSYNC"},
    {4, "Write Global Configuration 1*"},
    {5, "Write Global Configuration 2*"},
    {6, "Write Global Configuration 3*"},
    {7, "Write Global Configuration 4*"},
    {9, "Write Global Configuration 6*"},
    {10, "Write Global Configuration 7*"},
    {11, "EN_OP"},
    {12, "DIS_OP"},
    {13, "Confirm Command"},
    {14, "Write Configuration R1*"},
    {15, "Write Configuration R2*"},
    {16, "Write Configuration R3*"},
    {17, "Write Configuration R4*"},
    {18, "Write Configuration G1*"},
    {19, "Write Configuration G2*"},
    {20, "Write Configuration G3*"},
    {21, "Write Configuration G4*"},
    {22, "Write Configuration B1*"},
    {23, "Write Configuration B2*"},
    {24, "Write Configuration B3*"},
    {25, "Write Configuration B4*"},
    {26, "Software Reset"},
    {37, "Compulsory Open Error Detection"},
    {63, "Hardware Reset"},
};

// writeReport addresses these by number: 0 is the offset, 1 to 16 are the words and 17 takes the
// delay text. The null ends the list and is not part of the 18 that columns() passes on.
const char* const kDataColumns[] = {"Offset", "D0",  "D1",  "D2",  "D3",  "D4",  "D5",  "D6",         "D7",
                                    "D8",     "D9",  "D10", "D11", "D12", "D13", "D14", "D15", "Information",
                                    nullptr};
const char* const kCommandColumns[] = {"Command", nullptr};
// Indexes into the colour pairs that writeReport loads before its first row; the colour fields of
// the settings are used as indexes in the same way.
constexpr int kPlainPair = 7;
constexpr int kDelayPair = 5;
constexpr int kErrorColour = 14;

// Both columns() and writeReport choose their layout by this test, so the column names and the
// rows agree.
bool commandMode(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordRange]) & kCommandMode) != 0;
}
// Each colour is four bits, 0 to 15, in the top twelve bits of the word that also holds model,
// chip and LED array. The shifts 20, 24 and 28 used below are the nibbles 5, 6 and 7 of the colour
// rows in kMiniLedSettingRows.
int colourField(const DecodeDataSetting* c, int shift) {
    return int((uint32_t(c->settingWords[kWordColour]) >> shift) & 0xF);
}
int cmdColour(const DecodeDataSetting* c) {
    return colourField(c, 20);
}
int dataColour1(const DecodeDataSetting* c) {
    return colourField(c, 28);
}
int dataColour2(const DecodeDataSetting* c) {
    return colourField(c, 24);
}

// The command text; `reportForm` gives the report's form (the words' width,
// "ICND" by number, "User Defined" by the value alone).
void commandText(const DecodeDataSetting* c, uint32_t code, bool reportForm, char* out, size_t size) {
    // The top four bits hold the item's kind, the rest the edge count.
    const uint32_t count = code & 0x0FFFFFFFu;
    char value[64];
    if (reportForm)
        vqplugin::formatValueAsciiCsv(c->displayFlags, count & 0xFF, c->displayRadix, displayWidth(c), value,
                            sizeof value);
    else
        vqplugin::formatValueAscii(c->displayFlags, count & 0xFF, c->displayRadix, 8, value, sizeof value);
    const int m = model(c);
    if (m == kUserDefined) {
        if (reportForm)
            snprintf(out, size, "%s", value);
        else
            snprintf(out, size, "%d(%s)", int(count), value);
    } else if (m == kIcnd && reportForm) {
        // Has to be tested before the name look-up, otherwise an ICND command would appear in the
        // report by name.
        snprintf(out, size, "%d(%s)", int(count), value);
    } else if (const char* name = commandName(m, count)) {
        // An UNKNOWN row still counts as a name: ICND count 2 reads UNKNOWN with its value, while
        // count 16 has no row and reads Reserved.
        snprintf(out, size, "%s(%s)", name, value);
    } else {
        snprintf(out, size, "Reserved(%s)", value);
    }
}

} // namespace

// Names the conditions that decode checks before it stores kSettingsError; keep the two in step.
const char* settingsErrorText() {
    return "Settings error: no sample rate, or a DCLK, LE or Data channel outside the capture";
}

// Null for a count without a row and for a model without a table, "User Defined" included, so
// callers must test the result.
const char* commandName(int m, uint32_t count) {
    const CommandRow* rows = m == kIcnd ? kIcndCommands : m == kMbi ? kMbiCommands : nullptr;
    // Must pick the same table as the line above, or the loop would run past the end of the
    // shorter one.
    const size_t n = m == kIcnd ? sizeof kIcndCommands / sizeof *kIcndCommands
                                : m == kMbi ? sizeof kMbiCommands / sizeof *kMbiCommands : 0;
    const char* name = nullptr;
    for (size_t i = 0; i < n; ++i)
        if (rows[i].code == count)
            name = rows[i].name; // the last equal row wins
    return name;
}

// Reverses the packing of the Data decoder's delay item: the low 16 bits are the samples, bit 16
// the sign. 50 samples at 10 MHz are 5000 ns and read 5.000us, or -5.000us with bit 16 set.
std::string delayText(uint32_t code, int64_t sampleRate) {
    // Keeps the division below from a zero rate; the caller gets an empty text.
    if (sampleRate <= 0)
        return std::string();
    const double ns = double(code & 0xFFFF) * 1e9 / double(sampleRate);
    // The sign goes on the printed value only. The unit is chosen by the size in ns, so a negative
    // delay gets the same unit as a positive one.
    const double value = (code & 0x10000u) ? -ns : ns;
    char text[64];
    if (ns > 1e9)
        snprintf(text, sizeof text, "Delay: %6.3fs", value / 1e9);
    else if (ns > 1e6)
        snprintf(text, sizeof text, "Delay: %6.3fms", value / 1e6);
    else if (ns > 1000)
        snprintf(text, sizeof text, "Delay: %6.3fus", value / 1000);
    else
        snprintf(text, sizeof text, "Delay: %6.3fns", value);
    return text;
}

// One table for the whole library, all zero until updateColumnWidths fills it. The longest layout
// takes 19 of the 20 entries: 18 widths and the 0 that ends them.
uint32_t* columnWidthTable() {
    static uint32_t widths[20] = {};
    return widths;
}

namespace {

constexpr vqplugin::Setting miniLedOption(vqplugin::Setting s) {
    return vqplugin::inGroup(s, "Option");
}
// `count` is given by hand in each row and not taken from the array, so a choice added to a list
// has to be counted there too.
constexpr vqplugin::Setting miniLedList(const char* name, const char* caption, vqplugin::SettingBits bits,
                                        const vqplugin::SettingChoice* choices, int count) {
    return vqplugin::choiceSetting(name, caption, bits, 0, choices, count, vqplugin::SettingSlot::Left);
}

// The position is the stored model number that model() returns, so changing the order would change
// the meaning of stored settings.
const vqplugin::SettingChoice kMiniLedModels[] = {{"User Defined", nullptr}, {"ICND", nullptr}, {"MBI", nullptr}};
// The ICND chips; the dialog lists the chips of the chosen model.
const vqplugin::SettingChoice kMiniLedChips[] = {
    {"ICND2055", nullptr}, {"ICND2065", nullptr}, {"ICND2059", nullptr}, {"ICND2069", nullptr}};
const vqplugin::SettingChoice kMiniLedArrays[] = {
    {"1", nullptr},  {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},  {"6", nullptr},
    {"7", nullptr},  {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr}, {"12", nullptr},
    {"13", nullptr}, {"14", nullptr}, {"15", nullptr}, {"16", nullptr}, {"17", nullptr}, {"18", nullptr},
    {"19", nullptr}, {"20", nullptr}, {"21", nullptr}, {"22", nullptr}, {"23", nullptr}, {"24", nullptr},
    {"25", nullptr}, {"26", nullptr}, {"27", nullptr}, {"28", nullptr}, {"29", nullptr}, {"30", nullptr},
    {"31", nullptr}};
const vqplugin::SettingChoice kMiniLedModes[] = {{"Data", nullptr}, {"Command", nullptr}};
// The stored index is the size less 8: wordSize adds 8 again, so index 3 is 11 bits, and it holds
// a larger index to 16 bits.
const vqplugin::SettingChoice kMiniLedWordSizes[] = {{"8", nullptr},  {"9", nullptr},  {"10", nullptr},
                                                     {"11", nullptr}, {"12", nullptr}, {"13", nullptr},
                                                     {"14", nullptr}, {"15", nullptr}, {"16", nullptr}};
const vqplugin::SettingChoice kMiniLedBitOrders[] = {{"LSB First", nullptr}, {"MSB First", nullptr}};
// The Data decoder uses the index as a power of two: index 2 gives 1 << 2 = 4. DDR adds one to the
// exponent, which makes that 8.
const vqplugin::SettingChoice kMiniLedClocks[] = {{"1", nullptr}, {"2", nullptr}, {"4", nullptr}, {"8", nullptr}};
const vqplugin::SettingChoice kMiniLedEdges[] = {{"Rising", nullptr}, {"Falling", nullptr}};
// Index and number are the same here, as the decoder reads the field directly as a count. Its
// counter starts from -1 at the rising LE, so 2 is reached at the third rising clock with LE low.
const vqplugin::SettingChoice kMiniLedSkips[] = {
    {"0", nullptr}, {"1", nullptr}, {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},
    {"6", nullptr}, {"7", nullptr}, {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr},
    {"12", nullptr}, {"13", nullptr}, {"14", nullptr}, {"15", nullptr}};
// The bit positions are read again by hand in wordSize, model, wordValue and the decoders, so a
// field moved here has to move there too. Of the delay word only the skip fields, bits 20 to 28,
// have rows; the delay's unit, size and sign are written by MiniLEDDlg::accept.
const vqplugin::Setting kMiniLedSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("clockChannel", "DCLK", kRoleClock, 0)),
    vqplugin::asChannelList(vqplugin::channelSetting("latchChannel", "LE", kRoleLatch, 1)),
    vqplugin::asChannelList(vqplugin::channelSetting("dataChannel", "Data", kRoleData, 2)),
    vqplugin::inGroup(miniLedList("model", nullptr, vqplugin::wordBits(kWordColour, 0, 8), kMiniLedModels, 3),
                      "Model"),
    vqplugin::inGroup(miniLedList("chip", nullptr, vqplugin::wordBits(kWordColour, 8, 4), kMiniLedChips, 4),
                      "Model"),
    // Stored, never shown.
    vqplugin::inGroup(
        miniLedList("ledArray", "LED Array", vqplugin::wordBits(kWordColour, 12, 8), kMiniLedArrays, 31),
        "Model"),
    miniLedOption(miniLedList("mode", "Mode", vqplugin::wordBits(kWordRange, 18, 1), kMiniLedModes, 2)),
    miniLedOption(
        miniLedList("wordSize", "Word size", vqplugin::wordBits(kWordRange, 20, 5), kMiniLedWordSizes, 9)),
    miniLedOption(
        miniLedList("bitOrder", "Bit order", vqplugin::wordBits(kWordRange, 19, 1), kMiniLedBitOrders, 2)),
    miniLedOption(miniLedList("clock", "GCLK x", vqplugin::wordBits(kWordRange, 8, 8), kMiniLedClocks, 4)),
    miniLedOption(vqplugin::checkSetting("ddr", "DDR", vqplugin::wordBits(kWordRange, 16, 1), false,
                                         vqplugin::SettingSlot::Left)),
    miniLedOption(
        miniLedList("dataEdge", "Data edge", vqplugin::wordBits(kWordRange, 17, 1), kMiniLedEdges, 2)),
    miniLedOption(vqplugin::checkSetting("skipDataBit", "Skip Data bit",
                                         vqplugin::wordBits(kWordDelay, 28, 1), true,
                                         vqplugin::SettingSlot::Left)),
    miniLedOption(
        miniLedList("skipCount", nullptr, vqplugin::wordBits(kWordDelay, 20, 8), kMiniLedSkips, 16)),
    vqplugin::colourSetting("colourCmd", "CMD", kWordColour, 5, kDefaultColour),
    vqplugin::colourSetting("colourData1", "Data line 1", kWordColour, 7, kDefaultColour),
    vqplugin::colourSetting("colourData2", "Data line 2", kWordColour, 6, kDefaultColour),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange, 28, 4), int32_t(kRangeStored >> 28)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3),
    // OK writes the flags whole; the defaults leave them.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
};

} // namespace

// The entries go by position. The row count follows the array by itself, but bits 28 to 31 of the
// range word are named here and in the fixed row that fills them from kRangeStored, so both have
// to change together.
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"Mini/Micro LED  Settings",
                                                 kMiniLedSettingRows,
                                                 int(std::size(kMiniLedSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordDelay,
                                                 vqplugin::wordBits(kWordRange, 28, 4),
                                                 1,
                                                 {2, 5, 0, 7},
                                                 "Parameter"});

// The sample rate has no row in the declaration and is set here. It must be above zero, or decode
// stores a settings error in place of items.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
    context->sampleRate = kDefaultRate;
}

// Returns 0 and leaves the buffer alone when there is nothing to write to, otherwise 1.
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool command = commandMode(context);
    vqplugin::writeColumnText(text, size, command ? kCommandColumns : kDataColumns, command ? 1 : 18);
    return 1;
}

// Gives the text and colours of one item, dispatched on the kind in the top four bits of its code.
// The result is 1 for an item with content and 0 for an idle one or an argument that yields no
// code.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    char out[160];
    switch (code >> 28) {
    case kCommand >> 28:
        commandText(context, code, false, out, sizeof out);
        vqplugin::putValueText(text, size, out);
        vqplugin::setItemColours(context, cmdColour(context));
        return 1;
    case kData >> 28:
        vqplugin::formatValueAscii(context->displayFlags, wordValue(context, code), context->displayRadix,
                         displayWidth(context), out, sizeof out);
        vqplugin::putValueText(text, size, out);
        // A single item does not know its report row, so the second data colour, which marks odd
        // rows, plays no part here.
        vqplugin::setItemColours(context, dataColour1(context));
        return 1;
    default:
        // Compared as a whole code, unlike the kinds above, and tested before everything else is
        // taken as idle.
        if (code == kSettingsError) {
            vqplugin::putValueText(text, size, settingsErrorText());
            vqplugin::setItemColours(context, kErrorColour);
            return 1;
        }
        vqplugin::putValueText(text, size, "Idle");
        // No colours are set for idle, so the mark is cleared to keep those of an earlier item
        // from being used.
        context->colourValid = 0;
        return 0;
    }
}

} // namespace miniled

using namespace miniled;

void VkMiniLED::buildReport(DecodeDataSetting* context, int64_t) {
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, itemCount());
}

// Walks the items in order. A command is a row by itself, while data words collect in `words`
// until 16 are in or another kind of item ends the group. `row` numbers the rows of the group and
// gives both the offset label and the alternating colour.
void VkMiniLED::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    for (int pair = 0; pair < paReportWriter::kMaxPairs; ++pair)
        w->setColourPair(pair, vqplugin::textColour(pair), vqplugin::backgroundColour(pair));
    const bool command = commandMode(c);
    vqplugin::reportDeclareColumns(w, command ? kCommandColumns : kDataColumns);
    w->setColumnColour(0, kPlainPair);
    // The command layout has column 0 only, so the other columns are touched just for data.
    if (!command) {
        for (int i = 1; i <= 16; ++i)
            w->setColumnColour(i, dataColour1(c));
        w->setColumnColour(17, kPlainPair);
    }
    // The range serves the progress display only; the items written are chosen by index.
    int64_t start = 0, end = 0;
    miniled::decodeRange(c, &start, &end);
    const int64_t n = itemCount();
    const int width = displayWidth(c);
    bool delayShown = false;
    int row = 0, words = 0;
    char text[160];
    for (int64_t i = 0; reportContinues(c, i, n - 2); ++i) {
        const int64_t at = positions.at(i);
        if (!updateProgress(c, start, end, at, 1))
            break; // aborted, or an empty range
        const uint32_t code = codes.at(i);
        switch (code >> 28) {
        case kCommand >> 28:
            w->setTime(at);
            commandText(c, code, true, text, sizeof text);
            w->setCell(0, text);
            w->setColumnColour(0, cmdColour(c));
            w->writeRow();
            break;
        // The braces are needed: without them the later case labels would jump past the
        // initialisation of `delay`, which C++ does not allow.
        case kDelay >> 28: {
            // One delay row a report, and none without a rate to turn samples into time. This
            // leaves the switch, not the loop.
            if (delayShown || c->sampleRate <= 0)
                break;
            delayShown = true;
            const std::string delay = delayText(code, c->sampleRate);
            w->setTime(at);
            w->setCell(17, delay.c_str());
            for (int col = 0; col <= 17; ++col)
                w->setColumnColour(col, kDelayPair);
            w->writeRow();
            // Columns 1 to 16 need no such reset, because the first word of every data row colours
            // them anew.
            w->setColumnColour(0, kPlainPair);
            w->setColumnColour(17, kPlainPair);
            break;
        }
        case kData >> 28:
            // The first word of a row also sets its time, label and colour. Row 2 is labelled
            // D[32:47] and, being even, takes the first data colour.
            if (words == 0) {
                w->setTime(at);
                snprintf(text, sizeof text, "D[%d:%d]", 16 * row, 16 * row + 15);
                w->setCell(0, text);
                const int colour = (row % 2) ? dataColour2(c) : dataColour1(c);
                for (int col = 1; col <= 16; ++col)
                    w->setColumnColour(col, colour);
            }
            vqplugin::formatValueAsciiCsv(c->displayFlags, wordValue(c, code), c->displayRadix, width, text, sizeof text);
            // Incremented first, since column 0 holds the offset: the first word lands in column
            // 1, which is D0.
            w->setCell(++words, text);
            if (words == 16) {
                w->writeRow();
                words = 0;
                ++row;
            }
            break;
        default:
            // Writes out a row that is not full. After 20 words the second row holds 4, and
            // columns 5 to 16 are set to the plain colour. A group that ended on a full row has
            // `words` at 0 and adds no empty row.
            if (words > 0) {
                for (int col = words + 1; col <= 16; ++col)
                    w->setColumnColour(col, kPlainPair);
                w->writeRow();
                words = 0;
            }
            // Reset even when nothing was left to write, so the next group starts again at
            // D[0:15].
            row = 0;
            break;
        }
    }
}
