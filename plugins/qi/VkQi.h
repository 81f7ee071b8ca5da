#pragma once
// The Qi decoder: one channel carrying the differential bi-phase bit stream
// of Qi wireless power, turned into packets (preamble, header, message,
// checksum) whose bytes come with their start, parity and stop bits. Every
// item is a pair of codes at one position, a type and a value. Qt-free.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace qi {

// Item types (the first code of a pair; the second is the value).
enum ItemType : uint32_t {
    kPreamble = 0,
    kHeader = 1,
    kMessage = 2,
    kCheckSum = 3,
    kCheckSumError = 4,
    kStart = 5,
    kParity = 6,
    kStop = 7,
    kIdle = 8,
    kUnknown = 9
};

// Settings words.
enum Word { kWordColours = 0, kWordRange = 1, kWordOptions = 2 };
constexpr uint32_t kAdvancedDecode = 1u;
// Colour nibbles of Preamble, Header, Message, CheckSum, Start, Parity, Stop.
constexpr uint32_t kDefaultColours = 0x07653210u;

// Intervals the histogram looks at: a streaming host needs T from few changes.
constexpr int kHistogramChanges = 20000;
constexpr int kStreamHistogramChanges = 100;
constexpr int kClusters = 50;

// The dominant interval of `intervals` by the clusters of the decode (each
// within 0.8..1.2 of the one that opened it, the largest merged with its
// neighbours); 0 for none.
int32_t dominantInterval(const int64_t* intervals, int count);

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidths();
// Text and colours of an item (the host's group of codes, or a lone code).
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);

} // namespace qi

class VkQi : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One decode of the context's range; false when the host's check or
    // abort stopped it (the arrays then hold nothing).
    bool decodeRun(DecodeDataSetting* context);
    // The bit decoder over the cursor; false when aborted.
    bool decodeBits(DecodeDataSetting* context);
    // Appends the items of one bit; true when it was the stop bit of a byte.
    // Defined beside the bit loop, which inlines it.
    inline bool pushBit(int64_t position, uint32_t bit) __attribute__((always_inline));

    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    int32_t halfBitTime() const { return halfBit; }
    uint8_t receivedByte() const { return received; }

private:
    inline void addPair(int64_t position, uint32_t type, uint32_t value) __attribute__((always_inline));
    void addIdle(int64_t position);
    // A batch's items go straight into the arrays' room, which these hold and hand back.
    void holdRoom(int64_t items);
    void releaseRoom();
    void resetPacket();
    int32_t measureHalfBit(DecodeDataSetting* context);

    paSampleCursor* cursor = nullptr;
    int64_t rangeStart = 0, rangeEnd = 0;
    int64_t pendingData = -1;
    int32_t halfBit = 0;
    int32_t channel = 0;
    int32_t state = 0;
    uint8_t received = 0;
    int32_t bytesLeft = 1;
    uint8_t checksum = 0;
    uint32_t bitCount = 0, bitBuffer = 0;
    bool advanced = false;
    bool lastIdle = false;
    int64_t* heldPos = nullptr;
    uint32_t* heldCode = nullptr;
};
