// The UNI/O plug-in's defaults, column lists and widths, and item texts.
#include "plugins/unio/UnioSettings.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace unio {

namespace {

// The widest layout uses 21 slots, so the rest stay zero.
constexpr int kUnioWidthSlots = 32;
// Starts out in the 16-column layout: the ASCII width of 150 sits at index 20, after four head
// columns and sixteen data columns. updateColumnWidths rewrites the table in place.
uint32_t g_unioWidths[kUnioWidthSlots] = {160, 80, 140, 140, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40,
                                          40,  40, 40, 40,  40,  40, 150, 40, 40};

// Four head columns, eight data columns and ASCII make 13 names. Data cells start at index 4,
// where writeReport begins counting, so the order here has to match the column numbers used there.
// The null ends the list and is not part of the 13.
const char* const kUnioColumns8[] = {"Device Address", "Command", "Word Address MSB", "Word Address LSB",
                                     "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "ASCII(D0-D7)", nullptr};
// The same head with sixteen data columns: 21 names before the null, with ASCII at index 20.
const char* const kUnioColumns16[] = {
    "Device Address", "Command", "Word Address MSB", "Word Address LSB", "D0", "D1", "D2", "D3", "D4", "D5",
    "D6", "D7", "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15", "ASCII(D0-D15)", nullptr};

// Appends the formatted byte to text at its current end.
void appendValue(const DecodeDataSetting* c, uint32_t value, uint32_t radix, char* text, int size) {
    const size_t used = strlen(text);
    // Stops when not even one character and the terminator would fit; a part that fits only partly
    // is cut off by snprintf, which still terminates the text.
    if (int(used) + 1 >= size)
        return;
    // Zeroed, so an empty string is appended should the formatter write nothing.
    char value64[64] = {};
    vqplugin::formatValueAscii(c->displayFlags, value, radix, 8, value64, int(sizeof value64));
    snprintf(text + used, size_t(size) - used, "%s", value64);
}

// Appends at the current end, found by strlen, so the text must already be terminated; codeText
// sees to that before its first append.
void appendText(const char* part, char* text, int size) {
    const size_t used = strlen(text);
    if (int(used) + 1 < size)
        snprintf(text + used, size_t(size) - used, "%s", part);
}

} // namespace

// Compares the whole 32-bit code, so a command matches only as a bare byte: 0x03 is READ, while
// kData | 0x03 finds nothing. The pointer refers to the static table and stays valid.
const Command* findCommand(uint32_t value) {
    for (const Command& c : kCommands)
        if (c.value == value)
            return &c;
    return nullptr;
}

namespace {

using vqplugin::SettingSlot;
const vqplugin::SettingChoice kAddressWidths[] = {{"8 bits", "eightBits"}, {"12 bits", "twelveBits"}};
// The position is the stored nibble: entry i stands for 3 + i percent, as inputTolerance computes
// it. The 13 entries match its clamp at 12.
const vqplugin::SettingChoice kInputTolerances[] = {{"3%", nullptr}, {"4%", nullptr}, {"5%", nullptr}, {"6%", nullptr}, {"7%", nullptr}, {"8%", nullptr}, {"9%", nullptr}, {"10%", nullptr}, {"11%", nullptr}, {"12%", nullptr}, {"13%", nullptr}, {"14%", nullptr}, {"15%", nullptr}};
// Entry j stands for 20 + j percent; the 11 entries match the clamp at 10 in outputTolerance.
const vqplugin::SettingChoice kOutputTolerances[] = {{"20%", nullptr}, {"21%", nullptr}, {"22%", nullptr}, {"23%", nullptr}, {"24%", nullptr}, {"25%", nullptr}, {"26%", nullptr}, {"27%", nullptr}, {"28%", nullptr}, {"29%", nullptr}, {"30%", nullptr}};
const vqplugin::SettingChoice kColumnModes[] = {{"8 Columns", nullptr}, {"16 Columns", nullptr}};
// The word and bit positions here must agree with the accessors in the settings header and with
// the nibbles read by codeText and setReportColours. With the default tolerance word 0x570D69B,
// nibble 5 is 7, giving 10% input tolerance, and nibble 6 is 5, giving 25% output tolerance.
const vqplugin::Setting kUnioSettingRows[] = {
    vqplugin::channelSetting("channel", "SCIO", 0),
    vqplugin::radiosAcross(vqplugin::radioSetting("Device Address", vqplugin::flagBits(0), 0, kAddressWidths, 2)),
    vqplugin::inGroup(vqplugin::choiceSetting("inputTolerance", "Input Edge Jitter Tolerance",
                                              vqplugin::wordBits(kColourToleranceWord, 20, 4),
                                              vqplugin::nibbleOf(kDefaultColourToleranceWord, 5), kInputTolerances,
                                              int(std::size(kInputTolerances)), SettingSlot::Left),
                      "Tolerance"),
    vqplugin::inGroup(vqplugin::choiceSetting("outputTolerance", "Output Edge Jitter Tolerance",
                                              vqplugin::wordBits(kColourToleranceWord, 24, 4),
                                              vqplugin::nibbleOf(kDefaultColourToleranceWord, 6), kOutputTolerances,
                                              int(std::size(kOutputTolerances)), SettingSlot::Left),
                      "Tolerance"),
    vqplugin::inGroup(vqplugin::choiceSetting("reportColumns", nullptr, vqplugin::wordBits(kRangeWord, 8, 4), 0,
                                              kColumnModes, 2, SettingSlot::Left),
                      "Report Setting"),
    vqplugin::colourSetting("colourStartHeader", "Start Header", kColourWord, 0, kDefaultColourWord),
    vqplugin::colourSetting("colourMak", "MAK/NoMAK", kColourWord, 1, kDefaultColourWord),
    vqplugin::colourSetting("colourSak", "SAK/NoSAK", kColourWord, 2, kDefaultColourWord),
    vqplugin::colourSetting("colourUnknown", "Unknown", kColourWord, 3, kDefaultColourWord),
    vqplugin::colourSetting("colourDevice", "Device Address", kColourWord, 4, kDefaultColourWord),
    vqplugin::colourSetting("colourCommand", "Command", kColourToleranceWord, 0, kDefaultColourToleranceWord),
    vqplugin::colourSetting("colourAddress", "Address", kColourToleranceWord, 1, kDefaultColourToleranceWord),
    vqplugin::colourSetting("colourData", "Data", kColourToleranceWord, 2, kDefaultColourToleranceWord),
    vqplugin::colourSetting("colourHold", "Hold", kColourToleranceWord, 3, kDefaultColourToleranceWord),
    vqplugin::colourSetting("colourStandby", "Standby Pulse ", kColourToleranceWord, 4,
                            kDefaultColourToleranceWord),
    vqplugin::rangeFromSetting(kRangeWord, 0),
    vqplugin::rangeToSetting(kRangeWord, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {
    "UNI/O Settings",
    kUnioSettingRows,
    int(std::size(kUnioSettingRows)),
    0,
    kSettingsValid,
    1u << kRangeWord | 1u << kColourWord | 1u << kColourToleranceWord,
    vqplugin::flagBits(1),
    1,
    {12, 5, 3, 8},
    "Parameter"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Every mode other than 0 gets the 16-column list, whereas updateColumnWidths ignores modes above
// 1.
const char* const* reportColumnNames(int mode) {
    return mode == 0 ? kUnioColumns8 : kUnioColumns16;
}

// Hands out the shared table itself, so a pointer kept from here sees later width changes.
uint32_t* columnWidthTable() {
    return g_unioWidths;
}

void updateColumnWidths(uint32_t mode) {
    if (mode > 1)
        return;
    const int dataColumns = mode == 0 ? 8 : 16;
    // Clears first because going from 16 to 8 columns would otherwise leave old widths in slots 13
    // to 20.
    memset(g_unioWidths, 0, sizeof g_unioWidths);
    const uint32_t head[4] = {160, 80, 140, 140};
    memcpy(g_unioWidths, head, sizeof head);
    for (int i = 0; i < dataColumns; ++i)
        g_unioWidths[4 + i] = 40;
    // ASCII follows the last data column: slot 12 in mode 0, slot 20 in mode 1.
    g_unioWidths[4 + dataColumns] = 150;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Any nonzero mode nibble counts as sixteen columns. The counts 21 and 13 leave out the
    // closing null.
    if (sixteenColumns(context))
        vqplugin::writeColumnText(text, size, kUnioColumns16, 21);
    else
        vqplugin::writeColumnText(text, size, kUnioColumns8, 13);
    return 1;
}

bool codeText(const DecodeDataSetting* c, uint32_t code, char* text, int size, int* colour) {
    const uint32_t colours = settingWord(c, kColourWord);
    const uint32_t colours2 = settingWord(c, kColourToleranceWord);
    // Nibble 0 is the lowest: in the default colour word 0xA835C, nibble 3 is 8, the palette index
    // for Unknown.
    auto nibble = [](uint32_t word, int i) { return int(word >> (4 * i) & 0xF); };
    // The append helpers look for the terminator, and dataConv passes an uninitialised buffer, so
    // the text has to be emptied first. A false return therefore leaves an empty string.
    text[0] = 0;
    const uint32_t radix = c->displayRadix;
    const uint32_t pattern = code & 0xFFFF;
    // Only the even pattern bits count: 0x6699 has bits 0, 4, 10 and 14 set among them, which
    // gives data bits 0, 2, 5 and 7, so 0xA5.
    const uint32_t b = halfBitsToByte(pattern);
    // These codes carry no pattern, so they are matched whole.
    switch (code) {
    case kUnknown:
        appendText("Unknown", text, size);
        *colour = nibble(colours, 3);
        return true;
    case kIdle:
        return false;
    case kStandby:
        appendText("Standby Pulse", text, size);
        *colour = nibble(colours2, 4);
        return true;
    case kStartHeader:
        appendText("Start Header", text, size);
        *colour = nibble(colours, 0);
        return true;
    case kMak:
    case kNoMak:
        appendText(code == kMak ? "MAK" : "NMAK", text, size);
        *colour = nibble(colours, 1);
        return true;
    case kSak:
    case kNoSak:
        appendText(code == kSak ? "SAK" : "NSAK", text, size);
        *colour = nibble(colours, 2);
        return true;
    case kHold:
        appendText("Hold", text, size);
        *colour = nibble(colours2, 3);
        return true;
    default:
        break;
    }
    // Has to come before the switch on the upper half, where a bare command byte would fall to the
    // default. The code is itself the byte value, so it is shown without the half-bit conversion.
    if (const Command* cmd = findCommand(code)) {
        appendValue(c, code, radix, text, size);
        appendText("(", text, size);
        appendText(cmd->name, text, size);
        appendText(")", text, size);
        *colour = nibble(colours2, 0);
        return true;
    }
    // The upper half must equal one kind exactly; the lower half holds the pattern already
    // converted to b.
    switch (code & 0xFFFF0000u) {
    case kFamily:
        appendText("Family: ", text, size);
        appendValue(c, b, radix, text, size);
        *colour = nibble(colours, 4);
        return true;
    case kDevice:
        if (twelveBitAddress(c)) {
            appendText("  Device:", text, size);
            appendValue(c, b, radix, text, size);
        } else {
            appendText("Family: ", text, size);
            // The family nibble keeps its place in the byte: 0xA3 shows family 0xA0 and device
            // 0x03.
            appendValue(c, b & 0xF0, radix, text, size);
            appendText("  Device:", text, size);
            appendValue(c, b & 0x0F, radix, text, size);
        }
        *colour = nibble(colours, 4);
        return true;
    case kAddressMsb:
    case kAddressLsb:
        appendValue(c, b, radix, text, size);
        *colour = nibble(colours2, 1);
        return true;
    case kData:
        // The host's data radix, not the display radix.
        appendValue(c, b, uint32_t(c->colourIndex), text, size);
        *colour = nibble(colours2, 2);
        return true;
    default:
        // Reached by a bare byte that is no command, for instance; colour is left unset.
        return false;
    }
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &code))
        return 0;
    if (code == kIdle)
        return 0;
    // A separate buffer, because codeText empties its output even when it then returns false, and
    // the caller's text must survive that.
    char own[256];
    int colour = 0;
    if (!codeText(context, code, own, int(sizeof own), &colour))
        return 1; // a code of no row: the caller's text and colours stay
    snprintf(text, size_t(size), "%s", own);
    vqplugin::setItemColours(context, colour);
    return 1;
}

} // namespace unio
