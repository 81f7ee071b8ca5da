// What the user sees of the MIPI DSI items: their texts and colours
// (DataConv), the report column names and widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <cstdio>
#include <cstring>

namespace dsi {

namespace {

uint32_t g_widths[18] = {80, 70, 50, 270, 50, 1, 30, 30, 30, 30, 30, 30, 30, 30, 140, 140, 210, 50};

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
const char* const kRawColumns[10] = {"Mode", "Action", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};

struct DcsName {
    uint8_t code;
    const char* name;
};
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

int nibble(const DecodeDataSetting* c, int n) {
    return int(uint32_t(c->settingWords[kWordColour]) >> (4 * n) & 0xF);
}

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
    const uint32_t field = uint32_t(c->settingWords[kWordMode]) >> 4 & 0xF;
    return field == 15 ? 1 : field >= 3 ? 4 : int(field + 1);
}

int formatByRadix(const DecodeDataSetting* c, uint32_t value, int bits, char* text, int size) {
    const uint32_t radix =
        c->displayRadix == VQ_RADIX_ASCII || c->displayRadix > VQ_RADIX_ASCII ? 0 : c->displayRadix;
    const uint32_t v = bits >= 32 ? value : value & ((1u << bits) - 1);
    return vqplugin::formatValueAscii(c->displayFlags, v, radix, bits, text, size);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    return itemText(kDsiRules, context, argument, text, size);
}

int32_t itemText(const LinkRules& rules, DecodeDataSetting* context, uint64_t argument, char* text,
                 int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST) || !list) {
        context->textColour = context->backColour = 0;
        context->colourValid = 24;
        return 1;
    }
    const uint32_t word = list->codes[0];
    const uint32_t value = list->count > 1 ? list->codes[1] : 0;
    const uint32_t code = word & kCodeMask;
    char v[64];
    int colour;
    if (word & kHsBit) {
        if (code == kHsSync) {
            formatByRadix(context, value, 8, v, sizeof v);
            snprintf(text, size_t(size), "HS Sync %s", v);
            colour = 0;
        } else {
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
        if (code == kRaw && !(uint32_t(context->settingWords[kWordMode]) & kModePackets))
            colour = 6;
        snprintf(text, size_t(size), "%s", t.text);
        if (t.value) {
            formatByRadix(context, value, t.bits, v, sizeof v);
            append(text, size, v);
        }
    }
    vqplugin::setItemColours(context, colour >= P ? colour - P : nibble(context, colour));
    return code == kIdle ? 0 : 1;
}

void selectColumnWidths(const DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    static const uint32_t packets[18] = {80, 70, 50, 270, 50, 1,   30,  30,  30,
                                         30, 30, 30, 30,  30, 140, 140, 210, 50};
    memcpy(g_widths, packets, sizeof g_widths);
    if (!(mode & kModePackets)) {
        for (int i = 2; i < 10; ++i)
            g_widths[i] = 30;
        for (int i = 10; i < 18; ++i)
            g_widths[i] = 0;
    } else if (mode & kModeDcs) {
        g_widths[5] = 150;
    }
}

uint32_t* columnWidthTable() {
    return g_widths;
}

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
    if (size <= 5)
        text[0] = 0;
    for (int i = 0; i < count && n >= 5; ++i) {
        const int len = int(strlen(names[i])) + 1;
        if (n + len >= size)
            break;
        n += snprintf(text + n, size_t(size - n), ",%s", names[i]);
    }
    return 1;
}

void writeDefaults(DecodeDataSetting* c) {
    if (!c)
        return;
    c->settingWords[kWordColour] = int32_t(kDefaultColours);
    c->settingWords[kWordMode] = int32_t(kModePackets);
    c->settingWords[kWordRange] = 0;
    c->roleChannels[0] = 0;
    c->roleChannels[1] = 1;
    c->settingsFlags = uint16_t(c->settingsFlags | kFlagSaved);
    c->roleCount = 2;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
}

int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    static const char* const roles[] = {"LP-Dp", "LP-Dn", "CLK+", "D0+", "D1+", "D2+", "D3+"};
    if (!c || !text || size <= 0)
        return 0;
    if ((uint32_t(c->settingWords[kWordMode]) >> 4 & 0xF) == 15 && role >= 0 && role < 3) {
        static const char* const one[] = {"LP-Dp", "LP-Dn", "HS"};
        snprintf(text, size_t(size), "%s", one[role]);
        return 1;
    }
    return vqplugin::channelNameText(c, role, roles, 7, text, size);
}

} // namespace dsi
