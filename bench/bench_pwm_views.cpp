// The PWM plug-in's DrawItQ over the items of 10^7 level changes of one PWM
// channel (random high and low phases of 20 to 2000 samples at 100 MHz): the
// duty and the source view of the whole capture over 1920 pixels, beside a
// plain walk of the same items (each pair's codes and position read once);
// goal: within twice the walk's time. And the duty view of a narrow span
// (about 100 periods) over the items of 10^5 and of 10^7 changes; goal:
// within 2x of each other. The ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/VqG_Recorder.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kViewsRate = 100000000;

benchhost::ChangeCapture makeCapture(size_t changes) {
    benchhost::ChangeCapture c;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> phase(20, 2000);
    int64_t t = 0;
    c.set(t, 0);
    t += 100;
    while (c.pos.size() < changes) {
        c.set(t, 1);
        t += phase(rng);
        c.set(t, 0);
        t += phase(rng);
    }
    c.tail = t;
    return c;
}

benchhost::ChangeCapture& bigCapture() {
    static benchhost::ChangeCapture c = makeCapture(10000000);
    return c;
}
benchhost::ChangeCapture& smallCapture() {
    static benchhost::ChangeCapture c = makeCapture(100000);
    return c;
}

benchhost::AnalysisBench<bigCapture> g_big("PWM views", "VqPWM64.so", kViewsRate);
benchhost::AnalysisBench<smallCapture> g_small("PWM views", "VqPWM64.so", kViewsRate);

// The decoded items of a capture, copied as the host copies them (the next
// decode of the one plug-in reuses its arrays) and lent to DrawItQ.
struct Decoded {
    DecodeDataSetting ctx{};
    int32_t items = 0;
    PFN_DrawItQ drawItQ = nullptr;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
};

template <class Bench> Decoded* decoded(benchmark::State& state, Bench& bench) {
    static Decoded d;
    if (d.items > 0)
        return &d;
    if (!bench.initPlugin(state, d.ctx))
        return nullptr;
    d.drawItQ = reinterpret_cast<PFN_DrawItQ>(dlsym(bench.plugin().handle, "DrawItQ"));
    d.items = bench.plugin().analysis(&d.ctx);
    if (!d.drawItQ || d.items <= 0) {
        state.SkipWithError("no DrawItQ or no items");
        return nullptr;
    }
    d.codes.assign(d.ctx.resultCodes, d.ctx.resultCodes + d.items);
    d.positions.assign(d.ctx.resultPositions, d.ctx.resultPositions + d.items);
    d.ctx.hostResultCodes = d.codes.data();
    d.ctx.hostResultPositions = d.positions.data();
    return &d;
}

constexpr uint32_t kDrawBit = 1u << 15, kSourceBit = 1u << 16;

// DrawItQ of [from, to] once an iteration, the recorder emptied after each;
// returns the seconds an iteration.
double runDraw(benchmark::State& state, Decoded& d, uint32_t viewBits, int64_t from, int64_t to) {
    d.ctx.settingWords[0] =
        int32_t((uint32_t(d.ctx.settingWords[0]) & ~(kSourceBit | 0x380000u)) | kDrawBit | viewBits);
    const PluginRect rect = {0, 0, 1920, 120};
    VqG_Recorder rec;
    if (!VqG_RecorderInit(&rec)) {
        state.SkipWithError("no recorder");
        return 0;
    }
    int objects = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &rec, &rect, from, to, d.items);
        objects = rec.count;
        d.drawItQ(nullptr, &rec, nullptr, 0, 0, 0);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    VqG_RecorderRelease(&rec);
    state.counters["objects"] = objects;
    state.counters["items"] = d.items;
    state.SetItemsProcessed(int64_t(state.iterations()) * d.items);
    return state.iterations() ? s / double(state.iterations()) : 0;
}

double g_walk = 0, g_duty = 0, g_source = 0, g_narrowSmall = 0, g_narrowBig = 0;

void printViewRatios() {
    if (g_walk > 0 && g_duty > 0)
        fprintf(stderr, "PWM full duty view / plain walk of its items: %.2f (goal at most 2)\n",
                g_duty / g_walk);
    if (g_walk > 0 && g_source > 0)
        fprintf(stderr, "PWM full source view / plain walk of its items: %.2f (goal at most 2)\n",
                g_source / g_walk);
    if (g_narrowSmall > 0 && g_narrowBig > 0)
        fprintf(stderr, "PWM narrow view over 10^7 / over 10^5 changes: %.2f (goal at most 2)\n",
                g_narrowBig / g_narrowSmall);
}

// The ratios of the last runs, once at the end.
struct PrintViewRatios {
    ~PrintViewRatios() { printViewRatios(); }
} g_printViewRatios;

// The floor: every pair's two codes and position read once, in order.
void BM_PwmItemsPlainWalk(benchmark::State& state) {
    Decoded* d = decoded(state, g_big);
    if (!d)
        return;
    const uint32_t* codes = d->ctx.hostResultCodes;
    const int64_t* positions = d->ctx.hostResultPositions;
    const int64_t n = d->items;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        uint64_t acc = 0;
        for (int64_t i = 0; i + 1 < n; i += 2)
            acc += codes[i] + codes[i + 1] + uint64_t(positions[i]);
        benchmark::DoNotOptimize(acc);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_walk = state.iterations() ? s / double(state.iterations()) : 0;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_PwmItemsPlainWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PwmDutyViewFull(benchmark::State& state) {
    if (Decoded* d = decoded(state, g_big))
        g_duty = runDraw(state, *d, 1u << 19, 0, bigCapture().tail);
}
BENCHMARK(BM_PwmDutyViewFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PwmSourceViewFull(benchmark::State& state) {
    if (Decoded* d = decoded(state, g_big))
        g_source = runDraw(state, *d, kSourceBit, 0, bigCapture().tail);
}
BENCHMARK(BM_PwmSourceViewFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// About 100 periods (mean 2040 samples) from the middle of each capture.
void BM_PwmDutyViewNarrow100k(benchmark::State& state) {
    if (Decoded* d = decoded(state, g_small)) {
        const int64_t mid = smallCapture().tail / 2;
        g_narrowSmall = runDraw(state, *d, 1u << 19, mid, mid + 204000);
    }
}
BENCHMARK(BM_PwmDutyViewNarrow100k)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PwmDutyViewNarrow10M(benchmark::State& state) {
    if (Decoded* d = decoded(state, g_big)) {
        const int64_t mid = bigCapture().tail / 2;
        g_narrowBig = runDraw(state, *d, 1u << 19, mid, mid + 204000);
    }
}
BENCHMARK(BM_PwmDutyViewNarrow10M)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
