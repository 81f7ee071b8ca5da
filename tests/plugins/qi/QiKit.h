#pragma once
// Qi lines of the python3 encoder (qi_traffic.py) as the fake host's capture,
// and the decoder run over them.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qitest {

constexpr int64_t kRate = 1000000; // the encoder's unless a case asks for another
constexpr int64_t kHalfBit = kRate / 4000;

struct Item {
    int64_t pos;
    uint32_t code;
};

// Writes the VCD of `tokens` to `path`; false when the encoder failed.
bool writeVcd(const std::string& path, const std::string& tokens);
// The VCD's signal as channel 0 of the capture.
bool loadVcd(const std::string& path);
// Encodes and installs `tokens` (a temporary VCD); false on failure.
bool install(const std::string& tokens);
// A context over the installed capture at `rate`, the defaults written.
void initQiContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate = kRate);
// Decodes the installed capture; `options` settings word 2.
std::vector<Item> decodeCapture(uint32_t options = 0, int64_t rate = kRate, bool abort = false);
// The items as short names: I Idle, PRE, Hxx header, Mxx message, Cxx
// checksum, Xxx bad checksum, s/p/t with the start, parity and stop values,
// and "|" for the closing lone code.
std::string itemNames(const std::vector<Item>& items);

} // namespace qitest
