#pragma once
// SMI traffic for the tests: tests/fixtures/plugins/smi/smi_vcd.py writes a
// step list as a VCD (Clk, Data) and the items its traffic owes; the VCD goes
// into the fake host's capture as channels 0 and 1.
#include "engine/plugins/PluginInterface.h"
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

namespace smitest {

using Item = std::pair<int64_t, uint32_t>; // position, code
using Items = std::vector<Item>;

inline QString python3() {
    QString p = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return p.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : p;
}

// The VCD's two wires as the fake host's capture; false when it has none.
inline bool loadSmiVcd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& cap = fakehost::capture();
    cap.changes.clear();
    int64_t time = 0;
    uint64_t levels = 0;
    bool pending = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray l = raw.trimmed();
        if (l.startsWith('#')) {
            if (pending)
                cap.changes.push_back({time, levels});
            pending = false;
            time = l.mid(1).toLongLong();
        } else if (l.size() == 2 && (l[0] == '0' || l[0] == '1') && (l[1] == '!' || l[1] == '"')) {
            const uint64_t bit = l[1] == '!' ? 1u : 2u;
            levels = l[0] == '1' ? levels | bit : levels & ~bit;
            pending = true;
        }
    }
    if (pending)
        cap.changes.push_back({time, levels});
    cap.tail = time;
    return !cap.changes.empty();
}

// Runs the encoder over `steps`, installs its capture and returns the items it owes.
class Encoder {
public:
    bool available() const { return !m_python.isEmpty() && m_dir.isValid(); }
    bool run(const std::string& steps, Items* owed, std::string* error) {
        const QString spec = m_dir.filePath("spec.txt"), vcd = m_dir.filePath("smi.vcd"),
                      items = m_dir.filePath("smi.items");
        {
            QFile f(spec);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(steps.c_str());
        }
        QProcess p;
        p.start(m_python, {sxatest::fixturePath("plugins/smi/smi_vcd.py"), spec, vcd, items});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            *error = p.readAllStandardError().toStdString();
            return false;
        }
        if (!loadSmiVcd(vcd))
            return false;
        QFile f(items);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        owed->clear();
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> w = l.trimmed().split(' ');
            if (w.size() == 2)
                owed->push_back({w[0].toLongLong(), uint32_t(w[1].toUInt(nullptr, 16))});
        }
        return true;
    }

private:
    QString m_python = python3();
    QTemporaryDir m_dir;
};

// The items of the last Analysis.
inline Items resultItems(const DecodeDataSetting& ctx, int32_t n) {
    Items out;
    for (int32_t i = 0; i < n; ++i)
        out.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return out;
}

// The report text the fake host collected.
inline std::string collectedReport() {
    std::string all;
    for (const std::string& p : fakehost::reportPieces())
        if (p != "<end>")
            all += p;
    return all;
}

} // namespace smitest
