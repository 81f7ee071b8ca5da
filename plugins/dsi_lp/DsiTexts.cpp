// What the user sees of the MIPI DSI items: their texts and colours
// (DataConv), the report column names and widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace dsi {

namespace {

// One table for the whole plug-in, in the order of kPacketColumns. selectColumnWidths() rewrites
// it in place, so a pointer from columnWidthTable() stays valid and sees the new widths.
uint32_t g_widths[18] = {80, 70, 50, 270, 50, 1, 30, 30, 30, 30, 30, 30, 30, 30, 140, 140, 210, 50};

// The order must match enum Column in the report, which addresses its cells by number.
const char* const kPacketColumns[18] = {"Mode",
                                        "Action",
                                        "VC",
                                        "DT",
                                        "WC",
                                        "DCS",
                                        "D0",
                                        "D1",
                                        "D2",
                                        "D3",
                                        "D4",
                                        "D5",
                                        "D6",
                                        "D7",
                                        "ECC",
                                        "CRC",
                                        "Transaction Type",
                                        "STOP"};
// Mode and Action keep the positions they have in the packet layout; the data columns move up to
// index 2.
const char* const kRawColumns[10] = {"Mode", "Action", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};

struct DcsName {
    uint8_t code;
    const char* name;
};
// dcsName() searches this from the start, so the order has no effect on the result; a code without
// an entry comes out as "Reserved".
const DcsName kDcsNames[] = {{0x00, "nop"},
                             {0x01, "soft_reset"},
                             {0x03, "get_compression_mode"},
                             {0x05, "get_error_count_on_DSI"},
                             {0x06, "get_red_channel"},
                             {0x07, "get_green_channel"},
                             {0x08, "get_blue_channel"},
                             {0x0A, "get_power_mode"},
                             {0x0B, "get_address_mode"},
                             {0x0C, "get_pixel_format"},
                             {0x0D, "get_display_mode"},
                             {0x0E, "get_signal_mode"},
                             {0x0F, "get_diagnostic_result"},
                             {0x10, "enter_sleep_mode"},
                             {0x11, "exit_sleep_mode"},
                             {0x12, "enter_partial_mode"},
                             {0x13, "enter_normal_mode"},
                             {0x14, "get_image_checksum_rgb"},
                             {0x15, "get_image_checksum_ct"},
                             {0x20, "exit_invert_mode"},
                             {0x21, "enter_invert_mode"},
                             {0x26, "set_gamma_curve"},
                             {0x28, "set_display_off"},
                             {0x29, "set_display_on"},
                             {0x2A, "set_column_address"},
                             {0x2B, "set_page_address"},
                             {0x2C, "write_memory_start"},
                             {0x2D, "write_LUT"},
                             {0x2E, "read_memory_start"},
                             {0x30, "set_partial_rows"},
                             {0x31, "set_partial_columns"},
                             {0x33, "set_scroll_area"},
                             {0x34, "set_tear_off"},
                             {0x35, "set_tear_on"},
                             {0x36, "set_address_mode"},
                             {0x37, "set_scroll_start"},
                             {0x38, "exit_idle_mode"},
                             {0x39, "enter_idle_mode"},
                             {0x3A, "set_pixel_format"},
                             {0x3C, "write_memory_continue"},
                             {0x3D, "set_3D_control"},
                             {0x3E, "read_memory_continue"},
                             {0x3F, "get_3D_control"},
                             {0x40, "set_vsync_timing"},
                             {0x44, "set_tear_scanline"},
                             {0x45, "get_scanline"},
                             {0x51, "set_display_brightness"},
                             {0x52, "get_display_brightness"},
                             {0x53, "write_control_display"},
                             {0x54, "get_control_display"},
                             {0x55, "write_power_save"},
                             {0x56, "get_power_save"},
                             {0x5E, "set_CABC_min_brightness"},
                             {0x5F, "get_CABC_min_brightness"},
                             {0xA1, "read_DDB_start"},
                             {0xA2, "read_PPS_start"},
                             {0xA8, "read_DDB_continue"},
                             {0xA9, "read_PPS_continue"}};

// Item text, whether the value follows, its width, and its colour: a nibble
// of the colour word (0-7) or a fixed palette index (16 + index).
struct ItemText {
    const char* text;
    bool value;
    int bits;
    int colour;
};
constexpr int P = 16;
// Indexed by item code, so the order is fixed. Entry 20 is blank and also stands in for codes from
// 25 up. The bit width masks the value as well: a wrong ECC shows its low eight bits in the label,
// and the expected byte above them appears in the report alone.
const ItemText kItems[25] = {
    {"SOT(LP)", false, 8, 0},   {"DI ", true, 8, 3},        {"WC ", true, 16, 4},
    {"", true, 8, 6},           {"ECC ", true, 8, P + 11},  {"CRC ", true, 16, P + 11},
    {"Mark-", true, 1, 7},      {"Idle", false, 8, P + 15}, {"SOT(HS)", false, 8, 0},
    {"", false, 8, 0},          {"", false, 8, 0},          {"ESC Mode", false, 8, 1},
    {"BTA", false, 8, 1},       {"RAR", false, 8, 2},       {"LPDT", false, 8, 2},
    {"Undefined ", true, 8, 2}, {"ULPS", false, 8, 2},      {"", true, 8, P + 14},
    {"TE", false, 8, 2},        {"ACK", false, 8, 2},       {"", false, 8, 0},
    {"ECC ", true, 8, P + 14},  {"CRC ", true, 16, P + 14}, {"", true, 8, 5},
    {"BTA (N)", false, 8, 1}};

// n counts from the low end: nibble 3 is bits 12-15 of the colour word.
int nibble(const DecodeDataSetting* c, int n) {
    return int(uint32_t(c->settingWords[kWordColour]) >> (4 * n) & 0xF);
}

// Adds to an already terminated text and cuts off at size; with no room left the text stays as it
// is.
void append(char* text, int size, const char* s) {
    const size_t n = strlen(text);
    if (int(n) + 1 < size)
        snprintf(text + n, size_t(size) - n, "%s", s);
}

} // namespace

const char* dcsName(int code) {
    for (const DcsName& d : kDcsNames)
        if (d.code == code)
            return d.name;
    return "Reserved";
}

int laneCountOf(const DecodeDataSetting* c) {
    // Field values 0, 1 and 2 mean 1, 2 and 3 lanes, and 3 to 14 mean 4. 15 is the one-channel
    // mode, which has a single lane.
    const uint32_t field = uint32_t(c->settingWords[kWordMode]) >> 4 & 0xF;
    return field == 15 ? 1 : field >= 3 ? 4 : int(field + 1);
}

int formatByRadix(const DecodeDataSetting* c, uint32_t value, int bits, char* text, int size) {
    // An ASCII display, or a radix value above it, is passed on as radix 0; other radix values go
    // through unchanged.
    const uint32_t radix =
        c->displayRadix == VQ_RADIX_ASCII || c->displayRadix > VQ_RADIX_ASCII ? 0 : c->displayRadix;
    // Cuts the value to its field width, so callers may pass one with more bits above. A width of
    // 32 is handled apart because shifting a 32-bit one by 32 is undefined.
    const uint32_t v = bits >= 32 ? value : value & ((1u << bits) - 1);
    return vqplugin::formatValueAscii(c->displayFlags, v, radix, bits, text, size);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    return itemText(kDsiRules, context, argument, text, size);
}

// Makes the label and colours of one item for the link that rules describes; dataConv() passes the
// DSI rules. The code picks an entry of kItems, except in HS items, which show the sync value or
// the bytes of the lanes.
int32_t itemText(const LinkRules& rules, DecodeDataSetting* context, uint64_t argument, char* text,
                 int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    // The argument is a pointer only when the display flag says so, so the flag is tested before
    // anything is read through it. Without a list the text stays empty and the colours are zero.
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST) || !list) {
        context->textColour = context->backColour = 0;
        context->colourValid = 24;
        return 1;
    }
    const uint32_t word = list->codes[0];
    // A list with a single code has no value; 0 is shown then.
    const uint32_t value = list->count > 1 ? list->codes[1] : 0;
    const uint32_t code = word & kCodeMask;
    char v[64];
    int colour;
    if (word & kHsBit) {
        // The low five bits are lane 0's code, and they decide for the whole item.
        if (code == kHsSync) {
            formatByRadix(context, value, 8, v, sizeof v);
            snprintf(text, size_t(size), "HS Sync %s", v);
            colour = 0;
        } else {
            // Lane 0 comes first, from the lowest byte: with two lanes, a value of 0xB41C lists 1C
            // and then B4. Without everyLaneText only lane 0 is shown.
            const int lanes = rules.everyLaneText ? laneCountOf(context) : 1;
            for (int k = 0; k < lanes; ++k) {
                formatByRadix(context, value >> (8 * k) & 0xFF, 8, v, sizeof v);
                append(text, size, v);
                append(text, size, " ");
            }
            colour = 6;
        }
    } else {
        const ItemText& t = code < 25 ? kItems[code] : kItems[20];
        colour = t.colour;
        // Without packet decoding raw bytes are the normal content, so they get the data colour
        // instead of the fixed palette entry 14.
        if (code == kRaw && !(uint32_t(context->settingWords[kWordMode]) & kModePackets))
            colour = 6;
        snprintf(text, size_t(size), "%s", t.text);
        if (t.value) {
            formatByRadix(context, value, t.bits, v, sizeof v);
            append(text, size, v);
        }
    }
    // Colours from 16 up are palette indexes: 27 means entry 11. Below that the number picks a
    // nibble of the user's colour word.
    vqplugin::setItemColours(context, colour >= P ? colour - P : nibble(context, colour));
    // An idle item returns 0, although its text and colours have been filled in.
    return code == kIdle ? 0 : 1;
}

void selectColumnWidths(const DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    static const uint32_t packets[18] = {80, 70, 50, 270, 50, 1,   30,  30,  30,
                                         30, 30, 30, 30,  30, 140, 140, 210, 50};
    // Starts from the full layout each time, because the table still holds the last choice: zeros
    // left by the raw layout would otherwise hide packet columns.
    memcpy(g_widths, packets, sizeof g_widths);
    if (!(mode & kModePackets)) {
        // The raw layout has ten columns: the eight data columns become equally wide and the eight
        // unused ones get width 0.
        for (int i = 2; i < 10; ++i)
            g_widths[i] = 30;
        for (int i = 10; i < 18; ++i)
            g_widths[i] = 0;
    } else if (mode & kModeDcs) {
        // The DCS column is one unit wide unless command names are shown.
        g_widths[5] = 150;
    }
}

uint32_t* columnWidthTable() {
    return g_widths;
}

// Gives the names and returns their count, so the two belong together. writeReport() and
// reportColumnText() both ask here and therefore agree on the columns.
int reportColumns(const DecodeDataSetting* c, const char* const** names) {
    const bool packets = uint32_t(c->settingWords[kWordMode]) & kModePackets;
    *names = packets ? kPacketColumns : kRawColumns;
    return packets ? 18 : 10;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const char* const* names = nullptr;
    const int count = reportColumns(context, &names);
    // Whole names only: one that does not fit ends the list.
    int n = snprintf(text, size_t(size), "%s", size > 5 ? "clock" : "");
    // Too small for "clock" and its terminator: the text is left empty, and n stays 0, which also
    // keeps the loop below from running.
    if (size <= 5)
        text[0] = 0;
    for (int i = 0; i < count && n >= 5; ++i) {
        // The extra 1 is for the comma. With size 12, "clock,Mode" takes 10 characters; ",Action"
        // would make 17, so the list ends there.
        const int len = int(strlen(names[i])) + 1;
        if (n + len >= size)
            break;
        n += snprintf(text + n, size_t(size - n), ",%s", names[i]);
    }
    return 1;
}

namespace {

// The group as the decoder reads it: the stamp where OK writes it, and bit 1.
int32_t readDsiHsGroup(const DecodeDataSetting* c) {
    // The group bit counts only together with a stamp of at least kStamp; flags with a lower stamp
    // read as group off.
    const uint16_t flags = c->settingsFlags;
    return (flags & kStampMask) >= kStamp && (flags & kFlagHsGroup) ? 1 : 0;
}
// All ones is the one-channel mode; other fields past four lanes count as four.
int32_t readDsiLanes(const DecodeDataSetting* c) {
    // Returns an index into kDsiLanes, one less than laneCountOf() gives for the same field: 7
    // becomes index 3, "4". The two must be changed together, or the dialog would show another
    // lane count than the decoder uses.
    const uint32_t field = uint32_t(c->settingWords[kWordMode]) >> 4 & 0xF;
    return field == 15 ? 0 : field > 3 ? 3 : int32_t(field);
}

// The HS rows and the options, in grids without a box; the HS channels and
// the group are the dialog's (the defaults leave them).
constexpr vqplugin::Setting dsiLeft(vqplugin::Setting s) {
    s.slot = vqplugin::SettingSlot::Left;
    return vqplugin::inGroup(s, "");
}
// One number serves as both the channel and the role, so D0+ has role 3 and channel 3.
constexpr vqplugin::Setting dsiHsChannel(const char* name, const char* caption, int role) {
    return vqplugin::writtenBy(dsiLeft(vqplugin::channelSetting(name, caption, role, role)),
                               vqplugin::kWrittenByDialog);
}
constexpr vqplugin::Setting dsiMode(const char* name, const char* caption, uint32_t bit, bool on) {
    // Turns the mask of an option into its bit position: 0x40 gives 6. The mask must have a bit
    // set, as the loop has no other end.
    int shift = 0;
    while (!(bit >> shift & 1u))
        ++shift;
    return dsiLeft(vqplugin::checkSetting(name, caption, vqplugin::wordBits(kWordMode, shift, 1), on));
}

// The position in the list is the value stored in the field, so "1" is 0 and "4" is 3.
const vqplugin::SettingChoice kDsiLanes[] = {{"1", nullptr}, {"2", nullptr}, {"3", nullptr}, {"4", nullptr}};
// Stored as a single bit, bit 2 of the mode word; the first entry is 0.
const vqplugin::SettingChoice kDsiDirections[] = {{"Master -> Slave", nullptr}, {"Slave -> Master", nullptr}};
// Both the DSI and the CSI dialog are built from these rows, so a change here affects both. The
// lane field is four bits wide for four choices because 15 marks the one-channel mode;
// readDsiLanes() maps such values back onto the list. The stamp row shifts kStamp down by 2
// because its field starts at bit 2 of the flags.
const vqplugin::Setting kDsiSettingRows[] = {
    vqplugin::channelSetting("dpChannel", "Dp", 0, 0),
    vqplugin::channelSetting("dnChannel", "Dn", 1, 1),
    vqplugin::writtenBy(vqplugin::readBy(dsiLeft(vqplugin::checkSetting("hsGroup", "HS Mode Channel",
                                                                        vqplugin::flagBits(1), true)),
                                         readDsiHsGroup),
                        vqplugin::kWrittenByDialog),
    dsiLeft(vqplugin::choiceSetting("dataLanes", "Data Lane", vqplugin::wordBits(kWordMode, 4, 4), 0, kDsiLanes, 4,
                                    vqplugin::SettingSlot::Left, readDsiLanes)),
    dsiHsChannel("clockChannel", "Clock +", 2),
    dsiHsChannel("d0Channel", "D0+", 3),
    dsiHsChannel("d1Channel", "D1+", 4),
    dsiHsChannel("d2Channel", "D2+", 5),
    dsiHsChannel("d3Channel", "D3+", 6),
    dsiMode("advancedDecode", "Advanced Decode", kModePackets, true),
    dsiMode("showDcs", "Show DCS Command", kModeDcs, false),
    dsiMode("alwaysHs", "Always goes to HS Mode", kModeAlwaysHs, false),
    dsiMode("invert", "Invert Waveform", kModeInvert, false),
    dsiLeft(vqplugin::choiceSetting("direction", "Initial Bus Direction", vqplugin::wordBits(kWordMode, 2, 1), 0,
                                    kDsiDirections, 2)),
    // The rows in the dialog's order, named by the nibble they edit.
    vqplugin::colourSetting("colour0", "Start of Transmission", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colour1", "Transmission Mode", kWordColour, 1, kDefaultColours),
    vqplugin::colourSetting("colour2", "Escape Mode Action", kWordColour, 2, kDefaultColours),
    vqplugin::colourSetting("colour3", "Data Identifier", kWordColour, 3, kDefaultColours),
    vqplugin::colourSetting("colour4", "Word Count", kWordColour, 4, kDefaultColours),
    vqplugin::colourSetting("colour6", "Data Frame", kWordColour, 6, kDefaultColours),
    vqplugin::colourSetting("colour7", "End of Transmittion", kWordColour, 7, kDefaultColours),
    vqplugin::colourSetting("colour5", "DCS Command", kWordColour, 5, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // The defaults' role count; OK's follows the HS group (the dialog's).
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    // OK writes the flags whole: bit 0 saved, bit 1 the group, bits 2-9 the stamp.
    vqplugin::fixedSetting(vqplugin::flagBits(2, 14), kStamp >> 2, vqplugin::kWrittenByDialog),
};

// The two declarations differ in their title alone. The row count is taken from the table, so
// adding a row needs no change here.
constexpr vqplugin::SettingsDeclaration dsiSettings(const char* title) {
    return {title,
            kDsiSettingRows,
            int(std::size(kDsiSettingRows)),
            0xFFFF,
            kFlagSaved,
            1u << kWordMode | 1u << kWordRange | 1u << kWordColour,
            vqplugin::flagBits(0),
            1,
            {0, 1, 3, 5},
            "Channel ",
            nullptr,
            "LP Mode Channel"};
}

} // namespace

const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns(dsiSettings("MIPI DSI Settings"));
const vqplugin::SettingsDeclaration kCsiSettings = vqplugin::withBoxedColumns(dsiSettings("MIPI CSI Settings"));

void writeDefaults(DecodeDataSetting* c) {
    // A null context is ignored. kSettings serves for CSI as well, since both declarations share
    // the same rows and default values.
    if (c)
        vqplugin::writeDeclaredDefaults(kSettings, c);
}

int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    static const char* const roles[] = {"LP-Dp", "LP-Dn", "CLK+", "D0+", "D1+", "D2+", "D3+"};
    if (!c || !text || size <= 0)
        return 0;
    // In the one-channel mode role 2 carries the HS signal instead of a clock, so it is called
    // "HS"; roles from 3 up still take their names from the full list.
    if ((uint32_t(c->settingWords[kWordMode]) >> 4 & 0xF) == 15 && role >= 0 && role < 3) {
        static const char* const one[] = {"LP-Dp", "LP-Dn", "HS"};
        snprintf(text, size_t(size), "%s", one[role]);
        return 1;
    }
    // The 7 is the length of roles and has to follow it when names are added.
    return vqplugin::channelNameText(c, role, roles, 7, text, size);
}

} // namespace dsi
