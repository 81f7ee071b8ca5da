#pragma once
// Lines for the RC-5 tests: tests/fixtures/plugins/rc5/rc5_vcd.py writes a
// script as a VCD and the items of the frames it wrote; the VCD becomes the
// fake host's capture on channel 0.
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

namespace rc5test {

using Items = std::vector<std::pair<int64_t, uint32_t>>;

// A python3; empty when none is installed.
inline QString python3() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")})
        if (!p.isEmpty() && QFile::exists(p))
            return p;
    return {};
}

// Writes `script` into the capture; the encoder's items, or an error text.
// `vcdCopy`, when given, receives the VCD for another decoder.
inline bool writeLine(const QString& python, const std::string& script, Items* items, std::string* error,
                      const QString& vcdCopy = QString()) {
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath("line.txt"), vcd = dir.filePath("rc5.vcd"),
                  itemsPath = dir.filePath("rc5.items");
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(script.c_str());
    }
    QProcess p;
    p.start(python, {sxatest::fixturePath("plugins/rc5/rc5_vcd.py"), scriptPath, vcd, itemsPath});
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

} // namespace rc5test
