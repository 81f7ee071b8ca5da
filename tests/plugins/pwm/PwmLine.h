#pragma once
// Lines for the PWM tests: level changes of channels 0..63 put into the fake
// host's capture, built from edges or from pulse trains of one channel.
#include "tests/engine/plugins/FakeHost.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace pwmtest {

class Lines {
public:
    // Channel `ch` goes to `level` at `at` (and stays until its next edge).
    Lines& edge(int ch, int64_t at, int level) {
        m_edges[at].push_back({ch, level});
        return *this;
    }
    // `count` periods of `high` then `low` samples on `ch`, the first rising
    // edge at `from`; the line is low before it.
    Lines& train(int ch, int64_t from, int64_t high, int64_t low, int count) {
        for (int i = 0; i < count; ++i) {
            edge(ch, from + i * (high + low), 1);
            edge(ch, from + i * (high + low) + high, 0);
        }
        return *this;
    }
    Lines& level(int ch, int level) { return edge(ch, 0, level); }
    void install(int64_t tail) const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        uint64_t levels = 0;
        if (m_edges.empty() || m_edges.begin()->first != 0)
            c.changes.push_back({0, 0});
        for (const auto& e : m_edges) {
            for (const auto& s : e.second)
                levels = s.second ? levels | (uint64_t(1) << s.first) : levels & ~(uint64_t(1) << s.first);
            c.changes.push_back({e.first, levels});
        }
        c.tail = tail;
    }

private:
    std::map<int64_t, std::vector<std::pair<int, int>>> m_edges;
};

} // namespace pwmtest
