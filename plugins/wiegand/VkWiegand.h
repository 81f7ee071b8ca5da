#pragma once
// The Wiegand decoder: the Data 0 and Data 1 lines of an access-control
// reader turned into frames of parity bits and data bytes in the framework's
// result arrays. Qt-free.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace wiegand {

// Result codes: the kind in the high bits, its value below.
enum Kind : uint32_t {
    kInvalid = 0x40000000u,
    kIdle = 0x20000000u,
    kDataByte = 0x10000000u,       // + index (mod 255) x 256 + byte
    kLeadingParity = 0x08000000u,  // + bit value
    kTrailingParity = 0x04000000u, // + bit value
};
constexpr uint32_t kParityFailed = 0x80000u;

// Segment classes: what the time between two changes of either line was.
enum Segment : uint32_t {
    kSegShortGap = 0,
    kSegGap = 0x200000u,
    kSegBit = 0x10000000u, // + bit value
    kSegInvalid = 0x40000000u,
    kSegFrameEnd = 0x20000000u,
};

// Level classes of the two lines at a segment's start.
enum Level : uint32_t {
    kLevelInvalid = 0x80000000u,
    kLevelBit1 = 0x20000001u,
    kLevelBit0 = 0x20000000u,
    kLevelIdle = 0x40000000u,
};

// Settings words.
enum Word { kWordRange = 0, kWordColours = 1, kWordSpare = 2 };
constexpr int32_t kDefaultColours = 0x10;

// A frame's stores.
constexpr int kBitStoreBits = 1024;
constexpr int kPositionSlots = 256;

// The four limits in samples.
struct Limits {
    // The widths a data pulse may have: readers send from 20 us to 400 us
    // (16 to 480 us with a fifth's tolerance either way).
    int64_t pulseMin, pulseMax, s800, s2400;
};
// From the sample rate (above 1 GHz, where the whole-nanosecond period is 0,
// from the rate itself). False for a rate of 0 or below.
bool computeLimits(int64_t sampleRate, Limits* out);
uint32_t levelClass(int data0, int data1);
uint32_t segmentClass(uint32_t level, int64_t duration, const Limits& l);
// Bit 0: the first half fails its even parity; bit 1: the second half its
// odd. `store` holds bit i of the frame as byte i (0 or 1).
uint32_t checkParity(int bits, const uint8_t* store);

// Report columns after "Clock", null-terminated.
extern const char* const kColumnNames[];
const char* sampleRateErrorText();
const char* channelErrorText();

// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The table PluginInfo points at: zero until a decode finds items.
uint32_t* columnWidths();
void setColumnWidths();
// Item text into `text` (none without a buffer) and its palette index; -1
// for an idle item, whose colours stay as they are.
int formatItem(const DecodeDataSetting* context, uint32_t code, char* text, int32_t size);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);

} // namespace wiegand

class VkWiegand : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One decode of the context's range; false (nothing kept) when the host's
    // abort stopped it or the sample rate cannot time a pulse.
    bool decodeRun(DecodeDataSetting* context);

    void updateColumnWidths(DecodeDataSetting* context) override;
    // No report with display flag 0x200.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

private:
    bool scanFrames(DecodeDataSetting* context);
    void onBit(int64_t start, uint32_t value);
    void onOther(uint32_t cls, int64_t start);
    void appendOnce(uint32_t code, int64_t position);
    void emitFrame();
    void emitBrokenFrame();
    void emitDataBytes(int m);
    int64_t nextPosition();
    void clearFrame();
    // The members of a frame of n bits collected in the scan's locals.
    void holdFrame(int n);

    paSampleCursor* cursor = nullptr;
    int64_t rangeStart = 0, rangeEnd = 0;
    int32_t data0Channel = 0, data1Channel = 1;
    wiegand::Limits limits = {};
    uint32_t segmentClass = 0;
    int32_t positionReadIndex = 0;
    // The frame: bit i as byte i (a byte a bit keeps the scan free of
    // read-modify-writes); the positions of bit 0 and of bits 1, 9, 17, ...
    // (the last entry the latest bit's).
    int32_t bitCount = 0;
    int32_t positionIndex = 0;
    int32_t positionsWritten = 0;
    uint8_t bitStore[wiegand::kBitStoreBits] = {};
    int64_t positionList[wiegand::kPositionSlots] = {};
};
