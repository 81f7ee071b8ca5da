// The simulated instrument's PMBus for protocol-analyzer captures: a fixed
// scene of transactions with a power converter at 40h on a 100 kHz bus,
// turned into device words at the capture's sample rate: PAGE and OPERATION
// writes, VOUT_MODE, READ_VOUT, STATUS_WORD and READ_VIN reads (write of the
// command, repeated START, read), an extended command, a right and a wrong
// PEC byte, a not acknowledged address, clock stretching and a
// clock-stretching time-out, and block writes at the statistics' length
// bucket edges. Every transaction but the one to the missing device carries
// a PEC byte.
#include "PaSMBusSteps.h"
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

using Step = SMBusStep;

// START, the write bytes, then (when read is not empty) a repeated START,
// the read address and the read bytes, the PEC byte (wrong when badPec), the
// last byte of a read not acknowledged, STOP.
std::vector<Step> transaction(const std::vector<uint8_t>& write, const std::vector<uint8_t>& read,
                              bool badPec = false) {
    std::vector<uint8_t> all = write;
    if (!read.empty()) {
        all.push_back(uint8_t(write[0] | 1));
        all.insert(all.end(), read.begin(), read.end());
    }
    all.push_back(uint8_t(smbusPec(all) ^ (badPec ? 0x5A : 0)));
    std::vector<Step> s{{Step::Start}};
    for (size_t i = 0; i < all.size(); ++i) {
        if (!read.empty() && i == write.size())
            s.push_back({Step::Restart});
        s.push_back({Step::Byte, all[i], !read.empty() && i + 1 == all.size()});
    }
    s.push_back({Step::Stop});
    return s;
}

std::vector<std::vector<Step>> scene() {
    std::vector<std::vector<Step>> parts = {
        transaction({0x80, 0x00, 0x01}, {}),                     // PAGE 1
        transaction({0x80, 0x20}, {0x17}),                       // VOUT_MODE: linear, exponent -9
        transaction({0x80, 0x8B}, {0x00, 0x0C}),                 // READ_VOUT: 6.00 V
        transaction({0x80, 0x79}, {0x41, 0x08}),                 // STATUS_WORD
        transaction({0x80, 0x88}, {0xA0, 0xD3}, true),           // READ_VIN, wrong PEC
        transaction({0x80, 0xFF, 0x05, 0x12, 0x34}, {}),         // PMBUS_COMMAND_EXT 05h
        {{Step::Start}, {Step::Byte, 0x90, true}, {Step::Stop}}, // nobody at 48h
    };
    // Clock stretching noted during one write, a time-out during another.
    std::vector<Step> stretched = transaction({0x80, 0x01, 0x80}, {});
    stretched.insert(stretched.begin() + 3, {Step::Event, 13});
    parts.push_back(stretched);
    std::vector<Step> timedOut = transaction({0x80, 0x02, 0x1E}, {});
    timedOut.insert(timedOut.begin() + 3, {Step::Event, 14});
    parts.push_back(timedOut);
    // Block writes of USER_DATA_00..03 whose frames hold 16, 17, 64 and 65
    // bytes after the address: the edges of the statistics' length buckets.
    const int lengths[4] = {14, 15, 62, 63};
    for (int k = 0; k < 4; ++k) {
        std::vector<uint8_t> bytes{0x80, uint8_t(0xB0 + k)};
        for (int i = 0; i < lengths[k]; ++i)
            bytes.push_back(uint8_t('a' + i % 26));
        parts.push_back(transaction(bytes, {}));
    }
    return parts;
}

} // namespace

extern const PaWordGenerator kPaPMBusWordGenerator = smbusSceneGenerator<scene>();

} // namespace vqsim
