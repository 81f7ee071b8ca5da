// The accelerometer's item texts, channel names, report columns, column
// widths and defaults.
#include "plugins/accmeter/CGSensorDecoder.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>

namespace accmeter {

namespace {
const uint32_t kAccPlainWidths[] = {100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 0};
const uint32_t kAccAdvancedWidths[] = {50, 50, 200, 70, 70, 70, 70, 70, 70, 70, 70, 0};
static_assert(sizeof kAccPlainWidths == sizeof kAccAdvancedWidths, "same column count");
uint32_t g_accWidths[kWidthSlots] = {100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 0};

const char* const kAccPlainColumns[] = {"R/W", "M/S", "Address", "D0", "D1", "D2",
                                        "D3",  "D4",  "D5",      "D6", "D7", nullptr};
const char* const kAccAdvancedColumns[] = {"R/W",    "M/S",    "Address", "Data",   "Acc. X", "Acc. Y",
                                           "Acc. Z", "Avr. X", "Avr. Y",  "Avr. Z", nullptr};
const char* const kAccRoleNames[] = {"CS", "CLK", "SDI", "SDO"};
constexpr int kAccIdlePalette = 15;

} // namespace

int formatByte(const DecodeDataSetting* context, uint32_t value, char* text, int size) {
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    return vqplugin::formatValue(context->displayFlags, value & 0xFF, radix, 8, text, size,
                                 vqplugin::asciiNameTable());
}

uint32_t* columnWidthTable() {
    return g_accWidths;
}

void fillColumnWidths(bool advanced) {
    memcpy(g_accWidths, advanced ? kAccAdvancedWidths : kAccPlainWidths, sizeof kAccPlainWidths);
}

const char* const* reportColumns(const DecodeDataSetting* context) {
    const bool advanced = uint32_t(context->settingWords[kWordMode]) & kModeAdvanced;
    return advanced ? kAccAdvancedColumns : kAccPlainColumns;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool average = context->settingsFlags & kFlagAverage;
    const char* const* names = reportColumns(context);
    const int count = names == kAccAdvancedColumns && !average ? 7 : -1;
    // Whole names only: stop before one that would not fit with its comma and the zero.
    int n = snprintf(text, size_t(size), "%s", "clock");
    if (n >= size) {
        text[0] = 0;
        return 1;
    }
    for (int i = 0; names[i] && (count < 0 || i < count); ++i) {
        const int len = int(strlen(names[i]));
        if (n + 1 + len + 1 > size)
            break;
        text[n] = ',';
        memcpy(text + n + 1, names[i], size_t(len) + 1);
        n += 1 + len;
    }
    return 1;
}

int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    char label[64];
    const int channel = role >= 0 && role < 4 ? context->roleChannels[role] : 0;
    vqplugin::channelLabel(context->displayFlags, channel, label, int(sizeof label));
    snprintf(text, size_t(size), "%s %s", label, role >= 0 && role < 4 ? kAccRoleNames[role] : "");
    return 1;
}

int32_t dataConvText(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size, bool* idle) {
    text[0] = 0;
    *idle = true;
    int index = kAccIdlePalette;
    char buffer[64] = "";
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        if (list && list->count >= 1) {
            const uint32_t kind = list->codes[0];
            const uint32_t value = list->count >= 2 ? list->codes[1] : 0;
            const uint32_t high = (value >> 8) & 0xFF;
            *idle = false;
            switch (kind) {
            case kGsRW:
                snprintf(buffer, sizeof buffer, "%s", high ? "Read" : "Write");
                index = 0;
                break;
            case kGsMS:
                snprintf(buffer, sizeof buffer, "%s", high ? "M" : "S");
                index = 1;
                break;
            case kGsAddress: {
                char number[48];
                formatByte(context, high, number, int(sizeof number));
                snprintf(buffer, sizeof buffer, "Addr %s", number);
                index = 2;
                break;
            }
            case kGsData:
                formatByte(context, value, buffer, int(sizeof buffer));
                index = 3;
                break;
            case kGsEnd:
                *idle = true;
                break;
            default:
                break;
            }
        }
    }
    snprintf(text, size_t(size), "%s", buffer);
    return index;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    bool idle = true;
    const int index = dataConvText(context, argument, text, size, &idle);
    vqplugin::setItemColours(context, index);
    return idle ? 0 : 1;
}

void writeDefaults(DecodeDataSetting* context) {
    const uint32_t colours = (uint32_t(context->settingWords[kWordColours]) & 0xFFFF0000u) | 0x5432u;
    vqplugin::storeDefaults(context, 4, {{kWordMode, 0}, {kWordRange, 0}, {kWordColours, int32_t(colours)}});
    context->settingsFlags = kFlagSettingsValid;
}

} // namespace accmeter

void CGSensorDecoder::updateColumnWidths(DecodeDataSetting* context) {
    accmeter::fillColumnWidths(uint32_t(context->settingWords[accmeter::kWordMode]) &
                               accmeter::kModeAdvanced);
}
