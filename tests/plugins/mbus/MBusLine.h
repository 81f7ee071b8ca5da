#pragma once
// An M-Bus line generator for the tests: UART characters (start, 8 data
// bits, optional parity, stop) laid out on channels of the fake host's
// capture at a real bit time (not a whole number of samples), and telegram
// bytes with their checksum.
#include "tests/engine/plugins/FakeHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace mbustest {

constexpr int64_t kRate = 1000000; // 1 MHz
constexpr int kBaud = 2400;
constexpr int64_t kPeriod = kRate / kBaud; // 416, the decoder's whole-sample period

// The 8-bit sum of C, A, CI and user data.
inline uint8_t checksum(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    uint8_t s = 0;
    for (size_t i = from; i < to; ++i)
        s = uint8_t(s + bytes[i]);
    return s;
}
// 68 L L 68 C A CI data.. CS 16, L and CS computed.
inline std::vector<uint8_t> longFrame(uint8_t c, uint8_t a, uint8_t ci, const std::vector<uint8_t>& data,
                                      int checksumDelta = 0) {
    const uint8_t l = uint8_t(3 + data.size());
    std::vector<uint8_t> f = {0x68, l, l, 0x68, c, a, ci};
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(uint8_t(checksum(f, 4, f.size()) + checksumDelta));
    f.push_back(0x16);
    return f;
}

// The logic levels of up to eight lines, each a list of (position, level) steps.
class Lines {
public:
    explicit Lines(double baud = kBaud, int64_t rate = kRate) : m_bit(double(rate) / baud) {}

    // Line `line` idles at `idleLevel` (1 high, 0 low) from position 0.
    void idle(int line, int idleLevel) {
        m_idle[line] = idleLevel;
        set(line, 0, idleLevel);
    }
    // Holds the idle level for `bits` bit times.
    void gap(int line, double bits) { m_t[line] += bits * m_bit; }
    // Moves the line's time to `t` samples (not before its present time).
    void at(int line, double t) {
        if (t > m_t[line])
            m_t[line] = t;
    }
    double now(int line) const { return m_t[line]; }
    // A raw run: `level` (logic 1 = idle) for `samples`.
    void hold(int line, int logic, double samples) {
        set(line, int64_t(std::llround(m_t[line])), logic ? m_idle[line] : 1 - m_idle[line]);
        m_t[line] += samples;
    }
    // One character; parity 0 none, 1 odd, 2 even; `badParity` flips the
    // parity bit, `badStop` sends a stop bit of 0.
    void character(int line, uint8_t value, int parity = 0, bool msbFirst = false, bool badParity = false,
                   bool badStop = false) {
        std::vector<int> bits = {0};
        int ones = 0;
        for (int i = 0; i < 8; ++i) {
            const int b = (value >> (msbFirst ? 7 - i : i)) & 1;
            ones += b;
            bits.push_back(b);
        }
        if (parity) {
            int p = parity == 1 ? !(ones & 1) : (ones & 1);
            bits.push_back(badParity ? !p : p);
        }
        bits.push_back(badStop ? 0 : 1);
        for (int b : bits)
            hold(line, b, m_bit);
    }
    void bytes(int line, const std::vector<uint8_t>& v, int parity = 0, double gapBits = 0) {
        for (uint8_t b : v) {
            character(line, b, parity);
            gap(line, gapBits);
        }
    }
    // Writes the lines into the fake host's capture, its end `tailBits` bit
    // times after the latest line.
    void install(double tailBits = 20) {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        std::vector<std::pair<int64_t, std::pair<int, int>>> steps;
        for (int l = 0; l < 8; ++l)
            for (auto& s : m_steps[l])
                steps.push_back({s.first, {l, s.second}});
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        uint64_t levels = 0;
        for (auto& s : steps) {
            levels = (levels & ~(uint64_t(1) << s.second.first)) | uint64_t(s.second.second)
                                                                       << s.second.first;
            if (!c.changes.empty() && c.changes.back().position == s.first)
                c.changes.back().levels = levels;
            else if (c.changes.empty() || c.changes.back().levels != levels)
                c.changes.push_back({s.first, levels});
        }
        double end = 0;
        for (double t : m_t)
            end = std::max(end, t);
        c.tail = int64_t(std::llround(end + tailBits * m_bit));
    }

private:
    void set(int line, int64_t t, int level) {
        auto& s = m_steps[line];
        if (!s.empty() && s.back().second == level)
            return;
        if (!s.empty() && s.back().first == t)
            s.back().second = level;
        else
            s.push_back({t, level});
    }
    double m_bit;
    double m_t[8] = {};
    int m_idle[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<std::pair<int64_t, int>> m_steps[8];
};

// The parts' bytes one after the other.
inline std::vector<uint8_t> join(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

} // namespace mbustest
