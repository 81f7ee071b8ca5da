// The simulated instrument's BiSS-C control channel for protocol-analyzer
// captures: a fixed scene of control frames, one in every 2 ms, each a run
// of BiSS-C cycles 20 us apart: register reads and writes, each status,
// broadcast and addressed commands, a long (9-bit) IDL, each device error
// code (two in one frame, one outside any frame), a command tail that
// matches neither end, and a read cut off by the end of the capture.
//
// Protocol word: bit 0 CDS, bit 1 CDM, bit 4 the control-bit strobe, bits
// 7-5 the device error code.
//
// tests/fixtures/pa/bissc/sim_bus_records.txt lists the records the scene
// decodes to; change both together.
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint32_t kStrobe = 1u << 4;

struct Cycle {
    int cdm, cds;
    int error = 0;
    bool strobe = true;
};
using Cycles = std::vector<Cycle>;

// n bits of v, most significant first, on the master's line (the slave's 0).
void masterBits(Cycles& c, unsigned v, int n) {
    for (int i = n - 1; i >= 0; --i)
        c.push_back({int(v >> i) & 1, 0});
}
// The slave's line over cycles first..first+n-1 of c: n bits of v, MSB first.
void slaveBits(Cycles& c, size_t first, unsigned v, int n) {
    for (int i = 0; i < n; ++i)
        c[first + size_t(i)].cds = int(v >> (n - 1 - i)) & 1;
}

// The IDL on the slave's line from cycle 1: 8 bits, or 9 whose last is 1.
void idl(Cycles& c, unsigned value, bool nineBits) {
    if (nineBits)
        slaveBits(c, 1, value, 9);
    else
        slaveBits(c, 1, value, 8);
}

enum Access { kRead = 2, kWrite = 1 };

// Start bit, CTS 1, slave ID, address, CRC, the read and write bits; the
// slave's IDL and its two status bits (cycles 17, 18); then, for status 1
// (write) or 2 (read), the bytes, each after a start bit and with its CRC
// and stop bit, whose master bit says whether another byte follows.
Cycles registerFrame(unsigned id, unsigned address, unsigned idlValue, unsigned status,
                     const std::vector<uint8_t>& bytes) {
    Cycles c;
    c.push_back({1, 0});
    c.push_back({1, 0});
    masterBits(c, id, 3);
    masterBits(c, address, 7);
    masterBits(c, 0x5, 4);
    c.push_back({status == kRead, 0});
    c.push_back({status == kWrite, 0});
    c.push_back({0, 0});
    idl(c, idlValue, false);
    c[17].cds = int(status >> 1) & 1;
    c[18].cds = int(status) & 1;
    if (status != kRead && status != kWrite)
        return c;
    for (size_t j = 0; j < bytes.size(); ++j) {
        const int more = j + 1 < bytes.size() ? 1 : 0;
        c.push_back({1, 0}); // the awaited start bit
        if (status == kRead) {
            c.push_back({1, 1}); // the slave's leading bit
            for (int i = 7; i >= 0; --i)
                c.push_back({1, (bytes[j] >> i) & 1});
            for (int i = 0; i < 4; ++i)
                c.push_back({1, 0});
        } else {
            // The first byte's count began at the status pair.
            if (j > 0)
                c.push_back({0, 0});
            for (int i = 7; i >= 0; --i)
                c.push_back({(bytes[j] >> i) & 1, 1});
            for (int i = j > 0 ? 0 : -1; i < 4; ++i)
                c.push_back({0, 0});
        }
        c.push_back({more, 0}); // the stop position
    }
    return c;
}

enum Tail { kBroadcast, kAddressed, kUnmatched };

// Start bit, CTS 0, IDS, command, CRC, the slave's IDL; then the tail:
// 11 (broadcast), 1000000001 with the IDA on the slave's line (addressed),
// or ten bits matching neither.
Cycles commandFrame(unsigned ids, unsigned command, unsigned idlValue, bool nineBitIdl, Tail tail,
                    unsigned ida = 0) {
    Cycles c;
    c.push_back({1, 0});
    c.push_back({0, 0});
    masterBits(c, ids, 8);
    masterBits(c, command, 2);
    masterBits(c, 0xA, 4);
    if (tail == kBroadcast) {
        masterBits(c, 3, 2);
    } else {
        masterBits(c, tail == kAddressed ? 0x201 : 0x100, 10);
        if (tail == kAddressed)
            slaveBits(c, 17, ida, 8);
    }
    idl(c, idlValue, nineBitIdl);
    return c;
}

struct Slot {
    Cycles cycles;
    int leadCycles = 0; // cycles before the frame (an error word at the first)
};

std::vector<Slot> scene() {
    std::vector<Slot> s;
    s.push_back({registerFrame(0, 0x12, 0x00, kRead, {0x5A})});
    s.push_back({registerFrame(3, 0x12, 0xA5, kWrite, {0x11, 0x22, 0x33})});
    s.push_back({registerFrame(1, 0x05, 0x3C, 0, {})});
    s.push_back({registerFrame(2, 0x05, 0x3C, 3, {})});
    s.push_back({commandFrame(0x81, 2, 0x10, false, kBroadcast)});
    s.push_back({commandFrame(0x42, 1, 0x20, false, kAddressed, 0x42)});
    s.push_back({commandFrame(0x7E, 3, 0x155, true, kBroadcast)});
    Slot readError{registerFrame(0, 0x12, 0x00, kRead, {0x00})};
    readError.cycles[5].error = 1;
    s.push_back(readError);
    Slot idaError{commandFrame(0x42, 1, 0x20, false, kAddressed, 0x43)};
    idaError.cycles[20].error = 2;
    s.push_back(idaError);
    Slot twoErrors{registerFrame(1, 0x05, 0x3C, kWrite, {0x7F})};
    twoErrors.cycles[3].error = 3;
    twoErrors.cycles[10].error = 4;
    s.push_back(twoErrors);
    Slot crc4{commandFrame(0x01, 0, 0x00, false, kBroadcast)};
    crc4.cycles[16].error = 4;
    s.push_back(crc4);
    // An error outside any frame, then a two-byte read.
    Slot outside{registerFrame(0, 0x07, 0x01, kRead, {0xDE, 0xAD}), 1};
    s.push_back(outside);
    s.push_back({commandFrame(0x33, 0, 0x02, false, kUnmatched)});
    s.push_back({registerFrame(5, 0x7F, 0xFF, kRead, {0x01})});
    // Cut after the first of two bytes, waiting for the second's start.
    Slot cut{registerFrame(0, 0x12, 0x00, kRead, {0xC3, 0x3C})};
    cut.cycles.resize(19 + 15 + 2);
    s.push_back(cut);
    return s;
}

void* create(const PaGenContext& context) {
    if (context.sampleRate < 50000)
        return nullptr;
    // One BiSS-C cycle every 20 us, a frame in every 100 cycles.
    const uint64_t cycleTicks = context.sampleRate / 50000;
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    uint64_t slotCycle = 100;
    for (const Slot& slot : scene()) {
        uint64_t tick = slotCycle * cycleTicks;
        if (slot.leadCycles > 0) {
            w.word(tick, 3u << 5);
            tick += uint64_t(slot.leadCycles) * cycleTicks;
        }
        for (const Cycle& c : slot.cycles) {
            w.word(tick, (c.strobe ? kStrobe : 0u) | uint32_t(c.cdm) << 1 | uint32_t(c.cds) |
                             uint32_t(c.error & 7) << 5);
            tick += cycleTicks;
        }
        slotCycle += 100;
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaBissCWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
