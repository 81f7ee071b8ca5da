#pragma once
// What the SGPIO tests share: the lines that sgpio_vcd.py writes read into
// the fake host's capture, and the items of a decode.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <ostream>
#include <vector>

namespace sgpiotest {

struct SgpioItem {
    int64_t position;
    uint32_t code;
    bool operator==(const SgpioItem& o) const { return position == o.position && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const SgpioItem& i) {
    return os << "{" << i.position << ", 0x" << std::hex << i.code << std::dec << "}";
}

inline QString sgpioPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")})
        if (!p.isEmpty() && QFile::exists(p))
            return p;
    return {};
}

// Runs the encoder with `args` (its output VCD last) and reads the VCD into
// the fake host's capture; its printed JSON in *printed.
inline bool runSgpioEncoder(const QStringList& args, const QString& vcd, QJsonArray* printed) {
    QProcess p;
    p.start(sgpioPython(), QStringList{sxatest::fixturePath("plugins/sgpio/sgpio_vcd.py")} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    *printed = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    QFile f(vcd);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    const char ids[4] = {'!', '"', '#', '$'};
    uint64_t levels = 0;
    int64_t t = 0;
    bool any = false;
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        if (l.startsWith('#')) {
            if (any && (c.changes.empty() || c.changes.back().levels != levels))
                c.changes.push_back({t, levels});
            t = l.mid(1).toLongLong();
        } else if (l.size() == 2 && (l[0] == '0' || l[0] == '1')) {
            for (int i = 0; i < 4; ++i)
                if (l[1] == ids[i])
                    levels = (levels & ~(uint64_t(1) << i)) | uint64_t(l[0] == '1') << i;
            any = true;
        }
    }
    c.tail = t;
    c.changes.push_back({t, levels}); // the record a store keeps at the last sample
    return true;
}

inline std::vector<SgpioItem> itemsOf(const QJsonArray& a) {
    std::vector<SgpioItem> out;
    for (const auto& v : a) {
        const QJsonArray pair = v.toArray();
        out.push_back({int64_t(pair[0].toDouble()), uint32_t(pair[1].toDouble())});
    }
    return out;
}

// A context over the fake host's capture with the plug-in's three words.
inline void sgpioContext(DecodeDataSetting* ctx, int32_t* abortWord, uint32_t range, uint32_t colour,
                         uint32_t mode) {
    fakehost::initContext(ctx, abortWord);
    ctx->settingsFlags = 1;
    ctx->roleCount = 4;
    for (int r = 0; r < 4; ++r)
        ctx->roleChannels[r] = r;
    ctx->settingWords[0] = int32_t(range);
    ctx->settingWords[1] = int32_t(colour);
    ctx->settingWords[2] = int32_t(mode);
}

inline std::vector<SgpioItem> sgpioItems(const DecodeDataSetting& ctx, int32_t n) {
    std::vector<SgpioItem> items;
    for (int32_t i = 0; i < n; ++i)
        items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return items;
}

} // namespace sgpiotest
