/*
 * Decodes one channel as the AUX bus, the HPD line or a power line and gives the decoded items
 * their texts. decode picks the mode from the option word and runs decodeAux, decodeHpd or
 * decodePower, which walk the level changes and add items made of a position and a 32-bit code.
 * dataConv later turns a code back into text, and writeReport hands the items to the report of the
 * mode. Both sides share the code's layout: in AUX mode the kind is in the low nibble, flags
 * follow and the value starts at bit 12.
 */
#include "plugins/dpaux/VkDPAuxCh.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/dpaux/DPAUXNames.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace dpaux {

namespace {
// One table for the whole plug-in, not one per decoder: updateColumnWidths refills it for the
// settings it is given. A 0 follows the last width.
uint32_t g_columnWidths[9] = {};
} // namespace

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

namespace {

// The word holds one colour per nibble, slot 0 lowest: slot 2 of 0x00000A31 is 0xA.
int colourOf(const DecodeDataSetting* context, int nibble) {
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * nibble)) & 0xF);
}

int32_t idle(DecodeDataSetting* context, char* text, int32_t size) {
    snprintf(text, size_t(size), "Idle");
    context->colourValid = 0;
    return 0;
}

int32_t labelled(DecodeDataSetting* context, int colour, char* text, int32_t size, const char* label) {
    snprintf(text, size_t(size), "%s", label);
    vqplugin::setItemColours(context, colour);
    return 1;
}

// HPD IRQ width: the unit is chosen by the width in samples.
int32_t hpdIrqText(DecodeDataSetting* context, uint32_t width, char* text, int32_t size) {
    if (context->sampleRate <= 0) {
        // No rate to time the pulse with: a settings error, not a division.
        return labelled(context, 5, text, size, "HPD IRQ Event, no sample rate");
    }
    const double rate = double(context->sampleRate);
    const double w = double(width);
    const char* unit = "ns";
    double scale = 1e9;
    // At 200 MHz a width of 150,000 samples takes the us branch: 150,000 * 1e6 / 200,000,000 =
    // 750.000 us. As the sample count decides and not the time, the number shown may be above 1000
    // or below 1 at other rates.
    if (w >= 1e9) {
        unit = "s";
        scale = 1;
    } else if (w >= 1e6) {
        unit = "ms";
        scale = 1e3;
    } else if (w >= 1e3) {
        unit = "us";
        scale = 1e6;
    }
    snprintf(text, size_t(size), "HPD IRQ Event, %3.3f %s", w * scale / rate, unit);
    vqplugin::setItemColours(context, 5);
    return 1;
}

int32_t auxText(DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    const bool shortText = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    const bool request = (code & kRequestBit) != 0;
    const uint32_t value = code >> 12;
    const int side = colourOf(context, request ? kColourRequest : kColourReply);
    char v[64];
    // Formats into v and returns it. v holds one value at a time, so a second call overwrites the
    // first.
    auto format = [&](uint32_t x, int bits) {
        vqplugin::formatValueAscii(context->displayFlags, x, context->displayRadix, bits, v, sizeof v);
        return v;
    };
    switch (code & 0xF) {
    case kStop:
        return labelled(context, 0, text, size, shortText ? "P" : "Stop");
    case kSync:
        if (value == kSyncWake)
            return labelled(context, side, text, size, shortText ? "PHY_WAKE" : "AUX_PHY_WAKE Signal");
        if (value == kSyncWakeAck)
            return labelled(context, side, text, size,
                            shortText ? "PHY_WAKE_ACK" : "AUX_PHY_WAKE_ACK Signal");
        return labelled(context, side, text, size,
                        shortText ? "SYNC"
                        : request ? "SYNC: Request"
                                  : "SYNC: Reply");
    case kSyncEnd:
        return labelled(context, side, text, size, shortText ? "E" : "SYNC End");
    case kCommand: {
        uint32_t nibble = 0;
        const char* name = commandName(code, &nibble);
        format(nibble, 4);
        if (shortText)
            snprintf(text, size_t(size), "%s", v);
        else
            snprintf(text, size_t(size), "%s (%s)", name, v);
        vqplugin::setItemColours(context, colourOf(context, kColourCommand));
        return 1;
    }
    case kAddress:
        format(value & 0xFFFFF, 20);
        snprintf(text, size_t(size), shortText ? "%s: " : "Addr: %s", v);
        vqplugin::setItemColours(context, colourOf(context, kColourAddress));
        return 1;
    case kLength:
        // The code carries the length minus one: a stored 0Fh is shown as 16.
        snprintf(text, size_t(size), shortText ? "%d" : "Len: %d", int(value & 0xFF) + 1);
        vqplugin::setItemColours(context, colourOf(context, kColourData));
        return 1;
    case kData:
        snprintf(text, size_t(size), "%s", format(value & 0xFF, 8));
        vqplugin::setItemColours(context, colourOf(context, kColourData));
        return 1;
    default:
        return idle(context, text, size);
    }
}

} // namespace

// The mode in the settings decides how a code is read. The same number means different things in
// AUX, HPD and power mode, so a code makes sense only with the mode it was decoded in.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return idle(context, text, size);
    // The default branch below writes no text; this makes its result an empty string.
    text[0] = 0;
    switch (modeOf(uint32_t(context->settingWords[kWordOption]))) {
    case kModeAux:
        return auxText(context, code, text, size);
    case kModeHpd:
        if (code == kHpdPlug)
            return labelled(context, 11, text, size, "Hot Plug/Replug Event");
        if (code == kHpdUnplug)
            return labelled(context, 6, text, size, "Hot Unplug Event");
        // An IRQ code has its tag in the top four bits and the pulse width in samples in the other
        // 28, so it is matched by mask, after the two codes that are matched whole.
        if ((code & 0xF0000000u) == kHpdIrq)
            return hpdIrqText(context, code & 0x0FFFFFFFu, text, size);
        return idle(context, text, size);
    case kModePower:
        if (code == kPowerOff)
            return labelled(context, 6, text, size, "POWER_OFF");
        if (code == kPowerOn)
            return labelled(context, 11, text, size, "POWER_ON");
        return idle(context, text, size);
    default:
        // A stored mode past the list has no texts.
        vqplugin::setItemColours(context, 0);
        return 1;
    }
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    static const char* const kModeNames[3] = {"Aux", "HPD", "POW"};
    const int mode = modeOf(uint32_t(context->settingWords[kWordOption]));
    // A role outside the 256 entries shows channel 0. In the same way a mode past the list takes
    // the AUX name, so the array is not read beyond its end.
    const int channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d %s", channel, kModeNames[mode <= kModePower ? mode : kModeAux]);
    return 1;
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    if ((option >> kOptionMarkerShift) == 0) {
        snprintf(text, size_t(size), "Clock");
        return 1;
    }
    // The names line up one by one with the widths in updateColumnWidths: eight here, two for HPD,
    // one for power. A column added here needs its width there, and that table has room for eight
    // and the closing 0.
    static const char* const aux[] = {"SYNC",    "Command",     "Address(h)", "Len",
                                      "Data(h)", "Description", "Data rate",  "Error"};
    static const char* const hpd[] = {"Event", "Period"};
    static const char* const power[] = {"State"};
    switch (modeOf(option)) {
    case kModeHpd:
        vqplugin::writeColumnText(text, size, hpd, 2);
        break;
    case kModePower:
        vqplugin::writeColumnText(text, size, power, 1);
        break;
    default:
        vqplugin::writeColumnText(text, size, aux, 8);
        break;
    }
    return 1;
}

namespace {

// Settings from before the marker keep the startup transaction at Request.
int32_t readDpAuxStartup(const DecodeDataSetting* c) {
    const uint32_t option = uint32_t(c->settingWords[kWordOption]);
    return (option >> kOptionMarkerShift) > 2 && (option & kOptionStartupReply) ? 1 : 0;
}
// eDP only where it alone is chosen.
int32_t readDpAuxVersion(const DecodeDataSetting* c) {
    const uint32_t timing = uint32_t(c->settingWords[kWordTiming]);
    return (timing & kTimingEdpChosen) && !(timing & kTimingDpChosen) ? 1 : 0;
}

// The option and timing fields are the dialog's: the defaults write the words whole.
constexpr vqplugin::Setting dpAuxOption(vqplugin::Setting s) {
    return vqplugin::writtenBy(vqplugin::inGroup(s, "Option"), vqplugin::kWrittenByDialog);
}
constexpr vqplugin::Setting dpAuxList(const char* name, const char* caption, vqplugin::SettingBits bits,
                                      int32_t defaultIndex, const vqplugin::SettingChoice* choices, int count) {
    return dpAuxOption(vqplugin::choiceSetting(name, caption, bits, defaultIndex, choices, count,
                                               vqplugin::SettingSlot::Left));
}

// The position in this list is the stored mode number, so the order has to agree with kModeAux,
// kModeHpd and kModePower.
const vqplugin::SettingChoice kDpAuxModes[] = {{"DP_Aux", nullptr}, {"HPD", nullptr}, {"PWR", nullptr}};
const vqplugin::SettingChoice kDpAuxVersions[] = {{"DP Version", "dpVersion"}, {"eDP Version", "edpVersion"}};
// Timing bits 25 (DP chosen) and 31 (eDP chosen), the eDP index between them.
const int32_t kDpAuxVersionBits[] = {1, 64};
// The position is the stored index, and selectVersions turns index i into the mask 1 << i: 1.4 is
// index 5 and becomes 32. Another order would change what stored settings mean.
const vqplugin::SettingChoice kDpAuxDp[] = {{"1.0", nullptr}, {"1.1a", nullptr}, {"1.2", nullptr},
                                            {"1.2a", nullptr}, {"1.3", nullptr}, {"1.4", nullptr},
                                            {"1.4a", nullptr}, {"2.0", nullptr}, {"2.1", nullptr}};
// These positions also index dpOfEdp in selectVersions, which has one entry for each of the six.
const vqplugin::SettingChoice kDpAuxEdp[] = {{"1.2", nullptr},  {"1.3", nullptr},  {"1.4", nullptr},
                                             {"1.4a", nullptr}, {"1.4b", nullptr}, {"1.5", nullptr}};
// selectVersions turns position 0 into coding 1 and position 1 into coding 2.
const vqplugin::SettingChoice kDpAuxCodings[] = {{"8b/10b", nullptr}, {"128b/132b", nullptr}};
const vqplugin::SettingChoice kDpAuxStartups[] = {{"Request", nullptr}, {"Reply", nullptr}};
// The default positions in the two lists above, those of 2.1 and 1.5. They move when an entry is
// inserted before them.
constexpr int kDpAuxDp21 = 8;
constexpr int kDpAuxEdp15 = 5;

// Each row ties a control or a fixed value to bits of the settings. The version radio covers seven
// bits from bit 25: DP stores 1, which is bit 25, and eDP stores 64, which is bit 31. Storing it
// clears the bits in between, so the eDP list has to come later to put its index back.
const vqplugin::Setting kDpAuxSettingRows[] = {
    vqplugin::channelSetting("channel", "Channel", 0),
    dpAuxList("mode", "Mode", vqplugin::wordBits(kWordOption, kOptionModeShift, 4), kModeAux, kDpAuxModes, 3),
    dpAuxOption(vqplugin::checkSetting("showDpcd", "Show DPCD", vqplugin::wordBits(kWordOption, 8, 1), false,
                                       vqplugin::SettingSlot::Left)),
    // The versions' radios before their lists: their field spans the eDP index.
    dpAuxOption(vqplugin::storedAs(vqplugin::radioSetting("", vqplugin::wordBits(kWordTiming, 25, 7), 0,
                                                          kDpAuxVersions, 2, vqplugin::SettingSlot::Left,
                                                          readDpAuxVersion),
                                   kDpAuxVersionBits)),
    dpAuxList("dpCombo", nullptr, vqplugin::wordBits(kWordTiming, kTimingDpIndexShift, 5), kDpAuxDp21, kDpAuxDp, 9),
    dpAuxList("edpCombo", nullptr, vqplugin::wordBits(kWordTiming, kTimingEdpIndexShift, 5), kDpAuxEdp15, kDpAuxEdp,
              6),
    dpAuxList("coding", "DPCD 00108h", vqplugin::wordBits(kWordOption, 28, 4), 0, kDpAuxCodings, 2),
    dpAuxOption(vqplugin::checkSetting("showEdid", "Show EDID", vqplugin::wordBits(kWordOption, 9, 1), false,
                                       vqplugin::SettingSlot::Left)),
    vqplugin::readBy(dpAuxList("startup", "Startup transaction", vqplugin::wordBits(kWordOption, 16, 1), 0,
                               kDpAuxStartups, 2),
                     readDpAuxStartup),
    vqplugin::colourSetting("colourRequest", "Request", kWordColour, kColourRequest, kDefaultColours),
    vqplugin::colourSetting("colourReply", "Reply", kWordColour, kColourReply, kDefaultColours),
    vqplugin::colourSetting("colourCommand", "CMD", kWordColour, kColourCommand, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour, kColourAddress, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, kColourData, kDefaultColours),
    vqplugin::colourSetting("colourStop", "Stop", kWordColour, kColourStop, kDefaultColours),
    vqplugin::writtenBy(vqplugin::rangeFromSetting(kWordOption, 0), vqplugin::kWrittenByDialog),
    vqplugin::writtenBy(vqplugin::rangeToSetting(kWordOption, 4), vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordOption, kOptionMarkerShift, 4), kOptionMarker,
                           vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordOption), int32_t(kDefaultOption), vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordTiming), int32_t(kDefaultTiming), vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"DP AUX CH Settings",
                                                 kDpAuxSettingRows,
                                                 int(std::size(kDpAuxSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordOption | 1u << kWordColour | 1u << kWordTiming,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Parameter", nullptr,
                                                 "Channel setting"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace dpaux

using namespace dpaux;

// decodeAux uses the two arrays through raw pointers, with a field's kind as the index and data
// byte i at kData + 16 * i. Both have to hold all those slots.
VkDPAuxCh::VkDPAuxCh() : m_fieldValue(kFieldSlots), m_fieldPosition(kFieldSlots) {}

// Derives the version masks and the coding from the settings and passes them to dpcd. With neither
// version bit set the masks keep their last values; an index past the list gives a mask of 0.
void VkDPAuxCh::selectVersions(const DecodeDataSetting* context) {
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    const uint32_t timing = uint32_t(context->settingWords[kWordTiming]);
    if (timing & kTimingEdpChosen) {
        // eDP 1.2, 1.3, 1.4, 1.4a, 1.4b, 1.5 go with DP 1.2, 1.2, 1.2a, 1.3, 1.3, 2.0
        // (DP masks: 1.0 1, 1.1 2, 1.2 4, 1.2a 8, 1.3 16, 1.4 32, 1.4a 64, 2.0 128, 2.1 256).
        static const int dpOfEdp[6] = {4, 4, 8, 16, 16, 128};
        // Index 2 is eDP 1.4: the eDP mask becomes 1 << 2 = 4 and the DP mask 8, which is 1.2a.
        const uint32_t i = (timing >> kTimingEdpIndexShift) & 0x1F;
        edpVersion = i < 6 ? 1 << i : 0;
        dpVersion = i < 6 ? dpOfEdp[i] : 0;
    } else if (timing & kTimingDpChosen) {
        const uint32_t i = (timing >> kTimingDpIndexShift) & 0x1F;
        dpVersion = i < 9 ? 1 << i : 0;
        edpVersion = 0;
    }
    linkCoding = ((option >> 28) & 0xF) == 0 ? 1 : 2;
    // Settings with a marker below 4 get fixed choices whatever was read above: DP 1.4a (64), eDP
    // 1.4b (16) and 8b/10b.
    if ((option >> kOptionMarkerShift) < 4) {
        dpVersion = 64;
        edpVersion = 16;
        linkCoding = 1;
    }
    dpcd.select(uint32_t(dpVersion), uint32_t(edpVersion), uint32_t(linkCoding));
}

void VkDPAuxCh::updateColumnWidths(DecodeDataSetting* context) {
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    const int mode = (option >> kOptionMarkerShift) == 0 ? kModeAux : modeOf(option);
    static const uint32_t aux[] = {200, 150, 80, 40, 400, 300, 140, 50, 0};
    static const uint32_t hpd[] = {150, 150, 0};
    static const uint32_t power[] = {150, 0};
    uint32_t* w = g_columnWidths;
    // Cleared first because the lists differ in length: after the eight AUX widths the short HPD
    // list would leave old ones behind it.
    memset(w, 0, sizeof g_columnWidths);
    if (mode == kModeHpd)
        memcpy(w, hpd, sizeof hpd);
    else if (mode == kModePower)
        memcpy(w, power, sizeof power);
    else
        memcpy(w, aux, sizeof aux);
}

void VkDPAuxCh::decode(DecodeDataSetting* context) {
    rateMissing = false;
    uint32_t option = uint32_t(context->settingWords[kWordOption]);
    // Settings of the older layout kept one channel per mode in three channel fields.
    if ((option >> kOptionMarkerShift) == 1) {
        const int mode = modeOf(option);
        // The three channel fields follow the order of the modes, so the chosen mode's channel
        // moves to field 0, the one read below.
        if (mode <= kModePower)
            context->roleChannels[0] = context->roleChannels[mode];
        option = (option & 0x00FFFFFFu) | kOptionDpVersionChosen;
        // Written back because selectVersions and decodeAux read the word from the context again
        // and would not see this local copy.
        context->settingWords[kWordOption] = int32_t(option);
    }
    context->roleCount = 1;
    showDpcd = (option & kOptionShowDpcd) != 0;
    const int channel = context->roleChannels[0];
    int64_t start = 0, end = 0;
    // Every mode times its pulses: without a sample rate there is nothing to decode.
    if (context->sampleRate <= 0)
        rateMissing = true;
    else if (channel >= 0 && channel < 128 && decodeRange(context, &start, &end)) {
        // Reached only with a channel from 0 to 127, so the level lookups in the decode functions
        // stay inside the 16 state bytes.
        paSampleCursor cursor;
        cursor.setRange(context, start, end);
        cursor.clearChannels();
        cursor.addChannel(channel);
        switch (modeOf(option)) {
        case kModeAux:
            decodeAux(context, cursor, channel, start, end);
            break;
        case kModeHpd:
            decodeHpd(context, cursor, channel, start, end);
            break;
        case kModePower:
            decodePower(context, cursor, channel, start, end);
            break;
        default:
            break;
        }
    }
    // A missing rate, an unusable channel or a mode without a decoder arrives here without items.
    // One idle item keeps the result from being empty.
    if (positions.count() == 0)
        addItem(0, kIdle);
    setProgressWord(context, VQ_PROGRESS_MAX);
}

void VkDPAuxCh::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const int mode = modeOf(uint32_t(context->settingWords[kWordOption]));
    const int64_t count = itemCount();
    // The rows end at the second-to-last item: the last closes the decode.
    const int64_t last = count - 1;
    // Spreads the loop over about 250 steps above 750: with 100,000 items the step is 400 and the
    // end is near 750 + 249. Below 1000 items the integer division gives 0, and 1 replaces it so
    // that i / step stays valid.
    const int64_t step = count / 1000 * 4 > 0 ? count / 1000 * 4 : 1;
    if (mode == kModeHpd)
        startHpdReport(*writer, count);
    else if (mode == kModePower)
        startPowerReport(*writer, count);
    else {
        // Read again so that the versions follow the settings of this call and not those of the
        // last decode.
        selectVersions(context);
        report.start(*writer, context, count);
    }
    // A single item only closes the decode, so no rows follow; the report itself has been started
    // all the same.
    if (count <= 1)
        return;
    for (int64_t i = 0; reportContinues(context, i, last); ++i) {
        if (i % 4096 == 0)
            setProgressWord(context, int32_t(750 + i / step));
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        if (mode == kModeHpd)
            hpdRow(*writer, context, at, code);
        else if (mode == kModePower)
            powerRow(*writer, at, code);
        else
            report.item(at, code);
    }
}

namespace {

// Channel 35 is bit 3 of byte 4. The channel has to be below 128.
inline int levelAt(const uint8_t state[16], int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

// Widths of one level's pulses while a preamble is hunted.
struct Widths {
    // Whole sums below 2^40 are exact in a double too, and 2 * d * count stays far inside 64 bits
    // because decodeAux restarts the count at 50 widths.
    static constexpr int64_t kExact = int64_t(1) << 40;
    int count = 0;
    double sum = 0;
    // The same sum in integers, held at kExact once it or a width reaches it.
    int64_t whole = 0;
    void clear() {
        count = 0;
        sum = 0;
        whole = 0;
    }
    void add(int64_t d) {
        ++count;
        sum += double(d);
        // The cast puts a negative width over the limit as well. Once at kExact, the sum stays
        // there until clear.
        whole = uint64_t(d) >= uint64_t(kExact) || whole >= kExact ? kExact : whole + d;
    }
    double average() const { return count ? sum / count : 0; }
    // The sum is still the exact total of the widths (the doubles equal it).
    bool exact() const { return whole < kExact; }
    // Takes over totals counted outside the struct. The total has to be below kExact, so that sum
    // holds the same value.
    void setExact(int n, int64_t total) {
        count = n;
        whole = total;
        sum = double(total);
    }
    // The tests against the average without its division (count > 0): below
    // kExact a width at least 1/50 from the bound is on the side the rounded
    // average puts it; only a tie takes the division.
    bool atLeastHalfAgain(int64_t d) const {
        // This is d >= 1.5 * whole / count, multiplied out. Eight widths with a sum of 400 put the
        // bound at 75: a width of 74 gives 1184 - 1200, which is below, and 75 gives 0, the tie
        // that goes to the division.
        if (whole < kExact && uint64_t(d) < uint64_t(kExact)) {
            const int64_t diff = 2 * d * count - 3 * whole;
            if (diff != 0)
                return diff > 0;
        }
        return double(d) >= 1.5 * average();
    }
    bool underHalf(int64_t d) const {
        // The same form for half the average: with eight widths summing to 400, 24 is under it
        // (384 < 400) and 25 is not.
        if (whole < kExact && uint64_t(d) < uint64_t(kExact))
            return 2 * d * count < whole;
        return double(d) < 0.5 * average();
    }
};

// The nearest of 1-5 half bits (ties to the smaller), or the rounded count of a longer pulse.
inline int halfBits(double r) {
    // From 6 up the count is rounded in the usual way; below 6 it is held at 5, so 5.8 gives 5. A
    // value of 2.5 gives 2 and 2.6 gives 3. However short the pulse, it counts as 1.
    if (r >= 6)
        return int(r + 0.5);
    const double x = r - 0.5;
    int n = int(x);
    n += x > double(n); // ceil for the positive half
    return n < 1 ? 1 : (n > 5 ? 5 : n);
}

// halfBits of a distance times 1/P, by integer compares: the count is
// monotone in the distance, so the first distance of each count from 2 to 6
// is found once per half-bit time from the same rounding.
class HalfBitBounds {
public:
    void set(double invP) {
        if (invP == m_invP && m_set)
            return; // the bounds of the last transaction
        m_invP = invP;
        m_set = true;
        for (int k = 2; k <= 6; ++k)
            m_from[k] = firstOf(k);
    }
    // The first distance of k half bits or more, k = 2..6.
    int64_t from(int k) const { return m_from[k]; }
    int count(int64_t d) const {
        // Distances from the bound of 6 up are rounded directly. Below it each bound reached adds
        // one: with P = 50, a distance of 110 is 2.2 half bits and passes only the bound of 2, so
        // the count is 2.
        if (d >= m_from[6])
            return halfBits(double(d) * m_invP);
        return 1 + int(d >= m_from[2]) + int(d >= m_from[3]) + int(d >= m_from[4]) + int(d >= m_from[5]);
    }

private:
    // Counts past the int range read as large, which keeps the test monotone.
    bool reaches(int64_t d, int k) const {
        const double r = double(d) * m_invP;
        return r >= 2147483647.0 || halfBits(r) >= k;
    }
    int64_t firstOf(int k) const {
        // Near (k - 1/2) P: a few steps from there, else a search.
        const double guess = (k - 0.5) / m_invP;
        // The test also turns away a guess that is not a number or is too large for the
        // conversion; both go to the search below.
        if (guess >= 0 && guess < double(int64_t(1) << 61)) {
            int64_t g = int64_t(guess);
            // Steps up while the count is too low, and down while the distance before it reaches
            // the count too. For k = 6 the guess is 5.5 P but the count changes at 6 P, so with a
            // large P sixteen steps are too few and the search finds the bound.
            for (int step = 0; step < 16; ++step) {
                if (!reaches(g, k))
                    ++g;
                else if (g > 0 && reaches(g - 1, k))
                    --g;
                else
                    return g;
            }
        }
        // A bisection that relies on `reaches` being monotone: lo moves only past distances that
        // miss k, hi always reaches it, and they meet at the first that does.
        int64_t lo = 0, hi = int64_t(1) << 62;
        if (!reaches(hi, k))
            return INT64_MAX;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (reaches(mid, k))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    double m_invP = 0;
    bool m_set = false;
    int64_t m_from[7] = {};
};

// The half bits of one field `length` half bits long counted from s over
// outs[k..got), the line's level at bit `shift` of levels[16 k] (inverted with
// Flip): stops at the first pulse that would complete the field, or that may
// end it or the transaction (three half bits or more; a command takes a
// longer one at its start). Bit i of the field goes to bit 63 - i of acc.
// Returns the pulse it stopped at; `last` is the last change counted.
template <int Flip, bool Command>
int countField(const int64_t* outs, const uint8_t* levels, int shift, int k, int got, int64_t twoFrom,
               int64_t threeFrom, const HalfBitBounds& halves, int64_t length, int64_t& sRef, int64_t& lastRef,
               uint64_t& accRef) {
    int64_t s = sRef, last = lastRef;
    uint64_t acc = accRef;
    for (; k < got; ++k) {
        const int64_t d = outs[k] - last;
        int64_t n = 1 + int64_t(d >= twoFrom);
        if (d >= threeFrom) {
            // The same rule as `ends` in decodeAux: while a command is at most one half bit in, a
            // long pulse is counted and not taken for the end.
            if (!Command || s > 1)
                break;
            n = halves.count(d);
        }
        if (s + n >= length)
            break;
        s += n;
        const int level = ((levels[16 * k] >> shift) & 1) ^ Flip;
        // A change at an odd count lies in the middle of a bit, and the level after it is the
        // bit's value. At even counts, the borders between bits, s & level is 0 and nothing is
        // stored. At s = 5 the bit is number 2 and goes to position 61.
        acc |= uint64_t(s & level) << (~(s >> 1) & 63);
        last = outs[k];
    }
    sRef = s;
    lastRef = last;
    accRef = acc;
    return k;
}

} // namespace

// Hunts for a preamble, takes the half-bit time from it and then counts half bits through Sync
// End, command, address, length and data. Fields are collected in `value` and `fieldEnd` and
// become items only in endTransaction, so a request broken off in its command can still be
// dropped. Two batch loops count the plain pulses, and the step after them takes each pulse they
// stop at. All of them share S, prev and prevLevel and have to round in the same way.
void VkDPAuxCh::decodeAux(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                          int64_t end) {
    selectVersions(context);
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    const double longGap = double(context->sampleRate) * 400000.0 / 1e9; // 400 us
    // The first whole distance past it.
    int64_t longGapFrom = int64_t(longGap);
    // At 1 MHz the gap is 400 samples and longGapFrom becomes 401.
    while (!(double(longGapFrom) > longGap))
        ++longGapFrom;
    uint8_t st[16];
    cursor.seek(start, st);

    // The numbers are compared by size: below SyncEnd1 is the hunt, up to SyncEnd2 the sync end,
    // from Command on the fields. A new state has to fit into that order.
    enum {
        Hunt = 0,
        SyncEnd1 = 4,
        SyncEnd2 = 5,
        Command = 6,
        AddressField = 7,
        LengthField = 8,
        DataField = 9
    };
    int state = Hunt;
    // nextIsRequest predicts the direction of the next transaction, which is taken from the
    // alternation of requests and replies. It flips after each transaction, and a gap of more than
    // 400 us sets it back to a request.
    bool nextIsRequest = true, polarity = true, firstSyncEnd = true, firstIdle = true, i2c = false;
    int phyWake = 0;
    Widths high, low;
    double P = 0; // half-bit time
    double invP = 0;
    HalfBitBounds halves;
    int64_t S = 0;       // half bits into the current field
    int dataIndex = 0;   // the data byte in progress
    int dataDone = 0;    // data bytes complete
    bool request = true; // the running transaction
    // The wake flags mark how far a request has matched AUX_PHY_WAKE: a first phase of 2 half bits
    // (shortWake), a second of 4 (wake1), then 2 more (wake2) and 4 more (endedByWake).
    bool shortWake = false, wake1 = false, wake2 = false, endedByWake = false;
    bool syncEndDone = false, commandDone = false, addressDone = false, lengthDone = false;
    uint32_t syncValue = 0;
    int64_t syncPosition = 0;
    uint32_t* value = m_fieldValue.data();
    int64_t* fieldEnd = m_fieldPosition.data();
    // The full clear is needed once per decode, since beginTransaction clears only the slots that
    // the transaction before it in the same decode has used.
    memset(value, 0, sizeof(uint32_t) * kFieldSlots); // what the last decode left

    auto put = [&](uint32_t code, int64_t pos) { addItem(pos, code); };
    auto typed = [&](uint32_t kind, uint32_t v) {
        return kind | (request ? kRequestBit : 0u) | (i2c ? kI2cBit : 0u) | v << 12;
    };

    // The field the running count belongs to: its slot and its length in half bits.
    auto field = [&](int& slot, int64_t& length) {
        switch (state) {
        case Command:
            slot = kCommand;
            // Requests carry COMM alone; a reply's second nibble carries nothing.
            length = request ? 8 : 16;
            break;
        case AddressField:
            slot = kAddress;
            // Twenty address bits at two half bits each.
            length = 40;
            break;
        case LengthField:
            slot = kLength;
            length = 16;
            break;
        default:
            // The low nibble of the slot is still the kind kData, and the byte's number sits above
            // it. The slot goes into the item's code as it is.
            slot = kData + 16 * dataIndex;
            length = 16;
            break;
        }
    };
    // A completed field: the transaction moves on to the one after it.
    auto fieldDone = [&](int which) {
        switch (which) {
        case Command:
            commandDone = true;
            // A reply has no address and no length; its data follows the command byte at once.
            state = request ? AddressField : DataField;
            break;
        case AddressField:
            addressDone = true;
            state = LengthField;
            break;
        case LengthField:
            lengthDone = true;
            state = DataField;
            break;
        default:
            ++dataDone;
            dataIndex = dataDone;
            break;
        }
    };
    auto bitsOf = [&](int slot) {
        if (slot == kCommand)
            return 4;
        return slot == kAddress ? 20 : 8;
    };
    auto setBit = [&](int slot, int64_t index, int bit) {
        const int bits = bitsOf(slot);
        // The first bit sent is the highest. Indexes 4 to 7, the second nibble of a reply's
        // command byte, lie outside the four bits kept and are dropped.
        if (index < bits && bit)
            value[slot] |= 1u << (bits - 1 - index);
    };

    // Writes the items of the transaction, each at the position where its field ended, and goes
    // back to the hunt. `out` is the end of the pulse that closed it, n that pulse in half bits
    // and d in samples. Only completed fields are written, so one that was cut short leaves no
    // item.
    auto endTransaction = [&](int64_t out, int n, int64_t d) {
        if (request && state == Command) {
            // The direction is not flipped here, so the next sync is again taken for a request.
            put(kIdle, out); // a request broken off in its command: noise
        } else if (state >= SyncEnd1) {
            put(typed(kSync, syncValue), syncPosition);
            if (endedByWake) {
                put(typed(kSyncEnd, value[kSyncEnd]), fieldEnd[kSyncEnd]);
            } else if (!(!request && syncValue == kSyncWakeAck)) {
                // A reply whose sync value is the wake acknowledgement does not get here; it has
                // only its Sync and Stop items.
                if (syncEndDone)
                    put(typed(kSyncEnd, value[kSyncEnd]), fieldEnd[kSyncEnd]);
                if (commandDone)
                    put(typed(kCommand, value[kCommand]), fieldEnd[kCommand]);
                // I2C-over-AUX requests are laid out as native ones: the
                // address, then LEN unless the request is address-only.
                if (request) {
                    if (addressDone)
                        put(typed(kAddress, value[kAddress]), fieldEnd[kAddress]);
                    if (lengthDone)
                        put(typed(kLength, value[kLength]), fieldEnd[kLength]);
                }
                for (int i = 0; i < dataDone; ++i) {
                    const int slot = kData + 16 * i;
                    // Data codes carry the byte's number and not the request and I2C flags of the
                    // other kinds.
                    put(uint32_t(slot) | value[slot] << 12, fieldEnd[slot]);
                }
            }
            const bool earlyNative = request && !i2c && phyWake == 0 && !addressDone;
            put(kStop | (request ? kRequestBit : 0u) | (earlyNative ? kI2cBit : 0u), out);
            nextIsRequest = !request;
            // Set to 2 by a wake, the count is 1 during the transaction that follows and 0 after
            // it, unless that one sets it again.
            if (phyWake > 0)
                --phyWake;
            if (n > 5 && !(phyWake > 0 && !endedByWake))
                put(kIdle, out);
        }
        // After so long a silence a reply is no longer waited for, and the next transaction starts
        // over as a request.
        if (double(d) > longGap) {
            nextIsRequest = true;
            phyWake = 0;
        }
        shortWake = wake1 = wake2 = endedByWake = false;
        state = Hunt;
        S = 0;
    };

    // Sync End found: the fields of a new transaction.
    auto beginTransaction = [&](int64_t out, int n) {
        // Only the fields the last transaction reached hold bits: its data
        // bytes went no further than its dataIndex.
        memset(value, 0, sizeof(uint32_t) * kData);
        // This has to run before dataIndex goes back to 0, because the index tells which data
        // slots may hold old bits. The limit matters after a transaction that filled all of them,
        // where dataIndex is one past the last.
        for (int i = 0; i <= dataIndex && i < kMaxDataBytes; ++i)
            value[kData + 16 * i] = 0;
        syncValue = kSyncPlain;
        syncEndDone = commandDone = addressDone = lengthDone = false;
        dataIndex = dataDone = 0;
        const double bitPeriod = 2 * P;
        const uint32_t whole = uint32_t(bitPeriod);
        // The Sync End item carries the bit period in samples, the whole part times 16 plus one
        // decimal digit: P = 50.25 gives 100.5 and so 100 * 16 + 5 = 1605. The limit of 9 keeps
        // the digit from spilling into the whole part.
        const uint32_t tenths = uint32_t((bitPeriod - whole) * 10);
        value[kSyncEnd] = whole * 16 + (tenths > 9 ? 9 : tenths);
        // Only the first transaction of a decode takes its direction from the startup setting.
        if (firstSyncEnd) {
            nextIsRequest = (option & kOptionStartupReply) == 0;
            firstSyncEnd = false;
        }
        request = nextIsRequest;
        shortWake = request ? n == 2 : n == 5;
        fieldEnd[kSyncEnd] = out;
        state = SyncEnd2;
        S = 0;
    };

    int64_t prev = start;
    int prevLevel = 0;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t outs[kBatch];
    uint8_t states[kBatch][16];
    // Points at the channel's byte in the first state. The following states are 16 bytes apart, so
    // change k is read at 16 * k.
    const uint8_t* levelBytes = &states[0][channel >> 3];
    const int levelShift = channel & 7;
    int got;
    // A field or a preamble may run across the end of a batch; S, prev, prevLevel and the
    // collected values carry it into the next one.
    while ((got = cursor.nextChanges(outs, states, kBatch)) > 0) {
        // A false result ends the decode with the items added so far and without the closing idle
        // item.
        if (!progress.update(outs[0]))
            return;
        for (int k = 0; k < got; ++k) {
            // While a request may still turn out to be AUX_PHY_WAKE, its pulses go one by one
            // through the step below, which tests S at exact counts. Counting them here would pass
            // over those tests.
            if (state >= Command && !(state == Command && request && wake1) &&
                !(state == AddressField && wake2)) {
                // Half bits inside a field, none of them ending the
                // transaction: counted here with the field in registers. A
                // field completed by a one- or two-half-bit pulse moves on to
                // the next one here too, as the step below would.
                const int64_t twoFrom = halves.from(2), threeFrom = halves.from(3);
                const int flip = polarity ? 0 : 1;
                const int64_t onePeriod = int64_t(P); // a half bit left over, as double(1) * P
                int64_t s = S, last = prev;
                int lastLevel = prevLevel;
                for (;;) {
                    int slot;
                    int64_t length;
                    field(slot, length);
                    const bool command = state == Command;
                    // Bit i of the field at bit 63 - i; past its width it falls off below.
                    uint64_t acc = 0;
                    const int from = k;
                    if (polarity)
                        k = command ? countField<0, true>(outs, levelBytes, levelShift, k, got, twoFrom, threeFrom,
                                                          halves, length, s, last, acc)
                                    : countField<0, false>(outs, levelBytes, levelShift, k, got, twoFrom,
                                                           threeFrom, halves, length, s, last, acc);
                    else
                        k = command ? countField<1, true>(outs, levelBytes, levelShift, k, got, twoFrom, threeFrom,
                                                          halves, length, s, last, acc)
                                    : countField<1, false>(outs, levelBytes, levelShift, k, got, twoFrom,
                                                           threeFrom, halves, length, s, last, acc);
                    if (k > from)
                        lastLevel = levelAt(states[k - 1], channel);
                    int level = 0;
                    int64_t d = 0, n = 0;
                    // With the batch used up there is no pulse to judge: d and n stay 0 and the
                    // loop ends below with the field partly counted.
                    if (k < got) {
                        level = levelAt(states[k], channel);
                        d = outs[k] - last;
                        n = 1 + int64_t(d >= twoFrom);
                    }
                    // Moves the bits from the top of acc to the bottom of the field's value. It
                    // has to be an OR, because an earlier batch or the step below may have stored
                    // the first part of the field already.
                    value[slot] |= uint32_t(acc >> (64 - bitsOf(slot)));
                    // The field completes without ending the transaction, a
                    // half bit or none left over (a long pulse at a command's
                    // start can leave more), and not with the last data byte
                    // a transaction holds.
                    const int64_t left = s + n - length;
                    if (k == got || d >= threeFrom || left > 1 ||
                        (state == DataField && dataDone + 1 >= kMaxDataBytes))
                        break;
                    fieldEnd[slot] = outs[k] - (left ? onePeriod : 0);
                    fieldDone(state);
                    s = left;
                    // The half bit left over is the first half of the next field's first bit. The
                    // change at its end is in the middle of that bit and already gives its value,
                    // so the top bit is stored now.
                    if (left) {
                        int next;
                        int64_t nextLength;
                        field(next, nextLength);
                        value[next] |= uint32_t(level ^ flip) << (bitsOf(next) - 1);
                    }
                    last = outs[k];
                    lastLevel = level;
                    ++k;
                }
                // Hands back the position before pulse k. The step below then counts that pulse
                // itself, so it must not be included in s or last here.
                S = s;
                prev = last;
                prevLevel = lastLevel;
                if (k == got)
                    break;
            }
            if (state < SyncEnd1 && high.exact() && low.exact()) {
                // Preamble pulses that only add to their level's widths,
                // counted with both in registers. While a sum is exact its
                // doubles hold the same value, so only the integers move; any
                // pulse that may do more goes on below.
                int c0 = low.count, c1 = high.count;
                int64_t w0 = low.whole, w1 = high.whole;
                int64_t last = prev;
                int lastLevel = prevLevel;
                // A width past the long gap or the exact range, or a negative one.
                const uint64_t dBound = uint64_t(longGapFrom < Widths::kExact ? longGapFrom : Widths::kExact);
                for (; k < got; ++k) {
                    const int level = (levelBytes[16 * k] >> levelShift) & 1;
                    const int64_t d = outs[k] - last;
                    const bool mine = lastLevel == 1 && level == 0;
                    const int n = mine ? c1 : c0;
                    const int64_t w = mine ? w1 : w0;
                    // Each condition marks a pulse that may need more than adding: a long gap, a
                    // restart at 50 widths, a first width, a sum leaving the exact range, a pulse
                    // of 1.5 times the average or, before eight widths, one under half of it. With
                    // eight widths summing to 400, a width of 52 is added here and one of 75 goes
                    // on to the step below.
                    if (uint64_t(d) >= dBound || c0 == 50 || c1 == 50 || n == 0 || w <= 0 ||
                        w + d >= Widths::kExact || 2 * d * n >= 3 * w || (n < 8 && 2 * d * n < w))
                        break;
                    if (mine) {
                        c1 = n + 1;
                        w1 = w + d;
                    } else {
                        c0 = n + 1;
                        w0 = w + d;
                    }
                    last = outs[k];
                    lastLevel = level;
                }
                low.setExact(c0, w0);
                high.setExact(c1, w1);
                prev = last;
                prevLevel = lastLevel;
                if (k == got)
                    break;
            }
            const int64_t out = outs[k];
            const int level = levelAt(states[k], channel);
            const int64_t d = out - prev;
            const bool wasHigh = prevLevel == 1 && level == 0;
            // Moved on before the pulse is judged, because several branches below leave with
            // continue.
            prev = out;
            prevLevel = level;

            if (state < SyncEnd1) {
                if (double(d) > longGap)
                    nextIsRequest = true;
                // Fifty widths of one level without a Sync End start the measurement over, so the
                // average comes from recent pulses and the counts stay small.
                if (high.count == 50 || low.count == 50) {
                    high.clear();
                    low.clear();
                }
                Widths& mine = wasHigh ? high : low;
                Widths& other = wasHigh ? low : high;
                // The average is positive exactly when the sum is.
                if (mine.count == 0 || mine.sum <= 0) {
                    // The first width of a level has nothing to be compared with and is taken as
                    // it comes.
                    mine.add(d);
                    continue;
                }
                const bool longPulse = mine.atLeastHalfAgain(d);
                // A pulse far from the average before eight widths are in means this is no
                // preamble yet. Both levels are dropped, and the count restarts with this pulse.
                if (mine.count < 8 && (longPulse || mine.underHalf(d))) {
                    if (firstIdle) {
                        put(kIdle, 0);
                        firstIdle = false;
                    }
                    put(kIdle, out);
                    mine.clear();
                    mine.add(d);
                    other.clear();
                    continue;
                }
                // From eight widths on, a short pulse no longer restarts the count; only a pulse
                // of at least 1.5 times the average ends the hunt.
                if (!(mine.count >= 8 && longPulse)) {
                    mine.add(d);
                    continue;
                }
                // The long pulse after the preamble: the first phase of Sync End.
                const double avg = mine.average();
                const double otherAvg = other.count ? other.average() : avg;
                // Averaging the two levels evens out a lopsided duty cycle: 52 samples high and 48
                // low still give a half bit of 50.
                P = (avg + otherAvg) / 2;
                invP = 1.0 / P; // P > 0: both averages are of positive widths
                halves.set(invP);
                high.clear();
                low.clear();
                // The preamble ends where the long pulse began.
                syncPosition = out - d;
                // The level of this phase fixes the sense of all bits that follow: after a low one
                // the level itself is the bit, after a high one its inverse.
                polarity = !wasHigh;
                // There is no continue here: the same pulse goes on below as the first phase of
                // Sync End.
                state = SyncEnd1;
            }

            const int n = halves.count(d);
            const int bit = polarity ? level : !level;
            // Kept apart from state, which moves on while the pulse is being handled.
            const int processed = state;
            // A pulse too long for its place (a Stop or noise) ends the
            // transaction once it has counted: it may complete the last field.
            bool ends = false;
            // A Sync End phase may last up to 8 half bits, and a command may open with a long
            // pulse. Elsewhere three half bits are too many, since Manchester-coded bits give
            // pulses of one or two.
            if (processed <= SyncEnd2)
                ends = n > 8;
            else if (processed == Command)
                ends = n > 2 && S > 1;
            else
                ends = n > 2;
            if (processed == SyncEnd1) {
                beginTransaction(out, n);
                if (ends)
                    endTransaction(out, n, d);
                continue;
            }
            S += n;
            if (processed == SyncEnd2) {
                // The second phase takes 4 half bits, and the surplus L already belongs to the
                // command. With P = 50 and S = 5, L is 1 and Sync End finished 50 samples before
                // this change.
                const int64_t L = S - 4;
                if (L < 0) {
                    endTransaction(out, n, d);
                    continue;
                }
                fieldEnd[kSyncEnd] = out - int64_t(double(L) * P);
                syncEndDone = true;
                // The surplus tells a request's kind. With none, the change lies at the border
                // before the first command bit, which then reads 1, a native access. With one half
                // bit, the change is in the middle of that bit and reads 0, I2C-over-AUX.
                if (request) {
                    if (L == 0)
                        i2c = false;
                    else if (L == 1)
                        i2c = true;
                    if (shortWake && S == 4)
                        wake1 = true;
                }
                // A second phase twice the usual length starts the wake count at 2. The count then
                // goes into the sync value, from which auxText chooses the wake names.
                if (S == 8)
                    phyWake = 2;
                if (request)
                    phyWake = phyWake ? 2 : 0;
                syncValue |= uint32_t(phyWake);
                state = Command;
                S = L;
                // This change is already the middle of the command's first bit. The field step
                // below looks at S only after the next pulse, so the bit has to be stored now.
                if (L == 1)
                    setBit(kCommand, 0, bit);
                if (ends)
                    endTransaction(out, n, d);
                continue;
            }
            // After a short first phase and a normal second one, two half bits continue the wake
            // pattern. The address state is borrowed to count the last four, with S starting again
            // at 0.
            if (processed == Command && request && wake1 && S == 2) {
                wake2 = true;
                S = 0;
                state = AddressField;
                if (ends)
                    endTransaction(out, n, d);
                continue;
            }
            if (processed == AddressField && wake2 && S == 4) {
                // AUX_PHY_WAKE: only Sync and Sync End.
                syncValue |= kSyncWake;
                phyWake = 2;
                endedByWake = true;
                state = SyncEnd2;
                endTransaction(out, n, d);
                continue;
            }
            int slot;
            int64_t length;
            field(slot, length);
            if (S < length) {
                // Odd counts are the middles of bits: at S = 7 the bit is number 3.
                if (S & 1)
                    setBit(slot, (S - 1) / 2, bit);
                if (ends)
                    endTransaction(out, n, d);
                continue;
            }
            // The field is complete; what is left over starts the next one.
            const int64_t left = S - length;
            // A data byte at S = 15 that meets a Stop pulse of 4 half bits comes to S = 19 and
            // left = 3, so the byte ended 3 P before this change. fieldDone has to run before
            // endTransaction, or this last byte would not be written.
            fieldEnd[slot] = out - int64_t(double(left) * P);
            fieldDone(processed);
            S = left;
            // With kMaxDataBytes complete there is no slot for another byte, so the transaction is
            // closed even without a long pulse.
            if (ends || dataDone >= kMaxDataBytes) {
                endTransaction(out, n, d);
                continue;
            }
            // As in the batch loop, a single half bit left over already decides the first bit of
            // the next field.
            if (left == 1) {
                int next;
                int64_t nextLength;
                field(next, nextLength);
                setBit(next, 0, bit);
            }
        }
    }
    // Closes the decode at the last change. A transaction still open here has seen no end and
    // leaves no items of its own.
    put(kIdle, prev);
}

// Judges each low pulse by its width when the line rises again. From 0.25 to 1 ms it is an IRQ,
// and above 2 ms it is an unplug followed by a plug; a shorter pulse or one in between adds no
// item.
void VkDPAuxCh::decodeHpd(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                          int64_t end) {
    const double ms = double(context->sampleRate) / 1000.0;
    // The limits in whole samples: at 1 MHz they are 250, 1000 and 2000.
    const int64_t quarter = int64_t(0.25 * ms), one = int64_t(ms), two = int64_t(2 * ms);
    uint8_t st[16];
    cursor.seek(start, st);
    int line = levelAt(st, channel);
    addItem(0, kIdle);
    int prevLevel = 0; // the line counts as low before the first transition
    int64_t prev = start;
    bool lastUnplug = false;
    paProgress progress(context, start, end, 0);
    int64_t p;
    while (cursor.nextChange(&p, st)) {
        if (!progress.update(p))
            return;
        const int level = levelAt(st, channel);
        if (prevLevel == 0 && level == 1) {
            const int64_t w = p - prev;
            if (w >= quarter && w <= one) {
                // The event starts at the falling edge, and its width travels in the low 28 bits,
                // where dataConv reads it.
                addItem(prev, kHpdIrq | uint32_t(w & 0x0FFFFFFF));
                addItem(p, kIdle);
                lastUnplug = false;
            } else if (w > two) {
                // lastUnplug means the item before is a plug that is still open; an idle item at
                // the falling edge ends it before the new unplug.
                if (lastUnplug)
                    addItem(prev, kIdle);
                // The unplug counts from the moment the line has been low for 2 ms: low from 5000
                // to 8000 at 1 MHz gives an unplug at 7000 and a plug at 8000.
                addItem(prev + two, kHpdUnplug);
                addItem(p, kHpdPlug);
                lastUnplug = true;
            }
        }
        prevLevel = level;
        line = level;
        prev = p;
    }
    const int64_t captureEnd = int64_t(context->PositionTable[0]);
    // A line that is still low at the end has no rising edge to be judged at, so the 2 ms rule is
    // applied here against the end of the capture.
    if (line == 0 && captureEnd - prev > two)
        addItem(prev + two, kHpdUnplug);
    // The closing item is never placed before the last change, so the positions do not run
    // backwards.
    addItem(captureEnd > prev ? captureEnd : prev, kIdle);
}

// The first item holds the level found at the start of the range, and one follows for each change
// of the level. The last repeats the current state at the end of the capture, because writeReport
// takes the final item as the end and writes no row for it.
void VkDPAuxCh::decodePower(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                            int64_t end) {
    uint8_t st[16];
    cursor.seek(start, st);
    int level = levelAt(st, channel);
    addItem(0, level ? kPowerOn : kPowerOff);
    paProgress progress(context, start, end, 0);
    int64_t p, last = start;
    while (cursor.nextChange(&p, st)) {
        if (!progress.update(p))
            return;
        const int now = levelAt(st, channel);
        // A reported change that leaves this level as it was adds no item.
        if (now != level) {
            level = now;
            addItem(p, level ? kPowerOn : kPowerOff);
        }
        last = p;
    }
    const int64_t captureEnd = int64_t(context->PositionTable[0]);
    addItem(captureEnd > last ? captureEnd : last, level ? kPowerOn : kPowerOff);
}
