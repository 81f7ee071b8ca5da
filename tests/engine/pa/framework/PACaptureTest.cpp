// The capture worker against the simulated instrument, with a recording fake
// protocol module in place of the operations table: the set-up sequence the
// instrument receives, the decoder phases, data-lost signals, the waveform
// overview and the end signals.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "windows/pa/PADataModel.h"
#include "platform/devrt/VqLARun.h"
#include "tests/common/TestSupport.h"

#include <QLibrary>
#include <QMutex>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One ProcessData call as the decoder saw it. The first word is copied out, since the worker's
// buffer is not kept past the call.
struct Call {
    int phase;
    int bytes;
    bool null;
    quint32 first;
};

// What the fake module is given and what it records; one capture at a time.
struct Fake {
    // Guards the recorded calls and also the fixture's event list, both written on the worker's
    // thread. As a QMutex cannot be copied, SetUp resets the other fields one by one instead of
    // assigning a new Fake.
    QMutex mutex;
    PAParamHeader header{};
    // One result per call, in call order. With {0, 2} the first call returns 0 and each later one
    // 2; an empty list returns 0 throughout.
    std::vector<int> lostByCall; // ProcessData results, the last repeats
    std::vector<Call> calls;
    int attachCalls = 0;
    PARecordList* attachedMain = nullptr;
    PARecordList* attachedSecondary = nullptr;
    cSampleStore* store = nullptr;
    PACapture* stopAfterPhase2 = nullptr; // stop requested by the second chunk
    quint64 storeSamples = 0;             // samples the decoder writes into the store
} fake;

const unsigned char kBlock[6] = {1, 2, 3, 4, 5, 6};

// Records the call, then plays the decoder's part by phase. The phases seen in a full run are 3
// for the first chunk, 2 for the following one, 1 for data after the stop and 0 for the closing
// call without data.
int fakeProcess(PAProtocolInstance*, const quint32* words, int bytes, int phase) {
    QMutexLocker lock(&fake.mutex);
    fake.calls.push_back({phase, bytes, words == nullptr, words ? words[0] : 0});
    // The samples are written once per capture, with the first chunk, and only if fakeAttach has
    // received a store.
    if (phase == 3 && fake.store) {
        for (quint64 i = 0; i < fake.storeSamples; ++i) {
            const unsigned long long t = 1000 * i;
            fake.store->timestamps->append(&t);
            // Each 10000th sample, from 0 on, is 0x8001. The others are 0x0101, with bit 0x10
            // added for the indexes that have it set. So bit 0 is set in every sample, while the
            // other bits used are set in only some of them.
            const quint16 v = quint16(i % 10000 == 0 ? 0x8001 : 0x0101 | (i & 0x10));
            fake.store->values->appendMany(reinterpret_cast<const unsigned char*>(&v), 2);
        }
    }
    // The mutex is still held here and is not recursive. A signal sent directly from requestStop
    // to one of the noting lambdas would block on it.
    if (phase == 2 && fake.stopAfterPhase2)
        fake.stopAfterPhase2->requestStop();
    // The call was pushed just above, so this is its own zero-based index.
    const size_t i = fake.calls.size() - 1;
    if (fake.lostByCall.empty())
        return 0;
    return fake.lostByCall[qMin(i, fake.lostByCall.size() - 1)];
}

int fakeConfig(PAProtocolInstance*, void** out) {
    // The block is handed to the caller; the fake keeps no pointer to it.
    auto* b = new unsigned char[sizeof kBlock];
    std::memcpy(b, kBlock, sizeof kBlock);
    *out = b;
    return -int(sizeof kBlock); // callers take the absolute value
}

// Checks the buffer size the worker offers, then fills in only the header and returns that length.
int fakeParam(PAProtocolInstance*, void* out, int maxLen) {
    EXPECT_EQ(maxLen, 40960);
    std::memcpy(out, &fake.header, sizeof fake.header);
    return int(sizeof fake.header);
}

void fakeAttach(PAProtocolInstance*, PARecordList* mainList, cSampleStore* store, void* extra,
                PARecordList* secondaryList) {
    EXPECT_EQ(extra, nullptr);
    ++fake.attachCalls;
    fake.attachedMain = mainList;
    fake.attachedSecondary = secondaryList;
    fake.store = store;
}

class PACaptureTest : public ::testing::Test {
protected:
    // Binds the simulated device, finds its test hooks, puts the fake module into the table and
    // resets the shared fake. No words are supplied by default, so a test that wants data sets
    // VQ_SIM_WORDS itself before it starts the worker.
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        // The hooks are looked up under the file name of the runtime just bound, so that they read
        // the log of the same simulation the worker talks to.
        sim.setFileName(deviceRuntimeFileName());
        callLog = reinterpret_cast<decltype(&::simTestCallLog)>(sim.resolve("simTestCallLog"));
        clearLog = reinterpret_cast<decltype(&::simTestClearCallLog)>(sim.resolve("simTestClearCallLog"));
        lastCommand = reinterpret_cast<decltype(&::simTestLastCommand)>(sim.resolve("simTestLastCommand"));
        ASSERT_TRUE(callLog && clearLog && lastCommand);
        // Drops anything logged while connecting, so the log begins with the worker's own calls.
        clearLog(slot);

        std::memset(rows, 0, sizeof rows);
        rows[0].ProtocolCode = 0x7001;
        rows[0].ProcessData = fakeProcess;
        rows[0].BuildDeviceConfig = fakeConfig;
        rows[0].GetParamBlob = fakeParam;
        rows[0].AttachOutputs = fakeAttach;
        savedTable = PAProtocolOpsTable;
        PAProtocolOpsTable = rows;
        instance.rowIndex = 0;

        fake.header = PAParamHeader{};
        fake.header.sampleRate = 50000000;
        fake.header.laThreshold = 1600;
        fake.header.extThreshold = 900;
        fake.header.channelMask = 0x00F3;
        fake.lostByCall.clear();
        fake.calls.clear();
        fake.attachCalls = 0;
        fake.attachedMain = fake.attachedSecondary = nullptr;
        fake.store = nullptr;
        fake.stopAfterPhase2 = nullptr;
        fake.storeSamples = 0;
    }
    void TearDown() override {
        PAProtocolOpsTable = savedTable;
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_WORDS");
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    QStringList log() {
        char text[8192];
        callLog(slot, text, sizeof text);
        return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
    }

    // Runs the worker on a thread of its own, as the window does; the events
    // are recorded on the worker thread in the order they are emitted.
    // stopAtStart stops it from SetRunning, before the first read.
    bool run(PACapture* w, bool stopAtStart) {
        QThread thread;
        w->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, w, &PACapture::process);
        // Events and decoder calls share one mutex. The lambda is copied into each connection and
        // keeps only the fixture pointer.
        auto note = [this](const QString& e) {
            QMutexLocker lock(&fake.mutex);
            events << e;
        };
        QObject::connect(
            w, &PACapture::SetRunning, w,
            [=] {
                note("SetRunning");
                // Stopping in the direct handler sets the request before the worker goes on, so no
                // chunk reaches the decoder and the outcome does not depend on timing.
                if (stopAtStart)
                    w->requestStop();
            },
            Qt::DirectConnection);
        QObject::connect(
            w, &PACapture::sigDataLost, w, [=](int n) { note(QString("lost %1").arg(n)); },
            Qt::DirectConnection);
        QObject::connect(
            w, &PACapture::sigUpdateSampleRate, w, [=](qulonglong r) { note(QString("rate %1").arg(r)); },
            Qt::DirectConnection);
        QObject::connect(
            w, &PACapture::ClearRunning, w, [=] { note("ClearRunning"); }, Qt::DirectConnection);
        QObject::connect(
            w, &PACapture::finished, w, [=] { note("finished"); }, Qt::DirectConnection);
        thread.start();
        const bool ended = thread.wait(10000);
        // A thread object must not be destroyed while its thread runs, as Qt aborts the program
        // then. A worker that overran its time is therefore stopped and waited for once more
        // before the function returns.
        if (!ended) {
            w->requestStop();
            thread.wait(5000);
        }
        return ended;
    }

    int slot = 32;
    QLibrary sim;
    decltype(&::simTestCallLog) callLog = nullptr;
    decltype(&::simTestClearCallLog) clearLog = nullptr;
    decltype(&::simTestLastCommand) lastCommand = nullptr;
    PAProtocolOps rows[2];
    const PAProtocolOps* savedTable = nullptr;
    PAProtocolInstance instance;
    QStringList events;
};

// Compares the complete call log, so an added, missing or reordered instrument call fails the
// test. Each case is stopped at the start and thus shows set-up and closing without any reads
// between them.
TEST_F(PACaptureTest, SetUpSequenceFromTheSettingsHeader) {
    struct Case {
        const char* name;
        quint8 extPort;
        qint32 code;
        quint8 laMode;
        const char* threshold;
        const char *ext, *i2cPort, *la;
    } cases[] = {
        {"LA threshold, other protocol", 0, 0x7001, 1, "paSetLAThreshold 1600", "paEnableExtPin 0",
         "paSetSelI2CPort 0", "paEnableLAMode 1"},
        {"protocol port, I2C", 1, 100, 0, "paSetI2CThreshold 900", "paEnableExtPin 1", "paSetSelI2CPort 1",
         "paEnableLAMode 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same slot, and the first one's calls would otherwise stand before the
        // second one's.
        clearLog(slot);
        fake.header.extPort = c.extPort;
        fake.header.protocolCode = c.code;
        fake.header.laMode = c.laMode;
        PACapture w(slot, &instance);
        // These are the values before the run: a queue of 10 and a rate of 200000000. After it the
        // worker has the 32000 it passed to paInitReadQueue and the 50000000 from the header.
        EXPECT_EQ(w.queueSize(), 10);
        EXPECT_EQ(w.sampleRate(), 200000000u);
        ASSERT_TRUE(run(&w, true));
        // The header fields show up as numbers: the mask 0x00F3 as 243, and the threshold as
        // laThreshold 1600 in the first case and extThreshold 900 in the I2C one. The 6 in
        // paSendCmd is the block's length, although fakeConfig returned -6.
        const QStringList expected = {"paSetWatchDog 0",
                                      "paSetSampleRate 50000000",
                                      c.threshold,
                                      c.ext,
                                      c.i2cPort,
                                      c.la,
                                      QString("paSetChMask %1").arg(0xF3),
                                      "paSetStateMode 1,3",
                                      "paSetStateMode 0,2",
                                      "paSetBlockSize 8",
                                      "paSetTimeOutValue 0",
                                      "paSetPassCnt 0",
                                      "paSendCmd 1,6",
                                      "paInitReadQueue 8,32000",
                                      "paStop",
                                      "paCloseReadQueue",
                                      "paSetWatchDog 1"};
        EXPECT_EQ(log(), expected);
        unsigned char block[16] = {};
        // The length and the six bytes show that the block arrived unchanged; the larger buffer
        // would let a longer one be noticed.
        ASSERT_EQ(lastCommand(slot, 1, block, sizeof block), 6);
        EXPECT_EQ(0, std::memcmp(block, kBlock, sizeof kBlock));
        EXPECT_EQ(w.queueSize(), 32000);
        EXPECT_EQ(w.sampleRate(), 50000000u);
    }
}

TEST_F(PACaptureTest, StopBeforeAnyChunkEndsWithoutDecoding) {
    PADataModel mainModel, secondModel;
    PACapture w(slot, &instance);
    w.setOutputs(&mainModel, &secondModel, nullptr, nullptr);
    ASSERT_TRUE(run(&w, true));
    // Not even the closing call with phase 0 is made when no chunk came before it.
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(log().count("paStop"), 1);
    EXPECT_EQ(events, QStringList({"SetRunning", "rate 50000000", "ClearRunning", "finished"}));
    // Without a store the decoder keeps the outputs it has.
    EXPECT_EQ(fake.attachCalls, 0);
    EXPECT_TRUE(mainModel.captureStartTime().isValid());
    // Both models get one and the same start time, although the capture ended before its first
    // read.
    EXPECT_EQ(secondModel.captureStartTime(), mainModel.captureStartTime());
}

TEST_F(PACaptureTest, PhasesDataLostAndEndSignalsWhileDataFlows) {
    qputenv("VQ_SIM_WORDS", sxatest::fixturePath("pa/flow_4112.words").toUtf8());
    // 0 is never signalled; 2 once though it repeats.
    fake.lostByCall = {0, 2, 2, 5};
    PACapture w(slot, &instance);
    fake.stopAfterPhase2 = &w;
    ASSERT_TRUE(run(&w, false));

    // Chunks come whole and unchanged: 2048, 2048 and, after the stop, the
    // 16 words in flight; then exactly one final call without data.
    ASSERT_EQ(fake.calls.size(), 4u);
    // The 4112 words split into 2048, 2048 and 16, at four bytes each 8192, 8192 and 64 bytes.
    // Each first word carries its position, 0, 2048 and 4096, below the top bit, so a lost or
    // repeated word would shift it.
    const Call expected[] = {{3, 8192, false, 0x80000000u},
                             {2, 8192, false, 0x80000000u | 2048},
                             {1, 64, false, 0x80000000u | 4096},
                             {0, 0, true, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fake.calls[size_t(i)].phase, expected[i].phase);
        EXPECT_EQ(fake.calls[size_t(i)].bytes, expected[i].bytes);
        EXPECT_EQ(fake.calls[size_t(i)].null, expected[i].null);
        EXPECT_EQ(fake.calls[size_t(i)].first, expected[i].first);
    }
    // The sample rate comes after the last data-lost signal and before the running state is
    // cleared; finished is the last of all.
    EXPECT_EQ(events,
              QStringList({"SetRunning", "lost 2", "lost 5", "rate 50000000", "ClearRunning", "finished"}));
    const QStringList l = log();
    EXPECT_GE(l.count("paStop"), 2); // again on every pass while stopping
    // Closing the queue and turning the watchdog back on must stay the last two calls, however
    // many stops came before.
    EXPECT_EQ(l.mid(l.size() - 2), QStringList({"paCloseReadQueue", "paSetWatchDog 1"}));
}

// Does not use run(), because the stop has to come from the test's thread while the worker is
// already reading in its loop.
TEST_F(PACaptureTest, EmptyReadsWhileRunningCallNoDecoder) {
    // The first chunk never comes; a stop after a while still ends cleanly.
    PACapture w(slot, &instance);
    QThread thread;
    w.moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, &w, &PACapture::process);
    thread.start();
    // No signal tells that an empty read has happened, so a fixed pause gives the worker time for
    // some.
    QThread::msleep(150);
    w.requestStop();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(log().contains("paCloseReadQueue"));
}

TEST_F(PACaptureTest, StoreIsAttachedAndOverviewCountsBlocks) {
    qputenv("VQ_SIM_WORDS", sxatest::fixturePath("pa/flow_4112.words").toUtf8());
    PADataModel mainModel, secondModel;
    cSampleStore store;
    const unsigned long long stale = 7;
    // If this entry survived, the count below would be 25001 and the first block would begin at
    // time 7.
    store.timestamps->append(&stale); // emptied before the capture
    store.lastTimestamp = 5;
    cSampleOverview overview;
    // Two full blocks of 10000 samples and a partial one of 5000, so the overview must also close
    // a block that is not full.
    fake.storeSamples = 25000;
    PACapture w(slot, &instance);
    w.setOutputs(&mainModel, &secondModel, &store, &overview);
    fake.stopAfterPhase2 = &w;
    ASSERT_TRUE(run(&w, false));

    EXPECT_EQ(fake.attachCalls, 1);
    EXPECT_EQ(fake.attachedMain, mainModel.recordList());
    EXPECT_EQ(fake.attachedSecondary, secondModel.recordList());
    EXPECT_EQ(fake.store, &store);
    // The old value 5 is replaced by all bits set. The fake decoder does not write this field, so
    // the change comes from the worker.
    EXPECT_EQ(store.lastTimestamp, ~quint64(0));
    ASSERT_EQ(store.sampleCount(), 25000u);

    ASSERT_EQ(overview.timestamps->count(), 3u);
    EXPECT_EQ(overview.channelBits, 16);
    EXPECT_EQ(overview.recordWidth, 2);
    // Each block has the time of its first sample. At 1000 per sample, block 1 begins with sample
    // 10000 at 10000000.
    const unsigned long long firstTimes[] = {0, 10000000, 20000000};
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(*overview.timestamps->constAt(quint64(b)), firstTimes[b]);
        quint16 orV = 0, andV = 0;
        // A block takes two bytes in each value list, low byte first, so block b begins at byte 2
        // * b and the second byte is shifted up by 8.
        for (int k = 0; k < 2; ++k) {
            orV |= quint16(*overview.orValues->constAt(quint64(2 * b + k)) << (8 * k));
            andV |= quint16(*overview.andValues->constAt(quint64(2 * b + k)) << (8 * k));
        }
        // OR over a block joins 0x8001, 0x0101 and 0x0010 to 0x8111. AND keeps what all samples
        // share, 0x8001 & 0x0101 = 0x0001. The half-full last block contains the same values and
        // gives the same results.
        EXPECT_EQ(orV, 0x8111);
        EXPECT_EQ(andV, 0x0001);
    }
}

TEST_F(PACaptureTest, SecondaryListOnlyWithAMainModel) {
    PADataModel secondModel;
    // A model starts at its construction time; clear it to see no stamp.
    secondModel.setStartDateTime(QDateTime());
    cSampleStore store;
    PACapture w(slot, &instance);
    // The store still causes one attach call, but without a main model the second model is left
    // out entirely: its list is not passed on and it gets no start time.
    w.setOutputs(nullptr, &secondModel, &store, nullptr);
    ASSERT_TRUE(run(&w, true));
    EXPECT_EQ(fake.attachCalls, 1);
    EXPECT_EQ(fake.attachedMain, nullptr);
    EXPECT_EQ(fake.attachedSecondary, nullptr);
    EXPECT_FALSE(secondModel.captureStartTime().isValid());
}

} // namespace
