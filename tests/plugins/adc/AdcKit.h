#pragma once
// ADC bus lines built in the tests (CLK on channel 0, CS(OE) on 1, the data
// lines from channel 2 in the clocked modes), and the decoder run over them.
#include "tests/plugins/LineChanges.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;

namespace adctest {

constexpr int kClk = 0, kCs = 1;

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};

// The bus of `width` lines from channel `first`.
class AdcLines : public linetest::LineChanges {
public:
    AdcLines(int first, int width, uint64_t levels = 0)
        : LineChanges(levels), m_first(first), m_width(width) {}
    // After dt samples the bus holds `value` (bit k on channel first + k).
    AdcLines& bus(int64_t dt, uint64_t value) {
        const uint64_t mask = (m_width >= 64 ? ~uint64_t(0) : (uint64_t(1) << m_width) - 1) << m_first;
        const uint64_t v = (value << m_first) & mask;
        return static_cast<AdcLines&>(change(dt, v, mask & ~v));
    }
    AdcLines& line(int64_t dt, int channel, bool high) {
        return static_cast<AdcLines&>(
            change(dt, high ? uint64_t(1) << channel : 0, high ? 0 : uint64_t(1) << channel));
    }
    // The value on the bus, then one clock period of 10 samples (low, high).
    AdcLines& clocked(uint64_t value) {
        bus(2, value);
        line(3, kClk, false);
        return line(5, kClk, true);
    }

private:
    int m_first, m_width;
};

// A context with the defaults over the installed capture.
void initAdcContext(DecodeDataSetting* ctx, int32_t* abortWord);
// Decodes the installed capture with these settings words; `result` the decode's.
std::vector<Item> decodeAdc(int width, uint32_t input, uint32_t range, int* result = nullptr,
                            const int32_t* roles = nullptr, int roleCount = 0);
std::string describe(const std::vector<Item>& items);

} // namespace adctest
