// The LTPI frame decoder from device words to report records: 100 M words
// of a generated link at 100 MHz DDR (both lanes sending 16-byte frames two
// bytes apart, mostly Default I/O with some Default Data and a CRC error now
// and then, a 100 ps time word before every protocol word), fed in the read
// queue's 8 KiB chunks into a record list, beside the word-stream base's
// plain pass over the same words with the LTPI fields (no frames, no
// records). Goal: at least half the plain pass's rate.
//
// The Default I/O frames carry tunnel traffic: a two-byte I2C write on each
// of the six channels in turn, a character stream on both UARTs at 115200
// baud (9 frames a bit), the LL word changing every 64 frames and steady NL
// slices. The tunnel runs decode it in Combined and in Separate
// mode into a secondary list; goal: at least half the rate of the same
// stream with tunnels off, in the same run.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 500; // 50 ns a byte

quint64 g_frames = 0;

// The tunnel bytes 3-10 of each lane's Default I/O frame, one entry a frame
// pair; the pattern repeats.
struct TunnelTrack {
    std::vector<std::array<quint8, 8>> lane[2];
    TunnelTrack() {
        // I2C code pairs (lane 0, lane 1) of a write of 0x5A and 0xC3 to 0x50.
        std::vector<std::pair<int, int>> i2c;
        const auto bit = [&](bool controller, int v) {
            i2c.push_back(controller ? std::make_pair(v ? 7 : 6, 5) : std::make_pair(5, v ? 7 : 6));
            i2c.push_back({5, 5});
        };
        const auto byte = [&](int v, int bits) {
            for (int i = bits - 1; i >= 0; --i)
                bit(true, (v >> i) & 1);
        };
        i2c.push_back({1, 2});
        byte(0x50, 7);
        bit(true, 0);
        bit(false, 0);
        for (int b : {0x5A, 0xC3}) {
            byte(b, 8);
            bit(false, 0);
        }
        i2c.push_back({3, 4});
        i2c.push_back({0, 0});
        // UART: 'A' + n at 9 frames a bit, 8N1, back to back.
        std::vector<int> uart;
        for (int c = 0; c < 26; ++c) {
            const int ch = 'A' + c;
            uart.insert(uart.end(), 9, 0);
            for (int i = 0; i < 8; ++i)
                uart.insert(uart.end(), 9, (ch >> i) & 1);
            uart.insert(uart.end(), 9, 1);
        }
        const int steps = int(uart.size()) * 6;
        const int slot = int(i2c.size()) + 8;
        for (int L = 0; L < 2; ++L)
            lane[L].resize(size_t(steps));
        for (int k = 0; k < steps; ++k)
            for (int L = 0; L < 2; ++L) {
                std::array<quint8, 8>& b = lane[L][size_t(k)];
                const int ll = (k / 64) & 0xFFFF, nl = 0x1234;
                b[0] = quint8(ll);
                b[1] = quint8(ll >> 8);
                b[2] = quint8(nl);
                b[3] = quint8(nl >> 8);
                const int level = uart[size_t(k) % uart.size()];
                b[4] = quint8((level ? 7 : 0) | (level ? 0x70 : 0));
                b[5] = b[6] = b[7] = 0;
                // Channel c runs its write in slot c of every six.
                const int c = (k / slot) % 6, at = k % slot;
                if (at < int(i2c.size())) {
                    const int code = L == 0 ? i2c[size_t(at)].first : i2c[size_t(at)].second;
                    b[5 + c / 2] = quint8(code << (4 * (c & 1)));
                }
            }
    }
};

void makeFrame(quint8* f, std::mt19937& rng, quint8 counter, const std::array<quint8, 8>& tunnel) {
    const bool data = rng() % 8 == 0;
    f[0] = 0xFC;
    f[1] = data ? 0x01 : 0x00;
    f[2] = counter;
    for (int i = 3; i < 15; ++i)
        f[i] = quint8(rng());
    if (!data)
        for (int i = 0; i < 8; ++i)
            f[3 + i] = tunnel[size_t(i)];
    f[15] = ltpiCrcNormal(f + 1, 14);
    if (rng() % 64 == 0)
        f[15] ^= 0x5A;
}

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(0x60E);
    quint8 rx[16], tx[16];
    quint8 counter = 0;
    const TunnelTrack track;
    size_t step = 0;
    while (w.size() < kWords) {
        makeFrame(rx, rng, counter, track.lane[1][step]);
        makeFrame(tx, rng, counter, track.lane[0][step]);
        step = (step + 1) % track.lane[0].size();
        ++counter;
        g_frames += 2;
        // Lane 1 in words 0-15, lane 0 in words 2-17, both idle in 18-19.
        for (int i = 0; i < 20; ++i) {
            w.push_back(0xC0000000u | kByteTicks);
            quint32 word = 0x80000000u;
            if (i < 16)
                word |= quint32(rx[i]) << 16 | (i == 0 ? 1u << 24 : 0);
            if (i >= 2 && i < 18)
                word |= 0x8000u | tx[i - 2] | (i == 2 ? 0x100u : 0);
            w.push_back(word);
        }
    }
    w.resize(kWords);
    return w;
}

// The word-stream base with the LTPI fields and nothing behind them.
class PlainPass final : public cPAFWData {
public:
    PlainPass() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&v1, 31, 1, 0, 0}, {&s1, 30, 1, 0, 0}, {&d1, 29, 1, 0, 0},    {&k1, 24, 1, 0, 0},
            {&b1, 23, 8, 0, 0}, {&v0, 15, 1, 0, 0}, {&s0, 14, 1, 0, 0},    {&d0, 13, 1, 0, 0},
            {&k0, 8, 1, 0, 0},  {&b0, 7, 8, 0, 0},  {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(v1 + s1 + d1 + k1 + b1 + v0 + s0 + d0 + k0 + b0); }
    void emitRecord() override {}
    int v1 = 0, s1 = 0, d1 = 0, k1 = 0, b1 = 0, v0 = 0, s0 = 0, d0 = 0, k0 = 0, b0 = 0;
    quint64 sum = 0;
};

double g_plainSeconds = 0;

void BM_LTPIStreamPlainPass(benchmark::State& state) {
    g_plainSeconds =
        streambench::runScan<PlainPass>(state, "LTPI words", stream(), kChunkWords, kLTPISampleRate);
}
BENCHMARK(BM_LTPIStreamPlainPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LTPIStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    ltpiCreateInstance(&instance, kLTPIProtocolCode);
    vQListRAM<PAReportRecord> list;
    streambench::runDecodeTimed(
        state, "LTPI words", src.size(),
        [&](double* seconds) {
            list.clear();
            instance.decoder->clearPending();
            instance.decoder->attachOutputs(&list, nullptr, nullptr, nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
                ltpiProcessData(&instance, w, bytes, phase);
            });
            *seconds = streambench::secondsSince(t0);
            return quint64(list.size());
        },
        g_plainSeconds, streambench::kScanGoal);
    std::printf("LTPI stream: %llu frames generated\n", (unsigned long long)g_frames);
}
BENCHMARK(BM_LTPIStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

// The frames with tunnel decoding off (0), Combined (1) and Separate (2),
// tunnel records into a secondary list: each iteration decodes the stream
// in the three modes in turn into the same two lists, after an untimed pass
// that touched their memory, so that every mode meets the same memory.
void BM_LTPIStreamTunnels(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    ltpiCreateInstance(&instance, kLTPIProtocolCode);
    LTPISettingsBlob& blob = static_cast<cLTPIParam*>(instance.param)->blob();
    blob.uartBaud = 115200;
    vQListRAM<PAReportRecord> list, second;
    const auto once = [&](int mode) {
        blob.tunnelDisplayMode = mode;
        list.clear();
        second.clear();
        instance.decoder->clearPending();
        instance.decoder->attachOutputs(&list, nullptr, nullptr, &second);
        const auto t0 = std::chrono::steady_clock::now();
        streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
            ltpiProcessData(&instance, w, bytes, phase);
        });
        return streambench::secondsSince(t0);
    };
    once(2);
    double seconds[3] = {0, 0, 0};
    quint64 tunnelRecords[3] = {0, 0, 0};
    for (auto _ : state)
        for (int mode = 0; mode < 3; ++mode) {
            seconds[mode] += once(mode);
            tunnelRecords[mode] = second.size();
        }
    const double n = double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()) * 3);
    const char* names[3] = {"off", "Combined", "Separate"};
    for (int mode = 0; mode < 3; ++mode) {
        const double rate = double(src.size()) / (seconds[mode] / n) / 1e6;
        std::printf("LTPI tunnels %s: %.1f M words/s, %llu tunnel records", names[mode], rate,
                    (unsigned long long)tunnelRecords[mode]);
        if (mode > 0) {
            const double ratio = seconds[0] / seconds[mode];
            state.counters[mode == 1 ? "x_off_combined" : "x_off_separate"] = ratio;
            std::printf(", %.2f of the rate with tunnels off; goal 0.50", ratio);
        }
        std::printf("\n");
    }
}
BENCHMARK(BM_LTPIStreamTunnels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
