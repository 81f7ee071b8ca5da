#pragma once
// UFCS lines of the python3 encoder (ufcs_traffic.py) as the fake host's
// capture (tx on channel 0, rx on channel 1), the decoder run over them, and
// the items written compactly for the tables.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ufcstest {

constexpr int64_t kRate = 10000000;

struct Item {
    int64_t pos;
    uint32_t code;
};
struct Decoded {
    std::vector<Item> slot[2];
    int32_t count = 0; // what Analysis returned
};

// Writes the VCD of `args` (options and tokens of the script) to `path`.
bool writeVcd(const std::string& path, const std::string& args);
// The VCD's tx and rx signals as channels 0 and 1 of the capture.
bool loadVcd(const std::string& path);
// Encodes and installs `args` through a temporary VCD.
bool install(const std::string& args);
// A context over the installed capture at `rate`.
void initContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate = kRate);
// Runs the decoder's Analysis over the installed capture.
Decoded decode(int64_t rate = kRate, uint32_t word0 = 0, bool abort = false);
// "S H1=00 H2=08 C=00 K=5C I": SYNC, header n, control, data i, user i,
// other i (R), CRC (K) and IDLE.
std::string describe(const std::vector<Item>& items);

} // namespace ufcstest
