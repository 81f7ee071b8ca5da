#pragma once
// The 8b/10b symbol decoder: one line without a clock sampled in bit cells
// of a fixed or measured bit time, aligned on the selected special
// code-groups, each 10-bit symbol looked up in the code table with a simple
// running-disparity mark; the item texts and the report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace enc8b10b {

// Settings words.
enum { kWordOptions = 0, kWordColours = 1, kWordSync = 2, kWordRate = 3 };
// Options word bits; bits 0-3 and 4-7 are the range selectors.
constexpr uint32_t kOptionLsb = 1u << 8;
constexpr uint32_t kOptionInvert = 1u << 9;
constexpr uint32_t kOptionAuto = 1u << 10;
// Sync word: bit 1 + r selects special row r for the boundary search.
constexpr uint32_t kSyncAll = 0x1FFEu;

// Item codes: the kind in bits 28-31, the disparity mark in bits 16-18.
enum : uint32_t {
    kKindIdle = 0x0,
    kKindSpecial = 0x1,
    kKindData = 0x2,
    kKindNotInTable = 0xE,
    kKindUnknown = 0xF
};
inline uint32_t itemKind(uint32_t code) {
    return code >> 28;
}
// Bits 16-17: 2 negative, 0 positive, 3 unknown.
inline uint32_t disparityMark(uint32_t code) {
    return (code >> 16) & 3u;
}

// The block DefaultSettings writes (through the settings dialog).
// The settings: the Data channel, the options, the data rate, the sync
// symbols, two colours and the decode range; the rows the dialog reads.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow { kRowChannel = 0, kRowInvert, kRowLsb, kRowRateMode, kRowRate, kRowSync, kRowKColour = kRowSync + 12,
                  kRowDColour };
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();

} // namespace enc8b10b

class Vk8b10b : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The last item closes the decode: the host shows one less.
    int64_t closingItems() const override { return 1; }

    // The bit time of the last decode in picoseconds; 0 when it had none.
    double bitTimePs() const { return m_bitPs; }

private:
    struct Walk;
    // The bit time in picoseconds, or 0 after telling the user why there is none.
    double bitTime(DecodeDataSetting* context, class paSampleCursor& cursor, int channel);

    int64_t m_start = 0;
    int64_t m_end = 0;
    double m_bitPs = 0;
};
