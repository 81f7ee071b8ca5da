#pragma once
// Lines a python3 encoder of the tests writes as a VCD file ("ENCODER PATH
// TOKENS..."), loaded as the fake host's capture. Shared by the decoder kits
// whose encoders speak VCD.
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace linevcd {

inline QString python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs `script` to write the VCD of `tokens` (split on blanks, no shell) to
// `path`; false when python3 is missing or the encoder failed.
inline bool encode(const char* script, const std::string& path, const std::string& tokens) {
    const QString py = python();
    if (py.isEmpty())
        return false;
    QStringList args{QString::fromUtf8(script), QString::fromStdString(path)};
    args += QString::fromStdString(tokens).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(py, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The VCD's signals as channels of the capture: `names[k]` is channel k; with
// no names the first signal is channel 0. `idle` holds the levels before the
// first value, `scale` multiplies each time stamp. False when the file holds
// no change at position 0.
inline bool load(const std::string& path, uint64_t idle, const std::vector<std::string>& names = {},
                 int64_t scale = 1) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> ids(names.empty() ? 1 : names.size());
    bool first = true;
    uint64_t levels = idle;
    int64_t t = -1;
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    while (std::getline(in, line)) {
        if (line.rfind("$var", 0) == 0) {
            std::istringstream w(line);
            std::string var, wire, size, id, name;
            w >> var >> wire >> size >> id >> name;
            if (names.empty()) {
                if (first)
                    ids[0] = id;
                first = false;
            } else {
                for (size_t k = 0; k < names.size(); ++k)
                    if (names[k] == name)
                        ids[k] = id;
            }
        } else if (!line.empty() && line[0] == '#') {
            if (t >= 0 && (c.changes.empty() || c.changes.back().levels != levels))
                c.changes.push_back({t * scale, levels});
            t = std::stoll(line.substr(1));
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1')) {
            const std::string id = line.substr(1);
            for (size_t k = 0; k < ids.size(); ++k)
                if (!ids[k].empty() && id == ids[k]) {
                    const uint64_t bit = uint64_t(1) << k;
                    levels = line[0] == '1' ? levels | bit : levels & ~bit;
                }
        }
    }
    c.tail = t * scale;
    return !c.changes.empty() && c.changes.front().position == 0;
}

// Encodes `tokens` into a temporary VCD, loads it and removes the file.
inline bool install(const char* script, const std::string& tokens, uint64_t idle,
                    const std::vector<std::string>& names = {}, int64_t scale = 1) {
    QTemporaryFile file(QStringLiteral("/tmp/line_vcd_XXXXXX"));
    if (!file.open())
        return false;
    const std::string path = file.fileName().toStdString();
    file.close();
    return encode(script, path, tokens) && load(path, idle, names, scale);
}

} // namespace linevcd
