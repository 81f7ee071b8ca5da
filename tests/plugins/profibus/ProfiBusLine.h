#pragma once
// A PROFIBUS line generator for the tests: 8E1 characters (start bit, eight
// data bits LSB first, even parity, stop bit) laid out bit by bit at a given
// bit rate on channel 0 of the fake host's capture, and the same line as a
// VCD for sigrok-cli's UART decoder.
#include "tests/engine/plugins/FakeHost.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace profibustest {

class Line {
public:
    // idleHigh: the line rests high and a character opens with a falling edge.
    Line(int64_t sampleRate, double bitRate, bool idleHigh = true)
        : m_rate(sampleRate), m_bit(double(sampleRate) / bitRate), m_idleHigh(idleHigh) {}

    double samplesPerBit() const { return m_bit; }
    int64_t sampleRate() const { return m_rate; }
    // Where the bit boundary `bits` bit times from the start lies.
    int64_t at(double bits) const { return int64_t(std::llround(bits * m_bit)); }
    int64_t now() const { return at(m_t); }

    // `bits` bit times of the logical level (1 = the idle level, 0 = start level).
    Line& hold(int mark, double bits) {
        const int level = m_idleHigh ? mark : mark ^ 1;
        if (level != m_level) {
            m_edges.push_back({now(), level});
            m_level = level;
        }
        m_t += bits;
        return *this;
    }
    Line& idle(double bits) { return hold(1, bits); }

    // One character; its start edge is kept in starts().
    Line& byte(uint8_t b, bool badParity = false, bool badStop = false) {
        m_starts.push_back(now());
        hold(0, 1);
        int ones = 0;
        for (int i = 0; i < 8; ++i) {
            const int bit = (b >> i) & 1;
            ones += bit;
            hold(bit, 1);
        }
        hold(((ones & 1) ^ (badParity ? 1 : 0)), 1);
        return hold(badStop ? 0 : 1, 1);
    }
    Line& bytes(const std::vector<uint8_t>& v) {
        for (uint8_t b : v)
            byte(b);
        return *this;
    }
    const std::vector<int64_t>& starts() const { return m_starts; }

    // Into the fake host; the capture ends `tailBits` bit times after the last bit.
    void install(double tailBits = 20) {
        if (tailBits > 0)
            idle(tailBits);
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        c.changes.push_back({0, uint64_t(m_idleHigh ? 1 : 0)});
        for (const auto& e : m_edges)
            c.changes.push_back({e.first, uint64_t(e.second)});
        c.tail = now();
    }

    // The installed line as a VCD (one signal "rx"), 1 ns a tick at 1 GHz or less.
    std::string vcd() const {
        const int64_t nsPerSample = 1000000000 / m_rate;
        std::string s = "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! rx $end\n"
                        "$upscope $end\n$enddefinitions $end\n";
        s += "#0\n" + std::to_string(m_idleHigh ? 1 : 0) + "!\n";
        for (const auto& e : m_edges)
            s += "#" + std::to_string(e.first * nsPerSample) + "\n" + std::to_string(e.second) + "!\n";
        s += "#" + std::to_string(now() * nsPerSample) + "\n";
        return s;
    }

private:
    int64_t m_rate;
    double m_bit;
    bool m_idleHigh;
    double m_t = 0;
    int m_level = -1;
    std::vector<std::pair<int64_t, int>> m_edges;
    std::vector<int64_t> m_starts;
};

// Telegrams with their frame check sequence (the sum of DA .. DU modulo 256).
inline uint8_t fcs(const std::vector<uint8_t>& v) {
    unsigned sum = 0;
    for (uint8_t b : v)
        sum += b;
    return uint8_t(sum);
}
inline std::vector<uint8_t> sd1(uint8_t da, uint8_t sa, uint8_t fc) {
    return {0x10, da, sa, fc, fcs({da, sa, fc}), 0x16};
}
inline std::vector<uint8_t> sd2(uint8_t da, uint8_t sa, uint8_t fc, const std::vector<uint8_t>& du) {
    std::vector<uint8_t> body = {da, sa, fc};
    body.insert(body.end(), du.begin(), du.end());
    const uint8_t le = uint8_t(body.size());
    std::vector<uint8_t> t = {0x68, le, le, 0x68};
    t.insert(t.end(), body.begin(), body.end());
    t.push_back(fcs(body));
    t.push_back(0x16);
    return t;
}
inline std::vector<uint8_t> sd3(uint8_t da, uint8_t sa, uint8_t fc, const std::vector<uint8_t>& du8) {
    std::vector<uint8_t> body = {da, sa, fc};
    body.insert(body.end(), du8.begin(), du8.end());
    std::vector<uint8_t> t = {0xA2};
    t.insert(t.end(), body.begin(), body.end());
    t.push_back(fcs(body));
    t.push_back(0x16);
    return t;
}
inline std::vector<uint8_t> sd4(uint8_t da, uint8_t sa) {
    return {0xDC, da, sa};
}

} // namespace profibustest
