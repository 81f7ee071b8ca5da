// The SGPIO item texts and colours (DataConv), the channel labels, the report
// columns and widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/sgpio/VkSGPIO.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace sgpio {

namespace {

// Eleven entries, one more than the widest layout has columns, so at least one 0 follows the
// widths in use.
uint32_t g_sgpioWidths[11] = {};

const char* const kSgpioRoleNames[] = {"Clk", "Load", "DO", "DI"};

// The report's columns after "Clock", per layout.
struct SgpioLayout {
    // names and widths point to static tables and run in parallel for count entries.
    const char* const* names;
    const uint32_t* widths;
    int count;
};
// The first five serve SDataOut alone, so the DI columns must stay behind them. The names repeat
// those writeDriveReport sets and have to keep its order.
const char* const kDriveBothColumns[] = {"Device",
                                         "LOAD",
                                         "Activity(ODn.0)",
                                         "Locate/Vender Specific(ODn.1)",
                                         "Locate/Vender Specific(ODn.2)",
                                         "Vender Specific(IDn.0)",
                                         "Vender Specific(IDn.1)",
                                         "Vender Specific(IDn.2)"};
const uint32_t kDriveBothWidths[] = {100, 50, 120, 180, 180, 140, 140, 140};
const char* const kDriveInColumns[] = {"Device", "Vender Specific(IDn.0)", "Vender Specific(IDn.1)",
                                       "Vender Specific(IDn.2)"};
const uint32_t kDriveInWidths[] = {100, 140, 140, 140};
const char* const kUserColumns[] = {"State", "Dir", "D_0", "D_1", "D_2", "D_3", "D_4", "D_5", "D_6", "D_7"};
const uint32_t kUserWidths[] = {100, 50, 120, 180, 180, 140, 140, 140, 140, 140};

// User mode is tested first: its ten columns are the same whichever lines are decoded.
SgpioLayout layoutOf(const DecodeDataSetting* context) {
    if (userDataMode(context))
        return {kUserColumns, kUserWidths, 10};
    switch (lineSelection(context)) {
    case 1:
        return {kDriveBothColumns, kDriveBothWidths, 5}; // the SDataOut columns lead
    case 2:
        return {kDriveInColumns, kDriveInWidths, 4};
    default:
        return {kDriveBothColumns, kDriveBothWidths, 8};
    }
}

// Field n of the colour word, four bits wide: 0x321 with n = 1 gives 2.
int colourNibble(const DecodeDataSetting* context, int n) {
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * n)) & 0xF);
}

void unknownItem(DecodeDataSetting* context, const char* text, char* out, int32_t size) {
    snprintf(out, size_t(size), "%s", text);
    // colourValid is written after setItemColours, so the 0 stands whatever that call stores.
    vqplugin::setItemColours(context, 0);
    context->colourValid = 0;
}

// User-defined data through the codes of one place: the first word of the
// displayed stream gives the text.
int32_t userCodeList(DecodeDataSetting* context, const DataConvCodeList* list, char* text, int32_t size) {
    // The first word of the shown stream ends the search whatever follows it; the return is 1 even
    // if no pair gave a text.
    const bool showIn = followsIn(context);
    const bool bare = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    const int width = bitsPerWord(context);
    // At most 31 codes are read, whatever count says, which makes 15 whole pairs.
    const int n = list->count < 31 ? list->count : 31;
    for (int j = 0; j + 1 < n; j += 2) {
        const uint32_t kind = list->codes[j], value = list->codes[j + 1];
        const uint32_t s = kind & 1;
        // Bit 0 of the kind marks a packet start; it is masked off to compare and kept in s for
        // the prefix and colour. An 8-bit 0x3A with the mark gives "Start DO: 3Ah", or "3Ah" when
        // the display flag asks for no prefix.
        if ((kind & ~1u) == (showIn ? kInWord : kOutWord)) {
            const char* prefix = showIn ? (s ? "Start DI: " : "DI: ") : (s ? "Start DO: " : "DO: ");
            char word[16];
            wordText(value, width, word, sizeof word);
            snprintf(text, size_t(size), "%s%sh", bare ? "" : prefix, word);
            vqplugin::setItemColours(
                context, colourNibble(context, s ? kColourStart : (showIn ? kColourIn : kColourOut)));
            return 1;
        }
        // No return here: a later pair can still replace "Unknown" with a word of the shown
        // stream.
        if (kind == kCutShort) {
            snprintf(text, size_t(size), "Unknown");
            vqplugin::setItemColours(context, 0);
        } else if ((kind >> 28) == 0) {
            text[0] = 0;
        }
    }
    return 1;
}

} // namespace

// The caller gets the shared table itself, so it sees what the last setColumnWidths stored.
uint32_t* columnWidthTable() {
    return g_sgpioWidths;
}

void setColumnWidths(const DecodeDataSetting* context) {
    const SgpioLayout l = layoutOf(context);
    // The loop runs over all eleven entries to clear widths left from a wider layout: SDataIn
    // alone stores four widths and seven zeros.
    for (int i = 0; i < 11; ++i)
        g_sgpioWidths[i] = i < l.count ? l.widths[i] : 0;
}

// Writes upper-case hex without a prefix and returns the length. Digits are rounded up from bits,
// so 10 bits take 3, and grow when the value needs more: 0x1A3 at 8 bits starts with 2 digits and
// becomes 3. A short buffer keeps the leading digits and cuts the low ones.
int wordText(uint32_t value, int bits, char* text, int size) {
    if (size <= 0)
        return 0;
    // Written per report cell: no printf.
    int digits = (bits + 3) / 4;
    // The limit of 8 also ends the loop before a shift by 32, which is undefined for a 32-bit
    // value.
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    const int n = digits < size - 1 ? digits : size - 1;
    for (int i = 0; i < n; ++i)
        text[i] = "0123456789ABCDEF"[(value >> (4 * (digits - 1 - i))) & 0xF];
    text[n] = 0;
    return n;
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const SgpioLayout l = layoutOf(context);
    vqplugin::writeColumnText(text, size, l.names, l.count);
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // SDataIn alone is stored as role 2, as SgpioDlg::accept does, so entry 2 must read "DI" here.
    const char* const alone[] = {"Clk", "Load", "DI", "DI"};
    return vqplugin::channelNameText(context, role, lineSelection(context) == 2 ? alone : kSgpioRoleNames, 4,
                                     text, size);
}

namespace {

// Neither line bit stored reads as both.
bool sgpioOut(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordRange]) & kSelectOut) != 0;
}
bool sgpioIn(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordRange]) & kSelectIn) != 0;
}
// A line counts as checked if its bit is set or the other's is not: no bits give DO 1 and DI 1,
// the DI bit alone gives DO 0 and DI 1.
int32_t readSgpioDo(const DecodeDataSetting* c) {
    return sgpioOut(c) || !sgpioIn(c) ? 1 : 0;
}
int32_t readSgpioDi(const DecodeDataSetting* c) {
    return sgpioIn(c) || !sgpioOut(c) ? 1 : 0;
}
// With SDataIn alone its channel is role 2.
int32_t readSgpioDiChannel(const DecodeDataSetting* c) {
    return c->roleChannels[sgpioIn(c) && !sgpioOut(c) ? 2 : 3];
}

// Describes a choice kept in a single bit, so the choices table must hold two entries. word is a
// parameter because bit 12 is used twice: for the DO latch edge in kWordMode and for the bit order
// in kWordRange.
constexpr vqplugin::Setting sgpioStartup(const char* name, const char* caption, int shift,
                                         const vqplugin::SettingChoice* choices, int32_t defaultIndex = 0,
                                         int word = kWordMode) {
    return vqplugin::inGroup(vqplugin::choiceSetting(name, caption, vqplugin::wordBits(word, shift, 1),
                                                     defaultIndex, choices, 2, vqplugin::SettingSlot::Left),
                             "Startup Settings");
}

// Entry order matters: SgpioDlg::userMode tests for index 1.
const vqplugin::SettingChoice kSgpioModes[] = {{"3-bit Driver", nullptr}, {"User Defined Data", nullptr}};
const vqplugin::SettingChoice kSgpioBytes[] = {{"8-bits", nullptr}, {"16-bits", nullptr}};
// The values are the bit counts themselves, not list indices, and must match kSgpioBytes entry by
// entry.
const int32_t kSgpioByteValues[] = {8, 16};
const vqplugin::SettingChoice kSgpioStarts[] = {{"High", nullptr}, {"Low", nullptr}};
const vqplugin::SettingChoice kSgpioEdges[] = {{"Rising", nullptr}, {"Falling", nullptr}};
const vqplugin::SettingChoice kSgpioDisplays[] = {{"DataOut", nullptr}, {"DataIn", nullptr}};
const vqplugin::SettingChoice kSgpioBitOrders[] = {{"LSB", nullptr}, {"MSB", nullptr}};
// The names are a contract with SgpioDlg, which finds its controls by them; after a rename its
// lookup gives null. In kWordMode the rows take bits 0 to 7 for the word size and one bit each
// from 8 to 13: display, mode, packet start, load edge, DO edge, DI edge. The two data edges are
// marked as the dialog's, and a fixed setting further down supplies both bits to the defaults.
const vqplugin::Setting kSgpioSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("clock", "Clock", 0, 0)),
    vqplugin::asChannelList(vqplugin::channelSetting("load", "Load", 1, 1)),
    // The line boxes are the dialog's: the defaults store neither bit.
    vqplugin::writtenBy(
        vqplugin::readBy(vqplugin::checkSetting("doCheck", "DO", vqplugin::wordBits(kWordRange, 8, 1), true),
                         readSgpioDo),
        vqplugin::kWrittenByDialog),
    vqplugin::asChannelList(vqplugin::channelSetting("doChannel", nullptr, 2, 2)),
    vqplugin::writtenBy(
        vqplugin::readBy(vqplugin::checkSetting("diCheck", "DI", vqplugin::wordBits(kWordRange, 9, 1), true),
                         readSgpioDi),
        vqplugin::kWrittenByDialog),
    vqplugin::readBy(vqplugin::asChannelList(vqplugin::channelSetting("diChannel", nullptr, 3, 3)),
                     readSgpioDiChannel),
    sgpioStartup("mode", "Mode:", 9, kSgpioModes),
    vqplugin::inGroup(vqplugin::storedAs(vqplugin::choiceSetting("bytePerColumn", "Byte per column:",
                                                                 vqplugin::wordBits(kWordMode, 0, 8), 1,
                                                                 kSgpioBytes, 2, vqplugin::SettingSlot::Left),
                                         kSgpioByteValues),
                      "Startup Settings"),
    sgpioStartup("packetStart", "Packet Starts From:", 10, kSgpioStarts, 1),
    sgpioStartup("loadLatch", "Load Latch On:", 11, kSgpioEdges),
    // The Default button's data latch edges differ from the defaults' (below).
    vqplugin::writtenBy(sgpioStartup("outLatch", "SGPMO Latch On:", 12, kSgpioEdges),
                        vqplugin::kWrittenByDialog),
    vqplugin::writtenBy(sgpioStartup("inLatch", "SGPMI Latch On:", 13, kSgpioEdges, 1),
                        vqplugin::kWrittenByDialog),
    sgpioStartup("display", "Display:", 8, kSgpioDisplays),
    sgpioStartup("significantBit", "Significant Bit: ", 12, kSgpioBitOrders, 0, kWordRange),
    vqplugin::colourSetting("colourStart", "Load/Start", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colourOut", "DO", kWordColour, 1, kDefaultColours),
    vqplugin::colourSetting("colourIn", "DI", kWordColour, 2, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordMode, 12, 2), int32_t(kDefaultMode >> 12 & 3),
                           vqplugin::kWrittenByDefaults),
    // OK's role count follows the line boxes (the dialog's).
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 4, vqplugin::kWrittenByDefaults),
};

} // namespace

// The row count comes from std::size, so it follows the table; the word mask is written by hand
// and names the three setting words that the rows use.
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"SGPIO Settings",
                                                 kSgpioSettingRows,
                                                 int(std::size(kSgpioSettingRows)),
                                                 0xFF00,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordMode,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {3, 1, 4, 0},
                                                 "Channel"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Turns one item into text and colour. Null pointers or an empty buffer give 0, as does the kEnd
// code in the 3-bit mode; a code without a text of its own gives 1 and an empty string.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    if (mode & kUserData) {
        // Palette 0 unless a word chooses its colour: no colour of the last item stays.
        vqplugin::setItemColours(context, 0);
        if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
            // With this flag argument is the address of a code list; without it the low 32 bits
            // are the code. A null list gives empty text and 1.
            const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
            text[0] = 0;
            return list ? userCodeList(context, list, text, size) : 1;
        }
        if (uint32_t(argument) & kCutShort)
            unknownItem(context, "Unknown", text, size);
        else
            text[0] = 0;
        return 1;
    }
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    if (code == kEnd)
        return 0;
    // Set before the branches: for a gap, unknownItem puts it back to 0.
    context->colourValid = 24;
    if (code & kDrive) {
        const bool showIn = followsIn(context);
        uint32_t bits = showIn ? (code >> 4) & 0xF : code & 0xF;
        // Swaps bits 0 and 2 and keeps bit 1: 1 becomes 4 and 6 becomes 3. Bit 3 is dropped, so
        // three bits remain for the text.
        if (uint32_t(context->settingWords[kWordRange]) & kMsbFirst)
            bits = (bits & 2) | (bits >> 2 & 1) | (bits & 1) << 2;
        char value[32];
        vqplugin::formatValueAscii(context->displayFlags, bits, context->displayRadix, 3, value,
                                   sizeof value);
        snprintf(text, size_t(size), "%s%s", showIn ? "DI: " : "DO: ", value);
        vqplugin::setItemColours(context, colourNibble(context, showIn ? kColourIn : kColourOut));
        return 1;
    }
    if (code == kGap) {
        unknownItem(context, "unknown", text, size);
        return 1;
    }
    // Codes with neither the drive bit nor the gap value show as blank items in palette 0.
    text[0] = 0;
    vqplugin::setItemColours(context, 0);
    return 1;
}

} // namespace sgpio
