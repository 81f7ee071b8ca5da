#pragma once
// RT_SWI lines for the tests: a builder of level changes at 1 MHz (a sample
// a microsecond) on channel 0 of the fake host's capture, the items of a
// decode as (code, end) pairs, and the cases the python3 encoder writes.
#include "engine/plugins/PluginInterface.h"
#include "plugins/rt_swi/VkRT_SWI.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace rtswitest {

constexpr int64_t kRate = 1000000;

// An item and the position its segment ends at.
struct Item {
    uint32_t code;
    int64_t end;
    bool operator==(const Item& o) const { return code == o.code && end == o.end; }
};
using Items = std::vector<Item>;

inline void PrintTo(const Item& i, std::ostream* out) {
    char b[40];
    snprintf(b, sizeof b, "{%08X, %lld}", i.code, static_cast<long long>(i.end));
    *out << b;
}

inline std::string itemsText(const Items& items) {
    std::string s;
    char b[40];
    for (const Item& i : items) {
        snprintf(b, sizeof b, "{%08X, %lld} ", i.code, static_cast<long long>(i.end));
        s += b;
    }
    return s;
}

// Code k ends at position k + 1; position 0 opens the array.
inline Items decodedItems(const VkRT_SWI& d, bool* zeroFirst = nullptr) {
    Items items;
    if (zeroFirst)
        *zeroFirst = d.positions.count() > 0 && d.positions.at(0) == 0;
    for (int64_t k = 0; k < d.codes.count(); ++k)
        items.push_back({d.codes.at(k), d.positions.at(k + 1)});
    return items;
}

class Line {
public:
    Line& hold(int level, int64_t us) {
        if (level != m_level) {
            m_changes.push_back({m_t, uint64_t(level)});
            m_level = level;
        }
        m_t += us;
        return *this;
    }
    Line& high(int64_t us) { return hold(1, us); }
    Line& low(int64_t us) { return hold(0, us); }
    // Eight bits, most significant first: a low of `one` or `zero`, then
    // `gap` high, but for the last bit, whose high the next step holds.
    Line& byte(uint8_t value, int64_t one = 50, int64_t zero = 70, int64_t gap = 100) {
        starts.push_back(m_t);
        for (int k = 7; k >= 0; --k) {
            low((value >> k) & 1 ? one : zero);
            if (k > 0)
                high(gap);
        }
        rises.push_back(m_t);
        return *this;
    }
    // Idle line of 2 ms, then a slow-set break and recovery.
    Line& slowBreak(int64_t idle = 2000) { return high(idle).low(110).high(55); }
    int64_t now() const { return m_t; }

    // Into the fake host, high from sample 0; the capture ends 10 samples
    // after the line.
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c = fakehost::Capture();
        c.changes.push_back({0, 1});
        for (const auto& ch : m_changes)
            if (ch.position > 0)
                c.changes.push_back(ch);
        c.tail = m_t + 10;
    }

    std::vector<int64_t> starts, rises; // each byte's first fall and last rise

private:
    int64_t m_t = 0;
    int m_level = 1;
    std::vector<fakehost::Change> m_changes;
};

// A context over the installed capture at `rate`, role 0 on channel 0.
inline void initRtSwiContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate = kRate) {
    fakehost::initContext(ctx, abortWord);
    ctx->sampleRate = rate;
    ctx->settingWords[rt_swi::kWordRange] = int32_t(rt_swi::kDefaultRange);
    ctx->settingWords[rt_swi::kWordColours] = int32_t(rt_swi::kDefaultColours);
}

// The cases of rt_swi_frames.py: a line, the items it should decode to.
struct Generated {
    std::string name;
    std::vector<fakehost::Change> changes;
    Items items;
    int64_t tail = 0;
};

inline std::vector<Generated> generatedCases(const char* script, int64_t rate, int seed, int count,
                                             std::string* error) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *error = "python3 is not installed";
        return {};
    }
    QProcess proc;
    proc.start(python, {QString::fromUtf8(script), QStringLiteral("cases"), QString::number(rate),
                        QString::number(seed), QString::number(count)});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0) {
        *error = "the encoder failed: " + proc.readAllStandardError().toStdString();
        return {};
    }
    std::istringstream in(proc.readAllStandardOutput().toStdString());
    std::vector<Generated> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string key;
        l >> key;
        if (key == "case") {
            cases.emplace_back();
            l >> cases.back().name;
        } else if (cases.empty()) {
            continue;
        } else if (key == "c") {
            long long p;
            int level;
            while (l >> p >> level)
                cases.back().changes.push_back({p, uint64_t(level)});
        } else if (key == "i") {
            std::string code;
            long long end;
            while (l >> code >> end)
                cases.back().items.push_back({uint32_t(std::stoul(code, nullptr, 16)), end});
        } else if (key == "t") {
            long long t;
            l >> t;
            cases.back().tail = t;
        }
    }
    return cases;
}

} // namespace rtswitest
