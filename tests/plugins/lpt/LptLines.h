#pragma once
// EPP cycles written into the fake host's capture: Data0..Data7 on channels
// 0-7, /nWrite 8, /nWait 9, /nDStrb 10, /nAStrb 11 (the defaults), all
// control lines idle high.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace lpttest {

constexpr int kWriteLine = 8, kWaitLine = 9, kDataStrobeLine = 10, kAddressStrobeLine = 11;

struct EppLines {
    std::vector<fakehost::Change> changes{{0, 0xF00}};
    uint64_t levels = 0xF00;
    int64_t t = 100;

    EppLines& put(uint64_t v) {
        levels = v;
        if (changes.back().position == t)
            changes.back().levels = v;
        else
            changes.push_back({t, v});
        return *this;
    }
    EppLines& set(int line, int level) {
        return put(level ? levels | uint64_t(1) << line : levels & ~(uint64_t(1) << line));
    }
    EppLines& data(uint32_t byte) { return put((levels & ~uint64_t(0xFF)) | (byte & 0xFF)); }
    EppLines& wait(int64_t samples) {
        t += samples;
        return *this;
    }
    // One whole cycle: direction, byte, strobe low and high, /nWait falls and
    // rises. Returns the strobe's falling edge; *idle takes /nWait's.
    int64_t cycle(int strobeLine, bool write, uint32_t byte, int64_t* idle = nullptr) {
        set(kWriteLine, write ? 0 : 1).wait(5).data(byte).wait(5);
        const int64_t fall = t;
        set(strobeLine, 0).wait(10).set(strobeLine, 1).wait(5);
        if (idle)
            *idle = t;
        set(kWaitLine, 0).wait(5).set(kWaitLine, 1).wait(10);
        return fall;
    }
    void install() const {
        fakehost::capture().changes = changes;
        fakehost::capture().tail = t + 100;
    }
};

} // namespace lpttest
