#pragma once
// The PS/2 decoder: host-to-device and device-to-host frames on the Clock and
// Data lines, each field an item in Other mode, and in Keyboard and Mouse
// mode the command-response exchanges, key code sequences and mouse packets
// they carry; one 32-bit code (kind in bits 31-20) and one position an item.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace ps2dec {

// Settings words: the options word and the two words of the older layouts.
enum { kOptionsWord = 0, kColourWord = 1, kModeWord = 2 };
constexpr uint16_t kFlagValid = 0x1, kLayoutCurrent = 0xA000;
constexpr uint32_t kDefaultOptions = 0x240046u;
constexpr uint32_t kModeKeyboard = 1u << 16, kModeMouse = 1u << 17, kModeOther = 1u << 18,
                   kExportMatlab = 1u << 19;

// Result code kinds (bits 31-20 of a code).
constexpr uint32_t kIdle = 0xF0000000u, kDeviceToHost = 0xD0000000u, kUncompletePkt = 0xD1000000u,
                   kHostToDevice = 0xC0000000u, kStart = 0xB0000000u, kEnd = 0xA0000000u,
                   kEndBitErr = 0xA1000000u, kParity = 0x80000000u, kParityError = 0x70000000u,
                   kAck = 0x60000000u, kAckError = 0x50000000u, kResponseError = 0x63000000u,
                   kMissAck = 0x62000000u, kAckFrame = 0x61000000u, kUnknownByte = 0x40000000u,
                   kSelfTestPass = 0x30000000u, kSelfTestFail = 0x31000000u, kDeviceId = 0x20000000u,
                   kKeyboardId1 = 0x21000000u, kKeyboardId2 = 0x22000000u, kStandardMouse = 0x10000000u,
                   kScrollMouse = 0x11000000u, kFiveButtonMouse = 0x12000000u, kScanCodeSet1 = 0x13000000u,
                   kSampleRate = 0x14000000u, kResolution = 0x15000000u, kMousePktStart = 0x16000000u,
                   kMousePktEnd = 0x17000000u, kKeyboardPktStart = 0x18000000u, kKeyboardPktEnd = 0x19000000u,
                   kResendByte = 0x1A000000u, kResendRequest = 0x1B000000u, kSetLed = 0x1C000000u,
                   kSetLedInvalid = 0x1C100000u, kGetScanCodeSet = 0x1D000000u, kSetScanCodeSet = 0x1D100000u,
                   kScanCodeSetInvalid = 0x1D200000u, kCurrentScanCodeSet = 0x1D300000u,
                   kCurrentScanCodeSetInvalid = 0x1D400000u, kSetTypematic = 0x1E000000u,
                   kSetTypematicInvalid = 0x1E100000u, kEcho = 0x1F000000u, kEchoMissing = 0x1F100000u;
constexpr uint32_t kKindMask = 0xFFF00000u;

// What a decode refused for its settings shows, and under which title.
const char* settingsErrorText();
constexpr const char* kMessageTitle = "PS/2";

// The settings: the Clock and Data channels, the device with its start-up
// setting, "Export Matlab File", two colours and the decode range; the rows
// the dialog reads.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow { kRowClock = 0, kRowData, kRowMatlab, kRowDevice, kRowScanSet, kRowMouseType, kRowHost,
                  kRowDeviceColour, kRowFrom, kRowTo };
// The DefaultSettings record: flags 0xA000, Clock on 0, Data on 1, the options.
void writeDefaults(DecodeDataSetting* context);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
// The six report column widths (ended by 0), of the last decoded mode.
uint32_t* columnWidthTable();
void updateWidths(uint32_t options);
// Other mode is the first mode bit set (Keyboard, Mouse, Other).
bool otherMode(uint32_t options);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The Matlab file of Other mode, in the working directory.
constexpr const char* kMatlabFile = "PS2_Matlab.m";

} // namespace ps2dec

class PS2_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting*) override { ps2dec::updateWidths(options); }

    // A collected device byte: its start bit, the edge that completed it, the byte.
    struct ByteRecord {
        int64_t start, end;
        uint32_t value;
    };

    // What the last decode used, after the settings were brought to the current layout.
    int64_t rangeStart = 0, rangeEnd = 0;
    uint32_t options = 0;

private:
    friend class PS2Walk;
    // The settings in the current layout; the options word of the decode.
    uint32_t migrateSettings(DecodeDataSetting* context);
    std::vector<ByteRecord> m_collected; // room kept from decode to decode
};
