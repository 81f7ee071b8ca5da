#pragma once
// The M-PESTI decoder of one single-wire management line: its own pass of
// the UART frame recovery at the bus's fixed line settings (250000 baud,
// 8 data bits, odd parity, one stop bit, idle high) that also tells initiator
// breaks from other long lows, and the state machine that turns the bytes
// into discovery-payload, virtual-wire and broadcast items with the payload's
// CRC-8 check.
#include "engine/plugins/paBuildReport.h"
#include "plugins/uart/VkUart.h"

#include <cstdint>

namespace mpesti {

// Item kinds (bits 31-24 of an item code).
enum : uint32_t {
    kIdle = 0x10,
    kUnknown = 0x20,
    kData = 0x30,
    kBroadcast = 0x40,
    kPowerBreak = 0x4F,
    kVwOutput = 0x50,
    kVwInput = 0x60,
    kVwCommand = 0x70,
    kChecksumFail = 0x80,
    kChecksumPass = 0x90,
    kPadding = 0xA0,
    kDestWire = 0xB0,
    kEndpoint = 0xC0,
    kHeader = 0xD0,
    kRequest = 0xE0,
    kInitiatorBreak = 0xF0
};

// Settings words: colours and "Detail Report" (bit 24); the range word (bits
// 8-11 start, 12-15 end selector, 16-19 "Initiator to Target" bytes, 20-23
// "Target to Initiator" bytes) where the UART decoder keeps its own; the mode
// word in the place of the UART options, cleared so no inversion applies.
enum { kColourWord = 0, kRangeWord = 1, kModeWord = 2 };
static_assert(int(kRangeWord) == int(uart::kRangeWord) && int(kModeWord) == int(uart::kOptionWord),
              "shared words");

constexpr double kBaud = 250000;
constexpr int kFrameBits = 11;

inline uint32_t itemCode(uint32_t kind, uint32_t value, uint32_t flags) {
    return kind << 24 | (value & 0xFFu) << 4 | (flags & 0xFu);
}

// CRC-8, polynomial 0x07, MSB first, no final inversion: one byte onto crc.
uint8_t crc8Step(uint8_t crc, uint8_t byte);

} // namespace mpesti

class VkMPESTI : public VkUart, public paBuildReport {
public:
    VkMPESTI();
    ~VkMPESTI() override;

    void decode(DecodeDataSetting* context) override;
    // The closing entry at the range end is not counted.
    int64_t closingItems() const override { return 1; }
    // The report of the items held (plain or detail), written by Analysis
    // when a report is named and by ReportProc.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    int64_t count() const { return itemCount(); }
    uint32_t code(int64_t i) const { return paBuildReport::codes.at(i); }
    int64_t position(int64_t i) const { return paBuildReport::positions.at(i); }

    enum State {
        kFreeData = 0,
        kCommand = 1,
        kHeaderState = 2,
        kEndpointState = 3,
        kDestWireState = 4,
        kPaddingState = 5,
        kChecksumState = 6,
        kVwInputState = 7,
        kVwOutputState = 8,
        kBroadcastArg = 9
    };

private:
    // The recovery over the range; false when the host aborted.
    bool recoverFrames(DecodeDataSetting* context, int64_t start, int64_t end, double bitTime);
    // The payload state machine: what a byte means depends on those before it.
    struct Payload {
        int32_t state = kCommand;
        int32_t byteIndex = -1;
        int32_t count = 0;
        int32_t size = 0;
        int32_t vwOutput = 0;
        int32_t vwInput = 0;
        int32_t endpoints = 0;
        int32_t deviceClass = 0;
        // The CRC of the bytes the checksum covers so far: a running value
        // instead of a list, so a long padding run costs no memory.
        uint8_t crc = 0;
    };
    // The step for byte e with the UART flags f: the code of the byte's item (0 for none).
    static inline uint32_t byteCode(Payload& s, uint32_t e, uint32_t f);
    static inline uint32_t checksumCode(Payload& s, uint32_t e, uint32_t f);

    DecodeDataSetting* m_context = nullptr;
    Payload m_payload;
};
