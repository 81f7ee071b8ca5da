#pragma once
// The 8080 parallel bus decoder: a data bus of 4 to 24 lines latched at the
// rising edge of WR (a write) or RD (a read) while CS is low, with an
// optional D/C line telling commands from data. Qt-free; the exports are
// VqI8064.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace i80 {

// Settings words (from +1688).
enum Word { kWordRange = 0, kWordColour = 1, kWordBus = 2 };
// settingsFlags bits.
constexpr uint16_t kFlagStored = 1, kFlagDc = 2;
// Role slots: WR, RD, CS, then the data lines; slot 27 keeps the dialog's D/C channel.
enum Slot { kSlotWr = 0, kSlotRd = 1, kSlotCs = 2, kSlotData = 3, kSlotDcKeep = 27 };
constexpr int kSlots = 28;
constexpr int kMaxLines = 24;
constexpr int kWidthCount = 8;
extern const int kBusWidths[kWidthCount];
// Colour nibbles of colourWord, in its order.
enum Colour { kColourCommand = 0, kColourData = 1, kColourRead = 2, kColourWrite = 3 };
constexpr uint32_t kNoReportFlag = 0x200u; // display flag: the host wants no report
constexpr uint32_t kCompactFlag = 0x400u;  // display flag: the value text alone

// Result codes: the bus value in bits 0-23.
constexpr uint32_t kValueMask = 0xFFFFFFu;
constexpr uint32_t kWrite = 1u << 24;
constexpr uint32_t kRead = 1u << 25;
constexpr uint32_t kCommand = 1u << 26;
constexpr uint32_t kData = 1u << 27;
constexpr uint32_t kError = 1u << 29;
constexpr uint32_t kIdle = 0x40000000u;
constexpr uint32_t kUnknown = 0x80000000u;

// The width index of busWord; an index above 7 (from a capture file) reads as
// the default 8 bits.
int widthIndex(const DecodeDataSetting* context);
int busWidth(const DecodeDataSetting* context);
// "LSB First" (0) puts D0 in the value's top bit.
bool lsbFirst(const DecodeDataSetting* context);
bool dcInUse(const DecodeDataSetting* context);
int colourOf(const DecodeDataSetting* context, int colour);
// The decode range of rangeWord's selectors, put in order: the head, or the
// tail less one, for 0 and for a selector past the position table.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);
// The report's ASCII cell: the value's ceil(width / 8) bytes, top byte first.
int asciiText(uint32_t code, int width, char* text, int size);

// Exports' work.
// The settings: what the defaults write and the dialog shows and stores;
// OK's role count and the D/C channel's second place follow the bus (the
// dialog's).
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
uint32_t* columnWidthTable();
extern const char* const kRoleNames[kSlots];

} // namespace i80

class VqI80Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
};
