#pragma once
// What the report pass gathers of one frame from the detail codes that share
// its position.
#include <cstdint>
#include <vector>

struct SoundWireSampleEntry {
    int n;                               // port index x 8 + channel
    int bank, device, dataPort, channel; // channel 1 to 8
    uint32_t value;
    int width;
    bool flow;
    bool halfPending; // wider than 16 bits, its lower half still to come
};

struct SoundWireFlowEntry {
    int bank, device, dataPort;
    uint32_t kind, bits, code;
};

struct SoundWireFrameSummary {
    static constexpr int kReservedValues = 20;
    int64_t position = 0;
    bool open = false;
    uint32_t preq = 0, opcode = 0, ssp = 0, breq = 0, brel = 0;
    uint32_t staticSync = 0, phySync = 0, dynamicSync = 0;
    uint32_t reserved[kReservedValues] = {};
    int reservedCount = 0;
    uint32_t status[12] = {}; // whole codes, peripheral 11 first
    int statusCount = 0;
    uint32_t device = 0, registerAddress = 0, registerData = 0;
    uint32_t parity = 0, nak = 0, ack = 0, response = 0;
    bool hasResponse = false;
    std::vector<int> headerStart, headerStop, headerRate;
    std::vector<SoundWireSampleEntry> samples;
    std::vector<SoundWireFlowEntry> flows;
    std::vector<uint32_t> packetRows;
    int packetRowCount = 0, packetColumnCount = 0;

    // Empties the summary for the frame at `at`; the lists keep their room.
    void reset(int64_t at);
};
