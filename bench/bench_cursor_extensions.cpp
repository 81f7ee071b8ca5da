// The sample cursor's single-wire and scope extensions. readNextPwmBit over
// 10^7 level changes of a pulse-width line (period 100 samples, 25 % and
// 75 % first phases) beside the cursor's own batch walk of the same changes;
// the oscilloscope source over 10^7 one-byte samples a channel beside a
// plain copy of one channel's bytes into a buffer of the same size (both
// buffers touched once before timing). Items are level changes and scope
// samples; each rate's ratio to its floor is printed (goal: half of each).
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kScopeSamples = 10000000;
constexpr int64_t kRate = 100000000;

// Built on the first call and kept in a static; the fixed seed gives the same line on every run.
// Each turn of the loop adds a rise and a fall, so with the opening low the loop ends after
// 5,000,000 periods at 10,000,001 changes, which the spare 4 in the reserve covers.
benchhost::ChangeCapture& pwmLine() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 4);
        c.levels.reserve(kChanges + 4);
        std::mt19937 rng(11);
        c.set(0, 0);
        int64_t t = 100;
        while (int64_t(c.pos.size()) < kChanges) {
            // Rises stay exactly 100 samples apart and only the fall moves: with t = 300 and high
            // = 75 the line rises at 300, falls at 375 and rises again at 400.
            const int64_t high = (rng() & 1) ? 25 : 75;
            c.set(t, 1);
            c.set(t + high, 0);
            t += 100;
        }
        c.tail = t + 1000;
        return c;
    }();
    return c;
}

int64_t answerPwm(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(pwmLine(), position, state);
}

struct PwmHost {
    DecodeDataSetting ctx;
    // A member beside ctx, because its address is handed to the context and has to stay valid for
    // as long as the context is used.
    int32_t abortWord = 0;
    PwmHost() { benchhost::initDecodeContext(ctx, pwmLine(), answerPwm, kRate, &abortWord); }
};

// Written by the benchmarks and read by main. The library may call a benchmark several times while
// it settles the iteration count, so the last call's rate is the one kept. Zero means no rate was
// measured.
double g_walkRate = 0, g_pwmRate = 0, g_copyRate = 0, g_scopeRate = 0;

double perSecond(int64_t items, std::chrono::steady_clock::time_point t0) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A clock that has not advanced gives 0 instead of a division by zero, and main then prints no
    // ratio.
    return s > 0 ? double(items) / s : 0;
}

void BM_CursorWalk(benchmark::State& state) {
    // Constructing the host also builds the line on first use, which keeps that cost ahead of t0.
    PwmHost h;
    int64_t total = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pwmLine().last = 0;
        total += benchhost::walkChanges(h.ctx, pwmLine().tail, {0});
    }
    g_walkRate = perSecond(total, t0);
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// For scale: the same changes read one nextChange call at a time, the way
// the pulse-width reader takes its edges.
void BM_CursorStepWalk(benchmark::State& state) {
    PwmHost h;
    int64_t total = 0;
    for (auto _ : state) {
        pwmLine().last = 0;
        paSampleCursor cursor;
        // The cursor is set up anew in each iteration, so its setup counts in the time. Range and
        // channel have to be in place before the seek, and the seek to 0 before the first
        // nextChange.
        cursor.setRange(&h.ctx, 0, pwmLine().tail);
        cursor.clearChannels();
        cursor.addChannel(0);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t p = 0;
        while (cursor.nextChange(&p, st))
            ++total;
    }
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_CursorStepWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadNextPwmBit(benchmark::State& state) {
    PwmHost h;
    int64_t total = 0, bits = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pwmLine().last = 0;
        paSampleCursor cursor;
        cursor.setRange(&h.ctx, 0, pwmLine().tail);
        cursor.clearChannels();
        cursor.addChannel(0);
        // Equals the period generated in pwmLine; the two have to be changed together.
        cursor.pwmBitTime = 100;
        int64_t start = 0;
        // A return of 0 ends the loop; any other value counts as one bit.
        for (int s = cursor.readFirstPwmBit(0, &start); s; s = cursor.readNextPwmBit(&start))
            ++bits;
        // Counts level changes and not bits, so that the rate divides fairly by the cursor walk's.
        // A period holds two changes, so a rate in bits would come out at about half.
        total += int64_t(pwmLine().pos.size());
    }
    benchmark::DoNotOptimize(bits);
    g_pwmRate = perSecond(total, t0);
    state.SetItemsProcessed(total);
    state.counters["bits"] = double(bits) / double(state.iterations());
}
BENCHMARK(BM_ReadNextPwmBit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two one-byte channels (kind 2) sampled at the capture's rate.
struct ScopeRecord {
    std::vector<uint8_t> a, b;
    StackDsoTable table;
    // Channel a holds runs of 50 equal samples, each run at 200 or 60; channel b stays at 128. The
    // min keeps the last run inside the buffer should the sample count stop being a multiple of
    // 50.
    ScopeRecord() : a(size_t(kScopeSamples)), b(size_t(kScopeSamples), 128) {
        std::mt19937 rng(5);
        for (int64_t i = 0; i < kScopeSamples; i += 50) {
            const uint8_t v = (rng() & 1) ? 200 : 60;
            memset(a.data() + i, v, size_t(std::min<int64_t>(50, kScopeSamples - i)));
        }
        // The callbacks get this pointer back as their void* argument, since lambdas without
        // captures can't hold the record. A copied or moved record would still point at the old
        // one, so scope() keeps a single static instance.
        table.object = this;
        table.sampleInterval = [](void*) { return 1.0 / double(kRate); };
        table.channelSamples = [](void* o, int32_t c) -> const void* {
            auto* r = static_cast<ScopeRecord*>(o);
            return c == 0 ? r->a.data() : r->b.data();
        };
        table.recordLength = [](void*, int32_t) { return int32_t(kScopeSamples); };
        // Adding 0.5 before the cast rounds to the nearest sample: a time of 1.23 us gives a
        // product near 123, and a result just below it, such as 122.9999, still yields 123.
        table.timeToSampleIndex = [](void*, double t) { return int64_t(t * double(kRate) + 0.5); };
        table.channelOffset = [](void*, int32_t) { return 0.0; };
        table.channelScale = [](void*, int32_t) { return 0.01; };
        table.channelZeroLevel = [](void*, int32_t) { return 0.0; };
        table.sampleFormat = [](void*) { return int32_t(1); };
        table.channelEnabled = [](void*, int32_t) { return int32_t(1); };
    }
};

ScopeRecord& scope() {
    static ScopeRecord r;
    return r;
}

void BM_PlainCopy(benchmark::State& state) {
    std::vector<uint8_t> out(size_t(kScopeSamples), 1); // touched before timing
    const auto t0 = std::chrono::steady_clock::now();
    int64_t total = 0;
    for (auto _ : state) {
        memcpy(out.data(), scope().a.data(), out.size());
        // Makes the compiler treat the copied bytes as read, so it can't drop the memcpy.
        benchmark::ClobberMemory();
        total += kScopeSamples;
    }
    g_copyRate = perSecond(total, t0);
    state.SetItemsProcessed(total);
    state.SetBytesProcessed(total);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScopeSource(benchmark::State& state) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    benchhost::ChangeCapture flat;
    flat.set(0, 0);
    flat.tail = kScopeSamples;
    benchhost::initDecodeContext(ctx, flat, answerPwm, kRate, &abortWord);
    // The last sample's index, 9,999,999, and not the count; the position table and the cursor's
    // range below use the same end.
    ctx.captureEnd = kScopeSamples - 1;
    ctx.PositionTable[0] = uint64_t(kScopeSamples - 1);
    ctx.scopeTable = uint64_t(reinterpret_cast<uintptr_t>(&scope().table));
    const uint64_t words[4] = {uint64_t(2) << 32, 0, 0, 0};
    vqplugin::setMsgInfo(VQ_MSG_FOUR_VALUES, words);
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, kScopeSamples - 1);
    cursor.loadOscilloscopeChannels(0, 1, 0.5); // its buffer touched before timing
    const auto t0 = std::chrono::steady_clock::now();
    int64_t total = 0;
    for (auto _ : state) {
        // A refusal on the first pass leaves total at 0, so g_scopeRate becomes 0 and main leaves
        // the ratio out.
        if (!cursor.loadOscilloscopeChannels(0, 1, 0.5)) {
            state.SkipWithError("the scope source refused the record");
            break;
        }
        benchmark::DoNotOptimize(cursor.bufferData());
        // One channel's worth of samples per load, the same count BM_PlainCopy adds per copy, so
        // the two rates compare directly.
        total += kScopeSamples;
    }
    g_scopeRate = perSecond(total, t0);
    state.SetItemsProcessed(total);
    state.counters["valid"] = double(cursor.bufferValid());
}
BENCHMARK(BM_ScopeSource)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Either rate is still 0 when a command-line filter left its benchmark out. Higher is better:
    // 220 M/s against a walk of 400 M/s prints 0.550.
    if (g_walkRate > 0 && g_pwmRate > 0)
        printf("readNextPwmBit / cursor walk: %.3f (goal 0.5)\n", g_pwmRate / g_walkRate);
    if (g_copyRate > 0 && g_scopeRate > 0)
        printf("scope source / plain copy: %.3f (goal 0.5)\n", g_scopeRate / g_copyRate);
    benchmark::Shutdown();
    return 0;
}
