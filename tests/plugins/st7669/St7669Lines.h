#pragma once
// Serial host-interface lines for the tests: /CS on channel 0, SCL on 1,
// MPU SI on 2, LCD SI on 3 and A0 on 4 (the test moves the roles to match
// its type). A clock is SCL falling with the data set, then rising 5
// samples later; the rising positions are where the decoder takes its
// bits. Kept as the fake host's capture and as a VCD for other tools.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace st7669test {

enum Line { kCs = 0, kScl = 1, kMpu = 2, kLcd = 3, kA0 = 4 };

class SerialLines {
public:
    // A level change now, then `after` samples on.
    SerialLines& set(int line, int level, int64_t after = 0) {
        const uint64_t bit = uint64_t(1) << line;
        const uint64_t v = level ? (m_levels | bit) : (m_levels & ~bit);
        if (v != m_levels) {
            m_levels = v;
            if (!m_changes.empty() && m_changes.back().position == m_t)
                m_changes.back().levels = v;
            else
                m_changes.push_back({m_t, v});
        }
        m_t += after;
        return *this;
    }
    void csLow() { set(kCs, 0, 5); }
    // /CS high; the position of the change.
    int64_t csHigh() {
        const int64_t at = m_t;
        set(kCs, 1, 10);
        return at;
    }
    // One clock: its rising position.
    int64_t clock(int mpu, int lcd = 0) {
        set(kMpu, mpu);
        set(kLcd, lcd);
        set(kScl, 0, 5);
        const int64_t rise = m_t;
        set(kScl, 1, 5);
        return rise;
    }
    // Eight bits, the highest first, on MPU SI with A0 as given, or on LCD
    // SI with `onLcd`; the first bit's rising position.
    int64_t byte(uint32_t value, int a0 = 0, bool onLcd = false) {
        set(kA0, a0);
        int64_t first = -1;
        for (int b = 7; b >= 0; --b) {
            const int bit = int(value >> b) & 1;
            const int64_t r = onLcd ? clock(0, bit) : clock(bit);
            if (first < 0)
                first = r;
        }
        return first;
    }
    int64_t now() const { return m_t; }
    void wait(int64_t samples) { m_t += samples; }

    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        c.changes.push_back({0, 1});
        c.changes.insert(c.changes.end(), m_changes.begin(), m_changes.end());
        c.tail = m_t + 10;
    }
    // At 1 us a sample: cs, scl, mosi, miso and a0.
    std::string vcd() const {
        static const char* const names[] = {"cs", "scl", "mosi", "miso", "a0"};
        std::string s = "$timescale 1 us $end\n$scope module st $end\n";
        char line[64];
        for (int i = 0; i < 5; ++i) {
            snprintf(line, sizeof line, "$var wire 1 %c %s $end\n", char('!' + i), names[i]);
            s += line;
        }
        s += "$upscope $end\n$enddefinitions $end\n#0\n";
        for (int i = 0; i < 5; ++i) {
            snprintf(line, sizeof line, "%d%c\n", i == kCs ? 1 : 0, char('!' + i));
            s += line;
        }
        uint64_t last = 1;
        for (const fakehost::Change& ch : m_changes) {
            snprintf(line, sizeof line, "#%lld\n", (long long)ch.position);
            s += line;
            for (int i = 0; i < 5; ++i)
                if (((ch.levels ^ last) >> i) & 1) {
                    snprintf(line, sizeof line, "%d%c\n", int(ch.levels >> i) & 1, char('!' + i));
                    s += line;
                }
            last = ch.levels;
        }
        snprintf(line, sizeof line, "#%lld\n", (long long)(m_t + 10));
        return s + line;
    }

private:
    std::vector<fakehost::Change> m_changes;
    uint64_t m_levels = 1; // /CS high
    int64_t m_t = 10;
};

} // namespace st7669test
