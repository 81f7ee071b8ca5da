/*
 * Puts a line of bits on the fake host, runs the encoder over it and turns the resulting items
 * into text. A line has to be installed before encode runs, because encode takes its extent and
 * change count from the shared fake capture. The items are gathered into an Encoded, which
 * describe writes out as code@position.
 */
#include "EncodeKit.h"

#include "plugins/linecode/LineCodeCommon.h"

#include <cstdio>

namespace enctest {

void installBits(const std::string& bits, int64_t idleBefore, int idleLevel) {
    const int first = bits.empty() ? 0 : bits[0] - '0';
    // The start level is that of the first hold, so the line does not open with a transition of
    // its own: "100" without idle time starts at 1.
    lctest::Line l(kUnit, idleBefore > 0 ? idleLevel : first);
    if (idleBefore > 0)
        l.hold(idleLevel, idleBefore);
    for (char c : bits)
        l.hold(c - '0');
    if (!bits.empty())
        l.hold(1 - (bits.back() - '0'), 3);
    l.install();
}

Encoded encode(int code, int32_t rate, bool autoDetect, uint32_t rangeWord, int64_t cursorA,
               int64_t cursorB) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    uint32_t mode = uint32_t(code);
    if (!autoDetect)
        mode |= lineencode::kManualRate;
    lctest::initContext(ctx, mode, &abortWord);
    ctx.settingWords[linecode::kRateWord] = rate;
    ctx.settingWords[linecode::kRangeWord] = int32_t(rangeWord);
    ctx.PositionTable[2] = uint64_t(cursorA);
    ctx.PositionTable[3] = uint64_t(cursorB);
    const fakehost::Capture& c = fakehost::capture();
    // This is the number of recorded changes, not of samples; the extent in samples goes in as the
    // tail.
    ctx.sampleCount = int64_t(c.changes.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    VkEncode e;
    Encoded out;
    out.count = vqplugin::analysis(&e, &ctx);
    out.bitTime = e.bitTime();
    for (int64_t i = 0; i < e.codes.count(); ++i) {
        out.codes.push_back(e.codes.at(i));
        out.positions.push_back(e.positions.at(i));
    }
    return out;
}

std::string describe(const Encoded& e) {
    std::string s;
    char b[32];
    for (size_t i = 0; i < e.codes.size(); ++i) {
        const uint32_t c = e.codes[i];
        if (c == linecode::kUnknown)
            snprintf(b, sizeof b, "U@%lld", (long long)e.positions[i]);
        else if (c == linecode::kNoData)
            snprintf(b, sizeof b, "N@%lld", (long long)e.positions[i]);
        else
            snprintf(b, sizeof b, "%u@%lld", c, (long long)e.positions[i]);
        if (!s.empty())
            s += ' ';
        s += b;
    }
    return s;
}

} // namespace enctest
