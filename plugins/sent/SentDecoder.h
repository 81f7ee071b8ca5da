#pragma once
// The SENT decoder: single-edge nibble frames on one channel (a 56-tick
// calibration pulse, the status and communication nibble, 1 to 8 data
// nibbles, the CRC nibble and an optional pause pulse, each measured from
// falling edge to falling edge in clock ticks), and the short and enhanced
// serial messages carried by the status nibbles of 16 or 18 frames. It
// reaches the capture and the report only through the second-generation
// helper calls.
#include "engine/plugins/Gen2DecoderCore.h"
#include "plugins/sent/SentSettings.h"

#include <cstdint>

namespace sent {

constexpr uint32_t kIdle = 0xFFFFFFFFu;
// A decode refused for its settings (no sample rate): one item at the range start.
constexpr uint32_t kSettingsError = 0xFFFFFFFDu;

constexpr uint32_t kSync = 0x4000000u;
constexpr uint32_t kSyncError = 0x4000001u;
constexpr uint32_t kStatus = 0x2000000u;
constexpr uint32_t kData = 0x1000000u;
constexpr uint32_t kCrc = 0x800000u;
constexpr uint32_t kPauseItem = 0x400000u;
constexpr uint32_t kPauseError = 0x400004u;
constexpr uint32_t kNibbleError = 2; // added to a nibble kind
constexpr uint32_t kCrcWrong = 3;    // added to a CRC nibble
constexpr uint32_t kShortMessage = 0x20000000u;
constexpr uint32_t kEnhanced8 = 0x80000000u; // 8-bit id, 12-bit data
constexpr uint32_t kEnhanced4 = 0x40000000u; // 4-bit id, 16-bit data
constexpr uint32_t kMessageCrcWrong = 0x10000000u;

// What a code is, for the texts and the report.
enum Kind {
    kKindNone,
    kKindIdle,
    kKindSettings,
    kKindShort,
    kKindEnhanced8,
    kKindEnhanced4,
    kKindSync,
    kKindStatus,
    kKindData,
    kKindCrc,
    kKindPause
};
Kind kindOf(uint32_t code);

// The SAE J2716 CRC-4 (x^4 + x^3 + x^2 + 1, seed 5) over `count` nibbles,
// with one more zero step in the recommended variant.
uint32_t crc4(const uint8_t* nibbles, int count, bool recommended);
// The SAE J2716 CRC-6 (x^6 + x^4 + x^3 + 1, seed 0x15) over a 24-bit word in
// four 6-bit groups from the most significant, with the closing zero step.
uint32_t crc6(uint32_t word24);

// The name of a serial message id of 4 or 8 bits.
const char* messageIdName(int idBits, uint32_t id);

class SentDecoder : public vqplugin::Gen2DecoderCore {
public:
    SentDecoder();

    void decode(vqplugin::DecodeParams* params);
    void dataConv(vqplugin::DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour);
    void buildReport(vqplugin::DecodeParams* params);

    // The nibble items of a serial-message decode.
    paResultArray<uint32_t> nibbleCodes;
    paResultArray<int64_t> nibblePositions;

    uint32_t columnWidths[8] = {100, 100, 150, 150, 100, 150, 200, 0};

private:
    struct Line; // the serial messages' state between frames
    void scan();
    // A sync after a frame whose status was counted: an error in that frame
    // takes its status out again.
    void dropFailedFrame(Line& s, bool frameError) __attribute__((noinline));
    void statusBits(Line& s, uint32_t value, int64_t p);
    void checkMessage(Line& s, int64_t p);

    int m_serialFrames = 0; // 0, 16 or 18
    int m_nibbles = 6;
    bool m_version2010 = true;
    bool m_pause = false;
    bool m_recommended = true;
    double m_nominalTick = 300;
    double m_tolerance = 0.2;
};

} // namespace sent
