// The display plug-ins' field texts: walks of 10^5 EDID blocks (DDC reads
// of 128 bytes with their acknowledges, through the EDID and HDCP
// interpreter) and DPCD descriptions of 10^6 bytes (native AUX bytes of the
// registers 00000h-002FFh), each beside writing the same bytes as plain hex
// report rows of 16 bytes through the same report writer and sink in the same
// run. Rates are input bytes per second; the ratio is the walk's rate over
// the hex rows' (below 1 is slower). Goal: within 5x of the hex rows.
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/dpaux/DpcdDescription.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Must stay a multiple of kEdidStreamBlocks: the walk and its hex rows both run 100000 / 1000 =
// 100 passes over one stream, while the rates count kEdidBlocks * 128 = 12.8 million input bytes
// per iteration. A remainder would be counted but never processed.
constexpr int kEdidBlocks = 100000;
constexpr int kEdidStreamBlocks = 1000; // one stream, walked kEdidBlocks / kEdidStreamBlocks times
constexpr int kDpcdBytes = 1000000;
// Only printed beside the measured ratio; missing it does not fail the run.
constexpr double kDisplayGoal = 1.0 / 5.0;

// The host's side of the report: it takes every line and keeps its length.
uint64_t g_reportBytes = 0;
int32_t countReportText(const char*, uint32_t length) {
    // Adds up over all iterations of one benchmark. Each benchmark sets it to zero before its
    // loop, and report() divides it by the iteration count.
    g_reportBytes += length;
    return 1;
}

// A fresh report for each iteration, built before the clock is read, so opening it and writing the
// header stay out of the measured seconds. The writer is opened on the address of ctx in the same
// object, so use it in place and do not copy it. ctx is declared first and therefore outlives the
// writer.
struct DisplayReport {
    DecodeDataSetting ctx;
    paReportWriter writer;
    DisplayReport() {
        std::memset(&ctx, 0, sizeof ctx);
        ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
        ctx.reportTextCallback = countReportText;
        std::strcpy(ctx.reportName, "DISPLAYBENCH");
        writer.open(&ctx, 1000, false);
        // Six columns, 0 to 5; hexRows() puts its text into the last one.
        for (int c = 0; c < 6; ++c)
            writer.setColumnName(c, "c");
        writer.writeHeader();
    }
};

// Codes and positions run in parallel, three entries to an item. The interpreter gets raw pointers
// into them, so they must not grow once edidStream() has returned.
struct EdidStream {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    std::vector<uint8_t> bytes; // the blocks' bytes, for the hex rows
};

const EdidStream& edidStream() {
    static EdidStream s;
    // A filled vector marks the stream as built. The benchmarks call this before their loops, so
    // building it is not timed.
    if (!s.codes.empty())
        return s;
    int64_t t = 0;
    auto item = [&](uint32_t kind, uint32_t value) {
        // One item becomes kind, 0, value, all three at the same position; the next item lies 10
        // further on. A block takes 6 + 2 * 128 + 1 = 263 items, which makes 789 codes.
        for (uint32_t v : {kind, 0u, value}) {
            s.codes.push_back(v);
            s.positions.push_back(t);
        }
        t += 10;
    };
    // Template for every block; bytes 12, 16 and 127 are overwritten in each copy.
    static const uint8_t kBlock[128] = {
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x04, 0x43, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12,
        0x0C, 0x1E, 0x01, 0x04, 0xA5, 0x34, 0x1D, 0x78, 0x0A, 0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26,
        0x0F, 0x50, 0x54, 0x21, 0x08, 0x00, 0xD1, 0xC0, 0x81, 0x80, 0x45, 0x40, 0x01, 0x01, 0x01, 0x01,
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C,
        0x45, 0x00, 0x09, 0x25, 0x21, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x54, 0x65, 0x73,
        0x74, 0x20, 0x4D, 0x6F, 0x6E, 0x69, 0x74, 0x6F, 0x72, 0x0A, 0x00, 0x00, 0x00, 0xFD, 0x00, 0x32,
        0x4B, 0x1E, 0x50, 0x0F, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0xFF,
        0x00, 0x53, 0x4E, 0x31, 0x32, 0x33, 0x34, 0x35, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00};
    for (int b = 0; b < kEdidStreamBlocks; ++b) {
        uint8_t block[128];
        std::memcpy(block, kBlock, sizeof block);
        // The low byte of b repeats after 256 blocks and the other value after 53, so the pair
        // repeats only after 13568 and all 1000 blocks differ.
        block[12] = uint8_t(b); // serial and week differ from block to block
        block[16] = uint8_t(1 + b % 53);
        unsigned sum = 0;
        for (int i = 0; i < 127; ++i)
            sum += block[i];
        // Makes the 128 bytes add up to 0 modulo 256, as an EDID checksum requires. For a sum of
        // 0x1234 the byte is 0xCC, since 0x34 + 0xCC = 0x100. It has to come after the changes to
        // bytes 12 and 16.
        block[127] = uint8_t(-int(sum));
        // A write to 0xA0 sets the offset to 0, then a second start with 0xA1 reads from there.
        item(edid::kDdcStart, 0xA0);
        item(edid::kDdcAck, 0);
        item(edid::kDdcData, 0);
        item(edid::kDdcAck, 0);
        item(edid::kDdcStart, 0xA1);
        item(edid::kDdcAck, 0);
        for (int i = 0; i < 128; ++i) {
            item(edid::kDdcData, block[i]);
            // The reader leaves the last byte unacknowledged, which ends an I2C read.
            item(edid::kDdcAck, i == 127 ? 1 : 0);
        }
        item(edid::kDdcStop, 0);
        s.bytes.insert(s.bytes.end(), block, block + 128);
    }
    return s;
}

const std::vector<uint8_t>& dpcdValues() {
    static std::vector<uint8_t> v;
    if (v.empty())
        for (int i = 0; i < kDpcdBytes; ++i)
            v.push_back(uint8_t(i * 37));
    return v;
}
uint32_t dpcdAddress(int i) {
    // 0x300 is three times the 256-byte period of dpcdValues(), so a register gets the same value
    // on every pass.
    return uint32_t(i % 0x300);
}

// The bytes as report rows of 16 "%02X" separated by blanks, one cell a row.
void hexRows(paReportWriter& w, const uint8_t* bytes, size_t n, int64_t timeStep) {
    static const char kHex[] = "0123456789ABCDEF";
    char text[16 * 3];
    for (size_t at = 0; at < n; at += 16) {
        // The last row may be short. k is at least 1 here, because the loop stops at n.
        const size_t k = n - at < 16 ? n - at : 16;
        for (size_t i = 0; i < k; ++i) {
            text[3 * i] = kHex[bytes[at + i] >> 4];
            text[3 * i + 1] = kHex[bytes[at + i] & 15];
            text[3 * i + 2] = ' ';
        }
        // Replaces the last blank with the terminator: 16 bytes fill text exactly, ending at index
        // 47, and 3 bytes end at index 8.
        text[3 * k - 1] = '\0';
        w.setTime(int64_t(at) * timeStep);
        w.setCell(5, text);
        w.writeRow();
    }
}

// Zero until the hex row benchmark has run; report() then leaves the ratio out, for example when a
// filter skips the baseline.
double g_edidHexRate = 0, g_dpcdHexRate = 0;

void report(benchmark::State& state, const char* what, double bytes, double seconds, double baseline,
            bool isBaseline) {
    // Uses the seconds taken inside the loop, without the report's setup. The library's own bytes
    // per second, from SetBytesProcessed, divides by the whole loop time. At 40 MB/s against 100
    // MB/s for the hex rows, the ratio is 0.400 and the time 2.5x.
    const double rate = bytes / seconds;
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["MB/s"] = rate / 1e6;
    state.counters["report_MB"] = double(g_reportBytes) / 1e6 / double(state.iterations());
    std::printf("%s: %.1f MB/s of input, %.1f MB of report text", what, rate / 1e6,
                double(g_reportBytes) / 1e6 / double(state.iterations()));
    if (!isBaseline && baseline > 0) {
        state.counters["x_hex_rows"] = rate / baseline;
        std::printf(", %.3f of the hex rows' rate (%.1fx their time); goal at least %.2f", rate / baseline,
                    baseline / rate, kDisplayGoal);
    }
    std::printf("\n");
}

void BM_EdidHexRows(benchmark::State& state) {
    const EdidStream& s = edidStream();
    double seconds = 0;
    g_reportBytes = 0;
    for (auto _ : state) {
        DisplayReport r;
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kEdidBlocks / kEdidStreamBlocks; ++k)
            hexRows(r.writer, s.bytes.data(), s.bytes.size(), 10);
        // Finishing is timed here and in the other three benchmarks, so the compared rates cover
        // the same work.
        r.writer.finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double bytes = double(kEdidBlocks) * 128 * double(state.iterations());
    g_edidHexRate = bytes / seconds;
    report(state, "EDID bytes as hex rows", bytes, seconds, 0, true);
}

void BM_EdidWalk(benchmark::State& state) {
    const EdidStream& s = edidStream();
    const edid::DdcItems items{s.codes.data(), s.positions.data(), int64_t(s.codes.size())};
    edid::EdidInterpreter interpreter;
    double seconds = 0;
    g_reportBytes = 0;
    int rows = 0;
    for (auto _ : state) {
        DisplayReport r;
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kEdidBlocks / kEdidStreamBlocks; ++k)
            rows = interpreter.walkStream(items, items.count, r.writer, edid::EdidColumns(), &r.ctx);
        r.writer.finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // rows holds the result of the last pass alone, so it is divided by the blocks of one stream,
    // not by kEdidBlocks.
    state.counters["rows_per_block"] = double(rows) / kEdidStreamBlocks;
    report(state, "EDID walk", double(kEdidBlocks) * 128 * double(state.iterations()), seconds, g_edidHexRate,
           false);
}

void BM_DpcdHexRows(benchmark::State& state) {
    const std::vector<uint8_t>& v = dpcdValues();
    double seconds = 0;
    g_reportBytes = 0;
    for (auto _ : state) {
        DisplayReport r;
        const auto t0 = std::chrono::steady_clock::now();
        hexRows(r.writer, v.data(), v.size(), 1);
        r.writer.finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double bytes = double(kDpcdBytes) * double(state.iterations());
    g_dpcdHexRate = bytes / seconds;
    report(state, "DPCD bytes as hex rows", bytes, seconds, 0, true);
}

void BM_DpcdDescription(benchmark::State& state) {
    const std::vector<uint8_t>& v = dpcdValues();
    dpaux::DpcdDescription description;
    description.select(64, 0, 1);
    double seconds = 0;
    g_reportBytes = 0;
    for (auto _ : state) {
        DisplayReport r;
        // The description outlives the writers, so it is started again for each new report, before
        // the clock.
        description.startReport();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kDpcdBytes; ++i)
            description.describeByte(r.writer, dpcdAddress(i), v[size_t(i)], i);
        r.writer.finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, "DPCD description", double(kDpcdBytes) * double(state.iterations()), seconds, g_dpcdHexRate,
           false);
}

// Each baseline first, so that the walk after it prints its ratio.
BENCHMARK(BM_EdidHexRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// The fixed count spares the library its trial runs, which would each print a result line and
// replace the stored baseline rate.
BENCHMARK(BM_EdidWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DpcdHexRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DpcdDescription)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
