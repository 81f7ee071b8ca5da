// What the user sees of the Wiegand items: item texts and colours, the
// report's column header and widths, the channel names and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/wiegand/VkWiegand.h"

#include <iterator>

#include <cstdio>
#include <cstring>

namespace wiegand {

const char* const kColumnNames[] = {"D0", "D1", "D2",          "D3",         "D4",          "D5",
                                    "D6", "D7", "Even parity", "Odd parity", "Information", nullptr};

namespace {

uint32_t g_wiegandWidths[16] = {};

int colourNibble(const DecodeDataSetting* c, int shift) {
    return int((uint32_t(c->settingWords[kWordColours]) >> shift) & 0xFu);
}

} // namespace

uint32_t* columnWidths() {
    return g_wiegandWidths;
}

void setColumnWidths() {
    static const uint32_t widths[12] = {40, 40, 40, 40, 40, 40, 40, 40, 100, 100, 100, 0};
    memcpy(g_wiegandWidths, widths, sizeof widths);
}

int32_t columns(const DecodeDataSetting*, char* text, int32_t size) {
    if (text && size > 0)
        vqplugin::writeColumnText(text, size, kColumnNames, 11);
    return 1;
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d %s", channel, role == 1 ? "Data 1" : "Data 0");
    return 1;
}

namespace {

const vqplugin::Setting kWiegandSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("data0Channel", "Data 0", 0, 0)),
    vqplugin::asChannelList(vqplugin::channelSetting("data1Channel", "Data 1", 1, 1)),
    vqplugin::colourSetting("colourData", "Data", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colourParity", "Parity", kWordColours, 1, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2),
};

} // namespace

// The same channel may serve both lines: nothing is refused.
const vqplugin::SettingsDeclaration kSettings = {"Wiegand Settings",
                                                 kWiegandSettingRows,
                                                 int(std::size(kWiegandSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColours | 1u << kWordSpare,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 5, 8},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

int formatItem(const DecodeDataSetting* c, uint32_t code, char* text, int32_t size) {
    const bool write = text && size > 0;
    if (write)
        text[0] = 0;
    if (code & kInvalid) {
        if (write)
            snprintf(text, size_t(size), "UNKNOWN");
        return 14;
    }
    if (code & kIdle) {
        if (write)
            snprintf(text, size_t(size), "IDLE");
        return -1;
    }
    if (code & kDataByte) {
        if (write) {
            char v[128] = {};
            vqplugin::formatValueAscii(c->displayFlags, code & 0xFFu, c->displayRadix, 8, v, sizeof v);
            snprintf(text, size_t(size), "%s", v);
        }
        return colourNibble(c, 0);
    }
    if (code & (kLeadingParity | kTrailingParity)) {
        const bool failed = (code & kParityFailed) != 0;
        if (write)
            snprintf(text, size_t(size), failed ? "P(%d): Err" : "P(%d): OK", int(code & 1u));
        return failed ? 14 : colourNibble(c, 4);
    }
    return 0;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    c->colourValid = 24;
    const int index = formatItem(c, code, text, size);
    if (index < 0)
        return 0;
    vqplugin::setItemColours(c, index);
    return 1;
}

} // namespace wiegand

void VkWiegand::updateColumnWidths(DecodeDataSetting*) {
    wiegand::setColumnWidths();
}
