// The accelerometer's item texts, channel names, report columns, column
// widths and defaults.
#include "plugins/accmeter/CGSensorDecoder.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "plugins/accmeter/AccChipTable.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace accmeter {

namespace {
// Eleven widths and a closing 0. Both sets need the same length, because fillColumnWidths copies
// by the size of the plain one.
const uint32_t kAccPlainWidths[] = {100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 0};
const uint32_t kAccAdvancedWidths[] = {50, 50, 200, 70, 70, 70, 70, 70, 70, 70, 70, 0};
static_assert(sizeof kAccPlainWidths == sizeof kAccAdvancedWidths, "same column count");
// The working copy, shared by all decoders and filled with the plain set at the start.
uint32_t g_accWidths[kWidthSlots] = {100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 0};

// The position of a name is its column number in the report. The cells in writeReportRows are set
// by index, so a name moved here would stand over the wrong data. The null ends the list for loops
// that have no count.
const char* const kAccPlainColumns[] = {"R/W", "M/S", "Address", "D0", "D1", "D2",
                                        "D3",  "D4",  "D5",      "D6", "D7", nullptr};
const char* const kAccAdvancedColumns[] = {"R/W",    "M/S",    "Address", "Data",   "Acc. X", "Acc. Y",
                                           "Acc. Z", "Avr. X", "Avr. Y",  "Avr. Z", nullptr};
const char* const kAccRoleNames[] = {"CS", "CLK", "SDI", "SDO"};
constexpr int kAccIdlePalette = 15;

} // namespace

// The ASCII radix is replaced by hex. Bits above the low eight are dropped, which lets
// dataConvText pass a whole data value. registerCell uses the returned length to place its closing
// bracket.
int formatByte(const DecodeDataSetting* context, uint32_t value, char* text, int size) {
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    return vqplugin::formatValue(context->displayFlags, value & 0xFF, radix, 8, text, size,
                                 vqplugin::asciiNameTable());
}

// Hands out the table itself, so a later fillColumnWidths changes what the caller sees through the
// pointer.
uint32_t* columnWidthTable() {
    return g_accWidths;
}

void fillColumnWidths(bool advanced) {
    memcpy(g_accWidths, advanced ? kAccAdvancedWidths : kAccPlainWidths, sizeof kAccPlainWidths);
}

// Looks at the mode word alone. The advanced list holds the averages' names in either case, and
// callers cut it to seven names when averaging is off.
const char* const* reportColumns(const DecodeDataSetting* context) {
    const bool advanced = uint32_t(context->settingWords[kWordMode]) & kModeAdvanced;
    return advanced ? kAccAdvancedColumns : kAccPlainColumns;
}

// With size 12, "clock" takes 5 characters and "R/W" needs 10 bytes with its comma and the zero,
// so it fits; "M/S" would need 14, and the text ends as "clock,R/W".
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool average = context->settingsFlags & kFlagAverage;
    const char* const* names = reportColumns(context);
    // The same cut as in writeReport. Change both together, or this text and the report's header
    // will list different columns.
    const int count = names == kAccAdvancedColumns && !average ? 7 : -1;
    // Whole names only: stop before one that would not fit with its comma and the zero.
    int n = snprintf(text, size_t(size), "%s", "clock");
    // With a size of 5 or less even "clock" was cut, so the text is emptied; the call still
    // returns 1.
    if (n >= size) {
        text[0] = 0;
        return 1;
    }
    for (int i = 0; names[i] && (count < 0 || i < count); ++i) {
        const int len = int(strlen(names[i]));
        if (n + 1 + len + 1 > size)
            break;
        text[n] = ',';
        // The extra byte is the name's own zero, which keeps the text ended after each name.
        memcpy(text + n + 1, names[i], size_t(len) + 1);
        n += 1 + len;
    }
    return 1;
}

int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    char label[64];
    // A role outside 0 to 3 does not index the arrays: it gets the label of channel 0 and an empty
    // role name.
    const int channel = role >= 0 && role < 4 ? context->roleChannels[role] : 0;
    vqplugin::channelLabel(context->displayFlags, channel, label, int(sizeof label));
    snprintf(text, size_t(size), "%s %s", label, role >= 0 && role < 4 ? kAccRoleNames[role] : "");
    return 1;
}

// Returns the palette entry for the item. The caller has to check context, text and size first.
// idle stays true without the code list flag, with an empty list and for kGsEnd; an unknown kind
// clears it but has no text either.
int32_t dataConvText(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size, bool* idle) {
    text[0] = 0;
    *idle = true;
    int index = kAccIdlePalette;
    char buffer[64] = "";
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        // The argument is taken as a pointer only under this display flag.
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        if (list && list->count >= 1) {
            const uint32_t kind = list->codes[0];
            // A list that holds just the kind is read as if its value were 0.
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

// Sets the colours for idle items as well, with the idle palette entry, and then returns 0, the
// same result as for unusable arguments.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    bool idle = true;
    const int index = dataConvText(context, argument, text, size, &idle);
    vqplugin::setItemColours(context, index);
    return idle ? 0 : 1;
}

namespace {

using namespace vqplugin;

// The entry of the shown model's full-scale list that the stored range
// index selects: the index less the unused values before it.
int32_t accShownFullScale(const DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    const AccChipModel* m = chipModel(chipOf(mode));
    // A mode word that selects no known model is shown with the ranges of the first one.
    if (!m)
        m = chipModel(0);
    // A zero in the list is a range the model does not have. With 2, 0, 4, 8 and a range index of
    // 2, the values 2 and 0 are passed but only one counts, so entry 1 is shown, which is the 4.
    int32_t entry = 0;
    for (int i = 0; i < rangeOf(mode) && i < m->fullScaleCount; ++i)
        entry += m->fullScaleList[i] != 0;
    return entry;
}

const SettingChoice kAccCsLevels[] = {{"Active Low", nullptr}, {"Active High", nullptr}};
const SettingChoice kAccEdges[] = {{"Rising", nullptr}, {"Falling", nullptr}};
// The item count 7 is repeated as a literal in the setting rows, so a longer or shorter list needs
// the number changed there too.
const SettingChoice kAccFromItems[] = {
    {"Buffer Head", nullptr}, {"Cursor Trigger (T)", nullptr}, {"Cursor A", nullptr}, {"Cursor B", nullptr},
    {"Cursor C", nullptr},    {"Cursor D", nullptr},           {"Cursor E", nullptr}};
const SettingChoice kAccToItems[] = {
    {"Buffer Tail", nullptr}, {"Cursor Trigger (T)", nullptr}, {"Cursor A", nullptr}, {"Cursor B", nullptr},
    {"Cursor C", nullptr},    {"Cursor D", nullptr},           {"Cursor E", nullptr}};

// The Default button's values where they differ from DefaultSettings'.
constexpr Setting accDialogDefault(Setting s) {
    return writtenBy(s, kWrittenByDialog);
}
// Makes a check box for one bit of the mode word. The bits used below, 3 to 7, lie between the
// edge choices at 0 to 2 and the range index at 8.
constexpr Setting accModeCheck(const char* name, const char* label, int bit, bool byDefault) {
    return accDialogDefault(checkSetting(name, label, wordBits(kWordMode, bit, 1), byDefault));
}

// Matched with kAccPlaces by position, and kAccPlot and kAccAdvanced are positions in it, so
// inserting or moving a row means changing those as well. The two N entries are stored at bits 8
// and 16 of the range word, where writeReportRows reads m_nMinus and m_nPlus.
const Setting kAccSettingRows[] = {
    channelSetting("spin301", "CS", 0, 0),
    channelSetting("spin302", "CLK", 1, 1),
    channelSetting("spin303", "SDI", 2, 2),
    channelSetting("spin304", "SDO", 3, 3),
    choiceSetting("list4006", "CS", wordBits(kWordMode, 0, 1), 0, kAccCsLevels, 2),
    choiceSetting("list4007", "SDI", wordBits(kWordMode, 1, 1), 0, kAccEdges, 2),
    choiceSetting("list4008", "SDO", wordBits(kWordMode, 2, 1), 0, kAccEdges, 2),
    choiceSetting("list4009", "Model", wordBits(kWordMode, 12, 8), 0, nullptr, 0), // the chip table's names
    readBy(choiceSetting("list4010", "Initial Full-Scale ", wordBits(kWordMode, 8, 4), 0, nullptr, 0),
           accShownFullScale),
    accModeCheck("check4014", "Plot: Time (X) - Data (Y)", 6, false),
    accModeCheck("check4011", "X", 3, true),
    accModeCheck("check4012", "Y", 4, true),
    accModeCheck("check4013", "Z", 5, true),
    accModeCheck("check4015", "Advanced Decode", 7, true),
    checkSetting("check4016", "Calculate Average:", flagBits(5), false),
    accDialogDefault(numberSetting("edit4017", "(N -", wordBits(kWordRange, 8, 8), 1, 0, 255, nullptr)),
    accDialogDefault(numberSetting("edit4018", ") to (N +", wordBits(kWordRange, 16, 8), 1, 0, 255, nullptr)),
    accDialogDefault(colourSetting("colour203", "R/W", kWordColours, 0, 0x4321)),
    accDialogDefault(colourSetting("colour204", "M/S", kWordColours, 1, 0x4321)),
    accDialogDefault(colourSetting("colour201", "Address", kWordColours, 2, 0x4321)),
    accDialogDefault(colourSetting("colour202", "Data", kWordColours, 3, 0x4321)),
    rangeItems(rangeFromSetting(kWordRange, 0, "From", "list101"), kAccFromItems, 7),
    rangeItems(rangeToSetting(kWordRange, 4, "To", nullptr, "list102"), kAccToItems, 7),
    // DefaultSettings: the flags anew, four roles, its own colours beside
    // the colour word's upper half; OK clears that half.
    fixedSetting(flagBits(0, 16), 0, kWrittenByDefaults),
    fixedSetting(roleCountBits(), 4, kWrittenByDefaults),
    fixedSetting(wordBits(kWordColours, 0, 16), 0x5432, kWrittenByDefaults),
    fixedSetting(wordBits(kWordColours, 16, 16), 0, kWrittenByDialog),
};

// Reads an N entry: empty is 0, else a number that fits the report's byte.
bool accReadWindow(const char* text, int32_t* value) {
    while (*text == ' ')
        ++text;
    int32_t v = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        v = v * 10 + (*text - '0');
        // Tested at each digit, so v cannot grow past 2559 and a long entry cannot overflow it:
        // "300" is refused at its third digit.
        if (v > 255)
            return false;
    }
    while (*text == ' ')
        ++text;
    // Something besides digits and outer spaces is left, as in "1 2" or "-1". A refused entry
    // leaves *value as it was.
    if (*text)
        return false;
    *value = digits ? v : 0;
    return true;
}

// box is an index into kAccBoxes, or -1 for a row without a place in the dialog. enabledBy is the
// index of the controlling row plus one, so that 0 can stand for none.
constexpr SettingBoxPlace accAt(int box, int row, int cell, uint16_t flags = 0, int enabledBy = 0) {
    SettingBoxPlace p{int8_t(box), 0, nullptr, nullptr, flags};
    p.row = int8_t(row);
    p.cell = int8_t(cell);
    p.enabledBy = int8_t(enabledBy);
    return p;
}
constexpr SettingBoxPlace accChannelAt(int row, const char* text) {
    SettingBoxPlace p = accAt(1, row, 0, kBoxTrimmedChannelText);
    p.channelTextName = text;
    return p;
}
// Both N entries share box 3, row 2 with the average check box; the parser refuses a number that
// would not fit the eight bits it is stored in.
constexpr SettingBoxPlace accWindowAt(int cell, const char* caption) {
    SettingBoxPlace p = accAt(3, 2, cell);
    p.captionName = caption;
    p.parse = accReadWindow;
    return p;
}
// Row indices in kAccSettingRows: the X, Y and Z boxes depend on the plot check at 9, the average
// check on advanced decode at 13.
constexpr int kAccPlot = 9, kAccAdvanced = 13;
// The last four places belong to the fixedSetting rows. They show nothing but have to be there to
// keep the two tables the same length.
const SettingBoxPlace kAccPlaces[] = {
    accChannelAt(0, "label4002"),
    accChannelAt(1, "label4003"),
    accChannelAt(2, "label4004"),
    accChannelAt(3, "label4005"),
    accAt(2, 0, 0),
    accAt(2, 1, 0),
    accAt(2, 2, 0),
    accAt(0, 1, 0),
    accAt(0, 1, 2),
    accAt(3, 0, 0),
    accAt(3, 0, 1, 0, 1 + kAccPlot),
    accAt(3, 0, 2, 0, 1 + kAccPlot),
    accAt(3, 0, 3, 0, 1 + kAccPlot),
    accAt(3, 1, 0),
    accAt(3, 2, 0, 0, 1 + kAccAdvanced),
    accWindowAt(1, "label4019"),
    accWindowAt(3, "label4020"),
    accAt(4, 0, 0),
    accAt(4, 0, 2),
    accAt(4, 1, 0),
    accAt(4, 1, 2),
    accAt(5, 0, 0, kBoxCaptionAbove),
    accAt(5, 0, 1, kBoxCaptionAbove),
    accAt(-1, 0, 0),
    accAt(-1, 0, 0),
    accAt(-1, 0, 0),
    accAt(-1, 0, 0),
};
// Catches a missing or extra place when compiling, but not two places in the wrong order.
static_assert(std::size(kAccPlaces) == std::size(kAccSettingRows), "one place a row");

constexpr SettingBox accSection(const char* title, int captionId, const char* heading = nullptr) {
    SettingBox b{title, nullptr, 2, heading};
    b.captionId = captionId;
    return b;
}
// Nests the group in box 0, so the parameter section has to stay first in kAccBoxes.
constexpr SettingBox accGroup(const char* title, int row, int cell, int span) {
    SettingBox b{title, nullptr, 2, nullptr};
    b.inBox = 0;
    b.row = row;
    b.cell = cell;
    b.span = span;
    return b;
}
// The order gives the box numbers used in kAccPlaces: 1 channels, 2 edges, 3 display, 4 colours, 5
// range. A new box is best added at the end, since one in between shifts the numbers after it.
const SettingBox kAccBoxes[] = {
    accSection("Parameter Settings", 401),
    accGroup("Channel Settings", 0, 0, 2),
    accGroup("Edge Select", 0, 2, 2),
    accGroup("Display Settings", 2, 0, 5),
    accSection("Color", 403),
    accSection("Range", 405, "Decode Range"),
};

constexpr SettingBoxLayout accLayout() {
    SettingBoxLayout l{kAccBoxes, int(std::size(kAccBoxes)), kAccPlaces, false, "", 12};
    l.stacked = true;
    l.sectionRules = true;
    return l;
}

} // namespace

const SettingsDeclaration kSettings = {"AccMeter Settings",
                                       kAccSettingRows,
                                       int(std::size(kAccSettingRows)),
                                       0xFFFF, // OK keeps the other flags
                                       kFlagSettingsValid,
                                       1u << kWordRange | 1u << kWordMode,
                                       flagBits(4),
                                       1,
                                       {0, 1, 2, 3},
                                       nullptr};
const SettingBoxLayout kSettingsLayout = accLayout();

// Works from the same declaration as kSettings gives for the dialog, so a default is changed in
// kAccSettingRows, not here.
void writeDefaults(DecodeDataSetting* context) {
    writeDeclaredDefaults(kSettings, context);
}

} // namespace accmeter

// Tests the same mode bit as reportColumns, so that widths and names belong to the same shape.
// After the mode word changes, the table keeps the former widths until this runs again.
void CGSensorDecoder::updateColumnWidths(DecodeDataSetting* context) {
    accmeter::fillColumnWidths(uint32_t(context->settingWords[accmeter::kWordMode]) &
                               accmeter::kModeAdvanced);
}
