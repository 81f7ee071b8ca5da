// The USB PD stream decoder from device words to report rows: a generated
// 100 M-word stream (a time word before every symbol word; GoodCRCs,
// capabilities with 2 to 7 PDOs, requests and extended messages on SOP and
// SOP', some with error codes), fed through the USB PD row in the read
// queue's 8 KiB chunks into a record list, beside the word-stream base's
// plain scan of the same words with the USB PD fields in the same run.
// Goal: at least half the scan's rate.
// The record filter's test over 10^6 of the decoded records, run by run as the
// hide worker asks, beside a plain read of the cells it reads. Goal: within
// twice the read's time.
#include "StreamBenchHost.h"
#include "USBPDBenchWords.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 4096);
    std::mt19937 rng(124);
    std::vector<int> s;
    auto nibbles = [&](quint32 v, int n) { usbpdbench::appendNibbles(s, v, n); };
    using namespace USBPDSymbol;
    while (w.size() < kWords) {
        s.clear();
        const bool prime = rng() % 8 == 0;
        s.insert(s.end(), {kSync1, kSync1, prime ? kSync3 : kSync1, prime ? kSync3 : kSync2});
        const int pick = int(rng() % 8);
        quint32 header = 0x0080 | (quint32(rng() & 7) << 9);
        int objects = 0;
        if (pick < 4) {
            header |= 0x0001; // GoodCRC
        } else if (pick < 6) {
            objects = 2 + int(rng() % 6);
            header |= 0x01A1 | quint32(objects) << 12; // Source_Capabilities
        } else if (pick == 6) {
            objects = 1;
            header |= 0x0002 | 1u << 12; // Request
        } else {
            header |= 0x8002 | 2u << 12; // extended Status
        }
        nibbles(header, 4);
        if (header & 0x8000) {
            nibbles(0x8006, 4);
            for (int i = 0; i < 6; ++i)
                nibbles(rng() & 0xFF, 2);
        }
        for (int i = 0; i < objects; ++i)
            nibbles(i == 0 && objects == 1 ? 0x1304B12C : quint32(rng()), 8);
        nibbles(rng(), 8);
        s.push_back(13); // EOP
        const quint32 error = rng() % 64 == 0 ? 3u : 0u;
        usbpdbench::appendPacketWords(w, s, 2000 + (rng() & 1023), error); // the gap and preamble first
    }
    w.resize(kWords);
    return w;
}

double g_scanSeconds = 0;

void BM_USBPDStreamScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<USBPDScanDecoder>(state, "USB PD words", stream(), kChunkWords, 10000000);
}
BENCHMARK(BM_USBPDStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_USBPDStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    usbPdCreateInstance(&instance, kUSBPDProtocolCode);
    streambench::runDecode(state, "USB PD words", stream(), kChunkWords, instance, usbPdProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
BENCHMARK(BM_USBPDStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

constexpr quint64 kFilterRecords = 1000000;

struct FilterSetup {
    PAProtocolInstance instance;
    vQListRAM<PAReportRecord> list;
    cUSB_PDFilter* filter = nullptr;

    FilterSetup() {
        usbPdCreateInstance(&instance, kUSBPDProtocolCode);
        streambench::decodePrefix(stream(), kChunkWords, instance, usbPdProcessData, list, kFilterRecords);
        filter = static_cast<cUSB_PDFilter*>(instance.filter);
        USBPDFilterBlob& f = filter->blob();
        for (qint32& slot : f.messageCodes)
            slot = -1;
        for (qint32& slot : f.sopKinds)
            slot = -1;
        f.header.enable = 1;
        f.messageRule = 1;
        f.messageCodes[0] = kUSBPDDataBase + 1;    // Source_Capabilities, with its continuation rows
        f.messageCodes[1] = kUSBPDControlBase + 1; // GoodCRC
        f.sopRule = 1;
        f.sopKinds[0] = 1; // SOP'
    }
};

FilterSetup& filterSetup() {
    static FilterSetup* s = new FilterSetup;
    return *s;
}

double g_readSeconds = 0;

void BM_USBPDPlainRead(benchmark::State& state) {
    const FilterSetup& s = filterSetup();
    g_readSeconds = streambench::runRecordPass(state, "USB PD records, plain read", kFilterRecords, [&] {
        return streambench::walkRuns(s.list, kFilterRecords, [](const PAReportRecord& record, quint64) {
            QByteArray keep;
            int sequence = 0;
            const char* text = record.cells.textOf(kUSBPDCellSequence, &sequence, &keep);
            const int code =
                record.cells.isNull(kUSBPDCellMessage) ? 0 : record.cells.toInt(kUSBPDCellMessage);
            return (sequence ? text[0] : 0) + code;
        });
    });
}
BENCHMARK(BM_USBPDPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_USBPDFilterMatch(benchmark::State& state) {
    const FilterSetup& s = filterSetup();
    streambench::runRecordPass(
        state, "USB PD records, filter", kFilterRecords,
        [&] {
            return streambench::walkRuns(s.list, kFilterRecords, [&](const PAReportRecord& r, quint64 row) {
                return int(s.filter->matchListedRow(r, row, 0));
            });
        },
        g_readSeconds, 2);
}
BENCHMARK(BM_USBPDFilterMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
