#pragma once
// The SWD plug-in loaded as the host loads it, and a builder of SWD lines
// (SWCLK on channel 0, SWDIO on channel 1) for the fake host.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace swdtest {

constexpr int64_t kHalf = 5; // samples of each clock phase
constexpr int64_t kRate = 10000000;

// One clock cycle: SWCLK low then high. The host changes SWDIO two samples
// into the low phase (the target reads it at the rising edge); the target
// changes it two samples into the high phase (the host reads it at the next
// falling edge).
class SwdLine {
public:
    SwdLine();
    std::vector<int64_t> falls, rises; // per cycle: its start and its rising edge

    SwdLine& rest(int64_t samples); // SWCLK stays as it is
    // SWCLK falls now and stays low for `samples`; the next cycle opens
    // without a falling edge of its own.
    SwdLine& park(int64_t samples);
    SwdLine& cycle(int host = -1, int target = -1);
    SwdLine& hostBits(uint64_t value, int count); // LSB first
    SwdLine& idle(int cycles) { return hostBits(0, cycles); }
    SwdLine& lineReset(int cycles = 50) { return hostBits(~0ull, cycles); }
    // The 8 request bits; `parity` -1 computes it.
    SwdLine& request(int ap, int rnw, int offset, int parity = -1);
    // A whole transaction; `ack` as sent (first bit weight 4). A read's or a
    // write's data phase follows an OK; `badParity` flips its parity bit.
    // `cut` stops after that many cycles of the transaction (0: none).
    SwdLine& transaction(int ap, int rnw, int offset, int ack, uint32_t data, bool badParity = false,
                         bool msbFirst = false);
    // Cycle index the next cycle gets.
    int next() const { return int(falls.size()); }
    int64_t now() const { return m_t; }
    // A one-sample pulse on SWCLK (0) or SWDIO (1) at `position`, laid over what stands.
    SwdLine& glitch(int line, int64_t position);
    void install(int64_t tailExtra = 100) const;
    bool writeVcd(const char* path, int64_t sampleRate) const;

private:
    void set(int clk, int dio);
    int64_t m_t = 0;
    int m_clk = 0, m_dio = 0;
    std::vector<fakehost::Change> m_changes;
};

} // namespace swdtest

struct SwdItem {
    int64_t pos;
    uint32_t kind, first, second;
    bool operator==(const SwdItem& o) const {
        return pos == o.pos && kind == o.kind && first == o.first && second == o.second;
    }
};
std::ostream& operator<<(std::ostream& os, const SwdItem& i);

class SwdPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis on the installed line: the items (three codes each) and the closing code.
    std::vector<SwdItem> decodeItems(int32_t* count = nullptr, uint32_t* closing = nullptr);
    // DataConv of a code group, as the host hands codes sharing a position.
    std::string groupText(std::vector<uint32_t> codes, int32_t* result = nullptr);
    void setOption(uint32_t option) { m_ctx.settingWords[0] = int32_t(option); }

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};
