// The I2C EEPROM item texts and colours (DataConv), the report layouts and
// their column widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace i2c_eeprom {

namespace {

// Analysis rewrites it for the layout of each decode; the host reads it up
// to its closing 0.
uint32_t g_eepromColumnWidths[25] = {125, 125, 125, 125, 40, 40, 40, 40, 40, 40, 40,
                                     40,  40,  40,  40,  40, 40, 40, 40, 40, 120};

// The layout adds one column for each name, and the report puts byte n of a row at l.data + n, so
// the number of names must stay equal to the 16 bytes a report row holds.
const char* const kEepromDataNames[16] = {"D0", "D1", "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
                                          "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15"};

// Gives 0 to 15, while kWidthBits has only 8 entries: callers must compare the result with
// kWidthCount before using it as an index.
int widthIndex(uint32_t flags) {
    return int(flags & kWidthMask);
}

} // namespace

// The bounds test comes first so that an index of 8 or more never reads past kWidthBits; it yields
// false, meaning one address byte. Index 2 (8 bits) is false, index 3 (12 bits) is true.
bool twoAddressBytes(uint32_t flags) {
    const int i = widthIndex(flags);
    return i < kWidthCount && kWidthBits[i] > 8;
}

// The low byte carries 8 bits of the address, so the high byte keeps the remainder: 13 bits leave
// 5, and (1 << 5) - 1 is 0x1F. kWidthBits is read only after twoAddressBytes has accepted the
// index; one-byte widths get 0xFF, which masks nothing.
uint32_t highByteMask(uint32_t flags) {
    const int i = widthIndex(flags);
    return twoAddressBytes(flags) ? (1u << (kWidthBits[i] - 8)) - 1u : 0xFFu;
}

// Only adds the control-code bit to a record without the stored bit; every other bit passes
// through, so a 24LCS flag in such a record still counts.
uint32_t effectiveFlags(uint32_t flags) {
    return (flags & kFlagStored) ? flags : flags | kFlagControlCode;
}

// The order of the tests is the precedence when several bits are set: 24LCS, then 8-bit, then
// control code. Flags of 0 become control code through effectiveFlags. The 7-bit flag itself is
// not tested; that style is what remains when none of the others is chosen.
Addressing addressing(uint32_t raw) {
    const uint32_t flags = effectiveFlags(raw);
    if (flags & kFlag24LCS)
        return Addressing::LCS;
    if (flags & kFlagEightBit)
        return Addressing::EightBit;
    if (flags & kFlagControlCode)
        return Addressing::ControlCode;
    return Addressing::SevenBit;
}

// Each colour takes four bits, counted from the low end: colours 0 to 7 sit in the first word and
// 8 to 12 in the second. Data is colour 11, so nibble 3 of the second word; with the default
// 0x16DCAB that is 0xD, palette index 13.
int colourIndex(const DecodeDataSetting* context, Colour c) {
    const uint32_t word =
        uint32_t(context->settingWords[c < kColourOutputEnable ? kWordColour1 : kWordColour2]);
    const int nibble = c < kColourOutputEnable ? int(c) : int(c) - kColourOutputEnable;
    return int((word >> (4 * nibble)) & 0xF);
}

// Builds the columns from left to right, so the order of the column calls is the order on the
// page. The report header, the column text and the width table all take their columns from here,
// which keeps them in step. The largest layout, the 24LCS one, has 23 columns and so fits the 24
// entries of names and widths; added columns have to respect that limit.
Layout layout(const DecodeDataSetting* context) {
    Layout l{};
    // The zeroed struct would make an absent column look like column 0, so these are set to -1
    // first. data and ascii need no such mark because every layout assigns them.
    l.first = l.second = l.readWrite = l.command = l.deviceId = l.wordAddress = l.high = l.low = -1;
    int n = 0;
    // Appends one column and returns the index it was given, since n is raised only after its
    // value is taken.
    auto column = [&](const char* name, uint32_t width) {
        l.names[n] = name;
        l.widths[n] = width;
        return n++;
    };
    const uint32_t flags = context->settingsFlags;
    const Addressing a = addressing(flags);
    const bool two = twoAddressBytes(flags);
    switch (a) {
    case Addressing::ControlCode:
        l.first = column("Control Code", 125);
        l.second = column("Chip Select", 125);
        l.readWrite = column("Read/Write", 125);
        break;
    case Addressing::LCS:
        l.first = column("Control Code", 125);
        l.second = column("Output Enable", 125);
        l.command = column("Command Select", 125);
        l.deviceId = column("Device ID", 125);
        column("Address", 125);
        break;
    case Addressing::SevenBit:
    case Addressing::EightBit:
        l.first = column(a == Addressing::SevenBit ? "Slave Address(7b)" : "Slave Address(8b)", 150);
        l.readWrite = column("Read/Write", 125);
        break;
    }
    if (a != Addressing::LCS) {
        if (two) {
            l.high = column("High Address", 125);
            l.low = column("Low Address", 125);
        } else {
            l.wordAddress = column("Word Address", 125);
        }
    }
    // Taken before the loop, so it is the index of D0. With control-code addressing and a two-byte
    // address it is 5: three columns for the device address and two for the word address.
    l.data = n;
    for (const char* d : kEepromDataNames)
        column(d, 40);
    l.ascii = column("ASCII", 120);
    if (a == Addressing::LCS)
        column("Information", 200);
    l.count = n;
    return l;
}

// Being unsigned, the value needs only the upper test; callers must be ready for null.
const char* reportCommandText(uint32_t value) {
    static const char* const texts[4] = {"Set Write Protection Fuse", "Read", "Write", "Assign Addr"};
    return value < 4 ? texts[value] : nullptr;
}

// Returns 1 once a text and its colours are set, and 0 when the code can't be obtained or the item
// is idle. The bits above the low byte choose the case, the low byte is the value, and each case
// narrows that value to the bits its field has.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // Emptied before the idle test so that an idle item leaves an empty string rather than old
    // contents.
    text[0] = 0;
    const uint32_t kind = code & kClassMask;
    if (kind == kIdle)
        return 0;
    const uint32_t v = code & 0xFF;
    // Affects only the labels passed through prefixed. Those given to put directly, such as "Data:
    // " and "Word Address: ", stay whatever the display flag says.
    const bool prefix = !(context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX);
    // Item texts show hexadecimal when the ASCII radix is chosen; other radixes are used as they
    // are.
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    char value[80];
    // The result points into the shared value buffer and lasts only until the next call, so a case
    // may format one number per text.
    auto formatted = [&](uint32_t x, int width) {
        vqplugin::formatValueAscii(context->displayFlags, x, radix, width, value, sizeof value);
        return value;
    };
    // snprintf cuts a text that is too long for the host's buffer and still ends it with 0.
    auto put = [&](const char* label, const char* body) {
        snprintf(text, size_t(size), "%s%s", label, body);
    };
    auto prefixed = [&](const char* label, const char* body) { put(prefix ? label : "", body); };
    int colour = 0;
    switch (kind) {
    case kStart:
        // The low bit of a START code tells a repeated START from a first one.
        put("", (code & 1) ? "Sr" : "S");
        colour = colourIndex(context, kColourStart);
        break;
    case kControlCode:
        prefixed("Control Code: ", formatted(v & 0xF, 4));
        colour = colourIndex(context, kColourControl);
        break;
    case kChipSelect:
        prefixed("Chip Select: ", formatted(v & 7, 3));
        colour = colourIndex(context, kColourChip);
        break;
    case kAddr7:
        put("Addr(7b): ", formatted(v & 0x7F, 7));
        colour = colourIndex(context, kColourControl);
        break;
    case kAddr8Read:
    case kAddr8Write:
        // The whole byte is shown, direction bit included, in the control colour; the read and
        // write colours belong to the separate Rd and Wr items.
        prefixed(kind == kAddr8Read ? "Rd(8b): " : "Wr(8b): ", formatted(v, 8));
        colour = colourIndex(context, kColourControl);
        break;
    case kRead:
        put("", "Rd");
        colour = colourIndex(context, kColourRead);
        break;
    case kWrite:
        put("", "Wr");
        colour = colourIndex(context, kColourWrite);
        break;
    case kAck:
        put("", "A");
        colour = colourIndex(context, kColourAck);
        break;
    case kNack:
        put("", "N");
        colour = colourIndex(context, kColourNack);
        break;
    case kOutputEnable:
        prefixed("OE: ", formatted(v & 1, 1));
        colour = colourIndex(context, kColourOutputEnable);
        break;
    case kCommandSelect: {
        // Values 4 and 6 are this text's own; the two-bit field the decoder
        // writes never carries them, and 3 shows as its number here.
        const char* name = v == 0   ? "Set Write Protection Fuse"
                           : v == 1 ? "Read"
                           : v == 2 ? "Write"
                           : v == 4 ? "Assign Addr"
                           : v == 6 ? "Clear Addr"
                                    : formatted(v, 8);
        put("Command Select: ", name);
        colour = colourIndex(context, kColourCommandSelect);
        break;
    }
    case kDeviceId:
        prefixed("Device ID: ", formatted(v, 8));
        colour = colourIndex(context, kColourDeviceId);
        break;
    case kWordAddress:
        put("Word Address: ", formatted(v, 8));
        colour = colourIndex(context, kColourAddress);
        break;
    case kAddressHigh:
        // Drops the bits above the configured address width: at 13 bits a high byte of 0xF5 is
        // masked with 0x1F and shows as 0x15. The mask follows the current settings, so changing
        // the width changes the text without a new decode.
        put("Address(Hi): ", formatted(v & highByteMask(context->settingsFlags), 8));
        colour = colourIndex(context, kColourAddress);
        break;
    case kAddressLow:
        prefixed("Address(Lo): ", formatted(v, 8));
        colour = colourIndex(context, kColourAddress);
        break;
    case kData:
        put("Data: ", formatted(v, 8));
        colour = colourIndex(context, kColourData);
        break;
    // kStop is class 0, so any code below 0x100 arrives here.
    case kStop:
    case kStopAlso:
        put("", "P");
        colour = colourIndex(context, kColourStop);
        break;
    case kUnknown:
        put("", prefix ? "Unknown" : "U");
        // A fixed palette index, since unknown items have no colour setting.
        colour = 14;
        break;
    // A class not listed above keeps the empty text and colour 0, and the function still returns
    // 1.
    default:
        break;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Uses the same layout as the report itself, so the names given to the host match the columns
    // in number and order.
    const Layout l = layout(context);
    vqplugin::writeColumnText(text, size, l.names, l.count);
    return 1;
}

namespace {

// The dialog shows every record, reading what was never stored as the
// defaults: a colour word of 0, the flags without the stored bit.
bool eepromStored(const DecodeDataSetting* c) {
    return (c->settingsFlags & kFlagStored) != 0;
}
uint32_t eepromColourWord(const DecodeDataSetting* c, int word) {
    // Zero stands for never stored, so a word whose fields are all 0 can't be told from an unset
    // one and shows the defaults.
    const uint32_t w = uint32_t(c->settingWords[word]);
    return w ? w : word == kWordColour1 ? kDefaultColour1 : kDefaultColour2;
}
// Both on channel 0 and never stored: SDA is shown on 1.
int32_t readEepromSda(const DecodeDataSetting* c) {
    // Needs all three conditions: once a record has been stored, both roles on channel 0 are shown
    // as they are, and a record with either channel set is never altered.
    return !(c->settingsFlags & kFlagStoredToo) && c->roleChannels[0] == 0 && c->roleChannels[1] == 0
               ? 1
               : c->roleChannels[1];
}
// The decoder's order of precedence: 8-bit (or the hidden bit) over control
// code over 7-bit; a record never stored reads control code. With none of
// them OK stores 8-bit.
int32_t readEepromStyle(const DecodeDataSetting* c) {
    const uint32_t f = c->settingsFlags;
    // The numbers returned here are positions in kEepromStyles: 0 control code, 1 7-bit, 2 8-bit.
    // Reordering that list means changing them too.
    if (f & (kFlagEightBit | kFlagEightBitHidden))
        return 2;
    if (!eepromStored(c) || (f & kFlagControlCode))
        return 0;
    return (f & kFlagSevenBit) ? 1 : 2;
}
// A record never stored has 2 added to its width index (0 reads "8"); an
// index past the list shows the one-byte width the decoder reads it as.
int32_t readEepromWidth(const DecodeDataSetting* c) {
    // The 2 is merged with OR, not summed: index 0 becomes 2 and 1 becomes 3, while 2 and 3 stay.
    // The result can still be past the list, as 13 | 2 is 15, hence the test that follows.
    const int width = int(c->settingsFlags & kWidthMask) | (eepromStored(c) ? 0 : 2);
    return width < kWidthCount ? width : kWidthIndex8;
}
int32_t readEepromLcs(const DecodeDataSetting* c) {
    // Any of bits 4 to 7 ticks the box, not just bit 4.
    return (c->settingsFlags & 0xF0u) != 0 ? 1 : 0;
}
int32_t readEepromGlitch(const DecodeDataSetting* c) {
    // Any nonzero value in the four bits counts as on. The default second word, 0x16DCAB, has 1
    // there, so a record never stored shows the box ticked.
    return ((eepromColourWord(c, kWordColour2) >> kGlitchShift) & 0xF) != 0 ? 1 : 0;
}
// A reader receives nothing but the context, so the colour it stands for is a template argument
// and each colour gets its own function. The nibble arithmetic must match colourIndex, or the
// dialog would show a different colour from the one drawn. Unlike colourIndex it reads through
// eepromColourWord, so an unset word shows the defaults.
template <int Colour> int32_t readEepromColour(const DecodeDataSetting* c) {
    const bool first = Colour < kColourOutputEnable;
    const int nibble = first ? Colour : Colour - kColourOutputEnable;
    return int32_t((eepromColourWord(c, first ? kWordColour1 : kWordColour2) >> (4 * nibble)) & 0xF);
}
// Ties a setting to the same word and nibble that its reader uses, so passing the right Colour is
// all a row below has to do.
template <int Colour> constexpr vqplugin::Setting eepromColour(const char* name, const char* caption) {
    const bool first = Colour < kColourOutputEnable;
    return vqplugin::readBy(vqplugin::colourSetting(name, caption, first ? kWordColour1 : kWordColour2,
                                                    first ? Colour : Colour - kColourOutputEnable,
                                                    first ? kDefaultColour1 : kDefaultColour2),
                            readEepromColour<Colour>);
}

// The order has to agree with the positions readEepromStyle returns and with kEepromStyleBits.
const vqplugin::SettingChoice kEepromStyles[] = {{"Control Code", "controlCode"},
                                                 {"7-bit addressing", "sevenBit"},
                                                 {"8-bit addressing (Include R/W in Address)", "eightBit"}};
// Bits 10, 11 and 13 of the flags.
const int32_t kEepromStyleBits[] = {1, 2, 8};
// A choice's position is the width index kept in the flags, so the texts must follow the order of
// kWidthBits; the assertion below checks only how many there are.
const vqplugin::SettingChoice kEepromWidths[] = {{"4", nullptr},  {"7", nullptr},  {"8", nullptr},
                                                 {"12", nullptr}, {"13", nullptr}, {"14", nullptr},
                                                 {"15", nullptr}, {"16", nullptr}};
static_assert(std::size(kEepromWidths) == kWidthCount, "a text a width");
// Rows marked for the dialog alone are left out of the defaults, among them both stored marks. A
// record holding only defaults therefore still counts as never stored: the decoder takes
// control-code addressing and, from width index 0, one address byte, which agrees with the "8" the
// dialog shows.
const vqplugin::Setting kEepromSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sclChannel", "Clock Channel (SCL)", 0, 0), "sclLabel"),
    vqplugin::readBy(vqplugin::withTextName(
                         vqplugin::channelSetting("sdaChannel", "Data Channel (SDA)", 1, 1), "sdaLabel"),
                     readEepromSda),
    // The addressing and the width are the dialog's: the defaults leave the flags at 0.
    vqplugin::writtenBy(vqplugin::storedAs(vqplugin::radioSetting(
                                               "Device Address", vqplugin::flagBits(10, 4), 0, kEepromStyles,
                                               3, vqplugin::SettingSlot::Left, readEepromStyle),
                                           kEepromStyleBits),
                        vqplugin::kWrittenByDialog),
    vqplugin::writtenBy(
        vqplugin::inGroup(vqplugin::choiceSetting("addressWidth", "Address Width", vqplugin::flagBits(0, 4),
                                                  kWidthIndex8, kEepromWidths, kWidthCount,
                                                  vqplugin::SettingSlot::Left, readEepromWidth),
                          "Word Address "),
        vqplugin::kWrittenByDialog),
    vqplugin::inGroup(
        vqplugin::readBy(vqplugin::checkSetting("lcs", " 24LCS61 / 24LCS62", vqplugin::flagBits(4), false,
                                                vqplugin::SettingSlot::Left),
                         readEepromLcs),
        "Word Address "),
    vqplugin::readBy(vqplugin::checkSetting("ignoreGlitch", "Ignore glitch",
                                            vqplugin::wordBits(kWordColour2, kGlitchShift, 4), true,
                                            vqplugin::SettingSlot::Left),
                     readEepromGlitch),
    eepromColour<kColourStart>("colourStart", "Start"),
    eepromColour<kColourControl>("colourControl", "Control"),
    eepromColour<kColourAddress>("colourAddress", "Address"),
    eepromColour<kColourRead>("colourRead", "Read"),
    eepromColour<kColourWrite>("colourWrite", "Write"),
    eepromColour<kColourAck>("colourAck", "ACK"),
    eepromColour<kColourNack>("colourNack", "NACK"),
    eepromColour<kColourChip>("colourChip", "Chip"),
    eepromColour<kColourOutputEnable>("colourOutputEnable", "Output Enable"),
    eepromColour<kColourDeviceId>("colourDeviceId", "Device ID"),
    eepromColour<kColourCommandSelect>("colourCommandSelect", "Command Select"),
    eepromColour<kColourData>("colourData", "Data"),
    eepromColour<kColourStop>("colourStop", "Stop"),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    // Every OK marks the flags stored, twice.
    vqplugin::fixedSetting(vqplugin::flagBits(8), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(12), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// Every record is shown: the validity bits (none) always hold.
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"I2C(EEPROM 24 Series) Settings",
                                                 kEepromSettingRows,
                                                 int(std::size(kEepromSettingRows)),
                                                 0,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour1 | 1u << kWordColour2,
                                                 vqplugin::flagBits(0, 0),
                                                 0,
                                                 {6, 1, 2, 3},
                                                 "Parameters"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Hands out the one table that all decodes share, and it is writable: the widths in it are those
// of the last update.
uint32_t* columnWidthTable() {
    return g_eepromColumnWidths;
}

} // namespace i2c_eeprom

void CVkI2CEEPROM::updateColumnWidths(DecodeDataSetting* context) {
    // Widths depend on the current flags, so they are worked out again on each call instead of
    // being kept.
    const i2c_eeprom::Layout l = i2c_eeprom::layout(context);
    uint32_t* w = i2c_eeprom::columnWidthTable();
    // Ended by 0 after the layout's columns, as the host reads the table.
    for (int i = 0; i < l.count; ++i)
        w[i] = l.widths[i];
    // The table is reused, so a narrower layout would otherwise leave widths of a wider one behind
    // it: going from 23 columns to 21 puts the 0 at index 21. The widest layout needs 24 of the 25
    // entries, this 0 included.
    w[l.count] = 0;
}
