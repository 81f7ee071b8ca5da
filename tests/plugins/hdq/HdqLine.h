#pragma once
// An HDQ line on channel 0 of the fake host's capture, built bit by bit in
// microseconds at a given sample rate: host-timed command bits, device-timed
// data bits, breaks, and the positions a decode should find.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace hdqline {

class Line {
public:
    explicit Line(double samplesPerUs, bool startHigh = true) : m_k(samplesPerUs), m_high(startHigh) {
        fakehost::capture().changes.clear();
        fakehost::capture().changes.push_back({0, m_high ? 1u : 0u});
    }
    int64_t at(double us) const { return int64_t(us * m_k + 0.5); }
    int64_t now() const { return m_pos; }
    // A level for `us` microseconds.
    void level(bool high, double us) {
        if (high != m_high) {
            fakehost::capture().changes.push_back({m_pos, high ? 1u : 0u});
            m_high = high;
        }
        m_pos += at(us);
    }
    void levelSamples(bool high, int64_t samples) {
        if (high != m_high) {
            fakehost::capture().changes.push_back({m_pos, high ? 1u : 0u});
            m_high = high;
        }
        m_pos += samples;
    }
    // Break (low) and recovery (high).
    void brk(double lowUs = 200, double recoveryUs = 60) {
        breakStart = m_pos;
        level(false, lowUs);
        breakEnd = m_pos;
        level(true, recoveryUs);
    }
    // One bit of `cycleUs` with a low time `lowUs`; returns its start.
    int64_t bit(double lowUs, double cycleUs = 200) {
        const int64_t start = m_pos;
        level(false, lowUs);
        level(true, cycleUs - lowUs);
        return start;
    }
    void hostBit(bool one) { bit(one ? 30 : 120); }
    void deviceBit(bool one) { bit(one ? 40 : 100); }
    // Address LSB first, then the R/W bit (1 write) followed by `responseUs`
    // of line high before the device answers.
    void command(uint32_t address, bool write, double responseUs = 250) {
        commandStart = m_pos;
        for (int i = 0; i < 7; ++i)
            hostBit((address >> i) & 1);
        rwStart = m_pos;
        bit(write ? 30 : 120, responseUs);
    }
    void byte(uint32_t value) {
        dataStart = m_pos;
        for (int i = 0; i < 8; ++i) {
            lastBitStart = m_pos;
            deviceBit((value >> i) & 1);
        }
    }
    void end(double idleUs = 500) {
        level(true, idleUs);
        fakehost::capture().tail = m_pos;
    }
    // A pulse of `samples` against the level the line has at `at`, put into
    // the finished line without moving any other change.
    static void glitch(int64_t at, int64_t samples) {
        std::vector<fakehost::Change>& c = fakehost::capture().changes;
        size_t k = 0;
        while (k + 1 < c.size() && c[k + 1].position <= at)
            ++k;
        const uint32_t levels = c[k].levels;
        c.insert(c.begin() + long(k) + 1, {{at, levels ^ 1u}, {at + samples, levels}});
    }
    // The whole line inverted (for the inverse-waveform option).
    static void invert() {
        for (fakehost::Change& c : fakehost::capture().changes)
            c.levels ^= 1u;
    }

    int64_t breakStart = 0, breakEnd = 0, commandStart = 0, rwStart = 0, dataStart = 0, lastBitStart = 0;

private:
    double m_k;
    bool m_high;
    int64_t m_pos = 0;
};

} // namespace hdqline
