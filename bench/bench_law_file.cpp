// Saving and loading the LAW block of a large capture (default 100 million
// samples of 16 channels; LAW_BENCH_SAMPLES sets another count) through the
// compressing stream into a file, beside zlib alone at the same (default)
// level on the same bytes in the same blocks, and a memcpy of them.
// Throughput is in MB of sample bytes (8-byte timestamp + 2-byte value);
// x_zlib is the LAW operation's time over zlib's for the same bytes.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/LawFile.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/common/ViewKit.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 2;
constexpr int kBlock = vQDataStream::kBlockLimit;

qint64 sampleCount() {
    const qint64 n = qEnvironmentVariableIntValue("LAW_BENCH_SAMPLES");
    return n > 0 ? n : 100000000;
}

struct Bench {
    std::unique_ptr<WaveformArea> source, target;
    qint64 samples = 0;
    QByteArray raw; // the sample section's bytes as the stream carries them
    QTemporaryDir dir;
    QString file;
    std::vector<std::vector<unsigned char>> zblocks;
};

Bench* g_made = nullptr;

Bench& bench() {
    static Bench* b = g_made = [] {
        auto* b = new Bench;
        b->samples = sampleCount();
        b->file = b->dir.path() + "/law.bin";
        b->source = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        b->target = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        cSampleStore* s = b->source->sampleStore();
        s->recordWidth = kWidth;
        s->channelBits = 16;
        b->raw.resize(int(qMin<qint64>(b->samples * (8 + kWidth), INT_MAX - 64)));
        const qint64 n = b->raw.size() / (8 + kWidth);
        b->samples = n;
        auto* ts = reinterpret_cast<quint64*>(b->raw.data());
        auto* vals = reinterpret_cast<quint16*>(b->raw.data() + n * 8);
        // A counter on the upper byte, a serial line and a clock on the lower.
        quint64 t = 0;
        quint32 x = 12345;
        for (qint64 i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            t += 5000 * (1 + (x >> 29));
            ts[i] = t;
            vals[i] = quint16(((i / 97) & 0xff) << 8 | (i & 1) | ((x >> 31) << 1) | ((i / 13 & 3) << 2));
        }
        for (qint64 i = 0; i < n; i += 1 << 20) {
            const int m = int(qMin<qint64>(1 << 20, n - i));
            s->timestamps->appendMany(reinterpret_cast<const unsigned long long*>(ts + i), m);
            s->values->appendMany(reinterpret_cast<const unsigned char*>(vals + i), m * kWidth);
        }
        s->lastTimestamp = ts[n - 1];
        s->finishAndMap();

        return b;
    }();
    return *b;
}

// zlib alone on the same bytes, in blocks of the stream's size, timed right
// after the LAW operation so that both see the same machine load.
double zlibCompressSecs() {
    Bench& b = bench();
    b.zblocks.clear();
    const auto t0 = Clock::now();
    for (int at = 0; at < b.raw.size(); at += kBlock) {
        const uLong len = uLong(qMin(kBlock, b.raw.size() - at));
        std::vector<unsigned char> out(compressBound(len));
        uLongf outLen = uLongf(out.size());
        compress2(out.data(), &outLen, reinterpret_cast<const Bytef*>(b.raw.constData() + at), len,
                  Z_DEFAULT_COMPRESSION);
        out.resize(outLen);
        b.zblocks.push_back(std::move(out));
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double zlibUncompressSecs() {
    Bench& b = bench();
    if (b.zblocks.empty())
        zlibCompressSecs();
    std::vector<unsigned char> back(kBlock);
    const auto t0 = Clock::now();
    for (const auto& z : b.zblocks) {
        uLongf outLen = kBlock;
        uncompress(back.data(), &outLen, z.data(), uLong(z.size()));
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void report(benchmark::State& state, double secs, double zlibSecs, const char* what) {
    Bench& b = bench();
    const double mb = double(b.raw.size()) / 1e6;
    state.SetBytesProcessed(qint64(state.iterations()) * b.raw.size());
    state.counters["MBps"] = mb / secs;
    state.counters["zlib_MBps"] = mb / zlibSecs;
    state.counters["x_zlib"] = secs / zlibSecs;
    std::fprintf(stderr, "%s: %lld samples, %.1f MB/s, zlib %.1f MB/s, ratio %.2f\n", what,
                 static_cast<long long>(b.samples), mb / secs, mb / zlibSecs, secs / zlibSecs);
}

void BM_LawSave(benchmark::State& state) {
    Bench& b = bench();
    double secs = 0;
    for (auto _ : state) {
        QFile f(b.file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const auto t0 = Clock::now();
        {
            vQDataStream s(&f);
            s.setCompressed(true);
            QString error;
            if (!lawSave(b.source.get(), &s, LawSaveOptions{}, &error))
                state.SkipWithError(error.toUtf8().constData());
        }
        f.close();
        secs += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, secs / double(state.iterations()), zlibCompressSecs(), "save");
}
BENCHMARK(BM_LawSave)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LawLoad(benchmark::State& state) {
    Bench& b = bench();
    double secs = 0;
    for (auto _ : state) {
        QFile f(b.file);
        f.open(QIODevice::ReadOnly);
        const auto t0 = Clock::now();
        {
            vQDataStream s(&f);
            s.setCompressed(true);
            bool stop = false;
            QString error;
            if (!lawLoad(b.target.get(), &s, nullptr, &stop, &error))
                state.SkipWithError(error.toUtf8().constData());
        }
        secs += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    if (b.target->sampleStore()->sampleCount() != quint64(b.samples))
        state.SkipWithError("the load lost samples");
    report(state, secs / double(state.iterations()), zlibUncompressSecs(), "load");
}
BENCHMARK(BM_LawLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpySameBytes(benchmark::State& state) {
    Bench& b = bench();
    std::vector<char> dst(size_t(b.raw.size()));
    for (auto _ : state) {
        std::memcpy(dst.data(), b.raw.constData(), dst.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * b.raw.size());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The bench's views are never destroyed (they outlive nothing they need),
    // but its folder with the saved file of some 350 MB goes.
    if (g_made)
        g_made->dir.remove();
    return 0;
}
