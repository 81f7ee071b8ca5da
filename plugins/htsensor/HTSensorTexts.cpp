// The sensor's item texts, channel name, report columns and column widths.
#include "plugins/htsensor/VkHTSensor.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>

namespace htsensor {

namespace {
// Zeros until the first decode with items.
uint32_t g_htWidths[kWidthSlots] = {};
const uint32_t kHtWidths[] = {150, 200, 120, 150, 150, 100, 100, 100};
const char* const kHtColumns[] = {"Humidity(RH)", "Temperature", "Checksum"};
const char* const kHtUnitSuffix[] = {" (degC)", " (degF)", " (K)", ""};

int htColour(const DecodeDataSetting* context, Colour c) {
    return int((uint32_t(context->settingWords[kWordColours]) >> (4 * int(c))) & 0xF);
}
} // namespace

uint32_t* columnWidthTable() {
    return g_htWidths;
}

void fillColumnWidths() {
    memcpy(g_htWidths, kHtWidths, sizeof kHtWidths);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    // The short form leaves the field's name out. The text is always written
    // from the buffer's start, never after what the host left in it.
    const bool named = (context->displayFlags & 0x400) == 0;
    const size_t room = size_t(size);
    int colour;
    switch (code >> 24) {
    case 0xD0:
        snprintf(text, room, "%s%.02lf%s", named ? "Temperature: " : "",
                 temperatureValue(code & 0xFFFF, calculationOf(options), unitOf(options)),
                 kHtUnitSuffix[unitOf(options)]);
        colour = htColour(context, kColourTemperature);
        break;
    case 0xC0:
        snprintf(text, room, "%s%.02lf%%", named ? "Humidity: " : "",
                 humidityValue(code & 0xFFFF, calculationOf(options)));
        colour = htColour(context, kColourHumidity);
        break;
    case 0xA0:
        snprintf(text, room, "Start");
        colour = htColour(context, kColourStart);
        break;
    case 0x80:
        snprintf(text, room, "Echo");
        colour = htColour(context, kColourEcho);
        break;
    case 0x90:
        snprintf(text, room, "End");
        colour = htColour(context, kColourEnd);
        break;
    case 0xE0:
        snprintf(text, room, "OK");
        colour = htColour(context, kColourChecksum);
        break;
    case 0xF0:
        snprintf(text, room, "Error");
        colour = kErrorPalette;
        break;
    case 0x70:
        snprintf(text, room, "Time Range Error");
        colour = kErrorPalette;
        break;
    default:
        context->colourValid = 0;
        return 0;
    }
    context->colourValid = 24;
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kHtColumns, 3) ? 1 : 0;
}

int32_t channelName(const DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d %s", context->roleChannels[0], "DATA");
    return 1;
}

void keepSettings(DecodeDataSetting* context) {
    // Nothing to store: every decode writes the defaults until the dialog's OK.
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

} // namespace htsensor
