// USB PD rows of data objects: a generated stream of multi-object messages
// only (Source_Capabilities with 7 PDOs of every type, Requests, and
// Vendor_Defined Discover Identity and Discover Modes with their VDOs), a
// time word before every symbol word, fed through the USB PD row in the read
// queue's chunks into a record list, each data object's row carrying its raw
// data cell; beside appending as many bare records (time only) to the same
// kind of list in the same run. Goal: the object rows within 2x of the bare
// appends' time.
#include "StreamBenchHost.h"
#include "USBPDScanDecoder.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 60000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kSymbolTicks = 167; // 5 bits at 300 kbit/s, 10 MHz

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 4096);
    std::mt19937 rng(130);
    std::vector<int> s;
    std::vector<quint32> objects;
    auto nibbles = [&](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            s.push_back(USBPDSymbol::kData[(v >> (4 * i)) & 15]);
    };
    using namespace USBPDSymbol;
    while (w.size() < kWords) {
        s.clear();
        objects.clear();
        const bool cable = rng() % 4 == 0;
        s.insert(s.end(), {kSync1, kSync1, cable ? kSync3 : kSync1, cable ? kSync3 : kSync2});
        const int pick = int(rng() % 4);
        quint32 header = 0x0080 | (quint32(rng() & 7) << 9); // revision 3
        if (pick == 0) {
            header |= 0x01A1; // Source_Capabilities: fixed, battery, variable, APDOs
            for (quint32 top :
                 {0x00000000u, 0x00000000u, 0x40000000u, 0x80000000u, 0xC0000000u, 0xD0000000u, 0xE0000000u})
                objects.push_back(top | (rng() & 0x0FFFFFFF));
        } else if (pick == 1) {
            header |= 0x0002; // Request
            objects.push_back(quint32(1 + rng() % 7) << 28 | (rng() & 0x0FFFFFFF));
        } else if (pick == 2) {
            header |= 0x000F | (cable ? 0x100u : 0u); // Discover Identity ACK
            objects = {0xFF008041,     0x18000000 | quint32(rng() & 0xFFFF),
                       quint32(rng()), quint32(rng()),
                       quint32(rng()), quint32(rng())};
        } else {
            header |= 0x000F; // Discover Modes ACK
            objects = {0xFF018043, quint32(rng()), quint32(rng()), quint32(rng())};
        }
        nibbles(header | quint32(objects.size()) << 12, 4);
        for (quint32 o : objects)
            nibbles(o, 8);
        nibbles(rng(), 8);
        s.push_back(13);                                    // EOP
        w.push_back(0xC0000000u | (2000 + (rng() & 1023))); // the gap and preamble
        for (size_t i = 0; i < s.size(); ++i) {
            quint32 bits = USBPDWord::kSymbolValid | quint32(s[i]);
            if (i == 0)
                bits |= USBPDWord::kStart;
            if (i + 1 == s.size())
                bits |= USBPDWord::kEnd;
            w.push_back(0xC0000000u | kSymbolTicks);
            w.push_back(0x80000000u | bits);
        }
    }
    w.resize(kWords);
    return w;
}

// One record list for both sides, filled once untimed first: both then
// append into the memory the cleared list gave back.
vQListRAM<PAReportRecord>& sharedList() {
    static vQListRAM<PAReportRecord> list;
    return list;
}

quint64 g_rows = 0;
double g_decodeSeconds = 0;
double g_scanSeconds = 0;

void BM_USBPDObjectScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<USBPDScanDecoder>(state, "USB PD object words", stream(), kChunkWords, 10000000);
}
BENCHMARK(BM_USBPDObjectScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_USBPDObjectRows(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    usbPdCreateInstance(&instance, kUSBPDProtocolCode);
    static_cast<cUSB_PDParam*>(instance.param)->blob().decodeVdm = 1;
    vQListRAM<PAReportRecord>& list = sharedList();
    auto once = [&](double* seconds) {
        list.clear();
        protocolResetInstance(&instance);
        protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
            usbPdProcessData(&instance, w, bytes, phase);
        });
        *seconds = streambench::secondsSince(t0);
        protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
        return quint64(list.size());
    };
    double warm = 0;
    g_rows = once(&warm); // untimed: the list's memory
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        g_rows = once(&seconds);
        total += seconds;
    }
    g_decodeSeconds = total / double(state.iterations());
    state.counters["Mrows/s"] = double(g_rows) / g_decodeSeconds / 1e6;
    std::printf("USB PD object rows: %llu rows, %.2f M rows/s\n", (unsigned long long)g_rows,
                double(g_rows) / g_decodeSeconds / 1e6);
}
BENCHMARK(BM_USBPDObjectRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_USBPDBareAppends(benchmark::State& state) {
    const quint64 n = g_rows ? g_rows : 5000000;
    vQListRAM<PAReportRecord>& list = sharedList();
    double total = 0;
    for (auto _ : state) {
        list.clear();
        PAReportRecord r;
        r.kind = 15;
        const auto t0 = std::chrono::steady_clock::now();
        for (quint64 i = 0; i < n; ++i) {
            r.timestamp = i;
            list.append(&r);
        }
        total += streambench::secondsSince(t0);
        benchmark::DoNotOptimize(list.size());
    }
    const double perRun = total / double(state.iterations());
    state.counters["Mrows/s"] = double(n) / perRun / 1e6;
    std::printf("bare appends: %llu records, %.2f M records/s", (unsigned long long)n,
                double(n) / perRun / 1e6);
    if (g_decodeSeconds > 0)
        std::printf("; the decode takes %.2fx their time", g_decodeSeconds / perRun);
    // What the rows cost beyond reading their words.
    if (g_decodeSeconds > g_scanSeconds && g_scanSeconds > 0)
        std::printf(", beyond the plain word scan %.2fx (goal: at most 2)",
                    (g_decodeSeconds - g_scanSeconds) / perRun);
    std::printf("\n");
}
BENCHMARK(BM_USBPDBareAppends)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
