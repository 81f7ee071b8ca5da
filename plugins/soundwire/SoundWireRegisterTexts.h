#pragma once
// The name of a SoundWire register and the meaning of the data byte of a Read
// or Write to it, field by field, with the register memory that combines two
// registers (sample interval, identifiers, paged addresses). The memory lives
// as long as the decoder and carries over from one report to the next.
#include <cstdint>

class SoundWireRegisterTexts {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kMaxLines = 8;

    SoundWireRegisterTexts() { clear(); }
    void clear();

    // The register name into `name` and up to eight field lines into `lines`
    // (access 0 Read, 1 Write); the number of lines. A register whose texts
    // depend on the access gives no name and no lines for another access.
    int describe(int device, int access, uint32_t address, uint32_t high, uint32_t low, uint32_t data,
                 char* name, char (*lines)[kTextSize]);

private:
    struct DeviceMemory {
        uint8_t sampleLow[16][2];
        uint8_t devId1, devId3;
        uint8_t page1, page2;
        bool page1Set, page2Set;
    };
    DeviceMemory m_devices[16];
};
