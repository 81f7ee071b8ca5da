#pragma once
// The Serial Wire Debug decoder: requests, acknowledges, data phases, line
// resets and JTAG/SWD select sequences on SWCLK and SWDIO; its item texts,
// report and settings.
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/ProtocolField.h"

#include <cstdint>

struct DecodeDataSetting;
class paReportWriter;

namespace vqplugin {
struct SettingsDeclaration;
} // namespace vqplugin

namespace swd {

struct Register;

// Settings words (index into DecodeDataSetting::settingWords).
enum { kOptionWord = 0, kColourWord = 1, kFilterWord = 2 };

// Item kinds (the first code of every item).
enum Kind : uint32_t {
    kStart = 0,
    kSelect = 1,
    kMode = 2,
    kAddr = 3,
    kParity = 4,
    kStop = 5,
    kPark = 6,
    kAck = 7,
    kData = 8,
    kTurn = 9,
    kDataParity = 10,
    kUnknown = 11,
    kIdle = 12,
    kJtagToSwd = 13,
    kLineReset = 14,
    kKindCount = 15
};

constexpr uint32_t kDefaultOptionWord = 0x02820000u;
constexpr uint32_t kAllRegisters = 0x1FFFFFu; // the 21-bit register filter mask

// Every setting once: what DefaultSettings writes and the dialog shows and
// stores (the register filter through the dialog's page).
extern const vqplugin::SettingsDeclaration kSettings;
// The register mask's two parts, by their place in kSettings.
enum SettingRow : int { kRowFilterMask = 25, kRowFilterMaskTop };

// The settings as the decoder and the report read them.
struct Options {
    int clockChannel = 0, dataChannel = 1;
    bool msbFirst = false;
    uint32_t apBankSel = 0, ctrlSel = 0;
    bool bankKnown = false;
    bool dpBits = false, apBits = false;
    int apType = 2;
    bool littleEndian = false;
    int tarMode = 0;
    int accessSize = 32;
    bool byteLanes = false;
    uint32_t filterMask = kAllRegisters;
    bool glitchFilter = false;
};
Options readOptions(const DecodeDataSetting* context);
// The decode range of the selectors in bits 0-7 of the option word, in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Item texts and the plug-in's settings.
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
const char* kindName(uint32_t kind);
// The colour index of kinds 0-10 from the colour and filter words.
int kindColour(const DecodeDataSetting* context, uint32_t kind);
// The DATA cell: the word's four bytes, most significant first, in the display radix.
void dataBytesText(const DecodeDataSetting* context, uint32_t word, char* text, int size);
// The report's and the items' texts, put together as snprintf would.
using protocols::TextOut;

// DP register index of an ADDR item.
inline int dpIndex(uint32_t first, uint32_t second) {
    return int((first + ((second >> 1) & 7)) & 7);
}

} // namespace swd

class VkSWD : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The MEM-AP trackers the report follows; public for the breakdowns.
    struct Trackers {
        uint32_t tar = 0;
        bool tarKnown = false;
        uint32_t base = 0;
        int tarMode = 0;
        int accessSize = 32;
        bool littleEndian = false;
        bool byteLanes = false;
    };

private:
    void breakdown(paReportWriter* writer, DecodeDataSetting* context, const swd::Register* reg, uint32_t word,
                   Trackers& t, int64_t time);
};
