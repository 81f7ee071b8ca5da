/*
 * Builder calls keep one running state of phase and pin levels and append level changes to a
 * private list, so they belong in time order. The shared fake capture sees nothing until install
 * copies that list over. HostStreams plays the live host instead, collecting what is appended
 * through its callback table, while published and describe turn result arrays into comparable
 * values and readable text.
 */
#pragma once
// Writes quadrature-encoder signals into the fake host's capture: QEA on
// channel 0, QEB on channel 1, INDX on channel 2; and reads the items an
// Analysis published.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qeitest {

class QeiSignal {
public:
    // One count at `at`: forward runs (A,B) 00 -> 10 -> 11 -> 01, backward the other way.
    QeiSignal& count(int64_t at, int direction = 1) {
        // Adding 3 modulo 4 steps back once without going negative: from phase 0 a backward count
        // gives 3, so (A,B) goes 00 -> 01.
        m_phase = (m_phase + (direction > 0 ? 1 : 3)) & 3;
        static const int kA[4] = {0, 1, 1, 0}, kB[4] = {0, 0, 1, 1};
        m_a = kA[m_phase];
        m_b = kB[m_phase];
        return push(at);
    }
    // Counts from `from` on, `step` apart.
    QeiSignal& counts(int64_t from, int n, int64_t step, int direction = 1) {
        for (int i = 0; i < n; ++i)
            count(from + i * step, direction);
        return *this;
    }
    QeiSignal& index(int64_t at, int level) {
        m_i = level;
        return push(at);
    }
    // The level of INDX at position 0.
    QeiSignal& indexIdle(int level) {
        m_i = level;
        // Rewrites the seeded first entry using the current A and B; entries already pushed keep
        // their old INDX level, so call this before adding counts.
        m_changes[0].levels = levels();
        return *this;
    }
    const std::vector<fakehost::Change>& changes() const { return m_changes; }
    void install(int64_t tail) const {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = tail;
    }

private:
    // Bit n carries channel n: A and INDX high with B low give 1 | 4 = 5.
    uint64_t levels() const { return uint64_t(m_a) | uint64_t(m_b) << 1 | uint64_t(m_i) << 2; }
    QeiSignal& push(int64_t at) {
        // Changes at the same position merge into one entry with the final levels. Only the last
        // entry is compared, and nothing is sorted.
        if (!m_changes.empty() && m_changes.back().position == at)
            m_changes.back().levels = levels();
        else
            m_changes.push_back({at, levels()});
        return *this;
    }
    int m_phase = 0, m_a = 0, m_b = 0, m_i = 0;
    std::vector<fakehost::Change> m_changes{{0, 0}};
};

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};

// A host that keeps the streams in two lists, as a live decode does.
struct HostStreams {
    std::vector<int64_t> positions;
    std::vector<uint32_t> codes;
    // The table points back at this object, which must therefore outlive it and stay in place.
    HostStreamTable table() {
        HostStreamTable t{};
        t.user = this;
        t.declare = [](void*, int32_t, int32_t) { return int32_t(1); };
        t.streamCall = [](void*, int32_t) { return int32_t(1); };
        t.count = [](void* u, int32_t s) {
            auto* h = static_cast<HostStreams*>(u);
            return int64_t(s == 0 ? h->positions.size() : h->codes.size());
        };
        t.append = [](void* u, int32_t s, const void* e) {
            auto* h = static_cast<HostStreams*>(u);
            if (s == 0)
                h->positions.push_back(*static_cast<const int64_t*>(e));
            else
                h->codes.push_back(*static_cast<const uint32_t*>(e));
            return int32_t(1);
        };
        // The pointer leads into the vector, so a later append to the same stream may invalidate
        // it.
        t.last = [](void* u, int32_t s) -> const void* {
            auto* h = static_cast<HostStreams*>(u);
            if (s == 0)
                return h->positions.empty() ? nullptr : &h->positions.back();
            return h->codes.empty() ? nullptr : &h->codes.back();
        };
        return t;
    }
};

// Both result arrays must hold at least n entries; n = 0 gives an empty list.
inline std::vector<Item> published(const DecodeDataSetting& ctx, int32_t n) {
    std::vector<Item> items;
    for (int32_t i = 0; i < n; ++i)
        items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return items;
}

inline std::string describe(const std::vector<Item>& items) {
    std::string s;
    for (const Item& i : items)
        s += "(" + std::to_string(i.pos) + "," + std::to_string(i.code) + ")";
    return s;
}

} // namespace qeitest
