#pragma once
// Hand-made TDM captures the output and drawing tests share.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

// Mode 3 frames on SCK 0, WS 1, DATA 2: a one-bit sync, then the slots most
// significant bit first; the last frame may be cut to `lastBits` bits. The
// frame in progress at the end is emitted too, so every frame comes out.
struct TdmOutFrames {
    int slotWidth;
    std::vector<std::vector<uint32_t>> frames;
    int lastBits = -1; // -1: whole
};

inline void tdmOutCapture(const TdmOutFrames& f) {
    std::string ws, data;
    for (size_t k = 0; k < f.frames.size(); ++k) {
        std::string bits;
        for (uint32_t v : f.frames[k])
            for (int b = f.slotWidth - 1; b >= 0; --b)
                bits += (v >> b & 1) ? '1' : '0';
        if (k + 1 == f.frames.size() && f.lastBits >= 0)
            bits.resize(size_t(f.lastBits));
        ws += '1' + std::string(bits.size(), '0');
        data += '0' + bits;
    }
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    c.changes.push_back({0, 0});
    for (size_t t = 0; t < ws.size(); ++t) {
        const uint64_t lines = uint64_t(ws[t] == '1') << 1 | uint64_t(data[t] == '1') << 2;
        c.changes.push_back({10 + 4 * int64_t(t), lines});
        c.changes.push_back({12 + 4 * int64_t(t), lines | 1});
    }
    c.tail = 10 + 4 * int64_t(ws.size()) + 2;
    c.changes.push_back({c.tail - 2, c.changes.back().levels & ~uint64_t(1)});
}
