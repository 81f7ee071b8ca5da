#pragma once
// The 3-wire decoder core: HOLTEK LED/LCD driver ICs (CS, WR, DATA and an
// optional RD) and the HT93LC46/66 serial EEPROMs (CS, SK, DI, DO). The codes
// carry the values; texts are made when shown.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace threewire {

enum : uint32_t {
    kIdle = 0x00100000u,
    kUnknown = 0x00020000u,
    kStart = 0x00080001u,
    // + kind + opcode bits (EEPROM) or mode ID (driver ICs)
    kOperation = 0x01000000u,
    kKindRead = 0x200000u,
    kKindWrite = 0x400000u,
    kKindReadModifyWrite = 0x800000u,
    kKindErase = 0x010000u,
    kKindCommand = 0x010000u,
    // + 1 EWEN, 2 EWDS, 4 ERAL, 8 WRAL
    kSpecial = 0x00800000u,
    kAddress = 0x02000000u,
    kCommand = 0x04000000u,
    kData = 0x08000000u,
    kWrittenWithRd = 0x40000u, // a nibble clocked by WR while RD is in use
};
enum { kSpecialEwen = 1, kSpecialEwds = 2, kSpecialEral = 4, kSpecialWral = 8 };

// Settings words: the device word, the colour word, the line word.
enum { kWordDevice = 0, kWordColour = 1, kWordLine = 2 };
constexpr uint32_t kAppLed = 1u << 8;
constexpr uint32_t kAppLcd = 1u << 9;
constexpr uint32_t kAppEeprom = 1u << 10;
constexpr uint32_t kLineRd = 1u << 0;
constexpr uint32_t kLineActiveHigh = 1u << 1;
constexpr uint32_t kLineActiveLow = 1u << 2;
constexpr uint32_t kLineRising = 1u << 3;
constexpr uint32_t kLineFalling = 1u << 4;
constexpr uint32_t kDefaultDevice = 0x100u;
constexpr uint32_t kDefaultColours = 0x602345u;
constexpr uint32_t kDefaultLine = 13u;
// Colour nibbles of the colour word.
enum { kColourOperation = 0, kColourAddress = 4, kColourCommand = 8, kColourData = 12, kColourStart = 20 };

inline int lcdChip(uint32_t device) {
    return int((device >> 14) & 0xF);
}
inline int eepromChip(uint32_t device) {
    return int((device >> 18) & 0xF);
}
inline int organisation(uint32_t colours) {
    return int((colours >> 16) & 0xF);
}

// Address and word widths of the EEPROM chip and organisation, and the
// special-command set (mask; EWEN, EWDS, ERAL, WRAL values).
struct EepromGeometry {
    int addressBits;
    int dataBits;
    uint32_t mask;
    uint32_t values[4];
};
EepromGeometry eepromGeometry(int chip, int organisation);
// The special command (1, 2, 4 or 8) of an address.
uint32_t specialCommand(const EepromGeometry& g, uint32_t address);

// The table name of a 9-bit driver-IC command ("(SYS EN)"), or "" when no row
// matches. `lcd` picks the LCD table of `chip`, else the LED table.
const char* commandName(bool lcd, int chip, uint32_t command);

inline bool risingEdge(bool now, bool before) {
    return now && !before;
}
inline bool fallingEdge(bool now, bool before) {
    return !now && before;
}

constexpr int kWidthSlots = 32;
uint32_t* columnWidthTable();
void fillColumnWidths(const DecodeDataSetting* context);

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
// The settings: the four channels with the RD line, the application and its
// chip, the edges, five colours and the decode range; the rows the dialog
// reads.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow { kRowCs = 0, kRowClock, kRowRdLine, kRowRd, kRowData, kRowApplications, kRowLcdChip = kRowApplications + 3,
                  kRowEepromChip, kRowOrganisation, kRowActiveHigh, kRowActiveLow, kRowRising, kRowFalling,
                  kRowColours, kRowRoleCount = kRowColours + 7 };
// What the settings dialog's defaults write, with or without a window.
void writeDefaults(DecodeDataSetting* context);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);

} // namespace threewire

class Vq3WireAnalysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // False when the host's check refuses, the channels are out of range, no
    // operation or mode was found (the arrays are then empty) or the host aborts.
    bool run(DecodeDataSetting* context);
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    bool lastResult = false;
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    bool decodeEeprom(paSampleCursor& cursor, DecodeDataSetting* context);
    bool decodeDriverIc(paSampleCursor& cursor, DecodeDataSetting* context);
    void writeEepromReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeDriverIcReport(paReportWriter* writer, DecodeDataSetting* context);
};
