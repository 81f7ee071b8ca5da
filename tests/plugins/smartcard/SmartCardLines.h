#pragma once
// The card's lines written by the python encoder in the fixtures folder as a
// VCD, read back into the fake host's capture (CLK, I/O and RST on channels
// 0, 1 and 2), and the events the encoder reports.
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace smartcardtest {

constexpr int64_t kRate = 20000000;

struct SentByte {
    int64_t start;
    int logical, raw;
    bool parityError; // as a direct reader with even parity sees it
};

struct Sent {
    bool ok = false;
    std::vector<SentByte> bytes;
    std::vector<int64_t> resets;
    QString vcd;
};

inline QString pythonProgram() {
    QString p = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return p.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : p;
}

inline bool loadCardVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& cap = fakehost::capture();
    cap = fakehost::Capture();
    uint64_t levels = 0;
    int64_t time = 0;
    bool pending = false;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith('#')) {
            const int64_t t = l.mid(1).toLongLong();
            if (pending && t != time)
                cap.changes.push_back({time, levels});
            pending = true;
            time = t;
        } else if (l.size() == 2 && (l[0] == '0' || l[0] == '1') && l[1] >= '!' && l[1] <= '#') {
            const uint64_t bit = uint64_t(1) << (l[1] - '!');
            levels = l[0] == '1' ? levels | bit : levels & ~bit;
        }
    }
    cap.changes.push_back({time, levels});
    cap.tail = time;
    return cap.changes.size() > 1;
}

// Runs the encoder over `args` (options and tokens) into a VCD in `dir`
// and loads it.
inline Sent encode(const QTemporaryDir& dir, const QStringList& args) {
    Sent s;
    s.vcd = dir.filePath(QStringLiteral("card.vcd"));
    QProcess p;
    p.start(pythonProgram(),
            QStringList{sxatest::fixturePath(QStringLiteral("plugins/smartcard/smartcard_vcd.py")), s.vcd} +
                args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return s;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList w = l.split(' ');
        if (w[0] == QLatin1String("byte") && w.size() == 5)
            s.bytes.push_back(
                {w[1].toLongLong(), w[2].toInt(nullptr, 16), w[3].toInt(nullptr, 16), w[4] == "1"});
        else if (w[0] == QLatin1String("rst") && w.size() == 2)
            s.resets.push_back(w[1].toLongLong());
    }
    s.ok = loadCardVcd(s.vcd);
    return s;
}

} // namespace smartcardtest
