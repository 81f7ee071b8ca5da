#pragma once
// The MC single-wire plug-in loaded as the host loads it, and the SWI traffic
// of the python3 generator (swi_traffic.py) read back as named cases.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace switest {

constexpr int64_t kRate = 10000000; // the quick set-up's rate

// One case of the generator: its changes (SWI on channel 0) and the bytes it
// sent, each with its first edge, the nominal end of its last bit and its set.
struct SwiSent {
    int64_t start, end;
    uint8_t value;
    int set;
};
struct SwiCase {
    std::vector<fakehost::Change> changes;
    std::vector<SwiSent> bytes;
    int64_t cursor = -1;
    int64_t tail = 0;
    // Into the fake host's capture, every position times `scale`.
    void install(int64_t scale = 1) const;
};

// The generator's cases by name; empty (with the reason in `why`) when
// python3 or its crcmod module is missing.
const std::map<std::string, SwiCase>& generatedCases(std::string* why);

constexpr uint32_t S0 = 0x80000000u, S1 = 0x40000000u;
constexpr uint32_t kWakeStart = 0x4E000000u, kWakeEnd = 0x4F000000u;
inline uint32_t setOf(int set) {
    return set == 0 ? S0 : S1;
}

} // namespace switest

struct SwiItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const SwiItem& o) const { return pos == o.pos && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const SwiItem& i);

class McSwiPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis on the installed capture: the items counted and the closing one.
    std::vector<SwiItem> decodeAll(int32_t* count = nullptr);

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};
