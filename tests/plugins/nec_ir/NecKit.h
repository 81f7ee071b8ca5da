#pragma once
// NEC lines of the python3 encoder (nec_traffic.py) as the fake host's
// capture at 1 MHz (one sample a microsecond), and the decoder run over them.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nectest {

constexpr int64_t kRate = 1000000;

struct Item {
    int64_t pos;
    uint32_t code;
};

// Writes the VCD of `tokens` to `path`; false when the encoder failed.
bool writeVcd(const std::string& path, const std::string& tokens);
// The VCD's one signal as channel 0 of the capture.
bool loadVcd(const std::string& path);
// Encodes and installs `tokens` (a temporary VCD); false on failure.
bool install(const std::string& tokens);
// A context on the installed capture with the defaults and `flags`.
void initContext(DecodeDataSetting* ctx, int32_t* abortWord, uint16_t flags);
// Decodes the installed capture with the settings flags word `flags`.
std::vector<Item> decodeCapture(uint16_t flags, bool abort = false);
// Codes as short names: U Unknown, I Idle, L Leader, R Repeat, S Stop,
// A/a address and inverted address, C/c command and inverted command with
// their value in hex, '!' on a failed complement; "@pos" after each with `at`.
std::string names(const std::vector<Item>& items, bool at = false);

} // namespace nectest
