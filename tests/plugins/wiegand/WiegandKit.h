#pragma once
// Wiegand lines of the python3 encoder (wiegand_traffic.py) as the fake
// host's capture (Data 0 on channel 0, Data 1 on channel 1), and the decoder
// run over them.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wiegandtest {

constexpr int64_t kRate = 1000000;

struct Item {
    int64_t pos;
    uint32_t code;
};

// Writes the VCD of `tokens` to `path`; false when the encoder failed.
bool writeVcd(const std::string& path, const std::string& tokens);
// The VCD's "d0" and "d1" signals as channels 0 and 1 of the capture, each
// microsecond `scale` samples.
bool loadVcd(const std::string& path, int64_t scale = 1);
// Encodes and installs `tokens` (a temporary VCD); false on failure.
bool install(const std::string& tokens, int64_t scale = 1);
// A context over the installed capture at `rate`, its defaults set.
void prepareContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate = kRate);
// Decodes the installed capture; `ok` (when given) takes decodeRun's answer.
std::vector<Item> decodeCapture(int64_t rate = kRate, bool abort = false, bool* ok = nullptr);
// Codes as short names: I idle, U invalid, L/T leading/trailing parity
// ("!" when flagged), Dxx a data byte, ?xxxxxxxx anything else.
std::string names(const std::vector<Item>& items);

} // namespace wiegandtest
