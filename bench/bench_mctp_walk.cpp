// The MCTP plug-in's I3C/I2C bus walk over 10^7 level changes of SMBus block
// writes at 400 kHz (sampled at 100 MHz), in level changes per second, beside
// a plain cursor walk of the same changes. Goal: at least 50 M changes/s.
// The ratio walk / plain walk is printed as the counter "ratio_to_cursor".
// The same capture holds MCTP control packets with their PEC, so the MCTP
// decode (walk, packet assembly, field table) runs over it too: goal at
// least 20 M changes/s; "packets" counts the packets decoded.
// A second capture mixes I3C SDR private writes with HDR-DDR transfers
// (ENTHDR0, command, data words, CRC-5, HDR Exit): the walk over it beside a
// plain cursor walk of it; goal: at least a quarter of the cursor's rate.
#include "I3cBenchTraffic.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 125; // 400 kHz SCL

struct Capture {
    std::vector<int64_t> pos;
    std::vector<uint8_t> levels; // bit 0 SCL, bit 1 SDA
    int64_t tail = 0;
    size_t last = 0;
    int64_t packets = 0;
};

// Both lines to (s, d) at t, kept only when they change; then one step on.
void record(Capture& c, int64_t& t, int& scl, int& sda, int s, int d, int64_t step) {
    if (s != scl || d != sda || c.pos.empty()) {
        c.pos.push_back(t);
        c.levels.push_back(uint8_t(s | d << 1));
        scl = s;
        sda = d;
    }
    t += step;
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(80);
        int64_t t = 0;
        int scl = 1, sda = 1;
        auto set = [&](int s, int d) { record(c, t, scl, sda, s, d, kHalf); };
        auto bit = [&](int b) {
            set(0, b);
            set(1, b);
            set(0, b);
        };
        auto byte = [&](uint32_t v) {
            for (int i = 7; i >= 0; --i)
                bit(int(v >> i & 1));
            bit(0);
        };
        set(1, 1);
        while (int64_t(c.pos.size()) < kChanges) {
            // An MCTP control request to 0x2C: binding and transport header,
            // a command of the table, data, PEC.
            std::vector<uint32_t> b = {0x58,
                                       0x0F,
                                       0,
                                       0x41,
                                       0x01,
                                       0x09,
                                       0x08,
                                       0xC8 | (rng() & 7),
                                       0x00,
                                       0x81,
                                       uint32_t(rng() % 0x15)};
            const int n = int(rng() % 16);
            for (int i = 0; i < n; ++i)
                b.push_back(rng() & 0xFF);
            b[2] = uint32_t(b.size() - 3);
            uint8_t pec = 0;
            for (uint32_t x : b)
                pec = mctp::pecStep(pec, uint8_t(x));
            b.push_back(pec);
            set(1, 0);
            set(0, 0);
            for (uint32_t x : b)
                byte(x);
            ++c.packets;
            set(0, 0);
            set(1, 0);
            set(1, 1);
            t += 8 * kHalf;
        }
        c.tail = t;
        return c;
    }();
    return c;
}

// Mixed SDR and HDR-DDR traffic at 12.5 MHz SCL (4 samples a half period).
Capture& mixedCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(230);
        int64_t t = 0;
        int scl = 1, sda = 1;
        auto set = [&](int s, int d) { record(c, t, scl, sda, s, d, 4); };
        auto sdrByte = [&](uint32_t v) {
            const int ninth = (__builtin_popcount(v) & 1) ? 0 : 1; // odd parity T-bit
            for (int i = 8; i >= 0; --i) {
                const int b = i ? int(v >> (i - 1) & 1) : ninth;
                set(0, b);
                set(1, b);
                set(0, b);
            }
        };
        auto ddr = [&](uint32_t v, int n) {
            for (int i = n - 1; i >= 0; --i)
                set(scl ^ 1, int(v >> i & 1));
        };
        set(1, 1);
        while (int64_t(c.pos.size()) < kChanges) {
            set(1, 0); // START
            set(0, 0);
            if (rng() & 1) {
                sdrByte(0xFC);
                sdrByte(0x20);
                benchi3c::ddrWriteWords(rng, ddr);
                set(0, sda);
                set(0, 1);
                for (int i = 0; i < 7; ++i) // HDR Exit
                    set(0, sda ^ 1);
            } else {
                sdrByte(0x24);
                const int n = 1 + int(rng() % 8);
                for (int i = 0; i < n; ++i)
                    sdrByte(rng() & 0xFF);
            }
            set(0, 0);
            set(1, 0);
            set(1, 1); // STOP
            t += 16;
        }
        c.tail = t;
        return c;
    }();
    return c;
}

Capture* g_capture = nullptr; // the capture the host callbacks serve

int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = g_capture ? *g_capture : capture();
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

struct Setup {
    QTemporaryDir dir;
    std::string wd;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    vqplugin::DecodeParams params;
    Setup() {
        wd = QDir(dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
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
        ctx.abortFlag = &abortWord;
        ctx.roleChannels[1] = 1;
        ctx.settingsFlags = 0x0004; // legacy I2C start: address and ACK items
        vqplugin::fromContext(&ctx, &params);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// The items of a run folded into one number, so that a change of the
// decoder shows whether its items stayed.
uint64_t itemChecksum(const paCodeArray& codes, const paPositionArray& positions) {
    uint64_t sum = 1469598103934665603ull;
    for (int64_t i = 0; i < codes.count(); ++i)
        sum = (sum ^ (uint64_t(codes.at(i)) << 32 ^ uint64_t(positions.at(i)))) * 1099511628211ull;
    return sum;
}

double g_cursorSeconds = 0; // per walk, from the baseline

// Baseline: the same changes walked with the sample cursor, nothing decoded.
void BM_CursorWalk(benchmark::State& state) {
    Setup& s = setup();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        capture().last = 0;
        paSampleCursor cursor;
        cursor.setRange(&s.ctx, 0, capture().tail);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        int64_t n = 0;
        uint32_t x = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;) {
            n += got;
            for (int i = 0; i < got; ++i)
                x += states[i][0];
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(x);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_cursorSeconds = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusWalk(benchmark::State& state) {
    Setup& s = setup();
    static cVqI3CAnalysis walk;
    // One decode first, as a second decode of a session finds its buffers:
    // the first one pays for touching fresh memory, which on a busy virtual
    // machine costs more than the walk itself.
    static const bool warm = [&] {
        capture().last = 0;
        vqplugin::setCurrentContext(&s.ctx);
        return walk.decode(&s.params);
    }();
    benchmark::DoNotOptimize(warm);
    double total = 0;
    int64_t codes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        capture().last = 0;
        vqplugin::setCurrentContext(&s.ctx);
        if (!walk.decode(&s.params)) {
            state.SkipWithError("the walk failed");
            return;
        }
        codes = walk.codes().count();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double per = total / double(state.iterations());
    state.counters["codes"] = double(codes);
    fprintf(stderr, "bus walk item checksum: %016llx\n",
            (unsigned long long)itemChecksum(walk.codes(), walk.positions()));
    if (g_cursorSeconds > 0)
        state.counters["ratio_to_cursor"] = per / g_cursorSeconds;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_BusWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MctpDecode(benchmark::State& state) {
    Setup& s = setup();
    static cVqMCTPAnalysis dec;
    static vqplugin::DecodeParams params = s.params;
    mctp::MctpSettingsView(&params).loadDefaults();
    params.settingsFlags = 1;
    int32_t items = 0;
    static const bool warm = [&] {
        capture().last = 0;
        vqplugin::setCurrentContext(&s.ctx);
        int64_t* p;
        uint32_t* c;
        return dec.analysis(&params, &p, &c) > 0;
    }();
    benchmark::DoNotOptimize(warm);
    for (auto _ : state) {
        capture().last = 0;
        vqplugin::setCurrentContext(&s.ctx);
        int64_t* p = nullptr;
        uint32_t* c = nullptr;
        items = dec.analysis(&params, &p, &c);
    }
    state.counters["mctp_codes"] = double(items);
    state.counters["packets"] = double(capture().packets);
    fprintf(stderr, "MCTP item checksum: %016llx\n",
            (unsigned long long)itemChecksum(dec.mctpCodes(), dec.mctpPositions()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_MctpDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mixed SDR / HDR-DDR capture: the cursor alone, then the walk, timed in
// turns within one run so that the machine's load falls on both alike.
void BM_MixedHdrWalk(benchmark::State& state) {
    Setup& s = setup();
    Capture& c = mixedCapture();
    static DecodeDataSetting ctx = s.ctx;
    static vqplugin::DecodeParams params;
    ctx.sampleCount = int64_t(c.pos.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    ctx.settingsFlags = 0; // I3C SDR start
    vqplugin::fromContext(&ctx, &params);
    static cVqI3CAnalysis walk;
    g_capture = &c;
    double cursorSeconds = 0, walkSeconds = 0;
    int64_t codes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        c.last = 0;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, c.tail);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        uint32_t x = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
            for (int i = 0; i < got; ++i)
                x += states[i][0];
        benchmark::DoNotOptimize(x);
        auto t1 = std::chrono::steady_clock::now();
        c.last = 0;
        vqplugin::setCurrentContext(&ctx);
        if (!walk.decode(&params)) {
            state.SkipWithError("the walk failed");
            break;
        }
        codes = walk.codes().count();
        auto t2 = std::chrono::steady_clock::now();
        cursorSeconds += std::chrono::duration<double>(t1 - t0).count();
        walkSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    g_capture = nullptr;
    // The capture is well formed: any error item means the walk misread it.
    int64_t errors = 0;
    for (int64_t i = 0; i < walk.codes().count(); ++i)
        errors += i3c::roleOf(walk.codes().at(i)) == i3c::kRoleError && i3c::payloadOf(walk.codes().at(i));
    state.counters["error_items"] = double(errors);
    const double n = double(c.pos.size()) * double(state.iterations());
    state.counters["codes"] = double(codes);
    state.counters["cursor_changes_per_s"] = n / cursorSeconds;
    state.counters["walk_changes_per_s"] = n / walkSeconds;
    state.counters["walk_to_cursor_rate"] = cursorSeconds / walkSeconds;
}
BENCHMARK(BM_MixedHdrWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
