// Item texts and colours of both chip sets, the report's columns and the
// channel name.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/1_wire/OneWireAnalysis.h"

#include <cstdio>

namespace onewire {

namespace {

constexpr uint32_t kShortForms = 0x400;

int colourNibble(const DecodeDataSetting* context, int shift) {
    return int((uint32_t(context->settingWords[kColourWord]) >> shift) & 0xF);
}

// What a text function hands back to dataConv, which formats the value to `width` bits and puts it
// into the chosen text.
struct ItemText {
    const char* text;      // with %s for the value
    const char* shortText; // null: the value alone
    int colour;
    int width = 8;
};

// The text of one code under the chip set; false for a kind it does not give.
bool rawText(const DecodeDataSetting* c, uint32_t code, ItemText* t) {
    switch (code >> 28) {
    case kKindReset:
        *t = {"Reset Pulse", "R", colourNibble(c, 0)};
        return true;
    case kKindPresence:
        *t = {"Presence Pulse", "P", colourNibble(c, 4)};
        return true;
    case kKindData:
        *t = {"Data: %s", nullptr, colourNibble(c, 8)};
        return true;
    case kKindUncomplete:
        *t = {"Uncomplete Byte: %s", nullptr, 10};
        return true;
    case kKindUnknown:
        *t = {"Unknown", "U", 14};
        return true;
    default:
        return false;
    }
}

bool ds2401Text(const DecodeDataSetting* c, uint32_t code, bool shortForm, ItemText* t) {
    const uint32_t v = code & 0xFF;
    switch (code >> 28) {
    case kKindUncomplete:
        *t = {"Uncomplete byte: %s", "UnComp: %s", 14};
        return true;
    case kKindUnknown:
        *t = {"Unknown", "U", 14};
        return true;
    case kKindState:
        break;
    default:
        return false;
    }
    const uint32_t extra = (code >> 16) & 0xFFF;
    switch (dsStep(code)) {
    case kDsReset:
        *t = {"Reset", "R", colourNibble(c, 0)};
        return true;
    case kDsPresence:
        *t = {"Presence", "P", colourNibble(c, 4)};
        return true;
    case kDsRomCommand:
        // An unrecognised command has the failure colour 14 in the long form only; the short form
        // shows it in 10 like the known ones.
        if (extra == 0)
            *t = {"Read ROM Cmd: %s", nullptr, 10};
        else if (extra == 1)
            *t = {"Search ROM Cmd: %s", nullptr, 10};
        else
            *t = {"Unknown Cmd: %s", nullptr, shortForm ? 10 : 14};
        return true;
    case kDsFamily:
        *t = {"Family Code: %s", nullptr, 4};
        return true;
    case kDsSerial:
        *t = {"Data: %s", nullptr, colourNibble(c, 8)};
        return true;
    // With no short text, the short form shows the CRC value alone, and only the colour tells a
    // pass (11) from a failure (14).
    case kDsCrc:
        *t = {"CRC: %s", nullptr, (extra & 1) ? 11 : 14};
        return true;
    // Width 1 makes dataConv show a single bit instead of a byte.
    case kDsMatch0:
        *t = {"Match 0: %s", nullptr, v == 0 ? 11 : 14, 1};
        return true;
    case kDsMatch1:
        *t = {"Match 1: %s", nullptr, v == 1 ? 11 : 14, 1};
        return true;
    case kDsMatchByte:
        *t = {"Match 63: %s", nullptr, v == 0x63 ? 11 : 14};
        return true;
    default:
        return false;
    }
}

} // namespace

// Finds the code, lets the chip set's function choose text and colour, then formats the value into
// it. Returns 0 when no code is obtained or the code is idle, otherwise 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &code))
        return 0;
    if (code >> 28 == kKindIdle) {
        vqplugin::putValueText(text, size, "Idle");
        context->colourValid = 0;
        return 0;
    }
    const bool shortForm = (context->displayFlags & kShortForms) != 0;
    ItemText t{"", "", 0};
    const bool known = chipSet(context) == kDs2401Set ? ds2401Text(context, code, shortForm, &t)
                                                      : rawText(context, code, &t);
    // A kind or step the chip set gives no text for still returns 1, with an empty text and colour
    // 0, unlike idle, which returns 0.
    if (!known) {
        text[0] = 0;
        vqplugin::setItemColours(context, 0);
        return 1;
    }
    char value[48];
    // The mask follows the width, so bits above the value (kind, step, extra) never reach the
    // text: a low byte of 0x63 stays 0x63 at width 8 and becomes 1 at width 1.
    vqplugin::formatValueAscii(context->displayFlags, code & (t.width == 1 ? 1u : 0xFFu),
                               context->displayRadix, t.width, value, sizeof value);
    // For a data value shown as 5A, the long form gives "Data: 5A" and the short form, having no
    // short text, "5A". Formats without %s, such as "P", ignore the value argument.
    const char* format = shortForm ? (t.shortText ? t.shortText : "%s") : t.text;
    snprintf(text, size_t(size), format, value);
    vqplugin::setItemColours(context, t.colour);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Must keep the names and order of kOneWireColumns in the report, whose cells are written by
    // column number. This list is counted, not null-ended, so a new column also changes the 4
    // below.
    static const char* const names[] = {"Reset/Presence", "Data(h)", "ASCII", "Information"};
    vqplugin::writeColumnText(text, size, names, 4);
    return 1;
}

int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    char label[32];
    // A role outside 0 to 255 falls back to role 0, so the index stays in that range: role 300
    // reads roleChannels[0].
    vqplugin::channelLabel(context->displayFlags, context->roleChannels[role >= 0 && role < 256 ? role : 0],
                           label, sizeof label);
    snprintf(text, size_t(size), "%s 1-Wire", label);
    return 1;
}

} // namespace onewire
