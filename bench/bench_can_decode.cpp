// The CAN plug-in's decode through its Analysis export, over 10^8 samples of
// a busy 500 kbit/s bus (classic frames back to back, sampled at 10 MHz),
// against a plain scan of the same channel's edges with the sample cursor.
// Goal: the decode within 3x of the scan.
#include "plugins/framework/PluginInterface.h"
#include "plugins/framework/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kSamples = 100000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kT = 20; // 500 kbit/s

struct Capture {
    std::vector<int64_t> pos;
    std::vector<uint8_t> levels; // bit 0: CAN_H (high when dominant)
    int64_t tail = 0;
    size_t last = 0;
};

uint32_t crc15(const std::vector<int>& bits) {
    uint32_t r = 0;
    for (int b : bits) {
        const uint32_t fb = ((r >> 14) & 1u) ^ uint32_t(b);
        r = (r << 1) & 0x7FFF;
        if (fb)
            r ^= 0x4599;
    }
    return r;
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(11);
        int64_t t = 0;
        int level = -1;
        auto put = [&](int bit, int64_t bits) {
            const int h = !bit;
            if (h != level) {
                c.pos.push_back(t);
                c.levels.push_back(uint8_t(h));
                level = h;
            }
            t += bits * kT;
        };
        put(1, 20);
        while (t < kSamples) {
            std::vector<int> u;
            auto field = [&](uint32_t v, int w) {
                for (int i = w - 1; i >= 0; --i)
                    u.push_back(int((v >> i) & 1u));
            };
            const int dlc = int(rng() % 9);
            field(0, 1);
            field(rng() & 0x7FF, 11);
            field(0, 3);
            field(uint32_t(dlc), 4);
            for (int i = 0; i < dlc; ++i)
                field(rng() & 0xFF, 8);
            field(crc15(u), 15);
            int prev = -1, same = 0;
            for (int b : u) {
                if (same == 5) {
                    put(!prev, 1);
                    prev = !prev;
                    same = 1;
                }
                put(b, 1);
                same = b == prev ? same + 1 : 1;
                prev = b;
            }
            if (same == 5)
                put(!prev, 1);
            put(1, 1);         // CRC delimiter
            put(0, 1);         // ACK
            put(1, 1 + 7 + 3); // ACK delimiter, EOF, intermission
        }
        c.tail = t;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = capture();
    const size_t n = c.pos.size();
    if (position < 0 || position > c.tail) {
        memset(state, 0, 16);
        return -1;
    }
    size_t i = c.last;
    if (i + 1 < n && c.pos[i + 1] == position) {
        ++i;
    } else if (c.pos[i] > position) {
        while (i > 0 && c.pos[i] > position)
            --i;
    } else {
        while (i + 1 < n && c.pos[i + 1] <= position)
            ++i;
    }
    c.last = i;
    const uint64_t record[2] = {c.levels[i], 0};
    memcpy(state, record, 16);
    return i + 1 < n ? c.pos[i + 1] : -1;
}

int32_t stopCheck(void*, DecodeDataSetting*, int32_t) {
    return 0;
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    Capture& c = capture();
    memset(&ctx, 0, sizeof ctx);
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.sampleStateCallback = sampleState;
    ctx.stopCheckCallback = stopCheck;
    ctx.channelCount = 16;
    ctx.sampleCount = int64_t(c.pos.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    ctx.sampleRate = kRate;
    ctx.abortFlag = abortWord;
}

struct Plugin {
    void* handle = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    Plugin() {
        char exe[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string("./x");
        dir = dir.substr(0, dir.rfind('/'));
        for (const std::string& p : {dir + "/../plugin/x64/VqCan64.so", dir + "/plugin/x64/VqCan64.so"}) {
            handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle)
                break;
        }
        if (!handle)
            return;
        analysis = reinterpret_cast<PFN_Analysis>(dlsym(handle, "Analysis"));
        defaults = reinterpret_cast<PFN_DefaultSettings>(dlsym(handle, "DefaultSettings"));
    }
};

void BM_CanDecode(benchmark::State& state) {
    static Plugin p;
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqCan64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx); // CAN_H line, 500 kbit/s
    int32_t items = 0;
    for (auto _ : state) {
        capture().last = 0;
        ctx.progress = 0;
        items = p.analysis(&ctx);
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = items;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_CanDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every edge of the channel walked with the sample cursor.
void BM_CanEdgeScan(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    for (auto _ : state) {
        capture().last = 0;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, capture().tail);
        cursor.clearChannels();
        cursor.addChannel(0);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        int64_t edges = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
            edges += got;
        benchmark::DoNotOptimize(edges);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_CanEdgeScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
