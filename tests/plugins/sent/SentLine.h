#pragma once
// SENT lines built period by period for the tests, as a sensor sends them:
// every period (calibration pulse, nibble, pause) starts with a falling edge
// and a low pulse of up to five ticks, then the line is high until the next
// period; idle high unless inverted. Frames are a 56-tick sync, the status
// nibble, the data nibbles and the CRC nibble (each 12 + value ticks). Serial
// messages are the status values of 16 or 18 frames (from sent_crc.py).
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace senttest {

class Line {
public:
    explicit Line(double tickSamples) : m_tick(tickSamples) {}
    double t = 1000;
    std::vector<int64_t> starts; // of every period

    Line& tick(double samples) {
        m_tick = samples;
        return *this;
    }
    Line& period(double ticks) {
        starts.push_back(int64_t(t));
        const double low = ticks < 10 ? ticks / 2 : 5;
        m_falls.push_back({int64_t(t), int64_t(t + low * m_tick)});
        t += ticks * m_tick;
        return *this;
    }
    Line& nibble(int value) { return period(12 + value); }
    Line& frame(int status, const std::vector<int>& data, int crc) {
        period(56).nibble(status);
        for (int d : data)
            nibble(d);
        return nibble(crc);
    }
    // The falling edge that ends the last period.
    Line& end() {
        m_falls.push_back({int64_t(t), int64_t(t + 5 * m_tick)});
        return *this;
    }

    void install(bool idleHigh = true) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        const uint64_t high = idleHigh ? 1 : 0;
        cap.changes.push_back({0, high});
        for (const auto& f : m_falls) {
            cap.changes.push_back({f.fall, high ^ 1});
            cap.changes.push_back({f.rise, high});
        }
        cap.tail = int64_t(t + 20 * m_tick);
    }

private:
    struct Fall {
        int64_t fall, rise;
    };
    double m_tick;
    std::vector<Fall> m_falls;
};

} // namespace senttest
