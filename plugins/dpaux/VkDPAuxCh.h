#pragma once
// The DisplayPort AUX decoder core: one captured channel decoded as the AUX
// channel (Manchester-coded request and reply transactions), as the hot-plug
// detect line (IRQ pulses, unplug and replug) or as a power line (on, off).
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dpaux/DpAuxReport.h"
#include "plugins/dpaux/DpcdDescription.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace dpaux {

// Settings words (index into DecodeDataSetting::settingWords); the decode
// channel is role 0.
enum { kWordOption = 0, kWordColour = 1, kWordTiming = 2 };

// Bits of the option word.
enum : uint32_t {
    kOptionShowDpcd = 1u << 8,
    kOptionShowEdid = 1u << 9,
    kOptionModeShift = 12,
    kOptionStartupReply = 1u << 16,
    kOptionDpVersionChosen = 1u << 25, // in the marker byte
    kOptionMarkerShift = 24
};
// Bits of the timing word.
enum : uint32_t {
    kTimingDpIndexShift = 20,
    kTimingDpChosen = 1u << 25,
    kTimingEdpIndexShift = 26,
    kTimingEdpChosen = 1u << 31
};

enum Mode { kModeAux = 0, kModeHpd = 1, kModePower = 2 };

// AUX item codes: field kind in bits 0-3 (data byte i: 9 + 16 x i in bits
// 0-11), Request in bit 4 and I2C-over-AUX in bit 8 for kinds 2-8, the value
// from bit 12.
enum : uint32_t {
    kIdle = 1,
    kStop = 2,
    kSync = 3,
    kSyncEnd = 4,
    kCommand = 6,
    kAddress = 7,
    kLength = 8,
    kData = 9
};
constexpr uint32_t kRequestBit = 1u << 4;
constexpr uint32_t kI2cBit = 1u << 8;
// Sync values.
enum : uint32_t { kSyncPlain = 0, kSyncWakeAck = 1, kSyncWake = 2 };
// Fields a transaction can hold: data byte 255 is kind 9 + 16 x 255.
constexpr int kFieldSlots = 4096;
constexpr int kMaxDataBytes = 256;

// HPD and power codes.
constexpr uint32_t kHpdIrq = 0xF0000000u; // or-ed with the pulse width
constexpr uint32_t kHpdUnplug = 0xE0000000u;
constexpr uint32_t kHpdPlug = 0xD0000000u;
constexpr uint32_t kPowerOn = 0xF0000000u;
constexpr uint32_t kPowerOff = 0xE0000000u;

inline int modeOf(uint32_t option) {
    return int((option >> kOptionModeShift) & 0xF);
}
uint32_t* columnWidthTable();

// Colour nibbles of the colour word.
enum { kColourRequest = 0, kColourReply, kColourCommand, kColourAddress, kColourData, kColourStop };

// The label of an item and its colours (DataConv): 1, or 0 for an idle item.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// "<channel> Aux" (or HPD, POW by the mode).
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
// "Clock" and, once settings are stored, the mode's report columns.
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings of DefaultSettings (the dialog's defaults).
// The settings: what the defaults write and the dialog shows and stores;
// the reply timeout and its unit are the dialog's own.
extern const vqplugin::SettingsDeclaration kSettings;
// The option word's marker of the dialog's layout (3: the startup
// transaction and the timeout stored).
constexpr uint32_t kOptionMarker = 3;

void writeDefaults(DecodeDataSetting* context);
constexpr uint32_t kDefaultOption = (1u << 17) | 0x3000000u | (1u << 28);
constexpr uint32_t kDefaultColours = 0x543210u;
constexpr uint32_t kDefaultTiming = 0x664000u;

} // namespace dpaux

class VkDPAuxCh : public paBuildReport {
public:
    VkDPAuxCh();

    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    // The DPCD text selectors of the settings (link coding, DP and eDP version masks).
    void selectVersions(const DecodeDataSetting* context);
    int linkCoding = 1;
    int dpVersion = 64;
    int edpVersion = 16;
    bool showDpcd = false;
    // True when the last decode had no sample rate to time its pulses with.
    bool rateMissing = false;
    // What the AUX report describes its bytes with: the EDID interpreter of
    // the EDID blocks found in I2C-over-AUX reads, the DPCD description of
    // native reads and writes (its selectors follow selectVersions).
    edid::EdidInterpreter edid;
    dpaux::DpcdDescription dpcd;
    dpaux::AuxReport report{dpcd, edid};

private:
    void decodeAux(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                   int64_t end);
    void decodeHpd(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                   int64_t end);
    void decodePower(DecodeDataSetting* context, paSampleCursor& cursor, int channel, int64_t start,
                     int64_t end);

    // The fields of the running transaction, by field kind; kept off the stack.
    std::vector<uint32_t> m_fieldValue;
    std::vector<int64_t> m_fieldPosition;
};
