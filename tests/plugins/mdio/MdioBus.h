#pragma once
// An MDIO bus generator for the tests: MDC on channel 0 and MDIO on channel 1
// of the fake host's capture at 100 MHz, one bit a clock period. MDIO is set
// as MDC falls and sampled as it rises (or, onRise, set as MDC rises for a
// falling-edge read); between frames MDC stops low and MDIO idles high. It
// keeps every bit's sampling position and writes the bus as a VCD.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdiotest {

constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 20; // MDC at 2.5 MHz

class Bus {
public:
    explicit Bus(bool onRise = false, int64_t start = 100) : m_onRise(onRise), m_t(start) {
        m_changes.push_back({0, 2}); // MDC low, MDIO high
    }

    // One bit per '0' or '1'; other characters are left out.
    Bus& bits(const std::string& s) {
        for (char c : s)
            if (c == '0' || c == '1')
                bit(c - '0');
        return *this;
    }
    // One bit whose first clock phase lasts `first` samples.
    Bus& bit(int b, int64_t first = kHalf) {
        if (m_onRise) {
            set(m_t, 1, b);
            set(m_t + first, 0, b);
        } else {
            set(m_t, 0, b);
            set(m_t + first, 1, b);
        }
        m_samples.push_back(m_t + first);
        m_t += first + kHalf;
        return *this;
    }
    Bus& ones(int n) {
        for (int i = 0; i < n; ++i)
            bit(1);
        return *this;
    }
    // MDC stopped low and MDIO released high for `samples`.
    Bus& idle(int64_t samples) {
        set(m_t, 0, 1);
        m_t += samples;
        return *this;
    }
    static std::string field(uint32_t v, int width) {
        std::string s;
        for (int b = width - 1; b >= 0; --b)
            s += char('0' + ((v >> b) & 1));
        return s;
    }
    // A whole frame after a preamble of `preamble` ones; TA "10".
    Bus& frame(bool clause45, int op, int port, int dev, uint32_t data, int preamble = 32) {
        ones(preamble);
        return bits((clause45 ? "00" : "01") + field(op, 2) + field(port, 5) + field(dev, 5) + "10" +
                    field(data, 16));
    }

    int64_t now() const { return m_t; }
    // The sampling position of bit i (counted from the first bit).
    int64_t sample(int i) const { return m_samples[size_t(i)]; }
    int bitCount() const { return int(m_samples.size()); }

    void install(int64_t tailSamples = 200) {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        for (const auto& ch : m_changes)
            c.changes.push_back({ch.first, ch.second});
        c.tail = m_t + tailSamples;
    }

    // 10 ns a tick: mdc, then mdio.
    std::string vcd() const {
        std::string v = "$timescale 10 ns $end\n$scope module mdio $end\n$var wire 1 ! mdc $end\n"
                        "$var wire 1 \" mdio $end\n$upscope $end\n$enddefinitions $end\n";
        for (const auto& ch : m_changes) {
            v += "#" + std::to_string(ch.first) + "\n";
            v += std::string(ch.second & 1 ? "1" : "0") + "!\n";
            v += std::string(ch.second & 2 ? "1" : "0") + "\"\n";
        }
        v += "#" + std::to_string(m_t + 200) + "\n";
        return v;
    }

private:
    void set(int64_t at, int mdc, int mdio) {
        const uint64_t levels = uint64_t(mdc) | uint64_t(mdio) << 1;
        if (m_changes.back().second == levels)
            return;
        if (m_changes.back().first == at)
            m_changes.back().second = levels;
        else
            m_changes.push_back({at, levels});
    }

    bool m_onRise;
    int64_t m_t;
    std::vector<std::pair<int64_t, uint64_t>> m_changes;
    std::vector<int64_t> m_samples;
};

} // namespace mdiotest
