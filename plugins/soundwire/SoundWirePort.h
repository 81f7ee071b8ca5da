#pragma once
// One data port of one device in one bank, as the payload extraction keeps it:
// its timing (learnt from register writes or given by the settings), the state
// of the sample interval being cut, and the samples gathered so far.
#include <cstdint>
#include <vector>

struct SoundWirePort {
    int32_t bank = 0, device = 0, dataPort = 0;
    int32_t hStart = 0, hStop = 0;
    int32_t sampleInterval = 96; // bit slots
    int32_t wordLength = 1;
    uint8_t sampleCtrl1Written = 0, sampleCtrl2Written = 0;
    uint32_t sampleCtrl1 = 0, sampleCtrl2 = 0;
    int32_t offset1 = 0;
    uint32_t offset2 = 0;
    uint8_t channelEnabled[8] = {};
    int32_t blockOffset[8] = {};  // entry 0 for the port, or one per channel
    int32_t blockPackingMode = 0; // 0 block per port, 1 block per channel
    int32_t portFlowMode = 0;     // 0 isochronous, 1 Tx-, 2 Rx-controlled, 3 asynchronous
    int32_t intervalSlotCounter = 0;
    int32_t channelBitCount[8] = {};
    int32_t channelSkipCount[8] = {};
    uint8_t hasChannels = 0;
    int32_t audioFormat = 0; // 0 PCM, 1 PDM
    int32_t sampleRate = 0;  // Hz
    int32_t pdmRate = 0;     // Hz
    int32_t currentChannel = 0;
    std::vector<int32_t> channelList;
    uint32_t flowControlBits = 0, flowControlBitCount = 0;
    uint32_t sampleAccumulator = 0;
    std::vector<uint32_t> pendingCodes;
    std::vector<int32_t> sampleValues;
    std::vector<int64_t> samplePositions;

    // bank x 192 + device x 16 + data port: the port in the payload codes.
    uint32_t portIndex() const { return uint32_t(bank * 192 + device * 16 + dataPort) & 0x1FF; }
    void rebuildChannelList();
    void computeBlockOffsets();
};

namespace soundwire {

// Payload codes.
constexpr uint32_t kSampleCode = 0x20000000u;     // + (portIndex x 8 + channel) << 16 + value
constexpr uint32_t kPortHeaderCode = 0x30000000u; // + hStart << 24 + hStop << 20 + rate
constexpr uint32_t kPortFormatCode = 0x1F000000u; // + portIndex << 15 (+ 0x100 flow) + word length
constexpr uint32_t kFlowControlKind = 0xA0u;      // + flow mode, top byte

// The standard audio rate nearest to `rate` (the lower on a tie); a rate
// outside 8 kHz to 384 kHz stays as it is.
int64_t snapSampleRate(int64_t rate);

} // namespace soundwire
