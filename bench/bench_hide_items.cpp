// Hiding items: the filter model's worker over 10 M I2C records with the I2C
// address filter on (the filter hides address 0x50), in records per second.
// Baselines in the same run: the protocol's record test called in a plain
// loop on one thread, by row and on records read in runs (what the worker
// adds is the difference), and a plain scan of the same records' address
// cells.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include <cstring>
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Each list in this file gets this many records, and the loops use it as their bound instead of
// asking the list for its size, so a setup that appended fewer would send them past the end.
constexpr int kRecords = 10000000;

// One filled list shared by the I2C cases: the worker reaches it through model, the by-row test
// through instance, and the run test through filter. Because the records and the filter settings
// are the same for all of them, their accepted counters can be compared with each other.
struct Setup {
    PAProtocolInstance instance;
    PADataModel* model = nullptr;
    cI2CFilter* filter = nullptr;

    // The order matters: the protocol is registered before it is selected, and selecting it comes
    // before the model is built on the instance and before instance.filter is cast.
    Setup() {
        registerI2COps();
        instance.selectProtocol(100);
        model = new PADataModel(&instance);
        PARecordList* list = model->recordList();
        const quint8 data[2] = {0x10, 0x48};
        const quint8 nacks[2] = {0, 1};
        for (int i = 0; i < kRecords; ++i) {
            I2CRecordFields f;
            f.time = quint64(i) * 2500000;
            f.kind = i & 1 ? 2 : 3;
            f.status = 0;
            // The address cycles through 0x48 to 0x57 every 16 records. It is 0x50 where i & 15 is
            // 8, so i = 8, 24, 40 and so on: 625,000 of the 10,000,000 records carry the filtered
            // address, all of them with an even i and so with kind 3.
            f.address = 0x48 + (i & 15);
            f.rw = i & 1 ? 2 : 3;
            f.data = data;
            f.nacks = nacks;
            f.dataCount = 2;
            f.ascii = ".H";
            f.asciiLength = 2;
            PAReportRecord r;
            buildI2CRecord(f, r);
            list->append(&r);
        }
        // The same mutex and the same list go in for both pairs of arguments, so the decoder works
        // on the list that the model owns.
        instance.decoder->setRecordLists(model->mutex(), model->mutex(), list, list);
        // The downcast holds only because the I2C protocol was selected above; with another code,
        // blob() would be called on the wrong type.
        filter = static_cast<cI2CFilter*>(instance.filter);
        I2CFilterBlob& b = filter->blob();
        b.header.enable = 1;
        b.address7On = 1;
        b.address7 = 0x50;
    }
    // The destructor body runs before the members are destroyed, so the model goes while the
    // instance it was given a pointer to still exists.
    ~Setup() { delete model; }
};

// A plain pointer rather than a function-local static, so that main can delete the setup while the
// QApplication is still alive.
Setup* g_setup = nullptr;
// Builds the setup on first use. The callers ask for it before their timing loop, so filling the
// list is not measured, and a run that selects none of the I2C cases never pays for it.
Setup& setup() {
    if (!g_setup)
        g_setup = new Setup;
    return *g_setup;
}

// Each iteration makes a new filter model over the shared source, starts the filter and waits
// until the worker has gone through the whole list. Making the model and attaching it to the
// source are part of the measured time.
void BM_HideItemsWorker(benchmark::State& state) {
    Setup& s = setup();
    int accepted = 0;
    for (auto _ : state) {
        PAFilterModel filter;
        filter.setSourceModel(s.model);
        filter.resetFilterModel(s.model->recordList());
        filter.applyFilter();
        // The filter works in the background, so this thread polls its progress. The wait ends
        // only when the examined count reaches kRecords, and the sleep makes the measured end up
        // to about 200 microseconds late, or more if the system wakes the thread late.
        while (filter.hideRowsExamined() < kRecords)
            QThread::usleep(200);
        // Read while the filter is still applied, before clearFilter below.
        accepted = filter.acceptedCount();
        // Taking the filter off again is not part of hiding items, so the clock stands still for
        // it.
        state.PauseTiming();
        filter.clearFilter();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["accepted"] = accepted;
}
// Real time is needed here: the measured thread mostly sleeps while the worker runs, so its own
// CPU time would say little about the work.
BENCHMARK(BM_HideItemsWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: the protocol's record test over the list in a plain loop.
void BM_MatchRecordLoop(benchmark::State& state) {
    Setup& s = setup();
    int accepted = 0;
    for (auto _ : state) {
        // Row 0 is counted as accepted without a test and the loop starts at row 1, so 9,999,999
        // tests are made. Row 0 has address 0x48, not the filtered one. The sum is a count as long
        // as the test returns 0 or 1.
        accepted = 1;
        for (int r = 1; r < kRecords; ++r)
            accepted += s.instance.matchRecord(r, 0);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_MatchRecordLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: the filter's test on records read in runs, in a plain loop (what
// the worker runs per record, without its locks and bookkeeping).
void BM_MatchListedLoop(benchmark::State& state) {
    Setup& s = setup();
    const PARecordList* list = s.model->recordList();
    int accepted = 0;
    for (auto _ : state) {
        // Starts at 1 for the same reason as the by-row loop, so that both report the same kind of
        // count.
        accepted = 1;
        for (quint64 r = 1; r < quint64(kRecords);) {
            quint64 n = 0;
            // constRun returns a pointer to consecutive records from r on and puts their number in
            // n. The outer loop then steps by n, so it relies on each run holding at least one
            // record.
            const PAReportRecord* run = list->constRun(r, &n);
            for (quint64 k = 0; k < n; ++k)
                accepted += s.filter->matchListed(run[k], 0);
            r += n;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_MatchListedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: a plain scan reading each record's address cell.
void BM_PlainAddressScan(benchmark::State& state) {
    Setup& s = setup();
    const PARecordList* list = s.model->recordList();
    for (auto _ : state) {
        qint64 sum = 0;
        for (quint64 r = 0; r < quint64(kRecords); ++r)
            sum += list->at(r)->cells.type(kI2CCellAddress);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainAddressScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The USB 1.1 (SOF and ACK hidden) and UART (Tx hidden) record tests over
// lists whose cell 0 holds the record type or line, beside a plain read of
// the same cell.
struct CellZeroSetup {
    PAProtocolInstance instance;
    PARecordList list;
    cProtocolFilter* filter = nullptr;

    // Cell 0 cycles through 0 to values - 1. The blob is untyped, so the caller must pass the blob
    // struct that belongs to the protocol code; the compiler can't check that the two match.
    CellZeroSetup(int code, int values, const void* blob) {
        // Both protocols are registered whichever one is selected, so the one constructor serves
        // either code.
        registerUSB11Ops();
        registerUARTOps();
        instance.selectProtocol(code);
        for (int i = 0; i < kRecords; ++i) {
            PAReportRecord r;
            r.cells.setInt(0, i % values);
            r.cells.setInt(1, i & 0x7F);
            list.append(&r);
        }
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        filter = instance.filter;
        filter->setFilter(blob, 0);
    }
};

CellZeroSetup& usbSetup() {
    static CellZeroSetup* s = [] {
        USB11FilterBlob b{};
        b.header.size = int(sizeof b);
        b.header.enable = 1;
        // With 11 values over 10,000,000 records, 0 and 6 each turn up 909,091 times in cell 0, so
        // 1,818,182 records carry one of these two values.
        b.hide[0] = b.hide[6] = 1;
        return new CellZeroSetup(kUSB11ProtocolCode, 11, &b);
    }();
    return *s;
}

CellZeroSetup& uartSetup() {
    static CellZeroSetup* s = [] {
        UARTFilterBlob b{};
        b.header.size = int(sizeof b);
        b.header.enable = 1;
        b.hiddenChannel = kUARTHideTx;
        // With two values cell 0 alternates between 0 and 1, which gives 5,000,000 records of
        // each.
        return new CellZeroSetup(kUARTProtocolCode, 2, &b);
    }();
    return *s;
}

// Unlike the I2C loops, this one starts at row 0 with a count of 0, so all the records are tested.
void cellZeroMatchLoop(benchmark::State& state, CellZeroSetup& s) {
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (quint64 r = 0; r < quint64(kRecords);) {
            quint64 n = 0;
            const PAReportRecord* run = s.list.constRun(r, &n);
            for (quint64 k = 0; k < n; ++k)
                accepted += s.filter->matchListed(run[k], 0);
            r += n;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["accepted"] = accepted;
}

void BM_USB11MatchListedLoop(benchmark::State& state) {
    cellZeroMatchLoop(state, usbSetup());
}
BENCHMARK(BM_USB11MatchListedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_UARTMatchListedLoop(benchmark::State& state) {
    cellZeroMatchLoop(state, uartSetup());
}
BENCHMARK(BM_UARTMatchListedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: a plain read of cell 0 of the same records, in the same runs.
void BM_PlainCellZeroRead(benchmark::State& state) {
    // Only the USB 1.1 list is read; it serves as the baseline for the UART case too, since both
    // lists are filled in the same way.
    CellZeroSetup& s = usbSetup();
    for (auto _ : state) {
        qint64 sum = 0;
        for (quint64 r = 0; r < quint64(kRecords);) {
            quint64 n = 0;
            const PAReportRecord* run = s.list.constRun(r, &n);
            for (quint64 k = 0; k < n; ++k)
                sum += run[k].cells.toInt(0);
            r += n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainCellZeroRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The MCTP packet filter (an I3C frame kind and command) and message filter
// (a message type) over records as the decoder writes them (texts and the
// typed values beside them), beside a plain read of the type cell.
struct MCTPSetup {
    // One instance with two lists: filter tests the packets and filter2 the messages, each with
    // its own conditions.
    PAProtocolInstance instance;
    PARecordList packets;
    PARecordList messages;

    MCTPSetup() {
        registerMCTPOps();
        instance.selectProtocol(kMCTPOverI3CCode);
        // The tables are read in step by i & 3, so an entry in one belongs with the same entry in
        // the others, and each of the four patterns occurs 2,500,000 times. ENTDAA sits on the
        // broadcast frame, while the direct frame carries GETPID.
        static const char* const kTypes[] = {"I3C (Broadcast)", "I3C (Direct)", "SPDM", "MCTP (I3C)"};
        static const char* const kCommands[] = {"ENTDAA (07)", "GETPID (8D)", "", ""};
        static const char* const kMessages[] = {"SPDM (05)", "PLDM (01)", "SPDM (05)  [SEQ!]",
                                                "Unknown (no SOM)"};
        static const int kFrameKinds[] = {3, 4, 25, 1};
        static const int kCodes[] = {0x07, 0x8D, -1, -1};
        static const int kMessageCodes[] = {5, 1, 5, -1};
        for (int i = 0; i < kRecords; ++i) {
            PAReportRecord p;
            p.cells.setLatin1(0, kTypes[i & 3], int(std::strlen(kTypes[i & 3])));
            // A packet without a command gets no text in cell 2 at all, but its typed command code
            // is still written below, as -1.
            if (*kCommands[i & 3])
                p.cells.setLatin1(2, kCommands[i & 3], int(std::strlen(kCommands[i & 3])));
            p.cells.setInt(MCTPPacketCell::kFrameKind, kFrameKinds[i & 3]);
            p.cells.setInt(MCTPPacketCell::kCommandCode, kCodes[i & 3]);
            packets.append(&p);
            PAReportRecord m;
            m.cells.setLatin1(0, kMessages[i & 3], int(std::strlen(kMessages[i & 3])));
            m.cells.setInt(MCTPMessageCell::kMsgTypeCode, kMessageCodes[i & 3]);
            messages.append(&m);
        }
        instance.attachOutputs(&packets, nullptr, nullptr, &messages);
        MCTPFilterBlob b{};
        b.header.size = kMCTPFilterBlobSize;
        b.header.enable = 1;
        b.showMode = 1;
        b.conditionCount = 2;
        // The packet list indexes are the same numbers as the frame kinds written above, 4 and 25.
        // The command index is one above the command code: 8 for ENTDAA, whose code is 0x07.
        b.listIndex[0] = 4; // I3C (Direct), ENTDAA
        b.commandIndex[0] = 8;
        b.listIndex[1] = 25; // SPDM
        instance.filter->setFilter(&b, 0);
        // The blob is used again for the message filter, so the header, showMode and
        // conditionCount carry over and the command index has to be cleared. The list indexes here
        // are one above the type codes in the records: 6 for code 5 and 2 for code 1.
        b.listIndex[0] = 6; // SPDM (05h)
        b.commandIndex[0] = 0;
        b.listIndex[1] = 2; // PLDM (01h)
        instance.filter2->setFilter(&b, 1);
    }
};

MCTPSetup& mctpSetup() {
    static MCTPSetup* s = new MCTPSetup;
    return *s;
}

// The list and the filter must belong together: packets with filter, messages with filter2.
void mctpMatchLoop(benchmark::State& state, const PARecordList& list, cProtocolFilter* filter) {
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (quint64 r = 0; r < quint64(kRecords);) {
            quint64 n = 0;
            const PAReportRecord* run = list.constRun(r, &n);
            for (quint64 k = 0; k < n; ++k)
                accepted += filter->matchListed(run[k], 0);
            r += n;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["accepted"] = accepted;
}

void BM_MCTPPacketMatchListedLoop(benchmark::State& state) {
    MCTPSetup& s = mctpSetup();
    mctpMatchLoop(state, s.packets, s.instance.filter);
}
BENCHMARK(BM_MCTPPacketMatchListedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_MCTPMessageMatchListedLoop(benchmark::State& state) {
    MCTPSetup& s = mctpSetup();
    mctpMatchLoop(state, s.messages, s.instance.filter2);
}
BENCHMARK(BM_MCTPMessageMatchListedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: a plain read of the packets' type text.
void BM_MCTPPlainTypeRead(benchmark::State& state) {
    MCTPSetup& s = mctpSetup();
    for (auto _ : state) {
        qint64 sum = 0;
        for (quint64 r = 0; r < quint64(kRecords);) {
            quint64 n = 0;
            const PAReportRecord* run = s.packets.constRun(r, &n);
            for (quint64 k = 0; k < n; ++k) {
                // Declared outside the call so that it outlives the use of t, in case the returned
                // pointer refers to its bytes.
                QByteArray keep;
                int len = 0;
                const char* t = run[k].cells.textOf(0, &len, &keep);
                // The first character is read only when the text is not empty. For "SPDM" this
                // adds 4 + 83 = 87, so both the length and the text's memory are touched.
                sum += len + (len ? t[0] : 0);
            }
            r += n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_MCTPPlainTypeRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plug-in when the application object is built, so this has to come
    // first; the run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The settings are pointed at a temporary folder, so the run does not depend on the user's own
    // configuration. The folder is removed when tmp goes out of scope.
    setEnvConfigFolder(tmp.path());
    QFile cfg(tmp.path() + "/EnvConfig.vqr");
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write("[DocumentFolder]\r\n" + (tmp.path() + "/docs").toUtf8() + ";\r\n");
    // Closing writes out what is still buffered, so the reload below finds the complete file.
    cfg.close();
    reloadEnvSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Done before app goes out of scope, so the model does not outlive the application object. The
    // pointer is null when no I2C case ran, and deleting null does nothing.
    delete g_setup;
    return 0;
}
