#pragma once
// The SWIM plug-in loaded as the host loads it, the SWIM traffic of the
// python3 encoder (swim_traffic.py) read back as named cases, and a small
// line builder for hand-made edges.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace swimtest {

constexpr int64_t kRate = 50000000; // the quick set-up's rate
constexpr int64_t kUs = 50;         // samples a microsecond

struct SwimItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const SwimItem& o) const { return pos == o.pos && code == o.code; }
    bool operator<(const SwimItem& o) const { return pos != o.pos ? pos < o.pos : code < o.code; }
};

// One case of the encoder: its changes (SWIM bit 0, reset bit 1) and the
// items the frames it sent should give, in position order.
struct SwimCase {
    std::vector<fakehost::Change> changes;
    std::vector<SwimItem> items;
    // The report rows an independent reading of the line gives (cells joined by '|').
    std::vector<std::string> rows;
    int64_t tail = 0;
    void install() const;
};

// The encoder's cases by name; empty (with the reason in `why`) when python3 fails.
const std::map<std::string, SwimCase>& generatedCases(std::string* why);

// Edges in samples at 50 MHz: low-speed bits of 2.5 us and 0.25 us phases.
class SwimLine {
public:
    SwimLine();
    // One bit; the position of its falling edge.
    int64_t bit(int b);
    // Bits after one another; their falling edges.
    std::vector<int64_t> bits(std::initializer_list<int> values);
    void high(int64_t samples);
    void low(int64_t samples);
    void resetLine(int level);
    int64_t now() const { return m_t; }
    // Into the fake host's capture, the tail `extra` samples on.
    void install(int64_t extra = 20 * kUs) const;

private:
    void level(int v);
    int64_t m_t = 0;
    int m_level = 1, m_reset = 1;
    std::vector<fakehost::Change> m_changes;
};

// Codes of the decoder's interface.
constexpr uint32_t kCmd = 0x80000000u, kLen = 0x40000000u, kAddrE = 0x20000000u, kAddrH = 0x10000000u,
                   kAddrL = 0x08000000u, kData = 0x04000000u;
constexpr uint32_t kHdr = 0x800000u, kVal = 0x400000u, kPar = 0x200000u, kAck = 0x100000u;
constexpr uint32_t kIdleCode = 0x01000000u;

} // namespace swimtest

std::ostream& operator<<(std::ostream& os, const swimtest::SwimItem& i);

class SwimPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis on the installed capture: the items in the order appended.
    std::vector<swimtest::SwimItem> decodeAll(int32_t* count = nullptr);
    // Analysis with the report: its rows (the header left out).
    std::vector<fakehost::ReportRow> reportOf(bool detail = true);
    std::string itemText(uint32_t code, int32_t* result = nullptr);

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};
