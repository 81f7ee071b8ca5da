#pragma once
// The MCTP plug-in's settings words, read and written over an adapter's
// DecodeParams copy of the host record.
#include <cstdint>

namespace vqplugin {
struct DecodeParams;
struct SettingsDeclaration;
} // namespace vqplugin

namespace mctp {

// Settings words (index into DecodeParams::settingWords, +1688 onwards).
enum {
    kWordRange = 0,       // bits 0-3 "From", 4-7 "To"
    kWordColours = 1,     // colour indexes 0-7
    kWordColours2 = 2,    // bits 0-15 colour indexes 8-11, bits 16-23 decode flags
    kWordSpdmSig = 3,     // signature size S
    kWordSpdmHash = 4,    // hash size H
    kWordSpdmAsym = 5,    // ExtAsym count A
    kWordSpdmExtHash = 6, // ExtHash count E
    kWordAddressTable = 7 // 16 words of device-type nibbles
};
constexpr int kAddressTableWords = 16;
constexpr int kColourCount = 12;

// Colour groups, in the order of the settings dialog's colour controls.
enum ColourGroup {
    kColourAddress = 0,
    kColourTransport = 1,
    kColourControl = 2,
    kColourPldm = 3,
    kColourNcsi = 4,
    kColourEthernet = 5,
    kColourNvme = 6,
    kColourSpdm = 7,
    kColourHidden = 8,
    kColourVendorPci = 9,
    kColourVendorIana = 10,
    kColourMessage = 11
};

// Every setting once: what DefaultSettings writes and the dialog shows and
// stores (its size entries through the dialog's checks). The device-type
// table is the address list's.
extern const vqplugin::SettingsDeclaration kSettings;
// The size entries, S, H, A and E, by their place in kSettings.
constexpr int kRowSpdmSizes = 8;

class MctpSettingsView {
public:
    explicit MctpSettingsView(vqplugin::DecodeParams* params) : m_p(params) {}

    void setSclChannel(int32_t channel);
    int32_t sclChannel() const;
    void setSdaChannel(int32_t channel);
    int32_t sdaChannel() const;
    void setRangeFrom(int selector);
    void setRangeTo(int selector);
    int rangeFrom() const;
    int rangeTo() const;
    // Colour index i (0-11) of the colour groups; 0-15.
    void setColourIndex(int i, int palette);
    int getColourIndex(int i) const;
    // Advanced decoding of message type k: 0-5 for types 0-5, 6 for 126 and
    // 7 for 127.
    void setMessageTypeDecode(int k, bool on);
    bool messageTypeDecode(int k) const;
    // Device type of a 7-bit address from the stored table: -1 when none is
    // stored for it, else 0-8 (9 = Reserved).
    int storedDeviceType(int address) const;
    void setStoredDeviceType(int address, int type);
    bool hasAddressTable() const;
    // The defaults of every field but the flags word and the address table.
    void loadDefaults();

private:
    vqplugin::DecodeParams* m_p;
};

// Maps a message type (0-5, 126, 127) to its decode flag index k; -1 else.
int messageTypeFlagIndex(int messageType);

} // namespace mctp
