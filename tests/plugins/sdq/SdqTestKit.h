#pragma once
// SDQ lines for the tests: written by sdq_traffic.py (a python3 encoder of the
// bus, with a reader of its own), installed as the fake host's capture on
// channel 0, and decoded by the plug-in's decoder core.
#include "plugins/sdq/VkSDQ.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/ChangeScript.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sdqtest {

using Traffic = changescript::Traffic;

inline QString python() {
    return changescript::python();
}

// The script's answer to `args` (with `input` on its standard input).
inline Traffic runTraffic(const QStringList& args, const QByteArray& input = QByteArray()) {
    return changescript::run(SDQ_TRAFFIC_SCRIPT, args, input);
}

// A built line at `rate` Hz from the script's tokens.
inline Traffic line(int64_t rate, const QStringList& tokens) {
    return runTraffic(QStringList{QStringLiteral("line"), QString::number(rate)} + tokens);
}

// The changes as the script's reader takes them.
inline QByteArray changeText(const Traffic& t) {
    QByteArray out;
    for (const fakehost::Change& c : t.changes)
        out += "c " + QByteArray::number(qlonglong(c.position)) + ' ' +
               QByteArray::number(qulonglong(c.levels)) + '\n';
    return out;
}

inline void install(const Traffic& t, int64_t cut = 0) {
    changescript::install(t, cut);
}

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A host record over the installed capture at `rate`, under the defaults
// with `mode` as the mode word.
inline void initSdqContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate, uint32_t mode = 0) {
    fakehost::initContext(ctx, abortWord);
    sdq::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->settingWords[sdq::kWordMode] = int32_t(mode);
}

// Analysis on a decoder of its own: the counted items, and the position
// closing the last in *end.
inline std::vector<Item> decodeItems(VkSDQ& d, DecodeDataSetting* ctx, int32_t* count = nullptr,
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

inline std::vector<Item> decode(int64_t rate, uint32_t mode = 0, int32_t* count = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initSdqContext(&ctx, &abortWord, rate, mode);
    VkSDQ d;
    return decodeItems(d, &ctx, count);
}

// The byte runs of the items: a transaction's bytes, or a BQ2025 command and its data.
inline std::vector<std::vector<uint8_t>> byteRuns(const std::vector<Item>& items) {
    std::vector<std::vector<uint8_t>> runs;
    for (const Item& i : items) {
        const uint32_t top = i.code >> 28;
        const bool startsRun = top == 0xF || ((i.code >> 24) == 0xE1 && ((i.code >> 8) & 0xFF) == 0);
        if (startsRun)
            runs.emplace_back();
        if ((top == 0xE || top == 0xF) && !runs.empty())
            runs.back().push_back(uint8_t(i.code));
    }
    return runs;
}

constexpr uint32_t kModelBQ2025 = uint32_t(sdq::kBQ2025) << 12;
constexpr uint32_t kModelBQ2026 = uint32_t(sdq::kBQ2026) << 12;

} // namespace sdqtest
