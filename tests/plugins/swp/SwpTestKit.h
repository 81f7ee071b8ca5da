#pragma once
// The SWP plug-in loaded as the host loads it and the traffic of the python3
// encoder (swp_traffic.py) read back as named cases.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace swptest {

constexpr int64_t kRate = 50000000; // a bit of 50 samples is 1 us

struct SwpItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const SwpItem& o) const { return pos == o.pos && code == o.code; }
};

struct SwpCase {
    std::vector<fakehost::Change> changes;
    std::vector<SwpItem> items; // between the first and last end marks
    int64_t tail = 0;
    void install() const;
};

// The encoder's cases by name; empty (with the reason in `why`) when python3 fails.
const std::map<std::string, SwpCase>& generatedCases(std::string* why);

constexpr uint32_t kMark = 0x08000000u;

} // namespace swptest

std::ostream& operator<<(std::ostream& os, const swptest::SwpItem& i);

class SwpPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Installs the encoder's case `name` (a fatal failure when it is missing).
    void useCase(const char* name);
    // Analysis on the installed capture: the items in order.
    std::vector<swptest::SwpItem> decodeAll(int32_t* count = nullptr);
    // Analysis with the report (MAC or LLC): its rows as "<pairs> <cells by |>".
    std::vector<std::string> reportOf(bool mac);
    std::string itemText(uint32_t code, int32_t* result = nullptr);
    void useS2(bool on);

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};
