#pragma once
// CEC lines of the python3 encoder (cec_traffic.py) as the fake host's
// capture at 1 MHz (one sample a microsecond), and the decoder run over them.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cectest {

constexpr int64_t kRate = 1000000;

struct Item {
    int64_t pos;
    uint32_t code;
};

// Writes the VCD of `tokens` to `path`; false when the encoder failed.
bool writeVcd(const std::string& path, const std::string& tokens);
// The VCD's "cec" signal as channel 0 of the capture.
bool loadVcd(const std::string& path);
// Encodes and installs `tokens` (a temporary VCD); false on failure.
bool install(const std::string& tokens);
// Decodes the installed capture; `format` the colour-and-format word.
// `abort` raises the host's abort word before the decode.
std::vector<Item> decodeCapture(uint32_t format, bool abort = false);
std::string describe(const std::vector<Item>& items);

} // namespace cectest
