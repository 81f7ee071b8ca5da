#pragma once
// Mini-LED driver waveforms for the tests: DCLK on channel 0, LE on 1 and
// Data on 2, drawn sample by sample and installed as the fake host's capture.
#include "engine/plugins/PluginInterface.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace miniledtest {

enum { kClk = 0, kLe = 1, kDat = 2 };

class Wave {
public:
    explicit Wave(int64_t length) : m_levels(size_t(length), 0) {}
    // `role` at `level` from `from` to the end.
    Wave& set(int role, int64_t from, int level) {
        for (size_t i = size_t(from); i < m_levels.size(); ++i)
            m_levels[i] = uint8_t(level ? m_levels[i] | (1u << role) : m_levels[i] & ~(1u << role));
        return *this;
    }
    // A high pulse of `role` over [from, to).
    Wave& pulse(int role, int64_t from, int64_t to) { return set(role, from, 1).set(role, to, 0); }
    // `count` DCLK pulses of `half` samples high and low from `from` on.
    Wave& clock(int64_t from, int count, int64_t half) {
        for (int k = 0; k < count; ++k)
            pulse(kClk, from + 2 * half * k, from + 2 * half * k + half);
        return *this;
    }
    int64_t length() const { return int64_t(m_levels.size()); }
    int level(int role, int64_t at) const { return (m_levels[size_t(at)] >> role) & 1; }
    void install() const {
        fakehost::Capture& cap = fakehost::capture();
        cap.changes.clear();
        for (size_t i = 0; i < m_levels.size(); ++i)
            if (i == 0 || m_levels[i] != m_levels[i - 1])
                cap.changes.push_back({int64_t(i), uint64_t(m_levels[i])});
        cap.tail = int64_t(m_levels.size());
    }

private:
    std::vector<uint8_t> m_levels;
};

// The context over an installed wave: the decoder's defaults, three roles.
inline void prepareContext(DecodeDataSetting* ctx, int32_t* abortWord, const Wave& wave,
                           void (*defaults)(DecodeDataSetting*)) {
    wave.install();
    fakehost::initContext(ctx, abortWord);
    defaults(ctx);
    ctx->sampleRate = 100000000;
}

} // namespace miniledtest
