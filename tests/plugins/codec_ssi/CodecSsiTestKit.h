#pragma once
// Codec SSI lines for the tests: written by codec_ssi_encoder.py (clock on
// channel 0, data on channel 1), installed as the fake host's capture, with
// the items a reader of the bus expects.
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/LineChanges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace ssitest {

struct Traffic {
    std::vector<fakehost::Change> changes;
    std::vector<linetest::DecodedItem> expected;
    int64_t tail = 0;
    bool ok = false;
};

inline QString python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline Traffic encode(const QStringList& steps) {
    Traffic t;
    const QString py = python();
    if (py.isEmpty())
        return t;
    QProcess p;
    p.start(py, QStringList{QStringLiteral(CODEC_SSI_ENCODER)} + steps);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return t;
    }
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(' ');
        if (f.size() == 3 && f[0] == "c")
            t.changes.push_back({f[1].toLongLong(), f[2].toULongLong()});
        else if (f.size() == 3 && f[0] == "e")
            t.expected.push_back({f[1].toLongLong(), uint32_t(f[2].toUInt(nullptr, 16))});
        else if (f.size() == 2 && f[0] == "t")
            t.tail = f[1].toLongLong();
    }
    t.ok = !t.changes.empty();
    return t;
}

inline void install(const Traffic& t) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    c.changes = t.changes;
    c.tail = t.tail;
}

// A context over the installed capture with the plug-in's defaults.
inline void bindContext(DecodeDataSetting* ctx, int32_t* abortWord) {
    fakehost::initContext(ctx, abortWord);
    ctx->roleCount = 2;
    ctx->roleChannels[0] = 0;
    ctx->roleChannels[1] = 1;
    ctx->settingWords[0] = 0x1000000;
    ctx->settingWords[2] = 0x812365;
}

} // namespace ssitest
