#pragma once
// The HDMI-CEC decoder: one channel carrying the single-wire CEC bus turned
// into start bits, blocks, EOM and ACK bits in the framework's result
// arrays. Qt-free.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace cec {

// Result codes: the kind in the top byte, its value below.
enum Kind : uint32_t {
    kStart = 0x80000000u,
    kBlock = 0x40000000u, // + byte, 0x100 header, 0x200 opcode
    kEom = 0x20000000u,   // + EOM bit
    kAck = 0x10000000u,   // + 0 acknowledged, 1 not
    kIdle = 0x08000000u,
    kUnknown = 0x04000000u, // + 0 end, 1 bit out of its window, 2 block broken
    kKindMask = 0xFF000000u
};
constexpr uint32_t kHeaderFlag = 0x100u;
constexpr uint32_t kOpcodeFlag = 0x200u;
constexpr uint32_t kTerminator = 0xFFFFFFFFu;

// Settings words.
enum Word { kWordRange = 1, kWordFormat = 2 };
constexpr uint32_t kAdvancedFlag = 1u << 20;
constexpr uint32_t kDefaultFormat = 0x228530u;

// Names of logical addresses 0..15 and of the named opcodes (null for others).
const char* addressName(int address);
const char* opcodeName(uint8_t code);
const char* ackText(uint32_t value);
// Report columns after "Clock", null-terminated.
const char* const* columnNames(bool advanced);

// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The table PluginInfo points at; every Analysis rewrites it for its format.
uint32_t* columnWidths();
void setColumnWidths(bool advanced);

} // namespace cec

class VqCEC_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One decode of the context's range; false when the host's abort stopped it.
    bool decodeRun(DecodeDataSetting* context);
    // The terminator at the range end is no counted item.
    int64_t closingItems() const override { return 1; }

    // Items of the same kind with value 0 in a row are kept once; value -1
    // gives the terminator.
    void appendItem(int64_t position, uint32_t kind, int32_t value) {
        if (lastCode == kind && value != -1 && codes.count() > 0)
            return;
        lastCode = value == -1 ? cec::kTerminator : kind | uint32_t(value);
        addItem(position, lastCode);
    }
    void onBlockBit(int64_t start, int64_t next, uint32_t type);
    void onEomBit(int64_t start, int64_t next, uint32_t type);
    void onAckBit(int64_t start, int64_t next, uint32_t type);
    void checkStartBit(int64_t low, int64_t high, int64_t start);

    void updateColumnWidths(DecodeDataSetting* context) override;
    // Text of an item into `text` (bounded by size, none without a buffer);
    // the palette index of its colours, and whether it is an idle item.
    int formatItem(const DecodeDataSetting* context, uint32_t code, char* text, int32_t size,
                   bool* idle) const;
    int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);

    // The report (no section at all with display flag 0x200).
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void declareReportColours(paReportWriter* writer, const DecodeDataSetting* context);
    void resetRowColours(paReportWriter* writer);
    void writeAsciiCell(paReportWriter* writer, const uint8_t* bytes, int count);
    // Data bytes a report row keeps.
    enum { kRowBytes = 15 };

    bool advanced = false; // report format of the last decode

private:
    bool scan(DecodeDataSetting* context);
    template <class Edges, class Bits> void plainBits(Edges& edges, Bits& bits, int64_t resumeFloor);
    bool inBitWindow(int64_t period) const { return period >= bitPeriodMin && period <= bitPeriodMax; }

    paSampleCursor* cursor = nullptr;
    int64_t rangeStart = 0, rangeEnd = 0;
    int64_t bitStart = 0, nextBitStart = 0, blockStart = 0;
    uint8_t eomValue = 0;
    bool headerNext = false, opcodeNext = false, endedWithFrame = false, broadcast = false;
    uint32_t shiftRegister = 0;
    uint32_t lastCode = cec::kTerminator; // the newest item's code, kept beside the array
    int32_t state = 0;
    int32_t channel = 0;
    // Windows in samples (64-bit: high sample rates overflow 32 bits).
    int64_t startLowMin = 0, startLowMax = 0, startPeriodMin = 0, startPeriodMax = 0;
    int64_t bitPeriodMin = 0, bitPeriodMax = 0;
    int32_t bitCount = 0;
    uint32_t bitType = 0, nextBitType = 0;
};
