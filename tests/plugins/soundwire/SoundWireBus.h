#pragma once
// A SoundWire bus from tests/plugins/soundwire/soundwire_encoder.py: the VCD
// it writes becomes the fake host's capture (clock on channel 0, data on
// channel 1), and its item lists what a receiver has to find.
#include "engine/plugins/PluginInterface.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace swtest {

struct SwItem {
    std::string code; // eight hex digits, or "D0??" for a parity of unknown expectation
    int64_t position;
};
struct SwExpected {
    std::vector<SwItem> main, detail;
    std::vector<SwItem> payload;                   // payload codes of the detail arrays
    std::map<int, std::vector<int64_t>> values;    // samples per scene port
    std::map<int, std::vector<int64_t>> positions; // their interval ends
};

// Runs the encoder on `scene`; the VCD becomes the fake host's capture
// (clock on channel 0, data on channel 1).
inline bool encodeScene(const std::string& scene, SwExpected* out) {
    QTemporaryDir dir;
    const QString vcd = dir.filePath(QStringLiteral("bus.vcd")),
                  list = dir.filePath(QStringLiteral("items.txt"));
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(SOUNDWIRE_ENCODER_SCRIPT), QString::fromStdString(scene), vcd, list});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "encoder: " << p.readAllStandardError().toStdString();
        return false;
    }
    QFile v(vcd), l(list);
    if (!v.open(QIODevice::ReadOnly) || !l.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    uint64_t levels = 0;
    int64_t now = 0;
    bool body = false;
    while (!v.atEnd()) {
        const QByteArray line = v.readLine().trimmed();
        if (line.startsWith("$enddefinitions")) {
            body = true;
        } else if (body && line.startsWith('#')) {
            now = line.mid(1).toLongLong();
        } else if (body && line.size() == 2) {
            const int bit = line[1] == '!' ? 0 : 1;
            levels = (levels & ~(uint64_t(1) << bit)) | (uint64_t(line[0] == '1') << bit);
            if (!c.changes.empty() && c.changes.back().position == now)
                c.changes.back().levels = levels;
            else
                c.changes.push_back({now, levels});
        }
    }
    c.tail = now;
    while (!l.atEnd()) {
        const QList<QByteArray> f = l.readLine().trimmed().split(' ');
        if (f.size() != 3)
            continue;
        if (f[0] == "V")
            out->values[f[1].toInt()].push_back(f[2].toLongLong());
        else if (f[0] == "T")
            out->positions[f[1].toInt()].push_back(f[2].toLongLong());
        else
            (f[0] == "M"   ? out->main
             : f[0] == "P" ? out->payload
                           : out->detail)
                .push_back({f[1].toStdString(), f[2].toLongLong()});
    }
    return true;
}

struct SwBus {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkSoundWire decoder;
    SwBus() {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 2;
        ctx.roleChannels[1] = 1;
        for (int i = 0; i < 7; ++i)
            ctx.settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
    }
    // Rows and columns of bank 0 in the frame-shape word.
    void shape(int rows, int cols) {
        uint32_t& w = reinterpret_cast<uint32_t&>(ctx.settingWords[soundwire::kFrameShapes]);
        w = (w & 0x0003FFFFu) | uint32_t(rows) << 18 | uint32_t(cols) << 27;
    }
};

inline std::string hex8(uint32_t v) {
    char t[16];
    snprintf(t, sizeof t, "%08X", v);
    return t;
}

} // namespace swtest
