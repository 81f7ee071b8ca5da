// What the user sees of the CEC items: names, item texts and colours, the
// report's column header and widths, the channel name and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <iterator>

#include <cstdio>
#include <cstring>

namespace cec {

namespace {

// Indexed by the logical address itself, so the order is fixed and all 16 entries must stay.
const char* const kAddressNames[16] = {"TV (0)",
                                       "Recording Device 1 (1)",
                                       "Recording Device 2 (2)",
                                       "STB1 (3)",
                                       "DVD1 (4)",
                                       "Audio System (5)",
                                       "STB2 (6)",
                                       "STB3 (7)",
                                       "DVD2 (8)",
                                       "Recording Device 3 (9)",
                                       "Reserved (10)",
                                       "Reserved (11)",
                                       "Reserved (12)",
                                       "Reserved (13)",
                                       "Free Use (14)",
                                       "Broadcast (15)"};

struct CecOpcodeName {
    uint8_t code;
    const char* name;
};
// The order is free, because opcodeName places each entry by its code. If a code were listed
// twice, the later name would win.
const CecOpcodeName kOpcodes[] = {
    {0x04, "Image View On"},
    {0x05, "Tuner Step Increment"},
    {0x06, "Tuner Step Decrement"},
    {0x07, "Tuner Device Status"},
    {0x08, "Give Tuner Device Status"},
    {0x09, "Record On"},
    {0x0A, "Record Status"},
    {0x0B, "Record Off"},
    {0x0D, "Text View On"},
    {0x0F, "Record TV Screen"},
    {0x1A, "Give Deck Status"},
    {0x1B, "Deck Status"},
    {0x32, "Set Menu Language"},
    {0x36, "Standby"},
    {0x41, "Play"},
    {0x42, "Deck Control"},
    {0x44, "User Control Pressed"},
    {0x45, "User Control Released"},
    {0x46, "Give OSD Name"},
    {0x47, "Set OSD Name"},
    {0x64, "Set OSD String"},
    {0x80, "Routing Change"},
    {0x81, "Routing Information"},
    {0x82, "Active Source"},
    {0x83, "Give Physical Address"},
    {0x84, "Report Physical Address"},
    {0x85, "Request Active Source"},
    {0x86, "Set Stream Path"},
    {0x87, "Device Vendor ID"},
    {0x89, "Vendor Command"},
    {0x8A, "Vendor Remote Button Down"},
    {0x8B, "Vendor Remote Button Up"},
    {0x8C, "Give Device Vendor ID"},
    {0x8D, "Menu Request"},
    {0x8E, "Menu Status"},
    {0x8F, "Give Device Power Status"},
    {0x90, "Report Power Status"},
    {0x91, "Get Menu Language"},
    {0x93, "Select Digital Service"},
};

// Indexed by the value of an ACK item. The decoder stores only 0 or 1 there.
const char* const kAckTexts[3] = {"ACK OK", "NOT ACK", "UNKNOW ACK"};
// The positions are a contract with writeReport, which puts D0 at column 1 and ASCII at column 9
// here, and with the widths in setColumnWidths. The closing null ends the loops that count the
// names.
const char* const kDefaultColumns[] = {"Header", "D0", "D1", "D2",    "D3",   "D4",
                                       "D5",     "D6", "D7", "ASCII", nullptr};
// As above with OPCode put in at column 1, so D0 is column 2 and ASCII column 10.
const char* const kAdvancedColumns[] = {"Header", "OPCode", "D0", "D1", "D2",    "D3",
                                        "D4",     "D5",     "D6", "D7", "ASCII", nullptr};

// One table for the whole plugin, changed in place by setColumnWidths, so a pointer from
// columnWidths stays valid and sees the new widths.
uint32_t g_cecWidths[16] = {60, 1, 50, 50, 50, 50, 50, 50, 50, 50, 130};

// Takes one four-bit palette index out of the format word; the shift must be one of those given to
// cecColour below.
int colourNibble(const DecodeDataSetting* c, int shift) {
    return int((uint32_t(c->settingWords[kWordFormat]) >> shift) & 0xFu);
}

} // namespace

const char* addressName(int address) {
    // The mask lets callers pass a whole byte or item code: for code 0x40000145, code >> 4 gives
    // initiator 4 and code itself gives destination 5.
    return kAddressNames[address & 0xF];
}

const char* opcodeName(uint8_t code) {
    // The names as a 256-entry index, built once.
    static const char* const* table = [] {
        // Static, so it outlives the lambda and starts out all null; a code missing from kOpcodes
        // therefore yields null, which callers must test for.
        static const char* t[256] = {};
        for (const CecOpcodeName& o : kOpcodes)
            t[o.code] = o.name;
        return t;
    }();
    return table[code];
}

const char* ackText(uint32_t value) {
    // formatItem passes two bits, so 3 can arrive; it gets an empty text instead of a read past
    // the three entries.
    return value < 3 ? kAckTexts[value] : "";
}

const char* const* columnNames(bool advanced) {
    return advanced ? kAdvancedColumns : kDefaultColumns;
}

uint32_t* columnWidths() {
    return g_cecWidths;
}

// Must be called again whenever the format changes, as both formats share the one table.
void setColumnWidths(bool advanced) {
    static const uint32_t adv[11] = {280, 240, 50, 50, 50, 50, 50, 50, 50, 50, 130};
    static const uint32_t def[12] = {60, 50, 50, 50, 50, 50, 50, 50, 50, 130, 100, 100};
    // Default fills 12 entries and Advanced only 11. Without the clearing, a change from Default
    // to Advanced would leave the old 100 in entry 11.
    memset(g_cecWidths, 0, sizeof g_cecWidths);
    if (advanced)
        memcpy(g_cecWidths, adv, sizeof adv);
    else
        memcpy(g_cecWidths, def, sizeof def);
}

int32_t columns(const DecodeDataSetting* c, char* text, int32_t size) {
    const bool adv = (uint32_t(c->settingWords[kWordFormat]) & kAdvancedFlag) != 0;
    const char* const* names = columnNames(adv);
    // Counts up to the closing null: 10 names in Default, 11 in Advanced.
    int n = 0;
    while (names[n])
        ++n;
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    // Returns 0 with nothing written when there is no buffer; otherwise the result is 1, even if
    // snprintf had to cut the text.
    if (!text || size <= 0)
        return 0;
    char label[32];
    // A role outside the table of 256 falls back to channel 0 and is not used as an index.
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    vqplugin::channelLabel(c->displayFlags, channel, label, sizeof label);
    snprintf(text, size_t(size), "%s %s", label, "Data");
    return 1;
}

namespace {

// The index of a choice is the value stored in bit 20, so Advanced must stay second to match
// kAdvancedFlag.
const vqplugin::SettingChoice kCecFormats[] = {{"Default", "formatDefault"}, {"Advanced", "formatAdvanced"}};
// The colours' nibbles in the colour-and-format word, the last one past the
// Advanced bit.
constexpr vqplugin::Setting cecColour(const char* name, const char* label, int shift) {
    // The default comes from the same bits of kDefaultFormat as the setting uses. For 0x228530,
    // shift 4 gives 3 for the header, shift 8 gives 5 for data, and shift 21 gives 1 for the
    // opcode.
    return vqplugin::settingOf(vqplugin::SettingKind::Colour, name, label,
                               vqplugin::wordBits(kWordFormat, shift, 4),
                               int32_t((kDefaultFormat >> shift) & 0xFu), vqplugin::SettingSlot::Colours);
}
// The bit places here must agree with the code that reads them: decodeRun takes the range's start
// from the low nibble of its word and the end from the next one, and the colours are read back
// with the same shifts by colourNibble and declareReportColours.
const vqplugin::Setting kCecSettingRows[] = {
    vqplugin::channelSetting("channel", "Setting the channel of LA of CEC", 0),
    vqplugin::radioSetting("Report Format", vqplugin::wordBits(kWordFormat, 20, 1), 0, kCecFormats, 2),
    cecColour("colourStart", "Start Bit", 0),
    cecColour("colourHeader", "Header Block", 4),
    cecColour("colourData", "Data Block", 8),
    cecColour("colourEom", "EOM Bit", 12),
    cecColour("colourAck", "ACK Bit", 16),
    cecColour("colourOpcode", "OPCode Block", 21),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(0), 0, vqplugin::kWrittenByDefaults),
};

} // namespace

// The fields go by position. The row count follows the array, but the word mask is written by
// hand: bits 1 and 2, value 6, for the range and format words.
const vqplugin::SettingsDeclaration kSettings = {"CEC Settings",
                                                 kCecSettingRows,
                                                 int(std::size(kCecSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordFormat,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 3, 5, 8},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

} // namespace cec

using namespace cec;

// The kind in the top byte picks the text and colour, and the low bits give the value. The palette
// index is returned even without a buffer, so a caller can ask for the colour alone. Block texts
// depend on the advanced member, which the last decode or report has set.
int VqCEC_Analysis::formatItem(const DecodeDataSetting* c, uint32_t code, char* text, int32_t size,
                               bool* idle) const {
    *idle = (code & 0x08000000u) != 0;
    const uint32_t kind = code & kKindMask;
    // Radix 4 is passed on as 0, as in writeReport, so a byte reads the same in an item and in its
    // report cell.
    uint32_t radix = c->displayRadix == 4 ? 0 : c->displayRadix;
    char v[50] = {};
    vqplugin::formatValueAscii(c->displayFlags, code & 0xFFu, radix, 8, v, sizeof v);
    const bool write = text && size > 0;
    switch (kind) {
    case kStart:
        if (write)
            snprintf(text, size_t(size), "Start");
        return colourNibble(c, 0);
    case kUnknown:
        if (write)
            snprintf(text, size_t(size), "UNKNOWN");
        return 15;
    case kIdle:
        if (write)
            snprintf(text, size_t(size), "IDLE");
        return 15;
    case kAck:
        if (write)
            snprintf(text, size_t(size), "%s", ackText(code & 3u));
        // Any nonzero value takes fixed entry 14, so the ACK colour from the settings shows only
        // for acknowledged blocks.
        return (code & 3u) == 0 ? colourNibble(c, 16) : 14;
    case kEom:
        if (write)
            snprintf(text, size_t(size), "EOM = %d", int(code & 1u));
        return colourNibble(c, 12);
    case kBlock:
        // Tested before the opcode, since the header is named in both formats while the opcode has
        // its own text only in Advanced.
        if (code & kHeaderFlag) {
            if (write) {
                if (advanced)
                    snprintf(text, size_t(size), "%s -> %s", addressName(int(code >> 4)),
                             addressName(int(code)));
                else
                    snprintf(text, size_t(size), "Header : %s", v);
            }
            return colourNibble(c, 4);
        }
        // Needs both the flag and the format: otherwise the block goes on to the plain "Data" text
        // and colour below.
        if ((code & kOpcodeFlag) && advanced) {
            if (write) {
                const char* name = opcodeName(uint8_t(code));
                if (name)
                    snprintf(text, size_t(size), "%s", name);
                else
                    snprintf(text, size_t(size), "Undefined OPCode (%020X)", code & 0xFFu);
            }
            return colourNibble(c, 21);
        }
        if (write)
            snprintf(text, size_t(size), "Data : %s", v);
        return colourNibble(c, 8);
    // The terminator ends up here, as its masked value 0xFF000000 equals no kind; the text is left
    // untouched. Its idle bit is set too, so dataConv returns 0 for it.
    default:
        return 0;
    }
}

int32_t VqCEC_Analysis::dataConv(DecodeDataSetting* c, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code = 0;
    // When no item code can be had from the argument, neither the text nor the colours are
    // touched.
    if (!vqplugin::dataConvCode(c, codeOrList, &code))
        return 0;
    bool idle = false;
    const int index = formatItem(c, code, text, size, &idle);
    c->colourValid = 24;
    vqplugin::setItemColours(c, index);
    // An idle item also returns 0, but by then its text and colours have been set.
    return idle ? 0 : 1;
}

void VqCEC_Analysis::updateColumnWidths(DecodeDataSetting* context) {
    // Takes the format from the settings, not from the advanced member, so the widths are right
    // even before a decode has run.
    setColumnWidths((uint32_t(context->settingWords[kWordFormat]) & kAdvancedFlag) != 0);
}
