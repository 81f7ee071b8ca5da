#pragma once
// SDQ lines for the tests: written by sdq_traffic.py (a python3 encoder of the
// bus, with a reader of its own), installed as the fake host's capture on
// channel 0, and decoded by the plug-in's decoder core.
#include "plugins/sdq/VkSDQ.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sdqtest {

struct Traffic {
    std::vector<fakehost::Change> changes;
    std::map<std::string, std::vector<int64_t>> marks;
    std::vector<std::vector<uint8_t>> written; // "x" lines: what was sent, or read
    int64_t tail = 0;
    bool ok = false;
    int64_t mark(const std::string& name, size_t i = 0) const {
        auto it = marks.find(name);
        return it != marks.end() && i < it->second.size() ? it->second[i] : -1;
    }
};

inline QString python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline Traffic parseTraffic(const QByteArray& out) {
    Traffic t;
    for (const QByteArray& raw : out.split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(' ');
        if (f.isEmpty() || f[0].isEmpty())
            continue;
        if (f[0] == "c" && f.size() == 3)
            t.changes.push_back({f[1].toLongLong(), f[2].toULongLong()});
        else if (f[0] == "m" && f.size() == 3)
            t.marks[f[1].toStdString()].push_back(f[2].toLongLong());
        else if (f[0] == "t" && f.size() == 2)
            t.tail = f[1].toLongLong();
        else if (f[0] == "x") {
            std::vector<uint8_t> bytes;
            for (int i = 1; i < f.size(); ++i)
                bytes.push_back(uint8_t(f[i].toUInt(nullptr, 16)));
            t.written.push_back(bytes);
        }
    }
    t.ok = !t.changes.empty() || !t.written.empty();
    return t;
}

// The script's answer to `args` (with `input` on its standard input).
inline Traffic runTraffic(const QStringList& args, const QByteArray& input = QByteArray()) {
    const QString py = python();
    if (py.isEmpty())
        return Traffic();
    QProcess p;
    p.start(py, QStringList{QStringLiteral(SDQ_TRAFFIC_SCRIPT)} + args);
    if (!p.waitForStarted(30000))
        return Traffic();
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return Traffic();
    }
    return parseTraffic(p.readAllStandardOutput());
}

// A built line at `rate` Hz from the script's tokens.
inline Traffic line(int64_t rate, const QStringList& tokens) {
    return runTraffic(QStringList{QStringLiteral("line"), QString::number(rate)} + tokens);
}

// The changes as the script's reader takes them.
inline QByteArray changeText(const Traffic& t) {
    QByteArray out;
    for (const fakehost::Change& c : t.changes)
        out += "c " + QByteArray::number(qlonglong(c.position)) + ' ' +
               QByteArray::number(qulonglong(c.levels)) + '\n';
    return out;
}

// The line as the fake host's capture; `cut` ends it early (0: at its tail).
inline void install(const Traffic& t, int64_t cut = 0) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    c.changes = t.changes;
    c.tail = cut > 0 ? cut : t.tail;
    while (!c.changes.empty() && c.changes.back().position >= c.tail && c.changes.size() > 1)
        c.changes.pop_back();
}

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A host record over the installed capture at `rate`, under the defaults
// with `mode` as the mode word.
inline void initSdqContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate, uint32_t mode = 0) {
    fakehost::initContext(ctx, abortWord);
    sdq::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->settingWords[sdq::kWordMode] = int32_t(mode);
}

// Analysis on a decoder of its own: the counted items, and the position
// closing the last in *end.
inline std::vector<Item> decodeItems(VkSDQ& d, DecodeDataSetting* ctx, int32_t* count = nullptr,
                                     int64_t* end = nullptr) {
    const int32_t n = d.analysis(ctx);
    if (count)
        *count = n;
    std::vector<Item> items;
    for (int32_t i = 0; i < n && ctx->resultCodes; ++i)
        items.push_back({ctx->resultPositions[i], ctx->resultCodes[i]});
    if (end && n > 0)
        *end = ctx->resultPositions[n];
    return items;
}

inline std::vector<Item> decode(int64_t rate, uint32_t mode = 0, int32_t* count = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initSdqContext(&ctx, &abortWord, rate, mode);
    VkSDQ d;
    return decodeItems(d, &ctx, count);
}

// The byte runs of the items: a transaction's bytes, or a BQ2025 command and its data.
inline std::vector<std::vector<uint8_t>> byteRuns(const std::vector<Item>& items) {
    std::vector<std::vector<uint8_t>> runs;
    for (const Item& i : items) {
        const uint32_t top = i.code >> 28;
        const bool startsRun = top == 0xF || ((i.code >> 24) == 0xE1 && ((i.code >> 8) & 0xFF) == 0);
        if (startsRun)
            runs.emplace_back();
        if ((top == 0xE || top == 0xF) && !runs.empty())
            runs.back().push_back(uint8_t(i.code));
    }
    return runs;
}

constexpr uint32_t kModelBQ2025 = uint32_t(sdq::kBQ2025) << 12;
constexpr uint32_t kModelBQ2026 = uint32_t(sdq::kBQ2026) << 12;

} // namespace sdqtest
