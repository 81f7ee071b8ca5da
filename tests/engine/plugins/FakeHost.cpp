#include "FakeHost.h"

#include <algorithm>
#include <cmath>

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

StackDsoTable Scope::table() {
    StackDsoTable t;
    t.object = this;
    t.sampleInterval = [](void* o) { return static_cast<Scope*>(o)->interval; };
    t.channelSamples = [](void* o, int32_t c) -> const void* {
        return c >= 0 && c < 2 ? static_cast<Scope*>(o)->raw[c].data() : nullptr;
    };
    t.recordLength = [](void* o, int32_t) {
        const Scope& s = *static_cast<Scope*>(o);
        const size_t bytes = s.format == 1 ? 1 : s.format == 2 ? 2 : 8;
        return s.length >= 0 ? s.length : int32_t(s.raw[0].size() / bytes);
    };
    t.timeToSampleIndex = [](void* o, double seconds) {
        const Scope& s = *static_cast<Scope*>(o);
        return int64_t(std::llround(seconds / s.interval)) + s.shift;
    };
    t.channelOffset = [](void* o, int32_t c) { return static_cast<Scope*>(o)->offset[c & 1]; };
    t.channelScale = [](void* o, int32_t c) { return static_cast<Scope*>(o)->scale[c & 1]; };
    t.channelZeroLevel = [](void* o, int32_t c) { return static_cast<Scope*>(o)->zero[c & 1]; };
    t.sampleFormat = [](void* o) { return static_cast<Scope*>(o)->format; };
    t.channelEnabled = [](void* o, int32_t c) -> int32_t {
        return c >= 0 && c < 2 && static_cast<Scope*>(o)->enabled[c];
    };
    return t;
}

} // namespace fakehost
