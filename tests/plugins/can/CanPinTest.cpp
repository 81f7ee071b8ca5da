// A long random bus (every frame kind, corrupted CRCs, missing ACKs, error
// and overload flags, stuff errors, glitches) decoded in each line mode: the
// items must stay those the decoder wrote before its bit loop was reworked,
// held here as a count and a digest per mode.
#include "CanBus.h"
#include "CanPlugin.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace cantest;

namespace {

class CanPinned : public CanPluginTest {};

void randomBus(CanBus& bus, std::mt19937& rng, bool fdAllowed, bool iso) {
    bus.idle(20);
    for (int i = 0; i < 1500; ++i) {
        const uint32_t pick = rng() % 20;
        if (pick < 13) {
            Frame f;
            f.ext = rng() % 3 == 0;
            f.id = f.ext ? rng() & 0x1FFFFFFF : rng() & 0x7FF;
            f.fd = fdAllowed && rng() % 2 == 0;
            f.rtr = !f.fd && rng() % 6 == 0;
            f.brs = f.fd && rng() % 2 == 0;
            f.iso = iso;
            f.dlc = int(rng() % (f.fd ? 16 : 10));
            for (int b = 0; b < 64; ++b)
                f.data.push_back(uint8_t(rng()));
            f.ack = rng() % 8 == 0 ? 1 : 0;
            f.crcFlip = rng() % 10 == 0 ? int(rng() % 15) : -1;
            bus.frame(f);
            bus.idle(int(3 + rng() % 12));
        } else if (pick < 15) {
            // A frame start cut off by an error flag.
            bus.bits(0, 1).bits(int(rng() & 1), int(1 + rng() % 4)).bits(0, int(6 + rng() % 3));
            bus.bits(1, int(8 + rng() % 10));
        } else if (pick < 16) {
            bus.bits(0, int(6 + rng() % 2)).bits(1, int(8 + rng() % 4)); // overload
        } else if (pick < 17) {
            bus.bits(0, 1).bits(1, int(6 + rng() % 3)).bits(0, 1).idle(12); // stuff error
        } else if (pick < 18) {
            bus.pulse(int(rng() & 1), int64_t(1 + rng() % (kT - 1))).idle(int(1 + rng() % 10));
        } else {
            for (int k = int(rng() % 12); k > 0; --k)
                bus.pulse(int(rng() & 1), int64_t(1 + rng() % (4 * kT)));
            bus.idle(int(10 + rng() % 10));
        }
    }
}

struct Digest {
    size_t count;
    uint64_t hash;
};

Digest digest(const std::vector<Word>& items) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const Word& w : items) {
        mix(uint64_t(w.pos));
        mix(w.word);
    }
    return {items.size(), h};
}

} // namespace

TEST_F(CanPinned, LongRandomBusKeepsItsItems) {
    struct Case {
        const char* name;
        bool fdBus;
        bool iso;
        bool tx;
        uint16_t flags;
        Digest expected;
    };
    const Case cases[] = {
        {"classic CAN_H", false, true, false, kModeCanH, {24033, 0x68044c20e0b8149eull}},
        {"classic Tx", false, true, true, kModeTx, {24033, 0x2cade4755c59d49eull}},
        {"FD ISO CAN_H", true, true, false, kModeCanH | kFd | kDataRate2M, {40793, 0x64d1a6d204c7eb91ull}},
        {"FD non-ISO CAN_H",
         true,
         false,
         false,
         kModeCanH | kFd | kNonIso | kDataRate2M,
         {39572, 0x04770adb0ba41c4cull}},
        {"FD bus, FD off", true, true, false, kModeCanH, {23758, 0x4bb521045e207f2aull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(20261219);
        CanBus bus(kT, kTd, 80, c.tx);
        randomBus(bus, rng, c.fdBus, c.iso);
        bus.install();
        const std::vector<Word> items = decode(c.flags);
        // The bus reaches the decoder's error paths, not only its frames.
        std::set<uint32_t> seen;
        for (const Word& w : items)
            seen.insert(w.word);
        for (uint32_t code : {2u, 3u, 12u, 14u, 27u, 28u, 29u, 30u, 31u})
            EXPECT_TRUE(seen.count(code)) << code;
        const Digest d = digest(items);
        EXPECT_EQ(d.count, c.expected.count);
        EXPECT_EQ(d.hash, c.expected.hash) << std::hex << "0x" << d.hash;
    }
}
