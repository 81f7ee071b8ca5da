#include "FakeHost.h"

#include <algorithm>

namespace fakehost {

Capture& capture() {
    static Capture c;
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = capture();
    ++c.calls;
    if (position < 0 || position > c.tail || c.changes.empty()) {
        memset(state, 0, 8);
        return -1;
    }
    auto it = std::upper_bound(c.changes.begin(), c.changes.end(), position,
                               [](int64_t p, const Change& ch) { return p < ch.position; });
    memset(state, 0, 16);
    if (it != c.changes.begin())
        memcpy(state, &std::prev(it)->levels, 8);
    return it == c.changes.end() ? -1 : it->position;
}

int32_t stopCheck(void*, DecodeDataSetting*, int32_t) {
    return capture().changes.empty() ? 1 : 0;
}
int32_t stopCheckNothing(void*, DecodeDataSetting*, int32_t) {
    return 1;
}

std::vector<std::string>& reportPieces() {
    static std::vector<std::string> pieces;
    return pieces;
}

int32_t reportText(const char* text, uint32_t length) {
    reportPieces().push_back(text ? std::string(text, length) : std::string("<end>"));
    return 1;
}

std::vector<std::string> reportLines() {
    std::string all;
    for (const std::string& p : reportPieces())
        if (p != "<end>")
            all += p;
    std::vector<std::string> out;
    for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(all.substr(at, end - at));
    return out;
}

void initContext(DecodeDataSetting* ctx, int32_t* abortWord) {
    memset(ctx, 0, sizeof *ctx);
    ctx->size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx->sampleStateCallback = sampleState;
    ctx->stopCheckCallback = stopCheck;
    ctx->channelCount = 16;
    ctx->sampleCount = int64_t(capture().changes.size());
    ctx->PositionTable[0] = uint64_t(capture().tail);
    ctx->captureStart = 0;
    ctx->captureEnd = capture().tail;
    ctx->sampleRate = 100000000;
    ctx->roleCount = 1;
    ctx->abortFlag = abortWord;
}

void squareWave(int channel, int count, int64_t period) {
    Capture& c = capture();
    c.changes.clear();
    uint64_t level = 0;
    for (int i = 0; i <= count; ++i) {
        c.changes.push_back({i * period, level});
        level ^= uint64_t(1) << channel;
    }
    c.tail = int64_t(count + 1) * period;
}

} // namespace fakehost
