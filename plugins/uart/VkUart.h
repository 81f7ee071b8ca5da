#pragma once
// The asynchronous-serial frame decoder: start bit, 4..16 data bits, optional
// parity and stop bits on one or two lines (one per direction), as one 32-bit
// code and one sample position per item; plus an estimate of the frame format
// from the edges of a line. The smart-card, IO-Link and M-PESTI decoders
// derive from it.
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paResultArray.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin
class paSampleCursor;

// The frame format; all fields 64 bits wide.
struct UartFrameParams {
    double baud;
    double idleHigh; // non-zero: the line idles high (start bit low)
    double dataBits;
    double parity; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    double stopBits;
    double score; // errors per frame; after autoDetect 1.0 = failed, 0.0 = usable
    uint64_t reserved;
};

namespace uart {

// Result code kinds (one-hot in bits 31..24).
enum : uint32_t {
    kStart = 0x01000000u,
    kParity = 0x02000000u,
    kStop = 0x04000000u,
    kData = 0x08000000u,
    kBreakStart = 0x10000000u,
    kIdle = 0x40000000u,
    kShortIdle = 0x80000000u,
    kKindMask = 0xFF000000u
};

// settingsFlags bits.
enum : uint32_t {
    kFlagMsbFirst = 1u << 1,
    kFlagWrapOnIdle = 1u << 2,
    kFlagNoScale = 1u << 3,
    kFlagTwoDirections = 1u << 4,
    kFlagNoAutoDetect = 1u << 5,
    kFlagPatternWrap = 1u << 6,
    kFlagSecondPattern = 1u << 7
};
// settingWords[1] bits.
enum : uint32_t { kReport32 = 1u << 29, kAsciiOnly = 1u << 31 };
// settingWords[2] bits.
enum : uint32_t {
    kIdleBreakWrap = 1u << 16,
    kShownIsRx = 1u << 28,
    kShowStartStop = 1u << 30,
    kInvertData = 1u << 31
};
enum { kBaudWord = 0, kRangeWord = 1, kOptionWord = 2, kColourWord = 3 };

// No format could be estimated.
constexpr double kNoScore = 4294967295.0;

// Data code bit 2: the frame had no stop level (its readers show any of bits
// 3..0 as an error).
constexpr uint32_t kFramingError = 1u << 2;

inline uint32_t dataCode(int dataBits, uint32_t value, bool parityError) {
    return kData | uint32_t(dataBits - 4) << 20 | (value & 0xFFFFu) << 4 | uint32_t(parityError) << 1;
}
inline uint32_t parityCode(int bit, bool parityError) {
    return kParity | uint32_t(bit & 1) << 4 | uint32_t(parityError) << 1;
}

// Samples per bit: 0.9984 x sampleRate / baud, kept as the decoder's timing.
// 0 when the baud is not a positive finite number.
double bitTimeOf(int64_t sampleRate, double baud);

// --- texts, columns and settings of the UART plug-in ---
// The DataConv export: item colours and text; 0 for the idle kinds, else 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// The GetReportColumnStr export: "Clock," and the names of the current column set.
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The live ColumnWidthTable: all zero until updateColumnWidths copies the
// widths of the current column set into it.
uint32_t* columnWidthTable();
void updateColumnWidths(const DecodeDataSetting* context);
// "Baud rate: 9600bps, N-8-1"; out-of-range parameters read as 9600 8N1.
void formatText(const UartFrameParams* used, char* text, int size);
// Value-formatter width of a data-bit count: the count rounded up to 4s.
int valueWidth(int dataBits);
// The frame format of the settings words, before detection.
UartFrameParams paramsFromSettings(const DecodeDataSetting* context);
// The settings, declared once, and the dialog's sections; the indexes the
// dialog's hooks read. DefaultSettings leaves settings word 3 as it is.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
enum SettingIndex {
    kUartSetTx = 0,
    kUartSetRx = 2, // its box, then its channel
    kUartSetAutoDetect = 5,
    kUartSetPolarity = 7,
    kUartSetParity = 8,
    kUartSetDataBits = 9,
    kUartSetStopBits = 10,
    kUartSetDecode = 15,
    kUartSetLineWrap = 19,
    kUartSetFirstPattern = 21,
    kUartSetSecondPattern = 22, // its box, then its entry
};
// The number at the start of a baud text, at most the field's 30 bits; 0
// when it has no digits there.
uint32_t baudFromText(const char* text);
void writeDefaults(DecodeDataSetting* context);

} // namespace uart

class VkUart {
public:
    VkUart();
    virtual ~VkUart();
    VkUart(const VkUart&) = delete;
    VkUart& operator=(const VkUart&) = delete;

    // Derived decoders turn the UART items into their own here.
    virtual void postDecode() {}
    virtual void reservedHook() {}
    // Called when a direction's line was quiet for 3.15 frames before its last edge.
    virtual void onLineIdle(DecodeDataSetting*, void* decodeState, int direction, int zero);
    virtual bool reservedQuery() { return false; }

    // The decode range of settings word 1's selectors, in order.
    static void rangeBounds(const DecodeDataSetting* context, int64_t* start, int64_t* end);
    // Raises the progress word to T[tableIndex] x (pos - start) x mult / div /
    // (end - start), T = {250, 5000, 1000}, when that is larger and at most
    // 1000. False when the host aborts or the range is empty.
    static bool reportProgress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t pos,
                               int tableIndex, int mult, int div);

    // Appends the items of the range to codes/positions (callers empty them
    // first; `cursor` must hold a fresh cursor). 0 when aborted, else 1. A
    // format whose bit is shorter than a sample or whose baud is not a
    // positive number decodes no frames.
    int decodeFrames(DecodeDataSetting* context, const UartFrameParams* params);
    // Estimates the frame format of one role channel; uses its own cursors.
    UartFrameParams* detectFrameFormat(UartFrameParams* out, DecodeDataSetting* context, uint8_t role);
    // Replaces io by the format detected on role 0, or role 1 when role 0's
    // fails; nothing when not enabled.
    void autoDetect(DecodeDataSetting* context, UartFrameParams* io, bool enabled);

    paResultArray<uint32_t> codes[2];
    paResultArray<int64_t> positions[2];
    // Kept for derived decoders; the UART plug-in never fills them.
    paResultArray<uint32_t> spare1;
    paResultArray<uint32_t> spare2;
    paResultArray<uint32_t> spareGroupA[3];
    paResultArray<uint32_t> spareGroupB[3];
    paSampleCursor* cursor = nullptr;
    // The section of the last report, handed to the host by name.
    paReportSection reportMapping;

    // The report of the last decode, written after every decode; true.
    bool buildReport(DecodeDataSetting* context, const UartFrameParams* used);
    // The report pass: header, then the data bytes of both directions in rows.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context, const UartFrameParams* used);

    // A frame with a framing error gives its data item with kFramingError set
    // rather than none. The UART plug-in sets it; the decoders derived from
    // this one read such frames as no character.
    bool framingErrorItems = false;

    // Per-direction error counters of the last decode, for onLineIdle.
    int64_t framingErrors[2] = {0, 0};
    int64_t parityErrors[2] = {0, 0};

private:
    // One trial of the format search over `role`'s channel: frames and errors
    // (the parity errors among them), and the frames whose parity bit was 1.
    void trial(DecodeDataSetting* context, int channel, int64_t start, int64_t end, double bitTime,
               int dataBits, int parity, bool idleHigh, int trialNo, int64_t* frames, int64_t* errors,
               int64_t* parityErrors = nullptr, int64_t* parityOnes = nullptr);
};
