#pragma once
// Sensor readings for the tests: written as a VCD by ht_traffic.py (a python3
// generator of the bus), read back as the fake host's capture on channel 0 and
// decoded by the plug-in's decoder core.
#include "plugins/htsensor/VkHTSensor.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace httest {

struct Traffic {
    std::vector<fakehost::Change> changes;
    std::map<std::string, std::vector<int64_t>> marks;
    int64_t tail = 0;
    QString vcd;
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

// The VCD's changes of its one wire; times are samples.
inline bool readVcd(const QString& path, std::vector<fakehost::Change>* changes, int64_t* tail) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int64_t now = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray l = raw.trimmed();
        if (l.startsWith('#'))
            now = l.mid(1).toLongLong();
        else if (l == "0!" || l == "1!")
            changes->push_back({now, uint64_t(l[0] == '1')});
    }
    *tail = now;
    return !changes->empty();
}

// The generator's readings for `json` in a VCD under `dir`.
inline Traffic generate(const QTemporaryDir& dir, const QByteArray& json) {
    Traffic t;
    const QString py = python();
    if (py.isEmpty())
        return t;
    t.vcd = dir.path() + QStringLiteral("/ht.vcd");
    QFile::remove(t.vcd);
    QProcess p;
    p.start(py, {QStringLiteral(HT_TRAFFIC_SCRIPT), t.vcd, QString::fromUtf8(json)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return t;
    }
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(' ');
        if (f.size() == 3 && f[0] == "m")
            t.marks[f[1].toStdString()].push_back(f[2].toLongLong());
    }
    int64_t vcdTail = 0;
    t.ok = readVcd(t.vcd, &t.changes, &vcdTail);
    t.tail = vcdTail;
    return t;
}

// The line as the fake host's capture; `cut` ends it early (0: at its tail).
inline void install(const Traffic& t, int64_t cut = 0) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    c.changes = t.changes;
    c.tail = cut > 0 ? cut : t.tail;
    while (c.changes.size() > 1 && c.changes.back().position >= c.tail)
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

// A host record over the installed capture at `rate` with the given options
// word (bit 24 set: kept as it stands).
inline void initHtContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate, uint32_t options = 0) {
    fakehost::initContext(ctx, abortWord);
    ctx->sampleRate = rate;
    htsensor::writeDefaultWords(ctx);
    ctx->settingWords[htsensor::kWordOptions] = int32_t(options);
}

// Analysis on `d`: the counted items; the position closing the last in *end.
inline std::vector<Item> decodeItems(VkHTSensor& d, DecodeDataSetting* ctx, int32_t* count = nullptr,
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

// The codes alone, separators left out.
inline std::vector<uint32_t> codesOf(const std::vector<Item>& items) {
    std::vector<uint32_t> out;
    for (const Item& i : items)
        if (i.code != htsensor::kIdle)
            out.push_back(i.code);
    return out;
}

} // namespace httest
