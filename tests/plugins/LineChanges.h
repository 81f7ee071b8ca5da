#pragma once
// Level changes of a few capture lines built step by step, for the fake
// host's capture and as a VCD (1 us a sample) for sigrok-cli. The line
// helpers of the parallel-bus tests build on it.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace linetest {

class LineChanges {
public:
    explicit LineChanges(uint64_t levels = 0) { m_changes.push_back({0, levels}); }

    // After `dt` samples: the lines of `set` high, those of `clear` low.
    LineChanges& change(int64_t dt, uint64_t set, uint64_t clear) {
        m_t += dt;
        const uint64_t levels = (m_changes.back().levels | set) & ~clear;
        if (m_changes.back().position == m_t)
            m_changes.back().levels = levels;
        else if (levels != m_changes.back().levels)
            m_changes.push_back({m_t, levels});
        return *this;
    }
    LineChanges& hold(int64_t samples) {
        m_t += samples;
        return *this;
    }
    int64_t now() const { return m_t; }
    int64_t tail() const { return m_t + 10; }
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = tail();
    }
    // Channels 0 .. names.size() - 1 under those names.
    std::string vcd(const std::vector<std::string>& names) const {
        std::string s = "$timescale 1 us $end\n$scope module bus $end\n";
        char text[64];
        for (size_t i = 0; i < names.size(); ++i) {
            snprintf(text, sizeof text, "$var wire 1 %c %s $end\n", char('!' + i), names[i].c_str());
            s += text;
        }
        s += "$upscope $end\n$enddefinitions $end\n";
        for (const fakehost::Change& ch : m_changes) {
            snprintf(text, sizeof text, "#%lld\n", (long long)ch.position);
            s += text;
            for (size_t i = 0; i < names.size(); ++i) {
                snprintf(text, sizeof text, "%d%c\n", int((ch.levels >> i) & 1), char('!' + i));
                s += text;
            }
        }
        snprintf(text, sizeof text, "#%lld\n", (long long)tail());
        return s + text;
    }

private:
    std::vector<fakehost::Change> m_changes;
    int64_t m_t = 0;
};

// A decoded item for comparing result arrays.
struct DecodedItem {
    int64_t at;
    uint32_t code;
    bool operator==(const DecodedItem& o) const { return at == o.at && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const DecodedItem& i) {
    return os << "{" << i.at << ", 0x" << std::hex << i.code << std::dec << "}";
}

} // namespace linetest
