// What the user sees of the NEC items: item texts and colours, the report's
// column header and widths, and the defaults.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace nec {

namespace {

// The positions are fixed by writeReport, which puts the stop burst in column 5 and the ASCII text
// in column 6, or 3 and 4 in the extended list below. The closing null is what columns() counts up
// to.
const char* const kStandardColumns[] = {"Status",   "Address", "/Address", "Command",
                                        "/Command", "Stop",    "ASCII",    nullptr};
const char* const kExtendedColumns[] = {"Status", "Address", "Command", "Stop", "ASCII", nullptr};

// One table for the whole plug-in: columnWidths hands out its address, and setColumnWidths
// rewrites it in place. It holds zeros until the first call of setColumnWidths.
uint32_t g_necWidths[16] = {};

bool necExtended(const DecodeDataSetting* c) {
    return (c->settingsFlags & kExtended) != 0;
}

// With the default colours 0x08654321, nibble 0 gives 1, nibble 4 gives 5 and nibble 6 gives 8.
int necNibble(const DecodeDataSetting* c, int nibble) {
    return int((uint32_t(c->settingWords[kWordColours]) >> (4 * nibble)) & 0xFu);
}

struct NecFieldLabel {
    uint32_t kind;
    const char* label;
    int nibble;
};
// dataConv takes the first row whose kind bit is set in the code. The nibbles have to agree with
// the colour rows of kNecSettingRows and with the pair numbers in writeReport.
const NecFieldLabel kNecFields[] = {
    {kAddress, "Address:", 1},
    {kInvAddress, "/Address:", 2},
    {kCommand, "Command:", 3},
    {kInvCommand, "/Command:", 4},
};

} // namespace

const char* const* columnNames(bool extended) {
    return extended ? kExtendedColumns : kStandardColumns;
}

uint32_t* columnWidths() {
    return g_necWidths;
}

void setColumnWidths(bool extended) {
    // The closing 0 is part of each copy. Going from standard to extended writes 0 to entry 5,
    // while entry 6, beyond the six copied, keeps its 50.
    static const uint32_t standard[8] = {65, 70, 70, 70, 70, 45, 50, 0};
    static const uint32_t ext[6] = {65, 70, 70, 45, 50, 0};
    if (extended)
        memcpy(g_necWidths, ext, sizeof ext);
    else
        memcpy(g_necWidths, standard, sizeof standard);
}

// The null-terminated list is counted here because writeColumnText takes the number of names; the
// result is 1 in either mode.
int32_t columns(const DecodeDataSetting* c, char* text, int32_t size) {
    const char* const* names = columnNames(necExtended(c));
    int n = 0;
    while (names[n])
        ++n;
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

namespace {

// "Ignore glitch" is on under the Default button, off in the defaults, which
// clear it with the rest of the flags.
const vqplugin::Setting kNecSettingRows[] = {
    vqplugin::channelSetting("channel", "NEC Channel", 0),
    vqplugin::checkSetting("extendedMode", "Extended Mode", vqplugin::flagBits(1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("withoutIdle", "Display without idle in report", vqplugin::flagBits(2), true,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("swapBits", "Swap Bits", vqplugin::flagBits(3), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::writtenBy(vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", vqplugin::flagBits(4), true,
                                               vqplugin::SettingSlot::Left),
                        vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colourLeader", "Leader", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colourInvAddress", "/Address", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colourCommand", "Command", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colourInvCommand", "/Command", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colourRepeat", "Repeat", kWordColours, 5, kDefaultColours),
    vqplugin::colourSetting("colourStop", "Stop", kWordColours, 6, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};
// The setting rows name their flag bits by plain numbers, the decoder and the report by the Flag
// enum. Moving a bit on one side only stops the build here.
static_assert(kExtended == 1u << 1 && kNoIdle == 1u << 2 && kSwapBits == 1u << 3 && kIgnoreGlitch == 1u << 4,
              "the option bits");

} // namespace

// The initialisers are positional, so their order has to follow the struct. The row count comes
// from the array, and the word mask works out as 1 | 2 = 3 for the colour and range words; a row
// that uses another settings word needs its bit there.
const vqplugin::SettingsDeclaration kSettings = {"NEC Settings",
                                                 kNecSettingRows,
                                                 int(std::size(kNecSettingRows)),
                                                 0,
                                                 kValid,
                                                 1u << kWordColours | 1u << kWordRange,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 2, 4, 8},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

// The kind bits are tested in a fixed order, Unknown first, and whatever is left counts as a field
// value. Each branch writes the text and picks a palette index, which is applied once at the end.
int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    c->colourValid = 0;
    int index = 0;
    if (code & kUnknown) {
        snprintf(text, size_t(size), "Unknown");
    } else if (code & kIdle) {
        snprintf(text, size_t(size), "Idle");
        // Idle leaves before any colour is set, so colourValid stays 0 although the text has been
        // written.
        return 0;
    } else if (code & kLeader) {
        snprintf(text, size_t(size), "Leader");
        index = necNibble(c, 0);
    } else if (code & kRepeat) {
        snprintf(text, size_t(size), "Repeat");
        index = necNibble(c, 5);
    } else if (code & kStop) {
        snprintf(text, size_t(size), "Stop");
        index = necNibble(c, 6);
    } else {
        const bool ext = necExtended(c);
        char value[128] = {};
        // The mask removes the kind bits: an address code 0x00800012 is formatted as the value
        // 0x12.
        vqplugin::formatValueAscii(c->displayFlags, code & (ext ? 0xFFFFu : 0xFFu), c->displayRadix,
                                   ext ? 16 : 8, value, sizeof value);
        const char* label = "";
        for (const NecFieldLabel& f : kNecFields)
            if (code & f.kind) {
                label = f.label;
                index = necNibble(c, f.nibble);
                break;
            }
        snprintf(text, size_t(size), "%s%s", label, value);
    }
    // This is still the 0 set at the top. An Unknown item therefore ends with colourValid 0 and
    // the other items with 24, whatever setItemColours leaves in the field.
    const uint32_t colourMode = c->colourValid;
    vqplugin::setItemColours(c, index);
    c->colourValid = (code & kUnknown) ? colourMode : 24u;
    // This has to come after setItemColours so that the text colour of a failed complement is the
    // one that stays.
    if (code & kBadComplement)
        c->textColour = 0x0000E1u;
    return 1;
}

} // namespace nec

// The extended flag decides the widths, as it decides the names in columns(), so the two lists
// keep the same number of columns.
void VqNECAnalysis::updateColumnWidths(DecodeDataSetting* context) {
    nec::setColumnWidths((context->settingsFlags & nec::kExtended) != 0);
}
