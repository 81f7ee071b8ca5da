// The simulated instrument's SMBus for protocol-analyzer captures: a fixed
// scene of transactions at 100 kHz turned into device words at the
// capture's sample rate: Smart Battery reads and writes, a block read, an
// SPD address, a quick command, right and wrong PEC bytes and
// clock-stretching events. Every transaction but the quick command carries
// a PEC byte, one of them a wrong one.
#include "PaSMBusSteps.h"
#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {

using Step = SMBusStep;

// START, the bytes (the last of a read not acknowledged), STOP; a repeated
// START before each position listed in restarts. withPec adds the PEC byte
// (wrong when badPec).
std::vector<Step> transaction(const std::vector<uint8_t>& bytes, std::vector<size_t> restarts, bool withPec,
                              bool badPec = false) {
    std::vector<Step> s;
    s.push_back({Step::Start});
    std::vector<uint8_t> all = bytes;
    if (withPec)
        all.push_back(uint8_t(smbusPec(bytes) ^ (badPec ? 0x5A : 0)));
    bool read = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (std::find(restarts.begin(), restarts.end(), i) != restarts.end())
            s.push_back({Step::Restart});
        const bool address = i == 0 || std::find(restarts.begin(), restarts.end(), i) != restarts.end();
        if (address)
            read = all[i] & 1;
        s.push_back({Step::Byte, all[i], read && !address && i + 1 == all.size()});
    }
    s.push_back({Step::Stop});
    return s;
}

std::vector<std::vector<Step>> scene() {
    std::vector<std::vector<Step>> parts = {
        // Smart Battery: Voltage read word (12000 mV).
        transaction({0x16, 0x09, 0x17, 0xE0, 0x2E}, {2}, true),
        // BatteryMode write word: two flags.
        transaction({0x16, 0x03, 0x03, 0x00}, {}, true),
        // ManufacturerName block read.
        transaction({0x16, 0x20, 0x17, 0x05, 'S', 'X', 'A', '-', '1'}, {2}, true),
        // SPD: byte 2 of the module at 0x50 (DDR3 SDRAM).
        transaction({0xA0, 0x02, 0xA1, 0x0B}, {2}, true),
        // Quick command to 0x10: no PEC byte.
        transaction({0x20}, {}, false),
        // RelativeStateOfCharge with a right and a wrong PEC byte.
        transaction({0x16, 0x0D, 0x17, 0x50, 0x00}, {2}, true),
        transaction({0x16, 0x0D, 0x17, 0x50, 0x00}, {2}, true, true),
        // BatteryStatus read word.
        transaction({0x16, 0x16, 0x17, 0x80, 0x80}, {2}, true),
    };
    // Clock stretching noted during one write, a time-out during another.
    std::vector<Step> stretched = transaction({0x74, 0x01, 0x2C, 0x01}, {}, true);
    stretched.insert(stretched.begin() + 3, {Step::Event, 13});
    parts.push_back(stretched);
    std::vector<Step> timedOut = transaction({0x76, 0x02, 0x0A, 0x00}, {}, true);
    timedOut.insert(timedOut.begin() + 3, {Step::Event, 14});
    parts.push_back(timedOut);
    return parts;
}

} // namespace

extern const PaWordGenerator kPaSMBusWordGenerator = smbusSceneGenerator<scene>();

} // namespace vqsim
