// The PWM measurement from device words to chart points: a generated
// 100 M-word stream at 100 MHz of six PWMs on inputs 0-5 (periods of 200 to
// 1200 ticks, duties drifting), their direction lines on 6-7 toggling now
// and then, and an unmeasured clock on input 12 changing every 7 to 13 ticks
// (most words), fed through the PWM row in the read queue's 8 KiB chunks with
// a chart series per PWM, beside the word-stream base's plain scan of the
// same words with the PWM fields in the same run. Goal: at least half the
// scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr int kRate = 100000000;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(116);
    struct Line {
        quint64 next;
        quint32 period, high;
    };
    Line pwm[6];
    for (int k = 0; k < 6; ++k)
        pwm[k] = {quint64(17 * k), quint32(200 + 200 * k), quint32(50 + 30 * k)};
    quint64 clockNext = 3, dirNext = 50000;
    quint32 levels = 0;
    quint64 now = 0;
    while (w.size() < kWords) {
        quint64 t = std::min(clockNext, dirNext);
        for (const Line& l : pwm)
            t = std::min(t, l.next);
        quint32 next = levels;
        if (clockNext == t) {
            next ^= 1u << 12;
            clockNext += 7 + rng() % 7;
        }
        if (dirNext == t) {
            next ^= 1u << (6 + rng() % 2);
            dirNext += 20000 + rng() % 40000;
        }
        for (int k = 0; k < 6; ++k) {
            Line& l = pwm[k];
            if (l.next != t)
                continue;
            if (next >> k & 1) { // falling: the rest of the period
                next &= ~(1u << k);
                l.next += l.period - l.high;
                // The duty drifts within 10-90 %.
                l.high = quint32(qBound<int>(int(l.period / 10), int(l.high) + int(rng() % 21) - 10,
                                             int(l.period * 9 / 10)));
            } else {
                next |= 1u << k;
                l.next += l.high;
            }
        }
        quint64 delta = t - now;
        if (delta > 0xFFF) {
            w.push_back(0xC0000000u | quint32(delta));
            delta = 0;
        }
        w.push_back(0x80000000u | quint32(delta) << 16 | next);
        levels = next;
        now = t;
    }
    w.resize(kWords);
    return w;
}

// The base's scan with the PWM word fields, each word's fields summed.
class ScanDecoder final : public cPAFWData {
public:
    ScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {{&m_waveValue, 15, 16}, {&ticks, 27, 12}, {nullptr, 0, 0, 0, 0}};
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(m_waveValue + ticks); }
    void emitRecord() override {}
    int ticks = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_PWMStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "PWM words", stream(), kChunkWords, kRate);
}
BENCHMARK(BM_PWMStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PWMStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    pwmCreateInstance(&instance, kPWMProtocolCode);
    auto* p = static_cast<cPWMParam*>(instance.param);
    PWMSettingsBlob& s = p->blob();
    s.header.sampleRate = kRate;
    for (int k = 0; k < kPWMCount; ++k) {
        s.pwmEnable[k] = 1;
        s.pwmBitIndex[k][0] = quint8(k);
        s.dirEnable[k] = k % 2;
        s.pwmBitIndex[k][1] = quint8(6 + k % 2);
    }
    const std::vector<quint32>& src = stream();
    quint64 points = 0;
    streambench::runDecodeTimed(
        state, "PWM words", src.size(),
        [&](double* seconds) -> quint64 {
            // Fresh series per capture, as a new chart would have.
            std::vector<std::unique_ptr<GraphicTrace>> series;
            for (int k = 0; k < kPWMCount; ++k) {
                series.push_back(std::make_unique<GraphicTrace>(QStringLiteral("PWM #%1").arg(k + 1)));
                p->setSeries(k, series.back().get());
            }
            vQListRAM<PAReportRecord> list;
            pwmAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
                pwmProcessData(&instance, w, bytes, phase);
            });
            *seconds = streambench::secondsSince(t0);
            pwmAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
            points = 0;
            for (int k = 0; k < kPWMCount; ++k) {
                points += series[k]->total();
                p->setSeries(k, nullptr);
            }
            return points; // chart points in the records' place
        },
        g_scanSeconds, streambench::kScanGoal);
    state.counters["points"] = double(points);
}
BENCHMARK(BM_PWMStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(2);

} // namespace

BENCHMARK_MAIN();
