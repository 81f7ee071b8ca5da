#pragma once
// A capture written by a python3 encoder of the tests on its standard output:
// "c POS LEVELS" per change (bit n of LEVELS channel n), "m NAME POS" per
// mark, "x HEX..." per byte run the encoder sent or read, and "t TAIL", the
// capture's end. The SDQ and 3-wire tests share it, each with its own encoder.
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace changescript {

struct Traffic {
    std::vector<fakehost::Change> changes;
    std::map<std::string, std::vector<int64_t>> marks;
    std::vector<std::vector<uint8_t>> written; // "x" lines
    int64_t tail = 0;
    bool ok = false;
    int64_t mark(const std::string& name, size_t i = 0) const {
        auto it = marks.find(name);
        return it != marks.end() && i < it->second.size() ? it->second[i] : -1;
    }
    size_t markCount(const std::string& name) const {
        auto it = marks.find(name);
        return it != marks.end() ? it->second.size() : 0;
    }
};

inline QString python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline Traffic parse(const QByteArray& out) {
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

// The answer of `script` to `args` (with `input` on its standard input); not
// ok when python3 is missing, a failure when the script fails.
inline Traffic run(const char* script, const QStringList& args, const QByteArray& input = QByteArray()) {
    const QString py = python();
    if (py.isEmpty())
        return Traffic();
    QProcess p;
    p.start(py, QStringList{QString::fromUtf8(script)} + args);
    if (!p.waitForStarted(30000))
        return Traffic();
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return Traffic();
    }
    return parse(p.readAllStandardOutput());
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

} // namespace changescript
