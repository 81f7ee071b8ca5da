#include "plugins/usb_pd/UsbPdSettings.h"

#include "engine/plugins/PluginInterface.h"

namespace usb_pd {

namespace {
constexpr int kColourRolesPerWord = 8;
constexpr int kLastColourRole = 2 * kColourRolesPerWord - 1;
} // namespace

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

uint32_t UsbPdSettings::rangeEnd() const {
    return (word(kWordRange) >> 4) & 0xFu;
}

void UsbPdSettings::setRangeStart(uint32_t selector) {
    setWord(kWordRange, (word(kWordRange) & ~0xFu) | (selector & 0xFu));
}

void UsbPdSettings::setRangeEnd(uint32_t selector) {
    setWord(kWordRange, (word(kWordRange) & ~0xF0u) | (selector & 0xFu) << 4);
}

uint32_t UsbPdSettings::colour(int role) const {
    if (role < 0 || role > kLastColourRole)
        return 0;
    const int w = role < kColourRolesPerWord ? kWordColours : kWordMoreColours;
    return (word(w) >> (4 * (role % kColourRolesPerWord))) & 0xFu;
}

void UsbPdSettings::setColour(int role, uint32_t index) {
    if (role < 0 || role > kLastColourRole)
        return;
    const int w = role < kColourRolesPerWord ? kWordColours : kWordMoreColours;
    const int shift = 4 * (role % kColourRolesPerWord);
    setWord(w, (word(w) & ~(0xFu << shift)) | (index & 0xFu) << shift);
}

bool UsbPdSettings::option(uint32_t bit) const {
    return (word(kWordRange) & bit) != 0;
}

void UsbPdSettings::setOption(uint32_t bit, bool on) {
    setWord(kWordRange, on ? word(kWordRange) | bit : word(kWordRange) & ~bit);
}

bool UsbPdSettings::strict() const {
    return (word(kWordStrict) & 1u) != 0;
}

void UsbPdSettings::setStrict(bool on) {
    setWord(kWordStrict, on ? 1u : 0u);
}

void UsbPdSettings::applyDefaults() {
    setCc1Channel(0);
    setCc2Channel(1);
    setRangeStart(0);
    setRangeEnd(0);
    for (int role = 0; role < kDialogColourRoles; ++role)
        setColour(role, uint32_t(role));
}

void setDefaults(DecodeDataSetting* context) {
    if (!context)
        return;
    UsbPdSettings(context).applyDefaults();
    context->settingsFlags = kFlagInitialised;
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

} // namespace usb_pd
