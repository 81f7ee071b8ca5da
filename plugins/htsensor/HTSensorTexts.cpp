// The sensor's item texts, channel name, report columns and column widths.
#include "plugins/htsensor/VkHTSensor.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace htsensor {

using namespace vqplugin;

namespace {
// Zeros until the first decode with items.
uint32_t g_htWidths[kWidthSlots] = {};
// Eight widths for a table of kWidthSlots (16) entries; the copy below leaves the remaining slots
// at zero.
const uint32_t kHtWidths[] = {150, 200, 120, 150, 150, 100, 100, 100};
const char* const kHtColumns[] = {"Humidity(RH)", "Temperature", "Checksum"};
// Indexed by unitOf, whose two bits allow 3, hence the empty fourth entry.
const char* const kHtUnitSuffix[] = {" (degC)", " (degF)", " (K)", ""};

// Picks the nibble numbered by Colour: with kDefaultColours 0x00D90B15, Echo (4) shifts by 16 and
// gives 9. The top byte of the same word holds the From and To choices of the range.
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
    // The top byte alone identifies the item, because walk() puts at most 16 bits of value under
    // the code. So 0xD00000FF in tenths and Celsius reads "Temperature: 25.50 (degC)".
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
        // Errors use a fixed colour, outside the six nibbles the user can choose.
        colour = kErrorPalette;
        break;
    case 0x70:
        snprintf(text, room, "Time Range Error");
        colour = kErrorPalette;
        break;
    // The separators (0xB0) end here: they have no text, and clearing colourValid withdraws the
    // colour as well.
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
    // On a missing context or an unusable buffer nothing is written and 0 is returned.
    if (!context || !text || size <= 0)
        return 0;
    // The captured channel's number comes first, so role 0 on channel 5 reads "5 DATA".
    snprintf(text, size_t(size), "%d %s", context->roleChannels[0], "DATA");
    return 1;
}

// The index is the model number kept in bits 4 to 7 of the options word. Entries 0 to 3 must stay
// in the order of kHtModels in VkHTSensor.cpp, and "Custom" must stay at kCustomModel.
const SettingChoice kModelChoices[kCustomModel + 1] = {
    {"AM2120", nullptr}, {"AM2320", nullptr}, {"CHTA30", nullptr}, {"DHT11", nullptr}, {"Custom", nullptr}};

namespace {

// decode() divides the stored number by 100, so an entry's index has to equal its label: entry 10
// means windows widened by 10 percent at both ends.
const SettingChoice kHtTolerances[] = {
    {"0", nullptr},  {"1", nullptr},  {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},
    {"6", nullptr},  {"7", nullptr},  {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr},
    {"12", nullptr}, {"13", nullptr}, {"14", nullptr}, {"15", nullptr}, {"16", nullptr}, {"17", nullptr},
    {"18", nullptr}, {"19", nullptr}, {"20", nullptr}};
// The order is that of the unit cases in temperatureValue() and of both suffix tables: 0 Celsius,
// 1 Fahrenheit, 2 Kelvin.
const SettingChoice kHtUnits[] = {
    {"Celsius(\u00B0C)", nullptr}, {"Fahrenheit(\u00B0F)", nullptr}, {"Kelvin(K)", nullptr}};
// Entry 0 reads the two bytes as one number of tenths, entry 1 as whole units and hundredths:
// 0x0205 is 51.7 by the first and 2.05 by the second.
const SettingChoice kHtCalculations[] = {{"(High  Low) / 10", nullptr}, {"High . Low", nullptr}};

// Every field is the dialog's: the decode writes the defaults until OK.
constexpr Setting htDialog(Setting s) {
    return writtenBy(s, kWrittenByDialog);
}
constexpr Setting htColourSetting(const char* name, const char* label, int nibble) {
    // `nibble` must equal the item's value in the Colour enum, since htColour() finds the colour
    // again by that number.
    return htDialog(colourSetting(name, label, kWordColours, nibble, kDefaultColours));
}

// The order is fixed twice over: SettingIndex numbers the first thirteen rows and kHtPlaces runs
// parallel to all of them. The rows on kWordOptions together fill the word: unit in bits 0 and 1,
// calculation 2, a zero 3, model 4 to 7, channel copy 8 to 15, tolerance 16 to 23, valid mark 24
// to 31. A new field there would have to take bits from one of these.
const Setting kHtSettingRows[] = {
    htDialog(asChannelList(channelSetting("list2123", "Data", 0, 0))),
    htColourSetting("colour2103", "Humidity", 0),
    htColourSetting("colour2133", "Temperature", 1),
    htColourSetting("colour2106", "Check Digits", 2),
    htColourSetting("colour13000", "Start", 3),
    htColourSetting("colour13004", "Echo", 4),
    htColourSetting("colour13016", "End", 5),
    htDialog(choiceSetting("list2108", "Model:", wordBits(kWordOptions, 4, 4), 0, kModelChoices,
                           kCustomModel + 1)),
    htDialog(choiceSetting("list2090", "Tolerance:", wordBits(kWordOptions, 16, 8), 0, kHtTolerances, 21)),
    htDialog(choiceSetting("list2107", "Display:", wordBits(kWordOptions, 0, 2), 0, kHtUnits, 3)),
    htDialog(
        choiceSetting("list2118", "Calculate Type:", wordBits(kWordOptions, 2, 1), 0, kHtCalculations, 2)),
    htDialog(rangeFromSetting(kWordColours, 24, "From", "list4006")),
    htDialog(rangeToSetting(kWordColours, 28, "To", nullptr, "list4007")),
    htDialog(copySetting(kSetChannel, wordBits(kWordOptions, 8, 8))),
    fixedSetting(wordBits(kWordOptions, 3, 1), 0, kWrittenByDialog),
    fixedSetting(wordBits(kWordOptions, 24, 8), 1, kWrittenByDialog), // valid
    fixedSetting(flagBits(0, 16), 0x2001, kWrittenByDialog),
    fixedSetting(roleCountBits(), 1, kWrittenByDialog),
    // The colours a record without settings gets when the dialog opens.
    fixedSetting(wordBits(kWordColours), int32_t(kDefaultColours), kWrittenByHook),
};

// `box` indexes kHtBoxes; -1 goes with the rows that have no control, the copied and the fixed
// ones.
constexpr SettingBoxPlace htAt(int box, int row, int cell, const char* captionName = nullptr,
                               uint16_t flags = 0) {
    SettingBoxPlace p{int8_t(box), 0, captionName, nullptr, flags};
    p.row = int8_t(row);
    p.cell = int8_t(cell);
    return p;
}
// For the last row only, the default colours: they are stored when the dialog opens, while the
// other rows wait for OK.
constexpr SettingBoxPlace htOpenPlace() {
    SettingBoxPlace p = htAt(-1, 0, 0);
    p.storedAtOpen = true;
    return p;
}
// Entry i places row i of kHtSettingRows, so a row inserted there needs its place at the same
// index here.
const SettingBoxPlace kHtPlaces[] = {
    htAt(0, 0, 0, "label7002"),
    htAt(1, 0, 0),
    htAt(1, 1, 0),
    htAt(1, 2, 0),
    htAt(1, 0, 2),
    htAt(1, 1, 2),
    htAt(1, 2, 2),
    htAt(2, 0, 0),
    htAt(2, 0, 2, nullptr, kBoxKeepOnDefault), // Default keeps the tolerance
    htAt(2, 2, 0),
    htAt(2, 2, 2),
    htAt(3, 0, 0, nullptr, kBoxCaptionAbove),
    htAt(3, 0, 1, nullptr, kBoxCaptionAbove),
    htAt(-1, 0, 0),
    htAt(-1, 0, 0),
    htAt(-1, 0, 0),
    htAt(-1, 0, 0),
    htAt(-1, 0, 0),
    htOpenPlace(),
};
// Compares the lengths only; two entries swapped in one table would still compile and put controls
// in the wrong place.
static_assert(std::size(kHtPlaces) == std::size(kHtSettingRows), "one place a row");

constexpr SettingBox htSection(const char* title, int column, int captionId, const char* heading = nullptr,
                               const char* innerBox = nullptr) {
    SettingBox b{title, nullptr, column, heading};
    b.captionId = captionId;
    b.innerBox = innerBox;
    return b;
}
// The position in this array is the box number used in kHtPlaces. The last two boxes share column
// 2.
const SettingBox kHtBoxes[] = {
    htSection("Channel", 0, 4017, nullptr, "Channel"),
    htSection("Color", 1, 4018),
    {"Chip setting", nullptr, 2, nullptr},
    htSection("Range", 2, 4019, "Decode Range"),
};

SettingBoxLayout htLayout() {
    SettingBoxLayout l{kHtBoxes, int(std::size(kHtBoxes)), kHtPlaces, false, "", 12};
    l.blankUnknownChoices = true;
    l.showUnstored = true;
    return l;
}

} // namespace

// A record counts as set when bit 24 of the options word is 1, the bit decode() tests as
// kSettingsValid. Both have to agree, or the dialog and the decoder would disagree on whether the
// defaults apply.
const SettingsDeclaration kSettings = {"HTSensor Settings",
                                       kHtSettingRows,
                                       int(std::size(kHtSettingRows)),
                                       0xFFFF,
                                       0,
                                       0,
                                       wordBits(kWordOptions, 24, 1),
                                       1,
                                       {0, 1, 2, 3},
                                       nullptr};
const SettingBoxLayout kSettingsLayout = htLayout();

// Works from the declared rows, which do not include the window words 2 to 9; writeDefaultWords()
// is the one that fills those too.
void writeDefaults(DecodeDataSetting* context) {
    writeDeclaredDefaults(kSettings, context);
}

} // namespace htsensor
