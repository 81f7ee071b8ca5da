#pragma once
// An SSI line generator for the tests: SCK on channel 0, FS on channel 1 and
// DATA on channel 2 of the fake host's capture, laid out from the interface's
// rules (DATA set with the rising SCK edge, sampled on the falling one, most
// significant bit first). It also writes the same scene as a VCD file.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ssitest {

class Line {
public:
    explicit Line(int64_t half = 5) : m_half(half) { m_changes.push_back({0, 0}); }
    int64_t now() const { return m_t; }

    Line& wait(int64_t samples) {
        m_t += samples;
        return *this;
    }
    Line& fs(int level) {
        m_fs = level;
        return set();
    }
    Line& sck(int level) {
        m_sck = level;
        return set();
    }
    // One bit: SCK rises with DATA set, falls half a period later.
    Line& bit(int b) {
        m_sck = 1;
        m_data = b;
        set();
        m_t += m_half;
        m_sck = 0;
        set();
        falls.push_back(m_t);
        m_t += m_half;
        return *this;
    }
    Line& bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bit(int((value >> i) & 1));
        return *this;
    }
    Line& word(uint8_t w) { return bits(w, 8); }
    // Several lines moving at once (-1 leaves a line as it is).
    Line& levels(int sckLevel, int fsLevel, int dataLevel) {
        if (sckLevel >= 0) {
            if (m_sck && !sckLevel)
                falls.push_back(m_t);
            m_sck = sckLevel;
        }
        if (fsLevel >= 0)
            m_fs = fsLevel;
        if (dataLevel >= 0)
            m_data = dataLevel;
        return set();
    }
    void install(int64_t tailExtra = 20) const {
        fakehost::capture().changes = m_changes;
        fakehost::capture().tail = m_t + tailExtra;
    }
    bool writeVcd(const char* path, int64_t tailExtra = 20) const {
        FILE* f = fopen(path, "w");
        if (!f)
            return false;
        fprintf(f, "$timescale 10 ns $end\n$scope module ssi $end\n$var wire 1 ! sck $end\n"
                   "$var wire 1 \" fs $end\n$var wire 1 # data $end\n$upscope $end\n$enddefinitions $end\n");
        for (const auto& c : m_changes)
            fprintf(f, "#%lld\n%d!\n%d\"\n%d#\n", (long long)c.position, int(c.levels & 1),
                    int((c.levels >> 1) & 1), int((c.levels >> 2) & 1));
        fprintf(f, "#%lld\n", (long long)(m_t + tailExtra));
        return fclose(f) == 0;
    }

    std::vector<int64_t> falls; // every falling SCK edge

private:
    Line& set() {
        const uint64_t v = uint64_t(m_sck | m_fs << 1 | m_data << 2);
        if (m_changes.back().position == m_t)
            m_changes.back().levels = v;
        else if (m_changes.back().levels != v)
            m_changes.push_back({m_t, v});
        return *this;
    }
    int64_t m_half;
    int64_t m_t = 0;
    int m_sck = 0, m_fs = 0, m_data = 0;
    std::vector<fakehost::Change> m_changes;
};

} // namespace ssitest
