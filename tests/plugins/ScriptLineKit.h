#pragma once
// One line of a capture written by a python3 encoder of the tests from a
// script: the encoder writes the line as a VCD (one sample a time unit, the
// line as "!") and the items of what it wrote ("position code" in hex); the
// VCD becomes the fake host's capture on channel 0. The infrared and IrDA
// tests share it, each with its own encoder.
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace linescript {

using Items = std::vector<std::pair<int64_t, uint32_t>>;

// A python3, one that can import `module` when one is named; empty when none.
inline QString python(const char* module = nullptr) {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFile::exists(p))
            continue;
        if (!module)
            return p;
        QProcess q;
        q.start(p, {"-c", QStringLiteral("import ") + QString::fromLatin1(module)});
        if (q.waitForFinished(30000) && q.exitCode() == 0)
            return p;
    }
    return {};
}

// Writes `script` through the encoder (a fixture path) into the capture; the
// encoder's items, or its error text. `vcdCopy`, when given, receives the VCD
// for another decoder.
inline bool writeLine(const QString& python, const QString& encoder, const std::string& script, Items* items,
                      std::string* error, const QString& vcdCopy = QString()) {
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath("line.txt"), vcd = dir.filePath("line.vcd"),
                  itemsPath = dir.filePath("line.items");
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(script.c_str());
    }
    QProcess p;
    p.start(python, {sxatest::fixturePath(encoder), scriptPath, vcd, itemsPath});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = p.readAllStandardError().toStdString();
        return false;
    }
    if (!vcdCopy.isEmpty()) {
        QFile::remove(vcdCopy);
        QFile::copy(vcd, vcdCopy);
    }
    QFile f(vcd);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t t = 0;
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        if (l.startsWith('#'))
            t = l.mid(1).toLongLong();
        else if (l == "1!" || l == "0!") {
            if (!c.changes.empty() && c.changes.back().position == t)
                c.changes.back().levels = uint64_t(l[0] == '1');
            else
                c.changes.push_back({t, uint64_t(l[0] == '1')});
        }
    }
    c.tail = t;
    QFile g(itemsPath);
    if (!g.open(QIODevice::ReadOnly))
        return false;
    items->clear();
    while (!g.atEnd()) {
        const QList<QByteArray> w = g.readLine().trimmed().split(' ');
        if (w.size() == 2)
            items->push_back({w[0].toLongLong(), uint32_t(w[1].toUInt(nullptr, 16))});
    }
    return true;
}

} // namespace linescript
