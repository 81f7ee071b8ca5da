#pragma once
// The simulated instrument's CAN frames as protocol-analyzer device words.
#include <cstdint>
#include <vector>

namespace vqsim {

// One frame as the simulated bus carries it.
struct CanSimFrame {
    uint64_t atNs = 0; // start of frame
    uint32_t id = 0;
    bool extended = false;
    bool remote = false;
    bool fd = false;
    uint8_t dlc = 0;
    std::vector<uint8_t> data; // as many bytes as the DLC gives
    uint32_t crc = 0;          // 15, 17 or 21 bits
    uint8_t stuffCount = 0;    // ISO CAN FD, 0..7
    bool acked = true;
    int event = 0;            // event code put on one byte: 1..7 errors, 8 overload, 9 error frame
    int eventAt = 0;          // index of that byte
    int sendBytes = -1;       // bytes sent before the end mark; -1 the whole frame
    std::vector<uint8_t> raw; // overload and error frames: their bytes
};

// The bytes the instrument sends for a frame (ISO CAN FD puts the stuff
// count before the CRC).
std::vector<uint8_t> canFrameBytes(const CanSimFrame& frame, bool isoCrc);

// Appends a frame's words: for every byte a time word with the ticks since
// the previous word, then the byte's protocol word; the start mark on the
// first byte, the end mark on the last. Bit times in ticks: arbitration
// phase and CAN FD data phase.
struct CanWordWriter {
    std::vector<uint32_t>* out;
    uint64_t sampleRate;
    double bitTicks;
    double dataBitTicks;
    bool isoCrc;
    uint64_t lastTick = 0;

    void frame(const CanSimFrame& f);
};

} // namespace vqsim
