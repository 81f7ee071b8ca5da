#pragma once
// The SDQ decoder core: one captured channel read as the single-wire SDQ bus
// of battery identification memories. BQ2024 and BQ2026 talk in transactions
// (reset, presence, bytes); BQ2025 in 10 us bit cells whose commands a gap
// separates. The codes carry the values; texts are made when shown.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace sdq {

// Transaction codes (BQ2024, BQ2026).
enum : uint32_t {
    kIdle = 0xA0000000u,
    kReset = 0xD0000000u,
    kPresence = 0xC0000000u,
    // + (count << 16) + (index << 8) + value; bit 24 marks the CRC as valid.
    kByte = 0xE1000000u,
    kCrcValid = 1u << 24,
};
// Bit-stream codes (BQ2025): + (tag << 24) + value for bytes, + value for bits.
enum : uint32_t {
    kCommand = 0xF0000000u,
    kData = 0xE0000000u,
    kBit = 0xD0000000u,
    kEndMarker = 0x10000000u,
};
constexpr uint32_t kTagOdd = 0xE;  // a command with bit 0 set
constexpr uint32_t kTagEven = 0xF; // and without

inline uint32_t byteCode(int count, int index, uint8_t value) {
    return kByte + (uint32_t(count) << 16) + (uint32_t(index) << 8) + value;
}

// Settings words: the mode word, an unused word, the colour word.
enum { kWordMode = 0, kWordUnused = 1, kWordColour = 2 };
constexpr uint32_t kDefaultColours = 0xEB1052u;
constexpr uint32_t kBitDisplay = 1u << 26;
enum Model { kBQ2024 = 0, kBQ2025 = 1, kBQ2026 = 2 };
// Colour nibbles of the colour word (BQ2025 reads the first two as CMD_0, CMD_1).
enum { kColourCmd = 0, kColourData, kColourReset, kColourPresence, kColourCrc, kColourCrcError };

inline int model(uint32_t mode) {
    return int((mode >> 12) & 0xF);
}

// Sample counts of the transaction decoder at `rate` Hz.
struct TransactionTiming {
    int64_t m, reset, presenceGap, presence, bit1, tail;
};
TransactionTiming transactionTiming(int64_t rate);
// Sample counts of the bit-stream decoder: 5, 10 and 70 us, and the integer
// forms of its bounds (w > gap is w > 3 t10, and so on).
struct BitStreamTiming {
    int64_t t5, t10, t70;
    int64_t gap;       // w > gap: more than 30 us
    int64_t longLow;   // w >= longLow: at least 1.3 t10, a break
    int64_t shortCell; // c < shortCell: less than 0.9 t10
    int64_t lateCell;  // c > lateCell: more than 1.1 t10
};
BitStreamTiming bitStreamTiming(int64_t rate);

// Told when a decode cannot run (a sample rate of 0); the plug-in shows it
// to the user on the GUI thread. Null: nobody is told.
void setNoticeHook(void (*hook)(const char* text));
const char* sampleRateErrorText();

constexpr int kWidthSlots = 32;
uint32_t* columnWidthTable();
void fillColumnWidths(const DecodeDataSetting* context);

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
// What the settings dialog's defaults write, with or without a window.
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);

} // namespace sdq

class VkSDQ : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The idle at the capture end closes the last item and is not counted.
    int64_t closingItems() const override { return 1; }

    // The decode range of the mode word's selectors, in order.
    void setRangeFromSettings(const DecodeDataSetting* context);
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    bool decodeTransactions(paSampleCursor& cursor, DecodeDataSetting* context);
    bool decodeBitStream(paSampleCursor& cursor, DecodeDataSetting* context);
    void writeTransactionReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeCommandReport(paReportWriter* writer, DecodeDataSetting* context);
};
