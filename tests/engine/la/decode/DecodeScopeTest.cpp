// The scope table the decode host lends at +176: read operations over the
// capture's scope records, the time origin of message type 7, and a threaded
// decode that reads the table while the host replaces it.
#include "DecodeEnv.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeScope.h"

#include <QLibrary>

#include <cstring>
#include <memory>

namespace {

// The timing and scaling are fixed here, so the expected readings follow from these constants:
// 1000 ps reads back as an interval of 1e-9 s, 0.25 as a scale of 250.0 and 0.002 as a zero level
// of 2.0.
DsoChannelRecord scopeRecord(qint32 kind, qint64 count, QByteArray data) {
    DsoChannelRecord r;
    r.kind = kind;
    r.sampleCount = count;
    r.data = data;
    r.samplePeriodPs = 1000;
    r.triggerIndex = 2;
    r.offset = 1.5;
    r.mvPerCode = 0.25;
    r.secondOffsetMv = 0.002;
    return r;
}

// resolve() loads the library if needed, and destroying a QLibrary does not unload it, so the
// returned pointer outlives the local object. A name that is not exported gives null, which the
// callers would call unchecked.
template <typename T> T scopeExport(const char* name) {
    QLibrary lib(DecodeEnv::pluginDir() + "VqTestBrokenDecoder64.so");
    return reinterpret_cast<T>(lib.resolve(name));
}

class DecodeScope : public DecodeEnv {};

} // namespace

TEST_F(DecodeScope, TableReadsTheRecords) {
    const DsoChannelRecord records[3] = {scopeRecord(3, 4, QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00", 8)),
                                         scopeRecord(3, 4, QByteArray(8, '\x7f')),
                                         scopeRecord(3, 4, QByteArray(4, '\0'))}; // short of its count
    LaDecodeScope scope(records, 3);
    const StackDsoTable* t = scope.table();
    void* o = t->object;
    EXPECT_DOUBLE_EQ(t->sampleInterval(o), 1e-9);
    // The third record claims 4 samples but holds 4 bytes. At two bytes a sample that is 2, and
    // the length asked of channel 1 is held down to it.
    EXPECT_EQ(t->recordLength(o, 1), 2); // the shortest channel with samples
    EXPECT_EQ(t->sampleFormat(o), 2);    // kind 3: two bytes a sample
    EXPECT_EQ(std::memcmp(t->channelSamples(o, 0), records[0].data.constData(), 8), 0);
    EXPECT_EQ(t->channelSamples(o, 3), nullptr);
    EXPECT_EQ(t->timeToSampleIndex(o, 0.0), 2); // time 0 is the trigger
    // Three periods after the trigger at index 2 give 5, which is past the record length of 2: the
    // conversion does not clamp to the samples held.
    EXPECT_EQ(t->timeToSampleIndex(o, 3e-9), 5);
    EXPECT_EQ(t->timeToSampleIndex(o, -2e-9), 0);
    EXPECT_DOUBLE_EQ(t->channelOffset(o, 1), 1.5);
    EXPECT_DOUBLE_EQ(t->channelScale(o, 1), 250.0);
    EXPECT_DOUBLE_EQ(t->channelZeroLevel(o, 1), 2.0);
    EXPECT_EQ(t->channelEnabled(o, 0), 1);
    EXPECT_EQ(t->channelEnabled(o, 3), 0);
    EXPECT_EQ(scope.encodingKind(), 3);

    const DsoChannelRecord oneByte = scopeRecord(2, 3, QByteArray(3, '\x10'));
    // The table comes from one temporary and the object from another. Both live until the full
    // expression ends, so the pointers are still good during the call.
    EXPECT_EQ(LaDecodeScope(&oneByte, 1).table()->sampleFormat(LaDecodeScope(&oneByte, 1).table()->object),
              1);
    const DsoChannelRecord empty = scopeRecord(2, 0, QByteArray());
    EXPECT_TRUE(LaDecodeScope(&empty, 1).isEmpty());
}

TEST_F(DecodeScope, ThreadedDecodeReadsTheTableItWasGiven) {
    cSampleStore store;
    store.allocateRamLists();
    store.recordWidth = 2;
    for (unsigned long long t : {10000ull, 20000ull}) {
        store.timestamps->append(&t);
        const unsigned char v[2] = {0x11, 0};
        store.values->appendMany(v, 2);
        store.lastTimestamp = t;
    }
    store.finishAndMap();
    auto h = std::make_unique<LaDecodeHandler>();
    // The queued connection delivers onThreadFinished through the event loop, so the handler stays
    // busy until events are processed, which the waits below depend on.
    QObject::connect(h.get(), &LaDecodeHandler::sig_resultReady, h.get(), &LaDecodeHandler::onThreadFinished,
                     Qt::QueuedConnection);
    ASSERT_TRUE(h->loadPlugin(pluginDir() + "VqTestBrokenDecoder64.so"));
    h->setCaptureData(&store, nullptr, false, kRate, 20000, 0);
    h->loadDefaultSettings();
    EXPECT_EQ(h->decodeSetting().scopeTable, 0u);

    const DsoChannelRecord records[2] = {scopeRecord(2, 6, QByteArray(6, '\x20')),
                                         scopeRecord(2, 6, QByteArray(6, '\x30'))};
    h->setScopeRecords(records, 2);
    ASSERT_NE(h->scope(), nullptr);
    // The setting carries the table's address as a 64-bit integer, so it has to change together
    // with the handler's scope.
    EXPECT_EQ(h->decodeSetting().scopeTable, quint64(reinterpret_cast<quintptr>(h->scope()->table())));
    const quint64* words = scopeExport<const quint64* (*)()>("TestFourValues")();
    EXPECT_EQ(words[0], quint64(2) << 32);
    EXPECT_EQ(words[1], 4u); // the trigger at 20000 ps, 5000 ps a sample

    ASSERT_TRUE(h->startDecode());
    // Replaced while the worker may run: the worker keeps its own table.
    h->setScopeRecords(nullptr, 0);
    EXPECT_EQ(h->decodeSetting().scopeTable, 0u);
    ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); }));
    // Six one-byte samples per channel: the first run still saw the table that was replaced after
    // its start. The second run starts without a table and reports -1.
    EXPECT_EQ(scopeExport<int32_t (*)()>("TestScopeLength")(), 6);

    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(waitUntil([&] { return !h->isBusy(); }));
    EXPECT_EQ(scopeExport<int32_t (*)()>("TestScopeLength")(), -1);
}
