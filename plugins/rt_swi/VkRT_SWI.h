#pragma once
// The RT_SWI decoder: one channel carrying the single-wire interface whose
// frames begin with a break (a long low) and its recovery (a fixed high),
// then bytes of eight pulse-length bits, most significant first; a line held
// for more than 1 ms ends the frame. Two timing sets exist, the break that
// matched chooses one. Code k covers positions k to k + 1: the position
// array holds one entry more than the code array. Qt-free; the exports are
// VqRT_SWI64.cpp.
#include "engine/plugins/paLineDecoder.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace rt_swi {

// Item codes: the kind in bits 28-31.
enum Code : uint32_t {
    kByte = 0x80000000u, // + (byte index << 8) + value; C1, C2 are index 0, 1
    kBreak = 0xF0000000u,
    kRecovery = 0xE0000000u,
    kStop = 0x70000000u, // one sample, after a byte a long line ended
    kIdle = 0x10000000u, // + the byte index at a long line or the walk's end
    kKindMask = 0xF0000000u
};
// The largest byte index each code's field holds: a longer frame keeps it
// there rather than spill into the kind.
constexpr uint32_t kMaxByteIndex = 0x000FFFFFu;
constexpr uint32_t kMaxIdleIndex = 0x0FFFFFFFu;
inline uint32_t byteCode(uint32_t index, uint32_t value) {
    return kByte + ((index < kMaxByteIndex ? index : kMaxByteIndex) << 8) + (value & 0xFFu);
}
inline uint32_t idleCode(uint32_t index) {
    return kIdle + (index < kMaxIdleIndex ? index : kMaxIdleIndex);
}

// Settings words: the range word (+1688: channel bits 0-7, From bits 8-11,
// To bits 12-15, 1 in bits 28-31 once written), the colour word (+1692: data,
// command, break recovery, break and stop nibbles) and a constant word.
enum Word { kWordRange = 0, kWordColours = 1, kWordSpare = 2 };
constexpr uint32_t kDefaultRange = 0x10000000u;
constexpr uint32_t kDefaultColours = 0x35A9u;
constexpr uint32_t kSpareWord = 0x40000000u;
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// Window bounds of one timing set, in samples.
struct Window {
    double low, high;
    bool holds(int64_t interval) const { return double(interval) > low && double(interval) < high; }
};
struct TimingSet {
    Window breakLow, recoveryHigh, oneLow, zeroLow, bitHigh;
    double midHigh;       // the bit-high window's midpoint: where a byte ends
    double altLimit;      // alternative decoding: a low below it is a 1
    double altOnePeriod;  // alternative decoding: shortest period of a 1
    double altZeroPeriod; // and of a 0
};
struct Timing {
    TimingSet set[2];
    double longLine;  // more than 1000 us at either level
    double errorExit; // a high above 132 us leaves the error state
};
Timing timingAt(int64_t sampleRate);

const char* sampleRateErrorText();

// The table PluginInfo points at: zeros until the first decode with items.
constexpr int kColumnCount = 18;
uint32_t* columnWidths();
// "C1", "C2", "D0" .. "D15".
const char* const* reportColumnNames();

// Exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings the dialog's defaults write, with or without a window.
void writeDefaults(DecodeDataSetting* context);

} // namespace rt_swi

class VkRT_SWI : public paLineDecoder {
public:
    VkRT_SWI();
    ~VkRT_SWI() override;

    void updateColumnWidths(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

protected:
    bool walk(paSampleCursor& cursor) override;

private:
    void item(uint32_t code, int64_t end) {
        codes.append(code);
        positions.append(end);
    }
    // A byte no falling edge ended: it stops mid-way into the bit-high
    // window after its last rise at `p`, followed by the one-sample stop,
    // neither past `limit`.
    void closeByte(uint32_t index, uint32_t bits, int64_t p, double midHigh, int64_t limit);
};
