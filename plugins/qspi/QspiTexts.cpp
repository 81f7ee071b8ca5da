// The QSPI plug-in's texts, channel names, defaults and column widths.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/qspi/VkQSPI.h"
#include "plugins/qspi/QspiFormat.h"

#include <cstdio>
#include <memory>
#include <cstring>

namespace qspi {

namespace {

const char* const kRoleNames[10] = {"CS", "CLK", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};

// Longest list: sixteen data columns, two before them and two after, and the 0.
constexpr int kWidthSlots = 21;
// One table shared by the whole plug-in: columnWidthTable hands out its address and
// installColumnWidths rewrites it in place, so a pointer taken earlier shows the widths of the
// latest layout.
uint32_t g_widths[kWidthSlots];

// Item 0 is the command, 1 the address and 2 the data, four bits apiece: 0x452 gives 5 for item 1.
int colourOf(const DecodeDataSetting* context, int item) {
    return int((uint32_t(context->settingWords[kColourWord]) >> (4 * item)) & 0xF);
}

// A group of item codes as DataConv may receive it: {count, code 1, ...}.
constexpr int32_t kGroupLimit = 1024;

// The text of kinds 0xB..0xE; the palette index, -1 for no text (result 0).
int standardText(const DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    const uint32_t mode = decodeMode(optionWord(context));
    int colour;
    switch (code >> 28) {
    case kKindDisplay:
    case kKindCommand:
        if (mode == kData)
            return -1;
        colour = colourOf(context, 0);
        break;
    case kKindAddress:
        if (mode != kCmdAddr)
            return -1;
        colour = colourOf(context, 1);
        break;
    case kKindData:
        colour = colourOf(context, 2);
        break;
    default:
        // Codes outside kinds 0xB to 0xE land here, and dataConv shows them as Idle. The -1 above
        // means instead that the mode hides this item.
        return -2;
    }
    snprintf(text, size_t(size), "%02X", code & 0xFF);
    return colour;
}

} // namespace

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaultsKeepingFlags(kSettings, context);
    // The built-in block fills words 3 to 31 and only those are copied, so the declared defaults
    // written to words 0 to 2 stay as they are.
    uint32_t words[kWordCount];
    writeBuiltInBlock(words);
    for (int i = kBlockMagicWord; i < kWordCount; ++i)
        context->settingWords[i] = int32_t(words[i]);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    // Two hex digits and the NUL need three characters.
    if (!context || !text || size < 3)
        return 0;
    text[0] = 0;
    context->colourValid = 24;
    const int32_t* group = nullptr;
    int32_t count = 1;
    uint32_t code = uint32_t(argument);
    // With this flag the argument is an address and not a code: it points to a count followed by
    // that many codes. The count is checked before a code is read from the group.
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        group = reinterpret_cast<const int32_t*>(uintptr_t(argument));
        if (!group || group[0] < 1 || group[0] > kGroupLimit)
            return 0;
        count = group[0];
        code = uint32_t(group[1]);
    }
    const auto idle = [&] {
        context->colourValid = 0;
        snprintf(text, size_t(size), "Idle");
        return 0;
    };
    int colour;
    if (optionWord(context) & kUserDefineFormat) {
        if (code >> 28 == kKindIdle)
            return idle();
        int n = snprintf(text, size_t(size), "%02X", code & 0xFF);
        for (int32_t i = 1; group && i < count; ++i) {
            const uint32_t next = uint32_t(group[1 + i]);
            // The run stops at the first code of another stage or when a space, two digits and the
            // NUL no longer fit. A size of 8 takes two bytes: the text is then 5 long, and 5 + 3
            // reaches 8.
            if (next >> 28 != code >> 28 || n + 3 >= size)
                break;
            n += snprintf(text + n, size_t(size - n), " %02X", next & 0xFF);
        }
        // The user decode stores the stage's palette index in these bits, so the colour word is
        // not consulted.
        colour = int((code >> 20) & 0xF);
    } else {
        colour = standardText(context, code, text, size);
        if (colour == -2)
            return idle();
        if (colour < 0)
            return 0;
    }
    context->backColour = vqplugin::backgroundColour(colour);
    context->textColour = vqplugin::textColour(colour);
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    const bool useCS = (optionWord(context) & kUseCS) != 0;
    // Without CS the roles move down by one, so role 0 is CLK and role 8 is D7. Role 9 then gives
    // name 10 and is refused.
    const int name = useCS ? role : role + 1;
    if (role < 0 || name < 0 || name > 9)
        return 0;
    const int n = snprintf(text, size_t(size), "%d %s", context->roleChannels[role], kRoleNames[name]);
    // A name that doesn't fit is cleared and reported as failure, not handed over cut short.
    if (n < 0 || n >= size) {
        text[0] = 0;
        return 0;
    }
    return 1;
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size < 7)
        return 0;
    if (optionWord(context) & kUserDefineFormat) {
        std::unique_ptr<FormatTables> t(new FormatTables);
        if (!loadFormat(context, t.get())) {
            snprintf(text, size_t(size), "Clock,");
            return 1;
        }
        const char* labels[kMaxStages];
        const int stages = t->stageCount < kMaxStages ? t->stageCount : kMaxStages;
        for (int s = 0; s < stages; ++s)
            labels[s] = t->stageLabels[s];
        return vqplugin::writeColumnText(text, size, labels, stages) ? 1 : 0;
    }
    static const char* const kData16[16] = {"D0", "D1", "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
                                            "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15"};
    const uint32_t options = optionWord(context);
    const uint32_t mode = decodeMode(options);
    // The order and count have to match the columns that writeStandardReport declares, at most 2 +
    // 16 + 2 names.
    const char* names[20];
    int count = 0;
    if (mode == kCmdAddr || mode == kCmd)
        names[count++] = "Command";
    if (mode == kCmdAddr)
        names[count++] = "Address";
    const int data = (options & kSixteenColumns) ? 16 : 8;
    for (int i = 0; i < data; ++i)
        names[count++] = kData16[i];
    names[count++] = "ASCII";
    names[count++] = "Information";
    return vqplugin::writeColumnText(text, size, names, count) ? 1 : 0;
}

uint32_t* columnWidthTable() {
    return g_widths;
}

void installColumnWidths(const DecodeDataSetting* context) {
    const uint32_t options = optionWord(context);
    uint32_t w[kWidthSlots];
    int n = 0;
    if (options & kUserDefineFormat) {
        // Sixteen stage columns, the two after them and the three entries after the branch fill
        // the 21 slots, as does the widest standard layout. Another column needs a larger
        // kWidthSlots.
        for (int i = 0; i < 16; ++i)
            w[n++] = 80;
        w[n++] = 40;
        w[n++] = 40;
    } else {
        const uint32_t mode = decodeMode(options);
        if (mode == kCmdAddr || mode == kCmd)
            w[n++] = 100;
        if (mode == kCmdAddr)
            w[n++] = 100;
        for (int i = 0, data = (options & kSixteenColumns) ? 16 : 8; i < data; ++i)
            w[n++] = 40;
    }
    w[n++] = 120;
    w[n++] = 150;
    w[n++] = 0;
    // One table for every layout: a shorter one overwrites the front and ends with its own 0.
    for (int i = 0; i < n; ++i)
        g_widths[i] = w[i];
}

} // namespace qspi
