// USB PD rows of data objects: a generated stream of multi-object messages
// only (Source_Capabilities with 7 PDOs of every type, Requests, and
// Vendor_Defined Discover Identity and Discover Modes with their VDOs), a
// time word before every symbol word, fed through the USB PD row in the read
// queue's chunks into a record list, each data object's row carrying its raw
// data cell; beside appending as many bare records (time only) to the same
// kind of list in the same run. Goal: the object rows within 2x of the bare
// appends' time.
#include "StreamBenchHost.h"
#include "USBPDBenchWords.h"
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

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 4096);
    std::mt19937 rng(130);
    std::vector<int> s;
    std::vector<quint32> objects;
    auto nibbles = [&](quint32 v, int n) { usbpdbench::appendNibbles(s, v, n); };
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
        s.push_back(13);                                            // EOP
        usbpdbench::appendPacketWords(w, s, 2000 + (rng() & 1023)); // the gap and preamble first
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
    double warm = 0;
    // Untimed first: the list's memory.
    g_rows = streambench::decodeListOnce(src, kChunkWords, instance, usbPdProcessData, list, &warm);
    streambench::runDecodeTimed(
        state, "USB PD object words", src.size(),
        [&](double* seconds) {
            g_rows = streambench::decodeListOnce(src, kChunkWords, instance, usbPdProcessData, list, seconds);
            g_decodeSeconds = *seconds;
            return g_rows;
        },
        g_scanSeconds, streambench::kScanGoal);
}
BENCHMARK(BM_USBPDObjectRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_USBPDBareAppends(benchmark::State& state) {
    const quint64 n = g_rows ? g_rows : 5000000;
    const double perRun = streambench::runBareAppends(state, sharedList(), n);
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
