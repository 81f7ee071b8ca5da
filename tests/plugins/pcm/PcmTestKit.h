#pragma once
// Hand-made Mode A captures the PCM output, drawing and plug-in tests share:
// SCK 0, CS 1, DATA 2, latched at the rising clock, a one-clock sync pulse
// before each frame's first word.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

struct PcmOutFrame {
    std::vector<uint32_t> words; // most significant bit first
    int idle = 0;                // clocks after the words, CS low
};

// The frames on the fake host's capture; returns the clocks from the first
// frame's start to the second's (0 with one frame).
inline int pcmOutCapture(int width, const std::vector<PcmOutFrame>& frames, int lead = 2) {
    std::string cs(size_t(lead), '0'), data(size_t(lead), '0');
    std::vector<size_t> starts;
    for (const PcmOutFrame& f : frames) {
        cs += '1';
        data += '0'; // the pulse's bit: the last of a frame still open
        starts.push_back(cs.size());
        for (uint32_t v : f.words)
            for (int b = width - 1; b >= 0; --b) {
                cs += '0';
                data += (v >> b & 1) ? '1' : '0';
            }
        cs += std::string(size_t(f.idle), '0');
        data += std::string(size_t(f.idle), '0');
    }
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    c.changes.push_back({0, 0});
    for (size_t t = 0; t < cs.size(); ++t) {
        const uint64_t lines = uint64_t(cs[t] == '1') << 1 | uint64_t(data[t] == '1') << 2;
        c.changes.push_back({10 + 4 * int64_t(t), lines});
        c.changes.push_back({12 + 4 * int64_t(t), lines | 1});
    }
    c.tail = 10 + 4 * int64_t(cs.size()) + 2;
    c.changes.push_back({c.tail - 2, c.changes.back().levels & ~uint64_t(1)});
    return starts.size() > 1 ? int(starts[1] - starts[0]) : 0;
}
