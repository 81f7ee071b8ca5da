/*
 * Turns item codes into the texts and colours the host shows, names the channel and report
 * columns, and declares the settings. dataConv fetches an item's code, finds its kind in a table
 * and colours it from a fixed palette index or a nibble of the colour word. The settings rows
 * write the same words the decoder reads, so bit positions must agree on both sides. The column
 * widths are one shared array, which decode has rewritten in place before it recovers frames.
 */
#include "plugins/m_pesti/MPestiTexts.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/m_pesti/VkMPESTI.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace mpesti {

namespace {

// Starting values, in force until the first updateColumnWidths; they match neither the plain nor
// the detail set.
uint32_t g_widths[5] = {220, 80, 400, 180, 0};

void copyText(char* text, int32_t size, const char* s) {
    if (text && size > 0)
        vqplugin::copyTextField(text, size_t(size), s);
}

} // namespace

// n is not checked. Colours use nibbles 0 to 5; nibble 6 holds the "Detail Report" bit. With the
// default 0x312564, n = 0 gives 4 and n = 5 gives 3.
int colourNibble(const DecodeDataSetting* c, int n) {
    return int((uint32_t(c->settingWords[kColourWord]) >> (4 * n)) & 0xF);
}

void valueText(const DecodeDataSetting* c, uint32_t code, char* text, int size) {
    // The value sits in bits 4-11, above the four flag bits: 0xD0000A52 gives A5 before any
    // display conversion.
    vqplugin::formatValue(c->displayFlags, (code >> 4) & 0xFF, VQ_RADIX_HEX, 8, text, size, nullptr);
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    if (!c)
        return 0;
    // Set ahead of the early returns, so it is written even when no text is.
    c->colourValid = 24;
    if (c->displayFlags & VQ_DISPLAY_CODE_LIST)
        return 0;
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, &code))
        return 0;
    char value[128];
    valueText(c, code, value, sizeof value);
    const bool shortForm = c->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX;
    // Any flag bit counts; the decoder's parity error arrives here as 2.
    const bool bad = code & 0xF;
    struct Kind {
        uint32_t kind;
        const char* text;      // "%s": the value
        const char* shortText; // null: the value
        bool mark;
        int colour; // >= 0 a palette index, else -1 - the colour nibble
        int shortColour;
    };
    static const Kind kKinds[] = {
        {kUnknown, "Unknown: %s", nullptr, true, 14, 0},
        {kData, "Data: %s", nullptr, true, 4, 0},
        {kBroadcast, "Broadcast", "B", false, -1, -1},
        {kPowerBreak, "Power Break", "PB", false, -1, -1},
        {kVwOutput, "VW Output: %s", nullptr, true, -2, -2},
        {kVwInput, "VW Input: %s", nullptr, true, -1, -1},
        {kVwCommand, "VW Cmd: %s", nullptr, true, -1, -1},
        {kChecksumFail, "Checksum: %s", nullptr, true, 14, 14},
        {kChecksumPass, "Checksum: %s", nullptr, true, 11, 11},
        {kPadding, "Padding: %s", nullptr, true, -6, -6},
        {kDestWire, "Dest. Wire Descriptor: %s", nullptr, true, -5, -5},
        {kEndpoint, "End Pkt Descriptor: %s", nullptr, true, -4, -4},
        {kHeader, "Payload Header: %s", nullptr, true, -3, -3},
        {kRequest, "Request Cmd: %s", nullptr, true, -1, -1},
        {kInitiatorBreak, "Initiator Break", "Break", false, -2, -2},
    };
    const uint32_t kind = code >> 24;
    // Idle gets a text, yet returns 0 and leaves the item colours unset.
    if (kind == kIdle) {
        copyText(text, size, "Idle");
        return 0;
    }
    for (const Kind& k : kKinds) {
        if (k.kind != kind)
            continue;
        char t[160];
        if (shortForm)
            std::snprintf(t, sizeof t, "%s", k.shortText ? k.shortText : value);
        else
            std::snprintf(t, sizeof t, k.text, value);
        // The star follows the value in both forms. Kinds with mark false, such as Power Break,
        // never show a flagged byte. The size passed keeps room for the terminator.
        if (k.mark && bad)
            std::strncat(t, "*", sizeof t - std::strlen(t) - 1);
        copyText(text, size, t);
        const int colour = shortForm ? k.shortColour : k.colour;
        // Negative entries map to nibbles by -1 - colour: -1 reads nibble 0 (Initiator), -6 reads
        // nibble 5 (Padding).
        vqplugin::setItemColours(c, colour >= 0 ? colour : colourNibble(c, -1 - colour));
        return 1;
    }
    // A kind not in the table still returns 1, with colour 0 and the text buffer left as it was.
    vqplugin::setItemColours(c, 0);
    return 1;
}

int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    // A role outside 0-255 falls back to channel 0 rather than reading past the array.
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    char label[32];
    vqplugin::channelLabel(c->displayFlags, channel, label, sizeof label);
    char t[64];
    std::snprintf(t, sizeof t, "%s %s", label, "M-PESTI");
    copyText(text, size, t);
    return 1;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[] = {"Payload", "Data (h)", "Information"};
    vqplugin::writeColumnText(text, size, names, 3);
    return 1;
}

namespace {

constexpr uint32_t kMPestiDefaultColours = 0x312564u;
// The decoder takes the four-bit field itself as the byte count, so each label has to stay at the
// index equal to its number.
const vqplugin::SettingChoice kMPestiByteCounts[] = {
    {"0", nullptr}, {"1", nullptr}, {"2", nullptr},  {"3", nullptr},  {"4", nullptr},
    {"5", nullptr}, {"6", nullptr}, {"7", nullptr},  {"8", nullptr},  {"9", nullptr},
    {"10", nullptr}, {"11", nullptr}, {"12", nullptr}, {"13", nullptr}, {"14", nullptr}};
// The two byte counts only seed the payload state machine: the fourth header byte after a request
// replaces them, low nibble for initiator to target, high nibble for target to initiator. With 0
// initiator bytes, the byte after a virtual-wire command is read as a new command.
const vqplugin::Setting kMPestiSettingRows[] = {
    vqplugin::channelSetting("channel", "Channel", 0),
    vqplugin::colourSetting("colour0", "Initiator", kColourWord, 0, kMPestiDefaultColours),
    vqplugin::colourSetting("colour1", "Target", kColourWord, 1, kMPestiDefaultColours),
    vqplugin::colourSetting("colour2", "Header", kColourWord, 2, kMPestiDefaultColours),
    vqplugin::colourSetting("colour3", "End Point", kColourWord, 3, kMPestiDefaultColours),
    vqplugin::colourSetting("colour4", "Dst. Wire", kColourWord, 4, kMPestiDefaultColours),
    vqplugin::colourSetting("colour5", "Padding", kColourWord, 5, kMPestiDefaultColours),
    vqplugin::checkSetting("detail", "Detail Report", vqplugin::wordBits(kColourWord, 24, 1), true),
    vqplugin::rangeFromSetting(kRangeWord, 8, "From", "from"),
    vqplugin::rangeToSetting(kRangeWord, 12, "To", nullptr, "to"),
    vqplugin::choiceSetting("initiatorToTarget", "Initiator to Target", vqplugin::wordBits(kRangeWord, 16, 4), 1,
                            kMPestiByteCounts, int(std::size(kMPestiByteCounts))),
    vqplugin::choiceSetting("targetToInitiator", "Target to Initiator", vqplugin::wordBits(kRangeWord, 20, 4), 1,
                            kMPestiByteCounts, int(std::size(kMPestiByteCounts))),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};

} // namespace

// The word mask comes to 7. The mode word is in it without a row of its own; decode clears that
// word.
const vqplugin::SettingsDeclaration kSettings = {"M-PESTI Setting",
                                                 kMPestiSettingRows,
                                                 int(std::size(kMPestiSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kColourWord | 1u << kRangeWord | 1u << kModeWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {4, 6, 5, 2},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

// Hands out the live array, so a holder of the pointer sees later rewrites.
uint32_t* columnWidthTable() {
    return g_widths;
}

void updateColumnWidths(const DecodeDataSetting* c) {
    static const uint32_t plain[5] = {170, 260, 250, 150, 0}, detail[5] = {220, 280, 260, 180, 0};
    // The copy length is that of g_widths, so both sets must keep five entries.
    std::memcpy(g_widths, uint32_t(c->settingWords[kColourWord]) & kDetailReport ? detail : plain,
                sizeof g_widths);
}

} // namespace mpesti
