// The bus analysis's item texts: the I3C bus walk over 10^7 level changes of
// I3C traffic (broadcast and direct CCCs with their data, private writes,
// HDR-DDR transfers with CRC and HDR Exit) at 12.5 MHz SCL, once alone and
// once followed by the DataConv of every item, grouped by position as the
// host groups them (at most 31 codes a call). Both are timed in turns within
// one run and given in level changes per second; goal: walk plus texts at
// least half the walk's rate ("texts_to_walk_rate" at least 0.5). The same
// texts asked of itemText directly, without the export adapter's copies of
// the context, give "item_texts_alone_to_walk_rate".
#include "DecodeBenchHost.h"
#include "I3cBenchTraffic.h"
#include "engine/plugins/Gen2Exports.h"
#include "plugins/mctp/cVqI3CAnalysis.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        std::mt19937 rng(231);
        int64_t t = 0;
        int scl = 1, sda = 1;
        auto set = [&](int s, int d) {
            c.set(t, uint8_t(s | d << 1));
            scl = s;
            sda = d;
            t += 4;
        };
        auto nine = [&](uint32_t v, int ninth) {
            for (int i = 8; i >= 0; --i) {
                const int b = i ? int(v >> (i - 1) & 1) : ninth;
                set(0, b);
                set(1, b);
                set(0, b);
            }
        };
        auto header = [&](uint32_t address, int rnw) { nine(address << 1 | uint32_t(rnw), 0); };
        auto data = [&](uint32_t v) { nine(v, (__builtin_popcount(v) & 1) ? 0 : 1); };
        auto ddr = [&](uint32_t v, int n) {
            for (int i = n - 1; i >= 0; --i)
                set(scl ^ 1, int(v >> i & 1));
        };
        set(1, 1);
        while (int64_t(c.pos.size()) < kChanges) {
            set(1, 0); // START
            set(0, 0);
            switch (rng() % 4) {
            case 0: { // a broadcast CCC with its data
                static const uint32_t kCccs[] = {0x00, 0x01, 0x09, 0x0A, 0x0C, 0x08, 0x2A};
                header(0x7E, 0);
                data(kCccs[rng() % 7]);
                const int n = 1 + int(rng() % 4);
                for (int i = 0; i < n; ++i)
                    data(rng() & 0xFF);
                break;
            }
            case 1: { // a direct SET CCC to one target
                static const uint32_t kCccs[] = {0x80, 0x81, 0x89, 0x8A, 0x88};
                header(0x7E, 0);
                data(kCccs[rng() % 5]);
                set(0, 1); // repeated START
                set(1, 1);
                set(1, 0);
                set(0, 0);
                header(0x08 + (rng() & 0x1F), 0);
                for (int i = 0; i < 2; ++i)
                    data(rng() & 0xFF);
                break;
            }
            case 2: {                           // a private write
                header(0x08 + rng() % 0x30, 0); // no address the header rules refuse
                const int n = 1 + int(rng() % 8);
                for (int i = 0; i < n; ++i)
                    data(rng() & 0xFF);
                break;
            }
            default: { // HDR-DDR: ENTHDR0, command and data words, CRC, HDR Exit
                header(0x7E, 0);
                data(0x20);
                benchi3c::ddrWriteWords(rng, ddr);
                set(0, sda);
                set(0, 1);
                for (int i = 0; i < 7; ++i)
                    set(0, sda ^ 1);
                break;
            }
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

int64_t answer(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

cVqI3CAnalysis* g_walk = nullptr;

int32_t itemText(vqplugin::DecodeParams* b, const DataConvCodeList* l, char* t, int32_t s, int32_t* c) {
    return g_walk->itemText(b, l, t, s, c);
}

void BM_WalkAndItemTexts(benchmark::State& state) {
    benchhost::ChangeCapture& c = capture();
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, answer, kRate, &abortWord);
    ctx.roleChannels[1] = 1;
    ctx.settingsFlags = 0; // I3C SDR start
    ctx.displayRadix = VQ_RADIX_HEX;
    static vqplugin::DecodeParams params;
    vqplugin::fromContext(&ctx, &params);
    static cVqI3CAnalysis walk;
    g_walk = &walk;
    vqplugin::Gen2Decoder table = {};
    table.text = itemText;
    // One decode first, so that no timed run pays for touching fresh memory.
    static const bool warm = [&] {
        c.last = 0;
        vqplugin::setCurrentContext(&ctx);
        return walk.decode(&params);
    }();
    benchmark::DoNotOptimize(warm);
    double walkSeconds = 0, textSeconds = 0, directSeconds = 0;
    int64_t codes = 0, calls = 0;
    uint64_t textSum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        c.last = 0;
        vqplugin::setCurrentContext(&ctx);
        if (!walk.decode(&params)) {
            state.SkipWithError("the walk failed");
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        // Every item's text, as the host's item list asks for them.
        const paCodeArray& cs = walk.codes();
        const paPositionArray& ps = walk.positions();
        codes = cs.count();
        calls = 0;
        textSum = 0;
        char text[128];
        DataConvCodeList list;
        for (int64_t i = 0; i < codes;) {
            int n = 1;
            while (i + n < codes && n < 31 && ps.at(i + n) == ps.at(i))
                ++n;
            uint64_t arg;
            if (n == 1) {
                ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
                arg = cs.at(i);
            } else {
                list.count = n;
                for (int k = 0; k < n; ++k)
                    list.codes[k] = cs.at(i + k);
                ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
                arg = uint64_t(uintptr_t(&list));
            }
            vqplugin::gen2DataConv(table, &ctx, arg, text, int32_t(sizeof text));
            textSum += uint8_t(text[0]) + uint64_t(ctx.textColour);
            ++calls;
            i += n;
        }
        ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
        benchmark::DoNotOptimize(textSum);
        const auto t2 = std::chrono::steady_clock::now();
        // The same groups straight to itemText, without the export's copy of
        // the context in and out: what the texts themselves cost.
        vqplugin::DecodeParams direct;
        vqplugin::fromContext(&ctx, &direct);
        uint64_t directSum = 0;
        for (int64_t i = 0; i < codes;) {
            int n = 1;
            while (i + n < codes && n < 31 && ps.at(i + n) == ps.at(i))
                ++n;
            list.count = n;
            for (int k = 0; k < n; ++k)
                list.codes[k] = cs.at(i + k);
            int32_t colour = -1;
            walk.itemText(&direct, &list, text, int32_t(sizeof text), &colour);
            directSum += uint8_t(text[0]) + uint32_t(colour);
            i += n;
        }
        benchmark::DoNotOptimize(directSum);
        const auto t3 = std::chrono::steady_clock::now();
        walkSeconds += std::chrono::duration<double>(t1 - t0).count();
        textSeconds += std::chrono::duration<double>(t2 - t1).count();
        directSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    int64_t errors = 0;
    for (int64_t i = 0; i < walk.codes().count(); ++i)
        errors += i3c::roleOf(walk.codes().at(i)) == i3c::kRoleError && i3c::payloadOf(walk.codes().at(i));
    const double n = double(c.pos.size()) * double(state.iterations());
    state.counters["codes"] = double(codes);
    state.counters["dataconv_calls"] = double(calls);
    state.counters["error_items"] = double(errors);
    state.counters["walk_changes_per_s"] = n / walkSeconds;
    state.counters["walk_texts_changes_per_s"] = n / (walkSeconds + textSeconds);
    state.counters["texts_to_walk_rate"] = walkSeconds / (walkSeconds + textSeconds);
    state.counters["item_texts_alone_to_walk_rate"] = walkSeconds / (walkSeconds + directSeconds);
    state.counters["text_checksum"] = double(textSum & 0xFFFFFF);
    g_walk = nullptr;
}
BENCHMARK(BM_WalkAndItemTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
