#pragma once
// The PECI decoder core: one captured channel read as the single-wire
// Platform Environment Control Interface. The bit time is measured from the
// line, the pulse-width bits are cut into messages (timing negotiation,
// address, lengths, write data and FCS, the client's read data and FCS),
// both FCS are checked and every field becomes an item.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace peci {

// Item kinds, bits 28-31 of a code.
enum : uint32_t {
    kIdle = 0xF0000000u,
    kSync = 0x90000000u,
    kAddress = 0xE0000000u,
    kWriteLength = 0xD0000000u,
    kReadLength = 0xC0000000u,
    kWriteByte = 0xB0000000u,
    kWriteFcs = 0x80000000u,
    kReadByte = 0xA0000000u,
    kReadFcs = 0x70000000u,
    kPingFcs = 0x60000000u
};
constexpr uint32_t kKindMask = 0xF0000000u;

// Settings word 0 (besides the range selectors) and word 1, the colours.
enum { kWordOption = 0, kWordColour = 1 };
constexpr uint32_t kOptionNoSync = 1u << 9;         // "Do not detect SYNC frame"
constexpr uint32_t kOptionNoSyncCompare = 1u << 10; // "Do not compare SYNC packets"
constexpr uint32_t kOptionAdvanceReport = 1u << 8;  // "Report mode": Advance
constexpr uint32_t kDefaultColours = 0x43208;
// Colour nibbles.
enum { kColourSync = 0, kColourAddress, kColourLength, kColourFcs, kColourData };

constexpr int kMaxBytes = 32;
constexpr int kBitCells = 512;

// CRC-8 (x^8 + x^2 + x + 1, initial 0) over bit cells, most significant first:
// 0 for a sequence that ends in its own FCS.
uint8_t fcsRemainder(const uint8_t* bits, int count);
// The label of write byte `index` of a message whose command field is `command`;
// *always: shown with short labels too. Null: the value alone.
const char* writeByteLabel(uint32_t command, uint32_t index, bool* always);
const char* readByteLabel(uint32_t command, uint32_t index);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

// The report's name tables and texts.
const char* commandName(uint32_t command, bool normal); // null: no name
const char* packageIndexName(uint32_t index);           // empty: unnamed
const char* completionText(uint32_t code, uint32_t command);
std::string machineCheckName(uint32_t address);
std::string dataRateText(double rate);
// GetReportColumnStr; and the width row of the report mode into the table.
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
void setColumnWidths(const DecodeDataSetting* context);

} // namespace peci

class VkPECI : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report; the temperature
    // base starts at 100 every report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    // The bit time from the histogram of rising-edge distances; 0 without one.
    static int64_t estimateBitTime(paSampleCursor& cursor, int channel);

    double dataRate = 0;
    double samplesPerBit = 0;
    // The measured rate, once per decode, as the bits of a double (stream 2
    // in stream mode).
    paResultArray<int64_t> rates;
    int channel = 0;
    int64_t rangeStart = 0, rangeEnd = 0;
    // The last decode had no sample rate (a settings error, nothing decoded).
    bool rateMissing = false;
    double temperatureTarget = 100.0;

private:
    struct Message;
    // One message from the symbol in hand; false when the data ended.
    bool message(Message& m, int symbol, int64_t start);
    void put(int64_t position, uint32_t code) {
        addItem(position, code);
        m_lastCode = code;
    }

    void writeNormalReport(paReportWriter* w, DecodeDataSetting* context);
    void writeAdvanceReport(paReportWriter* w, DecodeDataSetting* context);

    uint32_t m_lastCode = 0;
    uint32_t readLow = 0; // GetTemp's low read byte
    int64_t m_sampleRate = 0;
};
