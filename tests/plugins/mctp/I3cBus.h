#pragma once
// Two-wire bus captures for the MCTP plug-in's tests: SCL on channel 0, SDA on
// channel 1, one change per step of `half` samples; the same changes as the
// fake host's capture and as VCD text.
#include "tests/engine/plugins/FakeHost.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mctptest {

class I3cBus {
public:
    explicit I3cBus(int64_t half = 10) : m_half(half) { m_changes.push_back({0, 3}); }

    // Both lines to the given levels at the present sample, then one step on.
    I3cBus& set(int scl, int sda) {
        const uint64_t v = uint64_t(scl & 1) | uint64_t(sda & 1) << 1;
        if (v != m_changes.back().levels)
            m_changes.push_back({m_t, v});
        m_t += m_half;
        return *this;
    }
    I3cBus& scl(int v) { return set(v, sda()); }
    I3cBus& sda(int v) { return set(scl(), v); }
    int scl() const { return int(m_changes.back().levels & 1); }
    int sda() const { return int(m_changes.back().levels >> 1 & 1); }
    int64_t now() const { return m_t; }
    I3cBus& wait(int steps) {
        m_t += steps * m_half;
        return *this;
    }

    I3cBus& start() { return sda(0).scl(0); } // from the idle bus
    I3cBus& restart() { return sda(1).scl(1).sda(0).scl(0); }
    I3cBus& stop() { return sda(0).scl(1).sda(1).wait(2); }
    I3cBus& bit(int b) { return sda(b).scl(1).scl(0); }
    I3cBus& byte(uint32_t v, int ninth) {
        for (int i = 7; i >= 0; --i)
            bit(int(v >> i & 1));
        return bit(ninth);
    }
    // `n` SDA transitions with SCL low (starting with a fall), then SCL high.
    I3cBus& sdaToggles(int n) {
        scl(0);
        if (sda() == 0)
            sda(1);
        for (int i = 0; i < n; ++i)
            sda(sda() ^ 1);
        return scl(1);
    }

    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = m_t + 4 * m_half;
        c.calls = 0;
    }

    std::string vcd() const {
        std::string s = "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! scl $end\n"
                        "$var wire 1 \" sda $end\n$upscope $end\n$enddefinitions $end\n";
        for (const fakehost::Change& ch : m_changes)
            s += "#" + std::to_string(ch.position * 10) + "\n" + std::to_string(ch.levels & 1) + "!\n" +
                 std::to_string(ch.levels >> 1 & 1) + "\"\n";
        s += "#" + std::to_string((m_t + 4 * m_half) * 10) + "\n";
        return s;
    }

private:
    int64_t m_half;
    int64_t m_t = 20;
    std::vector<fakehost::Change> m_changes;
};

// The annotations sigrok-cli's i2c decoder gives for the bus, written as VCD
// to `path`, each without its "i2c-1: " prefix; false when the tool did not
// run (its error output in `errors`).
inline bool sigrokI2cAnnotations(const QString& tool, const I3cBus& bus, const QString& path,
                                 QStringList* annotations, QString* errors) {
    FILE* f = fopen(path.toUtf8().constData(), "wb");
    if (!f)
        return false;
    const std::string text = bus.vcd();
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    QProcess p;
    p.start(tool, {"-I", "vcd", "-i", path, "-P", "i2c:scl=scl:sda=sda"});
    if (!p.waitForFinished(60000))
        return false;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (!line.isEmpty())
            annotations->append(line.section(": ", 1).trimmed());
    *errors = QString::fromUtf8(p.readAllStandardError());
    return true;
}

} // namespace mctptest
