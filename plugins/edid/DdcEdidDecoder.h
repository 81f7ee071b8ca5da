#pragma once
// The DDC bus decoder of the EDID/DDC plug-in: the two-wire bus of an HDMI or
// DVI link (SCL role 0, SDA role 1) as items of three code slots each (type,
// 0, value) with one position, and the transaction report over them, whose
// EDID and HDCP fields come from the display plug-ins' interpreter. No
// widgets: the boxes go through the framework's decode message hook.
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace ddc {

// Item types (the first code of an item).
enum : uint32_t {
    kStart = 0,
    kStop = 1,
    kAddress = 2,
    kSpecial = 3,
    kSpecialByte = 4, // middle code: the special kind, value: the byte (a 10-bit address: all ten bits)
    kReadWrite = 5,
    kAck = 6,
    kData = 7,
    kRepeatedStart = 8,
    kIdle = 10
};
constexpr int kSlots = 3;

// Special-address kinds (value of a kSpecial item).
enum : uint32_t {
    kGeneralCall = 0,
    kStartByte = 1,
    kCbus = 2,
    kHsMode = 3,
    kTenBit = 4,
    kNoSpecial = 0xFFFF
};

// Settings words and the range word's bits.
enum { kWordRange = 0, kWordColour = 1, kWordColour2 = 2 };
enum : uint32_t { kRangeGlitch = 1u << 9, kRangeEightBit = 1u << 10, kRangeStatistics = 1u << 11 };

// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);

// The item texts and colours of DataConv (groups of three codes describe an
// item), the channel names, the report's column list and width table.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();

// --- SCDC registers (DDC address 0x54) ---
// The register's name ("Reserved" for one with no row) into text when it fits
// in size bytes with its NUL, size then its length; false otherwise.
bool scdcRegisterName(int reg, int& size, char* text);
// The value's description, lines ending in a line feed: 1, or 0 when it would
// not fit in size bytes. A write to a read-only register and a register with
// no row read "Reserved" or "Unknown Data".
int formatScdcValue(int reg, uint8_t value, bool write, char* text, int size);
// The description, one row of `column` a line, counted into *rows.
void describeScdcValue(int reg, uint8_t value, bool write, paReportWriter& writer, int column, int64_t time,
                       int* rows);

// The report's SCDC write and read handlers: the register a write names (none
// after every start), its values, and reads that advance it.
class ScdcHandler final : public edid::DdcByteHandler {
public:
    explicit ScdcHandler(const edid::EdidColumns& columns) : m_columns(columns) {}
    void start() override;
    int64_t data(const edid::DdcItems& items, int64_t i, int64_t end, bool read, paReportWriter& writer,
                 int* rows) override;

private:
    edid::EdidColumns m_columns;
    int m_register = -1;
};

} // namespace ddc

class DdcEdidDecoder : public paBuildReport {
public:
    // The decode pass: false when the host's check refused, it stopped or the
    // arrays came out uneven.
    bool decodeDdcBus(DecodeDataSetting* context);
    void decode(DecodeDataSetting* context) override { decodeDdcBus(context); }
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // Analysis ends its decode at 1000.
    void updateColumnWidths(DecodeDataSetting* context) override;

    // The two passes of writeReport, on the items of the last decode.
    void reportTransactions(paReportWriter& writer, DecodeDataSetting* context, int64_t limit);
    void reportStatistics(paReportWriter& writer, DecodeDataSetting* context, int64_t count);

private:
    // The held start items and the last written item's type.
    struct Recorder;
    // The items as the interpreter reads them: an address as its whole byte
    // (R/W in bit 0), no R/W items.
    void interpreterItems(int64_t limit, bool eightBit);
    std::vector<uint32_t> m_reportCodes;
    std::vector<int64_t> m_reportPositions;
};
