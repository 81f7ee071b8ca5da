#include "plugins/mctp/MctpSettingsView.h"

#include "engine/plugins/DecodeParams.h"

namespace mctp {

namespace {
constexpr int kDecodeFlagShift = 16;
}

void MctpSettingsView::setSclChannel(int32_t channel) {
    m_p->roles[0] = channel;
}
int32_t MctpSettingsView::sclChannel() const {
    return m_p->roles[0];
}
void MctpSettingsView::setSdaChannel(int32_t channel) {
    m_p->roles[1] = channel;
}
int32_t MctpSettingsView::sdaChannel() const {
    return m_p->roles[1];
}

void MctpSettingsView::setRangeFrom(int selector) {
    uint32_t& w = reinterpret_cast<uint32_t&>(m_p->settingWords[kWordRange]);
    w = (w & ~0xFu) | (uint32_t(selector) & 0xFu);
}
void MctpSettingsView::setRangeTo(int selector) {
    vqplugin::setRangeEnd(m_p, selector);
}
int MctpSettingsView::rangeFrom() const {
    return int(uint32_t(m_p->settingWords[kWordRange]) & 0xFu);
}
int MctpSettingsView::rangeTo() const {
    return int((uint32_t(m_p->settingWords[kWordRange]) >> 4) & 0xFu);
}

void MctpSettingsView::setColourIndex(int i, int palette) {
    if (i >= 0 && i < kColourCount)
        vqplugin::setColourIndex(m_p, i, palette);
}
int MctpSettingsView::getColourIndex(int i) const {
    return i >= 0 && i < kColourCount ? vqplugin::getColourIndex(m_p, i) : 0;
}

void MctpSettingsView::setMessageTypeDecode(int k, bool on) {
    if (k < 0 || k > 7)
        return;
    uint32_t& w = reinterpret_cast<uint32_t&>(m_p->settingWords[kWordColours2]);
    const uint32_t bit = 1u << (kDecodeFlagShift + k);
    w = on ? (w | bit) : (w & ~bit);
}
bool MctpSettingsView::messageTypeDecode(int k) const {
    if (k < 0 || k > 7)
        return false;
    return (uint32_t(m_p->settingWords[kWordColours2]) >> (kDecodeFlagShift + k)) & 1u;
}

int MctpSettingsView::storedDeviceType(int address) const {
    if (address < 0 || address > 127)
        return -1;
    const uint32_t w = uint32_t(m_p->settingWords[kWordAddressTable + address / 8]);
    const int nibble = int((w >> (4 * (address % 8))) & 0xFu);
    return nibble - 1;
}

void MctpSettingsView::setStoredDeviceType(int address, int type) {
    if (address < 0 || address > 127 || type < -1 || type > 14)
        return;
    uint32_t& w = reinterpret_cast<uint32_t&>(m_p->settingWords[kWordAddressTable + address / 8]);
    const int shift = 4 * (address % 8);
    w = (w & ~(0xFu << shift)) | (uint32_t(type + 1) << shift);
}

bool MctpSettingsView::hasAddressTable() const {
    for (int i = 0; i < kAddressTableWords; ++i)
        if (m_p->settingWords[kWordAddressTable + i])
            return true;
    return false;
}

void MctpSettingsView::loadDefaults() {
    setSclChannel(0);
    setSdaChannel(1);
    setRangeFrom(0);
    setRangeTo(0);
    m_p->settingWords[kWordColours] = int32_t(0x76543210u);
    m_p->settingWords[kWordColours2] = int32_t(0x0000BA98u);
    for (int i = 0; i < kColourCount; ++i)
        setColourIndex(i, i);
    m_p->settingWords[kWordSpdmSig] = 256;
    m_p->settingWords[kWordSpdmHash] = 32;
    m_p->settingWords[kWordSpdmAsym] = 1;
    m_p->settingWords[kWordSpdmExtHash] = 1;
}

int messageTypeFlagIndex(int messageType) {
    if (messageType >= 0 && messageType <= 5)
        return messageType;
    if (messageType == 126)
        return 6;
    if (messageType == 127)
        return 7;
    return -1;
}

} // namespace mctp
