/*
 * Reads and writes the plug-in's options inside the host's settings block, and declares the same
 * bits as a table of rows for the dialog and the defaults. The accessors go through word() and
 * setWord(), except the two channels, which have their own array. Range nibbles and option bits
 * share one word, so their setters read it, replace their own bits and store it back. The
 * accessors and the table address the same bits separately, so a change of layout has to be made
 * in both.
 */
#include "plugins/usb_pd/UsbPdSettings.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <iterator>

namespace usb_pd {

namespace {
constexpr int kColourRolesPerWord = 8;
// Two words of eight 4-bit roles give the valid roles 0..15.
constexpr int kLastColourRole = 2 * kColourRolesPerWord - 1;
} // namespace

// A null context reads as zero, so ranges, colours, options and the strict check need no null test
// of their own. The index itself is not checked.
uint32_t UsbPdSettings::word(int index) const {
    return m_context ? uint32_t(m_context->settingWords[index]) : 0u;
}

void UsbPdSettings::setWord(int index, uint32_t value) {
    if (m_context)
        m_context->settingWords[index] = int32_t(value);
}

uint32_t UsbPdSettings::cc1Channel() const {
    return m_context ? uint32_t(m_context->roleChannels[0]) : 0u;
}

// The fallback without a context is 1, not 0, matching the default of the cc2Channel row and
// keeping the two lines on different channels.
uint32_t UsbPdSettings::cc2Channel() const {
    return m_context ? uint32_t(m_context->roleChannels[1]) : 1u;
}

void UsbPdSettings::setCc1Channel(uint32_t channel) {
    if (m_context)
        m_context->roleChannels[0] = int32_t(channel);
}

void UsbPdSettings::setCc2Channel(uint32_t channel) {
    if (m_context)
        m_context->roleChannels[1] = int32_t(channel);
}

uint32_t UsbPdSettings::rangeStart() const {
    return word(kWordRange) & 0xFu;
}

// The end selector sits in bits 4..7: a low byte of 0x52 means start 2 and end 5.
uint32_t UsbPdSettings::rangeEnd() const {
    return (word(kWordRange) >> 4) & 0xFu;
}

void UsbPdSettings::setRangeStart(uint32_t selector) {
    setWord(kWordRange, (word(kWordRange) & ~0xFu) | (selector & 0xFu));
}

// The selector is cut to four bits before the shift, so a larger value cannot spill into the bits
// above, where the options live.
void UsbPdSettings::setRangeEnd(uint32_t selector) {
    setWord(kWordRange, (word(kWordRange) & ~0xF0u) | (selector & 0xFu) << 4);
}

uint32_t UsbPdSettings::colour(int role) const {
    if (role < 0 || role > kLastColourRole)
        return 0;
    // Role 9, for example, is the second nibble of the second word: 9 % 8 = 1, so the shift is 4.
    const int w = role < kColourRolesPerWord ? kWordColours : kWordMoreColours;
    return (word(w) >> (4 * (role % kColourRolesPerWord))) & 0xFu;
}

void UsbPdSettings::setColour(int role, uint32_t index) {
    if (role < 0 || role > kLastColourRole)
        return;
    const int w = role < kColourRolesPerWord ? kWordColours : kWordMoreColours;
    const int shift = 4 * (role % kColourRolesPerWord);
    // Only the role's nibble changes. Setting role 3 to 10 in 0x543210 clears bits 12..15 and
    // gives 0x54A210.
    setWord(w, (word(w) & ~(0xFu << shift)) | (index & 0xFu) << shift);
}

// Takes a mask such as kOptionShow5b, not a bit number; a mask of several bits is true when one of
// them is set.
bool UsbPdSettings::option(uint32_t bit) const {
    return (word(kWordRange) & bit) != 0;
}

void UsbPdSettings::setOption(uint32_t bit, bool on) {
    setWord(kWordRange, on ? word(kWordRange) | bit : word(kWordRange) & ~bit);
}

bool UsbPdSettings::strict() const {
    return (word(kWordStrict) & 1u) != 0;
}

// Unlike the other setters this replaces the whole word, which holds nothing but the strict bit.
void UsbPdSettings::setStrict(bool on) {
    setWord(kWordStrict, on ? 1u : 0u);
}

namespace {

// Blocks saved before it show the Extended Header colour as 5.
int32_t readUsbPdExtendedColour(const DecodeDataSetting* c) {
    // Reads the context directly, so it must not be null. The flag decides first: without it the
    // stored nibble is ignored, whatever it holds.
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    return (c->settingsFlags & kFlagExtendedColour) ? int32_t(colours >> (4 * kColourExtendedHeader) & 0xFu)
                                                    : kColourExtendedHeader;
}

// Each colour row is given this whole word along with its role; role 5 finds its default in bits
// 20..23, which hold 5.
constexpr uint32_t kUsbPdDefaultColours = 0x543210u; // role r: palette index r
constexpr vqplugin::Setting usbPdOption(const char* name, const char* caption, vqplugin::SettingBits bits) {
    return vqplugin::writtenBy(vqplugin::checkSetting(name, caption, bits, false),
                               vqplugin::kWrittenByDialog);
}

// The option rows give bit positions 29, 30 and 31 as plain numbers, and these have to agree with
// the kOption masks that option() tests. Likewise the range rows at 0 and 4 match the shifts in
// rangeStart() and rangeEnd(). The last row's value 3 fills two flag bits, kFlagExtendedColour and
// kFlagDecoded; once it is stored, readUsbPdExtendedColour returns the saved nibble instead of 5.
const vqplugin::Setting kUsbPdSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("cc1Channel", "CC1", 0, 0), "cc1Label"),
    vqplugin::withTextName(vqplugin::channelSetting("cc2Channel", "CC2", 1, 1), "cc2Label"),
    // Default leaves the VDM choice as it is.
    vqplugin::keptByDefault(usbPdOption("vdm", "VDM", vqplugin::wordBits(kWordRange, 29, 1))),
    usbPdOption("detailReport", "Detail Report", vqplugin::wordBits(kWordRange, 30, 1)),
    usbPdOption("show5b", "Show 5b value in waveform window", vqplugin::wordBits(kWordRange, 31, 1)),
    usbPdOption("strict", "Only allow exactly correct SOP/RST pattern", vqplugin::wordBits(kWordStrict)),
    vqplugin::colourSetting("colourPreamble", "Preamble", kWordColours, kColourPreamble,
                            kUsbPdDefaultColours),
    vqplugin::colourSetting("colourSopEop", "SOP / EOP", kWordColours, kColourSopEop, kUsbPdDefaultColours),
    vqplugin::colourSetting("colourHeader", "Header", kWordColours, kColourHeader, kUsbPdDefaultColours),
    vqplugin::readBy(vqplugin::colourSetting("colourExtendedHeader", "Extended Header", kWordColours,
                                             kColourExtendedHeader, kUsbPdDefaultColours),
                     readUsbPdExtendedColour),
    vqplugin::colourSetting("colourDataObjects", "Data Object(s)", kWordColours, kColourDataObjects,
                            kUsbPdDefaultColours),
    vqplugin::colourSetting("colourCrc", "CRC", kWordColours, kColourCrc, kUsbPdDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // OK marks the block with the Extended Header colour, decoded.
    vqplugin::fixedSetting(vqplugin::flagBits(1, 2), 3, vqplugin::kWrittenByDialog),
};

} // namespace

// Every write keeps the words' other bits.
const vqplugin::SettingsDeclaration kSettings =
    vqplugin::withBoxedColumns({"USB PD  Ver. 1.0, Rev. 3.2 Settings",
                                kUsbPdSettingRows,
                                int(std::size(kUsbPdSettingRows)),
                                0,
                                kFlagInitialised,
                                0,
                                vqplugin::flagBits(0),
                                1,
                                {0, 1, 2, 3},
                                "Settings",
                                nullptr,
                                "Settings"});

// The defaults come from the rows of kSettings, so a changed default belongs there and not here. A
// null context is left alone.
void setDefaults(DecodeDataSetting* context) {
    if (context)
        vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace usb_pd
