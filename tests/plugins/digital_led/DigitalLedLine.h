#pragma once
// A digital LED data line for the tests: runs of whole 500-ns cells (50
// samples at 100 MHz) or of any length, frames laid out cell by cell as the
// bus carries them, installed as channel 0 of the fake host's capture.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace dledtest {

constexpr int64_t kRate = 100000000;
constexpr int64_t kCell = 50;

// A frame's cells: 15 low start cells, the frequency sync 1 0 1 0 1, the
// fields least significant bit first, the EOC cells high to `length`.
inline std::vector<int> frameCells(int length, uint32_t instr, uint32_t addr, uint32_t data, uint32_t crc) {
    std::vector<int> c(15, 0);
    for (int v : {1, 0, 1, 0, 1})
        c.push_back(v);
    auto put = [&c](uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i)
            c.push_back(int((value >> i) & 1));
    };
    const bool down = length >= 76;
    if (down)
        put(instr, 5);
    put(addr, 15);
    put(data, down ? 30 : 15);
    if (length == 86)
        put(crc, 10);
    if (length == 61)
        put(crc, 5);
    c.resize(size_t(length), 1);
    return c;
}

class Line {
public:
    Line& run(int level, int64_t samples) {
        if (!m_runs.empty() && m_runs.back().first == level)
            m_runs.back().second += samples;
        else
            m_runs.push_back({level, samples});
        return *this;
    }
    Line& cells(int level, int n) { return run(level, n * kCell); }
    // The cells from `first` up to `end`, each a whole cell.
    Line& frame(const std::vector<int>& c, size_t first = 0, size_t end = size_t(-1)) {
        for (size_t k = first; k < c.size() && k < end; ++k)
            cells(c[k], 1);
        return *this;
    }
    int64_t now() const {
        int64_t t = 0;
        for (const auto& r : m_runs)
            t += r.second;
        return t;
    }
    void install() const {
        fakehost::Capture& cap = fakehost::capture();
        cap.changes.clear();
        int64_t t = 0;
        for (const auto& r : m_runs) {
            cap.changes.push_back({t, uint64_t(r.first)});
            t += r.second;
        }
        cap.tail = t;
    }

private:
    std::vector<std::pair<int, int64_t>> m_runs;
};

} // namespace dledtest
