#pragma once
// The Microwire EEPROM decoder (93xx46 to 93xx86): chip select, clock, data in
// and data out sampled by a ClockedLineSampler into the instructions, addresses
// and data words of the memory part chosen from a fixed table.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class ClockedLineSampler;

namespace microwire {

struct EepromPart {
    int32_t id;
    const char* name;
    uint32_t dataBits;
    uint8_t dummyBit; // the address field opens with one don't-care bit
    uint32_t addressBits;
};
// Ten rows and a terminating row of id -1.
extern const EepromPart eepromPartTable[];
int partCount();
// The row of `id`, null outside the table.
const EepromPart* partById(int id);

// Roles in roleChannels order.
enum { kRoleCs = 0, kRoleClk = 1, kRoleDi = 2, kRoleDo = 3, kRoleCount = 4 };
extern const char* const kRoleNames[kRoleCount];

// settingWords indexes (offsets 1688, 1692, 1696).
enum { kModeWord = 0, kColourWord = 1, kModeWord2 = 2 };
// modeWord fields.
enum : uint32_t {
    kCsActiveHigh = 1u << 12,
    kDiRising = 1u << 13,
    kDoRising = 1u << 14,
    kPartShift = 15,
    kPartMask = 0xFFu << 15,
};
constexpr uint16_t kLayoutCurrent = 2;
constexpr uint16_t kSettingsStored = 0x1000;
constexpr uint32_t kDefaultColours = 0x0CA5364u;

inline int partId(uint32_t modeWord) {
    return int((modeWord & kPartMask) >> kPartShift);
}
// Rewrites a block of layout 0 or 1 to the current layout; false when it was current.
bool convertOlderLayout(DecodeDataSetting* context);
// The range of the selectors in modeWord bits 0-7, put in order: a selector
// above 6 is taken as 0 (buffer head or tail).
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Result code kinds (bits 24-31).
enum : uint32_t {
    kIdle = 0xF0,
    kStartBit = 0xE0,
    kRead = 0xD0,
    kWrite = 0xC0,
    kErase = 0xB0,
    kWral = 0xA0,
    kEral = 0x90,
    kEwds = 0x80,
    kEwen = 0x70,
    kDummy = 0x60,
    kAddressDummy = 0x6E,
    kReadDummy = 0x6F,
    kUnknown = 0x50,
    kReadAddr = 0xDF,
    kReadDo = 0xDE,
    kWriteAddr = 0xCF,
    kWriteDi = 0xCE,
    kEraseAddr = 0xBF,
    kWralDi = 0xAF,
    kUncomplete = 0x40,
    // The settings name a part outside the table or a channel outside the capture.
    kSettingsError = 0x30,
};
constexpr uint32_t code(uint32_t kind, uint32_t value = 0) {
    return kind << 24 | (value & 0xFFFFFFu);
}
// The short name of a code's kind; null for a kind without one.
const char* codeName(uint32_t kind);

// The settings: what the defaults write and the dialog shows and stores;
// the index of the part among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingPart;
void writeDefaults(DecodeDataSetting* context);
// The report's column widths: the table the host reads, rewritten for the layout by a decode.
uint32_t* columnWidthTable();
void updateColumnWidths(const DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace microwire

class VkMicrowire : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One row per instruction; a sequential READ fills D0 onwards, a row at a time.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    void decodeFrames();
    void emitPartialWord(uint64_t value, const std::vector<int64_t>& positions);
    void emitFrameEnd(int64_t lastBit, int line);

    int32_t roleChannel[microwire::kRoleCount] = {};
    int64_t rangeStart = 0;
    int64_t rangeEnd = 0;

private:
    DecodeDataSetting* m_context = nullptr;
    const microwire::EepromPart* m_part = nullptr;
    ClockedLineSampler* m_sampler = nullptr;
};
