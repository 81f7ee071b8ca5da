#pragma once
// The mini/micro-LED driver decoder: DCLK, LE and Data of a driver chip's
// serial interface, read either as data words (the Data line sampled 1 to 16
// times a clock period, shifted by a delay) or as commands (the clock edges
// counted while LE is high); its item texts, columns and report. Qt-free; the
// exports are VqMiniLED64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <string>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace miniled {

// Settings words (from +1688).
enum Word { kWordRange = 0, kWordColour = 1, kWordDelay = 2 };
enum Role { kRoleClock = 0, kRoleLatch = 1, kRoleData = 2 };

// rangeWord fields.
constexpr uint32_t kDdr = 1u << 16;
constexpr uint32_t kFallingEdge = 1u << 17;
constexpr uint32_t kCommandMode = 1u << 18;
constexpr uint32_t kMsbFirst = 1u << 19;
constexpr uint32_t kRangeStored = 0x10000000u;
// delayWord fields.
constexpr uint32_t kNegativeDelay = 1u << 19;
constexpr uint32_t kSkipDataBit = 1u << 28;

constexpr uint32_t kDefaultRange = 0x10000000u;
constexpr uint32_t kDefaultColour = 0x25000000u;
constexpr uint32_t kDefaultDelay = 0x10000000u;
constexpr int64_t kDefaultRate = 2000000;
constexpr uint32_t kNoReportFlag = 0x200u;

enum Model { kUserDefined = 0, kIcnd = 1, kMbi = 2 };

// Result codes: the kind in bits 28-31.
enum Code : uint32_t {
    kIdle = 0x40000000u,
    kCommand = 0xB0000000u, // + counted clock edges
    kDelay = 0xC0000000u,   // + samples; 0xC0010000 + samples for a negative delay
    kData = 0xD0000000u,    // + word
    // No sample rate, or a role channel outside the capture: written alone
    // at the range start.
    kSettingsError = 0xA0000000u,
};
const char* settingsErrorText();

int wordSize(const DecodeDataSetting* context);      // 8 to 16
int displayWidth(const DecodeDataSetting* context);  // the word size rounded up to 4 bits
int model(const DecodeDataSetting* context);
// The word's value as shown: reversed over the word size for "LSB First".
uint32_t wordValue(const DecodeDataSetting* context, uint32_t code);
// The delay in samples, rounded up: magnitude x unit x rate / 10^9 (negative
// with bit 19); without overflow, held within +-2^40.
int64_t delaySamples(uint32_t delayWord, int64_t sampleRate);
// The command's name in the model's table: null for none ("Reserved").
const char* commandName(int model, uint32_t count);
// The report's text of a delay item at the sample rate: empty without a rate.
std::string delayText(uint32_t code, int64_t sampleRate);

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Exports' work.
// The settings: what the defaults write and the dialog shows and stores; the
// delay's sign, magnitude and unit are the dialog's own.
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();

} // namespace miniled

class VkMiniLED : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The Analysis count leaves out the entry that ends the last item.
    int64_t closingItems() const override { return 1; }

    // An item that ends at `end`: it begins where the one before ended.
    void store(uint32_t code, int64_t end) {
        addItem(m_itemStart, code);
        m_itemStart = end;
    }

private:
    void decodeCommands(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd);
    void decodeData(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd);
    template <bool kOnePoint>
    void decodeDataLoop(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd);
    // Closes the last item: its end goes into the positions behind an idle code.
    void close() { addItem(m_itemStart, kIdleCode); }
    static constexpr uint32_t kIdleCode = miniled::kIdle;
    int64_t m_itemStart = 0;
};
