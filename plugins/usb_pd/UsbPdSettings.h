#pragma once
// The USB PD plug-in's words in DecoderSettings: the CC1 and CC2 channels,
// the range word with its three options, the colour roles and the strict
// SOP/RST check, read and written through one small accessor.
#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace usb_pd {

// settingWords[] indexes.
enum : int { kWordRange = 0, kWordColours = 1, kWordMoreColours = 2, kWordStrict = 3 };

// settingsFlags bits.
enum : uint16_t {
    kFlagInitialised = 1u << 0,
    // Blocks saved before the Extended Header colour lack it.
    kFlagExtendedColour = 1u << 1,
    kFlagDecoded = 1u << 2,
};

// Range word bits above the two range nibbles.
enum : uint32_t {
    kOptionVdm = 1u << 29,
    kOptionDetailReport = 1u << 30,
    kOptionShow5b = 1u << 31,
};

// Colour roles; 8 and above live in the second colour word.
enum : int {
    kColourPreamble = 0,
    kColourSopEop = 1,
    kColourHeader = 2,
    kColourDataObjects = 3,
    kColourCrc = 4,
    kColourExtendedHeader = 5,
    kDialogColourRoles = 6,
};

class UsbPdSettings {
public:
    explicit UsbPdSettings(DecodeDataSetting* context) : m_context(context) {}

    uint32_t cc1Channel() const;
    uint32_t cc2Channel() const;
    void setCc1Channel(uint32_t channel);
    void setCc2Channel(uint32_t channel);
    uint32_t rangeStart() const;
    uint32_t rangeEnd() const;
    void setRangeStart(uint32_t selector);
    void setRangeEnd(uint32_t selector);
    // A palette index 0..15.
    uint32_t colour(int role) const;
    void setColour(int role, uint32_t index);
    bool option(uint32_t bit) const;
    void setOption(uint32_t bit, bool on);
    bool strict() const;
    void setStrict(bool on);

private:
    uint32_t word(int index) const;
    void setWord(int index, uint32_t value);

    DecodeDataSetting* m_context;
};

// The settings: what the defaults write and the dialog shows and stores.
// The defaults leave the options and the strict word as they are.
extern const vqplugin::SettingsDeclaration kSettings;

// DefaultSettings: the channels, range nibbles and colour roles 0..5 at
// their defaults, flags 1 and the dialog result 1.
void setDefaults(DecodeDataSetting* context);

} // namespace usb_pd
