// What the user sees of the ADC entries: their texts and colours, the role
// names, the report's column and widths, and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <cstdio>
#include <cstring>

namespace adc {

namespace {

uint32_t g_adcWidths[16] = {250, 300, 40, 40, 40, 40, 40, 40, 40};

// ASCII and radixes the formatter does not know read as hex.
uint32_t adcRadix(uint32_t radix) {
    return radix == VQ_RADIX_ASCII || radix > 5 ? uint32_t(VQ_RADIX_HEX) : radix;
}

} // namespace

uint32_t* columnWidths() {
    return g_adcWidths;
}

int32_t columns(const DecodeDataSetting* c, char* text, int32_t size) {
    const char* const names[] = {settingsOf(c).isSigned() ? "DATA (Signed Mode)" : "DATA(Unsigned Mode)"};
    vqplugin::writeColumnText(text, size, names, 1);
    return 1;
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    const Settings s = settingsOf(c);
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    const int clockRoles = s.mode() == 3 ? 2 : s.mode() == 1 ? 1 : 0;
    char name[24];
    if (role == 0 && clockRoles > 0) {
        snprintf(name, sizeof name, "CLK");
    } else if (role == 1 && clockRoles > 1) {
        snprintf(name, sizeof name, "CS(OE)");
    } else {
        const int i = role - clockRoles;
        const char* suffix = "";
        if (i == 0)
            suffix = s.msbFirst() ? "(MSB)" : "(LSB)";
        else if (i == s.width - 1)
            suffix = s.msbFirst() ? "(LSB)" : "(MSB)";
        snprintf(name, sizeof name, "DB%d%s", i, suffix);
    }
    snprintf(text, size_t(size), "%d %s", channel, name);
    return 1;
}

void writeDefaults(DecodeDataSetting* c) {
    c->roleCount = 10;
    for (int i = 0; i < 10; ++i)
        c->roleChannels[i] = i;
    c->settingWords[kWordWidth] = 8;
    c->settingWords[kWordInput] = int32_t(kDefaultInput);
    c->settingWords[kWordRange] = int32_t(kDefaultRange);
    c->settingWords[kWordTop] = 255;
    c->settingWords[kWordBottom] = 0;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
}

void valueText(const DecodeDataSetting* c, const Settings& s, uint32_t code, char* text, int size) {
    if (s.isSigned())
        snprintf(text, size_t(size), "%d", int32_t(code));
    else
        vqplugin::formatValue(c->displayFlags, code, adcRadix(c->displayRadix), s.width, text, size, nullptr);
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    if (c->displayRadix == VQ_RADIX_ASCII || c->displayRadix > 5)
        c->displayRadix = VQ_RADIX_HEX;
    const Settings s = settingsOf(c);
    if (code == s.idleCode()) {
        vqplugin::setItemColours(c, 15);
        snprintf(text, size_t(size), "IDLE");
        return 0;
    }
    valueText(c, s, code, text, size);
    vqplugin::setItemColours(c, s.dataColour());
    return 1;
}

} // namespace adc

void CVqADCAnalysis::updateColumnWidths(DecodeDataSetting* context) {
    if (!context->reportName[0])
        setProgressWord(context, 1000);
}
