// The item texts and colours, the channel and column texts and the defaults
// of the RT_SWI plug-in.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/rt_swi/VkRT_SWI.h"

#include <cstdio>
#include <iterator>

namespace rt_swi {

namespace {
const char* const kRtSwiColumns[kColumnCount] = {"C1", "C2", "D0", "D1",  "D2",  "D3",  "D4",  "D5",  "D6",
                                                 "D7", "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15"};

int rtSwiNibble(uint32_t word, int index) {
    return int((word >> (4 * index)) & 0xFu);
}
} // namespace

const char* const* reportColumnNames() {
    return kRtSwiColumns;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code)) {
        if (c)
            c->colourValid = 0;
        return 0;
    }
    c->colourValid = 24;
    const uint32_t word = uint32_t(c->settingWords[kWordColours]);
    const unsigned k = (code >> 8) & 0xFFu, value = code & 0xFFu;
    // Formatted in a work buffer of the item's size, then cut to the caller's.
    char work[64];
    int colour = -1;
    switch (code >> 28) {
    case 0x8:
        if (k < 2) {
            snprintf(work, sizeof work, "C%u= %02X", k + 1, value);
            colour = rtSwiNibble(word, 1);
        } else {
            snprintf(work, sizeof work, "D%u= %02X", k - 2, value);
            colour = rtSwiNibble(word, 0);
        }
        break;
    case 0xE:
        snprintf(work, sizeof work, "Break Recovery");
        colour = rtSwiNibble(word, 2);
        break;
    case 0xF:
        snprintf(work, sizeof work, "Break");
        colour = rtSwiNibble(word, 3);
        break;
    case 0x7:
        snprintf(work, sizeof work, "STOP");
        colour = rtSwiNibble(word, 3);
        break;
    default:
        snprintf(work, sizeof work, "Idle");
        break;
    }
    snprintf(text, size_t(size), "%s", work);
    if (colour < 0) {
        c->colourValid = 0; // idle keeps the colours as they were
        return 0;
    }
    vqplugin::setItemColours(c, colour);
    return 1;
}

int32_t channelName(const DecodeDataSetting* c, int, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d %s", c->roleChannels[0], "DATA");
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kRtSwiColumns, kColumnCount) ? 1 : 0;
}

namespace {

// The data channel stands in the range word and again as role 0's channel;
// the colours are break, break recovery, command and data from nibble 3 down.
const vqplugin::Setting kRtSwiSettingRows[] = {
    vqplugin::storedAt(vqplugin::channelSetting("data", "Data", 0), vqplugin::wordBits(kWordRange, 0, 8)),
    vqplugin::copySetting(0, vqplugin::roleChannel(0)),
    vqplugin::colourSetting("colour0", "Break", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colour1", "Break Recovery", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colour2", "Command", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colour3", "Data", kWordColours, 0, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 8, "Start", "start"),
    vqplugin::rangeToSetting(kWordRange, 12, "End", nullptr, "end"),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange, 28, 4), int32_t(kDefaultRange >> 28)),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordSpare), int32_t(kSpareWord)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
};

} // namespace

// The defaults leave the flags as they are; the host keeps settings only
// under the accepted result they write.
const vqplugin::SettingsDeclaration kSettings = {"RT_SWI Settings",
                                                 kRtSwiSettingRows,
                                                 int(std::size(kRtSwiSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColours | 1u << kWordSpare,
                                                 vqplugin::wordBits(kWordRange, 28, 4),
                                                 1,
                                                 {3, 5, 10, 9},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

} // namespace rt_swi
