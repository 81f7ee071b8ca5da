// What the user sees of the BT.656 items: their texts and colours
// (DataConv), the report's column names and widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/bt656/VkITU656.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace bt656 {

namespace {

// One entry more than there are columns: setColumnWidths fills the first kRoleCount and puts 0 in
// the last.
uint32_t g_bt656Widths[kRoleCount + 1] = {}; // zero until a decode finds items
const uint32_t kBt656ReportWidths[kRoleCount] = {200, 50, 50, 50, 50, 50, 50, 50, 50, 200, 100};
const char* const kBt656Columns[kRoleCount] = {"SAV", "CB", "Y", "CR",  "y",          "CB",
                                               "Y",   "CR", "y", "EAV", "Information"};

// Takes bits 4n to 4n + 3 of the colour word, so with 0x654321 nibble kColourCr (3) gives 4. The
// cast keeps a word with its top bit set from being shifted as a negative number.
int colourNibble(const DecodeDataSetting* context, int nibble) {
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * nibble)) & 0xF);
}

} // namespace

uint32_t* columnWidthTable() {
    return g_bt656Widths;
}

void setColumnWidths() {
    memcpy(g_bt656Widths, kBt656ReportWidths, sizeof kBt656ReportWidths);
    g_bt656Widths[kRoleCount] = 0;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kBt656Columns, kRoleCount) ? 1 : 0;
}

namespace {

// Any bit of a field's nibble shows it set.
int32_t shownTenBits(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordRange]) & kRangeTenBits) ? 1 : 0;
}
int32_t shownInterleaved(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kWordRange]) & kRangeInterleaved) ? 1 : 0;
}

// Both numbers are line + 1, since decode takes Data n from roleChannels[n + 1] and the clock from
// entry 0.
constexpr vqplugin::Setting dataLine(const char* name, const char* label, const char* text, int line) {
    return vqplugin::withTextName(vqplugin::channelSetting(name, label, line + 1, line + 1), text);
}
// The Default button's colours run the other way from the defaults'.
constexpr vqplugin::Setting itemColour(const char* name, const char* label, int slot) {
    // Slot 0 (SAV) gets 6 here and slot 5 (Y) gets 1, where kDefaultColours holds 1 in nibble 0
    // and 6 in nibble 5.
    return vqplugin::writtenBy(vqplugin::settingOf(vqplugin::SettingKind::Colour, name, label,
                                                   vqplugin::wordBits(kWordColour, 4 * slot, 4), 6 - slot,
                                                   vqplugin::SettingSlot::Colours),
                               vqplugin::kWrittenByDialog);
}

// The place of an entry counts: shownTenBits returns 1 for a ten-bit range word, so "10" must stay
// second, and shownInterleaved ties "4" to entry 1 of kStreams in the same way.
constexpr vqplugin::SettingChoice kWidths[] = {{"8", nullptr}, {"10", nullptr}};
constexpr vqplugin::SettingChoice kStreams[] = {{"1", nullptr}, {"4", nullptr}};
constexpr vqplugin::Setting kBt656SettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("clkChannel", "Clk", 0, 0), "clkText"),
    dataLine("data0Channel", "Data 0", "data0Text", 0), dataLine("data1Channel", "Data 1", "data1Text", 1),
    dataLine("data2Channel", "Data 2", "data2Text", 2), dataLine("data3Channel", "Data 3", "data3Text", 3),
    dataLine("data4Channel", "Data 4", "data4Text", 4), dataLine("data5Channel", "Data 5", "data5Text", 5),
    dataLine("data6Channel", "Data 6", "data6Text", 6), dataLine("data7Channel", "Data 7", "data7Text", 7),
    dataLine("data8Channel", "Data 8", "data8Text", 8), dataLine("data9Channel", "Data 9", "data9Text", 9),
    vqplugin::withUnit(vqplugin::choiceSetting("dataBits", "Data Bits", vqplugin::wordBits(kWordRange, 8, 4),
                                               0, kWidths, 2, vqplugin::SettingSlot::ChannelBox,
                                               shownTenBits),
                       "Bits"),
    // The interleaved mode is not offered to users.
    vqplugin::choiceSetting("streamCount", "Channel number", vqplugin::wordBits(kWordRange, 12, 4), 0,
                            kStreams, 2, vqplugin::SettingSlot::None, shownInterleaved),
    vqplugin::checkSetting("saveRaw", "Save RAW Data", vqplugin::wordBits(kWordOptions, 0, 1), false,
                           vqplugin::SettingSlot::Left),
    itemColour("colourSav", "SAV", kColourSav), itemColour("colourEav", "EAV", kColourEav),
    itemColour("colourBlanking", "Blanking", kColourBlanking), itemColour("colourCr", "CR", kColourCr),
    itemColour("colourCb", "CB", kColourCb), itemColour("colourY", "Y", kColourY),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColour), int32_t(kDefaultColours),
                           vqplugin::kWrittenByDefaults),
    vqplugin::rangeFromSetting(kWordRange, 0), vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 9), // clock and 8 data channels
};
// Catches a moved row when compiling; otherwise adjustStored could read the data width from, or
// write the role count to, some other setting.
static_assert(kBt656SettingRows[kRowDataBits].bits.shift == 8 &&
                  kBt656SettingRows[kRowRoleCount].bits.place == vqplugin::SettingPlace::RoleCount,
              "the rows the dialog's hook finds");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"ITU-R BT.656 (CCIR656) Settings",
                                                 kBt656SettingRows,
                                                 int(std::size(kBt656SettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordOptions,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {6, 5, 4, 1},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Returns 0 where no code can be had or the item is UNKNOWN, else 1. The kind bits pick the name
// and the colour nibble, the lower bits give value, stream and luma index.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // Comes before the kinds: an unknown word after an interleaved EAV also carries a stream tag,
    // but shows just this text and no colour.
    if (code & kUnknown) {
        vqplugin::putValueText(text, size, "UNKNOWN");
        context->colourValid = 0;
        return 0;
    }
    const int n = dataWidth(context);
    char value[17];
    // The mask strips the kind, stream and luma bits and leaves the 8 or 10 bits of data.
    vqplugin::formatValueAscii(context->displayFlags, code & ((1u << n) - 1), context->displayRadix, n, value,
                               sizeof value);
    // Code 0x02033080 at 8 bits gives stream 3, luma index 3 and value 0x80, shown as "Ch3 CB3: "
    // and the value. Single-stream codes hold nothing in bits 12 to 22, so s is 0 and the "Ch"
    // forms are passed over.
    const unsigned s = (code >> kStreamShift) & 0xF, d = (code >> kLumaShift) & 0x7F;
    // Tested in this order; a component shows its stream and luma index, a
    // reference its stream, where the interleaved mode gives them.
    static const struct {
        uint32_t kind;
        const char* name;
        int nibble;
        bool reference;
    } kinds[] = {{kCb, "CB", kColourCb, false},   {kCr, "CR", kColourCr, false},
                 {kY, "Y", kColourY, false},      {kSav, "SAV", kColourSav, true},
                 {kEav, "EAV", kColourEav, true}, {kBlanking, "Blanking", kColourBlanking, true}};
    char out[64];
    for (const auto& k : kinds) {
        if (!(code & k.kind))
            continue;
        const char* error = (code & kCheckFailed) ? ": Error" : "";
        if (k.kind == kBlanking)
            snprintf(out, sizeof out, "Blanking");
        else if (k.reference && s)
            snprintf(out, sizeof out, "Ch%u %s(%s)%s", s, k.name, value, error);
        else if (k.reference)
            snprintf(out, sizeof out, "%s(%s)%s", k.name, value, error);
        else if (s)
            snprintf(out, sizeof out, "Ch%u %s%u: %s", s, k.name, d, value);
        else
            snprintf(out, sizeof out, "%s: %s", k.name, value);
        vqplugin::putValueText(text, size, out);
        vqplugin::setItemColours(context, colourNibble(context, k.nibble));
        return 1;
    }
    // Preamble words: no text, the first palette colour.
    text[0] = 0;
    vqplugin::setItemColours(context, 0);
    return 1;
}

void referenceText(const DecodeDataSetting* context, uint32_t code, char* text, int size) {
    const int n = dataWidth(context);
    // F sits one below the word's top bit and V two below. At 8 bits 0xB6 (10110110) has F 0 and V
    // 1, which gives "Field 1, Field blanking."; 0xC7 (11000111) gives "Field 2, elsewhere.".
    const uint32_t word = code & ((1u << n) - 1);
    char value[17];
    vqplugin::formatValueAsciiCsv(context->displayFlags, word, context->displayRadix, n, value, sizeof value);
    // After a failed check the F and V bits can't be relied on, so no field is named.
    if (code & kCheckFailed)
        snprintf(text, size_t(size), "%s: Error", value);
    else
        snprintf(text, size_t(size), "%s: Field %d%s", value, ((word >> (n - 2)) & 1) ? 2 : 1,
                 ((word >> (n - 3)) & 1) ? ", Field blanking." : ", elsewhere.");
}

} // namespace bt656
