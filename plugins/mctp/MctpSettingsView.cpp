/*
 * Declares the plug-in's settings as one table of rows and gives typed access to the same words
 * through a view over a DecodeParams record that it does not own. The table fixes each setting's
 * place, default and limits, and loadDefaults hands it to the shared defaults routine, while the
 * accessors edit single fields in place. Several fields share a word, so a setter must replace its
 * own bits and keep its neighbours. messageTypeFlagIndex turns a message type into the flag index
 * that the decode accessors take.
 */
#include "plugins/mctp/MctpSettingsView.h"

#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/PluginInterface.h"

#include <iterator>

namespace mctp {

namespace {

// Decode flag k is bit 16 + k of kWordColours2, just above the four colour nibbles, so flag 5 is
// bit 21.
constexpr int kDecodeFlagShift = 16;

using vqplugin::wordBits;

// Colour group g in palette index g.
constexpr uint32_t kMctpColours = 0x76543210u, kMctpColours2 = 0xBA98u;

// Eight 4-bit indexes fill the first word, so groups 8 to 11 go on in the second with their number
// rebased. Group 9 becomes entry 1 there, and nibble 1 of 0xBA98 gives it default 9.
constexpr vqplugin::Setting mctpColour(const char* name, const char* caption, int group) {
    return group < 8 ? vqplugin::colourSetting(name, caption, kWordColours, group, kMctpColours)
                     : vqplugin::colourSetting(name, caption, kWordColours2, group - 8, kMctpColours2);
}
constexpr vqplugin::Setting mctpDecode(const char* name, const char* caption, int k) {
    return vqplugin::checkSetting(name, caption, wordBits(kWordColours2, kDecodeFlagShift + k, 1), false);
}

// A stored size outside what the entry accepts shows the default.
int32_t mctpShownSignature(const DecodeDataSetting* c) {
    // Read as unsigned, a negative stored size becomes huge and fails the upper test too. 512 is
    // shown as it is; 0 and 513 show 256.
    const uint32_t s = uint32_t(c->settingWords[kWordSpdmSig]);
    return s >= 1 && s <= 512 ? int32_t(s) : 256;
}
int32_t mctpShownHash(const DecodeDataSetting* c) {
    // Membership is tested, not range: 40 lies between the entry's limits of 32 and 64 but still
    // shows 32.
    const int32_t h = c->settingWords[kWordSpdmHash];
    return h == 32 || h == 48 || h == 64 ? h : 32;
}

// Row order matters, because kRowSpdmSizes counts two channel and six decode rows before the
// sizes. Flags 6 and 7 have no row of their own; they are bits 22 and 23, inside the first fixed
// row's bits 22 to 31.
constexpr vqplugin::Setting kMctpSettingRows[] = {
    vqplugin::channelSetting("scl", "SCL", 0, 0),
    vqplugin::channelSetting("sda", "SDA", 1, 1),
    mctpDecode("decode0", "Control", 0),
    mctpDecode("decode1", "PLDM", 1),
    mctpDecode("decode2", "NCSI", 2),
    mctpDecode("decode3", "Ethernet", 3),
    mctpDecode("decode4", "NVME", 4),
    mctpDecode("decode5", "SPDM", 5),
    vqplugin::readBy(
        vqplugin::numberSetting("size0", "Signature(S)", wordBits(kWordSpdmSig), 256, 0, 512, "bytes"),
        mctpShownSignature),
    vqplugin::readBy(
        vqplugin::numberSetting("size1", "HashCnt(H)", wordBits(kWordSpdmHash), 32, 32, 64, "bytes"),
        mctpShownHash),
    vqplugin::numberSetting("size2", "Ext-AsymCnt(A)", wordBits(kWordSpdmAsym), 1, 0, 15, "bytes"),
    vqplugin::numberSetting("size3", "Ext-HashCnt(E)", wordBits(kWordSpdmExtHash), 1, 0, 15, "bytes"),
    mctpColour("colour0", "Destination Address", kColourAddress),
    mctpColour("colour1", "MCTP", kColourTransport),
    mctpColour("colour2", "Control", kColourControl),
    mctpColour("colour3", "PLDM", kColourPldm),
    mctpColour("colour4", "NCSI", kColourNcsi),
    mctpColour("colour5", "Ethernet", kColourEthernet),
    mctpColour("colour6", "NVME", kColourNvme),
    mctpColour("colour7", "SPDM", kColourSpdm),
    mctpColour("colour8", "", kColourHidden),
    mctpColour("colour9", "Vendor PCI", kColourVendorPci),
    mctpColour("colour10", "Vendor IANA", kColourVendorIana),
    mctpColour("colour11", "Message", kColourMessage),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // The defaults leave the range word's other bits; OK clears every word
    // first (the dialog's own step) and sets the whole flags word.
    vqplugin::fixedSetting(wordBits(kWordColours2, 22, 10), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

// A row added or removed above the sizes stops the build here until kRowSpdmSizes is changed to
// match.
static_assert(kMctpSettingRows[kRowSpdmSizes].bits.index == kWordSpdmSig &&
                  kMctpSettingRows[kRowSpdmSizes + 3].bits.index == kWordSpdmExtHash,
              "the size entries' rows");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"MCTP over I2C Settings",
                                                 kMctpSettingRows,
                                                 int(std::size(kMctpSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 0,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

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

// The selector is masked to four bits, so 18 is stored as 2, and "To" in bits 4 to 7 is kept.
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

// The bound matters because the nibble after colour 11 is where the decode flags begin.
void MctpSettingsView::setColourIndex(int i, int palette) {
    if (i >= 0 && i < kColourCount)
        vqplugin::setColourIndex(m_p, i, palette);
}
// The 0 returned for a bad index is also a valid palette index, so a caller can't tell the two
// apart.
int MctpSettingsView::getColourIndex(int i) const {
    return i >= 0 && i < kColourCount ? vqplugin::getColourIndex(m_p, i) : 0;
}

// A k of -1, as messageTypeFlagIndex returns for an unmapped type, is ignored, so its result can
// be passed on unchecked.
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

// A nibble holds type + 1, so a zeroed table reads as -1 throughout. Address 29 is in table word
// 3, nibble 5, bits 20 to 23; a nibble of 3 there means type 2.
int MctpSettingsView::storedDeviceType(int address) const {
    if (address < 0 || address > 127)
        return -1;
    const uint32_t w = uint32_t(m_p->settingWords[kWordAddressTable + address / 8]);
    const int nibble = int((w >> (4 * (address % 8))) & 0xFu);
    return nibble - 1;
}

// Type -1 writes nibble 0 and so removes the entry, while 14 writes 15, the most a nibble can
// hold.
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
    vqplugin::loadDeclaredDefaults(kSettings, m_p);
}

// 126 and 127 are packed into 6 and 7 so that the flags fit one byte. Type 6 has no flag and gives
// -1.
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
