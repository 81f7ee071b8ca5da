// The SDQ item texts, defaults, channel name, report columns and column widths.
#include "plugins/sdq/VkSDQ.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace sdq {

namespace {
// Empty until the first decode with items; each decode writes its model's
// widths over the head and leaves the rest as an earlier one left them.
uint32_t g_sdqWidths[kWidthSlots] = {};
const uint32_t kSdqCommandWidths[] = {70, 70, 600, 250, 0};
const uint32_t kSdqTransactionWidths[] = {150, 50, 50, 50, 50, 50, 50, 50, 50, 150, 0};

const char* const kSdqTransactionColumns[] = {"Cmd(h)", "D0", "D1", "D2", "D3",
                                              "D4",     "D5", "D6", "D7", "CRC"};
const char* const kSdqCommandColumns[] = {"Cmd(h)", "Length", "Data(h)", "ASCII"};

int sdqNibble(uint32_t colours, int n) {
    return int((colours >> (4 * n)) & 0xF);
}
} // namespace

uint32_t* columnWidthTable() {
    return g_sdqWidths;
}

void fillColumnWidths(const DecodeDataSetting* context) {
    if (model(uint32_t(context->settingWords[kWordMode])) == kBQ2025)
        memcpy(g_sdqWidths, kSdqCommandWidths, sizeof kSdqCommandWidths);
    else
        memcpy(g_sdqWidths, kSdqTransactionWidths, sizeof kSdqTransactionWidths);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    const uint32_t v = code & 0xFF;
    const uint32_t top = code >> 28;
    int colour = 0;
    if (model(uint32_t(context->settingWords[kWordMode])) == kBQ2025) {
        colour = sdqNibble(colours, ((code >> 24) & 0xF) == kTagOdd ? kColourData : kColourCmd);
        if (top == 0xF)
            snprintf(text, size_t(size), "C: %02X", v);
        else if (top == 0xE)
            snprintf(text, size_t(size), "%02X", v);
        else if (top == 0xD)
            snprintf(text, size_t(size), "%d", int(v));
        else
            return 0;
    } else if (top == 0xC) {
        snprintf(text, size_t(size), "PRESENCE");
        colour = sdqNibble(colours, kColourPresence);
    } else if (top == 0xD) {
        snprintf(text, size_t(size), "Reset");
        colour = sdqNibble(colours, kColourReset);
    } else if (top == 0xE) {
        const uint32_t index = (code >> 8) & 0xFF, count = (code >> 16) & 0xFF;
        if (index == 0) {
            snprintf(text, size_t(size), "CMD: %02X", v);
            colour = sdqNibble(colours, kColourCmd);
        } else if (index + 1 != count) {
            snprintf(text, size_t(size), "DAT: %02X", v);
            colour = sdqNibble(colours, kColourData);
        } else if (code & kCrcValid) {
            snprintf(text, size_t(size), "CRC: %02X", v);
            colour = sdqNibble(colours, kColourCrc);
        } else {
            snprintf(text, size_t(size), "CRC ERR: %02X", v);
            colour = sdqNibble(colours, kColourCrcError);
        }
    } else {
        return 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

int32_t sdqShownDisplay(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordMode]) & kBitDisplay) ? 1 : 0;
}
int32_t sdqShownModel(const DecodeDataSetting* c) {
    return model(uint32_t(c->settingWords[kWordMode]));
}

const vqplugin::SettingChoice kSdqModels[] = {{"BQ2024", nullptr}, {"BQ2025", nullptr}, {"BQ2026", nullptr}};
const vqplugin::SettingChoice kSdqDisplays[] = {{"Byte", nullptr}, {"Bit", nullptr}};
// The colour rows' captions are BQ2025's; the dialog names the first two
// after the model chosen.
const vqplugin::Setting kSdqSettingRows[] = {
    vqplugin::channelSetting("channel", "SDQ", 0),
    vqplugin::choiceSetting("model", "Model", vqplugin::wordBits(kWordMode, 12, 4), kBQ2024, kSdqModels, 3,
                            vqplugin::SettingSlot::ChannelBox, sdqShownModel),
    vqplugin::choiceSetting("display", "Display", vqplugin::wordBits(kWordMode, 26, 1), 0, kSdqDisplays, 2,
                            vqplugin::SettingSlot::ChannelBox, sdqShownDisplay),
    vqplugin::colourSetting("colour0", "CMD_0", kWordColour, kColourCmd, kDefaultColours),
    vqplugin::colourSetting("colour1", "CMD_1", kWordColour, kColourData, kDefaultColours),
    vqplugin::colourSetting("colour2", "Reset", kWordColour, kColourReset, kDefaultColours),
    vqplugin::colourSetting("colour3", "Presence", kWordColour, kColourPresence, kDefaultColours),
    vqplugin::colourSetting("colour4", "CRC", kWordColour, kColourCrc, kDefaultColours),
    vqplugin::colourSetting("colour5", "CRC ERROR", kWordColour, kColourCrcError, kDefaultColours),
    vqplugin::rangeFromSetting(kWordMode, 16, "Start", "start"),
    vqplugin::rangeToSetting(kWordMode, 20, "End", nullptr, "end"),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 8), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// The defaults leave the flags as they are; the dialog keeps their high byte.
const vqplugin::SettingsDeclaration kSettings = {"SDQ Settings",
                                                 kSdqSettingRows,
                                                 int(std::size(kSdqSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordMode | 1u << kWordUnused | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {2, 5, 0, 1},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context)
        return 0;
    const bool commands = model(uint32_t(context->settingWords[kWordMode])) == kBQ2025;
    return vqplugin::writeColumnText(text, size, commands ? kSdqCommandColumns : kSdqTransactionColumns,
                                     commands ? 4 : 10)
               ? 1
               : 0;
}

int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const int ch = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d SDQ", ch);
    return 1;
}

} // namespace sdq
