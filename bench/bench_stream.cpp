// Writing and reading a compressed capture-file stream against zlib alone at
// the same (default) level on the same bytes, in 10 MiB blocks. Stream
// benchmarks report x_zlib: their time over zlib's for the same bytes.
#include "engine/foundation/vQDataStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QBuffer>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// 64 MiB is not a whole number of 81920-byte runs: 819 full runs leave a last one of 16384 bytes,
// so the loops below must clamp their final step.
constexpr int kBytes = 64 << 20;
constexpr int kRun = 81920; // the loaders' read unit
constexpr int kBlock = vQDataStream::kBlockLimit;
using Clock = std::chrono::steady_clock;

// Capture-like bytes: 10-byte records of rising timestamps and slow values.
const QByteArray& captureBytes() {
    static const QByteArray data = [] {
        QByteArray d(kBytes, '\0');
        unsigned long long t = 0;
        unsigned x = 12345;
        // Only whole records are written: 6,710,886 of them fill 67,108,860 bytes, and the last 4
        // bytes stay zero from the constructor.
        for (int at = 0; at + 10 <= kBytes; at += 10) {
            x = x * 1103515245u + 12345u;
            // The top byte of x adds 0 to 255, so each step is 1000 to 1255 and the timestamps
            // strictly rise.
            t += 1000 + (x >> 24);
            std::memcpy(d.data() + at, &t, 8);
            // The base value steps once per 97 records, while the top two bits of x disturb its
            // lowest two bits; the cast wraps it past 65535 near the end.
            const unsigned short v = static_cast<unsigned short>((at / 970) ^ (x >> 30));
            std::memcpy(d.data() + at + 8, &v, 2);
        }
        return d;
    }();
    return data;
}

QByteArray writeStream(const QByteArray& src) {
    QByteArray out;
    QBuffer dev(&out);
    dev.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the stream while its device is still open and before the bytes
        // are returned.
        vQDataStream s(&dev);
        s.setCompressed(true);
        for (int at = 0; at < src.size(); at += kRun)
            s.writeRawData(src.constData() + at, std::min(kRun, src.size() - at));
    }
    return out;
}

struct Zlib {
    double compressSecs = 0, uncompressSecs = 0;
};

// One block of the bytes from `at`, compressed by zlib alone.
std::vector<unsigned char> zlibBlock(const QByteArray& src, int at) {
    const uLong n = uLong(std::min(kBlock, src.size() - at));
    // compressBound gives zlib's worst case, so even incompressible input fits; len goes in as the
    // capacity and comes back as the packed size.
    std::vector<unsigned char> out(compressBound(n));
    uLongf len = uLongf(out.size());
    compress2(out.data(), &len, reinterpret_cast<const Bytef*>(src.constData() + at), n,
              Z_DEFAULT_COMPRESSION);
    out.resize(len);
    return out;
}

// zlib alone on the same bytes, best of three.
const Zlib& zlibTimes() {
    static const Zlib z = [] {
        const QByteArray& src = captureBytes();
        // Starting at 1e30 lets the first pass win both minimums.
        Zlib r{1e30, 1e30};
        std::vector<std::vector<unsigned char>> packed;
        for (int k = 0; k < 3; ++k) {
            // Freeing the previous pass's blocks happens before the clock starts; allocating the
            // new ones is part of the compression time.
            packed.clear();
            auto t0 = Clock::now();
            for (int at = 0; at < src.size(); at += kBlock)
                packed.push_back(zlibBlock(src, at));
            r.compressSecs =
                std::min(r.compressSecs, std::chrono::duration<double>(Clock::now() - t0).count());
            // Allocated and zero-filled before the clock restarts, so that only uncompress is
            // timed.
            std::vector<unsigned char> plain(size_t(kBlock) + 16);
            t0 = Clock::now();
            for (const auto& p : packed) {
                // uncompress overwrites len with the size it produced, so the full capacity is set
                // again for each block.
                uLongf len = uLongf(plain.size());
                uncompress(plain.data(), &len, p.data(), uLong(p.size()));
                benchmark::DoNotOptimize(plain.data());
            }
            r.uncompressSecs =
                std::min(r.uncompressSecs, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        return r;
    }();
    return z;
}

// The body must handle kBytes per call, since both the throughput and x_zlib assume it. For
// example, 10 iterations in 20 s against a zlib time of 1.6 s give 2 / 1.6 = 1.25. A zlibSecs of 0
// leaves the counter out.
template <typename Body> void measure(benchmark::State& state, double zlibSecs, Body body) {
    const auto t0 = Clock::now();
    for (auto _ : state)
        body();
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
    if (zlibSecs > 0 && state.iterations() > 0)
        state.counters["x_zlib"] = secs / double(state.iterations()) / zlibSecs;
}

void BM_ZlibCompress(benchmark::State& state) {
    // Fetched before measure starts its clock, because the first call runs all three zlib passes.
    const Zlib& z = zlibTimes();
    measure(state, z.compressSecs, [&] {
        const QByteArray& src = captureBytes();
        for (int at = 0; at < src.size(); at += kBlock) {
            const std::vector<unsigned char> out = zlibBlock(src, at);
            benchmark::DoNotOptimize(out.data());
        }
    });
}
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);

void BM_StreamWrite(benchmark::State& state) {
    const Zlib& z = zlibTimes();
    const QByteArray& src = captureBytes();
    QByteArray out;
    measure(state, z.compressSecs, [&] {
        out = writeStream(src);
        benchmark::DoNotOptimize(out.data());
    });
    // Packed size over raw size, taken from the last iteration's output; smaller means better
    // compression.
    state.counters["ratio"] = double(out.size()) / kBytes;
}
BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);

void BM_StreamRead(benchmark::State& state) {
    const Zlib& z = zlibTimes();
    QByteArray file = writeStream(captureBytes());
    std::vector<char> run(kRun);
    measure(state, z.uncompressSecs, [&] {
        // A new buffer and stream in each iteration start reading at the first byte again.
        QBuffer dev(&file);
        dev.open(QIODevice::ReadOnly);
        vQDataStream s(&dev);
        s.setCompressed(true);
        qint64 total = 0;
        for (int got; (got = s.readRawData(run.data(), kRun)) > 0;)
            total += got;
        // The read loop ends on zero and on a negative result alike, so the total is what tells a
        // complete read from a failed one.
        if (total != kBytes)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(run.data());
    });
}
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);

// Small values, as headers and settings blocks write them.
void BM_StreamWriteValues(benchmark::State& state) {
    // 2^20 four-byte values make 4 MiB per iteration, not kBytes, so this benchmark sets its own
    // counters instead of using measure.
    constexpr int n = 1 << 20;
    for (auto _ : state) {
        QByteArray out;
        QBuffer dev(&out);
        dev.open(QIODevice::WriteOnly);
        vQDataStream s(&dev);
        s.setCompressed(true);
        for (int i = 0; i < n; ++i)
            s.writeInt32(i);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetBytesProcessed(int64_t(state.iterations()) * n * 4);
}
BENCHMARK(BM_StreamWriteValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
