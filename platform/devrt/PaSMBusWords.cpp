// The simulated instrument's SMBus for protocol-analyzer captures: a fixed
// scene of transactions at 100 kHz turned into device words at the
// capture's sample rate: Smart Battery reads and writes, a block read, an
// SPD address, a quick command, right and wrong PEC bytes and
// clock-stretching events. Every transaction but the quick command carries
// a PEC byte, one of them a wrong one.
//
// Protocol word: bit 0 not acknowledged, 1-8 the byte, 9 STOP, 10 repeated
// START, 11 START, 12 the word carries a byte, 13-16 event code (13 clock
// stretching, 14 clock-stretching time-out).
#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {

constexpr uint32_t kProto = 0x80000000u;
constexpr uint32_t kTimeWord = 0xC0000000u;
constexpr uint32_t kMaxTicks = 0x1FFFFFFFu;
constexpr uint32_t kNack = 1u << 0;
constexpr uint32_t kStop = 1u << 9;
constexpr uint32_t kRepeatedStart = 1u << 10;
constexpr uint32_t kStart = 1u << 11;
constexpr uint32_t kByte = 1u << 12;
constexpr int kEventShift = 13;

// One bus step: a condition, a byte with its acknowledge, or an event.
struct Step {
    enum Kind { Start, Restart, Stop, Byte, Event } kind;
    int value = 0; // the byte or the event code
    bool nack = false;
};

uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint8_t c = 0;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = uint8_t((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
    }
    return c;
}

// START, the bytes (the last of a read not acknowledged), STOP; a repeated
// START before each position listed in restarts. withPec adds the PEC byte
// (wrong when badPec).
std::vector<Step> transaction(const std::vector<uint8_t>& bytes, std::vector<size_t> restarts, bool withPec,
                              bool badPec = false) {
    std::vector<Step> s;
    s.push_back({Step::Start});
    std::vector<uint8_t> all = bytes;
    if (withPec)
        all.push_back(uint8_t(crc8(bytes) ^ (badPec ? 0x5A : 0)));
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

std::vector<Step> scene() {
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
    std::vector<Step> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Writer {
    std::vector<uint32_t>* out;
    uint64_t lastTick = 0;

    void word(uint64_t tick, uint32_t bits) {
        uint64_t delta = tick > lastTick ? tick - lastTick : 0;
        while (delta > kMaxTicks) {
            out->push_back(kTimeWord | kMaxTicks);
            delta -= kMaxTicks;
        }
        out->push_back(kTimeWord | uint32_t(delta));
        lastTick = std::max(lastTick, tick);
        out->push_back(kProto | bits);
    }
};

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    const double bitTicks = double(context.sampleRate) / 100000.0;
    auto* state = new PaWordList;
    Writer w{&state->words};
    double t = 100 * bitTicks;
    for (const Step& s : scene()) {
        switch (s.kind) {
        case Step::Start:
            t += 20 * bitTicks; // bus idle between transactions
            w.word(uint64_t(t), kStart);
            break;
        case Step::Restart:
            t += bitTicks;
            w.word(uint64_t(t), kRepeatedStart);
            break;
        case Step::Stop:
            t += bitTicks;
            w.word(uint64_t(t), kStop);
            break;
        case Step::Byte:
            t += 9 * bitTicks; // eight bits and the acknowledge
            w.word(uint64_t(t), kByte | uint32_t(s.value) << 1 | (s.nack ? kNack : 0));
            break;
        case Step::Event:
            t += bitTicks;
            w.word(uint64_t(t), uint32_t(s.value) << kEventShift);
            break;
        }
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaSMBusWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
