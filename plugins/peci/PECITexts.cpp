// The PECI item labels and colours (DataConv) and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/peci/VkPECI.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace peci {

namespace {

// Labels by byte index from `first` on.
struct Labels {
    uint32_t first;
    std::initializer_list<const char*> texts;
};

// Rows are tried in order, and each covers the indexes from `first` up to, but not including,
// `first` plus its text count. For command 0xA5 the rows start at 1 and 5: index 2 gives "Index:",
// index 5 gives "Data:", and index 4 falls between them and gives null, which dataConv shows as
// the bare value.
const char* pick(uint32_t index, std::initializer_list<Labels> table) {
    for (const Labels& l : table)
        if (index >= l.first && index < l.first + l.texts.size())
            return l.texts.begin()[index - l.first];
    return nullptr;
}

const char* const kAddress8[] = {"Address[0]:", "Address[1]:", "Address[2]:", "Address[3]:",
                                 "Address[4]:", "Address[5]:", "Address[6]:", "Address[7]:"};

// Null outside 10 to 17 lets the caller go on to its own table, which leaves these eight indexes
// out.
const char* addressByte(uint32_t index) {
    return index >= 10 && index <= 17 ? kAddress8[index - 10] : nullptr;
}

} // namespace

// `command` is the field that VkPECI::message packs into bits 8-15 of a write item, so it can be
// 0xC2 for a 0xC1 message of 14 or 18 bytes. *always is set on each path and becomes true only for
// a named command byte.
const char* writeByteLabel(uint32_t command, uint32_t index, bool* always) {
    *always = false;
    // The command bytes read as the command's name with its code.
    if (index == 0) {
        const char* name = nullptr;
        switch (command) {
        case 0x01:
            name = "CMD GetTemp(";
            break;
        case 0xA1:
            name = "CMD RdPkgConfig(";
            break;
        case 0xA5:
            name = "CMD WrPkgConfig(";
            break;
        case 0xB1:
            name = "CMD RdIAMSR(";
            break;
        case 0xC1:
        case 0xC2:
            name = "CMD RdEndPointConfig(";
            break;
        case 0xC5:
            name = "CMD WrEndPointConfig(";
            break;
        case 0xF7:
            name = "CMD GetDIB(";
            break;
        default:
            // *always is still false here, so this label can be hidden by the display flag and
            // dataConv adds no closing parenthesis.
            return "Reserved:";
        }
        *always = true;
        return name;
    }
    switch (command) {
    case 0x01:
    case 0xF7:
        // VkPECI::message drops these commands when the write length is not 1, but only after the
        // items are out, so a later byte can still arrive here; it shows its value alone.
        return nullptr;
    case 0xA1:
        return pick(index, {{1, {"Host ID & Retry:", "Index:", "Parameter:"}}});
    case 0xA5:
        return pick(index, {{1, {"Host ID & Retry:", "Index:", "Parameter:"}}, {5, {"Data:"}}});
    case 0xB1:
        return pick(index, {{1, {"Host ID[7:0] & Retry[0]:", "Processor ID:", "MSR Addr:"}}});
    case 0xC1:
        return pick(
            index,
            {{1,
              {"Host ID[7:1] & Retry[0]:", "MessageType:", "EndPointID:", "RSVD:", "RSVD:", "AddressType:",
               "Segment[7:0]:", "PCI Configuration Address[7:0]:", "PCI Configuration Address[15:8]:",
               "PCI Configuration Address[23:16]:", "PCI Configuration Address[31:24]:", "Data[7:0]:",
               "Data[15:8]:", "Data[23:16]:", "Data[31:24]:"}}});
    case 0xC2:
        // A write of 14 bytes ends at index 13, "Address[3]:", and one of 18 bytes at index 17,
        // "Address[7]:"; the table below covers 1 to 9.
        if (const char* a = addressByte(index))
            return a;
        return pick(index, {{1,
                             {"Host ID[7:1] & Retry[0]:", "MessageType:", "EndPointID:", "RSVD:", "BAR#:",
                              "AddressType:", "Segment[7:0]:", "Device[7:3] & Function[2:0]:", "Bus:"}}});
    case 0xC5:
        if (const char* a = addressByte(index))
            return a;
        // The register bytes follow the eight address bytes, hence the second row from 18 to 25.
        return pick(index, {{1,
                             {"HostId[7:1] & Retry[0]:", "MessageType:", "EndPointID:", "Rsvd:", "Bar ID:",
                              "AddressType:", "Segment:", "Device[7:3]&Function[2:0]:", "Bus:"}},
                            {18,
                             {"Register Value[7:0]:", "Register Value[15:8]:", "Register Value[23:16]:",
                              "Register Value[31:24]:", "Register Value[39:32]:", "Register Value[47:40]:",
                              "Register Value[55:48]:", "Register Value[63:56]:"}}});
    default:
        return "Reserved:";
    }
}

// Read items carry the command byte itself and not the 0xC2 variant, so 0xC1 covers both layouts.
// Unlike for written bytes, an unknown command gives null and the value stands alone.
const char* readByteLabel(uint32_t command, uint32_t index) {
    switch (command) {
    case 0x01:
        return pick(index, {{0, {"Temp[7:0]:", "Temp[15:8]:"}}});
    case 0xA1:
        // Read lengths up to 9 are accepted for this command; bytes 5 to 8 then have no label.
        return pick(index, {{0, {"Completion Code:", "Data:", "Data:", "Data:", "Data:"}}});
    case 0xA5:
    case 0xC5:
        return pick(index, {{0, {"Completion Code:"}}});
    case 0xB1:
        return pick(index, {{0, {"Completion Code:", "Data:"}}});
    case 0xC1:
        return pick(index, {{0,
                             {"Completion Code:", "Data[0]:", "Data[1]:", "Data[2]:", "Data[3]:", "Data[4]:",
                              "Data[5]:", "Data[6]:", "Data[7]:"}}});
    case 0xF7:
        return pick(index, {{0,
                             {"Device Info:", "Revision Number:", "Reserved:", "Reserved:", "Reserved:",
                              "Reserved:", "Reserved:", "Reserved:"}}});
    default:
        return nullptr;
    }
}

// Unpacks the layout that VkPECI::message builds: kind in bits 28-31, byte index in bits 16-23,
// command or FCS result in bits 8-15, value in bits 0-7. For example, 0xB002A105 is write byte 2
// of command 0xA1 with value 5 and gets the label "Index:". An idle item returns 0 and gets no
// text here.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t kind = code & kKindMask;
    if (kind == kIdle)
        return 0;
    const bool labels = !(context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX);
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    // Five 4-bit colour numbers share one settings word. With kDefaultColours, 0x43208, nibble 0
    // gives 8 for sync, nibble 1 gives 0 for the address and nibble 4 gives 4 for data.
    auto nibble = [&](int n) { return int((colours >> (4 * n)) & 0xF); };
    char value[16];
    vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                               sizeof value);
    const char* label = nullptr;
    bool always = false;
    const char* after = "";
    int colour = 0;
    bool withValue = true;
    switch (kind) {
    case kSync:
        label = "SYNC";
        withValue = false;
        colour = nibble(kColourSync);
        break;
    case kAddress:
        label = "ADDR:";
        colour = nibble(kColourAddress);
        break;
    case kWriteLength:
        label = "WrLenL:";
        colour = nibble(kColourLength);
        break;
    case kReadLength:
        label = "RdLen:";
        colour = nibble(kColourLength);
        break;
    case kPingFcs:
    case kWriteFcs:
    case kReadFcs:
        label = kind == kPingFcs ? "CMD Ping and FCS:" : "FCS:";
        colour = nibble(kColourFcs);
        // The field is 1 when the CRC remainder came out as 0. A failed check overrides the chosen
        // FCS colour, and because `after` does not depend on the label flag, "(Error)" shows with
        // short labels too.
        if (((code >> 8) & 0xFF) == 0) {
            after = "(Error)";
            colour = 14;
        }
        break;
    case kWriteByte: {
        const uint32_t index = (code >> 16) & 0xFF;
        label = writeByteLabel((code >> 8) & 0xFF, index, &always);
        // A named command byte closes its parenthesis.
        if (index == 0 && always)
            after = ")";
        colour = nibble(kColourData);
        break;
    }
    case kReadByte:
        label = readByteLabel((code >> 8) & 0xFF, (code >> 16) & 0xFF);
        colour = nibble(kColourData);
        break;
    default:
        vqplugin::setItemColours(context, 0);
        return 1;
    }
    // A null label and a hidden one both print as nothing; only a named command byte keeps its
    // label when the display flag hides the others. With labels hidden, a sync item therefore has
    // an empty text.
    snprintf(text, size_t(size), "%s%s%s", label && (labels || always) ? label : "", withValue ? value : "",
             after);
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

const vqplugin::SettingChoice kPeciReportModes[] = {{"Normal", "normal"}, {"Advance", "advance"}};
// The defaults set the flags to the valid bit alone and clear word 2; the
// dialog adds the valid bit to the flags.
const vqplugin::Setting kPeciSettingRows[] = {
    vqplugin::channelSetting("channel", "Data", 0),
    vqplugin::radioSetting("Report mode", vqplugin::wordBits(kWordOption, 8, 1), 0, kPeciReportModes, 2),
    vqplugin::checkSetting("noSync", "Do not detect SYNC frame", vqplugin::wordBits(kWordOption, 9, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("noSyncCompare", "Do not compare SYNC packets",
                           vqplugin::wordBits(kWordOption, 10, 1), false, vqplugin::SettingSlot::Left),
    vqplugin::colourSetting("colourSync", "Sync", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour, 1, kDefaultColours),
    vqplugin::colourSetting("colourLength", "WL / RL", kWordColour, 2, kDefaultColours),
    vqplugin::colourSetting("colourFcs", "FCS", kWordColour, 3, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, 4, kDefaultColours),
    vqplugin::rangeFromSetting(kWordOption, 0),
    vqplugin::rangeToSetting(kWordOption, 4),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(2), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};
// The rows above give their option bits as the literals 8, 9 and 10, while the masks are defined
// in the header; moving a bit means changing the row, the mask and this check together.
static_assert(kOptionAdvanceReport == 1u << 8 && kOptionNoSync == 1u << 9 && kOptionNoSyncCompare == 1u << 10,
              "the option bits");

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this translation unit. The values are positional and must keep the order
// of the members of SettingsDeclaration.
const vqplugin::SettingsDeclaration kSettings = {"PECI Settings",
                                                 kPeciSettingRows,
                                                 int(std::size(kPeciSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordOption | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {8, 0, 2, 3},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace peci
